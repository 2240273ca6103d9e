/*
 * Checks number, text, date and path routines by comparing each result with a literal value. The
 * tests share no state and run in any order; the longer ones walk a local table or list and print
 * the failing input. Conversions are covered both ways: formatting for rounding and digit count,
 * parsing for what is accepted and what raises EConvertError. Non-ASCII text is written as
 * single-byte escapes such as \xE1, or comes from U8 as UTF-8 and is converted first.
 */
#include <gtest/gtest.h>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/sysutils.h"
#include "tests/support/test_support.h"

using kvrtest::U8;

namespace {

TEST(FormatFloat, RoundsExactTiesAwayFromZero)
{
    struct Case { const char* pattern; double v; const char* want; };
    // A value that rounds to zero loses its sign: -0.04 gives "0.0", not "-0.0". Ties move away
    // from zero on both sides, so 2.5 gives "3" and -2.5 gives "-3".
    const Case cases[] = {
        {"0.00", 210.125, "210.13"},   // exact binary tie: printf would say 210.12
        {"0.0", 1000.25, "1000.3"},
        {"0.00", 479.7, "479.70"},
        {"0.00", 485.256, "485.26"},
        {"0.0", 76 * 0.1, "7.6"},
        {"0.00", -210.125, "-210.13"},
        {"0.0", -0.04, "0.0"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.0", 9.95, "9.9"},          // 9.95 is just below the tie in binary
        {"0.00", 99.995, "100.00"},    // just above in binary: carries into the integer part
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.v), c.want) << c.pattern << " " << c.v;
}

TEST(FormatFloat, HugeValuesKeepEveryDigit)
{
    const std::string text = FormatFloat("0.00", -1e300).str();
    // One sign, 301 integer digits and ".00" make 305 characters, so a fixed buffer sized for
    // ordinary numbers would not do.
    EXPECT_EQ(text.size(), 1u + 301u + 3u);
    EXPECT_EQ(text.substr(0, 20), "-1000000000000000052");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

TEST(FloatToStr, FifteenDigitsNoTrailingZeros)
{
    EXPECT_EQ(FloatToStr(9425 * 0.05), "471.25");
    EXPECT_EQ(FloatToStr(964), "964");
    EXPECT_EQ(FloatToStr(1473.5), "1473.5");
    EXPECT_EQ(FloatToStr(8), "8");
    // The sum is 0.30000000000000004 in binary; cutting to fifteen significant digits hides the
    // error.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToStr(-12.75), "-12.75");
}

TEST(StrToFloat, AcceptsAndRaisesAsThePlatform)
{
    struct Ok { const char* text; double v; };
    for (auto c : {Ok{" 9.0E-5 ", 9.0e-5}, Ok{"6.E-5", 6e-5}, Ok{"16.1", 16.1}, Ok{"-3", -3}, Ok{"+2.5", 2.5}})
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.v) << c.text;
    // The mantissa needs a digit: "6.E-5" passes above, ".E-5" does not. "1e" has no exponent
    // digits, and a comma is not taken as the decimal point.
    for (const char* bad : {"", " ", "-", "<16.0", "Unlock", ".E-5", "1,5", "1e", "<1.0E-8"})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
}

TEST(StrToInt, PortNumberTails)
{
    AnsiString com10 = "COM10";
    // The count may run past the end: only two characters remain from position 4, and "10" comes
    // back.
    EXPECT_EQ(com10.SubString(4, 10).ToInt(), 10);
    EXPECT_EQ(StrToInt(" -7"), -7);
    // 99999999999 does not fit 32 bits and must raise, not wrap.
    for (const char* bad : {"", "COM", "1a", "99999999999"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}

TEST(AnsiString, OneBasedOperations)
{
    AnsiString s = "E21_Ramal2 / Peor toma_R2";
    EXPECT_EQ(s.Pos("_Ramal"), 4);
    // Pos gives 4, so three characters are taken. A text that is not found gives 0, which is no
    // valid position.
    EXPECT_EQ(s.SubString(1, s.Pos("_Ramal") - 1), "E21");
    EXPECT_EQ(s.Pos("zz"), 0);
    AnsiString d = s;
    d.Delete(4, 7);
    EXPECT_EQ(d, "E21 / Peor toma_R2");
    EXPECT_EQ(s[1], 'E');
    EXPECT_THROW(s[0], ERangeError);
    EXPECT_LT(AnsiString("AB"), AnsiString("ABC"));
    EXPECT_LT(AnsiString("Z"), AnsiString("\xE1")); // unsigned bytes
}

TEST(Cp1252, RoundTripsAndUpperCase)
{
    for (const char8_t* utf8 : {u8"Configuración", u8"BADR 26º", u8"¿Desea sustituirlo?", u8"€", u8"Analógico ®"}) {
        std::string u = U8(utf8);
        EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(u)), u);
    }
    EXPECT_EQ(Utf8ToCp1252(U8(u8"€º")), "\x80\xBA");
    // A pair outside the code page is one '?'; a lone half takes nothing with it.
    EXPECT_EQ(Utf16ToCp1252(u"a\U0001F600b"), "a?b");
    // The first half of a pair with no second half becomes one '?', and the letter after it
    // survives as \xF1.
    EXPECT_EQ(Utf16ToCp1252(std::u16string{u'a', char16_t(0xD83D), u'\u00F1'}), "a?\xF1");
    // Upper case is not a plain subtraction of 0x20: \xFF goes to \x9F and \x9A to \x8A, while
    // \xF7, \xBA and \xB5 have no capital in the code page and stay.
    EXPECT_EQ(AnsiUpperCase("a\xE1\xF7\xFF\x9A\xBA\xB5"), "A\xC1\xF7\x9F\x8A\xBA\xB5");
    EXPECT_EQ(Trim("\t x \x01"), "x");
}

TEST(FormatDateTime, PatternsInUse)
{
    TDateTime t;
    t.Year = 2026; t.Month = 3; t.Day = 7; t.Hour = 9; t.Minute = 5;
    EXPECT_EQ(FormatDateTime("dd'/'mm'/'yyyy", t), "07/03/2026");
    EXPECT_EQ(FormatDateTime("hh':'mm", t), "09:05");
}

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(MulDiv(10, 96, 72), 13);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

} // namespace

namespace {

TEST(FilePaths, SplitOnEitherSeparator)
{
    struct Case { const char* path; const char* dir; const char* withSep; const char* name; const char* ext; };
    // The root keeps its separator as a folder, "/", while "/home/u/" drops it for the folder and
    // has an empty name.
    const Case cases[] = {
        {"/suite/Comun/Configuracion.ini", "/suite/Comun", "/suite/Comun/", "Configuracion.ini", ".ini"},
        {".\\KVR_TZ\\Trazeo.exe", ".\\KVR_TZ", ".\\KVR_TZ\\", "Trazeo.exe", ".exe"},
        {"/home/u/a.b/graf", "/home/u/a.b", "/home/u/a.b/", "graf", ""},   // a dot in a folder is no extension
        {"copia.tar.gz", "", "", "copia.tar.gz", ".gz"},
        {"/x.ggr", "/", "/", "x.ggr", ".ggr"},
        {"/home/u/", "/home/u", "/home/u/", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.withSep) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("/a.b/informe.doc", ".docx"), "/a.b/informe.docx");
    // The dot in "/a.b/" belongs to the folder, so the extension is appended and nothing is cut.
    EXPECT_EQ(ChangeFileExt("/a.b/informe", ".docx"), "/a.b/informe.docx");
}

} // namespace
