/*
 * Checks how InterpretarDatos turns a captured graph into texts, frequency and level points,
 * marker limits and symbol positions. Caso_Grafica builds a Grafica, a test adjusts its Captura,
 * and Decodificar then runs the decoder into a fresh DatosGrafica. The decoder also writes back
 * into the graph (Vista, Unidad) and into the global Limites_Marcador, so some tests look there
 * once the decode is done. Captured numbers are scaled integers: tuning counts 0.05 MHz for the
 * terrestrial kinds and 0.1 MHz for the satellite ones, and measured levels count tenths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graphdata/decodificador.h"
#include "platform/vcl/sysutils.h"
#include "tests/graphdata/graficas_fixture.h"

namespace {

// Handed to the decoder by the caller; it comes back as TextoMedida for TipoMedida 1.
const AnsiString Texto_Nivel = "Nivel";

// A graph to decode, with a hold trace of its own when asked.
struct Caso_Grafica {
    // Tests change g.Captura before calling Decodificar and read g again afterwards, since
    // decoding can alter Vista and Unidad.
    Grafica g;
    // Owns the samples that g.TrazaHold points to. It may be refilled in place but not resized, or
    // the pointer would dangle.
    std::vector<std::uint8_t> hold;

    // The defaults give a window that is easy to check by hand: 9000 * 0.05 = 450 MHz in the
    // centre and 8 MHz of span, so 446 to 454 MHz. Satellite cases pass their own tuning, such as
    // 12000 for 1200 MHz.
    explicit Caso_Grafica(std::uint8_t tipo, std::uint16_t span = 8, std::uint16_t sintonia = 9000, bool conHold = false)
    {
        g.Nombre = "g";
        g.Vista = "g";
        Captura_Grafica& c = g.Captura;
        // The reference of 80 is the level of a zero sample; later expectations subtract 0.312
        // from it for each unit of the sample.
        c.Tipo = tipo, c.Span = span, c.Sintonia = sintonia, c.NivelReferencia = 80;
        Copiar_Campo_Texto(c.Plan, "P");
        Copiar_Campo_Texto(c.Canal, "C");
        // Date and time are packed two decimal digits to a byte, with the year counted from 2000;
        // ByteDeTipo expects them as 07/03/2008 and 09:05.
        c.Dia = 0x07, c.Mes = 0x03, c.Anho = 0x08, c.Hora = 0x09, c.Minuto = 0x05;
        if (conHold) {
            hold.assign(Puntos_Traza, 0);
            g.TrazaHold = hold.data();
        }
    }
    // A copied g would still point at the hold samples of the first object, so copying is ruled
    // out.
    Caso_Grafica(const Caso_Grafica&) = delete;

    // Decodes g as it stands and hands the record to the caller. Each call starts from a new
    // record, so nothing carries over from one decode to the next except what the decoder changed
    // in g or in its globals.
    std::unique_ptr<DatosGrafica> Decodificar()
    {
        auto d = std::make_unique<DatosGrafica>();
        d->TextoMedida = "left over"; // every decode starts from an empty record
        InterpretarDatos(&g, *d, Texto_Nivel);
        return d;
    }
};

} // namespace

// The low four bits choose the kind: 0, 2, 8 and 10 are satellite, 1, 3, 9 and 11 terrestrial, and
// the rest show the raw tuning number. Kinds 8 to 11 also show plan and channel.
TEST(Decodificador, ByteDeTipo)
{
    // Worked rows: 0x0B with 9425 gives 9425 * 0.05 = 471.25, and 0x08 with 11778 gives 1177.8. In
    // 0xFA bits 5 to 7 hold 7, so the user band is 6, bit 4 turns SCR on and the low bits give
    // kind 10. 0x5B has bit 4 set too, but kind 11 is terrestrial and shows no SCR. A single space
    // and an empty text are different results here.
    struct {
        std::uint8_t tipo;
        std::uint16_t sintonia;
        int satelite;
        const char *frecuencia, *plan, *canal;
        int scr;
        const char *textoScr, *bandaScr, *vista;
    } casos[] = {
        {0x00, 12000, 1, "1200.0", "", "-", 0, " ", " ", "g"},
        {0x01, 9000, 0, "450.00", "", "-", 0, " ", " ", "g"},
        {0x02, 12345, 1, "1234.5", "", "-", 0, " ", " ", "g"},
        {0x03, 1, 0, "0.05", "", "-", 0, " ", " ", "g"},
        {0x04, 9000, 0, "9000", "", "-", 0, "", "", "g"},
        {0x05, 9000, 0, "9000", "", "-", 0, "", "", "g"},
        {0x06, 9000, 0, "9000", "", "-", 0, "", "", "g"},
        {0x07, 9000, 0, "9000", "", "-", 0, "", "", "g"},
        {0x08, 11778, 1, "1177.8", "P", "C", 0, " ", " ", "g"},
        {0x09, 152, 0, "7.6", "P", "C", 0, " ", " ", "g"},
        {0x0A, 15000, 1, "1500", "P", "C", 0, " ", " ", "g"},
        {0x0B, 9425, 0, "471.25", "P", "C", 0, " ", " ", "g"},
        {0x0C, 9000, 0, "9000", "", "", 0, "", "", "g"},
        {0x0D, 9000, 0, "9000", "", "", 0, "", "", "g"},
        {0x0E, 9000, 0, "9000", "", "", 0, "", "", "g"},
        {0x0F, 9000, 0, "9000", "", "", 0, "", "", "g"},
        // SCR: bit 4, user band + 1 in bits 5-7; satellite kinds only.
        {0x50, 12000, 1, "1200.0", "", "-", 1, "SCR 1", " - 1420", "SCR"},
        {0x30, 12000, 1, "1200.0", "", "-", 1, "SCR 0", " - 1680", "SCR"},
        {0xFA, 12000, 1, "1200", "P", "C", 1, "SCR 6", " - 2040", "SCR"},
        {0x98, 12000, 1, "1200", "P", "C", 1, "SCR 3", " - 1210", "SCR"},
        {0x10, 12000, 1, "1200.0", "", "-", 1, "SCR ?", " ", "SCR"}, // user band bits 0 name no band
        {0xE2, 12000, 1, "1200.0", "", "-", 0, " ", " ", "g"},
        {0x51, 9000, 0, "450.00", "", "-", 0, " ", " ", "g"},
        {0x5B, 9000, 0, "450", "P", "C", 0, " ", " ", "g"},
    };
    for (const auto& c : casos) {
        Caso_Grafica g(c.tipo, 8, c.sintonia);
        auto d = g.Decodificar();
        // The int cast matters: a std::uint8_t would be streamed as a character rather than as a
        // number.
        SCOPED_TRACE(testing::Message() << "Tipo " << int(c.tipo));
        EXPECT_EQ(d->Satelite, c.satelite);
        EXPECT_EQ(d->TextoFrecuencia, c.frecuencia);
        EXPECT_EQ(d->TextoPlan, c.plan);
        EXPECT_EQ(d->TextoCanal, c.canal);
        EXPECT_EQ(d->SCR, c.scr);
        EXPECT_EQ(d->TextoSCR, c.textoScr);
        EXPECT_EQ(d->TextoBandaSCR, c.bandaScr);
        // Vista is read from the graph, not from the record: the decoder replaces "g" by "SCR"
        // when the SCR bit counts.
        EXPECT_EQ(g.g.Vista, c.vista);
        EXPECT_EQ(d->TextoFecha, "07/03/2008");
        EXPECT_EQ(d->TextoHora, "09:05");
    }
}

// Checks the distance between points, the marker step and the ends of the trace for each span.
TEST(Decodificador, SpansYPasos)
{
    // The point step is the width over 512 points: 8 / 512 = 0.015625. Span 4095 stands for the
    // whole band, 945 MHz terrestrial (945 / 512 = 1.845703125) or 1200 MHz satellite (2.34375). A
    // span of 20 has no marker step of its own and gets 7.5 for kinds 0 and 1 but 3.375 for kinds
    // 3, 9 and 11.
    struct {
        std::uint8_t tipo;
        std::uint16_t span;
        const char* texto;
        double paso, pasoMarcador;
    } casos[] = {
        {1, 8, "8 MHz", 0.015625, 0.05},       {1, 16, "16 MHz", 0.03125, 0.1},
        {1, 32, "32 MHz", 0.0625, 0.25},       {1, 48, "48 MHz", 0.09375, 0.25},
        {1, 96, "96 MHz", 0.1875, 0.5},        {1, 192, "192 MHz", 0.375, 1.5},
        {1, 496, "496 MHz", 0.96875, 3.0},     {1, 20, "20 MHz", 0.0390625, 7.5},
        {3, 20, "20 MHz", 0.0390625, 3.375},   {9, 20, "20 MHz", 0.0390625, 3.375},
        {11, 20, "20 MHz", 0.0390625, 3.375},  {1, 4095, "FULL SPAN", 1.845703125, 3.375},
        {3, 4095, "FULL SPAN", 1.845703125, 3.375}, {9, 4095, "FULL SPAN", 1.845703125, 3.375},
        {0, 25, "25 MHz", 0.048828125, 0.125}, {0, 50, "50 MHz", 0.09765625, 0.25},
        {0, 100, "100 MHz", 0.1953125, 0.5},   {0, 200, "200 MHz", 0.390625, 1.25},
        {0, 512, "512 MHz", 1.0, 4.0},         {0, 20, "20 MHz", 0.0390625, 7.5},
        {0, 4095, "FULL SPAN", 2.34375, 7.5},  {10, 4095, "FULL SPAN", 2.34375, 7.5},
        {0x50, 8, "8 MHz", 0.015625, 0.05},
    };
    for (const auto& c : casos) {
        // Kinds 0 and 10 are the satellite ones in this table; a row with kind 2 or 8 would need
        // them added here. The mask lets 0x50 count as kind 0.
        const bool sat = (c.tipo & 0x0F) == 0 || (c.tipo & 0x0F) == 10;
        Caso_Grafica g(c.tipo, c.span, sat ? 12000 : 9000);
        auto d = g.Decodificar();
        SCOPED_TRACE(testing::Message() << "Tipo " << int(c.tipo) << " span " << c.span);
        EXPECT_EQ(d->TextoSpan, c.texto);
        EXPECT_DOUBLE_EQ(d->PasoFrecuencia, c.paso);
        EXPECT_DOUBLE_EQ(d->PasoMarcador, c.pasoMarcador);
        const double fc = sat ? 1200 : 450;
        // Half the width in MHz. Full span is centred on the tuning like any other, so it can run
        // past the band.
        const double mitad = c.span == 4095 ? (sat ? 600 : 472.5) : c.span / 2.0;
        EXPECT_DOUBLE_EQ(d->Puntos[0][0], fc - mitad);
        EXPECT_DOUBLE_EQ(d->Puntos[1][256], fc);
        // The band edges cut the initial and final frequencies but not the points. Full
        // terrestrial span at 450 MHz starts at 450 - 472.5 = -22.5, so FrecuenciaInicial becomes
        // 5, while the end at 922.5 stays below 950 and is kept.
        const double inferior = sat ? 950 : 5, superior = sat ? 2150 : 950;
        EXPECT_DOUBLE_EQ(d->FrecuenciaInicial, std::fmax(fc - mitad, inferior));
        EXPECT_DOUBLE_EQ(d->FrecuenciaFinal, std::fmin(fc + mitad, superior));
        // With the span's own marker step the marker never goes back.
        for (int i = 1; i < Puntos_Traza && c.pasoMarcador != 7.5 && c.pasoMarcador != 3.375; ++i)
            ASSERT_GE(d->Puntos[1][i], d->Puntos[1][i - 1] - 1e-9) << i;
        // The same limits are published twice, in the record and in a global. The global holds
        // those of the latest decode.
        EXPECT_EQ(d->LimitesMarcador[0], Limites_Marcador[0]);
        EXPECT_EQ(d->LimitesMarcador[1], Limites_Marcador[1]);
    }
}

// Units outside 0 to 2 fall back to dBuV, and filter bytes above 3 show as "?".
TEST(Decodificador, UnidadesYFiltros)
{
    struct {
        std::uint8_t unidad;
        const char* texto;
        double offset;
        std::uint8_t queda;
    } unidades[] = {{0, "dBuV", 0, 0}, {1, "dBmV", -60, 1}, {2, "dBm", -108.7, 2}, {3, "dBuV", 0, 0}, {255, "dBuV", 0, 0}};
    for (const auto& u : unidades) {
        Caso_Grafica g(1);
        g.g.Captura.Unidad = u.unidad;
        auto d = g.Decodificar();
        EXPECT_EQ(d->TextoUnidad, u.texto);
        EXPECT_DOUBLE_EQ(d->OffsetUnidad, u.offset);
        // The fallback is stored as 0 in the captured data itself, so the graph is not the same
        // after decoding.
        EXPECT_EQ(g.g.Captura.Unidad, u.queda) << "an unknown unit is reset in the graph";
    }
    const char* filtros[] = {"100 KHzW", "250 KHzW", "1 MHzW", "3 MHzW", "?", "?"};
    const std::uint8_t bytes[] = {0, 1, 2, 3, 4, 255};
    for (int i = 0; i < 6; ++i) {
        Caso_Grafica g(0);
        g.g.Captura.Filtro = bytes[i];
        EXPECT_EQ(g.Decodificar()->TextoRBW, filtros[i]);
    }
}

// Covers how TipoMedida gives the four raw values their meaning.
TEST(Decodificador, Medidas)
{
    // Terrestrial at 450 MHz, span 8: points 446.0 to 454.0, 64 points a MHz.
    struct {
        // Worked row for TipoMedida 4: 8980 * 0.05 = 449 MHz falls on point (449 - 446) * 64 =
        // 192, and 70 - 45.5 = 24.5 is the ratio. A position of 600 lies past the 512 points and
        // means that there is no symbol. TipoMedida 7 at 455 MHz is above the window and lands on
        // 511, and 35 MHz in the first row is below it and lands on 0.
        std::uint8_t medida;
        std::uint16_t v[4];
        const char* nombre;
        const char* textos[4];
        double valor[3];
        int simbolo[2], marca[2];
    } casos[] = {
        {0, {9010, 700, 455, 76}, "Marca", {"450.5", "35", "45.5", "7.6"}, {0, 0, 0}, {288, 0}, {600, 600}},
        {0, {9010, 0, 455, 76}, "Marca", {"450.5", "0", "45.5", "0"}, {0, 0, 0}, {288, 600}, {600, 600}},
        {1, {1, 76, 3, 4}, "Nivel", {"0", "0", "7.6", "0"}, {7.6, 0, 0}, {256, 600}, {600, 600}},
        {2, {9010, 700, 455, 4}, "V/A", {"0", "450.5", "70", "45.5"}, {70, 24.5, 45.5}, {256, 288}, {600, 600}},
        {3, {1, 700, 455, 4}, "C/N AUTO", {"0", "0", "70", "45.5"}, {70, 0, 45.5}, {256, 600}, {600, 600}},
        {4, {8980, 700, 455, 4}, "C/N", {"0", "449", "70.0", "45.5"}, {70, 24.5, 45.5}, {256, 192}, {600, 600}},
        {5, {80, 0, 612, 0}, "PW Dig.", {"8", "0", "61.2", "0"}, {0, 0, 0}, {256, 600}, {0, 511}},
        {5, {81, 0, 612, 0}, "PW Dig.", {"8.1", "0", "61.2", "0"}, {0, 0, 0}, {256, 600}, {512, 512}},
        {6, {76, 0, 300, 251}, "C/N AUTO", {"7.6", "0", "30.0", "25.1"}, {30, 0, 25.1}, {256, 600}, {497, 10}},
        {7, {76, 9100, 300, 251}, "C/N", {"7.6", "455", "30.0", "25.1"}, {30, 4.9, 25.1}, {256, 511}, {497, 10}},
        {8, {76, 9100, 300, 251}, "?", {"", "", "", ""}, {0, 0, 0}, {256, 600}, {600, 600}},
        {255, {76, 9100, 300, 251}, "?", {"", "", "", ""}, {0, 0, 0}, {256, 600}, {600, 600}},
    };
    for (const auto& c : casos) {
        Caso_Grafica g(9);
        g.g.Captura.TipoMedida = c.medida;
        for (int i = 0; i < 4; ++i)
            g.g.Captura.Valores[i] = c.v[i];
        // For TipoMedida 5 a width of 80 tenths is 8 MHz, the whole span, and marks 0 and 511; 81
        // no longer fits and gives 512 twice. For 6 and 7 a width of 7.6 MHz is 486.4 points, and
        // the marks 10 and 497 are 487 apart.
        auto d = g.Decodificar();
        SCOPED_TRACE(testing::Message() << "TipoMedida " << int(c.medida) << " V1 " << c.v[0]);
        EXPECT_EQ(d->TextoMedida, c.nombre);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d->TextoValor[i], c.textos[i]) << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(d->Valor[i], c.valor[i], 1e-9) << i;
        EXPECT_EQ(d->PosicionSimbolo[0], c.simbolo[0]);
        EXPECT_EQ(d->PosicionSimbolo[1], c.simbolo[1]);
        EXPECT_EQ(d->PosicionMarca[0], c.marca[0]);
        EXPECT_EQ(d->PosicionMarca[1], c.marca[1]);
    }
}

TEST(Decodificador, RejillaYNivelesEnSpan8)
{
    Caso_Grafica g(1, 8, 9000);
    // Neighbouring samples differ, so a level repeated from the point before shows up in the
    // checks below.
    for (int i = 0; i < Puntos_Traza; ++i)
        g.g.Captura.Traza[i] = std::uint8_t(i % 256);
    g.g.Captura.TipoMedida = 5; // no level replaces the centre
    auto d = g.Decodificar();
    EXPECT_DOUBLE_EQ(d->Puntos[0][0], 446.0);
    EXPECT_DOUBLE_EQ(d->Puntos[1][511], 454.0);
    // The exact grid rounds to tenths where the sum is not on a tenth or half tenth.
    EXPECT_DOUBLE_EQ(d->Puntos[0][32], 446.5);
    // 446 + 10 / 64 = 446.15625, which is not on a tenth or half tenth and goes to the nearest
    // tenth.
    EXPECT_NEAR(d->Puntos[0][10], 446.2, 1e-9);  // 446.15625
    EXPECT_NEAR(d->Puntos[0][9], 446.1, 1e-9);   // 446.140625
    EXPECT_NEAR(d->Puntos[0][8], 446.1, 1e-9);   // 446.125
    EXPECT_DOUBLE_EQ(d->Puntos[0][16], 446.25);  // half a tenth: kept
    // Marker frequencies go up in 0.05 MHz steps and repeat in between, with the levels.
    int pasos = 0;
    for (int i = 1; i < 256; ++i) {
        const double salto = d->Puntos[1][i] - d->Puntos[1][i - 1];
        if (salto == 0) {
            // A point that repeats the marker frequency must repeat its level too, although its
            // own sample is different.
            EXPECT_EQ(d->Puntos[2][i], d->Puntos[2][i - 1]) << i;
        } else {
            EXPECT_NEAR(salto, 0.05, 1e-9) << i;
            // A sample of 100 gives 80 - 31.2 = 48.8.
            EXPECT_NEAR(d->Puntos[2][i], 80 - (i % 256) * 0.312, 1e-9) << i;
            ++pasos;
        }
    }
    // The first half covers about 4 MHz, nearly 80 steps of 0.05. Without this check the loop
    // would also pass if the marker frequency stayed still.
    EXPECT_GT(pasos, 70);
    EXPECT_DOUBLE_EQ(d->Puntos[2][0], 80);
    EXPECT_EQ(d->LimitesMarcador[0], 0);
    EXPECT_EQ(d->LimitesMarcador[1], 511);

    Caso_Grafica fondo(1, 8, 9000);
    std::fill(std::begin(fondo.g.Captura.Traza), std::end(fondo.g.Captura.Traza), 255);
    // The largest sample, 255 * 0.312 = 79.56 below the reference. Point 300 is clear of the
    // centre, which a measured level may replace.
    EXPECT_NEAR(fondo.Decodificar()->Puntos[2][300], 80 - 79.56, 1e-9);
}

// Checks that the marker is kept to the points inside the band, with the fallbacks for traces that
// have no such points or no band.
TEST(Decodificador, LimitesDeBanda)
{
    {   // full terrestrial span at 100 MHz: starts at -372.5, the marker range begins at 5 MHz
        Caso_Grafica g(1, 4095, 2000);
        auto d = g.Decodificar();
        EXPECT_DOUBLE_EQ(d->Puntos[1][0], -372.5);
        const int primero = d->LimitesMarcador[0];
        EXPECT_EQ(primero, Limites_Marcador[0]);
        EXPECT_GT(primero, 0);
        // Equality is exact, although whole steps of 3.375 MHz from -372.5 pass over 5: 111 steps
        // give 2.125 and 112 give 5.5.
        EXPECT_EQ(d->Puntos[1][primero], 5.0);
        EXPECT_LT(d->Puntos[1][primero - 1], 5.0);
        EXPECT_EQ(d->LimitesMarcador[1], 511);
        EXPECT_DOUBLE_EQ(d->FrecuenciaInicial, 5);
        EXPECT_DOUBLE_EQ(d->FrecuenciaFinal, 572.5);
    }
    {   // full satellite span at 2000 MHz: the top is cut at 2150
        Caso_Grafica g(0, 4095, 20000);
        auto d = g.Decodificar();
        const int ultimo = d->LimitesMarcador[1];
        EXPECT_LT(ultimo, 511);
        // 20000 * 0.1 = 2000 MHz, so the trace runs from 1400 to 2600, and 100 marker steps of 7.5
        // from 1400 land on 2150.
        EXPECT_EQ(d->Puntos[1][ultimo], 2150.0);
        EXPECT_GT(d->Puntos[1][ultimo + 1], 2150.0);
        EXPECT_DOUBLE_EQ(d->FrecuenciaFinal, 2150);
    }
    {   // no point inside the band: the whole trace stays reachable
        // Tuning 0 with span 8 covers -4 to 4 MHz, below the 5 MHz edge.
        Caso_Grafica g(1, 8, 0);
        auto d = g.Decodificar();
        EXPECT_EQ(d->LimitesMarcador[0], 0);
        EXPECT_EQ(d->LimitesMarcador[1], 511);
    }
    {   // a kind without band: no clipping at all
        Caso_Grafica g(4, 4095, 2000);
        auto d = g.Decodificar();
        EXPECT_EQ(d->Satelite, 0);
        EXPECT_EQ(d->LimitesMarcador[0], 0);
        EXPECT_EQ(d->LimitesMarcador[1], 511);
        // Kind 4 still scales its tuning by 0.05 for the points: 100 - 472.5 = -372.5, left uncut.
        EXPECT_DOUBLE_EQ(d->FrecuenciaInicial, -372.5);
    }
}

TEST(Decodificador, SimbolosCercaDelFinalNoSalenDeLaTraza)
{
    // Span 96 at 450 MHz: 497.95 MHz falls at r = 511.73, which would be point 512.
    Caso_Grafica g(1, 96, 9000);
    g.g.Captura.TipoMedida = 0;
    g.g.Captura.Valores[0] = 9959;
    g.g.Captura.Valores[1] = 9959;
    g.g.Captura.Valores[2] = 400;
    g.g.Captura.Valores[3] = 300;
    // Both markers share a frequency, so both write point 511, and the level left there is that of
    // the second, 300 tenths, not the 40 of the first.
    auto d = g.Decodificar();
    EXPECT_EQ(d->PosicionSimbolo[0], 511);
    EXPECT_EQ(d->PosicionSimbolo[1], 511);
    EXPECT_DOUBLE_EQ(d->Puntos[1][511], 497.95);
    EXPECT_DOUBLE_EQ(d->Puntos[2][511], 30);

    // TipoMedida 4 places its second symbol from Valores[0], and that path must stay inside the
    // trace as well.
    Caso_Grafica v(1, 96, 9000);
    v.g.Captura.TipoMedida = 4;
    v.g.Captura.Valores[0] = 9959;
    EXPECT_EQ(v.Decodificar()->PosicionSimbolo[1], 511);
}

// Kind 11 carries a hold trace, and Vista decides which trace the measure belongs to: "con" puts
// the measured level into the hold points, "sin" leaves them alone.
TEST(Decodificador, TrazaHoldConYSin)
{
    // With "con", TipoMedida 2 gives level 70, ratio 24.5 and noise 45.5. With "sin" the second
    // value is the trace level at the noise point, 80 - 10 * 0.312 = 76.88, and the third is the
    // difference, 70 - 76.88 = -6.88. TipoMedida 3 keeps its captured 45.5 in either view.
    struct {
        std::uint8_t medida;
        const char* vista;
        double valor0, valor1, valor2;
        const char* texto2;
        double hold256;
    } casos[] = {
        // Levels: reference 80, trace sample 10 everywhere (76.88), hold sample 20
        // (73.76). The centre point of the trace already holds the measured level.
        {1, "con", 70, 0, 0, "70", 70},
        {1, "sin", 70, 0, 0, "70.0", 73.76},
        {2, "con", 70, 24.5, 45.5, "70", 70},
        {2, "sin", 70, 76.88, 70 - 76.88, "70.0", 73.76},
        {4, "sin", 70, 76.88, 70 - 76.88, "70.0", 73.76},
        {3, "sin", 70, 0, 45.5, "70", 73.76},
    };
    for (const auto& c : casos) {
        Caso_Grafica g(11, 8, 9000, true);
        g.g.Vista = c.vista;
        std::fill(std::begin(g.g.Captura.Traza), std::end(g.g.Captura.Traza), 10);
        std::fill(g.hold.begin(), g.hold.end(), 20);
        g.g.Captura.TipoMedida = c.medida;
        g.g.Captura.Valores[0] = c.medida == 1 ? 1 : 9010;
        g.g.Captura.Valores[1] = 700;
        g.g.Captura.Valores[2] = 455;
        auto d = g.Decodificar();
        SCOPED_TRACE(testing::Message() << int(c.medida) << " " << c.vista);
        EXPECT_NEAR(d->Valor[0], c.valor0, 1e-9);
        EXPECT_NEAR(d->Valor[1], c.valor1, 1e-9);
        EXPECT_NEAR(d->Valor[2], c.valor2, 1e-9);
        EXPECT_EQ(d->TextoValor[2], c.texto2);
        EXPECT_NEAR(d->Puntos[3][256], c.hold256, 1e-9);
        // Point 100 is away from the measured points and must keep the plain hold level, 80 - 20 *
        // 0.312 = 73.76.
        EXPECT_NEAR(d->Puntos[3][100], 73.76, 1e-9);
    }

    // With a hold trace the marker level goes to the hold points; "sin" reads the trace.
    Caso_Grafica m(3, 8, 9000, true);
    m.g.Vista = "sin";
    std::fill(std::begin(m.g.Captura.Traza), std::end(m.g.Captura.Traza), 10);
    m.g.Captura.Valores[0] = 9010;
    m.g.Captura.Valores[2] = 455;
    auto d = m.Decodificar();
    // 9010 is 450.5 MHz, and 4.5 MHz above the start of the window is point 4.5 * 64 = 288.
    EXPECT_EQ(d->PosicionSimbolo[0], 288);
    EXPECT_DOUBLE_EQ(d->Puntos[3][288], 45.5);
    EXPECT_NEAR(d->Puntos[2][288], 76.88, 1e-9);
    EXPECT_EQ(d->TextoValor[2], "76.9");
}

// Each byte is read as high digit * 10 + low digit without a check: 0x1F gives 10 + 15 = 25.
TEST(Decodificador, FechasYRedondeos)
{
    struct {
        std::uint8_t dia, mes, anho, hora, minuto;
        const char *fecha, *hora_texto;
    } fechas[] = {
        {0x07, 0x03, 0x08, 0x09, 0x05, "07/03/2008", "09:05"},
        {0x31, 0x12, 0x10, 0x23, 0x59, "31/12/2010", "23:59"},
        {0x01, 0x01, 0x00, 0x00, 0x00, "01/01/2000", "00:00"},
        {0x1F, 0x01, 0x99, 0x00, 0x00, "25/01/2099", "00:00"}, // nibbles above 9 as they are
    };
    for (const auto& f : fechas) {
        Caso_Grafica g(1);
        Captura_Grafica& c = g.g.Captura;
        c.Dia = f.dia, c.Mes = f.mes, c.Anho = f.anho, c.Hora = f.hora, c.Minuto = f.minuto;
        EXPECT_EQ(CalculaFecha(&g.g), f.fecha);
        EXPECT_EQ(CalculaHora(&g.g), f.hora_texto);
    }
    // The readouts round ties away from zero and show 15 significant digits.
    EXPECT_EQ(FormatFloat("0.0", 1000.25), "1000.3");
    // 76 * 0.1 lies a hair above 7.6 in binary; 15 digits hide the difference.
    EXPECT_EQ(FloatToStr(76 * 0.1), "7.6");
}

// A null graph must not leave old texts behind: the record is emptied before the decoder gives up.
TEST(Decodificador, SinGraficaDejaElRegistroVacio)
{
    auto d = std::make_unique<DatosGrafica>();
    d->TextoMedida = "left over";
    InterpretarDatos(nullptr, *d, Texto_Nivel);
    EXPECT_EQ(d->TextoMedida, "");
}

// compara takes the step, the previous marker frequency and the wanted one, and either stays or
// moves up one step, whichever is nearer. For 446.03 the distances are 0.03 and 0.02, so it moves.
TEST(Decodificador, Compara)
{
    EXPECT_DOUBLE_EQ(compara(0.05, 446.0, 446.03), 446.05);
    EXPECT_DOUBLE_EQ(compara(0.05, 446.0, 446.02), 446.0);
    EXPECT_DOUBLE_EQ(compara(0.05, 446.0, 446.025), 446.0); // equal distance keeps the previous
}
