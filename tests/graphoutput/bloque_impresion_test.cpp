/*
 * Tests the printing of a LOG's heading, description and graph blocks, on a bitmap and in a PDF.
 * The printing functions take the y where they start and return the y where the next piece begins,
 * so the tests can chain them or compare positions. Impresion prepares the page format, labels and
 * colours, and Decodificar must interpret a graph before ImprimirGrafica can draw it. The PDF is
 * read back as text through the external tool pdftotext.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <memory>

#include "graphoutput/bloque_impresion.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/sysutils.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/graphoutput/graphoutput_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace gotest;

namespace {

Impresion_Graficas Impresion(const Formato_Pagina& f, bool color = true)
{
    Impresion_Graficas p;
    p.Formato = f;
    // Numbered labels "R0:" to "R12:" let a search in the printed text tell which of them was
    // used.
    for (int i = 0; i < 13; ++i)
        p.Textos.TextosFijos[i] = "R" + IntToStr(i) + ":";
    p.Textos.TextosFijos2 = "Nivel";
    // The VA and CN labels differ so that the page shows which pair the block chose.
    p.Textos.TextosFijos13_VA = "FrecVA:", p.Textos.TextosFijos14_VA = "NivVA:";
    p.Textos.TextosFijos13_CN = "FrecCN:", p.Textos.TextosFijos14_CN = "NivCN:";
    p.Textos.Terrestre = "Terrestre", p.Textos.Satelite = "Satelite";
    p.Textos.Continuacion = "(cont.)";
    p.Textos.AnsiFechaHora = "Fecha", p.Textos.AnsiFechaHora_cont = "Hora";
    p.Textos.Grafica = "Grafica", p.Textos.Descripcion = "Descripcion";
    std::copy(std::begin(Paleta_Programa), std::end(Paleta_Programa), p.Paleta);
    p.Colores = Colores_Modo(color, Paleta_Programa);
    return p;
}

std::unique_ptr<DatosGrafica> Decodificar(Grafica& g)
{
    auto d = std::make_unique<DatosGrafica>();
    InterpretarDatos(&g, *d, "Nivel");
    return d;
}

// The final "-" sends the text to standard output, and -layout keeps pieces printed side by side
// on one line, which the searches for longer strings rely on. The wait is limited to 30 seconds;
// if the tool can't start, the result is an empty string.
std::string Texto_Pdf(const fs::path& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

} // namespace

TEST(BloqueImpresion, DescripcionSoloConLineasPresentes)
{
    TBitmap b;
    b.SetSize(800, 600);
    const Impresion_Graficas p = Impresion(Calcular_Formato_Pagina(96, 96, 794, 1123, 0, 0));
    LOG vacio;
    // Three contents that count as no line: "\n", "0" and "". With nothing to print, the returned
    // y must equal the one passed in.
    vacio.Descripcion[0] = "\n", vacio.Descripcion[1] = "0", vacio.Descripcion[2] = "";
    EXPECT_EQ(Imprimir_Descripcion(b.Canvas(), p, vacio, 100), 100);
    LOG una;
    una.Descripcion[1] = "Azotea";
    EXPECT_GT(Imprimir_Descripcion(b.Canvas(), p, una, 100), 100);
}

TEST(BloqueImpresion, LaTrazaNoSaleDelBloque)
{
    // Samples of 255 lie far below the plot; nothing of them shows under the block.
    // A 300 dpi page, with the bitmap's own smaller fonts.
    const Formato_Pagina f = Calcular_Formato_Pagina(300, 300, 2480, 1800, 0, 0);
    Impresion_Graficas p = Impresion(f);
    // Kind 0x03 brings a hold trace, which the fill below writes to without a null check.
    // Liberar_Grafica is the deleter, so the graph is released even when an ASSERT leaves the test
    // early.
    std::unique_ptr<Grafica, void (*)(Grafica*)> g(Crear_Grafica("G", {.tipo = 0x03}), Liberar_Grafica);
    std::fill(std::begin(g->Captura.Traza), std::end(g->Captura.Traza), 255);
    std::fill(g->TrazaHold, g->TrazaHold + Puntos_Traza, 255);
    auto d = Decodificar(*g);
    TBitmap b;
    b.SetSize(2480, 1800);
    TCanvas* c = b.Canvas();
    c->Brush->Color = clWhite;
    // Painted white first, so that any other colour found later is ink from the block.
    c->FillRect(TRect(0, 0, 2480, 1800));
    const int fin = ImprimirGrafica(c, p, 50, *g, *d);
    // Guarantees that at least 300 of the 1800 rows remain below the block; otherwise the scan
    // could pass without looking at anything.
    ASSERT_LT(fin, 1500);
    // Every row is scanned but only one column in seven, which still catches any horizontal run of
    // seven pixels inside the plot's width.
    for (int y = fin; y < 1800; ++y)
        for (int x = int(f.IzquierdaGrafica); x < int(f.DerechaGrafica); x += 7)
            ASSERT_EQ(c->GetPixel(x, y), clWhite) << x << "," << y;
}

TEST(BloqueImpresion, PaginaConBloquesEnPdf)
{
    const fs::path pdf = kvrtest::OutputDir("graphoutput") / "bloque_impresion.pdf";
    TPrinter impresora;
    impresora.SetOutputFile(pdf.string());
    impresora.BeginDoc();
    TCanvas* c = impresora.Canvas();
    Impresion_Graficas p = Impresion(Calcular_Formato_Pagina(&impresora));
    Datos_Cabecera cab;
    cab.Empresa[0] = "Antenas";
    // Differs from the 2008 date sought below, so a match there can't come from the page header.
    cab.Fecha.Year = 2026, cab.Fecha.Month = 3, cab.Fecha.Day = 7;

    // Raw frequencies are in twentieths of a MHz and levels in tenths of a dB: 8960 / 20 prints as
    // "448 MHz" and 500 / 10 as "50.0 dBuV".
    struct Caso {
        const char* nombre;
        Datos_Grafica d;
        std::vector<std::string> textos; // expected on the page
    } casos[] = {
        {"marca", {.medida = 0, .valores = {8960, 9040, 500, 450}}, {"448 MHz", "50.0 dBuV", "452 MHz", "45.0 dBuV"}},
        {"va", {.tipo = 0x03, .medida = 2, .valores = {9040, 700, 650, 0}}, {"V/A", "65.0 dB", "FrecVA:", "NivVA:"}},
        // A view named like the hold choice but without a hold trace.
        {"con", {.medida = 1, .valores = {0, 600, 0, 0}}, {"Nivel", "60.0 dBuV", "SP 8 MHz"}},
        // A kind the decoder gives no values: printed without measurement.
        {"raro", {.medida = 9, .valores = {1, 2, 3, 4}}, {"Grafica raro"}},
    };
    LOG log;
    log.Nombre = "LOG1";
    log.Descripcion[0] = "Azotea";
    log.Descripcion[1] = "\n";
    log.Descripcion[2] = "Portal";
    int pagina = 0;
    int y = 0;
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        {
            // BeginDoc has already opened the first page, so a new one is needed only from the
            // second graph on.
            if (i > 0)
                impresora.NewPage();
            ++pagina;
            y = Imprimir_Cabecera_Pagina(c, p.Formato, "Pagina " + IntToStr(pagina), cab);
            // The last argument marks a continuation: later pages must show "LOG1(cont.)", and the
            // description is printed on the first page alone.
            y = ImprimirLOG(c, p, y, log, i > 0);
            if (i == 0)
                y = Imprimir_Descripcion(c, p, log, y);
        }
        std::unique_ptr<Grafica, void (*)(Grafica*)> g(Crear_Grafica(casos[i].nombre, casos[i].d), Liberar_Grafica);
        auto d = Decodificar(*g);
        // The side bars run from the top of the block to its end, so the start is saved before y
        // moves on.
        const int top = y;
        y = ImprimirGrafica(c, p, y, *g, *d);
        Imprimir_Barra_Inferior(c, p.Formato, y);
        Imprimir_Barras_Laterales(c, p.Formato, top, y);
        y += int(5 * p.Formato.PuntosMMY);
    }
    // Completes the PDF, so it has to come before pdftotext opens the file.
    impresora.EndDoc();

    const std::string texto = Texto_Pdf(pdf);
    // Texts are sought in the whole document, not on the page of their own case.
    for (const Caso& k : casos)
        for (const std::string& t : k.textos)
            EXPECT_NE(texto.find(t), std::string::npos) << k.nombre << ": " << t;
    for (const char* t : {"TZEO:", "LOG1(cont.)", "Azotea", "Portal", "Fecha 07/03/2008 Hora 09:05", "450.00", "80", "60",
                          "40", "R1:", "Terrestre"})
        EXPECT_NE(texto.find(t), std::string::npos) << t;
    // Renders page 1 as a PNG next to the PDF, for viewing; its pixels aren't compared.
    const int pdftoppm = QProcess::execute(
        "pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", QString::fromStdString(pdf.string()),
                     QString::fromStdString((pdf.parent_path() / "bloque_impresion").string())});
    kvrtest::ToolMissing(pdftoppm != -2, "pdftoppm"); // -2: it could not start
}
