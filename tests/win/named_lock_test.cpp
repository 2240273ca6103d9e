#include "platform/win/named_lock.h"

#include <chrono>
#include <cstdlib>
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

TEST_F(NamedLockTest, AHolderThatDiesFreesTheLock)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        NamedLock l("dead");
        l.Lock();
        char c = 1;
        (void)!write(ready[1], &c, 1);
        pause(); // killed while holding it
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    NamedLock l("dead");
    EXPECT_FALSE(l.TryLock());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(l.TryLock());
    l.Unlock();
    close(ready[0]);
    close(ready[1]);
}

TEST_F(NamedLockTest, LockWaitsUntilTheOtherProcessReleases)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        NamedLock l("wait");
        l.Lock();
        char c = 1;
        (void)!write(ready[1], &c, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        l.Unlock();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    NamedLock l("wait");
    auto t0 = std::chrono::steady_clock::now();
    l.Lock();
    auto waited = std::chrono::steady_clock::now() - t0;
    l.Unlock();
    waitpid(pid, nullptr, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    close(ready[0]);
    close(ready[1]);
}

TEST_F(NamedLockTest, UnusableFolderMeansNoLocking)
{
    setenv("XDG_RUNTIME_DIR", "/proc/kvr-no-such-folder", 1);
    NamedLock l("n");
    EXPECT_FALSE(l.Valid());
    l.Lock(); // harmless
    l.Unlock();
    EXPECT_TRUE(l.TryLock());
}

} // namespace
