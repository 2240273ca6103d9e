/*
 * Checks how a stored measurement becomes the texts shown to the user. Con turns short slot
 * descriptions into a Registro, and Interpretar_Datos is asked for one slot by index and returns a
 * Datos with the frequency, channel, band, unit, value and parameter texts. Band choice and the
 * field-strength correction are also called directly. The last test goes the whole way from a
 * fixture through a .gre file to table rows and compares them with a stored golden file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "emulator/datalog_fixture.h"
#include "meter/fichero_gre.h"
#include "meter/interpretacion.h"
#include "meter/textos_medida.h"
#include "tables/tablas_referencia.h"
#include "tests/support/test_support.h"

namespace {

// Values are in the raw form of the register. The trailing members have defaults, so a case names
// a unit, channel or plan only when it matters.
struct Slot {
    int sintonia, tipo, valorSintonia, valor;
    std::uint8_t p[4];
    int unidad = 0;
    const char* canal = "";
    const char* plan = "";
};

Registro Con(std::initializer_list<Slot> slots)
{
    Registro r;
    for (const Slot& s : slots) {
        // Relies on a new Registro starting with no measurements; the slots keep the order of the
        // list, which matters for types that look at their neighbour.
        Medida_Medidor& m = r.Medidas[r.NumMedidas++];
        m.Sintonia = std::uint8_t(s.sintonia);
        m.TipoMedida = std::uint8_t(s.tipo);
        m.ValorSintonia = std::uint16_t(s.valorSintonia);
        // Narrowed to 16 bits, so 65535 is the largest value a case can give.
        m.Valor = std::uint16_t(s.valor);
        std::copy(s.p, s.p + 4, m.Parametros);
        m.Unidad = std::uint8_t(s.unidad);
        Copiar_Campo(m.Canal, s.canal);
        Copiar_Campo(m.Plan, s.plan);
    }
    return r;
}

class Interpretacion : public ::testing::Test {
protected:
    // Channel-tuned slots take their frequency from these tables, so they must exist before
    // Interpretar_Datos is called.
    void SetUp() override { Crear_Tablas_Referencia(Revision_Tablas::Certavo); }
};

TEST_F(Interpretacion, TuningTypesAndParameters)
{
    // Terrestrial tunings count twentieths of a MHz (9425 is 471.25) and satellite ones tenths
    // (12345 is 1234.5). Two-byte parameters have the low byte first: 0xF4, 0x1A is 0x1AF4, a
    // symbol rate of 6900. Reference frequencies follow the slot's own scale, so 0x2EE0 = 12000 is
    // 1200 for satellite and 0x24B8 = 9400 is 470 for terrestrial. A V/A offset is in hundredths:
    // 0x0226 = 550 is 5.5, and 48.25 + 5.5 gives 53.75.
    struct Caso {
        Slot slot;
        const char *frecuencia, *canal, *plan, *medida, *banda;
        std::vector<const char*> parametros; // those given and not null are checked
    } casos[] = {
        {{0, 1, 9425, 600, {}}, "471.25", "-", "-", "Nivel", "Banda IV UHF", {" ", " ", " ", " "}},
        {{0, 3, 9480, 600, {}}, "474", "-", "-", "C/N auto", "Banda IV UHF", {" ", " ", " ", " "}},
        {{1, 1, 12345, 600, {}}, "1234.5", "-", "-", "Nivel", "", {}},
        {{1, 4, 12345, 0, {0xE0, 0x2E}}, "1234.5", "-", "-", "C/N ref", "", {"Frec. ref.=1200", " "}},
        {{0, 4, 9480, 0, {0x3C, 0x00}}, "474", "-", "-", "C/N ref", "Banda IV UHF", {"Frec. ref.=3"}},
        {{0, 7, 9480, 0, {80, 0, 0xB8, 0x24}}, "474", "-", "-", "C/N ref.", "Banda IV UHF",
         {"Frec. ref.=470", "BW=8", " ", " "}},
        {{0, 5, 9480, 600, {0, 0}}, "474", "-", "-", "Potencia", "Banda IV UHF", {" ", " ", " ", " "}},
        {{0, 5, 9480, 600, {76, 0}}, "474", "-", "-", "Potencia", "Banda IV UHF", {"BW=7.6"}},
        {{0, 6, 9480, 200, {80, 0}}, "474", "-", "-", "C/N auto", "Banda IV UHF", {"BW=8", " "}},
        {{0, 10, 9480, 254, {1, 7, 0, 3}}, "474", "-", "-", "BER COFDM", "Banda IV UHF",
         {"N. Portadoras=8K", "Int. Guarda=AUTO", "Inv. Espec=ON", "Offset=3/6"}},
        {{0, 13, 9480, 200, {9, 0, 5, 6}}, "474", "-", "-", "MER COFDM", "Banda IV UHF",
         {"N.Portadoras=AUTO", "Int.Guarda=1/32", "Inv.Espectro=AUTO", "Offset=-3/6"}},
        {{0, 20, 9480, 743, {0, 1, 1, 0}}, "474", "-", "-", "vBER COFDM", "Banda IV UHF",
         {"N. Portadoras=2K", "Int. Guarda=1/16", "Inv. Espec=OFF", "Offset=0"}},
        {{1, 11, 12345, 0, {0xF4, 0x1A, 1, 0}}, "1234.5", "-", "-", "BER QAM", "",
         {"V.Simbolo=6900", "Modulacion=AUTO", "Inv. Espec=OFF", ""}},
        {{1, 11, 12345, 0, {0xF4, 0x1A, 1, 3}}, "1234.5", "-", "-", "BER QAM", "", {nullptr, "Modulacion=64 QAM"}},
        {{1, 11, 12345, 0, {0xF4, 0x1A, 1, 7}}, "1234.5", "-", "-", "BER QAM", "", {nullptr, "Modulacion=AUTO"}},
        {{1, 12, 12345, 0, {0x6C, 0x6B, 2, 9}}, "1234.5", "-", "-", "BER QPSK", "",
         {"V.Simbolo=27500", "Inv.Espectro=AUTO", "Code Rate=1/2", ""}},
        {{1, 14, 12345, 100, {0x6C, 0x6B, 0, 2}}, "1234.5", "-", "-", "MER QPSK", "",
         {"V.Simbolo=27500", "Inv.Espectro=ON", "Code Rate=3/4", ""}},
        {{1, 21, 12345, 743, {0x6C, 0x6B, 1, 0}}, "1234.5", "-", "-", "vBER QPSK", "",
         {"V.Simbolo=27500", "Inv.Espectro=OFF", "Code Rate=AUTO", ""}},
        {{1, 16, 12345, 300, {0xF4, 0x1A, 5, 0}}, "1234.5", "-", "-", "MER QAM", "",
         {"V.Simbolo=6900", "", "Inv.Espectro=AUTO", ""}},
        {{0, 9, 3000, 0, {}}, "150", "-", "-", "BER NICAM", "Banda S Baja", {" ", "", "", ""}},
        {{0, 15, 1960, 0, {}}, "98", "-", "-", "Radio FM", "Radio FM -Banda II", {" ", "", "", ""}},
        {{0, 17, 4500, 0, {}}, "225", "-", "-", "BER DAB", "Banda III", {" ", "", "", ""}},
        {{0, 18, 4500, 0, {}}, "225", "-", "-", "S/N DAB", "Banda III", {" ", "", "", ""}},
        {{1, 30, 12345, 0, {0x6C, 0x6B}}, "1234.5", "-", "-", "DVB-S2", "", {"V.Simbolo=27500", "", "", ""}},
        {{1, 31, 12345, 0, {0x6C, 0x6B}}, "1234.5", "-", "-", "MER", "", {"V.Simbolo=27500", "", "", ""}},
        {{0, 25, 9480, 0, {}}, "474", "-", "-", "?", "Banda IV UHF", {" ", "", "", ""}},
        {{0, 0, 9480, 0, {}}, "474", "-", "-", "?", "Banda IV UHF", {" "}},
        // Channel of a plan: the frequency from the plan's table; V/A adds the
        // sound carrier's offset, and keeps "-" for a channel the tables lack.
        {{2, 1, 0, 600, {}, 0, "E02", "CCIR"}, "48.25", "E02", "CCIR", "Nivel", "Banda I", {}},
        {{2, 2, 0, 600, {0x26, 0x02}, 0, "E02", "CCIR"}, "53.75", "E02", "CCIR", "V/A", "Banda I",
         {"Portadora sonido=5.5"}},
        {{2, 2, 0, 600, {0x26, 0x02}, 0, "?", "CCIR"}, "-", "?", "CCIR", "V/A", "-", {}},
        {{2, 2, 0, 600, {0x26, 0x02}, 0, "0", "AUSTRALIA"}, "-", "0", "AUSTRALIA", "V/A", "-", {}},
        {{2, 5, 0, 600, {}, 0, "E02", "CCIR"}, "50.50", "E02", "CCIR", "Potencia", "Banda I", {}},
        {{3, 1, 0, 600, {}, 0, "?", "ASTRA 19 HL"}, "2150", "?", "ASTRA 19 HL", "Nivel", "", {}},
        {{2, 17, 0, 0, {}, 0, "05A", "DAB T"}, "174.97", "05A", "DAB T", "BER DAB", "DAB", {}},
    };
    for (const Caso& c : casos) {
        Registro r = Con({c.slot});
        SCOPED_TRACE("type " + std::to_string(c.slot.tipo) + " tuning " + std::to_string(c.slot.valorSintonia));
        Datos d = Interpretar_Datos(r, 0);
        // Bit 0 of the tuning code marks satellite, for direct frequencies (1) and for channels of
        // a plan (3) alike.
        EXPECT_EQ(d.Satelite, c.slot.sintonia & 1);
        EXPECT_EQ(d.TextoFrecuencia, c.frecuencia);
        EXPECT_EQ(d.TextoCanal, c.canal);
        EXPECT_EQ(d.TextoPlan, c.plan);
        EXPECT_EQ(d.TextoMedida, c.medida);
        EXPECT_EQ(d.TextoBanda, c.banda);
        for (std::size_t i = 0; i < c.parametros.size(); ++i) {
            // A null entry skips one parameter without losing the position of those after it.
            if (c.parametros[i]) {
                EXPECT_EQ(d.TextoParametro[i], c.parametros[i]) << "parameter " << i + 1;
            }
        }
    }
}

TEST_F(Interpretacion, Bands)
{
    // The upper limit belongs to a band and the lower one does not: 470 is still Hiperbanda and
    // 470.01 is Banda IV. Gaps such as 87.2 or 301 give an empty text. The DAB T plan decides
    // before the frequency does, but an unknown frequency stays "-" even then.
    struct Caso {
        const char *frecuencia, *plan, *banda;
    } casos[] = {
        {"47", "", ""}, {"47.01", "", "Banda I"}, {"68", "", "Banda I"}, {"87", "", "Sub Banda"},
        {"87.2", "", ""}, {"87.5", "", ""}, {"104", "", "Radio FM -Banda II"}, {"108", "", "Radio FM -Banda II"},
        {"108.1", "", "Banda S Baja"}, {"174", "", "Banda S Baja"}, {"230", "", "Banda III"},
        {"300", "", "Banda S Alta"}, {"301", "", ""}, {"302", "", ""}, {"302.5", "", "Hiperbanda"},
        {"470", "", "Hiperbanda"}, {"470.01", "", "Banda IV UHF"}, {"606", "", "Banda IV UHF"},
        {"862", "", "Banda V UHF"}, {"862.25", "", ""}, {"-", "", "-"}, {"-", "DAB T", "-"},
        {"1000", "DAB T", "DAB"}, {"2150", "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Texto_Banda(c.frecuencia, c.plan), c.banda) << c.frecuencia << " " << c.plan;
}

TEST_F(Interpretacion, UnitsAndFieldStrength)
{
    // Raw levels are tenths of a dBuV. dBmV takes off 60 and dBm 108.7, so 600 becomes 0.0 or
    // -48.7, and 1087 is exactly 0.0 dBm. Field strength adds the correction for the frequency,
    // 60.0 + 10.1 = 70.1, but only for terrestrial slots; satellite ones fall back to dBuV, as
    // does the unknown unit 7.
    struct Caso {
        Slot slot;
        const char *unidad, *valor, *nota1, *nota2;
    } casos[] = {
        {{0, 1, 9480, 600, {}, 0}, "dBuV", "60.0", " ", " "},
        {{0, 1, 9480, 600, {}, 1}, "dBmV", "0.0", " ", " "},
        {{0, 1, 9480, 600, {}, 2}, "dBm", "-48.7", " ", " "},
        {{0, 3, 9480, 600, {}, 2}, "dBm", "60.0", nullptr, nullptr}, // no offset on a ratio
        {{0, 1, 9480, 600, {}, 3}, "dBuV/m", "70.1", "Medida para RQA38", "y 100m de cable KX90"},
        {{2, 1, 9480, 600, {}, 3, "E02", "CCIR"}, "dBuV/m", "70.1", "Medida para RQA38", "y 100m de cable KX90"},
        {{1, 1, 9480, 600, {}, 3}, "dBuV", "60.0", " ", " "},
        {{3, 1, 9480, 600, {}, 3}, "dBuV", "60.0", " ", " "},
        {{0, 1, 9480, 600, {}, 7}, "dBuV", "60.0", " ", " "},
        {{0, 5, 9480, 600, {}, 2}, "dBm", "-48.7", nullptr, nullptr},
        {{0, 15, 1960, 600, {}, 1}, "dBmV", "0.0", nullptr, nullptr},
        {{0, 8, 9480, 1000, {}, 2}, "dBm", "-8.7", " ", " "},
        {{0, 1, 9480, 1087, {}, 2}, "dBm", "0.0", " ", " "},
        {{0, 1, 9480, 1086, {}, 2}, "dBm", "-0.1", " ", " "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("unit " + std::to_string(c.slot.unidad) + " type " + std::to_string(c.slot.tipo));
        Registro r = Con({c.slot});
        Datos d = Interpretar_Datos(r, 0);
        EXPECT_EQ(d.TextoUnidad, c.unidad);
        EXPECT_EQ(d.TextoValor, c.valor);
        // Null notes mean that the parameter texts belong to the measurement type and are not
        // compared here.
        if (c.nota1) {
            EXPECT_EQ(d.TextoParametro[0], c.nota1);
            EXPECT_EQ(d.TextoParametro[1], c.nota2);
        }
    }
    // Power puts the note after its bandwidth.
    Datos d = Interpretar_Datos(Con({{0, 5, 9480, 600, {76, 0}, 3}}), 0);
    // The bandwidth keeps the first place and the two note lines move down by one, so neither
    // overwrites the other.
    EXPECT_EQ(d.TextoParametro[0], "BW=7.6");
    EXPECT_EQ(d.TextoParametro[1], "Medida para RQA38");
    EXPECT_EQ(d.TextoParametro[2], "y 100m de cable KX90");
}

TEST_F(Interpretacion, FieldStrengthCorrection)
{
    // The correction is held at 10.1 below 470 MHz and at 9.5 above 858 MHz. In between it rises
    // to 10.3 and falls again, and 527.9 and 528 sit on either side of a step.
    struct Caso {
        double mhz, db;
    } casos[] = {
        {100, 10.1}, {469.9, 10.1}, {470, 10.1}, {480, 10.2}, {527.9, 10.2}, {528, 10.3},
        {621, 10.3}, {624, 10.2}, {858, 9.5}, {858.1, 9.5}, {900, 9.5},
    };
    // The expected value is cast to float so that both sides carry the same rounding.
    for (const Caso& c : casos)
        EXPECT_FLOAT_EQ(Compensar_Campo_Electrico(c.mhz), float(c.db)) << c.mhz;
}

TEST_F(Interpretacion, ValueTexts)
{
    // Limited types show the limit itself as out of range: a type 13 value of 160 reads "<16.0"
    // and 161 reads "16.1". BER codes are read digit by digit, so 823 gives 2.3E-8, a fourth digit
    // is ignored (1234) and a missing one leaves a gap (56 gives "6.E-5"). Types 20 and 21 have
    // different floors, 800 and 500. Type 31 counts in 1/32: 320 is 10.0, and 95 is 2.97, shown as
    // 3.0.
    struct Caso {
        int tipo, valor;
        const char* texto;
    } casos[] = {
        {13, 160, "<16.0"}, {13, 161, "16.1"}, {13, 279, "27.9"}, {13, 280, ">28.0"},
        {16, 180, "<18.0"}, {16, 181, "18.1"}, {16, 350, ">35.0"},
        {14, 60, "<6.0"}, {14, 61, "6.1"}, {14, 150, ">15.0"},
        {18, 50, "<5.0"}, {18, 209, "20.9"}, {18, 210, ">21.0"},
        {3, 160, "16.0"}, {6, 65535, "6553.5"},
        // BER codes: the first digit is the negative power of ten.
        {10, 0, "Unlock"}, {10, 56, "6.E-5"}, {10, 823, "2.3E-8"}, {10, 1234, "2.3E-1"}, {10, 5, ".E-5"},
        {11, 254, "5.4E-2"}, {12, 312, "1.2E-3"}, {9, 0, "Unlock"}, {17, 410, "1.0E-4"},
        {20, 0, "Unlock"}, {20, 800, "<1.0E-8"}, {20, 801, "0.1E-8"}, {20, 743, "4.3E-7"}, {20, 500, "0.0E-5"},
        {21, 500, "<5.0E-7"}, {21, 800, "0.0E-8"}, {21, 438, "3.8E-4"},
        {31, 95, "3.0"}, {31, 90, "<3.0"}, {31, 320, "10.0"},
        {30, 6, "Unlock"}, {25, 123, "12.3"},
    };
    for (const Caso& c : casos) {
        // A DVB-S2 slot is followed by a locked MER here.
        Registro r = Con({{1, c.tipo, 12345, c.valor, {}}, {1, 31, 12345, 200, {}}});
        // Only slot 0 is read, and the second slot matters just to type 30. Its MER of 200 / 32 =
        // 6.25 is high enough, so the Unlock expected for the value 6 comes from that value alone.
        EXPECT_EQ(Interpretar_Datos(r, 0).TextoValor, c.texto) << "type " << c.tipo << " value " << c.valor;
    }
}

TEST_F(Interpretacion, DvbS2LockReadsTheNextSlot)
{
    // The lock needs a MER of at least 96, which is 96 / 32 = 3.0 exactly. 95 is refused although
    // it would be shown as 3.0, so the comparison must use the raw number and not the rounded
    // text.
    struct Caso {
        int valor, mer;
        bool hayMer;
        const char* texto;
    } casos[] = {
        {320, 96, true, "10.0"}, {320, 95, true, "Unlock"}, {320, 0, true, "Unlock"},
        {6, 300, true, "Unlock"}, // "0.2" begins with 0
        {320, 300, false, "Unlock"}, // last used slot: no MER to lock on
    };
    for (const Caso& c : casos) {
        Registro r = Con({{1, 30, 12345, c.valor, {}}, {1, 31, 12345, c.mer, {}}});
        if (!c.hayMer) {
            // Lowering the count leaves the second slot's contents in place, so its value is
            // cleared too, making it look like a slot that was never filled.
            r.NumMedidas = 1;
            r.Medidas[1].Valor = 0;
        }
        EXPECT_EQ(Interpretar_Datos(r, 0).TextoValor, c.texto) << c.valor << " " << c.mer;
    }
}

// The measurement-list rows of a fixture with one slot of each type, against a
// golden file (KVR_UPDATE_GOLDEN=1 rewrites it).
TEST_F(Interpretacion, GoldenRowsOfEveryType)
{
    const std::string fixtures = KVR_SOURCE_DIR "/tests/fixtures/datalog/";
    kvrtest::TempDir dir;
    auto gre = dir / "tipos.gre";
    kvrtest::WriteFile(gre, Fichero_Gre(Cargar_Fixture_DataLog(fixtures + "una_de_cada.txt")));
    Carga_Registros c = Cargar_Registros(gre.string());
    // Stops here if the load fails, since there would be no register to refer to below.
    ASSERT_TRUE(c.Cargado) << c.Mensaje.str();
    // A reference into c, which must stay alive while the rows are built.
    const Registro& r = c.Registros.at(0);

    // The order of the texts added below must match these headings. TextoMedida goes under "Tipo
    // medida" and TextoValor under "Medida".
    std::string filas = "Canal|Frecuencia|Tipo medida|Medida|Plan de canales|#|Banda|Unidad|P1|P2|P3|P4|Digital\n";
    for (int i = 0; i < r.NumMedidas; ++i) {
        Datos d = Interpretar_Datos(r, i);
        for (const AnsiString* t : {&d.TextoCanal, &d.TextoFrecuencia, &d.TextoMedida, &d.TextoValor, &d.TextoPlan})
            filas += t->str() + "|";
        // The # column is the slot's index, counted from 0.
        filas += std::to_string(i) + "|" + d.TextoBanda.str() + "|" + d.TextoUnidad.str();
        for (const AnsiString& p : d.TextoParametro)
            filas += "|" + p.str();
        // Digital is written as a number, so a flag appears as 0 or 1.
        filas += "|" + std::to_string(d.Digital) + "\n";
    }
    // The rows are saved before the comparison, so after a failure they can be set side by side
    // with the golden file.
    kvrtest::WriteFile(kvrtest::OutputDir("datalog") / "una_de_cada.rows", filas);
    const std::string golden = fixtures + "una_de_cada.golden";
    // Only the presence of the variable counts, so even the value 0 rewrites the file. The
    // comparison below then reads back what was just written, so such a run proves nothing about
    // the rows.
    if (std::getenv("KVR_UPDATE_GOLDEN"))
        kvrtest::WriteFile(golden, filas);
    EXPECT_EQ(filas, kvrtest::ReadFile(golden));
}

} // namespace
