// Two-process tests of the window registry: a helper program (registry_peer)
// claims titles, receives and sends messages. Each test has a runtime folder of
// its own, which the helper programs inherit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "platform/win/window_registry.h"
#include "tests/support/test_support.h"
#include "tests/win/peer.h"

using kvrtest::ReadFile;
using kvrtest::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

long long MsSince(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Runs the event loop until the condition holds or timeoutMs pass.
template <class F>
bool SpinUntil(F done, int timeoutMs = 10000)
{
    const auto t0 = Clock::now();
    while (!done()) {
        if (MsSince(t0) > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class WindowRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* x = std::getenv("XDG_RUNTIME_DIR"))
            saved_ = x, hadSaved_ = true;
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& p : peers_) {
            p->kill();
            p->waitForFinished(5000);
        }
        if (hadSaved_)
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    QProcess* Start(const QStringList& args)
    {
        peers_.push_back(std::make_unique<QProcess>());
        QProcess* p = peers_.back().get();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString::fromStdString(kvrtest::PeerPath()), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // The first line the helper says ("won" or "lost").
    static std::string Said(QProcess* p)
    {
        while (!p->canReadLine() && p->waitForReadyRead(10000)) {
        }
        return p->readLine().trimmed().toStdString();
    }

    QProcess* Holder(const char* title, const std::string& log, int slowMs = 0)
    {
        QProcess* p = Start({"claim", title, QString::fromStdString(log), QString::number(slowMs)});
        EXPECT_EQ(Said(p), "won") << title;
        return p;
    }

    std::string Log(const char* name = "log") const { return (work_ / name).string(); }

    TempDir runtime_;
    TempDir work_;
    std::vector<std::unique_ptr<QProcess>> peers_;
    std::string saved_;
    bool hadSaved_ = false;
};

TEST_F(WindowRegistry, RuntimeFolderIsPrivate)
{
    const std::string folder = UserRuntimeFolder();
    EXPECT_EQ(folder, runtime_.path().string() + "/kvr");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    chmod(folder.c_str(), 0755); // opened up by hand: closed again
    EXPECT_EQ(UserRuntimeFolder(), folder);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

}

// The shared folder's name taken first by something else: the user's private
// fallback folder is used; when that cannot be used either, the claim is refused
// with the folders and the reasons, unlike a title another program holds.
TEST_F(WindowRegistry, ABlockedRuntimeFolderFallsBackOnAPrivateOne)
{
    TempDir home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    const std::string fallback = home.path().string() + "/.cache/kvr-runtime";
    struct Case { const char* what; std::function<void(const fs::path&)> block; const char* reason; };
    std::vector<Case> cases = {
        {"a link", [&](const fs::path& p) { fs::create_directory_symlink(runtime_.path(), p); }, "es un enlace"},
        {"a file", [](const fs::path& p) { kvrtest::WriteFile(p, ""); }, "no es una carpeta"},
    };
    if (geteuid() == 0)
        cases.push_back({"another user's", [](const fs::path& p) {
                             fs::create_directory(p);
                             EXPECT_EQ(chown(p.c_str(), 54321, 54321), 0);
                         }, "pertenece a otro usuario"});
    for (const auto& c : cases) {
        TempDir elsewhere;
        setenv("XDG_RUNTIME_DIR", elsewhere.path().c_str(), 1);
        c.block(elsewhere / "kvr");
        EXPECT_EQ(UserRuntimeFolder(), fallback) << c.what;
        EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
        std::string refusal = "untouched";
        auto reg = WindowRegistration::Claim("Trazeo", &refusal);
        ASSERT_NE(reg, nullptr) << c.what;
        EXPECT_EQ(refusal, "untouched");
        EXPECT_TRUE(FindWindowA("Trazeo"));
        // A second claim while the first lives: held, not refused.
        EXPECT_EQ(WindowRegistration::Claim("Trazeo", &refusal), nullptr);
        EXPECT_EQ(refusal, "untouched") << c.what;
        reg.reset();

        // The fallback blocked too: refused, naming both folders and why.
        const std::string oldCache = fallback + ".real";
        fs::rename(fallback, oldCache);
        kvrtest::WriteFile(fallback, "");
        std::string problem;
        EXPECT_EQ(UserRuntimeFolder(&problem), "");
        EXPECT_EQ(WindowRegistration::Claim("Trazeo", &refusal), nullptr);
        EXPECT_EQ(refusal, problem);
        EXPECT_NE(problem.find((elsewhere / "kvr").string() + ": "), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_NE(problem.find(fallback + ": no es una carpeta"), std::string::npos) << problem;
        EXPECT_FALSE(SendCopyData("Trazeo", 1, "x", 100));
        fs::remove(fallback);
        fs::rename(oldCache, fallback);
    }
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

// A program that fell back on the private folder, and one started after the
// shared folder came free: they meet, as one title, one receiver of messages.
TEST_F(WindowRegistry, ProgramsOnEitherSideOfAFallbackMeet)
{
    TempDir home;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    const fs::path primary = runtime_ / "kvr";
    kvrtest::WriteFile(primary, "");
    QProcess* trazeo = Holder("Trazeo", Log());
    ASSERT_FALSE(fs::is_directory(primary));
    fs::remove(primary);
    EXPECT_EQ(UserRuntimeFolder(), primary.string());

    std::string refusal = "untouched";
    EXPECT_EQ(WindowRegistration::Claim("Trazeo", &refusal), nullptr);
    EXPECT_EQ(refusal, "untouched") << "held, not refused";
    EXPECT_TRUE(FindWindowA("Trazeo"));
    EXPECT_TRUE(FindWindowA("TRAZEO", TitleMatch::IgnoreCase));
    EXPECT_TRUE(SendCopyData("Trazeo", 130, std::string("\x01\x00\x00\x00", 4))); // a closing notice
    const auto t0 = Clock::now();
    while (ReadFile(Log()).empty() && MsSince(t0) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(Log()), "code=130 bytes=01000000\n");

    // The other way round: the first program in the shared folder, the second
    // seeing the private one too; and once the first is gone the title is free.
    trazeo->kill();
    ASSERT_TRUE(trazeo->waitForFinished(5000));
    auto first = WindowRegistration::Claim("Trazeo");
    ASSERT_NE(first, nullptr);
    QProcess* second = Start({"claim", "Trazeo", QString::fromStdString(Log("log2"))});
    EXPECT_EQ(Said(second), "lost");
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(WindowRegistry, TitleIsFoundWhileItsProgramLivesAndNotAfterItWasKilled)
{
    QProcess* trazeo = Holder("Trazeo", Log());
    EXPECT_TRUE(FindWindowA("Trazeo"));
    EXPECT_FALSE(FindWindowA("TRAZEO"));
    EXPECT_TRUE(FindWindowA("TRAZEO", TitleMatch::IgnoreCase));   // the launcher's watch
    EXPECT_FALSE(FindWindowA("Certavo", TitleMatch::IgnoreCase));
    EXPECT_FALSE(FindWindowA("Trazeo "));

    trazeo->kill(); // SIGKILL: no chance to clean up
    ASSERT_TRUE(trazeo->waitForFinished(5000));
    EXPECT_FALSE(FindWindowA("Trazeo"));
    EXPECT_FALSE(FindWindowA("trazeo", TitleMatch::IgnoreCase));
    EXPECT_FALSE(SendCopyData("Trazeo", 200, "x", 2000));

    // The dead holder's files are no obstacle to the next start.
    auto again = WindowRegistration::Claim("Trazeo");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(FindWindowA("Trazeo"));
    again.reset();
    EXPECT_FALSE(FindWindowA("Trazeo"));
}

TEST_F(WindowRegistry, OfSimultaneousStartsExactlyOneWins)
{
    std::vector<QProcess*> starts;
    for (int i = 0; i < 8; ++i)
        starts.push_back(Start({"claim", "KVR Dalvero", QString::fromStdString(Log())}));
    int won = 0, lost = 0;
    for (QProcess* p : starts) {
        const std::string said = Said(p);
        won += said == "won";
        lost += said == "lost";
    }
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 7);
    EXPECT_EQ(WindowRegistration::Claim("KVR Dalvero"), nullptr);
}

TEST_F(WindowRegistry, MessagesReachTheReceiverWholeAndInOrder)
{
    Holder("KVR Dalvero", Log());
    // The closing notice: code 130, an int32 1.
    EXPECT_TRUE(SendCopyData("KVR Dalvero", 130, std::string("\x01\x00\x00\x00", 4)));
    // The hand-over: code 200, a path cut to 499 bytes and a zero.
    std::string path(500, '\0');
    path.replace(0, 12, "/tmp/a b.ggr");
    EXPECT_TRUE(SendCopyData("KVR Dalvero", 200, path));
    EXPECT_TRUE(SendCopyData("KVR Dalvero", 7, ""));
    EXPECT_TRUE(RequestRestore("KVR Dalvero"));
    // Acknowledged on arrival; the handler writes its line right after.
    const std::string hexPath = "2f746d702f6120622e676772" + std::string((500 - 12) * 2, '0');
    const std::string want = "code=130 bytes=01000000\ncode=200 bytes=" + hexPath + "\ncode=7 bytes=\nrestore\n";
    const auto t0 = Clock::now();
    while (ReadFile(Log()).size() < want.size() && MsSince(t0) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(Log()), want);
}

TEST_F(WindowRegistry, MessageFromAnotherProgramRunsOnThisThreadsEventLoop)
{
    auto reg = WindowRegistration::Claim("Trazeo");
    ASSERT_NE(reg, nullptr);
    std::vector<CopyData> got;
    reg->OnMessage([&](const CopyData& m) { got.push_back(m); });
    QProcess* sender = Start({"send", "Trazeo", "200", "2f782e67677200", "5000"});
    ASSERT_TRUE(SpinUntil([&] { return sender->state() == QProcess::NotRunning; }));
    EXPECT_EQ(sender->exitCode(), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Code, 200u);
    EXPECT_EQ(got[0].Bytes, std::string("/x.ggr\0", 7));
}

TEST_F(WindowRegistry, MessageToItsOwnTitleRunsTheHandlerAtOnce)
{
    auto reg = WindowRegistration::Claim("Certavo");
    ASSERT_NE(reg, nullptr);
    int restored = 0;
    std::vector<std::uint32_t> codes;
    reg->OnMessage([&](const CopyData& m) { codes.push_back(m.Code); });
    reg->OnRestore([&] { ++restored; });
    EXPECT_TRUE(SendCopyData("Certavo", 120, "abcd"));
    EXPECT_TRUE(RequestRestore("Certavo"));
    EXPECT_EQ(codes, std::vector<std::uint32_t>{120});
    EXPECT_EQ(restored, 1);
}

TEST_F(WindowRegistry, SenderReturnsWithinItsBound)
{
    // Nobody holds the title: at once, whatever the bound.
    auto t0 = Clock::now();
    EXPECT_FALSE(SendCopyData("Trazeo", 200, "x", 5000));
    EXPECT_FALSE(RequestRestore("Trazeo", 5000));
    EXPECT_LT(MsSince(t0), 1000);

    // A receiver that never runs its event loop.
    QProcess* stalled = Start({"stalled", "Certavo"});
    ASSERT_EQ(Said(stalled), "won");
    t0 = Clock::now();
    EXPECT_FALSE(SendCopyData("Certavo", 120, "abcd", 300));
    EXPECT_GE(MsSince(t0), 290);
    EXPECT_LT(MsSince(t0), 3000);

}

// A handler that takes long (as one showing a message box does) does not hold
// the sender: the message is acknowledged first, then handled.
TEST_F(WindowRegistry, ASlowHandlerDoesNotHoldTheSender)
{
    Holder("Volmark", Log(), 3000);
    auto t0 = Clock::now();
    EXPECT_TRUE(SendCopyData("Volmark", 150, "slow", 5000));
    EXPECT_LT(MsSince(t0), 2500);
    EXPECT_EQ(ReadFile(Log()), "") << "acknowledged before the handler ended";
    EXPECT_TRUE(kvrtest::WaitForFile(Log(), 10000));
    EXPECT_EQ(ReadFile(Log()), "code=150 bytes=736c6f77\n");
}

// A claim held in a static object ends during static destruction, after the
// registry's own table would have gone: the program still ends cleanly (the
// sanitizer build sees any use of a destroyed table).
TEST_F(WindowRegistry, AClaimEndingInStaticDestructionEndsCleanly)
{
    QProcess* p = Start({"static", "Trazeo"});
    EXPECT_EQ(Said(p), "won");
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_FALSE(FindWindowA("Trazeo"));
}

TEST_F(WindowRegistry, TooLargeAMessageIsNotSent)
{
    Holder("Trazeo", Log());
    EXPECT_FALSE(SendCopyData("Trazeo", 200, std::string(kMaxCopyDataBytes + 1, 'x')));
    EXPECT_TRUE(SendCopyData("Trazeo", 200, std::string(kMaxCopyDataBytes, 'x')));
}

// Writes raw bytes to a title's socket and says what came back: the answer byte,
// or -1 when the receiver closed without one.
int RawExchange(const AnsiString& title, const std::string& bytes, bool closeAfterWrite = false)
{
    const std::string path = WindowRegistryPath(title) + ".sock";
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    if (closeAfterWrite)
        shutdown(fd, SHUT_WR);
    int answer = -2;
    SpinUntil([&] {
        char c;
        ssize_t n = recv(fd, &c, 1, 0);
        if (n == 1)
            answer = static_cast<unsigned char>(c);
        else if (n == 0 || (n < 0 && errno != EAGAIN))
            answer = -1;
        return answer != -2;
    }, 5000);
    close(fd);
    return answer;
}

std::string Header(char kind, std::uint32_t code, std::uint32_t size)
{
    std::string h = std::string("KVR\x01", 4) + kind;
    for (std::uint32_t v : {code, size})
        for (int i = 0; i < 4; ++i)
            h += char((v >> (8 * i)) & 0xFF);
    return h;
}

TEST_F(WindowRegistry, MalformedMessagesAreIgnored)
{
    auto reg = WindowRegistration::Claim("Trazeo");
    ASSERT_NE(reg, nullptr);
    int handled = 0;
    reg->OnMessage([&](const CopyData&) { ++handled; });
    reg->OnRestore([&] { ++handled; });

    struct Case { const char* what; std::string bytes; bool closeAfterWrite; };
    const Case cases[] = {
        {"not our frame", "GET / HTTP/1.0\r\n\r\n", false},
        {"unknown kind", Header(9, 200, 1) + "x", false},
        {"size beyond the limit", Header(1, 200, kMaxCopyDataBytes + 1), false},
        {"more bytes than the size", Header(1, 200, 2) + "abc", false},
        {"cut short", Header(1, 200, 10) + "abc", true},
        {"header cut short", std::string("KVR\x01\x01", 5), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RawExchange("Trazeo", c.bytes, c.closeAfterWrite), -1) << c.what;
    EXPECT_EQ(handled, 0);

    // The receiver still answers a well-formed message afterwards.
    EXPECT_EQ(RawExchange("Trazeo", Header(1, 200, 3) + std::string("ok\0", 3)), 0x06);
    EXPECT_EQ(handled, 1);
}

TEST_F(WindowRegistry, AHandlerThatThrowsHarmsNeitherSide)
{
    Holder("KVR Dalvero", Log());
    auto reg = WindowRegistration::Claim("Trazeo");
    ASSERT_NE(reg, nullptr);
    int calls = 0;
    reg->OnMessage([&](const CopyData&) {
        ++calls;
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(RawExchange("Trazeo", Header(1, 200, 1) + "x"), 0x06);
    EXPECT_TRUE(SpinUntil([&] { return calls == 1; }));
    EXPECT_EQ(RawExchange("Trazeo", Header(1, 200, 1) + "y"), 0x06);
    EXPECT_TRUE(SpinUntil([&] { return calls == 2; }));
    EXPECT_FALSE(SendCopyData("Trazeo", 1, "own title: the handler's failure is seen"));
    EXPECT_TRUE(SendCopyData("KVR Dalvero", 1, "still fine"));
}

TEST(CopyDataText, ChecksCodeSizeAndTerminator)
{
    std::string handOver(500, '\0');
    handOver.replace(0, 6, "/x.ggr");
    struct Case { CopyData m; bool ok; const char* text; };
    const Case cases[] = {
        {{200, handOver}, true, "/x.ggr"},
        {{200, std::string(500, 'a')}, false, ""},              // no terminator
        {{201, handOver}, false, ""},                           // another code
        {{200, handOver.substr(0, 499)}, false, ""},            // another size
        {{200, std::string(500, '\0')}, true, ""},
    };
    for (const auto& c : cases) {
        AnsiString text = "untouched";
        EXPECT_EQ(CopyDataText(c.m, 200, 500, text), c.ok) << c.m.Code << " " << c.m.Bytes.size();
        if (c.ok)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_EQ(text, "untouched");
    }
}

TEST(CopyDataBlock, CutsOnACharacterBoundaryAndPadsWithZeros)
{
    const std::string n = kvrtest::U8(u8"ñ");   // two bytes
    struct Case { std::string text; std::size_t size; std::string want; };
    const Case cases[] = {
        {"/a.ggr", 8, std::string("/a.ggr\0\0", 8)},
        {"abcdefgh", 8, std::string("abcdefg\0", 8)},          // 7 bytes and the zero
        {"abcdef" + n, 8, std::string("abcdef\0\0", 8)},        // "ñ" would straddle the end
        {"abcde" + n, 8, "abcde" + n + std::string("\0", 1)},  // it just fits
        {"", 3, std::string(3, '\0')},
        {"x", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyDataBlock(c.text, c.size), c.want) << c.text << " " << c.size;

    // What the hand-over's receiver accepts.
    AnsiString text;
    EXPECT_TRUE(CopyDataText({200, CopyDataBlock(std::string(700, 'p'), 500)}, 200, 500, text));
    EXPECT_EQ(text.Length(), 499);
}

} // namespace
