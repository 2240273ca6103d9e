/*
 * Holds the expected content of the channel plans and satellite bands and checks the reference
 * tables against it. Comprobar compares one list, as looked up by code, with one Fila row. The
 * plan and band tests feed it the rows, then shift the codes of set 0 by 200 or 400 to check that
 * those sets repeat it; equal pointers there mean one shared list. Later tests read the count
 * tables, limits, single entries and parameter texts directly. The fixture builds tables of its
 * own, while the last test destroys and rebuilds the program-wide ones.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "tables/tablas_referencia.h"

// Failure messages show the text.
static void PrintTo(const AnsiString& s, std::ostream* os) { *os << '"' << s.str() << '"'; }

namespace {

// One plan or band as the channel-plan and satellite-band tables give it: code,
// returned name, list length, count entry, first and last entry (name and raw
// value; no value for the names-only codes of set 100).
struct Fila {
    int codigo;
    const char* nombre;
    int longitud;
    // The count entry may exceed the list: AUSTRALIA has 118 names and a count of 120, HOTBIRD of
    // set 0 has 104 and 110. Code that walks a list must not take it as the length.
    int numero;
    const char* primero;
    const char* valorPrimero;
    const char* ultimo;
    const char* valorUltimo;
};

// Values are compared as text. Set 0 comes first, codes 0 to 6, and the plan test reuses just
// those rows with 200 added, so a new row there needs its twin in set 200.
const Fila Planes[] = {
    {0, "CCIR", 101, 101, "E02", "1544", "69", "27368"},
    {1, "STDL", 59, 59, "A", "1528", "69", "27368"},
    {2, "OIRT", 99, 99, "R1", "1592", "69", "27368"},
    {3, "CCIR_IT", 59, 59, "A", "1720", "69", "27368"},
    {4, "DAB T", 41, 41, "05A", "5599", "13F", "7655"},
    {5, "SIM 2954", 8, 8, "0", "240", "7", "576"},
    {6, "SIM 3186 T", 2, 2, "A", "2720", "B", "24000"},
    {100, "AUSTRALIA", 118, 120, "0", nullptr, "75", nullptr},
    {101, "CCIR-N.Z.", 98, 98, "1", nullptr, "69", nullptr},
    {102, "S. AFRICA", 58, 58, "4", nullptr, "68", nullptr},
    {103, "SIM 2954", 8, 8, "0", nullptr, "7", nullptr},
    {104, "SIM 3186 T", 2, 2, "A", nullptr, "B", nullptr},
    {105, "DAB T", 41, 41, "05A", nullptr, "13F", nullptr},
};

// Codes 0 to 27. The band test checks each row again at 400 higher, and at 200 higher unless that
// code has a list of its own, with 27 treated apart.
const Fila Bandas_Juego_0[] = {
    {0, "ASTRA 19 HL", 32, 32, "49", "9640", "31", "19210"},
    {1, "ASTRA 19 VL", 32, 32, "50", "9790", "32", "19360"},
    {2, "ASTRA 19 HH", 28, 28, "65", "11200", "119", "21220"},
    {3, "ASTRA 19 VH", 28, 28, "66", "11390", "120", "21280"},
    {4, "ASTRA 19", 120, 120, "49", "9640", "120", "21280"},
    {5, "HOTBIRD HL", 26, 26, "111", "9730", "159", "19310"},
    {6, "HOTBIRD VL", 25, 25, "110", "9690", "158", "19120"},
    {7, "HOTBIRD HH", 27, 27, "51", "11470", "101", "21310"},
    {8, "HOTBIRD VH", 26, 26, "50", "11270", "100", "21130"},
    {9, "HOTBIRD", 104, 110, "110", "9690", "101", "21310"},
    {10, "HISPASAT HL", 19, 19, "85A", "17160", "88C", "19260"},
    {11, "HISPASAT VL", 11, 11, "81A", "17590", "84G", "19320"},
    {12, "HISPASAT HH", 26, 26, "41", "11310", "71D", "20030"},
    {13, "HISPASAT VH", 47, 47, "47", "11310", "69F", "21320"},
    {14, "HISPASAT", 103, 103, "85A", "17160", "69F", "21320"},
    {15, "SIM 3175", 15, 15, "0123A", "9600", "67C_HH", "21100"},
    {16, "ASTRA 28", 56, 56, "41", "9640", "40", "18800"},
    {17, "EUROBIRD", 38, 38, "C1A", "14720", "F6F", "21210"},
    {18, "NILESAT", 33, 33, "112", "10080", "85", "17990"},
    {19, "BADR 26º", 32, 32, "1A", "11270", "11G", "21390"},
    {20, "TURKSAT", 143, 143, "4A", "12050", "34H", "21470"},
    {21, "EURASIASAT", 71, 71, "2", "11340", "34F", "21370"},
    {22, "AMAZONAS", 39, 39, "11A", "15180", "12", "14220"},
    {23, "SIRIUS 5º", 51, 51, "64", "11860", "12B", "21350"},
    {24, "THOR 1º W", 67, 67, "61A", "12370", "312XU", "21350"},
    {25, "SIM 3186 S", 10, 10, "C", "10000", "B HL", "21500"},
    {26, "DAB S", 46, 46, "L1", "14528", "LW", "14906"},
    {27, "EUTELSAT W2", 96, 96, "B1A", "12070", "F6H", "21400"},
};

// Set 200 has rows here where its lists differ from set 0: code 5 has 26 names and 205 has 27.
// Codes 227 and 427 are here for the spelling of the name, Eutelsat W2 against EUTELSAT W2 for 27.
const Fila Bandas_Otras[] = {
    {100, "ASIA2 C", 41, 41, "1A", nullptr, "12AC", nullptr},
    {101, "ASIA2 107", 8, 8, "2A", nullptr, "9", nullptr},
    {102, "ASIA2 113", 6, 6, "3A", nullptr, "9", nullptr},
    {103, "ASIA3 C", 51, 51, "1H", nullptr, "14VD", nullptr},
    {104, "ASIA3 107", 14, 14, "1B", nullptr, "8BF", nullptr},
    {105, "ASIA3 113", 14, 14, "1B", nullptr, "8BF", nullptr},
    {106, "PAS2 C", 31, 31, "1U", nullptr, "12D", nullptr},
    {107, "PAS2 107", 21, 21, "2", nullptr, "16", nullptr},
    {108, "PAS2 113", 21, 21, "2", nullptr, "16", nullptr},
    {109, "PAS8 C", 32, 32, "1", nullptr, "24", nullptr},
    {110, "PAS8 107", 17, 17, "2", nullptr, "24", nullptr},
    {111, "PAS8 113", 17, 17, "2", nullptr, "24", nullptr},
    {112, "OPTB1 107", 35, 35, "9A", nullptr, "8U", nullptr},
    {113, "OPTB1 113", 35, 35, "9A", nullptr, "8U", nullptr},
    {114, "OPTB3 107", 15, 15, "3", nullptr, "15B", nullptr},
    {115, "OPTB3 113", 15, 15, "3", nullptr, "15B", nullptr},
    {116, "OPTC1 107", 18, 18, "1A", nullptr, "10", nullptr},
    {117, "OPTC1 113", 18, 18, "1A", nullptr, "10", nullptr},
    {118, "PAS 7", 15, 15, "A1", nullptr, "B6", nullptr},
    {119, "PAS 7 C", 4, 4, "3A", nullptr, "3D", nullptr},
    {120, "PAS 10", 13, 13, "1", nullptr, "24", nullptr},
    {121, "PAS 10 C", 46, 46, "13L", nullptr, "24C", nullptr},
    {122, "SIM 3175", 15, 15, "0123A", nullptr, "67C_HH", nullptr},
    {123, "SIM 3186 S", 10, 10, "C", nullptr, "B HL", nullptr},
    {124, "DAB S", 46, 46, "L1", nullptr, "LW", nullptr},
    // set 200: the bands with lists of their own
    {205, "HOTBIRD HL", 27, 27, "111", "9730", "159", "19310"},
    {206, "HOTBIRD VL", 30, 30, "110", "9690", "158", "19120"},
    {207, "HOTBIRD HH", 26, 26, "51", "11470", "101", "21310"},
    {208, "HOTBIRD VH", 27, 27, "50", "11270", "100", "21130"},
    {209, "HOTBIRD", 110, 110, "110", "9690", "101", "21310"},
    {210, "HISPASAT HL", 22, 22, "85A", "17130", "88D", "19250"},
    {211, "HISPASAT VL", 20, 20, "81A", "17590", "84F", "19320"},
    {212, "HISPASAT HH", 27, 27, "41", "11310", "73F", "20870"},
    {213, "HISPASAT VH", 26, 26, "47", "11310", "68", "20710"},
    {214, "HISPASAT", 95, 95, "85A", "17130", "73F", "20870"},
    {216, "ASTRA 28", 54, 54, "42", "9790", "40", "18800"},
    {217, "EUROBIRD", 39, 39, "C1", "14720", "F4SH", "20560"},
    {218, "NILESAT", 13, 13, "2", "11470", "17", "14340"},
    {219, "ARABSAT", 11, 11, "2", "11470", "19", "14730"},
    {220, "TURKSAT", 54, 54, "4A", "12030", "3F", "19410"},
    {222, "AMAZONAS", 21, 22, "11", "14980", "5B", "13820"},
    {223, "SIRIUS 5º", 44, 44, "1A", "11210", "5D", "20970"},
    {224, "THOR 1º W", 23, 23, "1", "14660", "40", "18760"},
    {227, "Eutelsat W2", 96, 96, "B1A", "12070", "F6H", "21400"},
    // set 400 beyond the set-0 bands
    {427, "Eutelsat W2", 96, 96, "B1A", "12070", "F6H", "21400"},
    {428, "Eutelsat 7ºE", 82, 82, "A3", "10120", "H6", "21280"},
    {429, "Eurobird 9ºE", 12, 12, "50", "11270", "66", "14340"},
};

// The caller passes the count, since plans and bands have separate count lookups, and both it and
// the list's own Numero must match. A failed ASSERT returns from this helper alone, so the loops
// go on to the next code.
void Comprobar(const Lista_Referencia* l, const Fila& f, int numeroCodigo)
{
    SCOPED_TRACE(testing::Message() << "code " << f.codigo);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Codigo, f.codigo);
    EXPECT_EQ(l->Nombre, f.nombre);
    ASSERT_NE(l->Nombres, nullptr);
    ASSERT_EQ(int(l->Nombres->size()), f.longitud);
    EXPECT_EQ(l->Numero, f.numero);
    EXPECT_EQ(numeroCodigo, f.numero);
    EXPECT_EQ(l->Nombres->front(), f.primero);
    EXPECT_EQ(l->Nombres->back(), f.ultimo);
    if (!f.valorPrimero) {
        EXPECT_EQ(l->Frecuencias, nullptr);
        return;
    }
    ASSERT_NE(l->Frecuencias, nullptr);
    ASSERT_EQ(l->Frecuencias->size(), l->Nombres->size());
    EXPECT_EQ(l->Frecuencias->front(), f.valorPrimero);
    EXPECT_EQ(l->Frecuencias->back(), f.valorUltimo);
}

class TablasReferencia : public testing::Test {
protected:
    // Built anew for each test, as gtest makes a fixture object per test, and separate from the
    // program-wide instance behind Tablas().
    Tablas_Referencia t{Revision_Tablas::Certavo};
};

TEST_F(TablasReferencia, EveryPlanMatchesItsTableRow)
{
    for (const Fila& f : Planes)
        Comprobar(t.Plan(f.codigo), f, t.Numero_Canales_Codigo(f.codigo));
    // Set 200 is set 0 again, the very same lists.
    for (const Fila& f : Planes) {
        // Codes above 6 belong to set 100, which set 200 does not repeat: 207 has no plan.
        if (f.codigo > 6)
            continue;
        Fila g = f;
        g.codigo += 200;
        Comprobar(t.Plan(g.codigo), g, t.Numero_Canales_Codigo(g.codigo));
        EXPECT_EQ(t.Nombres_Canales(g.codigo), t.Nombres_Canales(f.codigo));
        EXPECT_EQ(t.Frecuencias_Canales(g.codigo), t.Frecuencias_Canales(f.codigo));
    }
    // The set-100 simulator and DAB plans read the set-0 name lists.
    EXPECT_EQ(t.Nombres_Canales(103), t.Nombres_Canales(5));
    // The shift is not a plain 100: 103, 104 and 105 go with 5, 6 and 4. Their rows in Planes have
    // no values, so the names are shared without the frequencies.
    EXPECT_EQ(t.Nombres_Canales(104), t.Nombres_Canales(6));
    EXPECT_EQ(t.Nombres_Canales(105), t.Nombres_Canales(4));
}

TEST_F(TablasReferencia, EveryBandMatchesItsTableRow)
{
    for (const Fila& f : Bandas_Juego_0)
        Comprobar(t.Banda(f.codigo), f, t.Numero_Transpondedores_Codigo(f.codigo));
    for (const Fila& f : Bandas_Otras)
        Comprobar(t.Banda(f.codigo), f, t.Numero_Transpondedores_Codigo(f.codigo));

    // Sets 400 and (where it has no list of its own) 200 repeat set 0 with its lists.
    const std::set<int> propias200 = {205, 206, 207, 208, 209, 210, 211, 212, 213, 214,
                                      216, 217, 218, 219, 220, 222, 223, 224};
    for (const Fila& f : Bandas_Juego_0) {
        // Code 427 returns the name in another spelling, so this row would fail on it;
        // Bandas_Otras has the row for it, and the lists are still compared below.
        if (f.codigo != 27) {
            Fila g = f;
            g.codigo = f.codigo + 400;
            Comprobar(t.Banda(g.codigo), g, t.Numero_Transpondedores_Codigo(g.codigo));
        }
        EXPECT_EQ(t.Nombres_Transpondedores(f.codigo + 400), t.Nombres_Transpondedores(f.codigo));
        EXPECT_EQ(t.Frecuencias_Transpondedores(f.codigo + 400), t.Frecuencias_Transpondedores(f.codigo));
        // What remains for set 200 is 200 to 204, 215, 221, 225 and 226. Code 227 has its own name
        // and is compared after the loop.
        if (propias200.count(f.codigo + 200) || f.codigo == 27)
            continue;
        Fila g = f;
        g.codigo = f.codigo + 200;
        Comprobar(t.Banda(g.codigo), g, t.Numero_Transpondedores_Codigo(g.codigo));
        EXPECT_EQ(t.Nombres_Transpondedores(g.codigo), t.Nombres_Transpondedores(f.codigo));
    }
    EXPECT_EQ(t.Nombres_Transpondedores(227), t.Nombres_Transpondedores(27));
    // Set 100's simulator and DAB bands: the set-0 names, but no frequencies.
    EXPECT_EQ(t.Nombres_Transpondedores(122), t.Nombres_Transpondedores(15));
    EXPECT_EQ(t.Nombres_Transpondedores(124), t.Nombres_Transpondedores(26));
}

TEST_F(TablasReferencia, CodesOutsideTheSetsHaveNoList)
{
    // Includes the codes just past each set: 7, 106 and 207. 207 is a band code, yet no plan: the
    // two kinds are looked up apart.
    for (int codigo : {-1, 7, 99, 106, 199, 207, 300, 506, 600}) {
        EXPECT_EQ(t.Plan(codigo), nullptr) << codigo;
        EXPECT_EQ(t.Nombres_Canales(codigo), nullptr) << codigo;
        EXPECT_EQ(t.Numero_Canales_Codigo(codigo), -1) << codigo;
    }
    // Each set ends at a different code, so 28, 125, 228 and 430 are the first ones past it; 527
    // and 627 take 27 to offsets that no set has.
    for (int codigo : {-1, 28, 99, 125, 199, 228, 399, 430, 500, 527, 600, 627}) {
        EXPECT_EQ(t.Banda(codigo), nullptr) << codigo;
        EXPECT_EQ(t.Nombres_Transpondedores(codigo), nullptr) << codigo;
        EXPECT_EQ(t.Numero_Transpondedores_Codigo(codigo), -1) << codigo;
    }
}

TEST_F(TablasReferencia, CountTablesKeepTheirUnusedEntries)
{
    EXPECT_EQ(t.Numero_Canales[7], 120);   // code 100 at k - 93
    EXPECT_EQ(t.Numero_Canales[12], 41);   // code 105
    EXPECT_EQ(t.Numero_Transpondedores[28], 41);  // code 100 at k - 72
    EXPECT_EQ(t.Numero_Transpondedores[52], 46);  // code 124
    for (int i = 28; i < 53; ++i)
        EXPECT_EQ(t.Numero_Transpondedores_200[i], t.Numero_Transpondedores[i]) << i;
    // These entries are not what a lookup by code gives: the first is 15, while the band test
    // expects 32 for code 400.
    const int americanas[] = {15, 6, 109, 39, 9, 18, 28, 22, 29, 15, 10};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(t.Numero_Transpondedores_400[i], americanas[i]) << i;
    for (int i = 41; i < 47; ++i)
        EXPECT_EQ(t.Numero_Transpondedores_400[i], 0) << i;
}

// The limit the lookups use: the count, but never beyond the list.
TEST_F(TablasReferencia, LimitIsTheCountCutToTheList)
{
    // The flag picks the lookup, because plans and bands use the same numbers: 0 is CCIR as a plan
    // and ASTRA 19 HL as a band.
    const struct { int codigo; bool satelite; int limite; } casos[] = {
        {100, false, 118},  // AUSTRALIA: count 120
        {9, true, 104},     // HOTBIRD: count 110
        {409, true, 104},
        {222, true, 21},    // AMAZONAS of set 200: count 22
        {209, true, 110},
        {0, false, 101},
    };
    for (const auto& c : casos) {
        const Lista_Referencia* l = c.satelite ? t.Banda(c.codigo) : t.Plan(c.codigo);
        ASSERT_NE(l, nullptr) << c.codigo;
        // The smaller of count and list length: 110 against 104 names gives 104, and 110 against
        // 110 for code 209 stays 110.
        EXPECT_EQ(l->Limite(), c.limite) << c.codigo;
    }
}

TEST(CodigoTablas, OffsetsOfTheTableSets)
{
    // Plans know nothing of the 400 flag, so 5 stays 5 with it alone. For bands it is added on top
    // of the others, 5 + 100 + 400 = 505, while of 100 and 200 only 200 counts: 205, not 305.
    const struct { bool j100, j200, j400; int plan, banda; } casos[] = {
        {false, false, false, 5, 5},
        {true, false, false, 105, 105},
        {false, true, false, 205, 205},
        {true, true, false, 205, 205},     // 200 wins
        {false, false, true, 5, 405},
        {true, false, true, 105, 505},     // a code no set holds
        {false, true, true, 205, 605},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Codigo_Plan(5, c.j100, c.j200), c.plan);
        EXPECT_EQ(Codigo_Banda(5, c.j100, c.j200, c.j400), c.banda);
    }
}

bool Entero(const AnsiString& s)
{
    if (s.IsEmpty())
        return false;
    // isdigit needs a value from the unsigned char range, and a plain char may be negative. Signs,
    // spaces and decimal points are refused too.
    for (char c : s.str())
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Every known value is a whole number in range; satellite values may be unknown.
TEST_F(TablasReferencia, FrequencyEntriesAreDecimalIntegersInRange)
{
    // Walks the whole range below 700 rather than the known codes, so a list added there later is
    // checked as well; a null list just passes the code over.
    for (int codigo = 0; codigo < 700; ++codigo) {
        if (const Lista_Cadenas* f = t.Frecuencias_Canales(codigo))
            for (const AnsiString& e : *f) {
                ASSERT_TRUE(Entero(e)) << codigo << " '" << e.c_str() << "'";
                EXPECT_GT(e.ToInt(), 0) << codigo;
            }
        if (const Lista_Cadenas* f = t.Frecuencias_Transpondedores(codigo))
            for (const AnsiString& e : *f) {
                if (!Frecuencia_Conocida(e))
                    continue;
                ASSERT_TRUE(Entero(e)) << codigo << " '" << e.c_str() << "'";
                // Both bounds are reached: SIM 3175 begins with 9600 and SIM 3186 S ends with
                // 21500.
                EXPECT_GE(e.ToInt(), 9600) << codigo;
                EXPECT_LE(e.ToInt(), 21500) << codigo;
            }
    }
}

// A combined list holds the single-polarisation lists' transponders: where both
// know a name's value, they agree.
TEST_F(TablasReferencia, CombinedListsAgreeWithTheirPolarisationLists)
{
    // The four single-polarisation lists stand right before their combined one: 9 is compared with
    // 5 to 8, and 214 with 210 to 213.
    for (int combinada : {4, 9, 14, 209, 214}) {
        std::map<std::string, std::string> valores;
        for (int k = combinada - 4; k < combinada; ++k)
            for (std::size_t i = 0; i < t.Nombres_Transpondedores(k)->size(); ++i)
                valores[(*t.Nombres_Transpondedores(k))[i].str()] = (*t.Frecuencias_Transpondedores(k))[i].str();
        const Lista_Cadenas& nombres = *t.Nombres_Transpondedores(combinada);
        const Lista_Cadenas& frecuencias = *t.Frecuencias_Transpondedores(combinada);
        for (std::size_t i = 0; i < nombres.size(); ++i) {
            auto it = valores.find(nombres[i].str());
            // A name missing from the four lists, or without a value on either side, proves
            // nothing, so just a clash of two known values fails.
            if (it == valores.end() || it->second.empty() || frecuencias[i].IsEmpty())
                continue;
            EXPECT_EQ(frecuencias[i].str(), it->second) << combinada << " " << nombres[i].c_str();
        }
    }
}

TEST_F(TablasReferencia, EntriesTheListsAreKnownBy)
{
    // Indexes count from 0: 69 is at 100 in the 101 names of CCIR. A null value means that only
    // the name is checked. The four rows with a comment in MHz hold 32 steps to the MHz: 105.25 x
    // 32 = 3368.
    const struct { int codigo; bool satelite; int indice; const char* nombre; const char* valor; } casos[] = {
        {0, false, 3, "S01", "3368"},      // 105.25 MHz
        {0, false, 13, "E05", "5608"},     // 175.25 MHz
        {0, false, 52, "21", "15080"},     // 471.25 MHz
        {0, false, 100, "69", "27368"},    // 855.25 MHz
        {4, false, 20, "10A", "6719"},
        {4, false, 21, "10N", "6724"},     // 5 units above its A block
        {4, false, 31, "12N", "7172"},
        {5, false, 0, "0", "240"},
        {5, false, 4, "4", "240"},
        {5, false, 3, "3", "576"},
        {5, false, 7, "7", "576"},
        {0, true, 8, "33", nullptr},       // ASTRA 19 HL
        {0, true, 16, "1", nullptr},
        {4, true, 16, "33", nullptr},      // ASTRA 19, all
        {9, true, 72, "71", nullptr},      // HOTBIRD holds 71 twice
        {9, true, 73, "71", nullptr},
        {9, true, 103, "101", "21310"},
        {24, true, 56, "310XL", nullptr},  // THOR 1º W ends with the eleven 31x names
        {24, true, 60, "311XL", nullptr},
        {26, true, 35, "LM", "14735"},
        {429, true, 6, "56", "12430"},
        {100, false, 23, "10 Old", nullptr},
        {102, false, 8, "(12)", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "code " << c.codigo << " index " << c.indice);
        const Lista_Cadenas* n = c.satelite ? t.Nombres_Transpondedores(c.codigo) : t.Nombres_Canales(c.codigo);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ((*n)[c.indice], c.nombre);
        if (c.valor) {
            const Lista_Cadenas* f = c.satelite ? t.Frecuencias_Transpondedores(c.codigo) : t.Frecuencias_Canales(c.codigo);
            EXPECT_EQ((*f)[c.indice], c.valor);
        }
    }
    const Lista_Cadenas& thor = *t.Nombres_Transpondedores(24);
    // The list has 67 names, so the tail starts at 67 - 11 = 56, the index where the cases above
    // expect 310XL. The order counts: 310XL stands before 310L, but 311XL after 311L.
    const Lista_Cadenas cola(thor.end() - 11, thor.end());
    EXPECT_EQ(cola, (Lista_Cadenas{"310XL", "310L", "310U", "311L", "311XL", "311U", "311XU",
                                   "312L", "312XL", "312U", "312XU"}));
    // The 107 and 113 lists of each Pacific satellite hold the same names.
    for (int codigo : {104, 107, 110, 112, 114, 116})
        EXPECT_EQ(*t.Nombres_Transpondedores(codigo), *t.Nombres_Transpondedores(codigo + 1)) << codigo;
}

TEST_F(TablasReferencia, MeasurementTextsAndConstants)
{
    // An optional without a value must not be dereferenced, so the ASSERT has to end the test
    // first; tables built for Trazeo have none.
    ASSERT_TRUE(t.Parametros_Digitales.has_value());
    const Textos_Parametros_Digitales& p = *t.Parametros_Digitales;
    // Holds references into t and p, so no list is copied. Checking the first and last entry shows
    // the order too: AUTO ends the digital lists except the code rates, where it comes first.
    const struct { const Lista_Cadenas& lista; std::size_t longitud; const char* primero; const char* ultimo; } listas[] = {
        {p.Textos_Portadoras_COFDM, 3, "2K", "AUTO"},
        {p.Textos_Intervalo_Guarda, 5, "1/32", "AUTO"},
        {p.Textos_Inversion_COFDM, 3, "ON", "AUTO"},
        {p.Textos_Offset_COFDM, 8, "0", "AUTO"},
        {p.Textos_Modulacion_QAM, 7, "4 QAM", "AUTO"},
        {p.Textos_Inversion_QAM, 3, "ON", "AUTO"},
        {p.Textos_Code_Rate, 6, "AUTO", "1/2"},
        {p.Textos_Inversion_QPSK, 3, "ON", "AUTO"},
        {t.Nombres_Filtros, 4, "100 KHzW", "3 MHzW"},
    };
    for (const auto& l : listas) {
        ASSERT_EQ(l.lista.size(), l.longitud) << l.primero;
        EXPECT_EQ(l.lista.front(), l.primero);
        EXPECT_EQ(l.lista.back(), l.ultimo);
    }
    EXPECT_EQ(p.Textos_Offset_COFDM[4], "-1/6");

    ASSERT_TRUE(t.Factores_Campo_Electrico.has_value());
    const auto& factores = *t.Factores_Campo_Electrico;
    // The ranges include both ends and follow each other without a gap, so the 66 entries from 0
    // to 65 are all checked. The values climb from 101 to 103 and then fall to 95.
    const struct { int desde, hasta, valor; } tramos[] = {
        {0, 3, 101}, {4, 11, 102}, {12, 27, 103}, {28, 36, 102}, {37, 42, 101}, {43, 47, 100},
        {48, 51, 99}, {52, 55, 98}, {56, 59, 97}, {60, 62, 96}, {63, 65, 95},
    };
    for (const auto& r : tramos)
        for (int k = r.desde; k <= r.hasta; ++k)
            EXPECT_EQ(factores[k], r.valor) << k;
}

TEST(TablasReferenciaTrazeo, LacksTheParameterTextsAndFactorsOnly)
{
    const Tablas_Referencia trazeo(Revision_Tablas::Trazeo);
    const Tablas_Referencia certavo(Revision_Tablas::Certavo);
    EXPECT_FALSE(trazeo.Parametros_Digitales.has_value());
    EXPECT_FALSE(trazeo.Factores_Campo_Electrico.has_value());
    EXPECT_EQ(trazeo.Nombres_Filtros, certavo.Nombres_Filtros);
    EXPECT_EQ(trazeo.Numero_Transpondedores_400, certavo.Numero_Transpondedores_400);
    // The pointers are dereferenced because the two objects are separate: the content is compared
    // and not the addresses.
    for (int codigo : {0, 105, 206})
        EXPECT_EQ(*trazeo.Nombres_Canales(codigo), *certavo.Nombres_Canales(codigo));
    for (int codigo : {9, 121, 219, 428})
        EXPECT_EQ(*trazeo.Nombres_Transpondedores(codigo), *certavo.Nombres_Transpondedores(codigo));
}

TEST(TablasReferenciaPrograma, BuiltAtStartAndReleasedAtExit)
{
    // Clears whatever was there, so that the first throw is certain whether or not tables had been
    // created before.
    Destruir_Tablas_Referencia();
    EXPECT_THROW(Tablas(), std::logic_error);
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    EXPECT_EQ(Tablas().Revision(), Revision_Tablas::Trazeo);
    EXPECT_EQ(Tablas().Plan(0)->Nombre, "CCIR");
    // The test ends without program-wide tables, so one that calls Tablas() after it must create
    // them first.
    Destruir_Tablas_Referencia();
    EXPECT_THROW(Tablas(), std::logic_error);
}

} // namespace
