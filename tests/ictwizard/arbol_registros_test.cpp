// The register tree: sorting, roots and children, node indexes, the measurement
// list of the selected outlet, and loading a .gre file into the window.
#include <gtest/gtest.h>

#include <algorithm>

#include "emulator/datalog_fixture.h"
#include "meter/arbol_registros.h"
#include "platform/vcl/dialog_seam.h"
#include "tests/ictwizard/certavo_fixture.h"

using namespace certavotest;

namespace {

// Builds a register by hand for tests that need no .gre file. Only the count is set, no
// measurement is filled in, so a nonzero medidas serves as a mark to tell equal keys apart and the
// window tests leave it at 0.
Registro R(const char* log, const char* toma, int medidas = 0)
{
    Registro r;
    Copiar_Campo(r.NombreLOG, log);
    Copiar_Campo(r.NombreToma, toma);
    r.NumMedidas = std::uint8_t(medidas);
    return r;
}

// One terrestrial level channel per LOG; each outlet's value tells it apart.
Log_Fixture Log(const std::string& nombre, std::vector<std::pair<std::string, int>> tomas)
{
    Log_Fixture l;
    l.Nombre1 = nombre;
    l.Nombre2 = "P";
    Canal_Fixture c;
    c.Sintonia = 0;
    c.Tipo = 1;
    // The list shows this frequency as 471.25, that is 9425 / 20.
    c.Frecuencia = 9425;
    l.Canales.push_back(c);
    // One value per outlet, to match the single channel. It is in tenths: 650 is listed as 65.0.
    for (auto& [t, v] : tomas)
        l.Tomas.push_back({t, {std::uint16_t(v)}, {}});
    return l;
}

// Writes the fixture into the test's own temporary folder and returns the full path. A second file
// in the same test needs its own name, or it takes the path of the first.
std::string Gre(const kvrtest::TempDir& dir, const DataLog_Fixture& f, const char* nombre = "lista.gre")
{
    const auto ruta = dir / nombre;
    kvrtest::WriteFile(ruta, Fichero_Gre(f));
    return ruta.string();
}

// The registers as the LOG picker leaves them at the front of the download.
void Cargar_Descargados(TVentanaMedidas* v, const std::vector<Registro>& registros)
{
    // The shared list, its count and the flag must all be set before RellenarTabla, which takes
    // the download from them and leaves the flag false.
    Registros_Medidor() = registros;
    v->NumRegistrosDescargados = int(registros.size());
    v->DescargaMedidor = true;
    v->RellenarTabla();
}

// The open dialog runs inside the click, so the script that answers it has to exist first and live
// until the click returns.
void Abrir(TVentanaMedidas* v, const std::string& ruta)
{
    vcltest::DialogScript script;
    script.OpenFile(ruta);
    v->BitBtn2Click(nullptr);
}

} // namespace

TEST(ArbolRegistros, SortsByLogThenOutletIgnoringCaseAndKeepsEqualKeysInOrder)
{
    std::vector<Registro> r = {R("Beta", "2"), R("Beta", "1"), R("ALFA", "2"), R("ALFA", "1"),
                               R("alfa", "2"), R("alfa", "1"), R("Beta", "1", 7)};
    // LOG names are sorted first, then outlets within names that are equal when case is ignored.
    // ALFA and alfa therefore form one run for the second sort, and their outlets end up
    // interleaved: both "1" before both "2".
    Ordenar_Lista_Registros(r, int(r.size()));
    Ordenar_Tomas(r, int(r.size()));
    std::vector<std::string> orden;
    for (const Registro& x : r)
        orden.push_back(Texto_Campo(x.NombreLOG).str() + "/" + Texto_Campo(x.NombreToma).str() +
                        (x.NumMedidas ? "*" : ""));
    // ALFA and alfa stay two LOGs, in their earlier order; the later "Beta/1" stays after the first.
    EXPECT_EQ(orden, (std::vector<std::string>{"ALFA/1", "alfa/1", "ALFA/2", "alfa/2", "Beta/1", "Beta/1*", "Beta/2"}));

    // Roots are told apart by exact name, so seven registers give three roots although ALFA and
    // alfa are mixed in the list. The call also writes IndiceNodo into the registers, which is
    // read below.
    const std::vector<Raiz_Arbol> raices = Construir_Arbol(r, int(r.size()));
    ASSERT_EQ(raices.size(), 3u);
    EXPECT_EQ(raices[0].NombreLOG, "ALFA");
    EXPECT_EQ(raices[1].NombreLOG, "alfa");
    EXPECT_EQ(raices[2].NombreLOG, "Beta");
    // Absolute node indexes: ALFA 0, its outlets 1 2; alfa 3, outlets 4 5; Beta 6, outlets 7 8 9.
    std::vector<int> indices;
    for (const Registro& x : r)
        indices.push_back(x.IndiceNodo);
    // The indexes do not rise with the list position because the nodes are grouped by LOG and the
    // registers are not: the second register, alfa/1, is node 4, and the third, ALFA/2, is node 2.
    EXPECT_EQ(indices, (std::vector<int>{1, 4, 2, 5, 7, 8, 9}));
}

TEST(ArbolRegistros, UpperCasingFollowsTheCodePage)
{
    // "ñ" sorts with "Ñ", after "N"; byte order of the upper-cased names.
    std::vector<Registro> r = {R("\xF1o", "1"), R("No", "1"), R("\xD1o", "2")};
    // Upper-cased, 0xF1 becomes 0xD1, so the last two names are equal and keep their given order.
    // Upper-casing only ASCII would leave 0xF1 above 0xD1 and swap them.
    Ordenar_Lista_Registros(r, 3);
    EXPECT_EQ(Texto_Campo(r[0].NombreLOG), "No");
    EXPECT_EQ(Texto_Campo(r[1].NombreLOG), "\xF1o");
    EXPECT_EQ(Texto_Campo(r[2].NombreLOG), "\xD1o");
}

TEST(ArbolRegistros, OpeningAFileBuildsTheTreeAndTheSelectedOutletsList)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    ASSERT_NE(v, nullptr);
    DataLog_Fixture f;
    f.FechaLista = "14/03/2026";
    f.HoraLista = "10:45";
    // LOGs and outlets are given out of order, and "alfa" has two outlets "1" with different
    // values, 650 and 660, so that a mix-up between them shows in the list.
    f.Logs = {Log("Beta", {{"2", 600}, {"1", 610}}), Log("ALFA", {{"2", 620}, {"1", 630}}),
              Log("alfa", {{"2", 640}, {"1", 650}, {"1", 660}})};
    const std::string ruta = Gre(app.dir, f);
    Abrir(v, ruta);

    EXPECT_EQ(Arbol(v->ListaRegistros), (std::vector<std::string>{"ALFA P", "  1", "  2", "alfa P", "  1", "  1",
                                                                    "  2", "Beta P", "  1", "  2"}));
    // Counts outlets, not tree lines: 2 + 2 + 3 = 7 registers, while the tree has 10 nodes with
    // its three roots.
    EXPECT_EQ(v->NumRegistros, 7);
    EXPECT_TRUE(v->DatosCargados);
    EXPECT_EQ(v->PasoAsistente, 0);
    EXPECT_TRUE(v->BotonSiguiente->Enabled);
    EXPECT_EQ(ToUtf8(v->NombreFichero), ruta);
    // The folder of the opened file replaces the /tmp that the settings file gave.
    EXPECT_EQ(ToUtf8(Ruta_Abrir), app.dir.path().string());
    EXPECT_EQ(ToUtf8(v->FechaLista), "14/03/2026");

    // Two outlets with the same name: each node shows its own register.
    v->ListaRegistros->Items->Item(4)->Selected = true;
    EXPECT_TRUE(v->ListView1->Visible);
    EXPECT_FALSE(v->Image3->Visible);
    ASSERT_EQ(v->ListView1->Items->Count, 1);
    EXPECT_EQ(Filas(v->ListView1)[0], "-|471.25|Nivel|65.0|-|0|Banda IV UHF");
    // Node 5 is the second "1" of alfa, with 660. A lookup by LOG and outlet name would find the
    // first one again and still show 65.0.
    v->ListaRegistros->Items->Item(5)->Selected = true;
    EXPECT_EQ(Filas(v->ListView1)[0], "-|471.25|Nivel|66.0|-|0|Banda IV UHF");

    // A LOG node shows the picture instead.
    v->ListaRegistros->Items->Item(3)->Selected = true;
    EXPECT_FALSE(v->ListView1->Visible);
    EXPECT_TRUE(v->Image3->Visible);
}

TEST(ArbolRegistros, AFailedOrCancelledOpenLeavesTheWindowAsItWas)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    ASSERT_NE(v, nullptr);
    DataLog_Fixture f;
    f.Logs = {Log("UNO", {{"1", 600}})};
    // A good file is loaded first, so that each refused open below has a tree and registers it
    // could damage.
    Abrir(v, Gre(app.dir, f));
    const std::vector<std::string> arbol = Arbol(v->ListaRegistros);
    const AnsiString ruta = Ruta_Abrir;
    ASSERT_EQ(arbol.size(), 2u);

    {
        vcltest::DialogScript script;
        script.Cancel(vcl::DialogKind::OpenFile);
        v->BitBtn2Click(nullptr);
    }
    EXPECT_EQ(Arbol(v->ListaRegistros), arbol);
    EXPECT_EQ(v->NumRegistros, 1);

    kvrtest::WriteFile(app.dir / "roto.gre", "no es un fichero de registros\n");
    {
        vcltest::DialogScript script;
        script.OpenFile((app.dir / "roto.gre").string());
        script.MessageContaining("No se puede abrir el fichero", IDOK);
        v->BitBtn2Click(nullptr);
    }
    EXPECT_EQ(Arbol(v->ListaRegistros), arbol);
    EXPECT_EQ(v->NumRegistros, 1);
    EXPECT_TRUE(v->DatosCargados);
    // Selecting the outlet goes through the register behind the node, so this checks that the data
    // survived and not just the tree's text.
    v->ListaRegistros->Items->Item(1)->Selected = true;
    EXPECT_EQ(v->ListView1->Items->Count, 1);

    // A file whose fault shows only in its last register: nothing of it is taken.
    DataLog_Fixture tarde;
    tarde.Logs = {Log("DOS", {{"1", 610}, {"2", 620}}), Log("TRES", {{"1", 630}})};
    // The date bytes are packed decimal, so 0x13 reads as 13. The fault sits in the third
    // register, after two good ones from DOS that a register-by-register load would already have
    // stored.
    tarde.Logs[1].Fecha[1] = 0x13;   // month 13
    const std::string ruta_tarde = Gre(app.dir, tarde, "tarde.gre");
    {
        vcltest::DialogScript script;
        script.OpenFile(ruta_tarde);
        script.MessageContaining("Fichero err", IDOK);
        v->BitBtn2Click(nullptr);
        // Done proves that the error message was really shown; a silent refusal would leave the
        // same tree and count.
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(Arbol(v->ListaRegistros), arbol);
    EXPECT_EQ(v->NumRegistros, 1);
    v->ListaRegistros->Items->Item(1)->Selected = true;
    EXPECT_EQ(v->ListView1->Items->Count, 1);
}

TEST(ArbolRegistros, ALoadStartsTheWizardAgain)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 2, false);
    ASSERT_NE(v, nullptr);
    DataLog_Fixture f;
    f.Logs = {Log("UNO", {{"1", 600}})};
    const std::string ruta = Gre(app.dir, f);
    Abrir(v, ruta);
    // Puts the wizard halfway by hand. The same file is then opened again, so the reset must come
    // from the load itself and not from different data.
    v->PasoAsistente = 1;
    v->PasoEntradaHecho = v->PasoSalidaHecho = v->PasoTomasHecho = 1;
    v->EntradaSeleccionada = v->MejorTomaMarcada = true;
    Abrir(v, ruta);
    EXPECT_EQ(v->PasoAsistente, 0);
    EXPECT_EQ(v->PasoEntradaHecho + v->PasoSalidaHecho + v->PasoTomasHecho, 0);
    EXPECT_EQ(v->PasoFIHecho, 0);
    EXPECT_FALSE(v->EntradaSeleccionada);
    EXPECT_FALSE(v->MejorTomaMarcada);
}

TEST(ArbolRegistros, AnOutletWithoutMeasurementsShowsAnEmptyList)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    ASSERT_NE(v, nullptr);
    // Node 0 is the LOG and node 1 its outlet. With no measurements the outlet still shows the
    // list, empty, where a LOG node would show the picture.
    Cargar_Descargados(v, {R("VACIO", "1")});
    v->ListaRegistros->Items->Item(1)->Selected = true;
    EXPECT_TRUE(v->ListView1->Visible);
    EXPECT_EQ(v->ListView1->Items->Count, 0);
}

TEST(ArbolRegistros, ADownloadedListIsTheWindowsOwnCopy)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    ASSERT_NE(v, nullptr);
    Cargar_Descargados(v, {R("LOG", "1"), R("LOG", "2")});
    EXPECT_FALSE(v->DescargaMedidor);
    // Overwrites the shared list after the window was filled. If the window only pointed at it,
    // "OTRO" would appear in its first register.
    Registros_Medidor()[0] = R("OTRO", "9");
    EXPECT_EQ(Texto_Campo(v->Registros[0].NombreLOG), "LOG");
    EXPECT_EQ(Arbol(v->ListaRegistros), (std::vector<std::string>{"LOG", "  1", "  2"}));
}

TEST(ArbolRegistros, ABranchMarksTheLogAndItsOutlets)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 3, false);
    ASSERT_NE(v, nullptr);
    Cargar_Descargados(v, {R("LOG", "1"), R("LOG", "2"), R("OTRO", "1")});
    // The item stands in for the popup menu's entry: the handler receives it as sender, and the
    // branch number is at the end of its caption.
    TMenuItem ramal(nullptr);
    ramal.Caption = "Medidas de las tomas correspondientes al ramal 3";

    // An outlet selected: nothing changes.
    v->ListaRegistros->Items->Item(1)->Selected = true;
    v->ComboBox_RamalChange(&ramal);
    EXPECT_EQ(Arbol(v->ListaRegistros), (std::vector<std::string>{"LOG", "  1", "  2", "OTRO", "  1"}));

    v->ListaRegistros->Items->Item(0)->Selected = true;
    v->ComboBox_RamalChange(&ramal);
    // The automatic best and worst search that follows may add its own tags after the mark.
    const std::vector<std::string> arbol = Arbol(v->ListaRegistros);
    ASSERT_EQ(arbol.size(), 5u);
    EXPECT_EQ(arbol[0], "LOG_Ramal3");
    // rfind with start 0 can match only at the beginning, so this is a "starts with" test that
    // allows tags after the mark.
    EXPECT_EQ(arbol[1].rfind("  1_Ramal3", 0), 0u) << arbol[1];
    EXPECT_EQ(arbol[2].rfind("  2_Ramal3", 0), 0u) << arbol[2];
    EXPECT_EQ(arbol[3], "OTRO");
    EXPECT_EQ(arbol[4], "  1");
}

TEST(ArbolRegistros, TheShippedSampleOpens)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 2, true);
    ASSERT_NE(v, nullptr);
    // Read from the source tree, because the fixture creates its Samples folder empty.
    Abrir(v, std::string(KVR_SOURCE_DIR) + "/suite/KVR_CRTV/Samples/Edificio_ejemplo.gre");
    EXPECT_EQ(Arbol(v->ListaRegistros),
              (std::vector<std::string>{"CABECERA AMPLIF", "  ENTR", "  SALI", "RAMAL1 TOMAS", "  1A", "  1B", "  1C",
                                        "  1D", "RAMAL2 TOMAS", "  2A", "  2B", "  2C", "  2D", "  2E"}));
}
