// Trazeo's main window: language texts, settings read at start and written on
// close, the web addresses, the hand-over of a second start, the closing notice,
// the tool-bar picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <QWidget>

#include "common/aviso_cierre.h"
#include "common/puerto.h"
#include "graphdata/fichero_graficas.h"
#include "graphviewer/arranque.h"
#include "graphviewer/globales.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;
using kvrtest::U8;

namespace {

// A plain search by bytes that minds the case; an empty part is found in any text.
bool Contiene(const std::string& texto, const std::string& parte)
{
    return texto.find(parte) != std::string::npos;
}

// Plays the receiving end of a hand-over without a second process: it builds the WM_COPYDATA
// message by hand and dispatches it straight to the form. The bytes are copied because lpData
// wants a writable pointer, and the copy lives until Dispatch has returned. No terminator is
// added, so the caller's block has to bring its own.
void Entregar(TMainForm* f, std::uint32_t codigo, const std::string& bytes)
{
    std::string datos = bytes;
    COPYDATASTRUCT cd;
    cd.dwData = codigo;
    cd.cbData = unsigned(datos.size());
    cd.lpData = datos.data();
    TMessage m;
    m.Msg = WM_COPYDATA;
    m.LParam = reinterpret_cast<std::intptr_t>(&cd);
    f->Dispatch(m);
}

// Makes a file to open from the A and B document and frees the document again. A second name gives
// a second file in the same folder, for tests that need two windows.
std::string Fichero_AB(const kvrtest::TempDir& dir, const std::string& nombre = "ab.ggr")
{
    Cabecera* doc = Documento_AB();
    const std::string ruta = (dir / nombre).string();
    EXPECT_EQ(Guardar_Fichero_Graficas(*doc, ruta), 1);
    Liberar_Documento(doc);
    return ruta;
}

} // namespace

TEST(MainForm, LanguageTextsFillCaptionsMessagesAndTitles)
{
    Trazeo app;
    TMainForm* f = app.principal;
    EXPECT_EQ(f->Caption, AnsiString("Trazeo"));
    EXPECT_EQ(ToUtf8(f->Guardarcomo->Caption), U8(u8"Guardar como..."));
    // Guardarcomo shares the hint of Guardar; web4 and web5 get none.
    EXPECT_EQ(AnsiString(f->Guardarcomo->Hint), AnsiString(f->Guardar->Hint));
    EXPECT_FALSE(AnsiString(f->Guardar->Hint).IsEmpty());
    EXPECT_TRUE(AnsiString(f->web4->Hint).IsEmpty());
    EXPECT_EQ(ToUtf8(f->ExportaraExcel1->Caption), U8(u8"Exportar a Excel..."));
    // No key numbered 33: the slots after Msg31_cont are shifted by one.
    EXPECT_EQ(Textos_Mensajes[32], AnsiString("a Excel."));
    EXPECT_EQ(ToUtf8(Textos_Mensajes[33]), U8(u8"No se pueden exportar más de 25 gráficas a la vez."));
    // Pos counts from 1 and gives 0 when the word is missing, so above 0 means that it is there.
    EXPECT_GT(Textos_Mensajes[35].Pos("Excel"), 0);
    // The first slot after the last text; being empty, it shows that the shift did not run over
    // the end.
    EXPECT_TRUE(Textos_Mensajes[36].IsEmpty());
    EXPECT_EQ(ToUtf8(Titulos_Mensajes[Titulo_Informacion]), U8(u8"Información"));
    EXPECT_EQ(ToUtf8(Titulos_Mensajes[Titulo_Confirmacion]), U8(u8"Confirmación"));
    EXPECT_EQ(Titulos_Mensajes[Titulo_Aviso], AnsiString("Aviso"));
    EXPECT_EQ(Texto_Etiqueta_Descarga, AnsiString("Descarga del"));
    EXPECT_TRUE(f->web1->Visible);
    EXPECT_FALSE(f->web2->Visible);
    EXPECT_FALSE(f->web5->Visible);
}

TEST(MainForm, WithoutLanguageFileEverythingIsEmptyAndTheProgramStarts)
{
    Opciones o;
    // Starts the program with no language file at all, which must cost it the texts but not the
    // start.
    o.idioma = false;
    Trazeo app(o);
    EXPECT_TRUE(AnsiString(app.principal->Caption).IsEmpty());
    EXPECT_TRUE(AnsiString(app.principal->Abrir->Caption).IsEmpty());
    for (const AnsiString& t : Textos_Mensajes)
        EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(Titulos_Mensajes[Titulo_Aviso].IsEmpty());
    // Without a language code the addresses are read without a prefix.
    EXPECT_EQ(Direccion_URL1, AnsiString("https://sin.example/"));
    EXPECT_TRUE(Direccion_URL2.IsEmpty());
}

TEST(MainForm, SettingsAreReadAtStartAndWrittenBackOnClose)
{
    // One row is one settings file with what the program must make of it. guardarEscritoAlEmpezar
    // tells whether the folders are already in the file before the window closes.
    struct Caso {
        const char* configuracion;
        const char* abrir;    // null: the Samples folder
        const char* guardar;
        bool aviso;
        bool guardarEscritoAlEmpezar;
    };
    const Caso casos[] = {
        {"[VARIOS]\r\nPuerto=COM5\r\nPrimeraVezTZ=NO\r\nRecordar_Conexion=NO\r\n[RUTAS]\r\n"
         "Ruta_Abrir_Graficas=/uno\r\nRuta_Guardar_Graficas=/dos\r\n",
         "/uno", "/dos", false, false},
        {"[VARIOS]\r\nPuerto=COM5\r\nPrimeraVezTZ=SI\r\n[RUTAS]\r\nRuta_Abrir_Graficas=/uno\r\n", nullptr, nullptr,
         true, true},
        // Only the exact words count: "si" is no first run, "no" does not hide the notice.
        {"[VARIOS]\r\nPuerto=COM5\r\nPrimeraVezTZ=si\r\nRecordar_Conexion=no\r\n", "", "", true, false},
        {"", "", "", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.configuracion);
        Opciones o;
        o.configuracion = c.configuracion;
        // A new program for each row, as the settings are read during start-up.
        Trazeo app(o);
        const std::string muestras = app.Carpeta_Programa() + "Samples";
        // A null stands for the Samples folder, an empty string for a path that really stays
        // empty. In the second row the file says /uno, yet the first run (PrimeraVezTZ=SI) puts
        // Samples in its place.
        const std::string abrir = c.abrir ? c.abrir : muestras;
        const std::string guardar = c.guardar ? c.guardar : muestras;
        EXPECT_EQ(ToUtf8(Ruta_Abrir_Graficas), abrir);
        EXPECT_EQ(ToUtf8(Ruta_Guardar_Graficas), guardar);
        EXPECT_EQ(app.principal->OpenDialog->InitialDir(), abrir);
        EXPECT_EQ(app.principal->SaveDialog1->InitialDir(), guardar);
        EXPECT_EQ(Mostrar_Aviso_Conexion, c.aviso);
        // Taken before Close, to tell what a first run writes at once from what each close writes.
        const std::string alEmpezar = app.Configuracion();
        EXPECT_EQ(Contiene(alEmpezar, "Ruta_Guardar_Graficas=" + muestras), c.guardarEscritoAlEmpezar);
        EXPECT_EQ(Contiene(alEmpezar, "Ruta_Logo=" + muestras), c.guardarEscritoAlEmpezar);

        app.principal->Close();
        const std::string escrito = app.Configuracion();
        // The line end belongs to the search, so a longer path that merely begins with the
        // expected one does not pass.
        EXPECT_TRUE(Contiene(escrito, "Ruta_Abrir_Graficas=" + abrir + "\r\n")) << escrito;
        EXPECT_TRUE(Contiene(escrito, "Ruta_Guardar_Graficas=" + guardar + "\r\n")) << escrito;
        // Written on every close, so the next start is no longer a first run and keeps the user's
        // folders.
        EXPECT_TRUE(Contiene(escrito, "PrimeraVezTZ=NO")) << escrito;
        // The logo folder is empty after the close, even in the row where the start had set it to
        // Samples.
        EXPECT_TRUE(Contiene(escrito, "Ruta_Logo=\r\n")) << escrito;
        // A port in the file is kept, COM5 here. With an empty file the first character is the
        // terminator and COM2 is expected.
        EXPECT_TRUE(Contiene(escrito, std::string("Puerto=COM") + (c.configuracion[0] ? "5" : "2"))) << escrito;
    }
}

TEST(MainForm, CommandsNeedAGraphWindow)
{
    Trazeo app;
    TMainForm* f = app.principal;
    // Reads the ten controls anew on each call, tool buttons and menu entries together, so one
    // comparison covers them all.
    auto activos = [&] {
        return std::vector<bool>{f->ToolButton_Guardar->Enabled, f->ToolButton_Imprimir->Enabled,
                                 f->ToolButton_Excel->Enabled,   f->ToolButton_Cascada->Enabled,
                                 f->Cerrar->Enabled,             f->Guardar->Enabled,
                                 f->Guardarcomo->Enabled,        f->Imprimir1->Enabled,
                                 f->ExportaraExcel1->Enabled,    f->Ventana->Enabled};
    };
    EXPECT_EQ(activos(), std::vector<bool>(10, false));
    const std::string ruta = Fichero_AB(app.dir);
    TMDIChild* uno = app.Abrir(ruta);
    ASSERT_NE(uno, nullptr);
    TMDIChild* dos = app.Abrir(Fichero_AB(app.dir, "otro.ggr"));
    ASSERT_NE(dos, nullptr);
    EXPECT_EQ(activos(), std::vector<bool>(10, true));
    GrabToPng(f, (kvrtest::OutputDir("graphviewer") / "principal.png").string());
    dos->Close();
    app.Procesar();
    // One window is still open, so the commands stay on; they go off with the last one.
    EXPECT_EQ(activos(), std::vector<bool>(10, true));
    uno->Close();
    app.Procesar();
    EXPECT_EQ(f->MDIChildCount, 0);
    EXPECT_EQ(activos(), std::vector<bool>(10, false));
}

TEST(MainForm, HandOverOpensTheFileUnlessBusyOrEmpty)
{
    Trazeo app;
    const std::string ruta = Fichero_AB(app.dir);
    TMainForm* f = app.principal;
    // Another code, an empty name or a busy program: dropped without a word.
    Entregar(f, 201, CopyDataBlock(ruta, 500));
    // 500 zero bytes are a block of the right size whose name is empty.
    Entregar(f, 200, std::string(500, '\0'));
    Descargando = true;
    Entregar(f, 200, CopyDataBlock(ruta, 500));
    EXPECT_EQ(f->MDIChildCount, 0);
    // The same path after the download opens it.
    Descargando = false;
    Entregar(f, 200, CopyDataBlock(ruta, 500));
    app.Procesar();
    ASSERT_EQ(f->MDIChildCount, 1);
    EXPECT_EQ(f->Hija_Activa()->NombreFichero, ruta);
    // A path left waiting here could be opened a second time later on.
    EXPECT_TRUE(f->FicheroPendiente.empty());
}

// A hand-over that Trazeo answers with a message box (the file is not there):
// the box stays open until the sender has its answer or gave up, and the
// sender has it within its bound, as the message is acknowledged first.
TEST(MainForm, AHandOverAnsweredWithAMessageBoxDoesNotHoldTheSender)
{
    Trazeo app;
    auto registro = WindowRegistration::Claim("Trazeo");
    ASSERT_TRUE(registro);
    // Joins the two halves: what the registry receives under the title goes on to the main window
    // as in the running program.
    registro->OnMessage([&](const CopyData& m) { Entregar_Mensaje(app.principal, m); });
    // Set by the sender's thread and read by this one, hence atomic. entregado can be a plain
    // bool, as it is read after the join.
    std::atomic<bool> fin{false};
    bool entregado = false;
    std::vector<AnsiString> cajas;
    // Stands in for a box the user leaves open: it blocks this thread until the sender is done, 15
    // seconds at most. If the message were acknowledged after the box, the sender would give up
    // after its 5 seconds and entregado would be false.
    auto anterior = vcl::SetDialogHandler([&](const vcl::DialogRequest& r, vcl::DialogAnswer& a) {
        cajas.push_back(r.Text);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!fin && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        a.Result = IDOK;
        return true;
    });
    const std::string falta = (app.dir / "no-existe.ggr").string();
    // The sender needs a thread of its own, because it waits for an answer that this thread gives
    // while it handles events.
    std::thread segundo([&] {
        entregado = SendCopyData("Trazeo", Codigo_Abrir_Fichero_Instancia, CopyDataBlock(falta, 500), 5000);
        fin = true;
    });
    // The limit is longer than the 15 seconds of the box, so a box that is held up ends first and
    // the loop cannot hang.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fin && std::chrono::steady_clock::now() < limite)
        app.Procesar();
    segundo.join();
    // The box may come up after the sender has its answer, so the events are run once more before
    // the boxes are counted. With fin set, the handler no longer waits.
    app.Procesar();
    vcl::SetDialogHandler(std::move(anterior));
    EXPECT_TRUE(entregado) << "the sender waited for the box";
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], Mensaje(22));
}

TEST(MainForm, SecondStartSendsAtMost499BytesOfItsFile)
{
    Trazeo app;
    std::vector<std::string> recibidos;
    {
        // The title is held in this inner block and given up at its end, which the last check of
        // the test depends on.
        auto registro = WindowRegistration::Claim("Trazeo");
        ASSERT_TRUE(registro);
        registro->OnMessage([&](const CopyData& m) {
            EXPECT_EQ(m.Code, 200u);
            EXPECT_EQ(m.Bytes.size(), 500u);
            // c_str() cuts at the first zero byte, which gives the name without the padding of the
            // block.
            recibidos.push_back(std::string(m.Bytes.c_str()));
        });
        EXPECT_TRUE(Entregar_A_Instancia("/tmp/" + std::string(600, 'x')));
        EXPECT_TRUE(Entregar_A_Instancia(""));
    }
    ASSERT_EQ(recibidos.size(), 2u);
    // The path has 605 bytes, 5 for "/tmp/" and 600 more. 499 of them fit into the block of 500,
    // which leaves one for the terminator.
    EXPECT_EQ(recibidos[0].size(), 499u);
    // A second start without a file still sends its message, with an empty name.
    EXPECT_TRUE(recibidos[1].empty());
    // Nobody holds the title any more.
    EXPECT_FALSE(Entregar_A_Instancia("/tmp/a.ggr"));
}

TEST(MainForm, ClosingTellsTheLauncherWhenItRuns)
{
    // Declared outside the block, so the notices can be checked after the program and the
    // registration are gone.
    std::vector<CopyData> avisos;
    {
        Trazeo app;
        auto registro = WindowRegistration::Claim("KVR Dalvero");
        ASSERT_TRUE(registro);
        registro->OnMessage([&](const CopyData& m) { avisos.push_back(m); });
        app.principal->Close();
    }
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].Code, 130u);
    ASSERT_EQ(avisos[0].Bytes.size(), 4u);
    std::int32_t valor = 0;
    // The four bytes are copied into an integer, as the buffer need not be aligned for one.
    std::memcpy(&valor, avisos[0].Bytes.data(), 4);
    EXPECT_EQ(valor, 1);

    // Without the launcher the close still writes the settings; a running download
    // keeps the program open.
    Trazeo app;
    Descargando = true;
    app.principal->Close();
    // Ruta_Logo is written on close, so its absence shows that the refused close stopped before
    // the settings.
    EXPECT_FALSE(Contiene(app.Configuracion(), "Ruta_Logo="));
    Descargando = false;
    app.principal->Close();
    EXPECT_TRUE(Contiene(app.Configuracion(), "Ruta_Logo="));
}

TEST(MainForm, QuitarSaltoFinal)
{
    // At most one final byte goes, so "a\r\n" keeps its "\r". The byte 0x85 counts as a line end
    // like the other two.
    const std::pair<const char*, const char*> casos[] = {
        {"", ""}, {"a\n", "a"}, {"a\r", "a"}, {"a\x85", "a"}, {"a\r\n", "a\r"}, {"\n", ""}, {"ab", "ab"}};
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(Quitar_Salto_Final(texto), AnsiString(esperado)) << texto;
}

TEST(MainForm, TheToolBarPictureEndsWhereTheToolBarEndsAtAnyWidth)
{
    Trazeo app;
    TMainForm* f = app.principal;
    auto fin = [&] { return f->Image1->Left + f->Image1->Width; };
    EXPECT_EQ(fin(), f->ToolBar2->ClientWidth) << "maximized at start";
    // A maximized window would not take the widths below, so it is made normal first.
    f->WindowState = wsNormal;
    // Widths set by the program, then widths the user drags the window to.
    const std::pair<int, bool> casos[] = {{1024, false}, {640, false}, {1400, false}, {800, false},
                                          {330, false},  {900, true},  {500, true},   {1200, true}};
    // The flag picks the way in: false sets the form's Width, true resizes the Qt window from
    // outside, so that the form has to follow an event it did not start.
    for (const auto& [ancho, arrastrado] : casos) {
        if (arrastrado)
            f->Widget()->window()->resize(ancho, 400);
        else
            f->Width = ancho;
        // The resize reaches the tool bar through events, so they are run before measuring.
        app.Procesar();
        EXPECT_EQ(f->ToolBar2->ClientWidth, f->Widget()->window()->width()) << ancho;
        EXPECT_EQ(fin(), f->ToolBar2->ClientWidth) << ancho;
        // The picture moves with the right edge but may not slide over the last button, not even
        // at 330.
        EXPECT_GE(f->Image1->Left, f->ToolButton_Ayuda->Left + f->ToolButton_Ayuda->Width) << ancho;
        EXPECT_EQ(f->Image1->Top, 0);
        if (ancho == 640 || ancho == 1400 || ancho == 500) {
            if (!arrastrado)
                f->Height = 300;
            app.Procesar();
            EXPECT_TRUE(GrabToPng(f, (kvrtest::OutputDir("graphviewer") /
                                      ("principal_" + std::to_string(ancho) + ".png")).string()));
        }
    }
    EXPECT_FALSE(f->Image2->Visible);
}

TEST(MainForm, TheMakersWebWithNothingToShowItIsToldByName)
{
    // An opener that refuses each address stands in for a desktop without a browser. The old one
    // is kept and put back at the end, since the setting outlives the test.
    const DesktopOpener anterior = SetDesktopOpener([](const std::string&) { return false; });
    {
        Trazeo app;
        vcltest::DialogScript script;
        // The message has to name the full address, so the user can still open it by hand
        // elsewhere.
        script.MessageContaining("No se puede abrir la página web:\nhttps://www.kvr.example/\nNo hay ningún programa",
                                 IDOK);
        app.principal->web1->Click();
    }
    SetDesktopOpener(anterior);
}
