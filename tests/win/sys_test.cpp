/*
 * Checks the file, program-start and desktop helpers of platform/win/sys.h on real files and
 * processes. The file tests work in a temporary folder and look at contents, permissions and
 * leftover names after the calls. Program start uses registry_peer, which writes its working
 * folder and arguments to a file that the test waits for. Requests to open addresses and help
 * files go to a replaceable opener, so a spy records them and no browser starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/win/sys.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"
#include "tests/win/peer.h"

using kvrtest::ReadFile;
using kvrtest::TempDir;
using kvrtest::WriteFile;
namespace fs = std::filesystem;

namespace {

TEST(Ticks, MonotonicAndSleepWaits)
{
    const std::uint32_t t0 = GetTickCount();
    Sleep(30);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    const std::uint32_t elapsed = GetTickCount() - t0;
    EXPECT_GE(elapsed, 30u);
    // The upper bound is loose enough for a busy machine, yet catches a wrong unit: 30 ms counted
    // in microseconds would be 30000.
    EXPECT_LT(elapsed, 10000u);
}

TEST(ProgramFolder, IsTheFolderOfTheRunningFile)
{
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The final slash lets callers append a file name directly, as PeerPath does.
    EXPECT_EQ(folder.back(), '/');
    // equivalent compares the files themselves, so another spelling of the path or a link on the
    // way does not matter.
    EXPECT_TRUE(fs::equivalent(ProgramFile(), fs::path(KVR_BINARY_DIR) / "tests/win/test_win"));
    EXPECT_EQ(folder + fs::path(ProgramFile()).filename().string(), ProgramFile());
}

// A copy that meets a full disk fails and leaves the target and no temporary.
TEST(Files, ACopyOntoAFullDiskKeepsTheTarget)
{
    TempDir dir;
    const std::string a = (dir / "a.bmp").string(), b = (dir / "b.bmp").string();
    WriteFile(a, std::string(100000, 'n'));
    WriteFile(b, "old");
    // The limit is half the size of the source, so the copy cannot be completed. 7 is this test's
    // own code for CopyFile returning false.
    EXPECT_EQ(kvrtest::RunWithFileLimit(50000, [&] { return CopyFile(a, b, false) ? 0 : 7; }), 7);
    EXPECT_EQ(ReadFile(b), "old");
    EXPECT_EQ(kvrtest::Names(dir.path()), (std::set<std::string>{"a.bmp", "b.bmp"}));
}

TEST(Files, ExistsCopyDeleteRename)
{
    TempDir dir;
    const std::string a = (dir / "a.bmp").string(), b = (dir / "b.bmp").string();
    WriteFile(a, "logo");
    WriteFile(b, "old");
    // An explicit mode, so that the check after the copy can show that the target takes over the
    // source's permissions.
    chmod(a.c_str(), 0640);

    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(FileExists(dir.path().string()));          // a folder is no file
    EXPECT_FALSE(FileExists((dir / "none").string()));
    EXPECT_FALSE(FileExists(""));

    EXPECT_FALSE(CopyFile(a, b, true));                      // fail-if-exists keeps the target
    EXPECT_EQ(ReadFile(b), "old");
    EXPECT_TRUE(CopyFile(a, b, false));
    EXPECT_EQ(ReadFile(b), "logo");
    EXPECT_EQ(fs::status(b).permissions() & fs::perms::all, fs::perms(0640));
    // Fail-if-exists is no obstacle when the target does not exist yet.
    EXPECT_TRUE(CopyFile(a, (dir / "c.bmp").string(), true));
    EXPECT_EQ(ReadFile(dir / "c.bmp"), "logo");
    EXPECT_FALSE(CopyFile((dir / "none").string(), b, false));
    EXPECT_FALSE(CopyFile(a, (dir / "no" / "x").string(), false));
    EXPECT_EQ(ReadFile(b), "logo");

    EXPECT_TRUE(RenameFile((dir / "c.bmp").string(), b));      // replaces the target
    EXPECT_FALSE(FileExists((dir / "c.bmp").string()));
    // The first rename moved the source away, so a repeat has nothing to move and must report
    // failure.
    EXPECT_FALSE(RenameFile((dir / "c.bmp").string(), b));

    EXPECT_TRUE(DeleteFile(b));
    EXPECT_FALSE(DeleteFile(b));
    fs::create_directory(dir / "sub");
    // The folder is empty, so the C library's remove() would have deleted it; DeleteFile must take
    // files only.
    EXPECT_FALSE(DeleteFile((dir / "sub").string()));
    EXPECT_TRUE(fs::exists(dir / "sub"));

    // No temporary file is left behind by any of the copies.
    int entries = 0;
    // A leftover temporary counts as 100, so it cannot be mistaken for an expected entry: one of
    // them would make the total 102 instead of 2.
    for (const auto& e : fs::directory_iterator(dir.path()))
        entries += e.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
    EXPECT_EQ(entries, 2); // a.bmp and sub
}

// Backslashes become slashes, an .exe ending is dropped in either case, and relative names start
// from the program's folder, not the working folder. An absolute path stays as it is, and a plain
// "exe" is kept because it is a name and not an ending.
TEST(StartProgram, NamesAsTheSuiteWritesThem)
{
    const std::string here = ProgramFolder();
    struct Case { const char* name; std::string want; };
    const Case cases[] = {
        {".\\KVR_CRTV\\Certavo.exe", here + "KVR_CRTV/Certavo"},
        {".\\KVR_TZ\\Trazeo.EXE", here + "KVR_TZ/Trazeo"},
        {"KVR_TZ/Trazeo", here + "KVR_TZ/Trazeo"},
        {"..\\Comun\\x", fs::path(here + "../Comun/x").lexically_normal().string()},
        {"/usr/bin/env", "/usr/bin/env"},
        {"exe", here + "exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramPath(c.name), c.want) << c.name;
}

TEST(StartProgram, RunsWithoutAShellInItsOwnFolder)
{
    TempDir dir;
    const std::string out = (dir / "cwd.txt").string();
    // If a shell saw this argument, the semicolon would start a second command that creates
    // "pwned", and $HOME would be replaced.
    const std::string tricky = "a b; touch " + (dir / "pwned").string() + " $HOME";
    // Relative to this program's folder, where the helper programs are built.
    ASSERT_TRUE(StartProgram(".\\registry_peer.exe", {"cwd", out, tricky, ""}));
    ASSERT_TRUE(kvrtest::WaitForFile(out, 10000));
    std::string folder = ProgramFolder();
    // The helper reports its folder through getcwd, which gives no final slash.
    folder.pop_back();
    // The empty last argument must arrive too; it is the blank line that makes the second newline
    // at the end.
    EXPECT_EQ(ReadFile(out), folder + "\n" + tricky + "\n\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    EXPECT_FALSE(StartProgram((dir / "missing").string()));
    WriteFile(dir / "notexec", "#!/bin/sh\n");
    EXPECT_FALSE(StartProgram((dir / "notexec").string()));
}

// Stands in for the desktop opener while it lives, noting each target and reporting success. The
// installed function points at this object, so the destructor must put the previous opener back
// before the object is gone.
struct OpenerSpy {
    std::vector<std::string> opened;
    DesktopOpener previous;
    OpenerSpy()
    {
        previous = SetDesktopOpener([this](const std::string& t) {
            opened.push_back(t);
            return true;
        });
    }
    ~OpenerSpy() { SetDesktopOpener(previous); }
};

// The scheme is matched without regard to case and passed on in lower case, outer spaces are
// trimmed and an inner one becomes %20. A null in the second column means that the call returns
// false and the opener is not reached.
TEST(OpenURL, OnlyWebAddressesReachTheDesktop)
{
    OpenerSpy spy;
    struct Case { const char* url; const char* opened; };
    const Case cases[] = {
        {"http://www.example.com", "http://www.example.com"},
        {"HTTPS://example.com/a b?x=1", "https://example.com/a%20b?x=1"},
        {" https://example.com/ ", "https://example.com/"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com", nullptr},
        {"www.example.com", nullptr},
        {"http://", nullptr},
        {"--help", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        spy.opened.clear();
        EXPECT_EQ(OpenURL(c.url), c.opened != nullptr) << c.url;
        if (c.opened) {
            ASSERT_EQ(spy.opened.size(), 1u) << c.url;
            EXPECT_EQ(spy.opened[0], c.opened);
        } else {
            EXPECT_TRUE(spy.opened.empty()) << c.url;
        }
    }
}

TEST(OpenHelpFile, OpensAnExistingFileByItsFullPath)
{
    TempDir dir;
    WriteFile(dir / "-AYUDA Trazeo.html", "<html></html>");
    OpenerSpy spy;
    const fs::path old = fs::current_path();
    // The bare name is looked up in the working folder. That folder belongs to the whole process,
    // so it is put back before the ASSERT below, which could leave the test early.
    fs::current_path(dir.path());
    EXPECT_TRUE(OpenHelpFile("-AYUDA Trazeo.html"));
    EXPECT_FALSE(OpenHelpFile("AYUDA Certavo.html"));
    fs::current_path(old);
    ASSERT_EQ(spy.opened.size(), 1u);
    // The full path matters for this name: its leading dash could be read as an option by the
    // program that receives it.
    EXPECT_EQ(spy.opened[0], (fs::canonical(dir.path()) / "-AYUDA Trazeo.html").string());
}

// The text describes the running program only, so another program gives an empty string even
// though its file exists, just as a missing file does.
TEST(FileVersion, CompiledInAndOnlyForTheRunningProgram)
{
    EXPECT_EQ(FileVersionText(), "2.0.3.0");
    EXPECT_EQ(FileVersionText(ProgramFile()), "2.0.3.0");
    EXPECT_EQ(FileVersionText(ProgramFolder() + "registry_peer"), "");
    EXPECT_EQ(FileVersionText("/nonexistent"), "");
}

} // namespace
