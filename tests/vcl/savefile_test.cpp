// The one atomic writer every file of the suite goes through: a failed write in
// any step leaves the old file and no temporary; the file keeps its mode.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/savefile.h"
#include "tests/support/foreign_targets.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

using kvrtest::ReadFile;
using kvrtest::TempDir;
using kvrtest::WriteFile;
namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// A disk that takes only part of the new contents: a write fails after some
// bytes went out, another before any did. Each time the old file is whole.
TEST(WriteFileAtomically, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    const std::string big(64 * 1024, 'x');
    for (std::size_t limit : {std::size_t(0), std::size_t(1), std::size_t(4096), big.size() - 1}) {
        TempDir dir;
        WriteFile(dir / "f", "old contents");
        const std::string path = (dir / "f").string();
        const int code = kvrtest::RunWithFileLimit(limit, [&] {
            std::string error;
            if (WriteFileAtomically(path, big, &error))
                return 0;
            return error.empty() ? 2 : 7;
        });
        EXPECT_EQ(code, 7) << "limit " << limit << " (0: reported success, 2: no reason given)";
        EXPECT_EQ(ReadFile(dir / "f"), "old contents") << limit;
        EXPECT_EQ(kvrtest::Names(dir.path()), std::set<std::string>{"f"}) << limit;
    }
    // Within the limit the same write goes through.
    TempDir dir;
    const std::string path = (dir / "f").string();
    EXPECT_EQ(kvrtest::RunWithFileLimit(big.size(), [&] { return WriteFileAtomically(path, big) ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFile(dir / "f"), big);
}

// A file keeps its mode, a private one stays private; a new one gets 0666 less
// the umask; a link keeps pointing at the file it names.
TEST(WriteFileAtomically, ModesAreKeptAndNewFilesFollowTheUmask)
{
    TempDir dir;
    const struct { const char* name; unsigned mode; } files[] = {
        {"m600", 0600u}, {"m640", 0640u}, {"m644", 0644u}, {"m755", 0755u}};
    for (const auto& [name, mode] : files) {
        const fs::path p = dir / name;
        WriteFile(p, "a");
        chmod(p.c_str(), mode);
        ASSERT_TRUE(WriteFileAtomically(p.string(), "b"));
        EXPECT_EQ(ModeOf(p), mode);
        EXPECT_EQ(ReadFile(p), "b");
    }
    const mode_t old = umask(027);
    const bool made = WriteFileAtomically((dir / "new").string(), "n");
    umask(old);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(dir / "new"), 0640u);

    fs::create_symlink("m600", dir / "link");
    ASSERT_TRUE(WriteFileAtomically((dir / "link").string(), "through"));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadFile(dir / "m600"), "through");
    EXPECT_EQ(ModeOf(dir / "m600"), 0600u);
}

// Temporary names are unique: leftovers of earlier runs under any name never
// block a write, and are left as they are.
TEST(WriteFileAtomically, LeftoverTemporariesNeverBlockAWrite)
{
    TempDir dir;
    for (int n = 0; n < 100; ++n)
        WriteFile(dir / ("f.~" + std::to_string(n) + ".tmp"), "left");
    const auto before = kvrtest::Names(dir.path());
    ASSERT_TRUE(WriteFileAtomically((dir / "f").string(), "new"));
    EXPECT_EQ(ReadFile(dir / "f"), "new");
    auto after = kvrtest::Names(dir.path());
    after.erase("f");
    EXPECT_EQ(after, before);
}

TEST(WriteFileAtomically, WhatCannotBeReplacedIsReportedAndLeftAlone)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((dir / "folder").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    error.clear();
    EXPECT_FALSE(WriteFileAtomically((dir / "none" / "f").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kvrtest::Names(dir.path()), std::set<std::string>{"folder"});
}

// Links someone else planted, links to what is no regular file, FIFOs and
// whatever the user made read-only are never replaced.
TEST(WriteFileAtomically, TargetsThatAreSomeoneElsesAreRefusedWithTheReason)
{
    kvrtest::ExpectForeignTargetsRefused("Informe.docx", [](const std::string& path) {
        std::string error;
        if (WriteFileAtomically(path, "new", &error))
            return 0;
        return error.empty() ? 2 : 7;
    });
}

// The flush to disk and the close are the last word on whether the bytes are
// there: a failure of either keeps the old file and is reported.
TEST(WriteFileAtomically, AFailedFlushOrCloseKeepsTheOldFile)
{
    const struct { const char* what; SaveFileCalls calls; } cases[] = {
        {"flush", {[](int) { errno = EIO; return -1; }, nullptr}},
        {"close", {nullptr, [](int fd) { close(fd); errno = EIO; return -1; }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir / "f", "old contents");
        const SaveFileCalls previous = SetSaveFileCalls(c.calls);
        std::string error;
        const bool written = WriteFileAtomically((dir / "f").string(), "new contents", &error);
        SetSaveFileCalls(previous);
        EXPECT_FALSE(written);
        EXPECT_EQ(error, std::strerror(EIO));
        EXPECT_EQ(ReadFile(dir / "f"), "old contents");
        EXPECT_EQ(kvrtest::Names(dir.path()), std::set<std::string>{"f"});
    }
}

// A temporary is hidden; what a killed save of the same file left is removed
// once it is old and its maker is gone, and nothing else is.
TEST(WriteFileAtomically, TemporariesAreHiddenAndStaleOnesOfTheFileGo)
{
    TempDir dir;
    std::string name;
    const int fd = CreateTemporaryBeside((dir / "f").string(), 0600, name);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::path(name).filename().string().rfind(".f.~" + std::to_string(getpid()) + "-", 0), 0u) << name;
    fs::remove(name);

    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const struct { std::string name; bool old; bool removed; } leftovers[] = {
        {".f.~" + dead + "-AbCdEfGh.tmp", true, true},
        {".f.~" + dead + "-fresh123.tmp", false, false},   // a save of a moment ago
        {".f.~1-livelive.tmp", true, false},               // its maker lives
        {".g.~" + dead + "-otherfil.tmp", true, false},    // another file's
        {"f.~" + dead + "-notours1.tmp", true, false},     // not a name this writer makes
    };
    for (const auto& l : leftovers) {
        WriteFile(dir / l.name, "left");
        if (l.old) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            utimensat(AT_FDCWD, (dir / l.name).c_str(), times, 0);
        }
    }
    ASSERT_TRUE(WriteFileAtomically((dir / "f").string(), "new"));
    for (const auto& l : leftovers)
        EXPECT_EQ(fs::exists(dir / l.name), !l.removed) << l.name;
}

} // namespace
