// The pass and fail limits of the result lists, just below, on and above each bound.
#include <gtest/gtest.h>

#include "ictwizard/tablas_limites.h"
#include "ictwizard/tablas_tomas.h"

namespace {

// Short names keep each table row on one line; they stand for the marks for pass, fail and no mark
// that the functions under test return.
constexpr int P = Marca_Pasa, F = Marca_Falla, X = Marca_Ninguna;

// The value is a text, as in the result lists, because reading it is part of what is tested:
// "60,5" and ">130.0" must end up with no mark rather than with a wrong number.
struct CasoNivel {
    Limite limite;
    const char* valor;
    int marca;
};

class Limites : public ::testing::TestWithParam<CasoNivel> {};

TEST_P(Limites, MarkOfTheValue)
{
    const CasoNivel c = GetParam();
    // The message shows the text but not the limit, and "70.0" stands under three limits, so the
    // row's index in the test name tells which one failed.
    EXPECT_EQ(Marca_Nivel(c.limite, c.valor), c.marca) << c.valor;
}

// "7.5" against 45..70 shows that numbers are compared, not texts: as a text it sorts between
// "45.0" and "70.0" and would pass, as a number it fails.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Limites,
    ::testing::Values(
        // headend output below 120, IF output and IF simulator below 110
        CasoNivel{Limite::Salida_Amplificador, "119.9", P}, CasoNivel{Limite::Salida_Amplificador, "120.0", F},
        CasoNivel{Limite::Salida_Amplificador, "120.1", F}, CasoNivel{Limite::Salida_FI, "109.9", P},
        CasoNivel{Limite::Salida_FI, "110.0", F}, CasoNivel{Limite::Salida_FI, "110.1", F},
        // outlet analogue level 57 < v < 80
        CasoNivel{Limite::Nivel_Analogico, "56.9", F}, CasoNivel{Limite::Nivel_Analogico, "57", F},
        CasoNivel{Limite::Nivel_Analogico, "57.1", P}, CasoNivel{Limite::Nivel_Analogico, "79.9", P},
        CasoNivel{Limite::Nivel_Analogico, "80", F}, CasoNivel{Limite::Nivel_Analogico, "80.1", F},
        // FM 40 < v < 70
        CasoNivel{Limite::Radio_FM, "39.9", F}, CasoNivel{Limite::Radio_FM, "40.0", F},
        CasoNivel{Limite::Radio_FM, "40.1", P}, CasoNivel{Limite::Radio_FM, "69.9", P},
        CasoNivel{Limite::Radio_FM, "70.0", F}, CasoNivel{Limite::Radio_FM, "70.1", F},
        // outlet IF: level 56 < v < 81, power 47 < v < 77
        CasoNivel{Limite::FI_Nivel, "55.9", F}, CasoNivel{Limite::FI_Nivel, "56.0", F},
        CasoNivel{Limite::FI_Nivel, "56.1", P}, CasoNivel{Limite::FI_Nivel, "80.9", P},
        CasoNivel{Limite::FI_Nivel, "81.0", F}, CasoNivel{Limite::FI_Nivel, "81.1", F},
        CasoNivel{Limite::FI_Potencia, "46.9", F}, CasoNivel{Limite::FI_Potencia, "47.0", F},
        CasoNivel{Limite::FI_Potencia, "47.1", P}, CasoNivel{Limite::FI_Potencia, "76.9", P},
        CasoNivel{Limite::FI_Potencia, "77.0", F}, CasoNivel{Limite::FI_Potencia, "77.1", F},
        // digital power 45 <= v <= 70, DAB 30 <= v <= 70
        CasoNivel{Limite::Potencia_Digital, "7.5", F}, CasoNivel{Limite::Potencia_Digital, "44.9", F},
        CasoNivel{Limite::Potencia_Digital, "45.0", P}, CasoNivel{Limite::Potencia_Digital, "45.1", P},
        CasoNivel{Limite::Potencia_Digital, "69.9", P}, CasoNivel{Limite::Potencia_Digital, "70.0", P},
        CasoNivel{Limite::Potencia_Digital, "70.1", F}, CasoNivel{Limite::Potencia_DAB, "29.9", F},
        CasoNivel{Limite::Potencia_DAB, "30.0", P}, CasoNivel{Limite::Potencia_DAB, "30.1", P},
        CasoNivel{Limite::Potencia_DAB, "70.0", P}, CasoNivel{Limite::Potencia_DAB, "70.1", F},
        // texts that are no number get no mark, whatever the limit
        CasoNivel{Limite::Salida_Amplificador, " ", X}, CasoNivel{Limite::Nivel_Analogico, "-", X},
        CasoNivel{Limite::Potencia_Digital, "", X}, CasoNivel{Limite::FI_Nivel, ">130.0", X},
        CasoNivel{Limite::Radio_FM, "60,5", X}));

// The checks have an order that the rows pin down: the range first, then whether there is a
// reference, then the difference of at most 3. So "25" with a blank reference fails, while "15"
// with a blank reference gets no mark.
TEST(LimiteVA, RangeAndToleranceAgainstTheAmplifierInput)
{
    const struct {
        const char* v;
        const char* r;
        int marca;
    } casos[] = {
        {"15", "12", P},    {"15", "18", P},    {"15", "11.9", F},  {"15", "18.1", F},
        // exactly 3 apart in decimal: binary floating point would make it 3.0000000000000018
        {"16.1", "13.1", P}, {"8.3", "5.3", P},  {"10.8", "7.8", P}, {"13.1", "16.1", P},
        {"16.2", "13.1", F},
        // the range 8 < v < 20 comes first, with no need of a reference
        {"8.0", "8.0", F},  {"8.1", "8.0", P},  {"19.9", "19.9", P}, {"20.0", "20.0", F},
        {"25", " ", F},
        // in range but nothing to compare with: no mark
        {"15", " ", X},     {"15", "", X},
        // not a number: no mark
        {" ", "12", X},     {"-", "12", X},
    };
    // Both texts go into the message because "15" alone appears in six rows.
    for (const auto& c : casos)
        EXPECT_EQ(Marca_VA(c.v, c.r), c.marca) << c.v << " against " << c.r;
}

// The bound is closed at 9.0E-5: 9.1E-5 already fails. "Unlock" is matched with its capital, so
// "unlock" gets no mark. "6.E-5" still reads as a number without decimals, but ".E-5" has no digit
// before the exponent and does not.
TEST(LimiteBER, TextsAndNumbers)
{
    const struct {
        const char* texto;
        int marca;
    } casos[] = {
        {"Unlock", F}, {"<1.0E-8", P}, {"<5.0E-7", P}, {">1.0E-3", F}, {"9.0E-5", P},
        {"9.1E-5", F}, {"1.0E-4", F},  {"8.9E-5", P},  {"6.E-5", P},   {"3.5E-5", P},
        // codes 1 to 9 give a text that is no number: no mark, and no abort
        {".E-5", X},   {" ", X},       {"", X},        {"unlock", X},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Marca_BER(c.texto), c.marca) << c.texto;
}

// The flag decides only the two ends, 88.0 and 108.0. The steps differ in it: the best outlet
// takes a measurement at 88.00, the amplifier output and the worst outlet leave it out.
TEST(BandaFM, EndsIncludedOrNot)
{
    EXPECT_TRUE(En_Banda_FM(88.0, true));
    EXPECT_TRUE(En_Banda_FM(108.0, true));
    EXPECT_FALSE(En_Banda_FM(88.0, false));
    EXPECT_FALSE(En_Banda_FM(108.0, false));
    EXPECT_TRUE(En_Banda_FM(88.1, false));
    EXPECT_FALSE(En_Banda_FM(87.9, true));
    EXPECT_FALSE(En_Banda_FM(108.1, true));
}

using V = std::vector<std::uint16_t>;

// The rows fit this rule: the first candidate starts as both best and worst, and a later one
// becomes the best when at least half of the common positions, rounded down, are higher. With five
// values 5 / 2 = 2 are enough; with one value 1 / 2 = 0, so {3} replaces {5}. A candidate that
// does not become the best is then held against the worst in the same way. {63, 63, 50, 50} has
// two values above the best, so its two low ones never make it the worst.
TEST(MejorPeor, Comparisons)
{
    const struct {
        const char* caso;
        std::vector<V> valores;
        int mejor, peor;
    } casos[] = {
        {"Y best with 2 of 4 above, then Z worst", {{60, 60, 60, 60}, {62, 62, 59, 59}, {55, 55, 55, 55}}, 1, 2},
        {"all equal: the first stays both", {{50, 50}, {50, 50}, {50, 50}}, 0, 0},
        {"one value each: every later one becomes the best", {{5}, {3}, {1}}, 2, 0},
        {"no values: the same", {{}, {}, {}}, 2, 0},
        {"five values, two better and three worse: best", {{50, 50, 50, 50, 50}, {51, 51, 49, 49, 49}}, 1, 0},
        {"five values, one better and four worse: worst", {{50, 50, 50, 50, 50}, {51, 49, 49, 49, 49}}, 0, 1},
        {"equal counts neither as better nor as worse", {{50, 50, 50, 50}, {50, 50, 50, 49}}, 0, 0},
        {"a better candidate is not compared with the worst",
         {{60, 60, 60, 60}, {62, 62, 59, 59}, {61, 61, 61, 58}, {63, 63, 50, 50}}, 3, 0},
        // unequal lengths: only the positions both have count
        {"a longer candidate", {{60, 60}, {50, 50, 90, 90, 90}}, 0, 1},
        {"a shorter candidate", {{60, 60, 60, 60}, {70}}, 1, 0},
        {"no candidate", {}, -1, -1},
    };
    for (const auto& c : casos) {
        const Mejor_Peor r = Buscar_Mejor_Peor(c.valores);
        EXPECT_EQ(r.Mejor, c.mejor) << c.caso;
        EXPECT_EQ(r.Peor, c.peor) << c.caso;
    }
}

// Each value is 100 plus its position, so the expected list shows which entries were kept and that
// their order holds: 101, 105 and 109 drop out, the entries of types 3, 12 and 4.
TEST(MejorPeor, ValuesOfTheComparedTypesOnly)
{
    Registro r;
    const std::uint8_t tipos[] = {1, 3, 2, 5, 11, 12, 15, 20, 21, 4};
    for (int i = 0; i < 10; ++i) {
        r.Medidas[i].TipoMedida = tipos[i];
        r.Medidas[i].Valor = std::uint16_t(100 + i);
    }
    // This entry has a type that is compared, so NumMedidas alone keeps it out; reading one entry
    // too many would make the list eight long.
    r.Medidas[10].TipoMedida = 1;   // beyond NumMedidas
    r.NumMedidas = 10;
    // The parentheses are needed: without them the preprocessor would split the braced list at its
    // commas into further macro arguments.
    EXPECT_EQ(Valores_Comparables(r), (V{100, 102, 103, 104, 106, 107, 108}));
}

} // namespace
