/*
 * Fills the Word report templates with made-up installation data and checks the saved documents
 * cell by cell. Construir picks the template for the data, has it filled and saves it in a
 * temporary directory; Informe then has a Python script read that file back as JSON, so what is
 * checked is the written document and not the writer's own state. Tables, rows and cells are
 * counted from 1 in the checks, and the position of a table depends on the template. Two tests
 * need no document, for the template choice and the number texts, and the last one compares the
 * stored templates with freshly generated ones.
 */
#include "ictreport/informe_word.h"

#include <gtest/gtest.h>

#include <cctype>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "platform/office/word.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/dialogs.h"
#include "tests/ictreport/datos_fixture.h"
#include "tests/office/office_fixture.h"
#include "tests/support/test_support.h"

using namespace ictreport;
using reporttest::Completo;
using reporttest::Fila;
namespace fs = std::filesystem;

namespace {

// Ends in a slash because template names are appended to it directly.
const std::string kPlantillas = KVR_SOURCE_DIR "/suite/KVR_CRTV/";

std::string Texto(const QJsonValue& v) { return v.toString().toStdString(); }

// A report read back by an independent reader.
class Informe {
public:
    // Keeps the script's JSON object whole. Anything that does not parse to an object gives an
    // empty one, which Leido reports as false.
    explicit Informe(const fs::path& docx)
    {
        QJsonDocument j = officetest::ReadWithPython("../ictreport/read_report.py", docx);
        o_ = j.object();
    }
    bool Leido() const { return !o_.isEmpty(); }
    int Tablas() const { return int(o_["tables"].toArray().size()); }
    int Filas(int t) const { return int(Tabla(t).size()); }
    // The width is that of the title row; the data rows are not measured.
    int Columnas(int t) const { return int(Tabla(t)[0].toArray().size()); }
    // Table t, row r and cell c, from 1 as Word counts them.
    std::string Celda(int t, int r, int c) const { return Texto(Tabla(t)[r - 1].toArray()[c - 1].toObject()["text"]); }
    // The shade of the row's first cell stands for the whole row.
    std::string Relleno(int t, int r) const { return Texto(Tabla(t)[r - 1].toArray()[0].toObject()["fill"]); }
    // Serialises everything the script reported, so a search in it covers the header texts as well
    // as the tables.
    std::string Todo() const { return QJsonDocument(o_).toJson().toStdString(); }
    std::string Cabecera(int i) const { return Texto(o_["header"].toArray()[i]); }
    int FotosPie() const { return o_["footer_pictures"].toInt(); }

private:
    QJsonArray Tabla(int t) const { return o_["tables"].toArray()[t - 1].toArray(); }
    QJsonObject o_;
};

// The first "{Name}" left in a text, or "".
std::string Marcador(const std::string& s)
{
    // The text searched is JSON and full of braces of its own, so a brace that opens no
    // placeholder is passed over and the search resumes one character later. "{AB_1}" is returned
    // whole, while a brace followed by a line break, a quote or its closing brace is not a match.
    for (std::size_t a = s.find('{'); a != std::string::npos; a = s.find('{', a + 1)) {
        std::size_t b = a + 1;
        // isalnum is undefined for negative values, which the UTF-8 bytes of accented letters are
        // where char is signed; hence the cast.
        while (b < s.size() && (std::isalnum(static_cast<unsigned char>(s[b])) || s[b] == '_'))
            ++b;
        if (b > a + 1 && b < s.size() && s[b] == '}')
            return s.substr(a, b - a + 1);
    }
    return "";
}

// Takes rutas by value so that the missing path can be filled in without touching the caller's
// copy, and returns the destination so that a call can be handed straight to Informe.
fs::path Construir(const DatosInforme& d, const fs::path& destino, RutasInforme rutas = {})
{
    // Without a configuration path of its own, a test gets the name of a file beside the output
    // that no test here writes.
    if (rutas.Configuracion.empty())
        rutas.Configuracion = (destino.parent_path() / "sin-configuracion.ini").string();
    auto doc = office::WordDocument::Open(kPlantillas + NombrePlantilla(d));
    Construir_Informe(*doc, d, rutas, [] {});
    doc->SaveAs(destino.string());
    return destino;
}

class InformeWord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reading back depends on python-docx, so the requirement is checked ahead of the body of
        // each test of this fixture. The plain TESTs do not pass through it.
        KVR_NEEDS_TOOL(officetest::HasPythonModule("docx"), "python3-docx");
    }
    // New for each test; within a test, successive reports overwrite the same r.docx, so one must
    // be read before the next is built.
    kvrtest::TempDir dir;
};

TEST(PlantillaInforme, ChosenByTypeSatelliteAndBranches)
{
    // Four branches are the last count of the base template and five the first of the "_2" one.
    // For type 1 the satellite flag does not alter the name: the true and the false case both give
    // a TDT template.
    struct Caso { int tipo; bool sat; int n; const char* nombre; } casos[] = {
        {0, false, 4, "Plantilla_ICT_Ter.docx"}, {0, false, 5, "Plantilla_ICT_Ter_2.docx"},
        {0, true, 1, "Plantilla_ICT_Sat.docx"},  {0, true, 8, "Plantilla_ICT_Sat_2.docx"},
        {1, true, 4, "Plantilla_TDT.docx"},      {1, false, 5, "Plantilla_TDT_2.docx"},
    };
    for (const Caso& c : casos) {
        DatosInforme d;
        d.TipoInforme = c.tipo;
        d.Satelite = c.sat;
        d.NumRamales = c.n;
        EXPECT_EQ(NombrePlantilla(d), c.nombre) << c.tipo << c.sat << c.n;
    }
}

TEST(PlantillaInforme, FrequenciesOfVisionToSoundRowsIgnoreTheLocale)
{
    // Always two decimals with a point: 479.7 is padded to 479.70 and 485.256 is rounded up to
    // 485.26. Corte keeps what stands before the first blank, so a lone blank gives an empty text.
    // A text that is no number throws instead of passing as zero.
    EXPECT_EQ(FrecuenciaVA("479.7"), "479.70");
    EXPECT_EQ(FrecuenciaVA("485.256"), "485.26");
    EXPECT_EQ(Corte("85.2 dBuV"), "85.2");
    EXPECT_EQ(Corte(" "), "");
    EXPECT_THROW(FrecuenciaVA("x"), Exception);
}

// Every template filled for every branch count it serves: no placeholder left,
// and each table as wide as its branches ask.
TEST_F(InformeWord, EveryTemplateIsFilledCompletely)
{
    // The fields from amp onwards are table positions in the document, and 0 means that the report
    // has no such table. outN and fiN are the second tables that take branches 5 and up; bers is
    // the satellite BER table. With five or more branches the later tables move down.
    struct Caso { int tipo; bool sat; int n; int amp, out, outN, fi, fiN, bert, bers; } casos[] = {
        {0, false, 1, 1, 2, 0, 3, 0, 4, 0}, {0, false, 4, 1, 2, 0, 3, 0, 4, 0},
        {0, false, 5, 1, 2, 3, 4, 5, 6, 0}, {0, false, 8, 1, 2, 3, 4, 5, 6, 0},
        {0, true, 2, 1, 2, 0, 4, 0, 3, 5},  {0, true, 6, 1, 2, 3, 5, 6, 4, 7},
        {1, true, 4, 1, 2, 0, 4, 0, 3, 5},  {1, true, 5, 1, 2, 3, 5, 6, 4, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(NombrePlantilla(Completo(c.tipo, c.sat, c.n)) + " n=" + std::to_string(c.n));
        const DatosInforme d = Completo(c.tipo, c.sat, c.n);
        Informe r(Construir(d, dir / "r.docx"));
        ASSERT_TRUE(r.Leido());
        EXPECT_EQ(Marcador(r.Todo()), "") << r.Todo();
        // The first outlet and IF tables take at most four branches and the second ones the rest,
        // with a best and a worst column per branch. Six branches give m = 4 and k = 2, so outlet
        // tables of 4 + 8 = 12 and 4 + 4 = 8 columns. Below five branches k is zero or negative
        // and is not used.
        const int m = std::min(c.n, 4), k = c.n - 4, nivel = d.Satelite ? 3 : 2;
        EXPECT_EQ(r.Filas(c.amp), 1 + int(d.Amplis.size()));
        EXPECT_EQ(r.Columnas(c.out), 4 + 2 * m);
        EXPECT_EQ(r.Filas(c.out), 1 + int(d.Tomas.size()));
        EXPECT_EQ(r.Columnas(c.fi), nivel + 2 * m);
        EXPECT_EQ(r.Filas(c.fi), 1 + int(d.FI.size()));
        // The BER table is not split: eight branches make nine columns in one table.
        EXPECT_EQ(r.Columnas(c.bert), c.n + 1);
        if (c.outN) {
            EXPECT_EQ(r.Columnas(c.outN), 4 + 2 * k);
            EXPECT_EQ(r.Columnas(c.fiN), nivel + 2 * k);
        }
        if (c.bers) {
            EXPECT_EQ(r.Columnas(c.bers), c.n + 1);
        }
    }
}

// Under each title the value of that branch and outlet, in the first data row
// (whole) and in appended rows (cut at the blank).
TEST_F(InformeWord, OutletColumnsHoldTheirBranch)
{
    // One branch has titles of its own, five leaves a single branch for the second table, and
    // eight fills both tables.
    for (int n : {1, 2, 5, 6, 8}) {
        SCOPED_TRACE("n=" + std::to_string(n));
        Informe r(Construir(Completo(0, false, n), dir / "r.docx"));
        ASSERT_TRUE(r.Leido());
        // Checks the table that holds branches g to h: first all the best columns, then all the
        // worst. For branches 5 and 6, columns 5 to 8 belong to branches 5, 6, 5, 6.
        auto comprobar = [&](int tabla, int g, int h) {
            const int k = h - g + 1;
            for (int c = 0; c < 2 * k; ++c) {
                const bool mejor = c < k;
                const int b = g + (mejor ? c : c - k);
                const std::string titulo = n == 1 ? (mejor ? "Mejor toma" : "Peor toma")
                                                  : std::string(mejor ? "Mejor Toma" : "Peor Toma") + "\nR" + std::to_string(b);
                // The expected value names its own column: 1 for best or 2 for worst, then the
                // branch, so "26.0 dBuV" is the worst outlet of branch 6 and a swapped column
                // shows at once.
                const std::string v = (mejor ? "1" : "2") + std::to_string(b);
                EXPECT_EQ(r.Celda(tabla, 1, 5 + c), titulo);
                EXPECT_EQ(r.Celda(tabla, 2, 5 + c), v + ".0 dBuV");
                EXPECT_EQ(r.Celda(tabla, 3, 5 + c), v + ".1");
                EXPECT_EQ(r.Celda(tabla, 4, 5 + c), v + ".2");
            }
        };
        comprobar(2, 1, std::min(n, 4));
        if (n >= 5)
            comprobar(3, 5, n);
    }
}

// Rows 0 digital, 1-2 an analogue pair, 3 digital: grey carrier, its V/A row
// with the shade of the row above, then a white carrier.
TEST_F(InformeWord, AmplifierRowsPairsAndShades)
{
    Informe r(Construir(Completo(0, false, 1), dir / "r.docx"));
    ASSERT_TRUE(r.Leido());
    // Plain literals go through Cp1252ToUtf8 because the reader returns UTF-8. The V/A row stands
    // 5.5 above its vision carrier, 471.25 + 5.5 = 476.75.
    const std::vector<std::vector<std::string>> esperado = {
        {"Digital", "E45 UHF", "666.00", "", "Pv", "70.0", "100.0"},
        {"Analógico", "E21 UHF", "471.25", "", "Pv", "80.1 dBuV", "101.0 dBuV"},
        {"Analógico", "E21 UHF", "476.75", "", "Pv-Ps", "12.5", "12.0"},
        {"Digital", "E50 UHF", "706.00", "", "Pv", "71.0", "99.0"},
    };
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(r.Celda(1, 2 + f, 1 + c), Cp1252ToUtf8(esperado[f][c]))
                << "row " << f << " cell " << c + 1;
    // Row 1 holds the titles, so data row 1, the vision carrier, is table row 3.
    EXPECT_EQ(r.Relleno(1, 3), "C0C0C0");
    EXPECT_EQ(r.Relleno(1, 4), "C0C0C0");
    EXPECT_EQ(r.Relleno(1, 5), "FFFFFF");
}


TEST_F(InformeWord, TitlesOfIfAndBerTables)
{
    // Capitals, blanks and line breaks differ between the titles a template brings and those of
    // appended columns, and are compared exactly. sat2 is null where bers is 0 and must not be
    // compared there.
    struct Caso { int tipo; bool sat; int n; int fi, bert, bers; const char *fi1, *fi2, *ber2, *berUltimo, *sat2; } casos[] = {
        {0, false, 1, 3, 4, 0, "Mejor toma", "Peor toma", "Peor toma", "Peor toma", nullptr},
        {0, false, 8, 4, 6, 0, "Mejor Toma\nR1", "Mejor Toma\nR2", "PeorToma R1", "Peor Toma\nR8", nullptr},
        {0, true, 2, 4, 3, 5, "Mejor Toma R1", "Mejor Toma R2", "PeorToma R1", "Peor Toma\nR2", "Peor toma\nR1"},
        {1, true, 1, 4, 3, 5, "Mejor toma", "Peor toma", "Peor toma", "Peor toma", "Peor toma"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("n=" + std::to_string(c.n) + (c.sat ? " sat" : ""));
        Informe r(Construir(Completo(c.tipo, c.sat, c.n), dir / "r.docx"));
        ASSERT_TRUE(r.Leido());
        const int v = c.sat ? 4 : 3; // first value column
        EXPECT_EQ(r.Celda(c.fi, 1, v), c.fi1);
        EXPECT_EQ(r.Celda(c.fi, 1, v + 1), c.fi2);
        // All the best columns come before the worst: with two branches the third value column is
        // already the worst of branch 1, with eight it is the best of branch 3. One branch has no
        // third column.
        if (c.n >= 2) { // appended columns always break the line
            EXPECT_EQ(r.Celda(c.fi, 1, v + 2), c.n == 2 ? "Peor Toma\nR1" : "Mejor Toma\nR3");
        }
        EXPECT_EQ(r.Celda(c.bert, 1, 2), c.ber2);
        EXPECT_EQ(r.Celda(c.bert, 1, c.n + 1), c.berUltimo);
        // Row 3 is the second data row, which the fixture marks ".1": "B8.1" for branch 8.
        EXPECT_EQ(r.Celda(c.bert, 3, c.n + 1), "B" + std::to_string(c.n) + ".1");
        if (c.bers) {
            EXPECT_EQ(r.Celda(c.bers, 1, 2), c.sat2);
            EXPECT_EQ(r.Celda(c.bers, 2, 1), "11000");
            EXPECT_EQ(r.Celda(c.bers, 3, c.n + 1), "S" + std::to_string(c.n) + ".1");
        }
    }
}

// The second IF table carries on the first one's shades; the satellite one
// starts again at grey.
TEST_F(InformeWord, SecondIfTableShades)
{
    for (bool sat : {false, true}) {
        DatosInforme d = Completo(0, sat, 5);
        // With both appended rows the first table would end white, and carrying on would then give
        // grey just as starting again does; the two behaviours could not be told apart.
        d.FI.pop_back(); // one appended row: the first table ends grey
        Informe r(Construir(d, dir / "r.docx"));
        ASSERT_TRUE(r.Leido());
        EXPECT_EQ(r.Relleno(sat ? 5 : 4, 3), "C0C0C0");
        EXPECT_EQ(r.Relleno(sat ? 6 : 5, 3), sat ? "C0C0C0" : "FFFFFF") << (sat ? "sat" : "no sat");
    }
}

// Lists without data: blanks in the placeholder rows, tables as the template has them.
TEST_F(InformeWord, EmptyListsLeaveBlanksAndTemplateWidths)
{
    DatosInforme d = Completo(0, true, 3);
    d.Tomas.clear();
    // The IF list keeps its entries and loses just the first caption, which is enough for it to
    // count as having no data.
    d.FI[0].Caption = "";
    d.BER.clear();
    d.BER_sat.clear();
    Informe r(Construir(d, dir / "r.docx"));
    ASSERT_TRUE(r.Leido());
    // Three branches with data would need 4 + 2 * 3 = 10 columns; without data the template's 6
    // stay.
    EXPECT_EQ(r.Columnas(2), 6);
    EXPECT_EQ(r.Filas(2), 2);
    EXPECT_EQ(r.Celda(2, 2, 1), " ");
    EXPECT_EQ(r.Celda(2, 2, 5), " ");
    EXPECT_EQ(r.Celda(2, 1, 5), "Mejor Toma\nR1");
    EXPECT_EQ(r.Columnas(4), 5);
    EXPECT_EQ(r.Filas(4), 2);
    EXPECT_EQ(r.Celda(4, 2, 1), " ");
    for (int t : {3, 5}) {
        EXPECT_EQ(r.Columnas(t), 2);
        EXPECT_EQ(r.Filas(t), 2);
        EXPECT_EQ(r.Celda(t, 2, 1), " ");
        EXPECT_EQ(r.Celda(t, 2, 2), " ");
    }
}

TEST_F(InformeWord, CompanyLinesInTheHeaderAndLogoInTheFooter)
{
    const fs::path ini = dir / "Configuracion.ini";
    // Linea2 is left out, so the second header line must come out empty while the third keeps its
    // place.
    kvrtest::WriteFile(ini, "[DATOS EMPRESA]\r\nLinea1=Antenas Norte, S.L.\r\nLinea3=C/ Mayor, 5\r\n");
    const fs::path logo = dir / "ArchivoLOGO.BMP";
    fs::copy_file(KVR_SOURCE_DIR "/suite/KVR_CRTV/About.bmp", logo);
    RutasInforme rutas{"", ini.string(), logo.string()};
    Informe r(Construir(Completo(0, false, 2), dir / "r.docx", rutas));
    ASSERT_TRUE(r.Leido());
    EXPECT_EQ(r.Cabecera(0), "Antenas Norte, S.L.");
    EXPECT_EQ(r.Cabecera(1), "");
    EXPECT_EQ(r.Cabecera(2), "C/ Mayor, 5");
    EXPECT_EQ(r.FotosPie(), 1);

    // The path still names the deleted bitmap: a missing logo must leave the footer without a
    // picture and not stop the report.
    fs::remove(logo);
    Informe sin(Construir(Completo(0, false, 2), dir / "s.docx", rutas));
    EXPECT_EQ(sin.FotosPie(), 0);
}

// The shipped templates are what their script makes (edit the script, then run it).
TEST(PlantillaInforme, ShippedTemplatesMatchTheirScript)
{
    kvrtest::TempDir dir;
    // The script writes into the temporary directory, so the stored templates are compared and not
    // overwritten.
    const auto r = officetest::RunTool({"/usr/bin/python3", KVR_SOURCE_DIR "/ictreport/templates/make_templates.py",
                                        dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* base : {"Plantilla_ICT_Ter", "Plantilla_ICT_Ter_2", "Plantilla_ICT_Sat", "Plantilla_ICT_Sat_2",
                             "Plantilla_TDT", "Plantilla_TDT_2"}) {
        const std::string nombre = std::string(base) + ".docx";
        for (const char* parte : {"word/document.xml", "word/header1.xml", "word/footer1.xml"}) {
            // Compares the XML parts and not the .docx files, since zip archives can differ in
            // bytes, by their time stamps for one, with equal contents. The check for an empty
            // part comes first because two missing parts would otherwise compare equal.
            const std::string hecho = officetest::PartXml(dir / nombre, parte);
            EXPECT_FALSE(hecho.empty()) << nombre << " " << parte;
            EXPECT_EQ(hecho, officetest::PartXml(kPlantillas + nombre, parte)) << nombre << " " << parte;
        }
    }
}
} // namespace
