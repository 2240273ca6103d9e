#include <gtest/gtest.h>

#include "meter/codec.h"
#include "tests/support/test_support.h"

using kvrtest::TempDir;
using kvrtest::WriteFile;

namespace {

std::string Leer_Todo(const std::string& ruta, bool modoTexto)
{
    FicheroCodificado f;
    EXPECT_TRUE(Abrir_Fichero_Lectura(f, ruta, modoTexto));
    std::string salida;
    AnsiString linea;
    while (Leer_Linea_Codificada(f, linea))
        salida += "[" + linea.str() + "]";
    Cerrar_Fichero(f);
    return salida;
}

std::string Codificado(const std::string& texto)
{
    std::string s;
    for (char c : texto)
        s += char(Codificar_Caracter((unsigned char)c));
    return s;
}

} // namespace

TEST(Codec, NoTextByteIsStoredAsALineEnd)
{
    // Tab and every printable CP1252 byte: never a stored line feed or carriage
    // return, which would split the line or be eaten by the CR-LF fallback.
    for (int c = 0x09; c <= 0xFF; ++c) {
        if (c > 0x09 && c < 0x20)
            continue;
        unsigned char s = Codificar_Caracter((unsigned char)c);
        EXPECT_NE(s, '\n') << c;
        EXPECT_NE(s, '\r') << c;
        EXPECT_EQ(Decodificar_Caracter(s), c);
    }
    EXPECT_EQ(Codificar_Texto("A\xE1").str(), std::string("\x4B\xEB\n"));
}

TEST(Codec, LinesEndAtLineFeedOrEndOfFile)
{
    TempDir dir;
    std::string ruta = (dir / "f").string();

    // A carriage return before the line feed stays in the line unless the file
    // is read with line-end translation; a last line without its line feed ends
    // at the end of the file instead of waiting for one.
    WriteFile(ruta, Codificado("uno") + "\r\n" + Codificado("dos") + "\n\n" + Codificado("tres"));
    EXPECT_EQ(Leer_Todo(ruta, false), "[uno\x03][dos][][tres]");
    EXPECT_EQ(Leer_Todo(ruta, true), "[uno][dos][][tres]");

    WriteFile(ruta, "");
    EXPECT_EQ(Leer_Todo(ruta, false), "");

    // A lone carriage return at the end, or not before a line feed, is kept.
    WriteFile(ruta, Codificado("a") + "\r" + Codificado("b") + "\n\r");
    EXPECT_EQ(Leer_Todo(ruta, true), "[a\x03" "b][\x03]");
}

TEST(Codec, NumberLines)
{
    struct Caso {
        const char* linea;
        std::int64_t valor;
    } casos[] = {
        {"18", 18}, {"  -1", -1}, {"+7", 7}, {"\t12abc", 12}, {"abc", 0}, {"", 0},
        {"-", 0}, {"1 2", 1}, {"16777215", 16777215}, {"300\r", 300},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Numero_Linea(c.linea), c.valor) << c.linea;
    // Low bits survive an overlong line, as the field keeps only those.
    EXPECT_EQ(std::uint16_t(Numero_Linea("18446744073709551617")), 1);
}

TEST(Codec, PackedDecimal)
{
    EXPECT_EQ(Convertir_BCD(0x59), 59);
    EXPECT_EQ(Convertir_BCD(0x00), 0);
    EXPECT_EQ(Convertir_BCD(0x12), 12);
    EXPECT_EQ(Convertir_BCD(0xFF), 165);
}
