/*
 * Checks how a bank 25 memory image becomes registers. A text fixture is parsed, rendered into the
 * byte image the meter would hold and passed to Convertir_DataLogs; the registers, the picker rows
 * and the corruption flag are then compared with expected values. The reference tables, the
 * table-set flags and Imagen_Memoria_DataLogs are globals, so the setup rebuilds the tables and
 * clears the flags before each test. The closing test sends one fixture through a .gre file as
 * well and compares both results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/datalog_fixture.h"
#include "meter/fichero_gre.h"
#include "meter/juego_tablas.h"
#include "meter/memoria_datalog.h"
#include "meter/vber.h"
#include "tables/tablas_referencia.h"
#include "tests/support/test_support.h"

namespace {

const std::string Fixtures = KVR_SOURCE_DIR "/tests/fixtures/datalog/";

class MemoriaDataLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        Rellenar_Tabla_vBER();
        // A set flag changes how plan bytes are looked up, so the tests start from plain plan
        // numbers.
        Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = false;
    }
    // A failed ASSERT in the plan test leaves its loop with a flag still set; clearing here keeps
    // that from reaching tests outside this class.
    void TearDown() override { Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = false; }

    // Renders the fixture and converts it into fresh registers. Image and registers are members,
    // so a test can inspect them until its next call replaces both.
    Conversion_DataLogs Convertir(const DataLog_Fixture& f, std::size_t capacidad = 50)
    {
        imagen_ = Imagen_Banco25(f);
        registros_.assign(capacidad, Registro());
        // A "logs N" entry in the fixture wins over the number of LOGs it stores, which lets a
        // test announce more LOGs than the image holds.
        return Convertir_DataLogs(imagen_.data(), f.NumeroLogs.value_or(int(f.Logs.size())), registros_);
    }
    static DataLog_Fixture Fixture(const std::string& texto) { return Leer_Fixture_DataLog(texto); }

    std::vector<std::uint8_t> imagen_;
    std::vector<Registro> registros_;
};

TEST_F(MemoriaDataLog, OccupationMapCountsZeroBits)
{
    // A cleared bit stands for a stored LOG, so a map of all ones counts as empty.
    std::uint16_t mapa[Palabras_Mapa_DataLogs];
    std::fill(std::begin(mapa), std::end(mapa), 0xFFFF);
    EXPECT_EQ(Contar_Bits_Cero(mapa, Palabras_Mapa_DataLogs), 0);
    mapa[0] = 0xFFFE;
    // 0x7FF0 has bit 15 and bits 0 to 3 clear, five in all; with the one from 0xFFFE that makes 6.
    // Word 749 is the last of the map, since 12000 bits are 750 words, so the count must reach the
    // end.
    mapa[749] = 0x7FF0;
    EXPECT_EQ(Contar_Bits_Cero(mapa, Palabras_Mapa_DataLogs), 6);
    std::fill(std::begin(mapa), std::end(mapa), 0);
    EXPECT_EQ(Contar_Bits_Cero(mapa, Palabras_Mapa_DataLogs), 12000);

    // The rendered image marks one bit per LOG and keeps the marker word.
    DataLog_Fixture f = Fixture("marca 0xBACA\nlogs 17\n");
    std::vector<std::uint8_t> img = Imagen_Banco25(f);
    EXPECT_EQ(img[0] | img[1] << 8, Marca_Registrador_Apagado);
    std::memcpy(Imagen_Memoria_DataLogs, img.data(), img.size());
    std::uint16_t leido[Palabras_Mapa_DataLogs];
    // Byte 2 is the first past the marker word. Leaving the marker out makes the copy one word
    // shorter than the map, and the length is given in bytes, hence the factor 2. The last word of
    // leido stays unset, so the count below must also stop one word early.
    Copiar_Imagen_Memoria(2, leido, Banco_DataLogs, 2 * (Palabras_Mapa_DataLogs - 1));
    EXPECT_EQ(Contar_Bits_Cero(leido, Palabras_Mapa_DataLogs - 1), 17);
}

TEST_F(MemoriaDataLog, FixtureMistakesNameTheirLine)
{
    // Blank and comment lines count towards the reported number, as the second and last cases
    // show. The last case also requires an overlong number to arrive as Error_Fixture; another
    // exception type would escape the catch and end the test.
    struct Caso {
        const char* texto;
        const char* linea;
    } casos[] = {
        {"log A B\ncanal tipo=1 frecuencia=3\n", "line 2:"},
        {"# comment\ntoma 1\n", "line 2:"},
        {"log A B\ncanal tipo=1\ntoma 1\n", "line 3:"}, // one value per channel
        {"log A B fecha=26-01\n", "line 1:"},
        {"logs x\n", "line 1:"},
        {"log A B\ncanal tipo=1\ntoma 1 600\ncanal tipo=2\n", "line 4:"}, // the outlet lacks its value
        {"log A B fecha=zz-01-01\n", "line 1:"},
        {"\nlog A B hora=10:123456789012345678901\n", "line 2:"},
    };
    for (const Caso& c : casos) {
        try {
            Leer_Fixture_DataLog(c.texto);
            // Reached only when the parser accepted the text; the loop still goes on to the next
            // case.
            ADD_FAILURE() << c.texto;
        } catch (const Error_Fixture& e) {
            // With start position 0, rfind can match only at the beginning, so this is a prefix
            // test.
            EXPECT_EQ(std::string(e.what()).rfind(c.linea, 0), 0u) << e.what();
        }
    }
    // Built in code, an outlet short of values is refused rather than read past.
    DataLog_Fixture f = Fixture("log A B\ncanal tipo=1\ncanal tipo=2\ntoma 1 600 254\n");
    // Leaves one value for two channels, a state the parser refuses in text.
    f.Logs[0].Tomas[0].Valores.pop_back();
    EXPECT_THROW(Fichero_Gre(f), Error_Fixture);
}

TEST_F(MemoriaDataLog, CopyTakesWholeWordsFromAnEvenAddress)
{
    for (int i = 0; i < 8; ++i)
        Imagen_Memoria_DataLogs[1500 + i] = std::uint8_t(i + 1);
    std::uint16_t w[3] = {0xAAAA, 0xAAAA, 0xAAAA};
    // 1501 is taken down to 1500 and 3 bytes are taken up to 4. Words are little-endian, so bytes
    // 1 and 2 give 0x0201, and the third element must keep its filler.
    Copiar_Imagen_Memoria(1501, w, 25, 3); // odd address and count: two words from 1500
    EXPECT_EQ(w[0], 0x0201);
    EXPECT_EQ(w[1], 0x0403);
    EXPECT_EQ(w[2], 0xAAAA);
    // Only the word at 65534 lies inside the image. The second element held 0x0403 from the
    // previous copy, so finding 0 there shows that words beyond the end are written as zero, not
    // left alone.
    Copiar_Imagen_Memoria(65534, w, 25, 6); // nothing past the image
    EXPECT_EQ(w[1], 0);
}

TEST_F(MemoriaDataLog, RegistersOfTheThreeLogFixture)
{
    // One register is made per outlet, not per LOG: the three LOGs have 2, 1 and 1 outlets, which
    // gives 4.
    Conversion_DataLogs c = Convertir(Cargar_Fixture_DataLog(Fixtures + "tres_logs.txt"));
    EXPECT_FALSE(c.DatosCorruptos);
    EXPECT_FALSE(c.UnidadesConvertidas);
    ASSERT_EQ(c.NumRegistros, 4);

    const Registro& r = registros_[0];
    EXPECT_STREQ(r.NombreLOG, "ABC PLANTA01");
    EXPECT_STREQ(r.NombreToma, "0001");
    EXPECT_EQ(r.TipoRegistro, Registro_Normal);
    EXPECT_EQ(r.Mes, 0x03);
    // Level, BER, the vBER the download adds, BER QPSK and its vBER, power.
    ASSERT_EQ(r.NumMedidas, 6);
    // Each vBER slot goes directly behind its BER slot and moves the later ones along, so slot
    // numbers are not channel numbers: the fourth channel, type 5, ends in slot 5.
    const int tipos[] = {1, 10, 20, 12, 21, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.Medidas[i].TipoMedida, tipos[i]) << i;
    EXPECT_EQ(r.Medidas[1].Valor, 254);
    // Computed from the value and type of the slot before it, here 254 and type 10.
    EXPECT_EQ(r.Medidas[2].Valor, Calculo_vBER(254, 10));
    EXPECT_EQ(r.Medidas[4].Valor, Calculo_vBER(312, 12));
    EXPECT_EQ(r.Medidas[2].Parametros[3], 7); // a copy of its BER slot
    // Channel of a plan: names and the frequency (1/32 MHz) from the lookup.
    EXPECT_STREQ(r.Medidas[1].Plan, "CCIR");
    EXPECT_STREQ(r.Medidas[1].Canal, "E02");
    // 1544 / 32 = 48.25 MHz.
    EXPECT_EQ(r.Medidas[1].ValorSintonia, 1544);
    EXPECT_STREQ(r.Medidas[0].Plan, "");
    EXPECT_EQ(r.Medidas[0].ValorSintonia, 9425);
    EXPECT_EQ(r.Medidas[3].W0(), 27500);

    const Registro& macro = registros_[2];
    EXPECT_STREQ(macro.NombreLOG, "MACRO ");
    EXPECT_EQ(macro.TipoRegistro, Registro_Macro);
    // Codes 20 and 21 denote the added vBER slots in the registers, so the meter's own use of them
    // has to be moved to 30 and 31 to stay distinct.
    EXPECT_EQ(macro.Medidas[5].TipoMedida, 30); // the meter's 20 and 21
    EXPECT_EQ(macro.Medidas[6].TipoMedida, 31);

    // Two LOGs of the same name make one picker row.
    ASSERT_EQ(c.Filas.size(), 2u);
    EXPECT_EQ(c.Filas[0].NombreLOG, "ABC PLANTA01");
    // The merged LOGs are not neighbours: the first gives 2 outlets and the third 1, with the
    // macro LOG between them.
    EXPECT_EQ(c.Filas[0].NumTomas, 3);
    EXPECT_FALSE(c.Filas[0].Macro);
    EXPECT_EQ(c.Filas[1].NombreLOG, "MACRO ");
    EXPECT_EQ(c.Filas[1].NumTomas, 1);
    EXPECT_TRUE(c.Filas[1].Macro);
}

TEST_F(MemoriaDataLog, NameFields)
{
    // The name is two fields joined by a space. A second field of "-" makes the register a macro,
    // and the joining space stays at the end of the name.
    struct Caso {
        const char* log;
        const char* nombre;
        int tipo;
    } casos[] = {
        {"log ABC PLANTA01", "ABC PLANTA01", Registro_Normal},
        {"log ABC -", "ABC ", Registro_Macro},
        {"log ABCDEFGH X", "ABCDEFGH X", Registro_Normal},
    };
    for (const Caso& caso : casos) {
        Conversion_DataLogs c = Convertir(Fixture(std::string(caso.log) + "\ntoma T12345\n"));
        ASSERT_EQ(c.NumRegistros, 1);
        EXPECT_STREQ(registros_[0].NombreLOG, caso.nombre);
        EXPECT_EQ(registros_[0].TipoRegistro, caso.tipo);
        EXPECT_STREQ(registros_[0].NombreToma, "T123"); // four bytes
        // A LOG without channels still yields a register for its outlet, with no slots in use.
        EXPECT_EQ(registros_[0].NumMedidas, 0);
    }
}

TEST_F(MemoriaDataLog, PlanNumberUnderTheTableSets)
{
    // The plan byte is shifted in 8 bits before the lookup adds its own offset:
    // 60 + 200 is 4, code 204; 156 + 100 is 0, code 100.
    struct Caso {
        // The sum wraps at 256: 56 + 200 becomes 0, and the lookup's own 200 then gives code 200.
        // With no set active, 4 is used as it stands and carries the same name as 204.
        bool juego100, juego200;
        int plan;
        const char* nombre;
    } casos[] = {
        {false, true, 60, "DAB T"},
        {false, true, 56, "CCIR"},
        {true, false, 156, "AUSTRALIA"},
        {false, false, 4, "DAB T"},
    };
    for (const Caso& caso : casos) {
        Usar_Juego_100 = caso.juego100;
        Usar_Juego_200 = caso.juego200;
        Conversion_DataLogs c = Convertir(Fixture("log A B\ncanal sintonia=2 tipo=1 indice=0 plan="
                                                  + std::to_string(caso.plan) + "\ntoma 1 600\n"));
        ASSERT_EQ(c.NumRegistros, 1);
        EXPECT_STREQ(registros_[0].Medidas[0].Plan, caso.nombre) << caso.plan;
    }
}

TEST_F(MemoriaDataLog, UnitsAreTakenAsDbuv)
{
    // Units 1 to 3 raise the flag on the level and power types tried here, while unit 4 does not.
    // In 0x14, bits 3-4 hold binary 10, which is unit 2. A type 3 slot has no unit, so its w0=2
    // must not be taken for one.
    struct Caso {
        const char* canal;
        bool convertida;
    } casos[] = {
        {"canal sintonia=0 tipo=1 frec=9425 unidad=2", true},
        {"canal sintonia=0 tipo=8 frec=9425 unidad=1", true},
        {"canal sintonia=0 tipo=15 frec=1960 unidad=3", true},
        {"canal sintonia=0 tipo=1 frec=9425 unidad=4", false},
        {"canal sintonia=0 tipo=5 frec=9425 unidad=1", true},
        {"canal sintonia=0x14 tipo=5 frec=9425", true},          // unit 2 in bits 3-4
        {"canal sintonia=0x04 tipo=5 frec=9425 unidad=1", false}, // bit 2: the word is not read
        {"canal sintonia=0 tipo=3 frec=9425 w0=2", false},
    };
    for (const Caso& caso : casos) {
        Conversion_DataLogs c = Convertir(Fixture(std::string("log A B\n") + caso.canal + "\ntoma 1 600\n"));
        ASSERT_EQ(c.NumRegistros, 1) << caso.canal;
        EXPECT_EQ(c.UnidadesConvertidas, caso.convertida) << caso.canal;
        EXPECT_EQ(registros_[0].Medidas[0].Unidad, 0);
        // The number is not rescaled: 600 stays 600 whatever the unit was, and only the flag tells
        // the caller that a unit was replaced.
        EXPECT_EQ(registros_[0].Medidas[0].Valor, 600);
    }
}

TEST_F(MemoriaDataLog, ImpossibleDateDropsTheRegister)
{
    // The parser lets these through, the hexadecimal digit in 1A included, so it is the conversion
    // that has to refuse them.
    for (const char* fecha : {"fecha=26-13-01", "fecha=26-00-01", "fecha=26-01-32", "hora=24:00", "hora=10:60",
                              "fecha=26-1A-01"}) {
        SCOPED_TRACE(fecha);
        // Four outlets are stored and the third has the bad date, leaving 3 registers. The last
        // LOG carries the highest values that must still pass.
        Conversion_DataLogs c = Convertir(Fixture(std::string("log A B\ntoma 1\ntoma 2\nlog A B ") + fecha
                                                  + "\ntoma 3\nlog C D fecha=99-12-31 hora=23:59\ntoma 4\n"));
        EXPECT_TRUE(c.DatosCorruptos);
        ASSERT_EQ(c.NumRegistros, 3);
        EXPECT_STREQ(registros_[2].NombreToma, "4"); // the dropped register's place is taken
        ASSERT_EQ(c.Filas.size(), 2u);
        // The dropped outlet is left out of the picker count too: A B shows 2, not 3.
        EXPECT_EQ(c.Filas[0].NumTomas, 2);
    }
}

TEST_F(MemoriaDataLog, MacroRegisterColours)
{
    // Slot types 1, 2, 3, 6, 10 (+ vBER 20) where slots 3 and 4 share a channel name.
    Conversion_DataLogs c = Convertir(Fixture(
        "log M -\n"
        "canal sintonia=2 tipo=1 indice=0 plan=0\ncanal sintonia=2 tipo=2 indice=0 plan=0\n"
        "canal sintonia=2 tipo=3 indice=0 plan=0\ncanal sintonia=2 tipo=6 indice=1 plan=0\n"
        "canal sintonia=2 tipo=10 indice=1 plan=0\n"
        "toma 1 1 2 3 4 5\n"
        "log N X\ncanal sintonia=0 tipo=1 frec=9425\ntoma 2 1\n"
        "log M -\n"
        "canal sintonia=2 tipo=5 indice=0 plan=0\ncanal sintonia=2 tipo=13 indice=1 plan=0\n"
        "canal sintonia=2 tipo=10 indice=2 plan=0\n"
        "toma 3 1 2 3\n"));
    ASSERT_EQ(c.NumRegistros, 3);
    Colorear_Registros(registros_, c.NumRegistros);
    const std::int32_t B = Color_Blanco, A = Color_Macro;
    // The first three slots share channel index 0 and stay white; the two on index 1 and the vBER
    // slot behind them take the macro colour.
    const std::int32_t primero[] = {B, B, B, A, A, A};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(registros_[0].Medidas[i].Color, primero[i]) << i;
    // A normal register is white whatever surrounds it.
    EXPECT_EQ(registros_[1].Medidas[0].Color, B);
    // The sequence runs on through the next macro register: channels differ, so
    // groups of two; slots past the last used one keep no colour.
    const std::int32_t tercero[] = {B, B, A, A, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(registros_[2].Medidas[i].Color, tercero[i]) << i;
}

TEST_F(MemoriaDataLog, RegistersAreResetBeforeTheyAreFilled)
{
    // Convertir is bypassed because it would put a fresh register in place of the stale one and
    // hide an omitted reset.
    registros_.assign(4, Registro());
    Registro& viejo = registros_[0];
    viejo.NumMedidas = 200;
    // Slot 1 lies beyond the single slot the new LOG fills, so it can only become empty by being
    // cleared, not by being overwritten.
    viejo.Medidas[1].Valor = 999;
    Copiar_Campo(viejo.Medidas[1].Canal, "OLD");
    viejo.Textos[0] = "old";
    imagen_ = Imagen_Banco25(Fixture("log A B\ncanal sintonia=0 tipo=30 frec=1\ntoma 1 320\n"));
    Conversion_DataLogs c = Convertir_DataLogs(imagen_.data(), 1, registros_);
    ASSERT_EQ(c.NumRegistros, 1);
    const Registro& r = registros_[0];
    EXPECT_EQ(r.NumMedidas, 1);
    EXPECT_EQ(r.Medidas[1].Valor, 0);
    EXPECT_STREQ(r.Medidas[1].Canal, "");
    EXPECT_EQ(r.Textos[0], "");
}

TEST_F(MemoriaDataLog, ReadingStopsAtARefusedHeader)
{
    // More than 1000 outlets: the LOGs after it are not read, those before are kept.
    DataLog_Fixture f = Fixture("log A B\ntoma 1\nlog C D tomas=1001\ntoma 2\nlog E F\ntoma 3\n");
    // tomas=1001 changes only the count in the header; the fixture still stores one outlet there.
    Conversion_DataLogs c = Convertir(f);
    EXPECT_TRUE(c.DatosCorruptos);
    ASSERT_EQ(c.NumRegistros, 1);
    EXPECT_STREQ(registros_[0].NombreToma, "1");

    // 1000 outlets are accepted.
    std::string texto = "log A B\ncanal sintonia=0 tipo=1 frec=1\n";
    for (int i = 0; i < 1000; ++i)
        texto += "toma " + std::to_string(i) + " 1\n";
    // One register is needed per outlet, so the default capacity of 50 is raised.
    c = Convertir(Fixture(texto), 1000);
    EXPECT_FALSE(c.DatosCorruptos);
    EXPECT_EQ(c.NumRegistros, 1000);
}

TEST_F(MemoriaDataLog, LogRunningPastTheEndOfTheMemory)
{
    // 255 channels, 1000 outlets of 514 bytes: far past 65535. The LOGs counted
    // beyond the stored ones read erased memory as a header (0xFFFF outlets).
    std::string texto = "log A B\ntoma 1\nlog C D tomas=1000\n";
    // An outlet takes 4 name bytes and 2 per channel: 4 + 255 * 2 = 514.
    for (int i = 0; i < 255; ++i)
        texto += "canal sintonia=0 tipo=1 frec=1\n";
    Conversion_DataLogs c = Convertir(Fixture(texto));
    EXPECT_TRUE(c.DatosCorruptos);
    EXPECT_EQ(c.NumRegistros, 1);

    // The count announces two LOGs more than are stored; the one that exists must survive.
    c = Convertir(Fixture("logs 3\nlog A B\ntoma 1\n"));
    EXPECT_TRUE(c.DatosCorruptos);
    EXPECT_EQ(c.NumRegistros, 1);

    // Empty LOGs, header after header, up to the end of the image.
    imagen_.assign(Tamanho_Imagen_DataLogs, 0);
    // 12000 is one LOG per map bit. From address 1500 to 65536 there are 64036 bytes, fewer than 6
    // per LOG, so the headers reach the end of the image before the count runs out.
    c = Convertir_DataLogs(imagen_.data(), 12000, registros_);
    EXPECT_TRUE(c.DatosCorruptos);
    EXPECT_EQ(c.NumRegistros, 0);
}

TEST_F(MemoriaDataLog, CapacityLimits)
{
    // More than 3500 outlets in all: the first 3500 registers, then the warning.
    std::string texto;
    for (int l = 0; l < 4; ++l) {
        texto += "log L" + std::to_string(l) + " X\ncanal sintonia=0 tipo=1 frec=1\n";
        for (int t = 0; t < 1000; ++t)
            texto += "toma " + std::to_string(t) + " 1\n";
    }
    // A reference to the shared list itself, so the sizes checked below are those the conversion
    // gave it.
    std::vector<Registro>& global = Registros_Medidor();
    imagen_ = Imagen_Banco25(Fixture(texto));
    Conversion_DataLogs c = Convertir_DataLogs(imagen_.data(), 4, global);
    EXPECT_TRUE(c.DatosCorruptos);
    EXPECT_EQ(c.NumRegistros, 3500);
    EXPECT_EQ(global.size(), std::size_t(3500));
    // The first three LOGs use 3000 places, which leaves 500 of the last LOG's 1000 outlets.
    EXPECT_EQ(c.Filas.back().NumTomas, 500);
    // The download holds what the meter gave, no more: a smaller one frees the rest.
    imagen_ = Imagen_Banco25(Fixture("log A B\ncanal sintonia=0 tipo=1 frec=1\ntoma 1 2\ntoma 2 3\n"));
    c = Convertir_DataLogs(imagen_.data(), 1, global);
    EXPECT_EQ(c.NumRegistros, 2);
    EXPECT_EQ(global.size(), std::size_t(2));
    // One slot is used, yet 16 are expected to be reserved, far fewer than the 255 a register can
    // hold.
    EXPECT_EQ(global[1].Medidas.Reservadas(), 16);

    // A LOG of 255 BER channels would need 510 slots: 255 are kept.
    texto = "log A B\n";
    std::string valores;
    for (int i = 0; i < 255; ++i) {
        texto += "canal sintonia=0 tipo=10 frec=1\n";
        valores += " 254";
    }
    texto += "toma 1" + valores + "\ntoma 2" + valores + "\n";
    c = Convertir(Fixture(texto));
    EXPECT_TRUE(c.DatosCorruptos);
    ASSERT_EQ(c.NumRegistros, 2);
    EXPECT_EQ(registros_[1].NumMedidas, 255);
    // BER slots fall on even indexes and their vBER on odd ones. Slot 254 is thus the BER of the
    // 128th channel, whose vBER finds no room; index 255 must read as an empty slot.
    EXPECT_EQ(registros_[1].Medidas[253].TipoMedida, 20);
    EXPECT_EQ(registros_[1].Medidas[254].TipoMedida, 10);
    EXPECT_EQ(registros_[1].Medidas[255].TipoMedida, 0);
}

TEST_F(MemoriaDataLog, GaugeStepsPerHeaderChannelAndOutlet)
{
    imagen_ = Imagen_Banco25(Cargar_Fixture_DataLog(Fixtures + "tres_logs.txt"));
    registros_.assign(10, Registro());
    int pasos = 0;
    Convertir_DataLogs(imagen_.data(), 3, registros_, [&] { ++pasos; });
    // Each LOG counts one step for its header, one per channel and one per outlet: 7 + 9 + 3 = 19.
    EXPECT_EQ(pasos, (1 + 4 + 2) + (1 + 7 + 1) + (1 + 1 + 1));
}

// The same fixture through the meter's memory and through a .gre file gives the
// same registers, except where the sources differ: the vBER slots the download
// adds, the tuning value of channel-tuned slots (the lookup's frequency against
// the file's), the kind and colour the file stores, and the file's free texts.
TEST_F(MemoriaDataLog, MemoryImageAndGreFileGiveTheSameRegisters)
{
    DataLog_Fixture f = Cargar_Fixture_DataLog(Fixtures + "tres_logs.txt");
    Conversion_DataLogs c = Convertir(f);
    ASSERT_EQ(c.NumRegistros, 4);
    Colorear_Registros(registros_, c.NumRegistros);

    kvrtest::TempDir dir;
    for (const char* version : {"1.000", "1.001", "1.002"}) {
        SCOPED_TRACE(version);
        kvrtest::WriteFile(dir / "f.gre", Fichero_Gre(f, {version}));
        Carga_Registros g = Cargar_Registros((dir / "f.gre").string());
        ASSERT_TRUE(g.Cargado);
        ASSERT_EQ(g.Registros.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const Registro& a = registros_[i];
            const Registro& b = g.Registros[i];
            EXPECT_STREQ(a.NombreLOG, b.NombreLOG);
            EXPECT_STREQ(a.NombreToma, b.NombreToma);
            // Compares date and time in one go, which relies on them being five adjacent bytes
            // starting at Anho.
            EXPECT_EQ(std::memcmp(&a.Anho, &b.Anho, 5), 0);
            if (std::string(version) == "1.002") {
                EXPECT_EQ(a.TipoRegistro, b.TipoRegistro);
            }
            // k walks the slots from memory and j those from the file; j stands still on a vBER
            // slot. For the first register, k = 0, 1, 3, 5 pair with j = 0, 1, 2, 3. Types 30 and
            // 31 are the meter's own and are compared.
            int j = 0;
            for (int k = 0; k < a.NumMedidas; ++k) {
                const Medida_Medidor& x = a.Medidas[k];
                if (x.TipoMedida == 20 || x.TipoMedida == 21)
                    continue;
                // Must come before the access below, and ends the test if the file has fewer
                // slots.
                ASSERT_LT(j, b.NumMedidas);
                const Medida_Medidor& y = b.Medidas[j++];
                EXPECT_EQ(x.Sintonia, y.Sintonia);
                EXPECT_EQ(x.TipoMedida, y.TipoMedida);
                EXPECT_EQ(x.Unidad, y.Unidad);
                EXPECT_STREQ(x.Canal, y.Canal);
                EXPECT_STREQ(x.Plan, y.Plan);
                if (x.TipoSintonia() < Sintonia_Canal_Terrestre) {
                    EXPECT_EQ(x.ValorSintonia, y.ValorSintonia);
                }
                EXPECT_EQ(x.Valor, y.Valor);
                EXPECT_EQ(std::memcmp(x.Parametros, y.Parametros, 4), 0) << "slot " << k;
            }
            // Catches surplus slots in the file, which the loop over the memory slots would not
            // notice.
            EXPECT_EQ(j, b.NumMedidas);
        }
    }
}

} // namespace
