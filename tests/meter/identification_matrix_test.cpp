/*
 * Feeds made-up meter identifications through the steps that follow a connection: the emulator
 * lays out a memory image, Construir_Version reads the version text from it, and
 * Elegir_Juego_Tablas sets the global table-set flags from model and version and returns a warning
 * text. The model text and the version comparison are also tested alone. The flags are shared
 * state that outlives a case, so each case sets them wrongly first.
 */
#include "meter/identificacion.h"

#include <gtest/gtest.h>

#include <limits>

#include "emulator/meter_emulator.h"
#include "meter/juego_tablas.h"

namespace {

AnsiString VersionFrom(const kvremu::Identification& id)
{
    const auto image = kvremu::BuildIdentificationImage(id);
    return Construir_Version(id.model.c_str(), [&](std::uint16_t at, std::uint8_t* ten) {
        // Stands in for the meter's memory: Construir_Version asks for ten bytes at an address,
        // which must lie wholly inside the image.
        std::copy(image.begin() + at, image.begin() + at + 10, ten);
    });
}

TEST(IdentificationMatrix, ModelAndFirmwareToTextFlagsAndWarning)
{
    struct Case {
        kvremu::Identification id;
        const char* text;
        int set;          // 0, 100, 200 or 400
        bool warning;
    };
    // The last two strings of an identification are two candidate builds, and the firmware decides
    // between them. For the KVR 52, 2.09 keeps the first and 2.11 takes the second, while 2.10
    // takes the second only if the first is 00000. The chosen build then matters to the table set:
    // 2.08.00001 selects set 200 and 2.08.00002 none.
    const Case cases[] = {
        {{"KVR 52", "2.08", "00002", "99999"}, "2.08.00002", 0, false},
        {{"KVR 52", "2.08", "00001", ""}, "2.08.00001", 200, false},
        {{"KVR 52", "2.60", "00001", "00003"}, "2.60.00003", 100, false},
        // newer firmware takes its build from address 128
        {{"KVR 52", "2.11", "00001", "00042"}, "2.11.00042", 0, false},
        {{"KVR 52", "2.10", "00000", "00077"}, "2.10.00077", 0, false},
        {{"KVR 52", "2.10", "00001", "00077"}, "2.10.00001", 0, false},
        {{"KVR 52", "2.09", "00001", "00042"}, "2.09.00001", 0, false},
        {{"KVR 52", "3.00", "00001", "0004X"}, "3.00.00040", 0, false},
        {{"KVR 66", "2.01", "000", "00009"}, "2.01.00009", 400, false},
        {{"KVR 66", "2.01", "00000", "00003"}, "2.01.00003", 0, false},
        {{"KVR 66", "2.01", "00012", "00001"}, "2.01.00012", 400, false},
        {{"KVR 66", "2.01", "00005", ""}, "2.01.00005", 0, false},
        {{"KVR 66", "2.02", "00001", "00006"}, "2.02.00006", 400, false},
        {{"KVR 66", "2.00", "00009", "00009"}, "2.00.00009", 0, false},
        // KVR 34: set 100 or 200, and the minimum firmware
        {{"KVR 34", "1.20", "00345", ""}, "1.20.00345", 200, false},
        {{"KVR 34", "1.50", "00001", ""}, "1.50.00001", 100, false},
        {{"KVR 34", "1.15", "00345", ""}, "1.15.00345", 200, true},
        {{"KVR 34", "1.20", "0 3A5", ""}, "1.20.00305", 200, false}, // non-digits become '0'
        {{"KVR 34", "1.20", "003", ""}, "1.20.003", 200, false},     // a zero byte ends the build
        {{"KVR 38", "1.05", "00007", ""}, "1.05.00007", 0, false},
    };
    for (const Case& c : cases) {
        const AnsiString text = VersionFrom(c.id);
        EXPECT_EQ(text.str(), c.text) << c.id.model << " " << c.id.firmware;
        Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = true; // a previous meter's
        const AnsiString warning = Elegir_Juego_Tablas(c.id.model.c_str(), text);
        // This chain stops at the first flag set and would hide a second one, so the sum below
        // checks that at most one is on.
        const int set = Usar_Juego_100 ? 100 : Usar_Juego_200 ? 200 : Usar_Juego_400 ? 400 : 0;
        EXPECT_EQ(set, c.set) << c.id.model << " " << c.text;
        EXPECT_EQ(int(Usar_Juego_100) + Usar_Juego_200 + Usar_Juego_400, set ? 1 : 0);
        EXPECT_EQ(warning.str(), c.warning ? Aviso_Firmware_KVR34 : "") << c.text;
    }
}

TEST(IdentificationMatrix, ModelText)
{
    // The zero ends the text and the x after it must not appear.
    const std::uint8_t shorter[8] = {'K', 'V', 'R', ' ', '3', '8', 0, 'x'};
    // With no zero among the eight bytes, the text stops after seven characters.
    const std::uint8_t full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    EXPECT_EQ(Texto_Modelo(shorter).str(), "KVR 38");
    EXPECT_EQ(Texto_Modelo(full).str(), "ABCDEFG");
}

TEST(IdentificationMatrix, VersionMinima)
{
    struct Case { const char* text; long long threshold; bool atLeast; };
    // The dots are dropped and the digits cut or padded with zeros to the length of the threshold,
    // so the threshold's number of digits sets the precision: 1.20.00345 against 1200 compares
    // only 1200, and 2.1 against an eight-digit threshold compares 21000000.
    const Case cases[] = {
        {"1.20.00345", 1200, true},      // cut to 1200
        {"1.15.00345", 1200, false},
        {"2.08.00002", 20800002, true},
        {"2.08.00001", 20800002, false},
        {"2.1", 20100006, true},         // 21 padded to 21000000
        {"2.01.00006", 20100006, true},
        {"12", 1200, true},
        {"", 1200, false},
        {"X.20.00345", 1200, false},     // not a number: below any threshold
        {"1.2a.00345", 1200, false},
        // nineteen nines read past the widest integer: they stay at its top
        {"9999999999999999999", 9000000000000000000, true},
        {"9999999999999999999", std::numeric_limits<long long>::max(), true},
        {"9.22337.2036854775806", std::numeric_limits<long long>::max(), false},
        {"1", std::numeric_limits<long long>::min(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Version_Minima(c.text, c.threshold), c.atLeast) << c.text << " vs " << c.threshold;
}

} // namespace
