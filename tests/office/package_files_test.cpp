// The office files as the disk sees them: saves that meet a full disk, the mode
// of a replaced report or workbook, and packages that declare more than they may.
#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

#include <gtest/gtest.h>

#include "office_fixture.h"
#include "platform/office/excel.h"
#include "platform/office/office_error.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "tests/support/foreign_targets.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace office;
using kvrtest::ReadFile;
using kvrtest::WriteFile;

namespace {

// One way of writing a file, run by both disk tests. The name only labels failures; the file is
// the leaf joined to a fresh folder for each writer, and save must either write the given path or
// raise EOfficeFile.
struct Writer {
    const char* name;
    const char* file;
    std::function<void(const std::string& path)> save;
};

// The template path is captured by value, so the writers may outlive the argument, but the file
// itself must still exist when save runs, since the Word writer opens it on each call.
std::vector<Writer> Writers(const fs::path& templ)
{
    return {
        {"Word report", "Informe.docx",
         [templ](const std::string& p) { WordDocument::Open(templ.string())->SaveAs(p); }},
        {"workbook", "Graficas.xlsx",
         [](const std::string& p) {
             ExcelWorkbook book;
             book.Worksheets(1).Cells(1, 1).SetValue(AnsiString("Frecuencia"));
             book.SaveAs(p);
         }},
        {"package bytes", "datos.bin", [](const std::string& p) { WriteFileAtomically(p, std::string(200000, 'z')); }},
    };
}

struct PackageFiles : ::testing::Test {
    kvrtest::TempDir tmp;
    fs::path templ = tmp / "Plantilla.docx";
    void SetUp() override { officetest::ZipFixture("template", templ); }
};

TEST_F(PackageFiles, AFullDiskRaisesAndLeavesTheOldFile)
{
    for (const Writer& w : Writers(templ)) {
        kvrtest::TempDir out;
        const std::string path = (out / w.file).string();
        WriteFile(path, "old");
        // The child reports through its exit code, because gtest failures recorded there would
        // never reach the parent. 7 means that the error names the path. The limit of 1000 bytes
        // is far below the 200000 of the last writer.
        const int code = kvrtest::RunWithFileLimit(1000, [&] {
            try {
                w.save(path);
            } catch (const EOfficeFile& e) {
                return std::string(e.what()).find(path) != std::string::npos ? 7 : 8;
            }
            return 0;
        });
        EXPECT_EQ(code, 7) << w.name << " (0: reported success, 8: the message names no file)";
        EXPECT_EQ(ReadFile(path), "old") << w.name;
        // A set with exactly one name shows that no temporary file stayed beside the old one.
        EXPECT_EQ(kvrtest::Names(out.path()), std::set<std::string>{w.file}) << w.name;
    }
}

TEST_F(PackageFiles, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    for (const Writer& w : Writers(templ)) {
        kvrtest::TempDir out;
        const std::string path = (out / w.file).string();
        WriteFile(path, "old");
        chmod(path.c_str(), 0600);
        w.save(path);
        EXPECT_NE(ReadFile(path), "old") << w.name;
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600)) << w.name;

        const std::string fresh = (out / ("new-" + std::string(w.file))).string();
        // The umask belongs to the whole process, so it is put back before the check; 0666 less
        // 022 gives the expected 0644.
        const mode_t old = umask(022);
        w.save(fresh);
        umask(old);
        EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms(0644)) << w.name;
    }
}

// Someone else's link, a FIFO, a read-only file or folder: the save raises
// naming the file and changes nothing.
TEST_F(PackageFiles, TargetsThatAreSomeoneElsesAreRefused)
{
    chmod(tmp.path().c_str(), 0755); // the ordinary user reads the template
    for (const Writer& w : Writers(templ)) {
        SCOPED_TRACE(w.name);
        kvrtest::ExpectForeignTargetsRefused(w.file, [&](const std::string& path) {
            try {
                w.save(path);
            } catch (const EOfficeFile& e) {
                return std::string(e.what()).find(w.file) != std::string::npos ? 7 : 8;
            }
            return 0;
        });
    }
}

// A zip whose part inflates to far more than any report holds (64 MB of zeros
// pack into some 64 KB): refused before the memory is given.
TEST_F(PackageFiles, APartBeyondTheBoundIsRefused)
{
    const fs::path bomb = tmp / "bomb.docx";
    // One byte over the bound. The string must live until zip_close, because libzip is handed the
    // buffer without a copy and only reads it while closing.
    const std::string zeros(std::size_t(kMaxPartBytes) + 1, '\0');
    int err = 0;
    zip_t* za = zip_open(bomb.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    zip_source_t* s = zip_source_buffer(za, zeros.data(), zeros.size(), 0);
    ASSERT_GE(zip_file_add(za, "word/document.xml", s, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(za), 0);
    // The archive stays under 1 MB, so its size on disk cannot be what gets it refused.
    EXPECT_LT(fs::file_size(bomb), 1u << 20);
    EXPECT_THROW(Package::Read(bomb.string()), EOfficeFile);
    EXPECT_THROW(WordDocument::Open(bomb.string()), EOfficeFile);
    // The template itself is well within the bounds.
    EXPECT_NO_THROW(Package::Read(templ.string()));
}

} // namespace
