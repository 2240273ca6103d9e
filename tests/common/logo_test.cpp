/*
 * Checks the bitmap test, the replacement and the deletion of the logo file, each in its own
 * temporary folder. Reemplazar_Logo is expected to leave either the new file byte for byte or the
 * old one untouched with a reason in error, and no temporary file in the cases that look for one.
 * Bitmaps with different fill bytes tell the old logo from the new.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "common/logo.h"
#include "platform/vcl/graphics.h"
#include "tests/common/suite_fixture.h"
#include "tests/support/foreign_targets.h"
#include "tests/support/test_support.h"

namespace {

using kvrtest::ReadFile;
using kvrtest::TempDir;
using kvrtest::WriteFile;

std::string Bitmap2x2(char relleno = '\x7f') { return kvrtest::Bitmap(2, 2, relleno); }

TEST(Logo, BitmapCheck)
{
    TempDir d;
    // A valid file has 14 bytes of file header, 40 of information header and two rows of 6 bytes
    // padded to 8: 70 in all. Cutting it at 54 therefore leaves both headers whole and removes
    // just the pixels.
    const std::string bueno = Bitmap2x2();
    std::string sinAncho = bueno;
    // Byte 18 is the low byte of the width; the width is 2, so clearing this byte makes it 0.
    sinAncho[18] = 0;
    std::string bits7 = bueno;
    // Byte 28 is the low byte of the bits per pixel, and 7 is no depth a bitmap can have.
    bits7[28] = 7;
    const struct { const char* nombre; std::string bytes; bool valido; } casos[] = {
        {"bueno.bmp", bueno, true},
        {"cortado.bmp", bueno.substr(0, 54), false},       // no pixel data
        {"cabecera.bmp", bueno.substr(0, 20), false},
        {"png.bmp", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'), false},
        {"ancho0.bmp", sinAncho, false},
        {"bits7.bmp", bits7, false},
        {"vacio.bmp", "", false},
    };
    for (const auto& c : casos) {
        WriteFile(d / c.nombre, c.bytes);
        EXPECT_EQ(Es_Mapa_De_Bits((d / c.nombre).string()), c.valido) << c.nombre;
    }
    // A missing file gives false, not an exception.
    EXPECT_FALSE(Es_Mapa_De_Bits((d / "no_existe.bmp").string()));
    EXPECT_TRUE(Es_Mapa_De_Bits(KVR_SOURCE_DIR "/suite/Comun/ArchivoLOGO.BMP"));
}

// The picture loader reads every header the check takes: a logo that passes is shown.
TEST(Logo, EveryHeaderTheCheckTakesLoads)
{
    TempDir d;
    const struct { int cabecera, bits; } casos[] = {
        {12, 24}, {40, 24}, {52, 24}, {56, 24}, {108, 24}, {124, 24}, {40, 32}, {52, 32}, {56, 32}, {108, 32},
    };
    for (const auto& c : casos) {
        const auto fichero = d / ("h" + std::to_string(c.cabecera) + "_" + std::to_string(c.bits) + ".bmp");
        WriteFile(fichero, kvrtest::Bitmap(3, 2, '\x7f', c.cabecera, c.bits));
        EXPECT_TRUE(Es_Mapa_De_Bits(fichero.string())) << fichero;
        TBitmap imagen;
        ASSERT_NO_THROW(imagen.LoadFromFile(fichero.string())) << fichero;
        EXPECT_EQ(imagen.Width(), 3) << fichero;
        EXPECT_EQ(imagen.Height(), 2) << fichero;
        // This is the last pixel of the 3 by 2 picture. The mask drops the alpha byte, and with
        // all colour bytes equal the result does not depend on their order.
        EXPECT_EQ(imagen.Image().pixel(2, 1) & 0xFFFFFF, 0x7F7F7Fu) << fichero;
    }
}

TEST(Logo, ReplacedByteForByte)
{
    TempDir d;
    const auto logo = d / "ArchivoLOGO.BMP";
    WriteFile(logo, Bitmap2x2('\x01'));
    WriteFile(d / "nuevo.bmp", Bitmap2x2('\x02'));
    AnsiString error;
    ASSERT_TRUE(Reemplazar_Logo((d / "nuevo.bmp").string(), logo.string(), error)) << error.c_str();
    EXPECT_EQ(ReadFile(logo), Bitmap2x2('\x02'));
    // The two entries are nuevo.bmp and the logo; a temporary left behind would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 2) << "no temporary left";
}

TEST(Logo, FailedReplacementKeepsTheOldLogo)
{
    TempDir d;
    const auto logo = d / "ArchivoLOGO.BMP";
    WriteFile(d / "texto.bmp", "no es un mapa de bits");
    for (std::string origen : {(d / "no_existe.bmp").string(), (d / "texto.bmp").string()}) {
        // The logo is written anew for each source, so a failure in one turn cannot affect the
        // next.
        WriteFile(logo, Bitmap2x2('\x01'));
        AnsiString error;
        EXPECT_FALSE(Reemplazar_Logo(origen, logo.string(), error)) << origen;
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(ReadFile(logo), Bitmap2x2('\x01')) << origen;
        EXPECT_FALSE(std::filesystem::exists(d / "ArchivoLOGO.BMP.nuevo"));
    }
}

TEST(Logo, DeleteOfAMissingLogoIsNoError)
{
    TempDir d;
    AnsiString error;
    // With no logo there is nothing to delete, and that counts as success, so a caller need not
    // look for the file first.
    EXPECT_TRUE(Borrar_Logo((d / "ArchivoLOGO.BMP").string(), error));
    WriteFile(d / "ArchivoLOGO.BMP", Bitmap2x2());
    EXPECT_TRUE(Borrar_Logo((d / "ArchivoLOGO.BMP").string(), error));
    EXPECT_FALSE(std::filesystem::exists(d / "ArchivoLOGO.BMP"));
}

// What may stand at a picked path instead of a logo: a FIFO is refused without
// waiting for a writer, a huge (sparse) file with a valid start unread.
TEST(Logo, AFifoOrAHugeFileIsRefusedUnread)
{
    TempDir d;
    const std::string fifo = (d / "x.bmp").string();
    // Opening a FIFO for reading normally blocks until something opens it for writing, and here
    // nothing does.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string hueco = (d / "hueco.bmp").string();
    WriteFile(hueco, Bitmap2x2());
    std::filesystem::resize_file(hueco, std::uintmax_t(1) << 30);
    const auto logo = d / "ArchivoLOGO.BMP";
    WriteFile(logo, Bitmap2x2('\x01'));
    for (const std::string& origen : {fifo, hueco}) {
        SCOPED_TRACE(origen);
        // In a child with a deadline, so that a check that waits fails instead of hanging.
        const int code = kvrtest::RunAs(0, [&] {
            // An unhandled SIGALRM ends the child, so a blocked open cannot hold up the whole run.
            alarm(10);
            AnsiString error;
            if (Es_Mapa_De_Bits(origen))
                return 1;
            // Pos counts from 1 and gives 0 when the text is absent, so a refusal without the
            // expected reason also returns 2.
            if (Reemplazar_Logo(origen, logo.string(), error) || error.Pos("no es un mapa de bits") == 0)
                return 2;
            return 0;
        });
        EXPECT_EQ(code, 0) << "1: taken as a bitmap, 2: copied or no reason, -1: still waiting after 10 s";
        EXPECT_EQ(ReadFile(logo), Bitmap2x2('\x01'));
    }
}

// The logo replaces only what the user may replace: someone else's link, a FIFO
// or a read-only logo is refused with the copy's message and stays.
TEST(Logo, TargetsThatAreSomeoneElsesAreRefused)
{
    TempDir d;
    WriteFile(d / "nuevo.bmp", Bitmap2x2('\x02'));
    // Others may now enter the folder and read it, so the source stays within reach of another
    // user.
    chmod(d.path().c_str(), 0755);
    const std::string origen = (d / "nuevo.bmp").string();
    kvrtest::ExpectForeignTargetsRefused("ArchivoLOGO.BMP", [&](const std::string& logo) {
        AnsiString error;
        if (Reemplazar_Logo(origen, logo, error))
            return 0;
        // Position 1 means the message starts with that text. The codes keep the outcomes apart: 0
        // for a replaced logo, 7 for a refusal with the copy's message, 8 for a refusal with
        // another.
        return error.Pos("No se ha podido copiar") == 1 ? 7 : 8;
    });
}

} // namespace
