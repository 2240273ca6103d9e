#include <gtest/gtest.h>

#include <ostream>

#include "meter/informacion_canal.h"
#include "meter/juego_tablas.h"
#include "tables/tablas_referencia.h"

// Failure messages show the text.
static void PrintTo(const AnsiString& s, std::ostream* os) { *os << '"' << s.str() << '"'; }

namespace {

struct Juego {
    bool j100 = false, j200 = false, j400 = false;
};
constexpr Juego Ninguno{};
constexpr Juego J100{true, false, false};
constexpr Juego J200{false, true, false};
constexpr Juego J400{false, false, true};
constexpr Juego J100_400{true, false, true};
constexpr Juego J200_400{false, true, true};

class BusquedaCanal : public testing::Test {
protected:
    void SetUp() override { Crear_Tablas_Referencia(Revision_Tablas::Certavo); }
    void TearDown() override
    {
        Poner(Ninguno);
        Destruir_Tablas_Referencia();
    }
    static void Poner(Juego j)
    {
        Usar_Juego_100 = j.j100;
        Usar_Juego_200 = j.j200;
        Usar_Juego_400 = j.j400;
    }
};

TEST_F(BusquedaCanal, NumbersToNames)
{
    const struct {
        Juego juego;
        int sintonia, numero, indice;
        const char* plan;
        const char* canal;
        double frecuencia;
    } casos[] = {
        // frequency-tuned measurements
        {Ninguno, 0, 0, 0, "-", "-", 0},
        {Ninguno, 1, 9, 3, "-", "-", 0},
        {Ninguno, 0xFC, 0, 0, "-", "-", 0},         // only bits 0-1 count
        // terrestrial plans
        {Ninguno, 6, 0, 0, "CCIR", "E02", 1544},
        {Ninguno, 2, 0, 100, "CCIR", "69", 27368},
        {Ninguno, 2, 0, 101, "CCIR", "?", 0},        // beyond the count
        {Ninguno, 2, 0, 255, "CCIR", "?", 0},
        {Ninguno, 2, 4, 21, "DAB T", "10N", 6724},
        {Ninguno, 2, 6, 1, "SIM 3186 T", "B", 24000},
        {Ninguno, 2, 7, 0, "?", "?", 0},             // no plan 7 in set 0
        {J200, 2, 0, 3, "CCIR", "S01", 3368},        // code 200
        {J200, 2, 6, 2, "SIM 3186 T", "?", 0},
        {J100, 2, 0, 0, "AUSTRALIA", "0", 0},        // set 100: names, no frequency
        {J100, 2, 0, 117, "AUSTRALIA", "75", 0},
        {J100, 2, 0, 118, "AUSTRALIA", "?", 0},      // within the count of 120, beyond the list
        {J100, 2, 0, 119, "AUSTRALIA", "?", 0},
        {J100, 2, 5, 40, "DAB T", "13F", 0},
        {J100, 2, 6, 0, "?", "?", 0},
        {J400, 2, 0, 0, "CCIR", "E02", 1544},        // the satellite set leaves plans alone
        // satellite bands: names only, never a frequency
        {Ninguno, 3, 0, 0, "ASTRA 19 HL", "49", 0},
        {Ninguno, 0xFF, 0, 8, "ASTRA 19 HL", "33", 0},
        {Ninguno, 3, 27, 0, "EUTELSAT W2", "B1A", 0},
        {J400, 3, 27, 0, "Eutelsat W2", "B1A", 0},
        {J400, 3, 28, 0, "Eutelsat 7ºE", "A3", 0},
        {J400, 3, 29, 11, "Eurobird 9ºE", "66", 0},
        {Ninguno, 3, 28, 0, "?", "?", 0},
        {Ninguno, 3, 9, 103, "HOTBIRD", "101", 0},
        {Ninguno, 3, 9, 104, "HOTBIRD", "?", 0},     // count 110 for 104 entries
        {J400, 3, 9, 109, "HOTBIRD", "?", 0},
        {J200, 3, 9, 109, "HOTBIRD", "101", 0},
        {J200, 3, 22, 20, "AMAZONAS", "5B", 0},
        {J200, 3, 22, 21, "AMAZONAS", "?", 0},       // count 22 for 21 entries
        {Ninguno, 3, 19, 0, "BADR 26º", "1A", 0},
        {J200, 3, 19, 10, "ARABSAT", "19", 0},
        {J200, 3, 19, 11, "ARABSAT", "?", 0},
        {J100, 3, 0, 0, "ASIA2 C", "1A", 0},
        {J100, 3, 24, 45, "DAB S", "LW", 0},
        {J100, 3, 25, 0, "?", "?", 0},
        {J100_400, 3, 0, 0, "?", "?", 0},            // code 500
        {J200_400, 3, 0, 0, "?", "?", 0},            // code 600
    };
    for (const auto& c : casos) {
        Poner(c.juego);
        SCOPED_TRACE(testing::Message() << "tuning " << c.sintonia << " number " << c.numero << " index " << c.indice
                                        << " sets " << c.juego.j100 << c.juego.j200 << c.juego.j400);
        const Informacion_Canal info = Obtener_Informacion_Canal(c.sintonia, c.numero, c.indice);
        EXPECT_EQ(info.Plan, c.plan);
        EXPECT_EQ(info.Canal, c.canal);
        EXPECT_EQ(info.Frecuencia, c.frecuencia);
    }
}

TEST_F(BusquedaCanal, TerrestrialFrequencyText)
{
    const struct {
        Juego juego;
        const char* canal;
        int centro;
        const char* plan;
        const char* texto;
    } casos[] = {
        {Ninguno, "E02", 0, "CCIR", "48.25"},
        {Ninguno, "E02", 1, "CCIR", "50.50"},
        {Ninguno, "E04", 1, "CCIR", "82.50"},     // the next entry is S01 at 105.25 MHz
        {Ninguno, "69", 0, "CCIR", "855.25"},
        {Ninguno, "69", 1, "CCIR", "858.00"},     // last entry: halfway to 862 MHz
        {Ninguno, "21", -3, "STDL", "474.00"},    // any non-zero flag asks for the centre
        {Ninguno, "05A", 0, "DAB T", "174.97"},
        {Ninguno, "10N", 0, "DAB T", "210.13"},   // 210.125 rounds up
        {Ninguno, "12N", 0, "DAB T", "224.13"},
        {Ninguno, "13F", 1, "DAB T", "549.98"},
        {Ninguno, "3", 0, "SIM 2954", "18.00"},
        {Ninguno, "B", 1, "SIM 3186 T", "805.38"},  // 805.375
        {Ninguno, "R1", 0, "OIRT", "49.75"},
        {Ninguno, "H2", 0, "CCIR_IT", "224.25"},
        // the tables use the set-0 lists whatever set is in force
        {J100, "E02", 0, "CCIR", "48.25"},
        {J200, "E02", 0, "CCIR", "48.25"},
        // names the seven plans do not hold
        {Ninguno, "E02", 0, "ccir", "-"},
        {Ninguno, "0", 0, "AUSTRALIA", "-"},
        {Ninguno, "05A", 0, "DAB", "-"},
        {Ninguno, "?", 0, "CCIR", "-"},
        {Ninguno, "e02", 0, "CCIR", "-"},
        {Ninguno, "", 1, "", "-"},
    };
    for (const auto& c : casos) {
        Poner(c.juego);
        EXPECT_EQ(Frecuencia_Canal_Terrestre(c.canal, c.centro, c.plan), c.texto)
            << c.plan << " " << c.canal << " centre " << c.centro;
    }
}

TEST_F(BusquedaCanal, SatelliteFrequencyText)
{
    const struct {
        Juego juego;
        const char* canal;
        const char* banda;
        const char* texto;
    } casos[] = {
        {Ninguno, "49", "astra 19 hl", "964"},       // band names are matched upper-cased
        {Ninguno, "?", "ASTRA 19 HL", "2150"},       // an index beyond the list
        {Ninguno, "LM", "DAB S", "1473.5"},
        {Ninguno, "C", "SIM 3186 S", "1000"},
        {Ninguno, "1A", "ASIA2 C", "-"},             // set-100 bands have no frequencies
        {Ninguno, "1A", "BADR 26º", "1127"},
        {Ninguno, "1a", "BADR 26º", "-"},            // channel names are matched exactly
        {Ninguno, "1A", "badr 26º", "1127"},
        {J200, "1A", "BADR 26º", "-"},
        {J200, "19", "arabsat", "1473"},
        {Ninguno, "19", "ARABSAT", "-"},
        {J100, "49", "ASTRA 19 HL", "964"},          // set 100 is not consulted
        {Ninguno, "C1A", "EUROBIRD", "1472"},
        {J200, "C1A", "EUROBIRD", "-"},              // set 200's EUROBIRD has other names
        {J200, "F4SH", "EUROBIRD", "2056"},
        {Ninguno, "B1A", "Eutelsat W2", "1207"},
        {J400, "F6H", "EUTELSAT W2", "2140"},
        {J400, "A3", "eutelsat 7ºe", "1012"},
        {Ninguno, "A3", "EUTELSAT 7ºE", "-"},
        {J400, "50", "EUROBIRD 9ºE", "1127"},
        {J400, "49", "ASTRA 19 HL", "964"},
        {Ninguno, "50", "ASTRA 19", "979"},
        {Ninguno, "1", "ASTRA 19", "1464"},
        // HOTBIRD's two carriers 71 have no known value; the last one counts
        {Ninguno, "71", "HOTBIRD", "-"},
        {Ninguno, "99", "HOTBIRD", "2092"},
        {Ninguno, "99", "HOTBIRD VH", "-"},          // no 99 in the vertical list
        {Ninguno, "85B", "HISPASAT HL", "-"},        // a value not known
        {Ninguno, "49", "ASTRA 99", "-"},
        {Ninguno, "49", "", "-"},
    };
    for (const auto& c : casos) {
        Poner(c.juego);
        EXPECT_EQ(Frecuencia_Canal_Satelite(c.canal, c.banda), c.texto)
            << c.banda << " " << c.canal << " sets " << c.juego.j100 << c.juego.j200 << c.juego.j400;
    }
}

} // namespace
