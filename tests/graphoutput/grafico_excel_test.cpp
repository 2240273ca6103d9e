#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include <QImage>
#include <filesystem>
#include <memory>

#include "graphoutput/exportar_excel.h"
#include "platform/vcl/sysutils.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/graphoutput/graphoutput_fixture.h"
#include "tests/office/office_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace gotest;
using office::ExcelChart;
using office::ExcelShape;

namespace {

// One graph exported into a fresh book; the chart sheet is looked at in memory.
struct Grafico_Exportado {
    std::unique_ptr<Grafica, void (*)(Grafica*)> g;
    LOG log;
    office::ExcelWorkbook libro;
    Entorno_Excel entorno = Entorno();
    DatosGrafica dg; // the decoder's view of the graph, for expected positions

    explicit Grafico_Exportado(const Datos_Grafica& d, int marcador = 256, const std::string& logo = "",
                               const std::string& nombre = "G")
        : g(Crear_Grafica(nombre, d), Liberar_Grafica)
    {
        log.Nombre = "L";
        g->PosicionMarcador = marcador;
        entorno.Fichero_Logo = logo;
        Grafica copia = *g; // the decoder may change the view
        InterpretarDatos(&copia, dg, entorno.TextoNivel);
        copia.TrazaHold = nullptr;
        office::ExcelWorksheet* anterior = nullptr;
        Exportar_Grafica_Excel(libro, anterior, 0, *g, log, entorno);
    }
    ExcelChart& Chart() { return libro.Charts(1); }
    const ExcelShape* Shape(double left, double top)
    {
        for (const auto& s : Chart().Shapes())
            if (s->Left() == left && s->Top() == top)
                return s.get();
        return nullptr;
    }
    std::string Texto(double left, double top)
    {
        const ExcelShape* s = Shape(left, top);
        return s ? s->Text().str() : "<none>";
    }
    // Bars of width w, left to right.
    std::vector<double> Barras(double w)
    {
        std::vector<double> v;
        for (const auto& s : Chart().Shapes())
            if (s->Width() == w && s->Top() == Chart().PlotArea().InsideTop())
                v.push_back(s->Left());
        return v;
    }
};

// Markers by series (1 or 2) as (point index from 1, style, background).
std::vector<std::tuple<int, int, int>> Simbolos(const ExcelChart& c, int serie)
{
    std::vector<std::tuple<int, int, int>> v;
    if (serie > c.SeriesCount())
        return v;
    for (const auto& [n, p] : c.SeriesCollection(serie).PointFormats())
        v.emplace_back(n, p.markerStyle.value_or(-1), p.markerBackgroundColour.value_or(-1));
    return v;
}

// Colour of each line of a shape's text: of its first character, or of the line
// feed of an empty line; -2 for an empty last line.
std::vector<int> Colores_Lineas(const ExcelShape& s)
{
    std::vector<int> v;
    const std::string& t = s.Text().str();
    for (std::size_t i = 0; i <= t.size(); i = t.find('\n', i) == std::string::npos ? t.size() + 1 : t.find('\n', i) + 1)
        v.push_back(i < t.size() ? s.Fonts()[i].colour.value_or(-1) : -2);
    return v;
}

} // namespace

TEST(GraficoExcel, EjesSeriesYTitulo)
{
    // Reference 70 dBuV shown in dBm: the value axis runs from -38 down to -98.
    Grafico_Exportado x({.tipo = 0x03, .unidad = 2, .referencia = 70});
    ExcelChart& c = x.Chart();
    EXPECT_EQ(c.Name().str(), "GRAPH_L_G");
    const office::ExcelAxis& y = c.Axes(office::xlValue);
    EXPECT_EQ(y.maximumScale, -38);
    EXPECT_EQ(y.minimumScale, -98);
    EXPECT_EQ(y.majorUnit, 20);
    EXPECT_EQ(y.minorUnit, 1);
    EXPECT_EQ(y.gridlineColour, 0xC0C0C0);
    const office::ExcelAxis& xa = c.Axes(office::xlCategory);
    EXPECT_EQ(xa.tickLabelSpacing, 64);
    EXPECT_EQ(xa.borderLineStyle, 0);
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesCollection(1).Name().str(), "Main");
    EXPECT_EQ(c.SeriesCollection(1).BorderColor(), Color_Paleta(10));
    EXPECT_EQ(c.SeriesCollection(2).Name().str(), "Hold");
    EXPECT_EQ(c.SeriesCollection(2).BorderColor(), Color_Paleta(11));
    EXPECT_EQ(c.ChartTitle().text.str(), "Grafica G\ndel TZEO L");
    EXPECT_FALSE(c.HasLegend());
    for (int m : {0, 1, 2, 3})
        EXPECT_EQ(c.PageMargins()[m], 0);

    Grafico_Exportado sinHold({});
    EXPECT_EQ(sinHold.Chart().SeriesCount(), 1);
}

TEST(GraficoExcel, CajasGeneralCanalYMarcador)
{
    Grafico_Exportado x({.tipo = 0x03}, 100);
    EXPECT_EQ(x.Texto(5, 484), "T3: Terrestre\nT4: 450.00 MHz\nT5: 446.00 MHz\nT6: 454.00 MHz");
    EXPECT_EQ(x.Texto(155, 484), "T11: " + x.dg.TextoPlan.str() + "\nT10: -\nT7: 8 MHz\nT8: " + x.dg.TextoRBW.str());
    const ExcelShape* m = x.Shape(475, 484);
    ASSERT_TRUE(m);
    const std::string esperado = "Marcador:\nT0: " + FormatFloat("0.00", x.dg.Puntos[1][100]).str() +
                                 " MHz\nT1: " + FormatFloat("0.00", x.dg.Puntos[2][100]).str() +
                                 " dBuV\nT2: " + FormatFloat("0.00", x.dg.Puntos[3][100]).str() + " dBuV";
    EXPECT_EQ(m->Text().str(), esperado);
    EXPECT_EQ(Colores_Lineas(*m), (std::vector<int>{Color_Paleta(13), Color_Paleta(13), Color_Paleta(10), Color_Paleta(11)}));
    for (const auto& f : m->Fonts())
        EXPECT_TRUE(f.bold.value_or(false));

    // Every box of the band starts its first line at the same height: a rounded
    // box below its corner (a sixth of its height, 1 - 1/sqrt 2 of it inside),
    // a square one below its top margin; none on the band's top edge.
    for (auto [izquierda, arriba] : {std::pair{5.0, 484.0}, {155.0, 484.0}, {330.0, 485.0}, {475.0, 484.0}, {625.0, 484.0}}) {
        const ExcelShape* caja = x.Shape(izquierda, arriba);
        ASSERT_TRUE(caja) << izquierda;
        const double esquina = caja->Type() == office::msoShapeRoundedRectangle ? 60.0 / 6 * (1 - std::sqrt(0.5)) : 0;
        EXPECT_NEAR(caja->Top() + esquina + caja->MarginTop(), arriba == 485 ? 487.93 : 486.93, 0.01) << izquierda;
    }

    // Without the hold flag the fourth line is empty and has no colour.
    Grafico_Exportado sin({.tipo = 0x03, .vista = "sin"});
    const ExcelShape* ms = sin.Shape(475, 484);
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->Text().str().back(), '\n');
    EXPECT_EQ(Colores_Lineas(*ms).back(), -2);
}

TEST(GraficoExcel, MedidasPorTipo)
{
    const int azul = 0xFF0000, rombo = 2, triangulo = 3;
    struct Caso {
        Datos_Grafica d;
        std::string medida, nivel;
        std::vector<int> colores; // per line of the measurement box
        int serieSimbolos;        // the series that carries the symbols
        bool segundo;             // a triangle at the second symbol position
        bool primeroAlCentro;     // the diamond at point 256, else at the first position
    } casos[] = {
        // Marker readings with one mark.
        {{.medida = 0, .valores = {9000, 0, 500, 0}}, "450 MHz\n50.0 dBuV\n\n", "\n",
         {Color_Paleta(12), Color_Paleta(12), azul, -2}, 1, false, false},
        // Two marks; the hold trace is shown, so the symbols sit on it.
        {{.tipo = 0x03, .medida = 0, .valores = {8960, 9040, 500, 450}}, "448 MHz\n50.0 dBuV\n452 MHz\n45.0 dBuV",
         "\n", {Color_Paleta(12), Color_Paleta(12), azul, azul}, 2, true, false},
        // Level and digital power: nothing in the box, the kind's title and the level.
        {{.medida = 1, .valores = {0, 600, 0, 0}}, "", "T1\n60.0dBuV", {-2}, 1, false, true},
        {{.medida = 5, .valores = {80, 0, 620, 0}}, "", "Pw. Dig\n62.0dBuV", {-2}, 1, false, true},
        // Kind 1 keeps its diamond on the level trace even with the hold shown.
        {{.tipo = 0x03, .medida = 1, .valores = {0, 600, 0, 0}}, "", "T1\n60.0dBuV", {-2}, 1, false, true},
        {{.medida = 2, .valores = {9040, 700, 650, 0}}, "V/A: 65.0 dB\nFrec. V/A: 452 MHz\nNivel V/A:5.0 dBuV",
         "T1\n70.0dBuV", {azul, 0, 0}, 1, true, true},
        {{.tipo = 0x03, .medida = 4, .valores = {9040, 700, 650, 0}}, "C/N: 65.0 dB\nFrec. C/N:452 MHz\nNivel C/N:5.0 dBuV",
         "T1\n70.0dBuV", {azul, 0, 0}, 2, true, true},
        {{.medida = 3, .valores = {0, 700, 300, 0}}, "C/N AUTO: 30.0 dB", "T1\n70.0dBuV", {azul}, 1, false, true},
        // The auxiliary level is shown in the graph's unit (dBmV: offset -60).
        {{.medida = 7, .valores = {80, 9040, 700, 650}, .unidad = 1}, "C/N: 65.0 dB\nFrec. C/N:452 MHz\nNivel C/N:-55.0 dBmV",
         "Pw Dig.\n10.0dBmV", {azul, 0, 0}, 1, true, true},
        // A kind the decoder gives no values: empty boxes, no symbol, no failure.
        {{.medida = 9, .valores = {1, 2, 3, 4}}, "", "\n", {-2}, 1, false, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE("kind " + std::to_string(k.d.medida) + " " + k.medida);
        Grafico_Exportado x(k.d);
        const ExcelShape* med = x.Shape(625, 484);
        ASSERT_TRUE(med);
        EXPECT_EQ(med->Text().str(), k.medida);
        EXPECT_EQ(Colores_Lineas(*med), k.colores);
        EXPECT_EQ(x.Texto(330, 485), k.nivel);
        std::vector<std::tuple<int, int, int>> esperados;
        const int p0 = k.primeroAlCentro ? 256 : x.dg.PosicionSimbolo[0];
        if (k.segundo)
            esperados.emplace_back(x.dg.PosicionSimbolo[1] + 1, triangulo, k.d.medida == 0 ? Color_Paleta(2) : azul);
        if (k.d.medida <= 7)
            esperados.emplace_back(p0 + 1, rombo, Color_Paleta(1));
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(Simbolos(x.Chart(), k.serieSimbolos), esperados);
        EXPECT_TRUE(Simbolos(x.Chart(), 3 - k.serieSimbolos).empty());
    }
}

TEST(GraficoExcel, SimboloEnElUltimoPuntoNoRompeLaExportacion)
{
    // A mark at or past the end of the span decodes to point 511, which the
    // series (points 0 to 510) does not have: no symbol there.
    Grafico_Exportado x({.medida = 0, .valores = {9100, 0, 500, 0}});
    ASSERT_EQ(x.dg.PosicionSimbolo[0], 511);
    EXPECT_TRUE(Simbolos(x.Chart(), 1).empty());
    EXPECT_EQ(x.Texto(625, 484), "455 MHz\n50.0 dBuV\n\n");
}

TEST(GraficoExcel, BarrasDeMarcadorYDeMarcas)
{
    struct {
        Datos_Grafica d;
        int marcador;
        std::vector<int> marcas; // points of the band-mark bars
    } casos[] = {
        {{.medida = 0}, 0, {256}},                           // no marks: the centre, as the window shows it
        {{.medida = 5, .valores = {80, 0, 600, 0}}, 511, {0, 511}}, // the channel fills the span
        {{.medida = 5, .valores = {100, 0, 600, 0}}, 256, {}},      // wider than the span: no bars
    };
    for (const auto& k : casos) {
        Grafico_Exportado x(k.d, k.marcador);
        const office::ExcelPlotArea& p = x.Chart().PlotArea();
        const double s = int(p.InsideWidth()) / 512.0;
        EXPECT_EQ(x.Barras(1), std::vector<double>{float(p.InsideLeft() + k.marcador * s)}) << k.marcador;
        std::vector<double> marcas;
        for (int m : k.marcas)
            marcas.push_back(float(p.InsideLeft() + m * s));
        EXPECT_EQ(x.Barras(2), marcas) << k.marcador;
        const ExcelShape* barra = x.Shape(x.Barras(1).at(0), p.InsideTop());
        EXPECT_EQ(barra->FillColor(), Color_Paleta(13));
        EXPECT_EQ(barra->Height(), p.InsideHeight());
    }
    // The marker at point 511 ends one point short of the plot's right edge.
    Grafico_Exportado ultimo({}, 511);
    const office::ExcelPlotArea& p = ultimo.Chart().PlotArea();
    EXPECT_LT(ultimo.Barras(1).at(0) + int(p.InsideWidth()) / 512.0, p.InsideLeft() + p.InsideWidth() + 0.01);
}

TEST(GraficoExcel, CabeceraConYSinLogo)
{
    kvrtest::TempDir dir;
    const std::string logo = (dir / "ArchivoLOGO.BMP").string();
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(logo), "BMP"));
    const std::string roto = (dir / "roto.bmp").string();
    kvrtest::WriteFile(roto, "not a picture");
    struct {
        std::string logo;
        bool marco, imagen;
    } casos[] = {{"", false, false}, {(dir / "falta.bmp").string(), false, false}, {logo, true, true}, {roto, true, false}};
    for (const auto& k : casos) {
        Grafico_Exportado x({}, 256, k.logo);
        EXPECT_EQ(x.Shape(0, 0) != nullptr, k.marco) << k.logo;
        EXPECT_EQ(x.Shape(1, 1) != nullptr, k.imagen) << k.logo;
        // The company block starts at 64 points whatever the logo.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(x.Texto(66, 1 + 9 * i), "Empresa " + std::to_string(i + 1));
        EXPECT_EQ(x.Texto(612, 16), "Instalador 2");
        const ExcelShape* linea = x.Shape(66, 1);
        EXPECT_EQ(linea->Fonts().at(0).size, 8);
        EXPECT_EQ(linea->Fonts().at(0).colour, 0x808080);
    }
}

TEST(GraficoExcel, CapturaSCR)
{
    // Satellite, by frequency, SCR user band 0.
    Grafico_Exportado scr({.tipo = 0x30, .sintonia = 12000});
    EXPECT_EQ(scr.Chart().SeriesCollection(1).BorderColor(), 0xF0CAA6);
    EXPECT_EQ(scr.Texto(730, 484), "SCR 0 - 1680");
    EXPECT_EQ(scr.Texto(5, 484).substr(0, 12), "T3: Satelite");
    // A terrestrial graph that happens to be named "SCR" is drawn as any other.
    Grafico_Exportado nombre({}, 256, "", "SCR");
    EXPECT_EQ(nombre.Chart().SeriesCollection(1).BorderColor(), Color_Paleta(10));
    EXPECT_EQ(nombre.Shape(730, 484), nullptr);
}

TEST(GraficoExcel, HojaDeGraficoParaVerla)
{
    KVR_NEEDS_TOOL(officetest::HasSoffice(), "LibreOffice");
    Grafico_Exportado x({.tipo = 0x03, .medida = 2, .valores = {9040, 700, 650, 0}}, 300);
    const fs::path xlsx = kvrtest::OutputDir("graphoutput") / "grafico_excel.xlsx";
    x.libro.SaveAs(xlsx.string());
    std::string error;
    const fs::path pdf = officetest::ConvertToPdf(xlsx, &error);
    ASSERT_FALSE(pdf.empty()) << error;
    const std::string texto = officetest::PdfText(pdf);
    EXPECT_NE(texto.find("V/A: 65.0 dB"), std::string::npos);
    EXPECT_NE(texto.find("Empresa 3"), std::string::npos);

    // What the spreadsheet draws stays clear of the information band over the
    // chart (from 480 of the page's 595 points): the lowest level of the value
    // axis and the frequency labels of the category axis.
    const std::string cajas =
        officetest::RunTool({"pdftotext", "-f", "1", "-l", "1", "-bbox", pdf.string(), "-"}).out;
    const std::regex palabra(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    double alto = 0;
    std::smatch m;
    if (std::regex_search(cajas, m, std::regex("<page width=\"[0-9.]+\" height=\"([0-9.]+)\"")))
        alto = std::stod(m[1]);
    ASSERT_GT(alto, 0) << cajas.substr(0, 400);
    const double banda = 480 * alto / 595;
    bool nivel20 = false;
    int frecuencias = 0, etiquetas = 0;
    double fin_anterior = 0;
    for (auto it = std::sregex_iterator(cajas.begin(), cajas.end(), palabra); it != std::sregex_iterator(); ++it) {
        const std::smatch& w = *it;
        const double x = std::stod(w[1]), abajo = std::stod(w[4]);
        const std::string t = w[5];
        if (t == "20" && x < 60) {
            nivel20 = true;
            EXPECT_LT(abajo + 10, banda) << "the value axis's lowest label is clear of the band";
        }
        // The band's own texts name frequencies too: only those above it count.
        // The spreadsheet writes numbers in the user's language: 446,00 in Spanish.
        if ((t.rfind("446.00", 0) == 0 || t.rfind("446,00", 0) == 0) && abajo < banda)
            ++frecuencias;
        // Each frequency label a word of its own, with room before the next one:
        // LibreOffice draws as many as fit and ignores the label spacing.
        if (std::regex_match(t, std::regex("[0-9]{3}[.,][0-9]{2}.*")) && abajo < banda && abajo > banda - 30) {
            EXPECT_TRUE(std::regex_match(t, std::regex("[0-9]{3}[.,][0-9]{2}"))) << "labels run into each other: " << t;
            if (etiquetas > 0)
                EXPECT_GE(x - fin_anterior, 3) << t << " comes right after the label before it";
            fin_anterior = std::stod(w[3]);
            ++etiquetas;
        }
    }
    EXPECT_TRUE(nivel20) << cajas;
    EXPECT_GE(frecuencias, 1) << "frequency labels under the plot";
    EXPECT_GE(etiquetas, 8) << "frequency labels, at least as many as Excel draws";
    // The page for a person to look at.
    officetest::RunTool({"pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf.string(),
                         (kvrtest::OutputDir("graphoutput") / "grafico_excel_libreoffice").string()});
}
