/*
 * Runs the print dialog from its buttons and checks the PDF, the callbacks and the marks in the
 * document. Dialogo sets up the shared state: a language file, a document with one graph, the
 * dialog, and counters fed by AlCerrar and AlFallar. A DialogScript answers the printer dialog, so
 * it has to exist before Aceptar is clicked. Success closes the window, while a failure is
 * reported and leaves it open.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "graphoutput/ventana_impresion.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/graphoutput/graphoutput_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace gotest;
using gdtest::Agregar_Grafica;
using gdtest::Agregar_LOG;
using gdtest::Documento;

namespace {

// The language file, written before the dialog reads it.
std::string Idioma(const kvrtest::TempDir& dir)
{
    // Only one of the fixed texts is given, so the tests can also see what becomes of a missing
    // one.
    kvrtest::WriteFile(dir / "idioma.ini",
                       "[VENTANAIMPRESION-CAPTION]\r\nVentana=Imprimir\r\nItem1=Color\r\nItem2=Blanco y negro\r\n"
                       "RadioGroup1=Modo impresion:\r\nLabel2=Imprimir:\r\nLabel3=Seleccione las medidas que\r\n"
                       "Label4=desee imprimir (CTRL +Click):\r\nComboBox1_0=Todo\r\nComboBox1_1=Solo seleccion\r\n"
                       "BotonAceptar=Aceptar\r\nBotonCancelar=Cancelar\r\n"
                       "[VENTANAIMPRESION-TEXTOS]\r\nPagina=Pagina\r\nGrafica=Grafica\r\nTextosFijos1=Frecuencia\r\n");
    return (dir / "idioma.ini").string();
}

// The order of the members matters: the folder must exist before v, whose initialiser writes the
// language file into it. The document also outlives the dialog, because members are destroyed in
// reverse order.
struct Dialogo {
    kvrtest::TempDir dir;
    Documento doc;
    TVentanaImpresion v{nullptr, Idioma(dir), Paleta_Programa};
    int cierres = 0;
    std::vector<std::string> fallos;

    Dialogo()
    {
        LOG* l = Agregar_LOG(*doc, "LOG1");
        Agregar_Grafica(*l, Crear_Grafica("G1"));
        // Both callbacks keep a pointer to this object, so a Dialogo has to stay where it was
        // built.
        v.AlCerrar = [this] { ++cierres; };
        v.AlFallar = [this](const std::string& e) { fallos.push_back(e); };
        Trabajo_Impresion t;
        t.Fichero = "muestra.ggr";
        v.Preparar(doc.doc, t);
    }
};

} // namespace

TEST(VentanaImpresion, ImprimeTodoYCierra)
{
    Dialogo d;
    const fs::path pdf = d.dir / "todo.pdf";
    vcltest::DialogScript script;
    script.PrintTo(pdf.string());
    d.v.BotonAceptar->Click();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(d.fallos.empty());
    EXPECT_EQ(d.v.Impresion.Textos.TextosFijos[1].str(), "Frecuencia:");
    // The colon is added after the text is read, so an entry missing from the file becomes a lone
    // ":".
    EXPECT_EQ(d.v.Impresion.Textos.TextosFijos[3].str(), ":");
    EXPECT_EQ(d.cierres, 1);
    EXPECT_EQ(d.doc->PrimerLOG->Estado, Estado_En_Documento);
    EXPECT_EQ(d.doc->PrimerLOG->PrimeraGrafica->Estado, Estado_En_Documento);
}

TEST(VentanaImpresion, UnFalloSeDiceYElDialogoSigueAbierto)
{
    Dialogo d;
    vcltest::DialogScript script;
    // The print dialog itself is accepted; it is the output path that cannot be created.
    script.PrintTo((d.dir / "no-such-folder" / "x.pdf").string());
    d.v.BotonAceptar->Click();
    ASSERT_EQ(d.fallos.size(), 1u);
    EXPECT_EQ(d.cierres, 0);
    // Closing it then leaves every mark at 1.
    d.v.Close();
    EXPECT_EQ(d.cierres, 1);
    EXPECT_EQ(d.doc->PrimerLOG->PrimeraGrafica->Estado, Estado_En_Documento);
}

TEST(VentanaImpresion, ModoPorPosicionDelElemento)
{
    Dialogo d;
    // Setting the index from code is enough to change the colours; no handler is called by hand
    // here.
    d.v.RadioGroup1->ItemIndex = 1;
    EXPECT_EQ(d.v.Impresion.Colores.Fondo, 0xFFFFFF);
    EXPECT_EQ(d.v.Impresion.Colores.Traza, 0x000000);
    d.v.RadioGroup1->ItemIndex = 0;
    EXPECT_EQ(d.v.Impresion.Colores.Fondo, 0xB7B7B7);
    // In colour mode the first measurement takes its colour from entry 3 of the palette passed to
    // the constructor.
    EXPECT_EQ(d.v.Impresion.Colores.Medida1, Paleta_Programa[3]);
    // Two items with the same text (no language file): black and white all the same.
    kvrtest::TempDir dir;
    // This folder is new and nothing is written to it, so the dialog finds no language file.
    TVentanaImpresion sinTextos(nullptr, (dir / "idioma.ini").string(), Paleta_Programa);
    Documento doc;
    sinTextos.Preparar(doc.doc, {});
    sinTextos.RadioGroup1->ItemIndex = 1;
    EXPECT_EQ(sinTextos.Impresion.Colores.Traza, 0x000000);
    d.v.Show();
    EXPECT_TRUE(GrabToPng(&d.v, (kvrtest::OutputDir("graphoutput") / "ventana_impresion.png").string()));
}

TEST(VentanaImpresion, AlMostrarseVuelveATodoConElArbolInactivo)
{
    Dialogo d;
    d.v.ComboBox1->ItemIndex = 1;
    d.v.ComboBox1Change(nullptr);
    // Leaves a selection and an enabled tree behind, so that the reset done by Show has something
    // to undo.
    d.v.ListaImpresion->Items->Item(1)->Selected = true;
    d.v.Show();
    EXPECT_EQ(d.v.ComboBox1->ItemIndex, 0);
    EXPECT_EQ(d.v.ListaImpresion->SelectionCount, 0);
    EXPECT_FALSE(d.v.ListaImpresion->Enabled);
    EXPECT_EQ(d.v.ListaImpresion->Color, clInactiveBorder);
    EXPECT_FALSE(d.v.Label3->Enabled);
    EXPECT_FALSE(d.v.Label4->Enabled);
    d.v.Hide();
}
