#include "platform/win/named_lock.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace {

// Every test gets its own runtime folder, so runs in parallel never meet.
class NamedLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (old_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    }
    kvrtest::TempDir dir_;
    std::string old_;
};

// A child that tries the lock and reports through its exit code: 0 got it, 1 not.
int ChildTry(const std::string& name)
{
    pid_t pid = fork();
    if (pid == 0) {
        NamedLock l(name);
        _exit(l.TryLock() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WEXITSTATUS(status);
}

TEST_F(NamedLockTest, LockFileLivesInTheRuntimeFolder)
{
    EXPECT_EQ(NamedLock::PathFor("Mutex_Gestor_Puerto"),
              dir_.path().string() + "/kvr/Mutex_Gestor_Puerto.lock");
    NamedLock l("Mutex_Gestor_Puerto");
    EXPECT_TRUE(l.Valid());
}

TEST_F(NamedLockTest, ReentrantWithinTheProcessAndExclusiveAcrossProcesses)
{
    NamedLock a("x");
    NamedLock b("x"); // a second object of the name, as a second port object has
    a.Lock();
    b.Lock();
    a.Lock();
    EXPECT_EQ(ChildTry("x"), 1);
    a.Unlock();
    b.Unlock();
    EXPECT_EQ(ChildTry("x"), 1) << "one take is still outstanding";
    a.Unlock();
    EXPECT_EQ(ChildTry("x"), 0);
}

TEST_F(NamedLockTest, OtherThreadWaitsForTheHolder)
{
    NamedLock l("t");
    l.Lock();
    bool other = true;
    std::thread([&] { other = l.TryLock(); if (other) l.Unlock(); }).join();
    EXPECT_FALSE(other);
    l.Unlock();
}

// A child process that takes the lock and keeps it until the parent says so
// (or kills it).
class ChildHolder {
public:
    explicit ChildHolder(const std::string& name)
    {
        if (pipe(ready_) != 0 || pipe(go_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            NamedLock l(name);
            l.Lock();
            char c = 1;
            (void)!write(ready_[1], &c, 1);
            (void)!read(go_[0], &c, 1);
            l.Unlock();
            _exit(0);
        }
        char c;
        (void)!read(ready_[0], &c, 1);
    }
    ~ChildHolder()
    {
        Let();
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            close(fd);
    }
    void Let()
    {
        if (pid_ <= 0)
            return;
        char c = 1;
        (void)!write(go_[1], &c, 1);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void Kill()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
};

TEST_F(NamedLockTest, AHolderThatDiesFreesTheLock)
{
    ChildHolder child("dead");
    NamedLock l("dead");
    EXPECT_FALSE(l.TryLock());
    child.Kill();
    EXPECT_TRUE(l.TryLock());
    l.Unlock();
}

TEST_F(NamedLockTest, LockWaitsUntilTheOtherProcessReleases)
{
    ChildHolder child("wait");
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        child.Let();
    });
    NamedLock l("wait");
    auto t0 = std::chrono::steady_clock::now();
    l.Lock();
    auto waited = std::chrono::steady_clock::now() - t0;
    l.Unlock();
    letGo.join();
    EXPECT_GE(waited, std::chrono::milliseconds(200));
}

// A runtime folder that cannot be used (here a file in its place) moves the lock
// to the user's private fallback folder, where it still shuts other processes out.
TEST_F(NamedLockTest, ABlockedRuntimeFolderMovesTheLockToAPrivateFolder)
{
    kvrtest::WriteFile(dir_ / "kvr", "");
    kvrtest::TempDir home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    {
        NamedLock l("p");
        EXPECT_TRUE(l.Valid());
        EXPECT_EQ(NamedLock::PathFor("p"), home.path().string() + "/.cache/kvr-runtime/p.lock");
        ASSERT_TRUE(l.TryLock());
        EXPECT_EQ(ChildTry("p"), 1);
        l.Unlock();
        EXPECT_EQ(ChildTry("p"), 0);
    }
    setenv("HOME", oldHome.c_str(), 1);
}

// The port held by a program that fell back on the private folder stays held
// for a program started once the shared folder came free.
TEST_F(NamedLockTest, AProgramInTheFallbackFolderStillHoldsThePort)
{
    kvrtest::WriteFile(dir_ / "kvr", "");
    kvrtest::TempDir home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    {
        NamedLock l("split");
        ASSERT_TRUE(l.TryLock());
        std::filesystem::remove(dir_ / "kvr");
        EXPECT_EQ(NamedLock::PathFor("split"), dir_.path().string() + "/kvr/split.lock");
        EXPECT_EQ(ChildTry("split"), 1);
        l.Unlock();
        EXPECT_EQ(ChildTry("split"), 0);
    }
    setenv("HOME", oldHome.c_str(), 1);
}

// With no folder at all the lock is never reported as held.
TEST_F(NamedLockTest, NoUsableFolderMeansTheLockIsNeverHeld)
{
    setenv("XDG_RUNTIME_DIR", "/proc/kvr-no-such-folder", 1);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/proc/kvr-no-such-home", 1);
    unsetenv("XDG_CACHE_HOME");
    NamedLock l("n");
    EXPECT_FALSE(l.Valid());
    EXPECT_FALSE(l.TryLock());
    EXPECT_FALSE(l.Lock());
    l.Unlock(); // harmless
    setenv("HOME", oldHome.c_str(), 1);
}

} // namespace
