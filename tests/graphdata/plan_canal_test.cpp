/*
 * Checks how Busca_Plan_y_Canal turns a graph kind, a plan number and a channel number into two
 * names. The answer also depends on global flags that choose the table set, and an unknown plan is
 * reported through another global, Aviso_Plan_Desconocido. The tests therefore hold a Con_Juegos
 * while they call the lookup. One test runs a table of special cases, one walks the plan and band
 * names by number, and one probes the ends of two channel lists.
 */
#include <gtest/gtest.h>

#include "graphdata/plan_canal.h"
#include "tables/tablas_referencia.h"
#include "tests/graphdata/graficas_fixture.h"

namespace {

// All false selects set 0. More than one may be true, which is how the cases test precedence
// between sets.
struct Juegos {
    bool j100 = false, j200 = false, j400 = false;
};

// Sets the table-set flags for one case and clears the unknown-plan flag.
class Con_Juegos {
public:
    explicit Con_Juegos(Juegos j)
    {
        Usar_Juego_100 = j.j100, Usar_Juego_200 = j.j200, Usar_Juego_400 = j.j400;
        Aviso_Plan_Desconocido = 0;
    }
    // Resets to zero instead of restoring earlier values, so don't nest two of these: the inner
    // one would wipe the outer one's choice.
    ~Con_Juegos() { Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = Aviso_Plan_Desconocido = 0; }
};

constexpr Juegos Ninguno{}, J100{true, false, false}, J200{false, true, false}, J400{false, false, true};

// One lookup with its expected result; que labels the failure message.
struct Caso {
    const char* que;
    std::uint8_t tipo, plan, canal;
    Juegos juegos;
    const char* nombrePlan;
    const char* nombreCanal;
    bool aviso;
};

// The low nibble of tipo decides the lookup: 9 and 11 use channel plans, 8 and 10 use bands, 2 and
// 3 give "-", 5 and 12 give empty names. An unknown plan yields "?" twice and raises the flag; a
// channel out of range yields "?" for the channel alone. For example, SIM 2954 ends at channel 7,
// so channel 8 keeps the plan name and leaves the flag down.
const Caso casos[] = {
    {"CCIR first channel", 9, 0, 0, Ninguno, "CCIR", "E02", false},
    {"set 100 replaces the plan", 9, 0, 0, J100, "AUSTRALIA", "0", false},
    {"set 200 list", 11, 0, 0, J200, "CCIR", "E02", false},
    {"set 100 wins over set 200", 9, 0, 0, {true, true, false}, "AUSTRALIA", "0", false},
    {"index at the count", 9, 3, 8, J100, "SIM 2954", "?", false},
    {"within the count, beyond the list", 9, 0, 118, J100, "AUSTRALIA", "?", false},
    {"last channel of SIM 2954", 9, 5, 7, Ninguno, "SIM 2954", "7", false},
    {"no plan 7 in set 0", 9, 7, 0, Ninguno, "?", "?", true},
    {"no plan 106", 9, 6, 0, J100, "?", "?", true},
    {"band 27, set 400", 10, 27, 255, J400, "Eutelsat W2", "?", false},
    {"band 27, set 0", 10, 27, 255, Ninguno, "EUTEL.W2", "?", false},
    {"band 28 only in set 400", 8, 28, 255, J400, "Eutelsat 7\xBA" "E", "?", false},
    {"no band 28 in set 0", 8, 28, 0, Ninguno, "?", "?", true},
    {"set 400 replaces set 100 for bands", 8, 29, 255, {true, false, true}, "Eurobird 9\xBA" "E", "?", false},
    {"band under set 100 names", 8, 24, 255, J100, "DAB S", "?", false},
    {"no band 125", 8, 25, 0, J100, "?", "?", true},
    {"high nibble is ignored", 0x59, 0, 0, Ninguno, "CCIR", "E02", false},
    {"tuned by frequency", 0x13, 200, 200, Ninguno, "-", "-", false},
    {"tuned by frequency, hold", 2, 0, 0, Ninguno, "-", "-", false},
    {"kind without band", 5, 0, 0, Ninguno, "", "", false},
    {"kind without band", 12, 99, 0, Ninguno, "", "", false},
};

} // namespace

TEST(BuscaPlanYCanal, CasosPorJuegoDeTablas)
{
    for (const Caso& c : casos) {
        // Built anew for every case, so a flag raised by one case can't reach the next.
        Con_Juegos juegos(c.juegos);
        Trazeo::Informacion_Canal r = Busca_Plan_y_Canal(c.tipo, c.plan, c.canal);
        EXPECT_EQ(r.Plan, c.nombrePlan) << c.que;
        EXPECT_EQ(r.Canal, c.nombreCanal) << c.que;
        EXPECT_EQ(Aviso_Plan_Desconocido, c.aviso ? 1 : 0) << c.que;
    }
}

TEST(BuscaPlanYCanal, TodosLosNombresDeBandaYPlan)
{
    // The position in these vectors is the plan number passed to the lookup, so the order matters:
    // juego0[19] is band 19.
    const std::vector<std::string> juego0 = {
        "ASTRA 19 HL", "ASTRA 19 VL", "ASTRA 19 HH", "ASTRA 19 VH", "ASTRA 19", "HOTBIRD HL", "HOTBIRD VL",
        "HOTBIRD HH", "HOTBIRD VH", "HOTBIRD", "HISPASAT HL", "HISPASAT VL", "HISPASAT HH", "HISPASAT VH",
        "HISPASAT", "SIM 3175", "ASTRA 28", "EUROBIRD", "NILESAT", "BADR 26\xBA", "TURKSAT", "EURASIASAT",
        "AMAZONAS", "SIRIUS 5\xBA", "THOR 1\xBA W", "SIM 3186 S", "DAB S", "EUTEL.W2"};
    const std::vector<std::string> juego100 = {
        "ASIA2 C", "ASIA2 107", "ASIA2 113", "ASIA3 C", "ASIA3 107", "ASIA3 113", "PAS2 C", "PAS2 107", "PAS2 113",
        "PAS8 C", "PAS8 107", "PAS8 113", "OPTB1 107", "OPTB1 113", "OPTB3 107", "OPTB3 113", "OPTC1 107",
        "OPTC1 113", "PAS 7", "PAS 7 C", "PAS 10", "PAS 10 C", "SIM 3175", "SIM 3186 S", "DAB S"};
    std::vector<std::string> juego200 = juego0;
    juego200[19] = "ARABSAT";
    juego200[27] = "Eutelsat W2";
    std::vector<std::string> juego400 = juego0;
    juego400[27] = "Eutelsat W2";
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \xBA escape.
    juego400.push_back("Eutelsat 7\xBA" "E");
    juego400.push_back("Eurobird 9\xBA" "E");
    const std::vector<std::string> planes0 = {"CCIR", "STDL", "OIRT", "CCIR_IT", "DAB T", "SIM 2954", "SIM 3186 T"};
    const std::vector<std::string> planes100 = {"AUSTRALIA", "CCIR-N.Z.", "S. AFRICA", "SIM 2954", "SIM 3186 T", "DAB T"};

    // Kinds 8 and 10 walk the band names, 9 and 11 the plan names. Set 200 reuses planes0 because
    // it changes bands 19 and 27 but no plan name.
    struct Bloque {
        Juegos juegos;
        std::uint8_t tipo;
        const std::vector<std::string>* nombres;
    } bloques[] = {{Ninguno, 8, &juego0},   {J100, 10, &juego100}, {J200, 8, &juego200}, {J400, 10, &juego400},
                   {Ninguno, 9, &planes0}, {J100, 11, &planes100}, {J200, 9, &planes0}};
    for (const Bloque& b : bloques) {
        Con_Juegos juegos(b.juegos);
        for (std::size_t p = 0; p < b.nombres->size(); ++p)
            EXPECT_EQ(Busca_Plan_y_Canal(b.tipo, std::uint8_t(p), 0).Plan, (*b.nombres)[p]) << p;
        // Checked before the overrun lookup, which is meant to raise the flag. With the seven
        // names of planes0, numbers 0 to 6 must leave it at 0 and number 7 must set it to 1.
        EXPECT_EQ(Aviso_Plan_Desconocido, 0);
        EXPECT_EQ(Busca_Plan_y_Canal(b.tipo, std::uint8_t(b.nombres->size()), 0).Plan, "?");
        EXPECT_EQ(Aviso_Plan_Desconocido, 1) << "the first number past the block names nothing";
    }
}

TEST(BuscaPlanYCanal, CanalesDeLaLista)
{
    Con_Juegos juegos(Ninguno);
    const Tablas_Referencia& t = Tablas();
    const Lista_Cadenas& ccir = *t.Nombres_Canales(0);
    // Both sides of the limit: 100 is the last CCIR channel that gets a name, 101 gives "?". Band
    // 4 is probed the same way at 119 and 120.
    EXPECT_EQ(Busca_Plan_y_Canal(9, 0, 100).Canal, ccir[100]);
    EXPECT_EQ(Busca_Plan_y_Canal(9, 0, 101).Canal, "?");
    const Lista_Cadenas& astra = *t.Nombres_Transpondedores(4);
    EXPECT_EQ(Busca_Plan_y_Canal(8, 4, 119).Canal, astra[119]);
    EXPECT_EQ(Busca_Plan_y_Canal(8, 4, 120).Canal, "?");
    // A channel past the end of its list doesn't count as an unknown plan.
    EXPECT_EQ(Aviso_Plan_Desconocido, 0);
}
