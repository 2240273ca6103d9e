/*
 * Drives the dialog that chooses the graphs for Excel, and the notice shown before it. Each dialog
 * test fills a document, calls Preparar to load the tree, picks "all" or "only selection" in
 * ComboBox1 and accepts. Accepting counts the chosen graphs in NumeroGraficas and marks them, with
 * their LOGs, by setting Estado in the document, so the results are read there. The notice test
 * checks what stays in the settings file.
 */
#include <gtest/gtest.h>

#include "graphoutput/ventana_excel.h"
#include "platform/vcl/grab.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/support/test_support.h"
#include "tests/vcl/gui_helpers.h"

#include <QAbstractItemView>

using gdtest::Agregar_Grafica;
using gdtest::Agregar_LOG;
using gdtest::Documento;
using gdtest::Nueva_Grafica;

namespace {

// The texts are matched by position, so their order has to follow the fields of
// Textos_Ventana_Excel. The last two are left empty.
Textos_Ventana_Excel Textos()
{
    return {"Exportar a Excel", "Maximo 25 graficas", "Exportar a Excel:", "Seleccione las graficas que",
            "desee exportar a Excel (CTRL +Click):", "Todo", "Solo seleccion", "Aceptar", "Cancelar", "", ""};
}

// LOG1..LOGn with graphs G1..Gm each, all in the document.
void Rellenar(Cabecera& doc, int logs, int graficas)
{
    for (int i = 1; i <= logs; ++i) {
        LOG* l = Agregar_LOG(doc, "LOG" + std::to_string(i));
        for (int j = 1; j <= graficas; ++j) {
            Grafica* g = Agregar_Grafica(*l, Nueva_Grafica("G" + std::to_string(j)));
            // Sets the state by hand so that a later Estado_Para_Excel can only come from the
            // dialog.
            g->Estado = Estado_En_Documento;
        }
    }
}

} // namespace

// The click rules add nodes to the tree's selection from code; the form
// library's tree replaces the selection instead, so these wait for it.
TEST(VentanaExcel, UnClicEnUnLOGEligeSusGraficas)
{
    Documento doc;
    Rellenar(*doc, 2, 3);
    TVentanaExcel v(nullptr, Textos());
    v.Preparar(doc.doc);
    // Two LOGs and their six graphs make eight nodes.
    ASSERT_EQ(v.ListaExcel->Items->Count, 8);
    v.ComboBox1->ItemIndex = 1;
    v.ComboBox1Change(nullptr);
    // Switching to "only selection" starts with nothing chosen, so there is nothing to accept
    // until a node is clicked.
    EXPECT_FALSE(v.BotonAceptar->Enabled);
    EXPECT_TRUE(v.ListaExcel->Enabled);

    // Nodes are counted in tree order: LOG1 is 0, its graphs are 1 to 3, and LOG2 is 4.
    TTreeNode* log2 = v.ListaExcel->Items->Item(4);
    v.ListaExcel->Selected = log2;
    v.ListaExcelClick(nullptr);
    // The LOG plus its three graphs. Only the graphs go into NumeroGraficas, hence 3 further down.
    EXPECT_EQ(v.ListaExcel->SelectionCount, 4);
    EXPECT_TRUE(v.BotonAceptar->Enabled);
    v.BotonAceptarClick(nullptr);
    EXPECT_EQ(v.NumeroGraficas, 3);
    EXPECT_EQ(v.ModalResult, mrOk);
    EXPECT_EQ(doc->PrimerLOG->Estado, Estado_En_Documento);
    EXPECT_EQ(doc->PrimerLOG->Siguiente->Estado, Estado_Para_Excel);
    EXPECT_EQ(doc->PrimerLOG->Siguiente->PrimeraGrafica->Estado, Estado_Para_Excel);

}

TEST(VentanaExcel, UnClicEnUnaGraficaEligeSuLOG)
{
    Documento doc;
    Rellenar(*doc, 2, 2);
    TVentanaExcel v(nullptr, Textos());
    v.Preparar(doc.doc);
    v.ComboBox1->ItemIndex = 1;
    v.ComboBox1Change(nullptr);
    TTreeNode* g = v.ListaExcel->Items->Item(2); // LOG1 / G2
    v.ListaExcel->Selected = g;
    v.ListaExcelClick(nullptr);
    EXPECT_TRUE(v.ListaExcel->Items->Item(0)->Selected);
    EXPECT_TRUE(g->Selected);
    // The other graph of the LOG must stay out: choosing a graph brings in its parent, but not its
    // siblings.
    EXPECT_FALSE(v.ListaExcel->Items->Item(1)->Selected);
    EXPECT_TRUE(v.BotonAceptar->Enabled);
    v.BotonAceptarClick(nullptr);
    EXPECT_EQ(v.NumeroGraficas, 1);
    EXPECT_EQ(doc->PrimerLOG->PrimeraGrafica->Siguiente->Estado, Estado_Para_Excel);
    EXPECT_EQ(doc->PrimerLOG->PrimeraGrafica->Estado, Estado_En_Documento);
}

TEST(VentanaExcel, TodoCuentaLasGraficas)
{
    Documento doc;
    Rellenar(*doc, 3, 10);
    TVentanaExcel v(nullptr, Textos());
    v.Preparar(doc.doc);
    v.BotonAceptarClick(nullptr);
    EXPECT_EQ(v.NumeroGraficas, 30);
    // The dialog reports the full count even above the maximum; it does not cut it down.
    EXPECT_GT(v.NumeroGraficas, Maximo_Graficas_Excel);
    for (const LOG* l = doc->PrimerLOG; l; l = l->Siguiente)
        EXPECT_EQ(l->PrimeraGrafica->Estado, Estado_Para_Excel);
    v.Show();
    EXPECT_TRUE(GrabToPng(&v, (kvrtest::OutputDir("graphoutput") / "ventana_excel.png").string()));
}

// With "all" chosen the tree is disabled: a click on it leaves Aceptar alone.
TEST(VentanaExcel, UnClicEnElArbolApagadoNoCambiaNada)
{
    Documento doc;
    Rellenar(*doc, 2, 3);
    TVentanaExcel v(nullptr, Textos());
    v.Preparar(doc.doc);
    v.Show();
    // The tree's widget may contain the item view or be the view itself, so both are tried.
    auto* vista = v.ListaExcel->Widget()->findChild<QAbstractItemView*>();
    if (!vista)
        vista = qobject_cast<QAbstractItemView*>(v.ListaExcel->Widget());
    ASSERT_NE(vista, nullptr);
    const QRect fila = vista->visualRect(vista->model()->index(0, 0));
    // A real mouse click on the viewport, unlike the direct handler calls above, so that the
    // disabled state has a say.
    guitest::Click(vista->viewport(), fila.center());
    EXPECT_TRUE(v.BotonAceptar->Enabled);
    v.BotonAceptarClick(nullptr);
    EXPECT_EQ(v.NumeroGraficas, 6);
}

TEST(AvisoExcelVentana, SoloAceptarConLaCasillaEscribeNO)
{
    kvrtest::TempDir dir;
    const std::string ini = (dir / "Configuracion.ini").string();
    struct {
        bool casilla, aceptar, pendiente;
    } casos[] = {{true, false, true}, {false, true, true}, {true, true, false}};
    for (const auto& c : casos) {
        // Each case starts without the file; otherwise a NO written by one case would decide the
        // next.
        std::filesystem::remove(ini);
        TVentana_AvisoExcel a(nullptr, ini, "Informacion", "Requisitos", Textos(), "No volver a mostrar este aviso");
        a.CheckBox1->Checked = c.casilla;
        (c.aceptar ? a.BotonAceptar : a.BotonCancelar)->Click();
        EXPECT_EQ(a.ModalResult, c.aceptar ? mrOk : mrCancel);
        // The notice stays pending unless the box is ticked and the dialog is accepted.
        EXPECT_EQ(Aviso_Excel_Pendiente(ini), c.pendiente) << c.casilla << c.aceptar;
    }
}
