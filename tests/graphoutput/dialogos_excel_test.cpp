/*
 * Checks what surrounds an export to Excel: whether the notice is still pending, which LOGs and
 * graphs a list of chosen nodes marks, and how a progress window passes on a cancel. The notice is
 * kept in an ini file, the marks go into the document's own LOG and graph lists, and a cancel
 * lands in the bool handed over when the window is built.
 */
#include <gtest/gtest.h>

#include "graphoutput/dialogos_excel.h"
#include "graphoutput/marcas.h"
#include "platform/vcl/grab.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/support/test_support.h"

using gdtest::Agregar_Grafica;
using gdtest::Agregar_LOG;
using gdtest::Documento;
using gdtest::Nueva_Grafica;

TEST(AvisoExcel, SeApagaSoloConNO)
{
    kvrtest::TempDir dir;
    const std::string ini = (dir / "Configuracion.ini").string();
    EXPECT_TRUE(Aviso_Excel_Pendiente(ini)); // no file
    kvrtest::WriteFile(ini, "[VARIOS]\r\nPuerto=COM1\r\nRecordar_Aviso=SI\r\n");
    EXPECT_TRUE(Aviso_Excel_Pendiente(ini));
    No_Volver_A_Avisar(ini);
    EXPECT_FALSE(Aviso_Excel_Pendiente(ini));
    // Turning the notice off changes one setting; the others in the same section have to survive.
    EXPECT_NE(kvrtest::ReadFile(ini).find("Puerto=COM1"), std::string::npos);
}

TEST(EleccionExcel, MarcasPorNombreHaciaDelante)
{
    // Two LOGs named A: the second selected node names the second LOG.
    Documento doc;
    LOG* a1 = Agregar_LOG(*doc, "A");
    Agregar_Grafica(*a1, Nueva_Grafica("g1"));
    Agregar_Grafica(*a1, Nueva_Grafica("g2"));
    LOG* b = Agregar_LOG(*doc, "B");
    Agregar_Grafica(*b, Nueva_Grafica("h"));
    LOG* a2 = Agregar_LOG(*doc, "A");
    Agregar_Grafica(*a2, Nueva_Grafica("g"));
    LOG* c = Agregar_LOG(*doc, "C");
    Agregar_Grafica(*c, Nueva_Grafica("k"));
    Marcar_Documento(doc.doc, Estado_En_Documento);

    const std::vector<Nodo_Eleccion> nodos = {
        {"A", true, {{"g1", false}, {"g2", true}}},
        {"B", true, {{"h", false}}},               // a LOG without a chosen graph
        {"A", true, {{"g", true}}},
        {"C", false, {{"k", true}}},               // graph under an unselected LOG
    };
    // Two graphs are counted, g2 and g. LOGs do not add to the figure, although three of them end
    // up marked, and k stays out because its LOG is not selected.
    EXPECT_EQ(Marcar_Eleccion(doc.doc, nodos, Estado_Para_Excel), 2);
    EXPECT_EQ(a1->Estado, Estado_Para_Excel);
    EXPECT_EQ(a1->PrimeraGrafica->Estado, Estado_En_Documento);
    EXPECT_EQ(a1->PrimeraGrafica->Siguiente->Estado, Estado_Para_Excel);
    EXPECT_EQ(b->Estado, Estado_Para_Excel);
    EXPECT_EQ(b->PrimeraGrafica->Estado, Estado_En_Documento);
    // A search that restarted at the head of the list would find a1 again for the third node and
    // leave this graph unmarked.
    EXPECT_EQ(a2->PrimeraGrafica->Estado, Estado_Para_Excel);
    EXPECT_EQ(c->Estado, Estado_En_Documento);
    EXPECT_EQ(c->PrimeraGrafica->Estado, Estado_En_Documento);
}

TEST(VentanaDescarga, CancelaSuPropiaVentanaYCentraSusTextos)
{
    // Two graph windows with the same caption: each progress window cancels
    // the export of the window that opened it.
    TForm uno(nullptr), otro(nullptr);
    bool cancelarUno = false, cancelarOtro = false;
    const Textos_Progreso t{"Exportando", "Exportando las graficas a Excel", "Por favor, espere", "Cancelar"};
    auto* p1 = new TVentanaDescarga(&uno, cancelarUno, t);
    auto* p2 = new TVentanaDescarga(&otro, cancelarOtro, t);
    p1->Caption = p2->Caption = "muestra.ggr";
    p2->BitBtn1->Click();
    EXPECT_FALSE(cancelarUno);
    EXPECT_TRUE(cancelarOtro);
    // Integer positions can miss the centre by half a pixel: a label 101 wide in a window of 300
    // with Left 99 is centred on 149.5, not 150.
    for (TLabel* l : {p1->Label1, p1->Label2})
        EXPECT_NEAR(l->Left + l->Width / 2.0, p1->Width / 2.0, 1) << l->Caption().str();
    EXPECT_EQ(p1->Name().str(), "DescargaExcel");
    p1->CGauge1->MaxValue = 4;
    p1->CGauge1->Progress = 3;
    p1->Show();
    EXPECT_TRUE(GrabToPng(p1, (kvrtest::OutputDir("graphoutput") / "ventana_descarga.png").string()));
}
