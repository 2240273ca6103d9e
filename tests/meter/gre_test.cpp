#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "emulator/datalog_fixture.h"
#include "meter/codec.h"
#include "meter/fichero_gre.h"
#include "tables/tablas_referencia.h"
#include "tests/support/test_support.h"

using kvrtest::TempDir;
using kvrtest::WriteFile;

namespace {

// KVR_SOURCE_DIR must be a string literal given by the build, as it is joined to the path by
// literal concatenation.
const std::string Fixtures = KVR_SOURCE_DIR "/tests/fixtures/datalog/";

// A .gre as its decoded lines, and back.
std::vector<std::string> Lineas(const std::string& gre)
{
    std::vector<std::string> l;
    std::size_t i = 0;
    while (i < gre.size()) {
        // The split comes before the decoding, which works because no coded text byte is a line
        // feed. The last line must have its line feed too: the next start is one past the one
        // found here.
        std::size_t fin = gre.find('\n', i);
        l.push_back(Decodificar_Texto(gre.substr(i, fin - i)).str());
        i = fin + 1;
    }
    return l;
}

std::string Gre(const std::vector<std::string>& lineas)
{
    std::string s;
    // Codificar_Texto ends its result with a line feed, so joining the pieces already gives whole
    // lines.
    for (const std::string& l : lineas)
        s += Codificar_Texto(l).str();
    return s;
}

// GoogleTest makes a new object of this class for each test, so a test may change fixture_ freely
// without affecting the next one.
class GreTest : public ::testing::Test {
protected:
    // Version 1.000 files hold channel and plan numbers, which are turned into names through these
    // tables.
    void SetUp() override { Crear_Tablas_Referencia(Revision_Tablas::Certavo); }
    Carga_Registros Cargar(const std::string& bytes)
    {
        // The same path is written again on each call, so a test can load many variants in a loop.
        WriteFile(ruta_, bytes);
        return Cargar_Registros(ruta_.string());
    }
    // A minimal register block of version 1.001 with no measurements.
    static std::vector<std::string> Bloque(const std::string& toma, const std::string& mes = "1")
    {
        return {"LOG", toma, "38", mes, "1", "0", "0", "0", "t1", "t2", "t3"};
    }
    static std::vector<std::string> Cabecera(const std::string& n, const std::string& version = "1.001")
    {
        // Five lines: mark, version, register count, list date and list time. The first block
        // therefore starts at index 5.
        return {"Halvik_LOG_1", version, n, "fecha", "hora"};
    }
    static std::vector<std::string> Fichero(std::vector<std::vector<std::string>> bloques)
    {
        // The count is taken from the blocks and so agrees with them; a test that needs a false
        // count calls Cabecera itself.
        std::vector<std::string> l = Cabecera(std::to_string(bloques.size()));
        for (auto& b : bloques)
            l.insert(l.end(), b.begin(), b.end());
        return l;
    }
    void Refusado(const Carga_Registros& c, const char* mensaje)
    {
        // These are EXPECT checks, so a caller's loop goes on to its other cases after a failure.
        EXPECT_FALSE(c.Cargado);
        EXPECT_TRUE(c.Registros.empty());
        EXPECT_EQ(c.Mensaje, mensaje);
    }

    DataLog_Fixture fixture_ = Cargar_Fixture_DataLog(Fixtures + "tres_logs.txt");
    TempDir dir_;
    // Must stay below dir_: members are initialised in the order of declaration, and this path is
    // built from that folder.
    std::filesystem::path ruta_ = dir_ / "lista.gre";
};

TEST_F(GreTest, EveryVersionAndLineEndLoads)
{
    struct Caso {
        const char* version;
        bool antigua, crlf;
        bool colorYTipo; // only 1.002 stores the register kind and slot colour
    } casos[] = {
        {"1.002", false, false, true}, {"1.002", false, true, true},
        {"1.001", true, false, false}, {"1.001", false, true, false},
        {"1.000", false, false, false}, {"1.000", true, true, false},
        {"9.999", false, false, false}, // unknown: read as 1.001
    };
    // The first log yields registers 0 and 1, so this colour of the second log appears in register
    // 2 below.
    fixture_.Logs[1].Canales[0].Color = 0xF0CAA6;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.version) + (caso.crlf ? " CR-LF" : " LF"));
        Carga_Registros c = Cargar(Fichero_Gre(fixture_, {caso.version, caso.antigua, caso.crlf}));
        ASSERT_TRUE(c.Cargado) << c.Mensaje.str();
        EXPECT_EQ(c.Mensaje, "");
        EXPECT_EQ(c.FechaLista, "14/03/2026");
        EXPECT_EQ(c.HoraLista, "10:45");
        // An ASSERT, because the lines below index up to register 3.
        ASSERT_EQ(c.Registros.size(), 4u);

        const Registro& r = c.Registros[0];
        EXPECT_STREQ(r.NombreLOG, "ABC PLANTA01");
        EXPECT_STREQ(r.NombreToma, "0001");
        // The date and time stay packed: 0x26, 0x03, 0x14 stand for 14/03/26 and are not the
        // decimal numbers 38, 3 and 20.
        EXPECT_EQ(r.Anho, 0x26);
        EXPECT_EQ(r.Mes, 0x03);
        EXPECT_EQ(r.Dia, 0x14);
        EXPECT_EQ(r.Hora, 0x10);
        EXPECT_EQ(r.Minuto, 0x30);
        ASSERT_EQ(r.NumMedidas, 4);
        EXPECT_EQ(r.Medidas[0].TipoMedida, 1);
        // A terrestrial tuning counts twentieths of a MHz, so 9425 is 471.25 MHz.
        EXPECT_EQ(r.Medidas[0].ValorSintonia, 9425);
        EXPECT_EQ(r.Medidas[0].Valor, 600);
        EXPECT_STREQ(r.Medidas[0].Canal, "");
        EXPECT_EQ(r.Medidas[2].Sintonia, 1);
        // W0 joins the first two parameter bytes into one 16-bit number, here 0x6B6C; the other
        // two parameters are checked apart.
        EXPECT_EQ(r.Medidas[2].W0(), 27500);
        EXPECT_EQ(r.Medidas[2].Parametros[2], 1);
        EXPECT_EQ(r.Medidas[2].Parametros[3], 2);
        EXPECT_EQ(r.Textos[0], "uno");
        EXPECT_EQ(r.Textos[1], "0"); // an empty text line
        EXPECT_EQ(r.Textos[2], "tres");

        const Registro& macro = c.Registros[2];
        EXPECT_STREQ(macro.NombreLOG, "MACRO ");
        // Versions without the kind and colour lines must fall back to a normal register and
        // white, not keep what the fixture had.
        EXPECT_EQ(macro.TipoRegistro, caso.colorYTipo ? Registro_Macro : Registro_Normal);
        EXPECT_EQ(macro.Medidas[0].Color, caso.colorYTipo ? 0xF0CAA6 : Color_Blanco);
        EXPECT_EQ(macro.Medidas[1].Color, Color_Blanco);
        EXPECT_EQ(macro.Medidas[5].TipoMedida, 30);
        EXPECT_EQ(c.Registros[3].Textos[2], "fin");
    }
}

TEST_F(GreTest, ChannelNamesByVersion)
{
    // 1.000 stores the channel and plan numbers and the lookup names them; the
    // later versions store the names, cut to their fields.
    Carga_Registros c = Cargar(Fichero_Gre(fixture_, {"1.000"}));
    ASSERT_TRUE(c.Cargado);
    EXPECT_STREQ(c.Registros[0].Medidas[1].Plan, "CCIR");
    EXPECT_STREQ(c.Registros[0].Medidas[1].Canal, "E02");

    fixture_.Logs[0].Canales[1].NombreCanal = std::string(25, 'c');
    fixture_.Logs[0].Canales[1].NombrePlan = std::string(25, 'p');
    c = Cargar(Fichero_Gre(fixture_, {"1.001"}));
    ASSERT_TRUE(c.Cargado);
    // The two fields differ in capacity, 19 characters for the channel and 20 for the plan, so the
    // same 25-character input gives two lengths.
    EXPECT_EQ(std::string(c.Registros[0].Medidas[1].Canal), std::string(19, 'c'));
    EXPECT_EQ(std::string(c.Registros[0].Medidas[1].Plan), std::string(20, 'p'));
    // Frequency-tuned slots drop both lines.
    EXPECT_STREQ(c.Registros[0].Medidas[0].Plan, "");
}

TEST_F(GreTest, LongNamesAreCut)
{
    // An overlong name is shortened to 29 characters and the file still loads; only a line above
    // Longitud_Maxima_Linea_Registros makes the load fail.
    auto b = Bloque(std::string(40, 't'));
    b[0] = std::string(40, 'L');
    Carga_Registros c = Cargar(Gre(Fichero({b})));
    ASSERT_TRUE(c.Cargado);
    EXPECT_EQ(std::string(c.Registros[0].NombreLOG), std::string(29, 'L'));
    EXPECT_EQ(std::string(c.Registros[0].NombreToma), std::string(29, 't'));
}

// Most cases are the last good and first bad value of a field: 49 is 0x31 (day 31), 35 is 0x23
// (hour 23) and 89 is 0x59. 90 is 0x5A, which counts as 5 * 10 + 10 = 60 minutes and is refused.
// 274 is 0x112, and only its low byte 0x12 is kept.
TEST_F(GreTest, DateAndTimeBytes)
{
    // Lines hold the decimal value of the packed byte: 18 is 0x12, December.
    struct Caso {
        int linea; // within the block: 3 month, 4 day, 5 hour, 6 minute
        const char* valor;
        bool valido;
    } casos[] = {
        {3, "18", true}, {3, "19", false}, {3, "0", false}, {3, "274", true}, // 274 keeps 0x12
        {4, "49", true}, {4, "50", false}, {4, "0", false},
        {5, "35", true}, {5, "36", false},
        {6, "89", true}, {6, "90", false},
        {6, "26", true}, // 0x1A: a nibble above 9 counts as it is (20)
        {2, "255", true}, // the year is not checked
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.linea) + "=" + caso.valor);
        auto malo = Bloque("2");
        malo[std::size_t(caso.linea)] = caso.valor;
        // The bad byte is in the first register; the whole file is still read.
        Carga_Registros c = Cargar(Gre(Fichero({malo, Bloque("3")})));
        if (caso.valido) {
            ASSERT_TRUE(c.Cargado);
            EXPECT_EQ(c.Registros.size(), 2u);
        } else {
            Refusado(c, Mensaje_Fichero_Erroneo);
        }
    }
    Carga_Registros c = Cargar(Gre(Fichero({Bloque("1", "18")})));
    ASSERT_TRUE(c.Cargado);
    EXPECT_EQ(c.Registros[0].Mes, 0x12);
}

TEST_F(GreTest, RegisterCount)
{
    // One block follows whatever the header says. 65537 cut to 16 bits would be 1, the true number
    // of blocks, so the range must be checked before the number is narrowed.
    for (const char* n : {"0", "4001", "-1", "abc", "65537"}) {
        SCOPED_TRACE(n);
        auto l = Cabecera(n);
        auto b = Bloque("1");
        l.insert(l.end(), b.begin(), b.end());
        Refusado(Cargar(Gre(l)), Mensaje_Fichero_Erroneo);
    }
    // 4000 is the highest count accepted, the neighbour of the refused 4001.
    std::vector<std::vector<std::string>> bloques(4000, Bloque("t"));
    Carga_Registros c = Cargar(Gre(Fichero(bloques)));
    ASSERT_TRUE(c.Cargado);
    EXPECT_EQ(c.Registros.size(), 4000u);
}

TEST_F(GreTest, MeasurementCountAbove255IsRefused)
{
    // Cut to a byte, 256 would be 0 and fit this block, which has no measurements, while -1 would
    // be 255. Both must be caught at full width.
    for (const char* m : {"256", "-1"}) {
        auto b = Bloque("1");
        b[7] = m;
        Refusado(Cargar(Gre(Fichero({b}))), Mensaje_Fichero_Erroneo);
    }
}

TEST_F(GreTest, LastParameterLinesWin)
{
    std::vector<std::string> l = Lineas(Fichero_Gre(fixture_, {"1.001"}));
    // First register, first measurement (type 1): h1..h14 follow its seven lines.
    const std::size_t h1 = 5 + 8 + 6;
    // The eleven earlier parameter lines get a value that none of the checks expects, so the
    // result can only be right if the last three lines are the ones used.
    for (std::size_t i = 0; i < 11; ++i)
        l[h1 + i] = "99";
    l[h1 + 1] = "0"; // h2 is also the unit of a level
    l[h1 + 11] = "4660"; // W0 = 0x1234
    l[h1 + 12] = "86";
    l[h1 + 13] = "120";
    Carga_Registros c = Cargar(Gre(l));
    ASSERT_TRUE(c.Cargado);
    const Medida_Medidor& m = c.Registros[0].Medidas[0];
    EXPECT_EQ(m.W0(), 0x1234);
    EXPECT_EQ(m.Parametros[2], 86);
    EXPECT_EQ(m.Parametros[3], 120);
}

TEST_F(GreTest, UnitsOtherThanDbuvAreLoadedAsDbuvWithOneNotice)
{
    // Levels in dBm (type 1) and dBmV (power, type 5) in several registers.
    fixture_.Logs[0].Canales[0].Parametros[0] = 2;
    // The place of the unit depends on the type: the first parameter for a level, the third for
    // power.
    fixture_.Logs[0].Canales[3].Parametros[2] = 1;
    Carga_Registros c = Cargar(Fichero_Gre(fixture_, {"1.002"}));
    ASSERT_TRUE(c.Cargado);
    EXPECT_EQ(c.Mensaje, Mensaje_Unidades_Convertidas);
    // Both registers come from the first log, so several slots are affected, yet the message is
    // the plain constant, given once.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(c.Registros[std::size_t(r)].Medidas[0].Unidad, 0);
        EXPECT_EQ(c.Registros[std::size_t(r)].Medidas[3].Unidad, 0);
    }
    // The stored number is left alone: 600 is still 60.0, now shown as dBuV.
    EXPECT_EQ(c.Registros[0].Medidas[0].Valor, 600);

    // A unit code above 3 is no unit; a level of the plain fixture needs no notice.
    fixture_ = Cargar_Fixture_DataLog(Fixtures + "tres_logs.txt");
    fixture_.Logs[0].Canales[0].Parametros[0] = 7;
    c = Cargar(Fichero_Gre(fixture_, {"1.002"}));
    ASSERT_TRUE(c.Cargado);
    EXPECT_EQ(c.Mensaje, "");
}

TEST_F(GreTest, FileWithoutMark)
{
    // An absent file, uncoded text, a mark in the wrong case and an empty file all get the same
    // message: without the exact mark, nothing further is judged.
    Refusado(Cargar_Registros((dir_ / "missing.gre").string()), Mensaje_No_Se_Puede_Abrir);
    Refusado(Cargar("Halvik_LOG_1\n1.002\n1\n"), Mensaje_No_Se_Puede_Abrir); // not coded
    Refusado(Cargar(Gre({"Halvik_log_1", "1.002", "1"})), Mensaje_No_Se_Puede_Abrir);
    Refusado(Cargar(""), Mensaje_No_Se_Puede_Abrir);
}

TEST_F(GreTest, TruncatedFileIsRefusedAndDoesNotHang)
{
    for (bool crlf : {false, true}) {
        std::string gre = Fichero_Gre(fixture_, {"1.002", false, crlf});
        // A cut inside the last line cannot be told from a shorter last text.
        std::size_t ultima = gre.rfind('\n', gre.size() - 2) + 1;
        // ultima is the first byte of the last line, since the search starts before the closing
        // line feed. Each shorter prefix therefore lacks that whole line, whether the cut falls
        // between lines, inside one or between CR and LF.
        for (std::size_t n = 0; n < ultima; ++n) {
            Carga_Registros c = Cargar(gre.substr(0, n));
            ASSERT_FALSE(c.Cargado) << n << (crlf ? " CR-LF" : " LF");
            ASSERT_TRUE(c.Registros.empty());
            // Which message applies depends on whether the mark survived the cut.
            ASSERT_TRUE(c.Mensaje == Mensaje_Fichero_Erroneo || c.Mensaje == Mensaje_No_Se_Puede_Abrir);
        }
        // With only the closing line feed gone, the last text ends at the end of the file and the
        // load succeeds.
        EXPECT_TRUE(Cargar(gre.substr(0, gre.size() - 1)).Cargado);
    }
}

// What may stand at a chosen path instead of a data-log file: each is refused at
// once, whatever its size, and a file at the bounds still loads.
TEST_F(GreTest, NonFilesHugeFilesAndLongLinesAreRefusedAtOnce)
{
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // loader that simply opened it would hang the test.
    const std::string fifo = (dir_ / "fifo.gre").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string hueco = (dir_ / "hueco.gre").string();
    {
        // Sparse: the size is only declared. A valid start, then 64 MiB + 1 in all.
        kvrtest::WriteFile(hueco, Fichero_Gre(fixture_));
        std::filesystem::resize_file(hueco, Tamanho_Maximo_Fichero_Registros + 1);
    }
    // One character over the limit; dropping one with substr(1) below gives a line exactly at it.
    const std::string larga(Longitud_Maxima_Linea_Registros + 1, 'n');
    std::vector<std::string> lineas = Lineas(Fichero_Gre(fixture_));
    std::vector<std::string> nombreLargo = lineas;
    nombreLargo[5] = larga; // first LOG name
    std::vector<std::string> nombreAlLimite = lineas;
    nombreAlLimite[5] = larga.substr(1);

    const std::string primeraLarga = (dir_ / "primera.gre").string();
    // 8 MiB with no line feed: the reader has to give up at the line limit and not gather the
    // whole line.
    kvrtest::WriteFile(primeraLarga, std::string(8u << 20, 'H')); // no mark
    const std::string conNombreLargo = (dir_ / "nombre.gre").string();
    kvrtest::WriteFile(conNombreLargo, Gre(nombreLargo));

    // The message tells how far the load got: paths that yield no mark cannot be opened, while
    // files with a good mark that break a size or line limit are erroneous.
    struct Caso {
        std::string ruta;
        const char* mensaje;
    } casos[] = {
        {fifo, Mensaje_No_Se_Puede_Abrir},
        {"/dev/zero", Mensaje_No_Se_Puede_Abrir},
        {dir_.path().string(), Mensaje_No_Se_Puede_Abrir},
        {hueco, Mensaje_Fichero_Erroneo},
        {primeraLarga, Mensaje_No_Se_Puede_Abrir},
        {conNombreLargo, Mensaje_Fichero_Erroneo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta);
        Refusado(Cargar_Registros(c.ruta), c.mensaje);
    }

    // The longest allowed line loads, and the name is then cut to its field like any other long
    // name.
    Carga_Registros c = Cargar(Gre(nombreAlLimite));
    ASSERT_TRUE(c.Cargado) << c.Mensaje.str();
    EXPECT_EQ(Texto_Campo(c.Registros[0].NombreLOG).Length(), 29);
}

// The meter's largest content: 4000 registers of 255 satellite measurements,
// some 90 MiB with names and numbers as the meter gives them, loads.
TEST_F(GreTest, TheLargestValidFileLoads)
{
    const std::vector<std::string> medida = {
        "3", "16777215", "5", "11778", "TP 103 ASTRA", "ASTRA 19 H", "655",
        "2", "2", "27500", "300", "27500", "1", "2", "3", "4", "1", "2", "27500", "1", "2"};
    std::string bloque = Gre({"LOG LARGO 01", "TOMA 0001", "0", "38", "3", "20", "16", "45", "255"});
    const std::string codificada = Gre(medida);
    for (int i = 0; i < Max_Medidas_Usadas; ++i)
        bloque += codificada;
    bloque += Gre({"texto uno", "texto dos", "texto tres"});
    std::string gre = Gre(Cabecera(std::to_string(Max_Registros_Fichero), "1.002"));
    gre.reserve(gre.size() + bloque.size() * Max_Registros_Fichero);
    for (int i = 0; i < Max_Registros_Fichero; ++i)
        gre += bloque;
    ASSERT_GT(gre.size(), std::size_t(80) << 20);

    Carga_Registros c = Cargar(gre);
    gre.clear();
    ASSERT_TRUE(c.Cargado) << c.Mensaje.str();
    ASSERT_EQ(c.Registros.size(), std::size_t(Max_Registros_Fichero));
    const Registro& ultimo = c.Registros.back();
    EXPECT_EQ(ultimo.NumMedidas, Max_Medidas_Usadas);
    EXPECT_STREQ(ultimo.Medidas[Max_Medidas_Usadas - 1].Canal, "TP 103 ASTRA");
    EXPECT_EQ(ultimo.Medidas[Max_Medidas_Usadas - 1].W0(), 27500);
    EXPECT_EQ(ultimo.Textos[2], "texto tres");
}

// Free texts as long as the writer made them load whole; names longer than their
// fields are cut to them.
TEST_F(GreTest, LongFreeTextsLoadAndLongNamesAreCut)
{
    std::vector<std::string> lineas = Lineas(Fichero_Gre(fixture_, {"1.002"}));
    const std::string fecha(10000, 'f'), texto(300000, 't');
    lineas[3] = fecha;                // the list's date
    lineas[5] = std::string(9000, 'L'); // first LOG name
    lineas[6] = std::string(9000, 'T'); // its outlet name
    auto primerTexto = std::find(lineas.begin(), lineas.end(), "uno");
    ASSERT_NE(primerTexto, lineas.end());
    *primerTexto = texto;

    Carga_Registros c = Cargar(Gre(lineas));
    ASSERT_TRUE(c.Cargado) << c.Mensaje.str();
    EXPECT_EQ(c.FechaLista.str(), fecha);
    EXPECT_EQ(Texto_Campo(c.Registros[0].NombreLOG).str(), std::string(29, 'L'));
    EXPECT_EQ(Texto_Campo(c.Registros[0].NombreToma).str(), std::string(29, 'T'));
    EXPECT_EQ(c.Registros[0].Textos[0].str(), texto);
}

} // namespace
