/*
 * Checks the in-memory record: its empty start, its copies, its fixed-size text fields, the BCD
 * date checks and the measurement slots that are reserved as they are written. The slot tests rest
 * on the difference between writing through a plain record, which reserves, and reading through a
 * const one, which does not.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "meter/registro.h"

TEST(Registro, ConstructedEmptyAndCopiedWhole)
{
    Registro r;
    const Registro cero;
    EXPECT_EQ(r.NumMedidas, 0);
    EXPECT_EQ(r.TipoRegistro, 0);
    EXPECT_EQ(r.Medidas[399].Color, 0);
    EXPECT_EQ(r.Medidas[399].Valor, 0);
    EXPECT_TRUE(r.Textos[2].IsEmpty());

    r.Textos[0] = "uno";
    Copiar_Campo(r.Medidas[5].Canal, "E21");
    Registro copia = r;
    // The original is changed after the copy, so shared storage would show up in the copy.
    r.Textos[0] = "otro";
    r.Medidas[5].Canal[0] = 'X';
    EXPECT_EQ(copia.Textos[0], "uno");
    EXPECT_STREQ(copia.Medidas[5].Canal, "E21");
    EXPECT_STREQ(cero.Medidas[5].Canal, "");
}

TEST(Registro, FixedFieldsKeepSizeLessOneAndAZero)
{
    struct Caso {
        std::string texto, esperado;
    } casos[] = {
        {"", ""},
        {"E21", "E21"},
        {std::string(19, 'c'), std::string(19, 'c')},
        {std::string(20, 'c'), std::string(19, 'c')},
        {std::string(50, 'c'), std::string(19, 'c')},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Caso& c : casos) {
        char campo[20];
        // Filled with a non-zero letter so that a missing terminator would show as trailing z's.
        std::memset(campo, 'z', sizeof campo);
        Copiar_Campo(campo, AnsiString(c.texto));
        EXPECT_EQ(std::string(campo), c.esperado);
        EXPECT_EQ(Texto_Campo(campo), c.esperado);
    }
    // A field without its zero (as a meter field of four bytes) is read within it.
    char toma[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(Texto_Campo(toma), "ABCD");
}

TEST(Registro, DateAndTimeRanges)
{
    struct Caso {
        bool (*valido)(std::uint8_t);
        std::uint8_t bcd;
        bool esperado;
    } casos[] = {
        {Mes_Valido, 0x00, false}, {Mes_Valido, 0x01, true}, {Mes_Valido, 0x12, true}, {Mes_Valido, 0x13, false},
        {Mes_Valido, 0x0A, true}, // nibbles above 9 count as they are: 10
        {Dia_Valido, 0x00, false}, {Dia_Valido, 0x31, true}, {Dia_Valido, 0x32, false},
        {Hora_Valida, 0x00, true}, {Hora_Valida, 0x23, true}, {Hora_Valida, 0x24, false},
        {Minuto_Valido, 0x59, true}, {Minuto_Valido, 0x5A, false}, {Minuto_Valido, 0xFF, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.valido(c.bcd), c.esperado) << int(c.bcd);
}

TEST(Registro, SlotsCostWhatIsWritten)
{
    Registro r;
    EXPECT_EQ(r.Medidas.Reservadas(), 0);
    // The const reference selects the reading access, which returns an empty slot without
    // reserving it.
    const Registro& leido = r;
    EXPECT_EQ(leido.Medidas[250].Valor, 0); // read, not made
    EXPECT_EQ(r.Medidas.Reservadas(), 0);

    // Kept across the growth below to prove that the slots do not move.
    Medida_Medidor& primera = r.Medidas[0];
    primera.Valor = 7;
    r.Medidas[9].Valor = 9;
    // Writing slot 9 reserves 16 slots, and writing slot 254 reserves 256.
    EXPECT_EQ(r.Medidas.Reservadas(), 16);
    // A slot far on makes the ones before it; earlier references stay good.
    r.Medidas[254].Valor = 254;
    EXPECT_EQ(r.Medidas.Reservadas(), 256);
    EXPECT_EQ(&primera, &r.Medidas[0]);
    EXPECT_EQ(primera.Valor, 7);
    EXPECT_EQ(r.Medidas[100].Valor, 0);

    Registro copia = r;
    copia.Medidas[9].Valor = 90;
    EXPECT_EQ(copia.Medidas.Reservadas(), 256);
    EXPECT_EQ(r.Medidas[9].Valor, 9);
    EXPECT_EQ(copia.Medidas[254].Valor, 254);
    copia = Registro();
    EXPECT_EQ(copia.Medidas.Reservadas(), 0);

    EXPECT_THROW(r.Medidas[400], std::out_of_range);
    EXPECT_THROW(r.Medidas[-1], std::out_of_range);
    // Past the last slot, 399, a const read gives an empty slot where the writing access throws.
    EXPECT_EQ(leido.Medidas[400].Valor, 0);
}
