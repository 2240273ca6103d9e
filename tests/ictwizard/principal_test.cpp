// The main window: settings read at start and written on close, the closing
// question, the window and report commands, the closing notice to the launcher,
// the tool-bar picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include <QWidget>

#include "common/puerto.h"
#include "common/rutas.h"
#include "meter/protocolo.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "platform/win/window_registry.h"
#include "tests/ictwizard/certavo_fixture.h"

using namespace certavotest;

namespace {

// The question is the same for every measurement window, so a script needs one answer for each
// window that asks.
const char* const Pregunta_Cierre = "¿Está seguro de que desea cerrar la ventana?";

bool Contiene(const std::string& texto, const std::string& parte)
{
    return texto.find(parte) != std::string::npos;
}

} // namespace

TEST(Principal, ReadsThePortAndTheFolderAndWritesThemBackOnClose)
{
    // One settings file, with the values expected after the start and after the close. An empty
    // rutaEsperada and a null one differ: empty expects an empty folder, null expects the Samples
    // folder.
    struct Caso {
        const char* configuracion;
        int puerto;
        const char* rutaEsperada;   // null: the Samples folder beside the program
        const char* puertoEscrito;  // in the file after the close
    };
    // In the second row PrimeraVez=SI makes the start ignore /datos and take the Samples folder.
    // In the last two rows the port falls back to 2, but the file keeps COMX or stays without a
    // port.
    const Caso casos[] = {
        {"[VARIOS]\r\nPuerto=COM12\r\nPrimeraVez=NO\r\n[RUTAS]\r\nRuta_Abrir=/datos\r\n", 12, "/datos", "Puerto=COM12"},
        {"[VARIOS]\r\nPuerto=COM3\r\nPrimeraVez=SI\r\n[RUTAS]\r\nRuta_Abrir=/datos\r\n", 3, nullptr, "Puerto=COM3"},
        // Only the exact word counts as a first run.
        {"[VARIOS]\r\nPuerto=COM3\r\nPrimeraVez=si\r\n[RUTAS]\r\nRuta_Abrir=/datos\r\n", 3, "/datos", "Puerto=COM3"},
        // A missing or malformed port does not stop the start; it is not written back.
        {"[VARIOS]\r\nPuerto=COMX\r\n", 2, "", "Puerto=COMX"},
        {"", 2, "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.configuracion);
        Certavo app(c.configuracion);
        EXPECT_EQ(NumeroPuerto, c.puerto);
        EXPECT_EQ(ToUtf8(app.principal->Caption), "Certavo");
        // Only null selects Samples; "" is a valid pointer and gives an empty path. The program
        // folder already ends in a separator, so the name is simply appended.
        const std::string ruta = c.rutaEsperada ? c.rutaEsperada : app.Carpeta_Programa() + "Samples";
        EXPECT_EQ(ToUtf8(Ruta_Abrir), ruta);
        // The settings are written by the close, so the file has to be read after it.
        app.principal->Close();
        const std::string escrito = app.Configuracion();
        EXPECT_TRUE(Contiene(escrito, "PrimeraVez=NO")) << escrito;
        // For an empty folder this only proves that the key was written, since the text searched
        // for is then just "Ruta_Abrir=".
        EXPECT_TRUE(Contiene(escrito, "Ruta_Abrir=" + ruta)) << escrito;
        if (c.puertoEscrito)
            EXPECT_TRUE(Contiene(escrito, c.puertoEscrito)) << escrito;
        else
            EXPECT_FALSE(Contiene(escrito, "Puerto=")) << escrito;
    }
}

TEST(Principal, APortChangedDuringTheRunIsWrittenBack)
{
    Certavo app("[VARIOS]\r\nPuerto=COM1\r\n");
    // The close takes the port from this global, not from the value read at the start: COM1 goes
    // in and COM7 comes out.
    NumeroPuerto = 7;
    app.principal->Close();
    EXPECT_TRUE(Contiene(app.Configuracion(), "Puerto=COM7"));
}

TEST(Principal, WebAddressesComeFromTheUrlFile)
{
    Certavo app;
    EXPECT_EQ(ToUtf8(Direccion_Web1), "https://uno.example/");
    EXPECT_EQ(ToUtf8(Direccion_Web2), "https://dos.example/");
    // The items that open the two addresses are hidden although the addresses were read; only the
    // item for the maker's web stays visible.
    EXPECT_FALSE(app.principal->NorvaneQuorva1->Visible);
    EXPECT_FALSE(app.principal->Medidordecampo1->Visible);
    EXPECT_FALSE(app.principal->Plandor301->Visible);
    EXPECT_TRUE(app.principal->Norvaneenlaweb1->Visible);
}

TEST(Principal, NoToTheClosingQuestionKeepsEverythingAndWritesNothing)
{
    Certavo app;
    TVentanaMedidas* v1 = app.Nuevo(0, 1, false);
    TVentanaMedidas* v2 = app.Nuevo(0, 2, true);
    ASSERT_TRUE(v1 && v2);
    // Taken after both windows are open, so any difference found later comes from the attempt to
    // close.
    const std::string antes = app.Configuracion();
    {
        vcltest::DialogScript script;
        // The first window asked says yes, the second no: nothing closes.
        script.Message(Pregunta_Cierre, "Aviso", IDYES).Message(Pregunta_Cierre, "Aviso", IDNO);
        // All windows have to be asked before the first one is closed. If each closed on its own
        // yes, v1 would be gone by the time v2 answers no.
        app.principal->Salir1Click(nullptr);
    }
    // Pending events are handled first, so that a close that was only queued would show in the
    // count.
    Certavo::Procesar();
    EXPECT_EQ(app.principal->MDIChildCount, 2);
    EXPECT_TRUE(app.principal->Visible);
    EXPECT_EQ(v2->NumRamales, 2);
    EXPECT_EQ(app.Configuracion(), antes);
}

TEST(Principal, WindowCommandsFollowTheNumberOfWindows)
{
    Certavo app;
    // Reads the controls afresh at each call, so the same check can be repeated after each change
    // in the number of windows.
    auto comandos = [&] {
        TVentanaPrincipal* p = app.principal;
        return std::vector<bool>{p->Cerrar1->Enabled, p->Cascada1->Enabled, p->Minimizartodas1->Enabled,
                                 p->ToolButton2->Enabled};
    };
    EXPECT_EQ(comandos(), std::vector<bool>(4, false));
    TVentanaMedidas* v1 = app.Nuevo(0, 1, false);
    TVentanaMedidas* v2 = app.Nuevo(0, 1, false);
    ASSERT_TRUE(v1 && v2);
    EXPECT_EQ(comandos(), std::vector<bool>(4, true));
    {
        vcltest::DialogScript script;
        script.Message(Pregunta_Cierre, "Aviso", IDYES);
        v1->Close();
    }
    Certavo::Procesar();
    // One window is still open, so the commands must stay enabled; only closing the last one
    // disables them.
    EXPECT_EQ(comandos(), std::vector<bool>(4, true));
    {
        vcltest::DialogScript script;
        script.Message(Pregunta_Cierre, "Aviso", IDYES);
        app.principal->Cerrar1Click(nullptr);
    }
    Certavo::Procesar();
    EXPECT_EQ(app.principal->MDIChildCount, 0);
    EXPECT_EQ(comandos(), std::vector<bool>(4, false));
}

TEST(Principal, ReportCommandsFollowTheActiveWindowOnly)
{
    Certavo app;
    TVentanaMedidas* hecha = app.Nuevo(0, 1, false);
    TVentanaMedidas* pendiente = app.Nuevo(0, 1, false);
    ASSERT_TRUE(hecha && pendiente);
    // The only difference between the two windows: with this step done a window offers the report
    // commands, and without it they are greyed.
    hecha->PasoTomasHecho = 1;
    auto informe = [&] {
        TVentanaPrincipal* p = app.principal;
        return std::vector<bool>{p->GenerarinformeWord1->Enabled, p->ImprimirinformeWord1->Enabled,
                                 p->ExportaraformatoFenitel1->Enabled, p->ToolButton9->Enabled,
                                 p->ToolButton4->Enabled, p->ToolButton10->Enabled};
    };
    hecha->SetFocus();
    hecha->FormActivate(hecha);
    EXPECT_EQ(informe(), std::vector<bool>(6, true));
    pendiente->FormActivate(pendiente);
    EXPECT_EQ(informe(), std::vector<bool>(6, false));
    // A window that is not the active one changes nothing.
    pendiente->SetFocus();
    Certavo::Procesar();
    // The checks below mean nothing unless pendiente really is the active window, so the test
    // stops here if the focus did not move.
    ASSERT_EQ(app.principal->Medidas_Activa(), pendiente);
    hecha->Poner_Comandos_Informe(true);
    EXPECT_EQ(informe(), std::vector<bool>(6, false));
    // The same call as above, now from the active window, does take effect. This shows that the
    // earlier one was ignored because of who made it.
    pendiente->Poner_Comandos_Informe(true);
    EXPECT_EQ(informe(), std::vector<bool>(6, true));
}

TEST(Principal, WhileDownloadingNothingClosesAndNothingStarts)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    ASSERT_NE(v, nullptr);
    // false locks the tool bar, the menus and the open measurement windows; the call with true
    // further down has to release them.
    app.principal->TocarPrincipal(false);
    EXPECT_FALSE(app.principal->ToolBar2->Enabled);
    EXPECT_FALSE(v->Enabled);
    EXPECT_FALSE(app.principal->Archivo1->Enabled);
    EXPECT_FALSE(app.principal->Configuracin1->Enabled);
    {
        // No question is asked and nothing closes: an unexpected dialog fails here.
        vcltest::DialogScript script;
        // The handlers are called directly, past the disabled controls, so each of them has to
        // refuse by itself while the lock is on.
        app.principal->Salir1Click(nullptr);
        v->Close();
        app.principal->ToolButton1Click(nullptr);
    }
    Certavo::Procesar();
    // Still exactly one: the old window did not close and no new one was created.
    EXPECT_EQ(app.principal->MDIChildCount, 1);
    app.principal->TocarPrincipal(true);
    EXPECT_TRUE(app.principal->ToolBar2->Enabled);
    EXPECT_TRUE(v->Enabled);
    EXPECT_TRUE(app.principal->Archivo1->Enabled);
}

TEST(Principal, CascadeRestoresMinimisedWindows)
{
    Certavo app;
    TVentanaMedidas* v1 = app.Nuevo(0, 1, false);
    TVentanaMedidas* v2 = app.Nuevo(0, 1, false);
    ASSERT_TRUE(v1 && v2);
    app.principal->Minimizartodas1Click(nullptr);
    EXPECT_EQ(TWindowState(v1->WindowState), wsMinimized);
    EXPECT_EQ(TWindowState(v2->WindowState), wsMinimized);
    // Arranging the windows also has to bring them back from minimised, not just move them.
    app.principal->Cascada1Click(nullptr);
    EXPECT_EQ(TWindowState(v1->WindowState), wsNormal);
    EXPECT_EQ(TWindowState(v2->WindowState), wsNormal);
}

TEST(Principal, ClosingSendsTheNoticeToTheLauncher)
{
    Certavo app;
    // Declared before the registration so that it outlives the handler, which holds a reference to
    // it.
    std::vector<CopyData> recibidos;
    // The test plays the launcher by claiming its window title. This has to happen before the
    // close, or the notice would find nobody to receive it.
    auto lanzador = WindowRegistration::Claim(Titulo_Lanzador_Suite);
    ASSERT_TRUE(lanzador);
    lanzador->OnMessage([&](const CopyData& m) { recibidos.push_back(m); });
    app.principal->Close();
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0].Code, 120u);
    // The size is checked before the copy below, which reads four bytes whatever the vector holds.
    ASSERT_EQ(recibidos[0].Bytes.size(), 4u);
    std::int32_t valor = 0;
    std::memcpy(&valor, recibidos[0].Bytes.data(), 4);
    EXPECT_EQ(valor, 1);
}

TEST(Principal, TheReplyTimerEndsAWait)
{
    Certavo app;
    Tiempo_Agotado = false;
    app.principal->Temporizador2->Enabled = true;
    // The handler is called directly instead of waiting for the interval. It raises the shared
    // flag and switches its own timer off, so the timer fires once per wait.
    app.principal->Temporizador2Timer(nullptr);
    EXPECT_TRUE(Tiempo_Agotado);
    EXPECT_FALSE(app.principal->Temporizador2->Enabled);
}

TEST(Principal, WebItemsOpenOnlyWebAddresses)
{
    std::vector<std::string> abiertos;
    // The opener is global to the process. The previous one is kept and put back at the end,
    // because this one refers to a local list.
    const DesktopOpener anterior = SetDesktopOpener([&](const std::string& t) {
        abiertos.push_back(t);
        return true;
    });
    {
        Certavo app;
        app.principal->Norvaneenlaweb1Click(nullptr);
        app.principal->Medidordecampo1Click(nullptr);
        app.principal->Plandor301Click(nullptr);
    }
    {
        // An address of the settings file that names a local file is not opened.
        Certavo app;
        kvrtest::WriteFile(app.dir / "Comun" / "FicheroURL.ini", "[VOLMARK]\r\nESPurl1=file:///etc/passwd\r\n");
        // The addresses are read when the main window is created, so it is built again to pick up
        // the new file. The fixture's pointer is replaced too, since later code goes through it.
        delete app.principal;
        app.principal = new TVentanaPrincipal(nullptr, app.Carpeta_Programa());
        app.principal->Medidordecampo1Click(nullptr);
        // The new file has no second address, and nothing may be opened for that either.
        app.principal->Plandor301Click(nullptr);
    }
    SetDesktopOpener(anterior);
    // Just the three clicks of the first block, in their order: the two clicks of the second block
    // add nothing.
    EXPECT_EQ(abiertos, (std::vector<std::string>{Web_Fabricante, "https://uno.example/", "https://dos.example/"}));
}

TEST(Principal, TheMakersWebWithNothingToShowItIsToldByName)
{
    // An opener that reports failure stands for a desktop with no program to show the page.
    const DesktopOpener anterior = SetDesktopOpener([](const std::string&) { return false; });
    {
        Certavo app;
        vcltest::DialogScript script;
        script.MessageContaining("No se puede abrir la página web:\nhttps://www.kvr.example/\nNo hay ningún programa",
                                 IDOK);
        app.principal->Norvaneenlaweb1Click(nullptr);
    }
    SetDesktopOpener(anterior);
}

TEST(Principal, ReportCommandsActOnTheActiveWindow)
{
    Certavo app;
    TVentanaMedidas* otra = app.Nuevo(0, 1, false);
    TVentanaMedidas* activa = app.Nuevo(1, 2, false);
    ASSERT_TRUE(otra && activa);
    activa->SetFocus();
    Certavo::Procesar();
    ASSERT_EQ(app.principal->Medidas_Activa(), activa);
    TListItem* fila = activa->ListaAmplis->Items->Add();
    fila->Caption = "Digital";
    // The values follow the columns of the amplifier list after the channel type: channel, band,
    // measurement, frequency, input and output. The 101.0 is the output level looked for in the
    // exported file.
    for (const char* t : {"-", "Banda IV UHF", "Potencia", "474", "65.5", "101.0"})
        fila->SubItems->Add(t);
    const auto terrestre = app.dir / "terrestre.xml";
    const auto satelite = app.dir / "satelite.xml";
    {
        vcltest::DialogScript script;
        // The script follows the order of the export: notice and file name for the terrestrial
        // band, the same for satellite, then the closing message. The active window is TDT and so
        // has satellite lists although it was created with false.
        script.MessageContaining("banda terrestre", IDOK).SaveFile(terrestre.string());
        script.MessageContaining("banda sat", IDOK).SaveFile(satelite.string());
        script.MessageContaining("Finalizada la exportaci", IDOK);
        app.principal->ExportaraformatoFenitel1Click(nullptr);
    }
    EXPECT_TRUE(Contiene(kvrtest::ReadFile(terrestre), "CAPTACION_Y_DISTRIBUCION_TERRENAL"));
    // The other window has no rows, so this value can only have come from the active one.
    EXPECT_TRUE(Contiene(kvrtest::ReadFile(terrestre), "101.0"));
    EXPECT_TRUE(Contiene(kvrtest::ReadFile(satelite), "CAPTACION_Y_DISTRIBUCION_SATELITE"));
}

TEST(Principal, TheToolBarPictureEndsWhereTheToolBarEndsAtAnyWidth)
{
    Certavo app;
    TVentanaPrincipal* v = app.principal;
    v->WindowState = wsNormal;
    // The top-level Qt window. Resizing it directly stands for a drag by the user, which does not
    // pass through the form's Width.
    QWidget* ventana = v->Widget()->window();
    // Widths set by the program, then widths the user drags the window to.
    const std::pair<int, bool> casos[] = {{1024, false}, {640, false}, {1400, false}, {330, false},
                                          {900, true},   {500, true},  {1200, true}};
    for (const auto& [ancho, arrastrado] : casos) {
        if (arrastrado)
            ventana->resize(ancho, 400);
        else
            v->Width = ancho;
        app.Procesar();
        // Compared with the width the window really has, not with ancho, so the check still holds
        // if the window does not take the exact width asked for.
        EXPECT_EQ(v->ToolBar2->ClientWidth, ventana->width()) << ancho;
        EXPECT_EQ(v->ClientWidth, ventana->width()) << ancho;
        EXPECT_EQ(v->Image1->Left + v->Image1->Width, v->ToolBar2->ClientWidth) << ancho;
        EXPECT_EQ(v->Image1->Top, 0);
        if (ancho == 640 || ancho == 1400 || ancho == 500) {
            // A dragged window already got its height of 400 from resize.
            if (!arrastrado)
                v->Height = 300;
            app.Procesar();
            EXPECT_TRUE(GrabToPng(v, (kvrtest::OutputDir("ictwizard") /
                                      ("principal_" + std::to_string(ancho) + ".png")).string()));
        }
    }
    // Maximised and restored by the window manager.
    for (bool maximizada : {true, false}) {
        if (maximizada)
            ventana->showMaximized();
        else
            ventana->showNormal();
        app.Procesar();
        // The change is made on the Qt window, so the form has to notice it and update its own
        // state.
        EXPECT_EQ(TWindowState(v->WindowState), maximizada ? wsMaximized : wsNormal);
        EXPECT_EQ(v->ClientWidth, ventana->width()) << maximizada;
        EXPECT_EQ(v->Image1->Left + v->Image1->Width, v->ToolBar2->ClientWidth) << maximizada;
    }
}

TEST(Principal, TheConfigurationDialogTakesItsPagePicturesFromTheMainWindow)
{
    Certavo app;
    namespace fs = std::filesystem;
    const fs::path comun = app.dir / "Comun";
    // The dialog is given files in the run's own folder, so they must be there before it is built.
    // copy_file fails if the target already exists.
    for (const char* f : {"idiomaComun.ini", "ArchivoLOGO.BMP"})
        fs::copy_file(fs::path(KVR_SOURCE_DIR) / "suite" / "Comun" / f, comun / f);
    TVentanaConfiguracion dialogo(nullptr, Programa::Certavo, Imagenes_Configuracion(app.principal),
                                  {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
    // The dialog uses the main window's list itself, not a copy. The main window must therefore
    // outlive the dialog, which the order of declaration ensures here.
    EXPECT_EQ(dialogo.PaginaEmpresa->Images(), app.principal->ImageList1);
    EXPECT_EQ(int(dialogo.TabSheet1->ImageIndex), 18) << "company page";
    EXPECT_EQ(int(dialogo.PaginaInstalador->ImageIndex), 17) << "installer page";
    EXPECT_EQ(int(dialogo.Logo->ImageIndex), 19) << "logo page";
    // The highest index used above is 19, so fewer than 20 pictures would leave the logo page
    // without one.
    ASSERT_GE(app.principal->ImageList1->Count, 20) << "the pictures ship";
    dialogo.FormActivate(&dialogo);
    dialogo.Show();
    app.Procesar();
    EXPECT_TRUE(GrabToPng(&dialogo, (kvrtest::OutputDir("ictwizard") / "configuracion.png").string()));
    dialogo.Hide();
}
