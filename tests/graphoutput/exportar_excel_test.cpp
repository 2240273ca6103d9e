/*
 * Runs whole exports of small documents and checks the result code, the callbacks, the marks left
 * in the document and the workbook on disk, which a Python reader turns into JSON. A graph is
 * exported when both it and its LOG are marked Estado_Para_Excel. In the runs that check them, the
 * marks are back at Estado_En_Documento afterwards, whatever the outcome, so a document has to be
 * marked again before a second export. Sheet naming and the conversion of a sample to a level are
 * also tested on their own.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>

#include "graphoutput/exportar_excel.h"
#include "platform/vcl/sysutils.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/graphoutput/graphoutput_fixture.h"
#include "tests/office/office_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace gotest;
using gdtest::Agregar_Grafica;
using gdtest::Agregar_LOG;
using gdtest::Documento;

namespace {

// Runs an export and records what it handed to the user.
struct Ejecucion {
    kvrtest::TempDir dir;
    // Uses dir, so it must stay declared after it: members are initialised in declaration order.
    std::string fichero = (dir / "graficas.xlsx").string();
    std::vector<std::string> mostrados;
    int pasos = 0, consultas = 0;
    int cancelar_tras = -1; // cancel from this query of the cancel flag on
    bool mostrar = true;

    Resultado_Exportacion Exportar(Cabecera* doc, const std::string& destino = "")
    {
        Seguimiento_Exportacion s;
        s.Paso = [this] { ++pasos; };
        // With cancelar_tras at 3, queries 1 to 3 answer no and the fourth answers yes. A negative
        // value ends the test before the increment, so consultas then stays at 0.
        s.Cancelado = [this] { return cancelar_tras >= 0 && ++consultas > cancelar_tras; };
        // The returned value tells the export whether a program opened the file; false leads to
        // Sin_Programa.
        s.Mostrar = [this](const std::string& f) { mostrados.push_back(f); return mostrar; };
        return Exportar_Documento(doc, Entorno(), destino.empty() ? fichero : destino, s);
    }
};

// Walks the chosen and the unchosen nodes alike, so a mark left behind anywhere in the document is
// caught.
void Esperar_Marcas_En_Uno(const Cabecera& doc)
{
    for (const LOG* l = doc.PrimerLOG; l; l = l->Siguiente) {
        EXPECT_EQ(l->Estado, Estado_En_Documento) << l->Nombre.str();
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            EXPECT_EQ(g->Estado, Estado_En_Documento) << g->Nombre.str();
    }
}

// A LOG marked for the export with `n` chosen graphs G1..Gn.
LOG* LOG_Elegido(Cabecera& doc, const std::string& nombre, int n)
{
    LOG* l = Agregar_LOG(doc, nombre, Estado_Para_Excel);
    // The graphs get no explicit state here: Crear_Grafica already delivers them chosen, and a
    // test that wants one left out has to reset its Estado.
    for (int i = 1; i <= n; ++i)
        Agregar_Grafica(*l, Crear_Grafica("G" + std::to_string(i)));
    return l;
}

} // namespace

TEST(NombreHojaExcel, LimpiezaCorteYNombresRepetidos)
{
    office::ExcelWorkbook libro;
    // Gives the clash cases below a name to run into: they ask for a name for sheet 1 while sheet
    // 2 holds this one.
    libro.Worksheets(2).SetName("A_B_C");
    struct {
        const char *log, *grafica;
        int contador;
        const char* nombre;
    } casos[] = {
        {"LOG1", "A/B*[2]", 0, "LOG1_AB2"},
        {"L", "x//y", 0, "L_xy"},
        {"L", "a\\b", 0, "L_ab"},
        // Excel refuses ':' and '?' and an apostrophe at either end as well.
        {"L", "a:b?", 0, "L_ab"},
        {"'L", "g'", 0, "L_g"},
        {"L", "it's", 0, "L_it's"},
        // 30 characters: the first 23 and the counter; 23 keep no suffix.
        {"LOGLOGLOG", "GRAFICAGRAFICAGRAFI", 5, "LOGLOGLOG_GRAFICAGRAFIC5"},
        {"LOGLOGLOG", "GRAFICAGRAFI", 5, "LOGLOGLOG_GRAFICAGRAFI"},
        // Another sheet's name, whatever the letter case, takes the counter.
        {"A_B", "C", 3, "A_B_C3"},
        {"a", "b_c", 4, "a_b_c4"},
    };
    // A cut name plus its counter leaves room for the chart sheet's prefix:
    // "LOGLOGLOG_GRAFICAGRAFIC5" has 24 characters and "GRAPH_" makes it 30, within Excel's limit
    // of 31.
    for (const auto& c : casos)
        EXPECT_EQ(Nombre_Hoja_Excel(libro, &libro.Worksheets(1), c.log, c.grafica, c.contador).str(), c.nombre)
            << c.log << " " << c.grafica;
    // The sheet being renamed does not clash with itself.
    EXPECT_EQ(Nombre_Hoja_Excel(libro, &libro.Worksheets(2), "A_B", "C", 1).str(), "A_B_C");
}

// The level is ref - 0.312 * muestra + offset, cut to an integer. For 80, 100 and -108.7 that is
// 80 - 31.2 - 108.7 = -59.9, which gives -59, where rounding down would give -60.
TEST(NivelCeldaExcel, TruncaHaciaCero)
{
    struct {
        std::int16_t ref;
        std::uint8_t muestra;
        double offset;
        int nivel;
    } casos[] = {
        {80, 100, 0, 48},        // 48.8
        {80, 100, -108.7, -59},  // -59.9
        {80, 0, -60, 20},
        {70, 255, 0, -9},        // -9.56
    };
    for (const auto& c : casos)
        EXPECT_EQ(Nivel_Celda(c.ref, c.muestra, c.offset), c.nivel) << c.ref << " " << int(c.muestra);
}

TEST(ExportarExcel, CincoGraficasElegidasEnOrdenConSusHojasYGraficos)
{
    KVR_NEEDS_TOOL(officetest::HasPythonModule("openpyxl"), "python3-openpyxl");
    Documento doc;
    LOG* l1 = Agregar_LOG(*doc, "LOG1", Estado_Para_Excel);
    Agregar_Grafica(*l1, Crear_Grafica("A/B*[2]", {.tipo = 0x03}));
    Agregar_Grafica(*l1, Crear_Grafica("oculta", {.tipo = 0x03, .vista = "sin"}));
    Agregar_Grafica(*l1, Crear_Grafica("G3"));
    // Chosen graph in a LOG that is not chosen: left out.
    LOG* l2 = Agregar_LOG(*doc, "LOG2", Estado_En_Documento);
    Agregar_Grafica(*l2, Crear_Grafica("X"));
    LOG* l3 = LOG_Elegido(*doc, "LOG3", 3);
    l3->PrimeraGrafica->Siguiente->Estado = Estado_En_Documento; // G2 not chosen

    // Arbitrary values in a global: the export must leave them as it found them, which is checked
    // after the run.
    Limites_Marcador[0] = 7, Limites_Marcador[1] = 9;
    Ejecucion e;
    const Resultado_Exportacion r = e.Exportar(doc.doc);
    ASSERT_EQ(r.Fin, Fin_Exportacion::Exportado) << r.Detalle;
    EXPECT_EQ(r.Graficas, 5);
    EXPECT_EQ(e.mostrados, std::vector<std::string>{e.fichero});
    // The seven are three graphs in LOG1, one in LOG2 and three in LOG3: a graph that is skipped
    // still counts as a step, though r.Graficas counts only the five exported.
    EXPECT_EQ(e.pasos, 1 + 7); // once at the start and once per visited graph
    Esperar_Marcas_En_Uno(*doc);
    EXPECT_EQ(Limites_Marcador[0], 7);
    EXPECT_EQ(Limites_Marcador[1], 9);

    const QJsonObject x = officetest::ReadWithPython("read_xlsx.py", e.fichero).object();
    QStringList hojas;
    for (const auto& h : x["sheets"].toArray())
        hojas << h.toObject()["name"].toString();
    // All chart sheets come before the data sheets, each group in document order. Neither X nor
    // LOG3's G2 appears.
    EXPECT_EQ(hojas, QStringList({"GRAPH_LOG1_AB2", "GRAPH_LOG1_oculta", "GRAPH_LOG1_G3", "GRAPH_LOG3_G1",
                                  "GRAPH_LOG3_G3", "LOG1_AB2", "LOG1_oculta", "LOG1_G3", "LOG3_G1", "LOG3_G3"}));
    EXPECT_EQ(x["active"].toString(), "GRAPH_LOG1_AB2");

    // Point 150: trace sample 150 (80 - 46.8), hold sample 50 (80 - 15.6).
    const QJsonObject hold = x["cells"]["LOG1_AB2"].toObject();
    // Row is point plus one, column B the trace and C the hold. Each cell is read as type, value
    // and number format; 33.2 and 64.4 are cut to 33 and 64.
    EXPECT_EQ(hold["B151"].toArray()[1].toInt(), 33);
    EXPECT_EQ(hold["C151"].toArray()[1].toInt(), 64);
    EXPECT_EQ(hold["A1"].toArray()[0].toString(), "int") << "a frequency text is a number in Excel";
    EXPECT_EQ(hold["B512"].toArray()[0].toString(), "int");
    EXPECT_EQ(hold["D1"].toArray()[1].toDouble(), 446);
    EXPECT_EQ(hold["A1"].toArray()[1].toDouble(), 446);
    EXPECT_EQ(hold["A1"].toArray()[2].toString(), "0.00") << "shown as the text was written";
    EXPECT_TRUE(hold.contains("D256") && hold.contains("D511") && hold.contains("C512"));
    const QJsonObject sin = x["cells"]["LOG1_oculta"].toObject();
    // Without the hold view column C is not written at all, while the trace in B keeps its full
    // length.
    EXPECT_FALSE(sin.contains("C1"));
    EXPECT_TRUE(sin.contains("B512"));

    const QJsonArray s2 = x["charts"]["GRAPH_LOG1_AB2"]["series"].toArray();
    ASSERT_EQ(s2.size(), 2);
    EXPECT_EQ(s2[0]["name"].toString(), "Main");
    // Rows 1 to 511 are points 0 to 510: the sheet also has a row 512, but the series stops before
    // it.
    EXPECT_EQ(s2[0]["values"].toString(), "'LOG1_AB2'!$B$1:$B$511");
    EXPECT_EQ(s2[0]["categories"].toString(), "'LOG1_AB2'!$A$1:$A$511");
    EXPECT_EQ(s2[1]["name"].toString(), "Hold");
    EXPECT_EQ(s2[1]["values"].toString(), "'LOG1_AB2'!$C$1:$C$511");
    const QJsonArray s1 = x["charts"]["GRAPH_LOG1_oculta"]["series"].toArray();
    ASSERT_EQ(s1.size(), 1);
    EXPECT_EQ(s1[0]["values"].toString(), "'LOG1_oculta'!$B$1:$B$511");
    const QJsonObject g = x["charts"]["GRAPH_LOG3_G1"].toObject();
    // Minimum, maximum, major and minor unit: the axis starts at the reference level, 80, and
    // reaches 60 below it.
    EXPECT_EQ(g["y"].toArray(), QJsonArray({20, 80, 20, 1}));
    EXPECT_EQ(g["x"].toArray(), QJsonArray({64, 64, "low"}));
    EXPECT_FALSE(g["legend"].toBool());
    EXPECT_EQ(g["title"].toArray(), QJsonArray({"Grafica G1", "del TZEO LOG3"}));
}

TEST(ExportarExcel, PuntosFueraDeLaBandaValenCero)
{
    KVR_NEEDS_TOOL(officetest::HasPythonModule("openpyxl"), "python3-openpyxl");
    // 10 MHz with a span of 100: the first points lie below the terrestrial band.
    Documento doc;
    LOG* l = Agregar_LOG(*doc, "L", Estado_Para_Excel);
    // The span runs from 10 - 50 = -40 MHz to 10 + 50 = 60 MHz, so the low end has no valid
    // frequency and the high end has.
    Agregar_Grafica(*l, Crear_Grafica("ancha", {.span = 100, .sintonia = 200}));
    Ejecucion e;
    ASSERT_EQ(e.Exportar(doc.doc).Fin, Fin_Exportacion::Exportado);
    const QJsonObject x = officetest::ReadWithPython("read_xlsx.py", e.fichero).object();
    const QJsonObject c = x["cells"]["L_ancha"].toObject();
    EXPECT_EQ(c["A1"].toArray()[1].toDouble(), 0);
    EXPECT_EQ(c["A1"].toArray()[2].toString(), "General") << "the text \"0\", no decimals";
    EXPECT_EQ(c["D1"].toArray()[1].toDouble(), 0);
    EXPECT_NE(c["A512"].toArray()[1].toDouble(), 0);
    // The last points approach the 60 MHz end of the span, so the zeros are confined to the points
    // out of the band.
    EXPECT_GT(c["D511"].toArray()[1].toDouble(), 50);
}

TEST(ExportarExcel, CancelacionNoEscribeNada)
{
    struct {
        int cancelar_tras; // queries answered "no" before the cancel
        int exportadas;
    } casos[] = {
        {3, 3},  // pressed while the third graph is written: noticed at the fourth
        {5, 5},  // pressed during the last graph: noticed at the end
    };
    for (const auto& c : casos) {
        // A new document for each case, because an export clears the marks it worked from.
        Documento doc;
        LOG_Elegido(*doc, "L", 5);
        Ejecucion e;
        e.cancelar_tras = c.cancelar_tras;
        const Resultado_Exportacion r = e.Exportar(doc.doc);
        EXPECT_EQ(r.Fin, Fin_Exportacion::Cancelado) << c.cancelar_tras;
        // The flag is asked before each of the five graphs and once more after the last. The count
        // tells how many were written into the book in memory, even though no file is saved.
        EXPECT_EQ(r.Graficas, c.exportadas);
        EXPECT_TRUE(e.mostrados.empty());
        EXPECT_FALSE(fs::exists(e.fichero));
        Esperar_Marcas_En_Uno(*doc);
    }
}

TEST(ExportarExcel, SinGraficasElegidasNoHayFichero)
{
    Documento vacio;
    Documento sinElegir;
    Agregar_Grafica(*Agregar_LOG(*sinElegir, "L", Estado_En_Documento), Crear_Grafica("G"));
    // Two ways to have nothing to export: no LOG at all, and a chosen graph under a LOG that is
    // not chosen.
    for (Cabecera* doc : {vacio.doc, sinElegir.doc}) {
        Ejecucion e;
        const Resultado_Exportacion r = e.Exportar(doc);
        EXPECT_EQ(r.Fin, Fin_Exportacion::Sin_Graficas);
        EXPECT_TRUE(e.mostrados.empty());
        EXPECT_FALSE(fs::exists(e.fichero));
        Esperar_Marcas_En_Uno(*doc);
    }
}

TEST(ExportarExcel, FallosDeGuardadoYDePrograma)
{
    Documento doc;
    LOG_Elegido(*doc, "L", 1);
    Ejecucion e;
    // The folder does not exist, so the failure comes when the finished book is saved; the user is
    // then shown nothing.
    const Resultado_Exportacion r = e.Exportar(doc.doc, (e.dir / "no-such-folder" / "x.xlsx").string());
    EXPECT_EQ(r.Fin, Fin_Exportacion::Error);
    EXPECT_FALSE(r.Detalle.empty());
    EXPECT_TRUE(e.mostrados.empty());
    Esperar_Marcas_En_Uno(*doc);

    // No program opens the file: it is there all the same.
    LOG_Elegido(*doc, "M", 1);
    // The failed run has already cleared the marks of L. Without the newly marked M this export
    // would end in Sin_Graficas and never reach Mostrar.
    Ejecucion sinPrograma;
    sinPrograma.mostrar = false;
    EXPECT_EQ(sinPrograma.Exportar(doc.doc).Fin, Fin_Exportacion::Sin_Programa);
    EXPECT_TRUE(fs::exists(sinPrograma.fichero));
}

TEST(ExportarExcel, UnNombreQueChocaNoEchaAPerderLaExportacion)
{
    Documento doc;
    Agregar_Grafica(*Agregar_LOG(*doc, "A_B", Estado_Para_Excel), Crear_Grafica("C"));
    // Becomes "a_b_c", which Excel treats as equal to the "A_B_C" of the graph before it, so it
    // needs the counter.
    Agregar_Grafica(*Agregar_LOG(*doc, "a", Estado_Para_Excel), Crear_Grafica("b_c"));
    Agregar_Grafica(*Agregar_LOG(*doc, "L", Estado_Para_Excel), Crear_Grafica("x:y?"));
    Ejecucion e;
    const Resultado_Exportacion r = e.Exportar(doc.doc);
    EXPECT_EQ(r.Fin, Fin_Exportacion::Exportado) << r.Detalle;
    EXPECT_EQ(r.Graficas, 3);
}
