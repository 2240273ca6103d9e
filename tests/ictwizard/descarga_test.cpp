// "Descargar DATALOGs" against the emulated meter over a pseudo-terminal: the LOG
// picker, the hand-over to the window that asked, and every way a download fails.
// Tests whose names end in Slow take 20 to 40 seconds: the link's own time-outs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "ictwizard/ventana_espera.h"
#include "meter/protocolo.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tests/ictwizard/medidor_fixture.h"

using namespace certavotest;
using kvremu::FaultModes;

namespace {

// The question a measurement window asks on closing, matched by its full text.
const char* const Pregunta_Cierre = "¿Está seguro de que desea cerrar la ventana?";

// Makes a path in the source tree, where fixtures and golden files are, as opposed to the
// temporary folder of the running application.
std::string Fuente(const std::string& relativo)
{
    return std::string(KVR_SOURCE_DIR) + "/" + relativo;
}

// Blank lines are dropped, so a newline at the end of a golden file makes no difference. A file
// that cannot be opened gives an empty list, which shows up as a mismatch against any filled
// control.
std::vector<std::string> Lineas(const std::string& fichero)
{
    std::vector<std::string> v;
    std::ifstream in(fichero);
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            v.push_back(l);
    return v;
}

// Each test starts with the emulated meter holding the same two LOGs, four outlets in all, and one
// open window v to download into.
class Descarga : public CertavoConMedidor {
protected:
    void SetUp() override
    {
        fixture = Cargar_Fixture_DataLog(Fuente("tests/fixtures/datalog/tres_logs.txt"));
        Conectar(Imagen_Banco25(fixture));
        // A failed ASSERT inside Conectar returns only from Conectar, so the set-up has to check
        // for it and stop here itself.
        if (HasFatalFailure())
            return;
        v = app->Nuevo(0, 2, true);
        ASSERT_NE(v, nullptr);
    }

    // The download, then the picker's rows as "name|outlets|macro".
    std::vector<std::string> Descargar(TVentanaMedidas* ventana)
    {
        // The handler does the whole download before it returns, so the picker's rows can be read
        // straight afterwards.
        ventana->BitBtn1Click(nullptr);
        std::vector<std::string> filas;
        for (int i = 0; i < VentanaMacros->ListView1->Items->Count; ++i) {
            TListItem* f = VentanaMacros->ListView1->Items->Item(i);
            // A row with its Data pointer set is a macro, so the second LOG of the fixture reads
            // "MACRO |1|macro".
            filas.push_back(ToUtf8(f->Caption) + "|" + ToUtf8(f->SubItems->Get(0)) + (f->Data ? "|macro" : ""));
        }
        return filas;
    }
    // Selects picker rows by index, counted from zero, and confirms. The ASSERT leaves only this
    // helper, so a test goes on after a failure here and its own checks then fail too.
    void Elegir(const std::vector<int>& filas)
    {
        VentanaMacros->FormActivate(nullptr);
        for (int i : filas)
            VentanaMacros->ListView1->Items->Item(i)->Selected = true;
        ASSERT_TRUE(VentanaMacros->BotonDescargar->Enabled);
        VentanaMacros->BotonDescargar->Click();
        Certavo::Procesar();
    }
    // After any download: port closed, no wait window, windows usable, arrow cursor.
    void Esperar_Fin()
    {
        Certavo::Procesar();
        // Puerto_Abierto returns 0 while the port is open, so any other value means closed.
        EXPECT_NE(Puerto_Abierto(), 0);
        EXPECT_FALSE(app->principal->Descargando());
        EXPECT_TRUE(app->principal->ToolBar2->Enabled);
        EXPECT_TRUE(app->principal->Archivo1->Enabled);
        EXPECT_TRUE(v->Enabled);
        EXPECT_EQ(int(Screen->Cursor), int(crArrow));
        // A wait window that still exists but is hidden is accepted; only a visible one is a
        // failure.
        for (int i = 0; i < Screen->FormCount; ++i) {
            TForm* f = Screen->Forms(i);
            EXPECT_FALSE(dynamic_cast<TVentanaEspera*>(f) && f->Visible) << "the wait window is still up";
        }
    }

    // Kept after the set-up because tests load the bank from it again or write it out as a .gre
    // file.
    DataLog_Fixture fixture;
    // Esperar_Fin reads this window, so a test that closes it has to point v at a live one.
    TVentanaMedidas* v = nullptr;
};

} // namespace

TEST_F(Descarga, PickerShowsTheLogsAndTheChosenOneFillsTheTree)
{
    const std::vector<std::string> filas = Descargar(v);
    Esperar_Fin();
    EXPECT_TRUE(VentanaMacros->Visible);
    EXPECT_EQ(filas, (std::vector<std::string>{"ABC PLANTA01|3", "MACRO |1|macro"}));
    EXPECT_EQ(Columnas(VentanaMacros->ListView1), (std::vector<std::string>{"Nombre LOG", kvrtest::U8(u8"Nº tomas")}));
    // This counts outlets, not LOGs: three in the first and one in the macro. After row 1 alone is
    // chosen, NumRegistros is 1.
    EXPECT_EQ(v->NumRegistrosDescargados, 4);
    EXPECT_TRUE(GrabToPng(VentanaMacros, (kvrtest::OutputDir("ictwizard") / "selector_logs.png").string()));

    Elegir({1});
    EXPECT_FALSE(VentanaMacros->Visible);
    // The hand-over also empties the picker, so no rows remain from this download.
    EXPECT_EQ(VentanaMacros->ListView1->Items->Count, 0);
    EXPECT_EQ(v->NumRegistros, 1);
    EXPECT_EQ(Arbol(v->ListaRegistros), (std::vector<std::string>{"MACRO ", "  M1"}));
    // The index runs over the flattened tree: item 0 is the LOG and item 1 its outlet M1, whose
    // measurements then fill ListView1.
    v->ListaRegistros->Items->Item(1)->Selected = true;
    EXPECT_EQ(Filas(v->ListView1), Lineas(Fuente("tests/ictwizard/descarga_macro.golden")));

    v->PageControl2->ActivePage = v->TabSheet8;
    Certavo::Procesar();
    EXPECT_TRUE(GrabToPng(v, (kvrtest::OutputDir("ictwizard") / "ventana_medidas_descarga.png").string()));
}

TEST_F(Descarga, TheSameFixtureAsAFileGivesTheSameTree)
{
    Descargar(v);
    Esperar_Fin();
    // The check box takes all LOGs at once: it selects both rows and locks the list against single
    // choices.
    VentanaMacros->CheckBox1->Checked = true;
    EXPECT_FALSE(VentanaMacros->ListView1->Enabled);
    EXPECT_EQ(VentanaMacros->ListView1->SelCount, 2);
    VentanaMacros->BotonDescargar->Click();
    Certavo::Procesar();
    const std::vector<std::string> descargado = Arbol(v->ListaRegistros);
    EXPECT_EQ(descargado, (std::vector<std::string>{"ABC PLANTA01", "  0001", "  0002", "  0003", "MACRO ", "  M1"}));

    // A second window reads the same fixture from a file. Its tree must equal the downloaded one,
    // which ties the meter's memory format and the file format together.
    TVentanaMedidas* otra = app->Nuevo(0, 2, true);
    ASSERT_NE(otra, nullptr);
    const auto ruta = app->dir / "tres_logs.gre";
    kvrtest::WriteFile(ruta, Fichero_Gre(fixture));
    vcltest::DialogScript script;
    script.OpenFile(ruta.string());
    otra->BitBtn2Click(nullptr);
    EXPECT_EQ(Arbol(otra->ListaRegistros), descargado);
}

TEST_F(Descarga, APickerLeftOpenStartsAfreshWithTheNextDownload)
{
    Descargar(v);
    Esperar_Fin();
    ASSERT_TRUE(VentanaMacros->Visible);
    // Leaves the picker in a state that would show if it were carried over: box checked, list
    // locked, button enabled.
    VentanaMacros->CheckBox1->Checked = true;
    ASSERT_TRUE(VentanaMacros->BotonDescargar->Enabled);

    // The next download takes the picker away while it runs and offers its own
    // LOGs with nothing chosen.
    EXPECT_EQ(Descargar(v).size(), 2u);
    Esperar_Fin();
    EXPECT_TRUE(VentanaMacros->Visible);
    EXPECT_FALSE(VentanaMacros->CheckBox1->Checked);
    EXPECT_TRUE(VentanaMacros->ListView1->Enabled);
    EXPECT_EQ(VentanaMacros->ListView1->SelCount, 0);
    EXPECT_FALSE(VentanaMacros->BotonDescargar->Enabled);
}

TEST_F(Descarga, TheWaitWindowShowsItsGauge)
{
    // The window is made directly, without a download, so that the gauge can be held at a known
    // point for the picture: 200 of 400 is half way.
    TVentanaEspera espera(nullptr);
    EXPECT_EQ(espera.CGauge1->MaxValue, 400);
    EXPECT_FALSE(espera.CGauge1->Visible);
    espera.Show();
    espera.CGauge1->Visible = true;
    espera.CGauge1->Progress = 200;
    Certavo::Procesar();
    EXPECT_TRUE(GrabToPng(&espera, (kvrtest::OutputDir("ictwizard") / "ventana_espera.png").string()));
    espera.Close();
}

TEST_F(Descarga, ThePickerFeedsTheWindowThatAskedOrNone)
{
    Descargar(v);
    Esperar_Fin();
    // The new window is opened after the download and given the focus, so a picker that fed the
    // active window or the latest one would fail here.
    TVentanaMedidas* otra = app->Nuevo(0, 1, false);
    ASSERT_NE(otra, nullptr);
    otra->SetFocus();
    Certavo::Procesar();
    Elegir({0});
    // The registers go to the window whose download it was, with its own count.
    EXPECT_EQ(v->NumRegistros, 3);
    EXPECT_EQ(otra->NumRegistros, 0);
    EXPECT_EQ(otra->ListaRegistros->Items->Count, 0);

    // Its window closed before "Descargar": nothing is copied anywhere.
    Descargar(v);
    Esperar_Fin();
    {
        vcltest::DialogScript script;
        // Closing asks for confirmation; without this answer the window would not go away.
        script.Message(Pregunta_Cierre, "Aviso", IDYES);
        v->Close();
    }
    // Closed windows are freed by queued work, so this has to run before the picker is used again.
    Certavo::Procesar();
    // The first window is gone, so the fixture's pointer moves to the one that remains.
    v = otra;
    // The picker still offers its rows and closes as usual, but the registers have no window to go
    // to and the other one stays empty.
    Elegir({1});
    EXPECT_EQ(otra->NumRegistros, 0);
    EXPECT_FALSE(VentanaMacros->Visible);
}

TEST_F(Descarga, EveryFailureEndsWithItsMessageAndTheWindowsUsable)
{
    // One way to fail: how to prepare the emulator and the message the user must get.
    struct Caso {
        const char* nombre;
        std::function<void(kvremu::MeterEmulator&)> preparar;
        const char* mensaje;   // exact text, "" for none
    };
    // This and the next two lambdas build the preparation step of a row. What they return captures
    // its arguments by value, because it runs later, in the loop, when those arguments no longer
    // exist.
    auto estado = [](FaultModes::State s) {
        return [s](kvremu::MeterEmulator& e) {
            FaultModes f;
            f.state = s;
            e.SetFaults(f);
        };
    };
    auto modelo = [](const char* m, const char* firmware) {
        return [=](kvremu::MeterEmulator& e) {
            kvremu::Identification id;
            id.model = m;
            id.firmware = firmware;
            e.SetIdentification(id);
        };
    };
    // Replaces the bank with an image made from the given fixture text; the fault modes and the
    // identification stay as they were reset.
    auto banco = [this](const std::string& texto) {
        return [this, texto](kvremu::MeterEmulator& e) { e.LoadBank(25, Imagen_Banco25(Leer_Fixture_DataLog(texto))); };
    };
    const Caso casos[] = {
        {"busy", estado(FaultModes::State::Busy),
         "Su medidor esta ejecutando una macromedida o un scan.\nPor favor, espere a que termine y vuelva a "
         "intentar la conexión"},
        {"state D5", estado(FaultModes::State::D5), ""},
        {"model", modelo("KVR 99", "2.08"), "El modelo de medidor no soporta la conexión al PC"},
        {"old KVR 34", modelo("KVR 34", "1.10"), "Debe actualizar el firmware de su medidor KVR 34 a la versión 1.200"},
        {"marker", banco("marca 0xBACA\nlog A B\ncanal sintonia=0 tipo=1 frec=9425\ntoma 1 600\n"),
         "El medidor está apagado o no soporta la opción de Volmark"},
        {"no LOG", banco("logs 0\n"), "No hay ningún Data Log en su medidor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Faults, identification and memory stay in the emulator until replaced, so all three go
        // back to a working meter before each case. Otherwise the failure of one row would hide
        // that of the next.
        emu.SetFaults({});
        emu.SetIdentification({});
        emu.LoadBank(25, Imagen_Banco25(fixture));
        c.preparar(emu);
        {
            vcltest::DialogScript script;
            // An empty text means that the download ends without any message, so nothing is
            // scripted.
            if (*c.mensaje)
                script.Message(c.mensaje, "Aviso", IDOK);
            Descargar(v);
        }
        Esperar_Fin();
        EXPECT_FALSE(VentanaMacros->Visible);
    }

    // The port cannot be opened.
    setenv("KVR_COM1", (app->dir / "no-existe").c_str(), 1);
    {
        vcltest::DialogScript script;
        // Only part of the text is compared here, unlike the full messages in the table.
        script.MessageContaining("Imposible realizar la conexión", IDOK);
        Descargar(v);
    }
    Esperar_Fin();
}

TEST_F(Descarga, AMeterSwitchedOffIsToldBeforeItsMapIsRead)
{
    // The marker alone tells a meter without the option; its map is not asked for,
    // so a meter that would not answer those reads still gets the right message.
    emu.LoadBank(25, Imagen_Banco25(Leer_Fixture_DataLog("marca 0xBACA\n")));
    // Drops the requests recorded so far, so that the list checked below belongs to this download
    // alone.
    emu.ClearRequests();
    {
        vcltest::DialogScript script;
        script.Message("El medidor está apagado o no soporta la opción de Volmark", "Aviso", IDOK);
        Descargar(v);
    }
    Esperar_Fin();
    std::vector<std::pair<int, int>> lecturas;
    // Only reads of the LOG bank count; requests for the identification or other banks are of no
    // interest here.
    for (const kvremu::Request& r : emu.Requests())
        if (r.kind == kvremu::Request::MemoryRead && r.bank == 25)
            lecturas.emplace_back(r.address, r.count);
    // One read of two bytes at address 0, the marker, and nothing after it.
    EXPECT_EQ(lecturas, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(Descarga, CorruptLogsAreOfferedOnlyWhenTheUserSaysSo)
{
    // The second LOG has an impossible month.
    emu.LoadBank(25, Imagen_Banco25(Leer_Fixture_DataLog(
                         "log A P fecha=26-03-14\ncanal sintonia=0 tipo=1 frec=9425\ntoma 1 600\n"
                         "log B P fecha=26-13-14\ncanal sintonia=0 tipo=1 frec=9425\ntoma 1 600\n")));
    // The whole text is compared, line breaks included.
    const char* pregunta =
        "Se han encontrado datos corruptos en algunos DataLogs de la lista descargada.\nLe recomendamos que "
        "apague y vuelva a encender su medidor y revise la conexión al PC.\n¿Desea descargar los DataLogs cuyos "
        "datos han sido descargados correctamente?";
    // The refusal comes first and must leave the picker hidden. The acceptance has to be last,
    // because the checks after the loop use the picker it leaves open.
    for (int respuesta : {IDNO, IDYES}) {
        {
            vcltest::DialogScript script;
            script.Message(pregunta, "Aviso", respuesta);
            Descargar(v);
        }
        Esperar_Fin();
        EXPECT_EQ(bool(VentanaMacros->Visible), respuesta == IDYES);
    }
    // The month 13 rules out LOG B, so only the single outlet of LOG A is offered.
    EXPECT_EQ(v->NumRegistrosDescargados, 1);
    Elegir({0});
    EXPECT_EQ(Arbol(v->ListaRegistros), (std::vector<std::string>{"A P", "  1"}));
}

TEST_F(Descarga, ASilentMeterEndsWithTheNoAnswerMessageSlow)
{
    FaultModes f;
    // The port opens but no reply ever comes, so the download has to run into the link's own
    // time-outs.
    f.state = FaultModes::State::Silent;
    emu.SetFaults(f);
    vcltest::DialogScript script;
    script.Message("No se ha podido realizar la conexión.\nAsegúrese que ha seleccionado el puerto correcto y "
                   "vuelva a intentar la conexión",
                   "Aviso", IDOK);
    Descargar(v);
    Esperar_Fin();
}

TEST_F(Descarga, AMemoryBlockThatKeepsFailingEndsTheDownloadSlow)
{
    // Once the LOG area is being read, every reply is cut short.
    std::atomic<bool> fin{false};
    // The download keeps the test's own thread busy until it ends, so a second thread has to watch
    // the requests and bring in the fault part way through.
    std::thread vigilante([&] {
        while (!fin) {
            // Reads of the bank below address 1500 are let through, so the download gets past its
            // first steps before the failure starts.
            for (const kvremu::Request& r : emu.Requests())
                if (r.kind == kvremu::Request::MemoryRead && r.bank == 25 && r.address >= 1500) {
                    FaultModes f;
                    f.cutAfter = 3;
                    // With -1 the fault has no end, so repeating the request does not help and the
                    // download has to give up.
                    f.cutReplies = -1;
                    emu.SetFaults(f);
                    return;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    {
        vcltest::DialogScript script;
        script.Message("No se ha podido realizar la conexión", "Aviso", IDOK);
        Descargar(v);
    }
    // Stops the watcher even if it never saw a matching read. It must be joined before fin goes
    // out of scope, and destroying a thread that is still joinable would end the program.
    fin = true;
    vigilante.join();
    Esperar_Fin();
    EXPECT_FALSE(VentanaMacros->Visible);
}

TEST_F(Descarga, AnExceptionMidDownloadStillRestoresEverything)
{
    setenv("KVR_COM1", (app->dir / "no-existe").c_str(), 1);
    // The missing port makes the download call this hook, which throws from the middle of it.
    Aviso_Puerto_No_Disponible = [] { throw Exception("fallo inesperado"); };
    EXPECT_THROW(v->BitBtn1Click(nullptr), Exception);
    // The hook is global, so it is cleared before another test can run into it.
    Aviso_Puerto_No_Disponible = nullptr;
    // The exception has left the handler, yet the port, the windows and the cursor must be as
    // after a normal end.
    Esperar_Fin();
}
