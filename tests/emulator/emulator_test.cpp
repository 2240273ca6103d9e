/*
 * Plays the PC on a pseudo-terminal and checks, byte by byte, what the emulated meter answers,
 * what it logs and how its faults change a reply. The in-process tests fill bank 25 with a
 * computed pattern, so the expected reply to a read is worked out from its address and count
 * instead of being stored. Faults are set before the request they act on, and silence on the line
 * marks the end of a reply, so the waits are chosen against the delays being tested. Other tests
 * check the identification and graph fixture parsers without a line, and run kvr-emulator as a
 * separate process.
 */
#include "emulator/meter_emulator.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "emulator/datalog_fixture.h"
#include "emulator/graph_fixture.h"
#include "tests/support/test_support.h"

namespace {

using kvremu::FaultModes;
using kvremu::MeterEmulator;
using kvremu::Request;
using Bytes = std::vector<std::uint8_t>;

// The PC side, played on the pty with plain system calls.
class Client {
public:
    explicit Client(const std::string& path)
    {
        // O_NOCTTY keeps the pty from becoming the test's controlling terminal; O_NONBLOCK makes a
        // read with nothing waiting return at once, so the waiting is left to poll().
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~Client()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Ok() const { return fd_ >= 0; }
    // A short write counts as a failure too. ASSERT leaves only this method, so the calling test
    // carries on after it.
    void Send(const Bytes& b) { ASSERT_EQ(write(fd_, b.data(), b.size()), ssize_t(b.size())); }
    // Everything that arrives until the line has been quiet for quietMs (the
    // first byte awaited firstMs, by default as long).
    Bytes Receive(int quietMs = 150, int firstMs = -1)
    {
        Bytes got;
        for (;;) {
            pollfd p {fd_, POLLIN, 0};
            // A time-out, a poll error and a hang-up with nothing left to read all end here with
            // the bytes gathered so far; an empty result does not tell them apart.
            if (poll(&p, 1, got.empty() && firstMs >= 0 ? firstMs : quietMs) <= 0 || !(p.revents & POLLIN))
                return got;
            std::uint8_t buf[512];
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0)
                return got;
            got.insert(got.end(), buf, buf + n);
        }
    }
    int Fd() const { return fd_; }
private:
    int fd_ = -1;
};

// Each test gets a new emulator, with its own request log and no faults left from the test before,
// and a client already connected.
class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on, 255 at 36 and then 6 at 37. As 7 is
        // odd, 256 bytes in a row are all different, so a reply from a wrong address shows unless
        // it is off by a multiple of 256.
        Bytes bank25(65536, 0);
        for (std::size_t i = 0; i < bank25.size(); ++i)
            bank25[i] = std::uint8_t(i * 7 + 3);
        emu.LoadBank(25, bank25);
        emu.SetPaced(false);
        ASSERT_TRUE(emu.Start());
        client = std::make_unique<Client>(emu.PtyPath());
        ASSERT_TRUE(client->Ok());
    }
    // The reply is 01, the count as it was asked, and then whole words: a count of 5 gives 01 05
    // and four data bytes. Addresses wrap at 65536, so 4 bytes at 65534 are F5 FC 03 0A. The
    // formula must stay the one SetUp fills the bank with.
    Bytes Expected(int address, int count)
    {
        Bytes b {0x01, std::uint8_t(count)};
        for (int i = 0; i < count / 2 * 2; ++i)
            b.push_back(std::uint8_t(((address + i) & 0xFFFF) * 7 + 3));
        return b;
    }
    // The address goes low byte first: bank 25, address 65534, count 4 is 01 19 FE FF 04. The
    // count is a single byte, so it must stay below 256.
    static Bytes Read(int bank, int address, int count)
    {
        return {0x01, std::uint8_t(bank), std::uint8_t(address & 0xFF), std::uint8_t(address >> 8),
                std::uint8_t(count)};
    }
    MeterEmulator emu;
    // Declared after the emulator so that it is destroyed first: the client closes its end of the
    // line while the emulator still exists.
    std::unique_ptr<Client> client;
};

TEST(IdentificationFixture, ParsesAndRefuses)
{
    struct Case { const char* text; bool ok; const char* model; const char* error; };
    const Case cases[] = {
        {"# comment\nmodel = KVR 34\nfirmware = 1.20  # first part\nbuild = 00345\n", true, "KVR 34", ""},
        {"model=QUENTA\n", true, "QUENTA", ""},
        {"colour = red\n", false, "", "line 1: unknown key 'colour'"},
        {"\nmodel = KVR 52 PLUS\n", false, "", "line 2: model is longer than 7 characters"},
        {"model KVR 52\n", false, "", "line 1: expected key = value"},
    };
    for (const Case& c : cases) {
        kvremu::Identification id;
        std::string error;
        EXPECT_EQ(kvremu::ParseIdentification(c.text, id, &error), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(id.model, c.model);
        else
            EXPECT_EQ(error, c.error);
    }
}

TEST(IdentificationFixture, EveryShippedFixtureLoads)
{
    // Every entry of the folder must load, whatever its extension. The count keeps the test from
    // passing on an empty folder.
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(KVR_SOURCE_DIR "/emulator/fixtures")) {
        kvremu::Identification id;
        std::string error;
        EXPECT_TRUE(kvremu::LoadIdentificationFile(e.path().string(), id, &error)) << error;
        ++n;
    }
    EXPECT_GT(n, 0);
}

TEST(IdentificationFixture, ImagePutsTheFieldsWhereTheModelKeepsThem)
{
    // Takes exactly n bytes, zeros included. The expected strings with padding are therefore built
    // with an explicit length; from the bare literal they would end at the first zero.
    auto text = [](const Bytes& img, int at, int n) { return std::string(img.begin() + at, img.begin() + at + n); };
    kvremu::Identification old {"KVR 34", "1.20", "00345", ""};
    Bytes a = kvremu::BuildIdentificationImage(old);
    EXPECT_EQ(text(a, 0, 6), std::string("1.20\0\0", 6)) << "zero before the model field";
    EXPECT_EQ(text(a, 6, 8), std::string("KVR 34\0\0", 8));
    EXPECT_EQ(text(a, 14, 5), "00345");
    EXPECT_EQ(a[256], 0);

    // Unlike the first image, this one has the build at 256 and the fourth field at 128, and
    // offset 14, where the older model keeps its build, stays zero.
    kvremu::Identification newer {"KVR 66", "2.11", "00001", "00042"};
    Bytes b = kvremu::BuildIdentificationImage(newer);
    EXPECT_EQ(text(b, 256, 5), "00001");
    EXPECT_EQ(text(b, 128, 5), "00042");
    EXPECT_EQ(b[14], 0);
}

TEST_F(EmulatorTest, AnswersPollsAndReadsAndLogsThem)
{
    client->Send({0x0A});
    client->Send({0x00});
    // One 5D for two sent bytes: the connect byte 0A gets no answer, the poll 00 does.
    EXPECT_EQ(client->Receive(), Bytes {0x5D});
    client->Send(Read(25, 0, 2));
    EXPECT_EQ(client->Receive(), Expected(0, 2));
    client->Send(Read(25, 65534, 4)); // runs over the end of the bank: wraps
    EXPECT_EQ(client->Receive(), Expected(65534, 4));
    client->Send(Read(25, 10, 5)); // odd count: the whole words only
    EXPECT_EQ(client->Receive(), Expected(10, 5));
    client->Send(Read(28, 0, 4)); // a bank never loaded reads as erased memory
    EXPECT_EQ(client->Receive(), (Bytes {0x01, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    client->Send({0x42});

    // The last byte sent, 42, is not followed by a Receive, so the test waits for the log itself
    // to reach seven entries before reading it.
    ASSERT_TRUE(emu.WaitForRequests(7, 1000));
    auto log = emu.Requests();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].kind, Request::Connect);
    EXPECT_EQ(log[1].kind, Request::Poll);
    EXPECT_EQ(log[2].kind, Request::MemoryRead);
    EXPECT_EQ(log[2].bytes, (Bytes {0x01, 0x19, 0x00, 0x00, 0x02}));
    EXPECT_EQ(log[3].address, 65534);
    EXPECT_EQ(log[5].bank, 28);
    EXPECT_EQ(log[6].kind, Request::Unknown);
    // Two requests may fall in the same millisecond, so equal times are accepted.
    EXPECT_LE(log[0].atMs, log[6].atMs);
}

TEST_F(EmulatorTest, PollFaults)
{
    // One entry in answers per poll sent; an empty one means the poll must stay unanswered. With
    // answerFromPoll at 3, polls 1 and 2 get silence, and 3 and 4 get 5D.
    struct Case { const char* name; FaultModes f; std::vector<Bytes> answers; };
    FaultModes third; third.answerFromPoll = 3;
    FaultModes busy; busy.state = FaultModes::State::Busy;
    FaultModes d5; d5.state = FaultModes::State::D5;
    FaultModes silent; silent.state = FaultModes::State::Silent;
    FaultModes stray; stray.strayByte = 0x00;
    FaultModes prefix; prefix.pollPrefix = 0x00;
    const Case cases[] = {
        {"00 before every answer", prefix, {{0x00, 0x5D}, {0x00, 0x5D}}},
        {"third poll", third, {{}, {}, {0x5D}, {0x5D}}},
        {"busy", busy, {{0xF0}}},
        {"d5", d5, {{0xD5}}},
        {"silent", silent, {{}, {}}},
        {"stray byte first", stray, {{0x00}, {0x5D}}},
    };
    for (const Case& c : cases) {
        emu.SetFaults(c.f);
        client->Send({0x0A}); // counts the polls afresh
        for (const Bytes& want : c.answers) {
            client->Send({0x00});
            EXPECT_EQ(client->Receive(100), want) << c.name;
        }
    }
}

TEST_F(EmulatorTest, ReplyFaults)
{
    // The whole reply is 01 04 03 0A 11 18, so a cut after 3 leaves 01 04 03. The rest never
    // comes, unlike the late tail tested further down.
    FaultModes cut;
    cut.cutAfter = 3;
    cut.cutReplies = 1;
    emu.SetFaults(cut);
    client->Send(Read(25, 0, 4));
    const Bytes full = Expected(0, 4);
    EXPECT_EQ(client->Receive(), Bytes(full.begin(), full.begin() + 3));
    client->Send(Read(25, 0, 4));
    EXPECT_EQ(client->Receive(), full) << "cut once only";

    // -1 cuts every reply until the faults are set again; three in a row stand for that.
    cut.cutReplies = -1;
    emu.SetFaults(cut);
    for (int i = 0; i < 3; ++i) {
        client->Send(Read(25, 0, 4));
        EXPECT_EQ(client->Receive().size(), 3u);
    }

    FaultModes noise;
    noise.noiseBytes = 3;
    emu.SetFaults(noise);
    client->Send(Read(25, 8, 2));
    Bytes got = client->Receive();
    // Three noise bytes come ahead of the four of the reply. Their values are not checked, only
    // that the reply follows them whole.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(Bytes(got.begin() + 3, got.end()), Expected(8, 2));

    FaultModes late;
    late.replyDelayMs = 300;
    late.delayedReplies = 1;
    emu.SetFaults(late);
    client->Send(Read(25, 0, 2));
    // The first wait gives up at 150 ms, halfway through the 300 ms delay; the second lasts up to
    // 400 ms more and so covers the moment the reply comes.
    EXPECT_TRUE(client->Receive(150).empty()) << "still waiting";
    EXPECT_EQ(client->Receive(400), Expected(0, 2));
    client->Send(Read(25, 0, 2));
    EXPECT_EQ(client->Receive(100), Expected(0, 2)) << "only the next reply is late";
}

TEST_F(EmulatorTest, LateTailComesOnceAndRequestsWaitForIt)
{
    // The same cut is chosen in two ways: by the read's position, or by its bank and address. With
    // reads at 0, 20, 40 and 60, the position picks the one at 20 and the address the one at 40.
    // The case is copied in the loop so that the shared tail settings can be added to it.
    struct Case { const char* name; FaultModes f; int cutRead; };
    FaultModes second;
    second.tailRead = 2;
    FaultModes byAddress;
    byAddress.tailBank = 25;
    byAddress.tailAddress = 40;
    const Case cases[] = {{"second read", second, 2}, {"bank 25 at 40", byAddress, 3}};
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.f.tailAfter = 5;
        c.f.tailDelayMs = 300;
        emu.SetFaults(c.f);
        const int addresses[] = {0, 20, 40, 60};
        for (int i = 1; i <= 4; ++i) {
            const int address = addresses[i - 1];
            const Bytes full = Expected(address, 8);
            client->Send(Read(25, address, 8));
            if (i != c.cutRead) {
                EXPECT_EQ(client->Receive(100), full) << "read " << i;
                continue;
            }
            EXPECT_EQ(client->Receive(100), Bytes(full.begin(), full.begin() + 5));
            // The next request, sent meanwhile, is answered after the tail.
            client->Send(Read(25, 0, 2));
            // Five tail bytes and then the four of the short read must arrive as one run of nine.
            // An emulator that answered the new request during the delay would put them in the
            // other order.
            Bytes rest = Bytes(full.begin() + 5, full.end()), next = Expected(0, 2);
            rest.insert(rest.end(), next.begin(), next.end());
            EXPECT_EQ(client->Receive(400), rest);
        }
    }
}

TEST_F(EmulatorTest, TheSameStallOnRepliesInARowAndACutFromAGivenRead)
{
    FaultModes f;
    f.tailRead = 2;
    f.tailAfter = 3;
    f.tailDelayMs = 200;
    f.tailReplies = 2;
    emu.SetFaults(f);
    const Bytes full = Expected(0, 6);
    const Bytes head(full.begin(), full.begin() + 3), tail(full.begin() + 3, full.end());
    // The pieces expected for each of four reads: the first whole, the second and third split into
    // 3 and 5 bytes, the fourth whole again.
    const std::vector<Bytes> parts[] = {{full}, {head, tail}, {head, tail}, {full}};
    for (const auto& want : parts) {
        client->Send(Read(25, 0, 6));
        for (const Bytes& part : want)
            EXPECT_EQ(client->Receive(100), part);
    }
    // The emulator puts tailAfter back to -1 by itself once the last stalled reply is done.
    // Recorrer in cola_tardia.h relies on this to know that its cut took place.
    EXPECT_EQ(emu.Faults().tailAfter, -1) << "done";

    FaultModes cut;
    cut.cutAfter = 1;
    cut.cutReplies = 1;
    // The position counts from SetFaults, not from the start of the emulator: four reads have
    // already been made here, and it is still the second of the next three that is cut.
    cut.cutRead = 2;
    emu.SetFaults(cut);
    const Bytes one(full.begin(), full.begin() + 1);
    for (const Bytes& want : {full, one, full}) {
        client->Send(Read(25, 0, 6));
        EXPECT_EQ(client->Receive(100), want);
    }
}

TEST_F(EmulatorTest, HandsBytesOverOneAtATimeAndPausesInsideReplies)
{
    // The parts are the sizes that successive short waits must return for a 10-byte reply; for the
    // single-byte case only the first three are listed and the rest is gathered afterwards.
    struct Case { const char* name; FaultModes f; std::vector<std::size_t> parts; };
    FaultModes grouped; grouped.byteDelayMicros = 15000;
    FaultModes single = grouped; single.chunkBytes = 1;
    FaultModes gap; gap.gapMs = 150; gap.gapEvery = 4;
    const Case cases[] = {
        {"16 at a time", grouped, {10}},
        {"one at a time", single, {1, 1, 1}},
        {"a pause after every 4 bytes", gap, {4, 4, 2}},
    };
    for (const Case& c : cases) {
        emu.SetFaults(c.f);
        client->Send(Read(25, 0, 8));
        Bytes got;
        for (std::size_t n : c.parts) {
            // The quiet time must be shorter than the pause being looked for: 8 ms against 15 ms
            // between single bytes, 75 ms against the 150 ms gap. The first byte gets a full
            // second, since it comes after such a pause.
            const Bytes part = client->Receive(c.f.gapMs ? 75 : 8, 1000);
            EXPECT_EQ(part.size(), n) << c.name;
            got.insert(got.end(), part.begin(), part.end());
        }
        const Bytes rest = client->Receive(300);
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, Expected(0, 8)) << c.name;
    }
}

TEST_F(EmulatorTest, HangsUpMidReply)
{
    FaultModes f;
    f.hangUpAfter = 4;
    emu.SetFaults(f);
    client->Send(Read(25, 0, 10));
    EXPECT_EQ(client->Receive().size(), 4u);
    // The client can see the line end before the emulator's state says so; this gives the flag up
    // to half a second.
    for (int i = 0; i < 50 && !emu.HungUp(); ++i)
        usleep(10000);
    EXPECT_TRUE(emu.HungUp());
    EXPECT_FALSE(emu.Running());
    std::uint8_t b = 0;
    EXPECT_LT(write(client->Fd(), &b, 1), 0) << "the line is gone";
}

TEST_F(EmulatorTest, PacedRepliesTakeTheirTimeOnTheLine)
{
    emu.SetPaced(true);
    const auto t0 = std::chrono::steady_clock::now();
    client->Send(Read(25, 0, 250));
    Bytes got;
    // A pause in delivery may split the reply over several Receive calls. The loop stops at the
    // full 252 bytes, or after 500 ms with nothing, so a lost byte fails the comparison instead of
    // hanging the test.
    while (got.size() < 252) {
        Bytes part = client->Receive(500);
        if (part.empty())
            break;
        got.insert(got.end(), part.begin(), part.end());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(got, Expected(0, 250));
    // 257 bytes both ways at 86.8 us each; the quiet period closing Receive is on top.
    EXPECT_GE(ms, 257 * kvremu::kByteMicros / 1000.0);
}

} // namespace

namespace {

TEST(EmulatorProgram, WritesItsPathAnswersAndLogsUntilInterrupted)
{
    kvrtest::TempDir dir;
    const std::string pathFile = (dir / "pty").string(), logFile = (dir / "log").string();
    const std::string program = KVR_BINARY_DIR "/emulator/kvr-emulator";
    const std::string id = KVR_SOURCE_DIR "/emulator/fixtures/kvr34-1.20.00345.id";
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "--no-pace", "--state", "busy", "--id", id.c_str(), "--late-tail", "13@6:4:200",
              "--path-file", pathFile.c_str(), "--log", logFile.c_str(), nullptr);
        // Reached only when the program cannot be started. _exit ends the child without running
        // the exit handlers and buffered output it inherited from the test process.
        _exit(127);
    }
    std::string path;
    // The path file is how the program tells where its pty is; up to 2 seconds are allowed for it
    // to appear.
    for (int i = 0; i < 200 && path.empty(); ++i) {
        usleep(10000);
        path = kvrtest::ReadFile(pathFile);
    }
    ASSERT_FALSE(path.empty()) << "no path from " << program;
    path.pop_back(); // the line feed
    {
        Client c(path);
        ASSERT_TRUE(c.Ok());
        c.Send({0x00});
        // The busy state changes the answer to polls only: the memory read that follows is still
        // served.
        EXPECT_EQ(c.Receive(), Bytes {0xF0});
        c.Send({0x01, 13, 6, 0, 8});
        // The cut after 4 counts the two header bytes, so just K and V of the model come first and
        // the other six bytes 200 ms later. Address 6 is where this identification keeps its
        // model.
        EXPECT_EQ(c.Receive(100), (Bytes {0x01, 0x08, 'K', 'V'}));
        EXPECT_EQ(c.Receive(), (Bytes {'R', ' ', '3', '4', 0, 0})) << "the late tail";
    }
    usleep(300000); // the log is written every 200 ms
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED is false for a process killed by a signal, so this checks that the program catches
    // SIGTERM and ends in order with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string log = kvrtest::ReadFile(logFile);
    EXPECT_NE(log.find("00 (poll)"), std::string::npos) << log;
    EXPECT_NE(log.find("read bank 13 address 6 count 8"), std::string::npos) << log;
}

TEST(GraphFixture, MistakesNameTheirLine)
{
    std::string muchas, llenas;
    for (int i = 0; i < 300; ++i)
        muchas += "grafica L G hold=1\n";
    for (int i = 0; i < 117; ++i)
        llenas += "grafica L G\n"; // the bank holds 117 records
    llenas += "muestras_hold 0*512\n";
    const struct { std::string texto, error; } casos[] = {
        {"marca 0xBACA\ngrafica L G fecha=26-zz-01\n", "line 2: not a number: zz"},
        {"grafica L G span=123456789012345678901\n", "line 1: not a number: 123456789012345678901"},
        {"grafica L G color=1\n", "line 1: unknown field: color"},
        {"grafica L G hora=10\n", "line 1: bad date or time: 10"},
        {muchas, "line 59: the records do not fit in the bank"},
        {llenas, "line 118: the records do not fit in the bank"}, // a hold trace added to the last
    };
    for (const auto& c : casos) {
        try {
            Leer_Fixture_Graficas(c.texto);
            ADD_FAILURE() << c.texto;
        } catch (const Error_Fixture& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// A fixture mistake reaches the user with the file and the line.
TEST(EmulatorProgram, NamesTheFixtureLineItCannotRead)
{
    kvrtest::TempDir tmp;
    kvrtest::WriteFile(tmp / "logs.txt", "log A B\ncanal tipo=1\ntoma 1 600\ncanal tipo=2\n");
    const std::string cmd = KVR_BINARY_DIR "/emulator/kvr-emulator --datalog " + (tmp / "logs.txt").string() +
                            " 2>" + (tmp / "err").string();
    // std::system waits for the program to end, so the refusal must come before it starts to
    // serve; otherwise the test would not return.
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(kvrtest::ReadFile(tmp / "err").find("logs.txt: line 4: "), std::string::npos)
        << kvrtest::ReadFile(tmp / "err");
}

TEST(EmulatorProgram, RefusesABadOption)
{
    // Each entry is wrong in one way: an unknown state, a missing part, an address that is not a
    // number, or a zero where at least one is needed.
    for (const char* bad : {"--state sleepy", "--late-tail 3:4", "--late-tail 25@x:4:100", "--late-tail 3:4:100:0",
                            "--gap 100", "--gap 100:0", "--chunk 0"}) {
        const std::string cmd = KVR_BINARY_DIR "/emulator/kvr-emulator " + std::string(bad) + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
    }
}

} // namespace
