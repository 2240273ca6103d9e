#pragma once
// Targets of a save that belong to someone else or may not be written, as a
// shared workstation has them: links another user planted, links that lead
// nowhere or to a FIFO, read-only files and folders, a read-only file system.
// Each writer runs the same table, as the system administrator and as an
// ordinary user (a child process switched to an unused user id), and must
// refuse every target it may not replace with its own message, changing nothing.
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <iostream>
#include <map>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace kvrtest {

// Unused user ids: one who plants links, one who saves without privileges.
constexpr uid_t kOtherUser = 54321;
constexpr uid_t kPlainUser = 54322;

// Runs fn in a child process as uid (its group the same number; 0 stays as the
// caller) and returns fn's result; 99 when it threw, -1 when the child died.
inline int RunAs(uid_t uid, const std::function<int()>& fn)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0))
            _exit(98);
        int code = 99;
        try {
            code = fn();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Everything under a folder as it stands: names, kinds, owners, modes, contents
// and link targets; a refused save must leave it equal.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st {};
        lstat(e.path().c_str(), &st);
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid);
        if (S_ISREG(st.st_mode))
            state += " " + ReadFile(e.path());
        else if (S_ISLNK(st.st_mode))
            state += " -> " + std::filesystem::read_symlink(e.path()).string();
        out[e.path().lexically_relative(folder).string()] = state;
    }
    return out;
}

inline std::filesystem::path RunFolderOf(const std::filesystem::path& base)
{
    return base.string() + ".run";
}

// Runs save as the saver, with its own runtime folder.
inline int SaveAs(uid_t saver, const std::filesystem::path& base, const std::function<int(const std::string&)>& save,
                  const std::string& path)
{
    return RunAs(saver, [&] {
        setenv("XDG_RUNTIME_DIR", RunFolderOf(base).c_str(), 1);
        return save(path);
    });
}

struct ForeignTarget {
    std::string what;
    bool accepted; // a save may replace it
    // Builds the target under base for a saver of that uid; returns the path saved to.
    std::function<std::string(const std::filesystem::path& base, uid_t saver)> make;
};

// The saver's own files are in base/home; base/shared is a sticky folder every
// user may write, as /tmp is.
inline std::vector<ForeignTarget> ForeignTargets(const std::string& file)
{
    namespace fs = std::filesystem;
    auto own = [](const fs::path& p, uid_t saver) { lchown(p.c_str(), saver, saver); };
    auto old = [own](const fs::path& p, uid_t saver, mode_t mode = 0644) {
        WriteFile(p, "old");
        chmod(p.c_str(), mode);
        own(p, saver);
    };
    return {
        {"one's own file", true, [=](const fs::path& b, uid_t s) {
             old(b / "home" / file, s);
             return (b / "home" / file).string();
         }},
        {"one's own link", true, [=](const fs::path& b, uid_t s) {
             old(b / "home" / "victim", s);
             fs::create_symlink("victim", b / "home" / file);
             own(b / "home" / file, s);
             return (b / "home" / file).string();
         }},
        {"another user's link in a sticky folder", false, [=](const fs::path& b, uid_t s) {
             old(b / "home" / "victim", s);
             fs::create_symlink(b / "home" / "victim", b / "shared" / file);
             lchown((b / "shared" / file).c_str(), kOtherUser, kOtherUser);
             return (b / "shared" / file).string();
         }},
        {"a dangling link", false, [=](const fs::path& b, uid_t s) {
             fs::create_symlink("missing", b / "home" / file);
             own(b / "home" / file, s);
             return (b / "home" / file).string();
         }},
        {"a link to a FIFO", false, [=](const fs::path& b, uid_t s) {
             mkfifo((b / "home" / "fifo").c_str(), 0666);
             own(b / "home" / "fifo", s);
             fs::create_symlink("fifo", b / "home" / file);
             own(b / "home" / file, s);
             return (b / "home" / file).string();
         }},
        {"a FIFO", false, [=](const fs::path& b, uid_t s) {
             mkfifo((b / "home" / file).c_str(), 0666);
             own(b / "home" / file, s);
             return (b / "home" / file).string();
         }},
        {"a read-only file", false, [=](const fs::path& b, uid_t s) {
             old(b / "home" / file, s, 0444);
             return (b / "home" / file).string();
         }},
        {"a file in a read-only folder", false, [=](const fs::path& b, uid_t s) {
             fs::create_directory(b / "home" / "ro");
             old(b / "home" / "ro" / file, s);
             own(b / "home" / "ro", s);
             chmod((b / "home" / "ro").c_str(), 0555);
             return (b / "home" / "ro" / file).string();
         }},
    };
}

// Makes base with base/home the saver's and base/shared sticky and open to all,
// and beside it the saver's own runtime folder, base.run, which the saver's child
// takes as XDG_RUNTIME_DIR.
inline void MakeForeignBase(const std::filesystem::path& base, uid_t saver)
{
    std::filesystem::create_directories(base / "home");
    std::filesystem::create_directories(base / "shared");
    std::filesystem::create_directories(RunFolderOf(base));
    chmod(base.parent_path().c_str(), 0755);
    chmod(base.c_str(), 0755);
    chown(RunFolderOf(base).c_str(), saver, saver);
    chmod(RunFolderOf(base).c_str(), 0700);
    chown((base / "home").c_str(), saver, saver);
    chmod((base / "shared").c_str(), 01777);
}

// Runs fn in a child whose own mount namespace has a fresh read-only file system
// at folder, after fill has put its files there; fn runs as uid. Returns fn's
// result, or -2 when no file system can be mounted here.
inline int OnReadOnlyFileSystem(const std::filesystem::path& folder, uid_t uid,
                                const std::function<void(const std::filesystem::path&)>& fill,
                                const std::function<int()>& fn)
{
    constexpr int kNoMount = 254;
    const int code = RunAs(0, [&] {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0)
            return kNoMount;
        fill(folder);
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return kNoMount;
        return RunAs(uid, fn);
    });
    return code == kNoMount ? -2 : code;
}

// Runs the whole table through a writer. save(path) returns 0 when it saved and
// 7 when it refused with its own message (anything else is a fault of its own).
// Each target is met as the administrator and as an ordinary user.
inline void ExpectForeignTargetsRefused(const std::string& file, const std::function<int(const std::string&)>& save)
{
    namespace fs = std::filesystem;
    if (ToolMissing(geteuid() == 0, "root (to switch to other user ids)"))
        GTEST_SKIP() << "needs root";
    for (uid_t saver : {uid_t(0), kPlainUser}) {
        const std::string who = saver ? " (an ordinary user)" : " (the administrator)";
        for (const ForeignTarget& t : ForeignTargets(file)) {
            SCOPED_TRACE(t.what + who);
            TempDir dir;
            const fs::path base = dir / "base";
            MakeForeignBase(base, saver);
            const std::string path = t.make(base, saver);
            const bool link = fs::is_symlink(path);
            const auto before = Snapshot(base);
            const int code = SaveAs(saver, base, save, path);
            if (t.accepted) {
                EXPECT_EQ(code, 0);
                EXPECT_NE(ReadFile(path), "old");
                EXPECT_EQ(fs::is_symlink(path), link);
            } else {
                EXPECT_EQ(code, 7) << "(0: saved, 99: threw something else)";
                EXPECT_EQ(Snapshot(base), before);
            }
        }
        SCOPED_TRACE("a read-only file system" + who);
        TempDir dir;
        const fs::path base = dir / "base";
        MakeForeignBase(base, saver);
        const fs::path rofs = base / "home" / "rofs";
        fs::create_directory(rofs);
        const int code = OnReadOnlyFileSystem(rofs, saver,
            [&](const fs::path& f) {
                WriteFile(f / file, "old");
                chown(f.c_str(), saver, saver);
                chown((f / file).c_str(), saver, saver);
            },
            [&] {
                setenv("XDG_RUNTIME_DIR", RunFolderOf(base).c_str(), 1);
                const int saved = save((rofs / file).string());
                return ReadFile(rofs / file) == "old" ? saved : 5;
            });
        if (code == -2)
            std::cerr << "no read-only file system can be mounted here: that case is not tried\n";
        else
            EXPECT_EQ(code, 7) << "(0: saved, 5: the file changed)";
    }
}

} // namespace kvrtest
