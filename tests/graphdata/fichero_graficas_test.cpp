#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "graphdata/fichero_graficas.h"
#include "graphdata/plan_canal.h"
#include "tables/tablas_referencia.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/support/foreign_targets.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

using namespace gdtest;
using Lineas = std::vector<std::string>;

namespace {

// The saved reference that fixes the format byte for byte.
const std::string Ruta_Muestra = std::string(KVR_SOURCE_DIR) + "/tests/fixtures/graphs/muestra.ggr";

// Composes the sample anew on each call and releases the document, so callers may edit the text
// freely.
std::string Muestra()
{
    Documento doc(Documento_Muestra());
    return Componer_Fichero_Graficas(*doc);
}

// Index of line G<n> (1-based) of the k-th graph in the sample (0-based), by
// walking the sample's known structure: header 5, LOG 5, graphs 29 or 30.
std::size_t Linea_Grafica(int k, int n)
{
    static const std::size_t inicio[] = {10, 10 + 30, 10 + 30 + 29 + 5, 10 + 30 + 29 + 5 + 29};
    return inicio[k] + std::size_t(n - 1);
}

// A refusal is three things together: result 0, the message for the user and no document. The
// label names the damaged case in the output.
void Esperar_Rechazo(const std::string& bytes, const char* caso)
{
    Lectura_Graficas r = Interpretar_Fichero_Graficas(bytes);
    EXPECT_EQ(r.Resultado, 0) << caso;
    EXPECT_EQ(r.Mensaje, Msg_No_Es_Fichero_Graficas) << caso;
    EXPECT_EQ(r.Documento, nullptr) << caso;
    // Matters when a check above fails: a document returned by mistake is released rather than
    // leaked.
    Liberar_Documento(r.Documento);
}

} // namespace

TEST(FicheroGraficas, EscribeElFormatoGuardado)
{
    const std::string bytes = Muestra();
    // The composed file is left in the output directory, where it can be compared with the saved
    // sample when the next check fails.
    kvrtest::WriteFile(kvrtest::OutputDir("graphdata") / "muestra.ggr", bytes);
    EXPECT_TRUE(bytes == kvrtest::ReadFile(Ruta_Muestra)) << "the format of the saved sample changed";

    const Lineas l = Lineas_Fichero(bytes);
    // This has to stop the test, since the lines below are read by index. The sum follows the
    // layout: file heading, LOG, two graphs, LOG, two graphs, 133 lines in all.
    ASSERT_EQ(l.size(), 5u + 5 + 30 + 29 + 5 + 29 + 30);
    EXPECT_EQ(l[0], "Halvik_Graf_1");
    EXPECT_EQ(l[1], "1.001");
    EXPECT_EQ(l[2], "2");
    EXPECT_EQ(l[3], "07/03/2008");
    EXPECT_EQ(l[4], "09:41h");
    EXPECT_EQ(l[5], "Zeta");
    EXPECT_EQ(l[6], "2");
    EXPECT_EQ(l[7], "Antena");
    EXPECT_EQ(l[8], "\n"); // an empty line stored as a line feed: shifted, then the real one
    EXPECT_EQ(l[9], "");
    EXPECT_EQ(l[Linea_Grafica(0, 1)], "Hold");
    EXPECT_EQ(l[Linea_Grafica(0, 2)], "3");
    EXPECT_EQ(l[Linea_Grafica(0, 10)], "87");
    EXPECT_EQ(l[Linea_Grafica(0, 12)], "89"); // packed 0x59 as its plain value
    // The highest 16-bit value, written without a sign, while the reference level of the next
    // graph below is signed.
    EXPECT_EQ(l[Linea_Grafica(0, 20)], "65535");
    EXPECT_EQ(l[Linea_Grafica(0, 29)].substr(0, 12), "0 1 2 3 4 5 ");
    EXPECT_EQ(l[Linea_Grafica(0, 30)].substr(0, 8), "255 254 ");
    EXPECT_EQ(l[Linea_Grafica(1, 10)], "-12");
    EXPECT_EQ(l[Linea_Grafica(1, 2)], "80"); // 0x50: SCR, and no hold trace
    EXPECT_EQ(l[Linea_Grafica(3, 8)], "BADR 26\xBA");
    const std::string& traza = l[Linea_Grafica(1, 29)];
    EXPECT_NE(traza.front(), ' ');
    EXPECT_NE(traza.back(), ' ');
    // 512 samples with one space between neighbours, which makes 511 spaces and none at the ends.
    EXPECT_EQ(std::count(traza.begin(), traza.end(), ' '), 511);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
}

// Equal bytes after a round trip show that the reader loses nothing the writer stores.
TEST(FicheroGraficas, EscribirLeerEscribirDaLosMismosBytes)
{
    const std::string bytes = Muestra();
    Lectura_Graficas r = Interpretar_Fichero_Graficas(bytes);
    // Checked before the document is wrapped, since the code below goes through its pointers.
    ASSERT_EQ(r.Resultado, 1);
    Documento doc(r.Documento);
    EXPECT_EQ(r.NumeroLOGs, 2);
    EXPECT_EQ(Componer_Fichero_Graficas(*doc), bytes);

    // File order is kept (no sort); marks, view and hold trace as the reader sets them.
    EXPECT_EQ(Nombres_LOGs(*doc), (Lineas{"Zeta", "Alfa\xF1o"}));
    for (LOG* l = doc->PrimerLOG; l; l = l->Siguiente) {
        EXPECT_EQ(l->Estado, Estado_En_Documento);
        EXPECT_EQ(l->NumeroGraficas, 2);
        for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente) {
            EXPECT_EQ(g->Estado, Estado_No_Elegido);
            EXPECT_TRUE(g->Vista.IsEmpty()) << "a name is no view: a graph named SCR is no SCR capture";
            // The hold buffer exists exactly for the kinds that have a line for it.
            EXPECT_EQ(g->TrazaHold != nullptr, Tiene_Traza_Hold(g->Captura.Tipo)) << g->Nombre.str();
        }
    }
    EXPECT_EQ(doc->PrimerLOG->Descripcion[1], "\n");
    const Grafica* sat = SeleccionarGrafica(doc.doc, "Alfa\xF1o", "Sat\xE9lite");
    ASSERT_NE(sat, nullptr);
    EXPECT_EQ(Texto_Campo(sat->Captura.Plan, 20), "BADR 26\xBA");
    EXPECT_EQ(sat->TrazaHold[511], 255);
}

// The carriage return before each line feed has to be dropped on reading; left in, it would end up
// in the names and in the composed bytes.
TEST(FicheroGraficas, AceptaUnaCopiaConRetornosDeCarro)
{
    const std::string bytes = Muestra();
    std::string crlf;
    for (char c : bytes) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    Lectura_Graficas r = Interpretar_Fichero_Graficas(crlf);
    ASSERT_EQ(r.Resultado, 1);
    Documento doc(r.Documento);
    EXPECT_EQ(Componer_Fichero_Graficas(*doc), bytes);
}

// The file stores the measured values more than once, and G25 to G28 are the ones that count.
TEST(FicheroGraficas, AceptaLaMarcaAntiguaYTomaElTercerGrupoDeValores)
{
    Lineas l = Lineas_Fichero(Muestra());
    l[0] = "Halvik_Graf";
    l[1] = "2.5"; // any version but 1.000 reads as 1.001
    for (int n = 17; n <= 20; ++n)
        l[Linea_Grafica(0, n)] = "1";
    // With G17 to G20 set to 1, the 4660 read into v[0] can come only from G25, and the 700 in
    // v[1] shows that G18 is not used either.
    l[Linea_Grafica(0, 25)] = "4660";
    Lectura_Graficas r = Interpretar_Fichero_Graficas(Fichero_De_Lineas(l));
    ASSERT_EQ(r.Resultado, 1);
    Documento doc(r.Documento);
    const std::uint16_t* v = doc->PrimerLOG->PrimeraGrafica->Captura.Valores;
    EXPECT_EQ(v[0], 4660);
    EXPECT_EQ(v[1], 700);
    EXPECT_EQ(v[3], 65535);
}

// Odd contents that are still readable are taken, not refused; numbers are cut to the width of
// their field.
TEST(FicheroGraficas, ToleranciasDeLectura)
{
    Lineas l = Lineas_Fichero(Muestra());
    // 300 keeps its low byte, 300 - 256 = 44, and the samples that the line does not give stay 0.
    l[Linea_Grafica(0, 29)] = "1 300 2"; // short line, a number above 255
    std::string larga;
    for (int i = 0; i < 600; ++i)
        larga += std::to_string(i % 10) + " ";
    // Sample 511 is 511 % 10 = 1. Whatever follows the 512th number is ignored, even one too large
    // for 64 bits.
    l[Linea_Grafica(0, 30)] = larga + "99999999999999999999"; // more than 512 numbers
    l[Linea_Grafica(0, 3)] = "258";                           // kept in the field's width
    // One below the lowest signed 16-bit value, so it wraps to 32767.
    l[Linea_Grafica(0, 10)] = "-32769";
    l[Linea_Grafica(0, 8)] = std::string(30, 'p');
    // This line feed is part of the text and must not split the line, or the fields after it would
    // all shift by one.
    l[Linea_Grafica(0, 1)] = std::string("nom\nbre");
    Lectura_Graficas r = Interpretar_Fichero_Graficas(Fichero_De_Lineas(l));
    ASSERT_EQ(r.Resultado, 1);
    Documento doc(r.Documento);
    const Grafica* g = doc->PrimerLOG->PrimeraGrafica;
    EXPECT_EQ(g->Nombre, "nom"); // a line feed inside a line ends the text
    EXPECT_EQ(g->Captura.Traza[0], 1);
    EXPECT_EQ(g->Captura.Traza[1], 44);
    EXPECT_EQ(g->Captura.Traza[2], 2);
    EXPECT_EQ(g->Captura.Traza[3], 0);
    EXPECT_EQ(g->Captura.Traza[511], 0);
    EXPECT_EQ(g->TrazaHold[9], 9);
    EXPECT_EQ(g->TrazaHold[511], 1);
    EXPECT_EQ(g->Captura.Filtro, 2);
    EXPECT_EQ(g->Captura.NivelReferencia, 32767);
    EXPECT_EQ(Texto_Campo(g->Captura.Plan, 20), std::string(19, 'p'));
}

TEST(FicheroGraficas, RechazaFicherosDanados)
{
    const std::string bytes = Muestra();
    const Lineas l = Lineas_Fichero(bytes);
    // Works on a copy, so no damage carries over to the next case.
    auto cambiar = [&l](std::size_t i, const std::string& v) {
        Lineas c = l;
        c[i] = v;
        return Fichero_De_Lineas(c);
    };
    Lineas menos = l;
    menos.pop_back();

    Esperar_Rechazo("", "empty file");
    Esperar_Rechazo(cambiar(0, "Halvik_Graf_2"), "wrong mark");
    Esperar_Rechazo(std::string(100000, 'A'), "binary file without line feed");
    // The last line has all its text here; the missing line feed alone is enough to refuse the
    // file.
    Esperar_Rechazo(bytes.substr(0, bytes.size() - 1), "last line feed missing");
    Esperar_Rechazo(bytes.substr(0, bytes.size() / 2), "cut in the middle");
    Esperar_Rechazo(Fichero_De_Lineas(menos), "last line missing");
    Esperar_Rechazo(cambiar(2, "dos"), "non-numeric LOG count");
    Esperar_Rechazo(cambiar(2, "-1"), "negative LOG count");
    Esperar_Rechazo(cambiar(2, "3"), "one LOG more than the file holds");
    // This count still fits in 32 bits, so a range check by itself would let it through.
    Esperar_Rechazo(cambiar(2, "2147483647"), "huge LOG count");
    Esperar_Rechazo(cambiar(2, "99999999999"), "LOG count beyond 32 bits");
    Esperar_Rechazo(cambiar(6, "3"), "graph count beyond the file");
    Esperar_Rechazo(cambiar(6, ""), "empty graph count");
    Esperar_Rechazo(cambiar(Linea_Grafica(0, 4), "8 MHz"), "non-numeric span");
    // One character over the limit.
    Esperar_Rechazo(cambiar(Linea_Grafica(0, 1), std::string(Longitud_Maxima_Linea + 1, 'n')), "over-long line");
    // A hold kind needs its 30th line: turning the last graph's kind into one makes the file short.
    Esperar_Rechazo(cambiar(Linea_Grafica(2, 2), "11"), "hold trace line missing");
}

// Saves to a new file, then over an existing one, and reads it back.
TEST(FicheroGraficas, GuardaYLeeDeDisco)
{
    kvrtest::TempDir dir;
    const std::string ruta = (dir / "doc.ggr").string();
    Documento doc(Documento_Muestra());
    ASSERT_EQ(Guardar_Fichero_Graficas(*doc, ruta), 1);
    EXPECT_EQ(kvrtest::ReadFile(ruta), Muestra());
    namespace fs = std::filesystem;
    // Owner-only permissions, set by hand, must survive the second save; a replacement file with
    // default permissions would open the document to others.
    fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(Guardar_Fichero_Graficas(*doc, ruta), 1); // over an existing file
    EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    Lectura_Graficas r = Leer_Fichero_Graficas(ruta);
    ASSERT_EQ(r.Resultado, 1);
    Liberar_Documento(r.Documento);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";

    // A missing file and a directory are reported just like a file with wrong contents.
    for (const std::string& mala : {(dir / "falta.ggr").string(), dir.path().string()}) {
        Lectura_Graficas f = Leer_Fichero_Graficas(mala);
        EXPECT_EQ(f.Resultado, 0) << mala;
        EXPECT_EQ(f.Mensaje, Msg_No_Es_Fichero_Graficas);
    }
}

// Three ways to fail: a directory that does not exist, a target that is itself a directory, and a
// write cut short. In each one what was there before must remain.
TEST(FicheroGraficas, UnGuardadoFallidoDejaElFicheroAnterior)
{
    kvrtest::TempDir dir;
    const std::string ruta = (dir / "doc.ggr").string();
    kvrtest::WriteFile(ruta, "anterior");
    Documento doc(Documento_Muestra());

    EXPECT_EQ(Guardar_Fichero_Graficas(*doc, (dir / "no-existe" / "doc.ggr").string()), 0);
    std::filesystem::create_directory(dir / "carpeta");
    EXPECT_EQ(Guardar_Fichero_Graficas(*doc, (dir / "carpeta").string()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "carpeta"));

    // A write that fails halfway (the file-size limit stands in for a full disk).
    const int resultado = kvrtest::RunWithFileLimit(1000, [&] { return Guardar_Fichero_Graficas(*doc, ruta); });
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(kvrtest::ReadFile(ruta), "anterior");
    // The two entries are doc.ggr and carpeta.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary left";
}

// Leftovers of earlier saves that were killed never block a save, whatever
// their number, and a new file follows the umask.
TEST(FicheroGraficas, LosTemporalesQueQuedaronNoImpidenGuardar)
{
    kvrtest::TempDir dir;
    const std::string ruta = (dir / "doc.ggr").string();
    for (int n = 0; n < 100; ++n)
        kvrtest::WriteFile(ruta + ".~" + std::to_string(n) + ".tmp", "");
    Documento doc(Documento_Muestra());
    // With mask 077 a new file has read and write for the owner alone. The old mask is put back
    // before the first check, because a failing ASSERT would leave the test with the mask still
    // changed for the rest of the process.
    const mode_t mascara = umask(077);
    const int resultado = Guardar_Fichero_Graficas(*doc, ruta);
    umask(mascara);
    ASSERT_EQ(resultado, 1);
    EXPECT_EQ(kvrtest::ReadFile(ruta), Muestra());
    EXPECT_EQ(std::filesystem::status(ruta).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The 100 leftovers plus the document: a save does not clean up files that it did not make.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 101);
}

// Zero LOGs is a valid file: the reader gives a document with an empty list, not a null one, and
// it has to be released like any other.
TEST(FicheroGraficas, DocumentoVacio)
{
    Cabecera vacio;
    Lectura_Graficas r = Interpretar_Fichero_Graficas(Componer_Fichero_Graficas(vacio));
    ASSERT_EQ(r.Resultado, 1);
    EXPECT_EQ(r.NumeroLOGs, 0);
    EXPECT_EQ(r.Documento->PrimerLOG, nullptr);
    Liberar_Documento(r.Documento);
}

// The writer counts the nodes of the chain instead of using NumeroGraficas. Writing 7 for two
// graphs would make the reader look for five more and refuse the file.
TEST(FicheroGraficas, LasCuentasEscritasSonLasDeLasCadenas)
{
    Documento doc(Documento_Muestra());
    doc->PrimerLOG->NumeroGraficas = 7; // a stale count must not corrupt the file
    Lectura_Graficas r = Interpretar_Fichero_Graficas(Componer_Fichero_Graficas(*doc));
    ASSERT_EQ(r.Resultado, 1);
    Documento leido(r.Documento);
    EXPECT_EQ(leido->PrimerLOG->NumeroGraficas, 2);
    EXPECT_EQ(Nombres_LOGs(*leido).size(), 2u);
}

namespace {

// The sample as an old file: plan and channel as numbers.
std::string Version_Antigua(const std::string& p2, const std::string& k2, const std::string& p3, const std::string& k3)
{
    // Version 1.000 is what makes the reader take G8 and G9 as numbers. The arguments go to graphs
    // 2 and 3, the two that show a plan and channel; the others get 0.
    Lineas l = Lineas_Fichero(Muestra());
    l[1] = "1.000";
    for (int g = 0; g < 4; ++g) {
        l[Linea_Grafica(g, 8)] = g == 2 ? p2 : g == 3 ? p3 : "0";
        l[Linea_Grafica(g, 9)] = g == 2 ? k2 : g == 3 ? k3 : "0";
    }
    return Fichero_De_Lineas(l);
}

// What an old file gave, indexed by graph in file order across both LOGs.
struct Leido_Antiguo {
    std::string plan[4], canal[4];
    int aviso = 0;
};

// Reads an old file under the chosen table sets and returns copies of the names and the warning.
// The switches and the warning are globals, so they are set before the read and cleared after it,
// or later tests would resolve against the wrong set.
Leido_Antiguo Leer_Antiguo(const std::string& bytes, bool j100, bool j200, bool j400)
{
    Usar_Juego_100 = j100, Usar_Juego_200 = j200, Usar_Juego_400 = j400;
    Aviso_Plan_Desconocido = 0;
    Lectura_Graficas r = Interpretar_Fichero_Graficas(bytes);
    Leido_Antiguo v;
    // Must be copied before the next line clears it.
    v.aviso = Aviso_Plan_Desconocido;
    Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = Aviso_Plan_Desconocido = 0;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(r.Resultado, 1);
    Documento doc(r.Documento);
    // Not reset between LOGs: it runs from 0 to 3 over the sample's four graphs, which is the size
    // of the arrays.
    int i = 0;
    for (LOG* l = doc->PrimerLOG; l; l = l->Siguiente)
        for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente, ++i) {
            v.plan[i] = Texto_Campo(g->Captura.Plan, 20).str();
            v.canal[i] = Texto_Campo(g->Captura.Canal, 20).str();
        }
    return v;
}

// A save never replaces what the user may not replace: someone else's link, a
// FIFO, a read-only file or folder; the save says it failed (Msg26 follows).
TEST(FicheroGraficas, LoQueEsDeOtroNoSeSustituye)
{
    Documento doc(Documento_Muestra());
    kvrtest::ExpectForeignTargetsRefused("doc.ggr", [&](const std::string& ruta) {
        return Guardar_Fichero_Graficas(*doc, ruta) == 1 ? 0 : 7;
    });
}

} // namespace

TEST(FicheroGraficasAntiguo, ResuelveLosNombresSegunElJuegoDeTablas)
{
    // Graph 2 is terrestrial by channel (kind 9), graph 3 satellite (kind 10).
    const std::string bytes = Version_Antigua("0", "19", "19", "0");
    // Taken from the table itself, so the test checks which set and entry are used and does not
    // depend on the spelling of the name.
    const std::string ccir19 = Tablas().Nombres_Canales(0)->at(19).str();
    struct {
        bool j100, j200, j400;
        std::string plan2, canal2, plan3;
    } casos[] = {
        {false, false, false, "CCIR", ccir19, "BADR 26\xBA"},
        {true, false, false, "AUSTRALIA", Tablas().Nombres_Canales(100)->at(19).str(), "PAS 7 C"},
        {false, true, false, "CCIR", ccir19, "ARABSAT"},
        {false, false, true, "CCIR", ccir19, "BADR 26\xBA"},
    };
    // The same file gives other names when the switches change: plan 0 is CCIR in set 0 and
    // AUSTRALIA in set 100.
    for (const auto& c : casos) {
        Leido_Antiguo v = Leer_Antiguo(bytes, c.j100, c.j200, c.j400);
        EXPECT_EQ(v.plan[2], c.plan2);
        EXPECT_EQ(v.canal[2], c.canal2);
        EXPECT_EQ(v.plan[3], c.plan3);
        EXPECT_EQ(v.aviso, 0) << c.plan3;
        // Kinds 7 and below keep empty texts; 0x50 is tuned by frequency.
        EXPECT_EQ(v.plan[0], "");
        EXPECT_EQ(v.canal[0], "");
        EXPECT_EQ(v.plan[1], "-");
    }
}

// An unknown number raises a warning but the file is still read; Leer_Antiguo expects result 1 for
// every row.
TEST(FicheroGraficasAntiguo, AvisoDePlanDesconocido)
{
    // The limits differ by kind. Terrestrial plan 0 has 101 channels, so 100 passes and 101 warns,
    // while satellite plan 4 has a count of 120 and lets 120 through, warning from 121. For 427,
    // which is 0x1AB, the low byte is 0xAB, or 171.
    struct {
        const char *p2, *k2, *p3, *k3;
        int aviso;
        const char* que;
    } casos[] = {
        {"7", "0", "0", "0", 1, "terrestrial plan 7 is beyond set 0"},
        {"50", "0", "0", "0", 1, "plan between the sets, no count read past the table"},
        {"0", "101", "0", "0", 1, "channel at the count"},
        {"0", "100", "4", "120", 0, "satellite channel equal to the count passes"},
        {"0", "0", "4", "121", 1, "satellite channel above the count"},
        {"0", "0", "26", "0", 1, "band 26 is beyond the old check's set 0"},
        {"103", "0", "122", "0", 0, "numbers of set 100"},
        {"104", "0", "0", "0", 1, "plan 104"},
        {"-1", "0", "0", "0", 1, "negative plan"},
        {"0", "0", "427", "0", 1, "set 400 number loses its high byte in the lookup"},
    };
    for (const auto& c : casos) {
        // No set is switched on here, yet 103 and 122 pass, so the number itself points to set
        // 100.
        Leido_Antiguo v = Leer_Antiguo(Version_Antigua(c.p2, c.k2, c.p3, c.k3), false, false, false);
        EXPECT_EQ(v.aviso, c.aviso) << c.que;
    }
    // Under version 1.000 a plan that is not a number counts as damage, not as an unknown plan.
    Esperar_Rechazo(Version_Antigua("CCIR", "E02", "0", "0"), "names in an old file");
}
