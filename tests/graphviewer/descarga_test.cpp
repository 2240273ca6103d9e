// The graph download: parsing a bank image, the choice of the table set, and the
// whole download against the meter emulator with the LOG choice dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/rutas.h"
#include "emulator/graph_fixture.h"
#include "emulator/meter_emulator.h"
#include "graphdata/descarga.h"
#include "graphdata/ventana_descarga.h"
#include "graphviewer/globales.h"
#include "meter/juego_tablas.h"
#include "meter/protocolo.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tests/graphviewer/descarga_emulada.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;
using Lineas = std::vector<std::string>;

namespace {

std::string Fixture(const std::string& nombre)
{
    return std::string(KVR_SOURCE_DIR) + "/tests/fixtures/trazeo/" + nombre;
}

// Flattens a list into text lines so that one comparison checks names, order and hold traces. A
// LOG's number comes from its NumeroGraficas field and not from the chain, so a count that
// disagrees with the graphs below it shows up: "L1 2" must be followed by two indented lines. The
// list must not be null.
Lineas Lista(const Cabecera* c)
{
    Lineas v;
    for (const LOG* l = c->PrimerLOG; l; l = l->Siguiente) {
        v.push_back(l->Nombre.str() + " " + std::to_string(l->NumeroGraficas));
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            v.push_back("  " + g->Nombre.str() + (g->TrazaHold ? " hold" : ""));
    }
    return v;
}


} // namespace

TEST(GraphDownload, ParsesRecordsIntoSortedLOGsWithHoldTraces)
{
    Trazeo app;  // the program's tables
    const Graficas_Fixture f = Cargar_Fixture_Graficas(Fixture("tres_registros.txt"));
    const std::vector<std::uint8_t> imagen = Imagen_Banco28(f);
    // Four records for three graphs: A's hold trace takes a record of its own.
    ASSERT_EQ(Contar_Bits_Libres(imagen.data()), 4);
    Analisis_Graficas a = Analizar_Graficas(imagen, 4);
    EXPECT_FALSE(a.Corruptos);
    EXPECT_EQ(Lista(a.Lista), (Lineas{"K 1", "  B", "L1 2", "  A hold", "  C"}));
    // The LOGs are sorted, so the first is K and the next L1, whose first graph is A, the one with
    // a hold trace.
    const Grafica* g = a.Lista->PrimerLOG->Siguiente->PrimeraGrafica;
    EXPECT_EQ(g->TrazaHold[0], 50);
    EXPECT_EQ(g->Captura.Traza[0], 100);
    EXPECT_EQ(g->PosicionMarcador, 256);
    EXPECT_EQ(g->Vista, AnsiString(""));
    // A channel-tuned graph carries its plan and channel names.
    EXPECT_EQ(AnsiString(a.Lista->PrimerLOG->PrimeraGrafica->Captura.Plan), AnsiString("CCIR"));
    // The parsed list belongs to the caller and has to be freed before a is assigned again below.
    Liberar_Documento(a.Lista);

    // A record with an impossible date is skipped with its own hold record.
    const std::vector<std::uint8_t> mala = Imagen_Banco28(Cargar_Fixture_Graficas(Fixture("fecha_imposible.txt")));
    a = Analizar_Graficas(mala, Contar_Bits_Libres(mala.data()));
    EXPECT_TRUE(a.Corruptos);
    EXPECT_EQ(Lista(a.Lista), (Lineas{"L1 1", "  A", "L2 1", "  B"}));
    Liberar_Documento(a.Lista);
}

// The names have exactly 8 and 12 characters. Each must come back whole and without bytes of
// whatever follows its field.
TEST(GraphDownload, NamesFillingTheirFieldsStayWithinThem)
{
    Trazeo app;
    const std::vector<std::uint8_t> imagen =
        Imagen_Banco28(Leer_Fixture_Graficas("grafica OCHOCHAR DOCECARACTER tipo=1\n"));
    Analisis_Graficas a = Analizar_Graficas(imagen, 1);
    EXPECT_EQ(Lista(a.Lista), (Lineas{"OCHOCHAR 1", "  DOCECARACTER"}));
    Liberar_Documento(a.Lista);
}

TEST(GraphDownload, TableSetByModelAndFirmware)
{
    struct Caso {
        const char* familia;
        const char* modelo;
        const char* version;
        bool valido, j100, j200, j400;
    };
    // Pairs of rows sit on either side of a firmware limit: KVR 66 gets the 400 set at 2.01.00006
    // but not at 2.01.00005, and KVR 52 loses the 200 set between 2.08.00001 and 2.08.00002. A
    // valid meter may end with no special set at all, so the return value and the flags are
    // checked separately.
    const Caso casos[] = {
        {"KVR", "KVR 66", "2.01.00006", true, false, false, true},
        {"KVR", "KVR 66", "2.01.00005", true, false, false, false},
        {"KVR", "KVR 52", "2.60.00001", true, true, false, false},
        {"KVR", "KVR 52", "2.08.00001", true, false, true, false},
        {"KVR", "KVR 52", "2.08.00002", true, false, false, false},
        {"KVR", "KVR 34", "2.08.00002", false, false, false, false},
        {"PANDEX", "ZELIOW", "", true, false, false, false},
        {"PANDEX", "KVR 52", "", false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.version);
        // The flags are globals that keep their value between calls. Starting each row with all
        // three on proves that the choice clears those that don't apply, also when it refuses the
        // model.
        Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = true;
        EXPECT_EQ(Elegir_Juego_Graficas(c.familia, c.modelo, c.version), c.valido);
        EXPECT_EQ(Usar_Juego_100, c.j100);
        EXPECT_EQ(Usar_Juego_200, c.j200);
        EXPECT_EQ(Usar_Juego_400, c.j400);
    }
}

TEST(GraphDownload, TheChosenLOGsBecomeANewGraphWindow)
{
    Descarga_Emulada d(kvrtest::ReadFile(Fixture("tres_registros.txt")));
    // The script's function runs while the LOG choice is open, so its checks see the dialog as the
    // user would: the transfer is already over and nothing is selected yet.
    vcltest::DialogScript s;
    s.Form(FromUtf8(kvrtest::U8(u8"Gráficas en el medidor")), [&](TForm*) {
        TVentanaDescargaGraficas* v = VentanaDescargaGraficas;
        EXPECT_FALSE(Descargando);
        EXPECT_FALSE(v->BotonDescargar->Enabled);
        EXPECT_EQ(v->ListView1->Items->Count, 2);
        EXPECT_EQ(AnsiString(v->ListView1->Items->Item(0)->Caption), AnsiString("K"));
        EXPECT_EQ(AnsiString(v->ListView1->Items->Item(1)->SubItems->Strings[0]), AnsiString("2"));
        // "Descargar todo" selects every row; a click into the list clears both.
        v->CheckBox1->Checked = true;
        EXPECT_EQ(v->ListView1->SelCount, 2);
        v->ListView1Click(v->ListView1);
        EXPECT_FALSE(v->CheckBox1->Checked);
        EXPECT_EQ(v->ListView1->SelCount, 0);
        // Row 1 is L1 with its two graphs; K in row 0 is left unselected so that the split between
        // new window and download list can be checked afterwards.
        v->ListView1->Items->Item(1)->Selected = true;
        EXPECT_TRUE(v->BotonDescargar->Enabled);
        GrabToPng(v, (kvrtest::OutputDir("graphviewer") / "descarga.png").string());
        // The click itself makes the choice, hence mrNone below, where scripts that leave the list
        // return mrCancel.
        v->BotonDescargarClick(nullptr);
        return mrNone;
    });
    d.Descargar();
    // Pending messages are handled before the new child window is looked at.
    d.app.Procesar();
    // The whole bank is read before parsing: 262 blocks of 250 bytes and one of 6.
    EXPECT_EQ(d.Lecturas_Banco28(), 263);
    EXPECT_FALSE(Descargando);
    EXPECT_TRUE(d.app.principal->Enabled);
    ASSERT_EQ(d.app.principal->MDIChildCount, 1);
    TMDIChild* h = d.app.principal->Hija_Activa();
    EXPECT_TRUE(h->DeDescarga);
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"L1", "  A", "  C"}));
    // Only the 13 characters of the fixed beginning are compared; the rest of the caption is left
    // open.
    EXPECT_EQ(AnsiString(h->Caption).str().substr(0, 13), "Descarga del ");
    // What was not chosen stays in the download list.
    EXPECT_EQ(Lista(Descarga), (Lineas{"K 1", "  B"}));
}

// Each case runs a whole download on a fresh emulator and must leave the same state behind,
// whether it ends in a message or in the list: no download running, main window enabled, wait
// window hidden, port closed.
TEST(GraphDownload, EndsWithTheMessageOfWhatWentWrong)
{
    struct Caso {
        const char* fixture;
        kvremu::FaultModes::State estado;
        const char* modelo;
        // Message number expected, or -1 when the LOG choice must open instead.
        int mensaje;
    };
    const Caso casos[] = {
        {"", kvremu::FaultModes::State::Ready, "KVR 52", 2},
        {"marca 0xBACA\n", kvremu::FaultModes::State::Ready, "KVR 52", 14},
        {"registros 101\n", kvremu::FaultModes::State::Ready, "KVR 52", 14},
        {"grafica L A\n", kvremu::FaultModes::State::Ready, "KVR 34", 14},
        {"familia PANDEX\ngrafica L A\n", kvremu::FaultModes::State::Ready, "ZELIO", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fixture);
        kvremu::Identification id;
        // Only the model is replaced; the other identification fields keep the emulator's
        // defaults.
        id.model = c.modelo;
        Descarga_Emulada d(c.fixture, id);
        vcltest::DialogScript s;
        if (c.mensaje >= 0)
            s.Message(Mensaje(c.mensaje), Titulos_Mensajes[Titulo_Aviso], IDOK);
        else
            s.Form(FromUtf8(kvrtest::U8(u8"Gráficas en el medidor")), [](TForm*) { return mrCancel; });
        d.Descargar();
        EXPECT_FALSE(Descargando);
        EXPECT_TRUE(d.app.principal->Enabled);
        EXPECT_FALSE(HVentanaEspera->Visible);
        EXPECT_EQ(Puerto_Abierto(), -1);
    }
}

TEST(GraphDownload, CorruptRecordsAreListedOnlyAfterYes)
{
    for (int respuesta : {IDNO, IDYES}) {
        Descarga_Emulada d(kvrtest::ReadFile(Fixture("fecha_imposible.txt")));
        vcltest::DialogScript s;
        // The answer decides what follows: after No, no list is scripted and the download just
        // ends; after Yes, the list shows the two LOGs that survived the damaged record.
        s.Message(Mensaje(28), Titulos_Mensajes[Titulo_Aviso], respuesta);
        if (respuesta == IDYES)
            s.Form(FromUtf8(kvrtest::U8(u8"Gráficas en el medidor")), [](TForm*) {
                EXPECT_EQ(VentanaDescargaGraficas->ListView1->Items->Count, 2);
                return mrCancel;
            });
        d.Descargar();
        EXPECT_FALSE(Descargando);
        EXPECT_EQ(d.app.principal->MDIChildCount, 0);
    }
}

TEST(GraphDownload, SilentOrBusyMeter)
{
    kvremu::FaultModes f;
    f.state = kvremu::FaultModes::State::Busy;
    Descarga_Emulada d("grafica L A\n");
    // The constructor has already started the emulator, so the fault is set on a running meter,
    // before the first download.
    d.emu.SetFaults(f);
    vcltest::DialogScript s;
    // Compared by content, as the message may carry more than this text.
    s.MessageContaining(Mensaje(21), IDOK);
    d.Descargar();
    EXPECT_FALSE(Descargando);
    EXPECT_TRUE(d.app.principal->Enabled);
    // A port that cannot be opened is told by the port opening itself.
    setenv("KVR_COM9", "/nonexistent/tty", 1);
    {
        vcltest::DialogScript s2;
        // The whole text is compared here: message 11, then on a new line the path taken from
        // KVR_COM9 and the reason.
        s2.Message(Mensaje(11) + "\n/nonexistent/tty: no existe el dispositivo", Titulos_Mensajes[Titulo_Aviso],
                   IDOK);
        d.Descargar();
    }
    EXPECT_FALSE(Descargando);
    EXPECT_TRUE(d.app.principal->Enabled);
    // The wait window refuses to close only while a download runs.
    Descargando = true;
    // Starts as true so that a false afterwards can only come from the handler.
    bool cerrar = true;
    HVentanaEspera->FormCloseQuery(nullptr, cerrar);
    EXPECT_FALSE(cerrar);
    // The flag is a global and was set by hand, with no download to clear it, so it is put back
    // before the windows are destroyed and other tests run.
    Descargando = false;
}
