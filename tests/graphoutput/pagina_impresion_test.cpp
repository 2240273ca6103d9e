/*
 * Checks the page layout in three ways: the computed measures for several resolutions, the bottom
 * bar on a bitmap, and the header, installer block and file line in a real PDF. All the drawing
 * functions take the Formato_Pagina worked out first. Those that print text blocks return the
 * height at which the next one goes, so they are called from top to bottom. The PDF test compares
 * word boxes, in points, with positions computed in device pixels.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>

#include "graphoutput/pagina_impresion.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/printers.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Palabra {
    std::string texto;
    double x, y; // top left, in points
};

// The words of a PDF page with their boxes, as pdftotext -bbox gives them.
std::vector<Palabra> Palabras_Pdf(const fs::path& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
    // When the tool is missing or takes longer than 30 seconds the list is empty, and the caller
    // reports it.
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The groups are x, y and the word. The right and bottom edges are matched but not kept. The
    // expression is static so that it is built once.
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<Palabra> v;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        v.push_back({m.captured(3).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return v;
}

// Gives the first word that matches exactly, or null. The pointer goes into the vector, so it is
// valid only while that vector lives unchanged.
const Palabra* Buscar(const std::vector<Palabra>& v, const std::string& t)
{
    for (const Palabra& p : v)
        if (p.texto == t)
            return &p;
    return nullptr;
}

// Entry 1 of both lists is left empty on purpose: the line after it shows whether a blank entry
// still takes up its row.
Datos_Cabecera Cabecera_Prueba()
{
    Datos_Cabecera d;
    d.Empresa[0] = "Antenas";
    d.Empresa[2] = "Calle";
    d.Instalador[0] = "Instalador";
    d.Instalador[2] = "Registro";
    d.Fecha.Year = 2026, d.Fecha.Month = 3, d.Fecha.Day = 7;
    return d;
}

} // namespace

TEST(FormatoPagina, EscalaYMargenesPorResolucion)
{
    struct {
        int dpi, offset;
        int escala;
        float margen;
    } casos[] = {
        {72, 0, 0, 0}, {96, 0, 1, 0}, {150, 0, 1, 0}, {300, 0, 3, 0}, {600, 0, 7, 0}, {1200, 0, 14, 0},
        // A physical offset of 100 px at 600 dpi is 4.2 mm, taken as 5.
        {600, 100, 7, 5},
    };
    // The offset case works out as 100 / 600 * 25.4 = 4.23 mm. Without an offset the margin is 0.
    // At 72 dpi the scale is 0, so the graph width and block height are expected to be 0 too; at
    // 300 dpi they are 1536 and 1119.
    for (const auto& c : casos) {
        const Formato_Pagina f = Calcular_Formato_Pagina(c.dpi, c.dpi, int(8.27 * c.dpi), int(11.69 * c.dpi), c.offset,
                                                         c.offset);
        EXPECT_EQ(f.Escala, c.escala) << c.dpi;
        EXPECT_EQ(f.MargenX, c.margen) << c.dpi;
        EXPECT_EQ(f.DerechaGrafica - f.IzquierdaGrafica, 512.0f * c.escala);
        EXPECT_EQ(f.AltoBloque, 373.0f * c.escala);
    }
}

TEST(PaginaImpresion, BarraInferiorSoloPorEncimaDelPie)
{
    const Formato_Pagina f = Calcular_Formato_Pagina(96, 96, 794, 1123, 0, 0);
    const int limite = int(f.LimiteContenido);
    const int mm = int(f.PuntosMMY);
    struct {
        int y;
        int fondo; // last row of the bar, or -1 when none is drawn
    } casos[] = {
        {500, int(500 + 5 * f.PuntosMMY) - 1},
        {limite - 2 * mm, int(f.LimiteContenido - f.PuntosMMY) - 1}, // cut 1 mm above the footer line
        {limite + 1, -1},
    };
    // Each case draws on a fresh white bitmap, so a bar left by the case before cannot be taken
    // for this one.
    for (const auto& c : casos) {
        TBitmap b;
        b.SetSize(794, 1123);
        TCanvas* cv = b.Canvas();
        cv->Brush->Color = clWhite;
        cv->FillRect(TRect(0, 0, 794, 1123));
        Imprimir_Barra_Inferior(cv, f, c.y);
        const int x = 300;
        if (c.fondo < 0) {
            for (int y = c.y; y < 1123; ++y)
                ASSERT_EQ(cv->GetPixel(x, y), clWhite) << y;
        } else {
            // The first and last rows of the bar must be grey and the row below it white, which
            // fixes its height to the pixel.
            EXPECT_EQ(cv->GetPixel(x, c.y), 0x808080) << c.y;
            EXPECT_EQ(cv->GetPixel(x, c.fondo), 0x808080) << c.y;
            EXPECT_EQ(cv->GetPixel(x, c.fondo + 1), clWhite) << c.y;
        }
    }
}

TEST(PaginaImpresion, CabeceraInstaladorYLineaDeFicheroEnPdf)
{
    kvrtest::TempDir dir;
    const fs::path pdf = kvrtest::OutputDir("graphoutput") / "pagina_impresion.pdf";
    TPrinter impresora;
    impresora.SetOutputFile(pdf.string());
    impresora.BeginDoc();
    TCanvas* c = impresora.Canvas();
    const Formato_Pagina f = Calcular_Formato_Pagina(&impresora);
    // At 600 dpi a pixel is 0.12 points.
    const double pt = 72.0 / c->Dpi(); // points per device pixel
    // The canvas starts at the printable area; the PDF at the paper's corner.
    const double ox = GetDeviceCaps(impresora.Handle, PHYSICALOFFSETX);
    const double oy = GetDeviceCaps(impresora.Handle, PHYSICALOFFSETY);

    const Datos_Cabecera d = Cabecera_Prueba();
    // Each call gets the height returned by the one before, so a change in one block moves those
    // below it.
    const int y0 = Imprimir_Cabecera_Pagina(c, f, "Pagina 1", d);
    const int y1 = Imprimir_Datos_Instalador(c, y0, f, "Instalador:", d);
    const int y2 = Imprimir_Linea_Etiqueta(c, f, "muestra.ggr", y1, "Fichero", "Descarga 01/01/2025");
    Imprimir_Barra_Inferior(c, f, y2 + 200);
    Imprimir_Barras_Laterales(c, f, y2, y2 + 200);
    // A second page without company or installer data.
    impresora.NewPage();
    Datos_Cabecera vacia;
    vacia.Fecha = d.Fecha;
    const int z0 = Imprimir_Cabecera_Pagina(c, f, "Pagina 2", vacia);
    // Without installer data nothing is taken from the page: the height comes back unchanged.
    EXPECT_EQ(Imprimir_Datos_Instalador(c, z0, f, "Instalador:", vacia), z0);
    impresora.EndDoc();
    EXPECT_GT(y1, y0);
    EXPECT_GT(y2, y1);

    const std::vector<Palabra> w = Palabras_Pdf(pdf);
    ASSERT_FALSE(w.empty()) << "pdftotext gave nothing";
    // Takes canvas pixels, adds the unprintable border and converts to points. A missing word ends
    // only this lambda, so the other positions are still checked.
    auto cerca = [&](const std::string& t, double x, double y) {
        const Palabra* p = Buscar(w, t);
        ASSERT_TRUE(p) << t;
        EXPECT_NEAR(p->x, (x + ox) * pt, 1.5) << t;
        EXPECT_NEAR(p->y, (y + oy) * pt, 3) << t; // the word box starts a little below the text cell
    };
    // Height of a 9 point font in pixels, 75 at 600 dpi. Each company line takes that plus 20, so
    // "Calle", at index 2, is 190 pixels below the first line.
    const double h9 = std::abs(MulDiv(9, c->Dpi(), 72));
    cerca("Antenas", std::trunc(5 * f.PuntosMMX + f.IzquierdaEmpresa), std::trunc(f.ArribaEmpresa + 3 * f.PuntosMMY));
    cerca("Calle", std::trunc(5 * f.PuntosMMX + f.IzquierdaEmpresa),
          std::trunc(2 * (h9 + 20) + f.ArribaEmpresa + 3 * f.PuntosMMY));
    cerca("07/03/2026", std::trunc(f.XFecha), std::trunc(f.LineaPie));
    cerca("Instalador:", std::trunc(f.IzquierdaCabecera + f.PuntosMMX), y0);
    cerca("Fichero:", std::trunc(f.PuntosMMX + f.IzquierdaCabecera), std::trunc(y1 + 3 * f.PuntosMMY));
    EXPECT_TRUE(Buscar(w, "muestra.ggr"));
    EXPECT_TRUE(Buscar(w, "Registro"));
    // The page label at XPagina on both pages; page 2 has no company lines.
    int paginas = 0;
    // The word list holds both pages one after the other, so the label must turn up twice, while
    // the company name may appear only once.
    for (const Palabra& p : w)
        if (p.texto == "Pagina") {
            ++paginas;
            EXPECT_NEAR(p.x, (f.XPagina + ox) * pt, 1.5);
        }
    EXPECT_EQ(paginas, 2);
    int antenas = 0;
    for (const Palabra& p : w)
        antenas += p.texto == "Antenas";
    EXPECT_EQ(antenas, 1);

    // Leaves a picture of page 1 beside the PDF for looking at. Only a tool that cannot start
    // matters here; other exit codes are not examined.
    const int pdftoppm = QProcess::execute(
        "pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", QString::fromStdString(pdf.string()),
                     QString::fromStdString((pdf.parent_path() / "pagina_impresion").string())});
    kvrtest::ToolMissing(pdftoppm != -2, "pdftoppm"); // -2: it could not start
}
