// The graph window's print and Excel commands, through their dialogs, on the
// sample document.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <filesystem>

#include "graphoutput/exportar_ventana.h"
#include "graphoutput/ventana_excel.h"
#include "graphoutput/ventana_impresion.h"
#include "graphviewer/globales.h"
#include "platform/vcl/dialog_seam.h"
#include "tests/graphviewer/trazeo_fixture.h"

namespace fs = std::filesystem;
using namespace tztest;

namespace {

// Taken from the source tree and not from the test's folder, so tests must not save over it.
std::string Muestra() { return std::string(KVR_SOURCE_DIR) + "/tests/fixtures/graphs/muestra.ggr"; }

} // namespace

TEST(ImprimirVentana, ImprimeElDocumentoAUnPDFYLaVentanaQuedaLibre)
{
    Trazeo app;
    TMDIChild* h = app.Abrir(Muestra());
    ASSERT_NE(h, nullptr);
    const fs::path pdf = app.dir / "muestra.pdf";
    // Starts at -1 so that a dialog that never opened differs from one with an empty list, which
    // gives 0.
    int logsEnDialogo = -1;
    bool ocupadaDentro = false;
    vcltest::DialogScript script;
    // Runs while BotonImprimirClick is still waiting in the dialog, the moment at which the busy
    // flags can be seen set. The button pressed inside answers the dialog, so the callback itself
    // returns mrNone.
    script.Form("", [&](TForm*) {
        ocupadaDentro = h->Ocupada && Imprimiendo;
        logsEnDialogo = 0;
        // Walks siblings, so it counts the top-level nodes, one for each log; GetNext would count
        // the graphs below them as well.
        for (TTreeNode* n = VentanaImpresion->ListaImpresion->Items->GetFirstNode(); n; n = n->getNextSibling())
            ++logsEnDialogo;
        VentanaImpresion->BotonAceptar->Click();
        return mrNone;
    });
    // The script has to be complete before the click below: the click goes through both dialogs,
    // in this order, before it returns.
    script.PrintTo(pdf.string());
    h->BotonImprimirClick(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(ocupadaDentro) << "busy from the dialog's opening";
    EXPECT_EQ(logsEnDialogo, h->NumeroLOGs);
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_FALSE(h->Ocupada);
    EXPECT_FALSE(Imprimiendo);
}

TEST(ImprimirVentana, ElDialogoSeAbreAlLadoDeLaListaDeGraficas)
{
    Trazeo app;
    TMDIChild* h = app.Abrir(Muestra());
    ASSERT_NE(h, nullptr);
    // A maximized frame would not keep the bounds set next, and the expected position is worked
    // out from fixed places.
    app.principal->WindowState = wsNormal;
    app.principal->SetBounds(0, 0, 1100, 760);
    h->Left = 30;
    h->Top = 20;
    // The node after the first in tree order, so that a line below the top one is selected when
    // the dialog opens.
    h->ListaGraficas->Selected = h->ListaGraficas->Items->GetFirstNode()->GetNext();
    app.Procesar();
    TPoint lugar(-1, -1);
    vcltest::DialogScript script;
    script.Form("", [&](TForm*) {
        // Noted inside the callback, while the dialog is open; the checks after the click use this
        // copy.
        lugar = TPoint(VentanaImpresion->Left, VentanaImpresion->Top);
        // The frame as the user sees it, the dialog where it stands on the screen.
        QImage marco = app.principal->Widget()->grab().toImage();
        QImage dialogo = VentanaImpresion->Widget()->grab().toImage();
        // The dialog's position is on the screen, while the picture starts at the frame's client
        // corner, so it is converted before drawing.
        TPoint p = app.principal->ScreenToClient(lugar);
        QPainter pintor(&marco);
        pintor.drawImage(p.x, p.y, dialogo);
        pintor.setPen(Qt::black);
        // One less each way, because drawRect with a one-pixel pen covers width + 1 by height + 1
        // pixels.
        pintor.drawRect(p.x, p.y, dialogo.width() - 1, dialogo.height() - 1);
        pintor.end();
        marco.save(QString::fromStdString((kvrtest::OutputDir("graphviewer") / "grafica_con_impresion.png").string()));
        VentanaImpresion->BotonCancelar->Click();
        return mrNone;
    });
    h->BotonImprimirClick(nullptr);
    EXPECT_TRUE(script.Done());
    // The child's own Left and Top, 30 and 20, are part of the sum: the dialog follows the graph
    // window and the list's box inside it, 90 below the top of the box.
    EXPECT_EQ(lugar.y, 20 + h->GroupBox2->Top + 90);
    EXPECT_EQ(lugar.x, 30 + h->GroupBox2->Left + h->GroupBox2->Width + 5) << "just right of the graph list";
    // Cancelling has to free the window just as printing does.
    EXPECT_FALSE(h->Ocupada);
}

// Settings in which the notice before an export was switched off.
Opciones Sin_Aviso_Excel()
{
    Opciones o;
    // Puts the new key first in the section by cutting the header off the default text and writing
    // it again with the key behind it. This needs the default to begin with exactly
    // "[VARIOS]\r\n"; with another beginning the cut would take other characters.
    o.configuracion = "[VARIOS]\r\nRecordar_Aviso=NO\r\n" + o.configuracion.substr(std::string("[VARIOS]\r\n").size());
    return o;
}

TEST(ExcelVentana, TodoEscribeElLibroYSeEntregaAlUsuario)
{
    Trazeo app(Sin_Aviso_Excel());
    TMDIChild* h = app.Abrir(Muestra());
    ASSERT_NE(h, nullptr);
    std::vector<std::string> mostrados;
    // Takes the place of opening the workbook in a program: it notes the path and reports success,
    // so no spreadsheet starts during the tests.
    h->MostrarExcel = [&](const std::string& f) {
        mostrados.push_back(f);
        return true;
    };
    vcltest::DialogScript script;
    script.Form("", [&](TForm*) {
        VentanaExcel->BotonAceptarClick(nullptr);  // "all" is the dialog's default
        return mrNone;
    });
    script.MessageContaining("muestra.ggr a Excel", IDOK);  // the caption follows the text
    h->BotonExcelClick(nullptr);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_FALSE(h->ErrorExcel);
    const std::string libro = kvrtest::ReadFile(mostrados[0]);
    EXPECT_EQ(libro.substr(0, 2), "PK") << "a zip file";
    // The export leaves its workbook behind for the user, so the test has to remove it.
    fs::remove(mostrados[0]);
    EXPECT_FALSE(h->Ocupada);
    EXPECT_FALSE(Exportando);
}

TEST(ExcelVentana, SinProgramaQueLoMuestreDiceDondeQuedaElLibro)
{
    Trazeo app(Sin_Aviso_Excel());
    TMDIChild* h = app.Abrir(Muestra());
    ASSERT_NE(h, nullptr);
    std::string libro;
    h->MostrarExcel = [&](const std::string& f) {
        libro = f;
        // False means that nothing could show the workbook, which leads to the message scripted
        // below.
        return false;
    };
    vcltest::DialogScript script;
    script.Form("", [&](TForm*) {
        VentanaExcel->BotonAceptarClick(nullptr);
        return mrNone;
    });
    // Worked out before the click, as the script must know the whole message beforehand. The name
    // depends on the temporary folder and the window's caption.
    const std::string esperado = Fichero_Exportacion_Excel(fs::temp_directory_path().string(), h->Caption);
    script.Message(Expandir_Saltos_Mensaje(29) + "\nEl libro se ha guardado en " + FromUtf8(esperado),
                   Titulos_Mensajes[2], IDOK);
    h->BotonExcelClick(nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(libro, esperado);
    EXPECT_TRUE(fs::exists(libro)) << "the workbook stays for the user";
    fs::remove(libro);
    EXPECT_FALSE(h->Ocupada);
}

TEST(ExcelVentana, MasDe25GraficasAvisaDevuelveLasMarcasYVuelveAPreguntar)
{
    Trazeo app;  // the notice is due
    Cabecera* doc = new Cabecera;
    // Two logs of 13 graphs make 26, one more than an export takes, while neither log is over the
    // limit alone.
    for (int l = 0; l < 2; ++l) {
        LOG* log = Agregar_LOG(*doc, "L" + std::to_string(l), {});
        // Points at the link to fill next. The body fills it before the loop step moves on to the
        // new graph's Siguiente, so the step never follows a null pointer.
        Grafica** fin = &log->PrimeraGrafica;
        for (int g = 0; g < 13; ++g, fin = &(*fin)->Siguiente, ++log->NumeroGraficas)
            *fin = Nueva_Grafica("G" + std::to_string(g));
    }
    // The document passes to the fixture and the window here; the test must not free it.
    TMDIChild* h = app.Mostrar(doc);
    ASSERT_NE(h, nullptr);
    vcltest::DialogScript script;
    // The order is the point of this script: notice, choice, refusal, then notice and choice once
    // more. Cancelling the second choice ends the round, which would otherwise go on asking.
    script.Form("", [](TForm*) { return mrOk; });  // the notice
    script.Form("", [](TForm*) {
        VentanaExcel->BotonAceptarClick(nullptr);
        return mrNone;
    });
    script.Message(Expandir_Saltos_Mensaje(33), Titulos_Mensajes[Titulo_Aviso], IDOK);
    script.Form("", [](TForm*) { return mrOk; });     // the notice again
    script.Form("", [](TForm*) { return mrCancel; }); // and the choice, cancelled
    h->BotonExcelClick(nullptr);
    EXPECT_TRUE(script.Done());
    // Each graph must be back at Estado 1 after the refusal and the cancelled choice, so that
    // neither leaves a mark on the document.
    for (const LOG* l = h->Documento->PrimerLOG; l; l = l->Siguiente)
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            EXPECT_EQ(g->Estado, 1);
    EXPECT_FALSE(Exportando);
    EXPECT_FALSE(h->Ocupada);
}
