// The plot's geometry and drawing, without a window.
#include <gtest/gtest.h>

#include <cstring>

#include "graphviewer/globales.h"
#include "graphviewer/trazado.h"
#include "tests/support/test_support.h"

namespace {

// Counts the exact matches in one column. Dotted lines need this, since a single probed pixel
// might fall in a gap.
int Pixeles_Columna(TCanvas* c, int x, TColor color)
{
    int n = 0;
    for (int y = 0; y < Alto_Trazado; ++y)
        n += c->GetPixel(x, y) == color;
    return n;
}

// An off-screen canvas of the full plot size, so that the last column and row can be read back as
// well.
struct Lienzo {
    TBitmap bmp;
    Lienzo() { bmp.SetSize(Ancho_Trazado, Alto_Trazado); }
    TCanvas* c() { return bmp.Canvas(); }
};

} // namespace

TEST(Trazado, SampleRows)
{
    // The row is the sample times 3/2, rounded down: 3 gives 4.5 and so 4, 191 gives 286.5 and so
    // 286, and 255 gives 382.
    const std::pair<int, int> casos[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {191, 286}, {192, 288}, {255, 382}};
    for (const auto& [muestra, fila] : casos)
        EXPECT_EQ(Fila_Muestra(std::uint8_t(muestra)), fila) << muestra;
}

TEST(Trazado, MarkColumnsAndMarkerRange)
{
    // The pair 600, 600 becomes a single centre column, whereas 512, 512 is kept although it lies
    // one past the last column, 511.
    EXPECT_EQ(Columnas_Marcas({600, 600}), std::vector<int>{256});
    EXPECT_EQ(Columnas_Marcas({0, 511}), (std::vector<int>{0, 511}));
    EXPECT_EQ(Columnas_Marcas({512, 512}), (std::vector<int>{512, 512}));
    const std::int32_t limites[2] = {20, 400};
    // Both limits belong to the range: 20 stays 20, 5 is raised to it and 511 is lowered to 400.
    EXPECT_EQ(Limitar_Marcador(5, limites), 20);
    EXPECT_EQ(Limitar_Marcador(20, limites), 20);
    EXPECT_EQ(Limitar_Marcador(200, limites), 200);
    EXPECT_EQ(Limitar_Marcador(511, limites), 400);
    const auto arriba = Triangulo_Superior(100);
    EXPECT_EQ(arriba[0].x, 100);
    EXPECT_EQ(arriba[0].y, 10);
    EXPECT_EQ(arriba[1].x, 95);
    EXPECT_EQ(arriba[2].x, 105);
    const auto abajo = Triangulo_Inferior(100);
    EXPECT_EQ(abajo[0].y, 0);
    EXPECT_EQ(abajo[1].y, 10);
    // A symbol sits with its bottom on the sample, centred on the point.
    const TPoint s = Lugar_Simbolo(15, 16, 256, 3, 12, 18);
    EXPECT_EQ(s.x, 15 + 256 - 6);
    // Sample 3 falls on row 4, so a symbol 18 high starts at 16 + 4 - 18 = 2; half its width of 12
    // is the 6 taken off above.
    EXPECT_EQ(s.y, 16 + 4 - 18);
}

TEST(Trazado, DrawsTraceHoldMarksAndMarker)
{
    std::uint8_t traza[Puntos_Traza], hold[Puntos_Traza];
    std::memset(traza, 100, sizeof traza);  // row 150
    std::memset(hold, 20, sizeof hold);     // row 30
    Datos_Trazado d;
    d.Traza = traza;
    d.TrazaHold = hold;
    d.Marcador = 300;
    Lienzo l;
    Dibujar_Trazado(l.c(), d);
    l.bmp.SaveToFile((kvrtest::OutputDir("graphviewer") / "trazado.png").string());
    // Column 100 is clear of the marker at 300 and the centre mark at 256, so neither covers the
    // rows probed here.
    EXPECT_EQ(l.c()->GetPixel(100, 150), TColor(0xF0FBFF));
    EXPECT_EQ(l.c()->GetPixel(100, 30), Paleta_Colores[9]);
    EXPECT_EQ(l.c()->GetPixel(100, 100), clBlack);
    EXPECT_EQ(l.c()->GetPixel(100, 48), Paleta_Colores[0]);  // grid
    EXPECT_EQ(l.c()->GetPixel(300, 200), Paleta_Colores[6]); // marker
    // "No mark" draws one dotted line at the centre.
    const int puntos = Pixeles_Columna(l.c(), 256, Paleta_Colores[1]);
    // The two bounds show dots: a solid line would fill nearly the whole column, which has more
    // than 382 rows.
    EXPECT_GT(puntos, 40);
    EXPECT_LT(puntos, 250);

    // An SCR capture has its own colour; no hold; marks at the edges; 512 is not seen.
    struct Caso {
        int marcas[2];
        // Columns that must show a dotted line, and columns that must show not one pixel of it.
        std::vector<int> conPuntos, sinPuntos;
    };
    // Column 256 stays empty in both cases, so the centre line does not come back when the marks
    // are at the edges or out of sight.
    const Caso casos[] = {{{0, 511}, {0, 511}, {256}}, {{512, 512}, {}, {0, 256, 511}}};
    for (const Caso& c : casos) {
        Datos_Trazado s;
        s.Traza = traza;
        s.SCR = true;
        s.PosicionMarca[0] = c.marcas[0];
        s.PosicionMarca[1] = c.marcas[1];
        s.Marcador = 300;
        Lienzo x;
        Dibujar_Trazado(x.c(), s);
        EXPECT_EQ(x.c()->GetPixel(100, 150), TColor(0xF0CAA6));
        // Without a hold trace the row where it was drawn above keeps the background.
        EXPECT_EQ(x.c()->GetPixel(100, 30), clBlack);
        for (int col : c.conPuntos)
            EXPECT_GT(Pixeles_Columna(x.c(), col, Paleta_Colores[1]), 40) << col;
        for (int col : c.sinPuntos)
            EXPECT_EQ(Pixeles_Columna(x.c(), col, Paleta_Colores[1]), 0) << col;
    }
}

TEST(Trazado, ReadoutFormatsByBandAndUnit)
{
    DatosGrafica d;
    d.Puntos[1][10] = 1550.04;
    d.Puntos[2][10] = 70.25;
    d.Puntos[3][10] = 60;
    d.OffsetUnidad = -60;
    d.TextoUnidad = "dBmV";
    d.Satelite = 1;
    // The offset is added before rounding: 70.25 - 60 = 10.25 reads 10.3, and the hold 60 - 60
    // reads 0.0. With Satelite set the frequency has one decimal, otherwise two.
    Lectura_Marcador l = Leer_Marcador(d, 10);
    EXPECT_EQ(l.Frecuencia, AnsiString("1550.0 MHz"));
    EXPECT_EQ(l.Nivel, AnsiString("10.3 dBmV"));
    EXPECT_EQ(l.NivelHold, AnsiString("0.0 dBmV"));
    d.Satelite = 0;
    EXPECT_EQ(Leer_Marcador(d, 10).Frecuencia, AnsiString("1550.04 MHz"));
}
