// The logo's copy as a writer: a full disk, a FIFO offered as the new logo and
// the stored logo's mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "common/logo.h"
#include "tests/common/suite_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

using kvrtest::ReadFile;
using kvrtest::TempDir;
using kvrtest::WriteFile;

namespace {

TEST(LogoCopia, AFullDiskFailsAndKeepsTheOldLogo)
{
    TempDir d;
    const auto logo = d / "ArchivoLOGO.BMP";
    WriteFile(logo, kvrtest::Bitmap(2, 2, '\x01'));
    const std::string nuevo = kvrtest::Bitmap(40, 40, '\x02');
    WriteFile(d / "nuevo.bmp", nuevo);
    // The limit is half the new logo: a 40x40 bitmap is 54 header bytes plus 40 rows of 120, 4854
    // in all, so the limit is 2427. The old logo has 70 bytes and would fit; the new one cannot be
    // written whole.
    const int code = kvrtest::RunWithFileLimit(nuevo.size() / 2, [&] {
        AnsiString error;
        if (Reemplazar_Logo((d / "nuevo.bmp").string(), logo.string(), error))
            return 0;
        // Pos counts from 1, so 1 means that the message begins with this text and not just that
        // it contains it.
        return error.Pos("No se ha podido copiar") == 1 ? 7 : 8;
    });
    EXPECT_EQ(code, 7) << "0: reported success, 8: another message";
    EXPECT_EQ(ReadFile(logo), kvrtest::Bitmap(2, 2, '\x01'));
    EXPECT_EQ(kvrtest::Names(d.path()), (std::set<std::string>{"ArchivoLOGO.BMP", "nuevo.bmp"}));
}

TEST(LogoCopia, AFifoOfferedAsTheLogoIsRefusedAtOnce)
{
    TempDir d;
    const auto logo = d / "ArchivoLOGO.BMP";
    WriteFile(logo, kvrtest::Bitmap(2, 2, '\x01'));
    // Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does
    // here, so a copy that simply opened its source would hang the test.
    ASSERT_EQ(mkfifo((d / "tubo.bmp").c_str(), 0600), 0);
    AnsiString error;
    EXPECT_FALSE(Reemplazar_Logo((d / "tubo.bmp").string(), logo.string(), error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(ReadFile(logo), kvrtest::Bitmap(2, 2, '\x01'));
}

TEST(LogoCopia, TheStoredLogoKeepsItsMode)
{
    TempDir d;
    const auto logo = d / "ArchivoLOGO.BMP";
    WriteFile(logo, kvrtest::Bitmap(2, 2, '\x01'));
    chmod(logo.c_str(), 0640);
    WriteFile(d / "nuevo.bmp", kvrtest::Bitmap(3, 3, '\x02'));
    // The source gets a mode unlike the logo's: with equal modes, a replacement that took over the
    // source's mode would pass too.
    chmod((d / "nuevo.bmp").c_str(), 0600);
    AnsiString error;
    ASSERT_TRUE(Reemplazar_Logo((d / "nuevo.bmp").string(), logo.string(), error)) << error.c_str();
    EXPECT_EQ(ReadFile(logo), kvrtest::Bitmap(3, 3, '\x02'));
    EXPECT_EQ(std::filesystem::status(logo).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

} // namespace
