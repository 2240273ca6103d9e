// The meter link against the emulator over a real pseudo-terminal. Tests whose
// names end in Slow take 20 to 35 seconds: the link's own time-outs.
#include "meter/protocolo.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "emulator/meter_emulator.h"
#include "graphdata/descarga.h"
#include "meter/identificacion.h"
#include "meter/puerto_serie.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/win/named_lock.h"
#include "platform/win/serial_device.h"
#include "tests/support/test_support.h"

namespace {

using kvremu::FaultModes;
using kvremu::Request;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// SetUp points the variable KVR_COM9 at the emulator's pseudo-terminal through this number.
// PortHeldByAnotherProcess spells that variable out, so the two must change together.
constexpr int kCom = 9;

int Count(const std::vector<Request>& log, Request::Kind k)
{
    int n = 0;
    for (const Request& r : log)
        n += r.kind == k;
    return n;
}

// A child process that holds something until the test lets it go.
class Holder {
public:
    // The child runs hold(), writes one byte to say so, and then blocks reading the other pipe.
    // The constructor returns after that byte, so the test starts with the resource already held.
    // If a pipe cannot be made there is no child, and pid_ stays -1.
    template <class F>
    explicit Holder(F hold)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            hold();
            char c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(release_[0], &c, 1);
            // _exit skips the static destructors and exit handlers that the child inherited from
            // the test process. What hold() opened stays open until the kernel closes the child's
            // descriptors here.
            _exit(0);
        }
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
    }
    // Sends the byte the child is blocked on and then reaps the child. A later call finds pid_ at
    // -1 and does nothing, so a test may release early and leave the destructor to run as usual.
    void Release()
    {
        if (pid_ <= 0)
            return;
        char c = 1;
        (void)!write(release_[1], &c, 1);
        // Waiting for the exit means that the child's descriptors are closed when Release()
        // returns, so an open straight after it does not race the child.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        close(release_[0]);
        close(release_[1]);
    }
    ~Holder() { Release(); }
private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

// The link keeps its state in globals: the port number, the port object and the callbacks. SetUp
// points them at a new emulator and TearDown puts them back, so that one test's port does not
// reach the next.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port lock of these tests is theirs alone, for the rest of the run.
        static kvrtest::TempDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // Byte i of the bank is the low eight bits of i * 13 + 1, so Word() can work out the
        // expected value of an address without keeping the bank.
        Bytes bank25(65536);
        for (std::size_t i = 0; i < bank25.size(); ++i)
            bank25[i] = std::uint8_t(i * 13 + 1);
        emu.LoadBank(25, bank25);
        ASSERT_TRUE(emu.Start());
        setenv(("KVR_COM" + std::to_string(kCom)).c_str(), emu.PtyPath().c_str(), 1);
        NumeroPuerto = kCom;
    }
    // The emulator stops last because disconnecting still sends a request to it. The notice
    // callback is cleared because a test may have set one that refers to its own local variables.
    void TearDown() override
    {
        Desconectar_Medidor();
        delete Puerto_Medidor;
        Puerto_Medidor = nullptr;
        Aviso_Puerto_No_Disponible = nullptr;
        emu.Stop();
        unsetenv(("KVR_COM" + std::to_string(kCom)).c_str());
    }
    // A failed ASSERT here leaves this helper and not the test, whose body goes on with the
    // failure recorded.
    void Open() { ASSERT_EQ(Abrir_Puerto_Medidor(), 0) << Puerto_Medidor->ErrorApertura(); }
    // The lower address holds the low byte. Word(0) joins 1 and 14 into 0x0E01.
    static std::uint16_t Word(int address)
    {
        return std::uint16_t(std::uint8_t(address * 13 + 1) | std::uint8_t((address + 1) * 13 + 1) << 8);
    }
    kvremu::MeterEmulator emu;
};

TEST_F(LinkTest, Handshake)
{
    struct Case { const char* name; FaultModes f; int result; int polls; };
    FaultModes second; second.answerFromPoll = 2;
    FaultModes busy; busy.state = FaultModes::State::Busy;
    FaultModes d5; d5.state = FaultModes::State::D5;
    FaultModes stray; stray.strayByte = 0x00;
    FaultModes twice; twice.pollPrefix = 0x00; // "00 5D" to every poll
    // "Busy" comes 1200 ms late, after the second poll was sent: the second
    // poll takes it, one byte a poll.
    FaultModes late; late.strayByte = 0xF0; late.replyDelayMs = 1200; late.delayedReplies = 1;
    const Case cases[] = {
        {"late answer to poll 1", late, 0xF0, 2},
        {"answered on poll 2", second, 0x5D, 2},
        {"busy", busy, 0xF0, 1},
        {"state D5", d5, 0xD5, 1},
        {"stray 0x00 first", stray, 0x5D, 2},
        {"00 5D to every poll", twice, 0x5D, 2},
    };
    for (const Case& c : cases) {
        Open(); // a new connection: nothing of the last one waits
        emu.SetFaults(c.f);
        emu.ClearRequests();
        const auto t0 = Clock::now();
        EXPECT_EQ(Conectar_Medidor(), c.result) << c.name;
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        EXPECT_NEAR(s, c.polls * 1.0, 0.3) << c.name;
        const auto log = emu.Requests();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().kind, Request::Connect) << c.name;
        EXPECT_EQ(Count(log, Request::Poll), c.polls) << c.name;
    }
}

TEST_F(LinkTest, HandshakeWithoutAnAnswerInThirtyPollsSlow)
{
    FaultModes f;
    f.answerFromPoll = 31; // the 31st poll's answer does not count
    emu.SetFaults(f);
    Open();
    EXPECT_EQ(Conectar_Medidor(), Medidor_Sin_Respuesta);
    // Thirty polls may be answered, and one more goes out before the link gives up.
    EXPECT_EQ(Count(emu.Requests(), Request::Poll), 31);
}

TEST_F(LinkTest, MemoryReadSendsTheFrameAndTakesTheReply)
{
    Open();
    std::uint16_t w[1] = {};
    EXPECT_EQ(Leer_Memoria_Medidor(0, w, 25, 2), 0);
    EXPECT_EQ(w[0], Word(0));
    const auto log = emu.Requests();
    ASSERT_EQ(log.size(), 1u);
    // The frame is 0x01, the bank (0x19 is 25), the address with its low byte first, and the count
    // in bytes.
    EXPECT_EQ(log[0].bytes, (Bytes {0x01, 0x19, 0x00, 0x00, 0x02}));
    // Gives a surplus byte time to arrive before looking for one.
    usleep(50000);
    EXPECT_EQ(Leer_Byte(), 0) << "the reply was 4 bytes, all taken";

    // 250 bytes fill 125 words, the last one at 65250 + 248 = 65498. The address is 0xFEE2, which
    // the frame carries as E2 FE.
    std::uint16_t block[125] = {};
    EXPECT_EQ(Leer_Memoria_Medidor(65250, block, 25, 250), 0);
    EXPECT_EQ(block[0], Word(65250));
    EXPECT_EQ(block[124], Word(65250 + 248));
    EXPECT_EQ(emu.Requests().back().bytes, (Bytes {0x01, 0x19, 0xE2, 0xFE, 0xFA}));
}

TEST_F(LinkTest, ReplyCutOnceIsReadAgainAndCheckedUntilTheLineIsInStep)
{
    // The rest of the cut reply never comes: the link cannot know that, so the
    // read again is taken when a read one word further on agrees with it, and
    // so is the next one.
    FaultModes f;
    f.cutAfter = 4; // the leading bytes and the first word
    f.cutReplies = 1;
    emu.SetFaults(f);
    Open();
    std::uint16_t w[4] = {}, v[4] = {};
    EXPECT_EQ(Leer_Memoria_Medidor(100, w, 25, 8), 1);
    EXPECT_EQ(Leer_Memoria_Medidor(200, v, 25, 8), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w[i], Word(100 + 2 * i));
        EXPECT_EQ(v[i], Word(200 + 2 * i));
    }
    std::vector<std::pair<int, int>> reads;
    for (const Request& r : emu.Requests())
        reads.emplace_back(r.address, r.count);
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{100, 8}, {100, 8}, {102, 6}, {200, 8}, {202, 6}}));
}

TEST_F(LinkTest, ReplyCutEveryTimeFailsAfterTenAttemptsSlow)
{
    FaultModes f;
    f.cutAfter = 4;
    // -1 cuts each reply, so the ten attempts run out and the result equals their number.
    f.cutReplies = -1;
    emu.SetFaults(f);
    Open();
    std::uint16_t w[4] = {};
    EXPECT_EQ(Leer_Memoria_Medidor(100, w, 25, 8), 10);
    EXPECT_EQ(Count(emu.Requests(), Request::MemoryRead), 10);
}

TEST_F(LinkTest, LateReplyIsNotTakenForTheNextRead)
{
    // The first reply comes after the time-out, while the link waits for what
    // it is owed before sending the read again: the line is in step again, and
    // the second reply is taken alone.
    FaultModes f;
    f.replyDelayMs = 2300;
    f.delayedReplies = 1;
    emu.SetFaults(f);
    Open();
    std::uint16_t a[1] = {}, b[1] = {};
    EXPECT_EQ(Leer_Memoria_Medidor(0, a, 25, 2), 1);
    EXPECT_EQ(a[0], Word(0));
    usleep(100000);
    EXPECT_EQ(Leer_Memoria_Medidor(1000, b, 25, 2), 0);
    EXPECT_EQ(b[0], Word(1000)) << "not the stray reply of address 0";
}

TEST_F(LinkTest, ABusReplyThatStopsBeforeItsCountIsNotTakenForTheNextRead)
{
    // Its length is in its second byte: once that is missed, nothing counts the
    // rest, which comes late, as does the next reply. The rest, read from its
    // second data byte (64) on, would pass for a whole reply.
    Bytes bus(65536, 0x77);
    bus[0xBF3E + 1] = 64; // the emulator reads 01 50 3E BF as address 0xBF3E
    emu.LoadBank(Banco_Bus, bus);
    emu.SetPaced(true);
    FaultModes f;
    f.replyDelayMs = 2800;
    f.delayedReplies = 2;
    f.chunkBytes = 1;
    emu.SetFaults(f);
    Open();
    std::uint8_t datos[2] = {0xBF, 0};
    ASSERT_TRUE(Transaccion_Bus_Medidor(0x3E, datos, 2, 0, true, 1));
    EXPECT_EQ(datos[0], 0x77);
    EXPECT_EQ(datos[1], 64);
    std::uint16_t w[4] = {};
    EXPECT_LT(Leer_Memoria_Medidor(100, w, 25, 8), 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w[i], Word(100 + 2 * i));
}

TEST_F(LinkTest, LineThatHangsUpMidReplyFailsSlow)
{
    FaultModes f;
    f.hangUpAfter = 4;
    emu.SetFaults(f);
    Open();
    std::uint16_t w[4] = {};
    EXPECT_EQ(Leer_Memoria_Medidor(0, w, 25, 8), 10);
    EXPECT_EQ(w[0], 0) << "a reply that was not taken writes nothing";
    Desconectar_Medidor();
    EXPECT_EQ(Puerto_Abierto(), -1);
}

TEST_F(LinkTest, PortNumbersOutsideOneToSixteenOpenCom2)
{
    struct Case { int numero; int indice; };
    const Case cases[] = {{1, 0}, {16, 15}, {0, 1}, {17, 1}, {-3, 1}};
    for (const Case& c : cases) {
        // The variable is named after the index that should result: 17 falls back to index 1 and
        // so needs KVR_COM2.
        const std::string var = "KVR_COM" + std::to_string(c.indice + 1);
        setenv(var.c_str(), emu.PtyPath().c_str(), 1);
        NumeroPuerto = c.numero;
        EXPECT_EQ(Abrir_Puerto_Medidor(), 0) << c.numero;
        EXPECT_EQ(Puerto_Medidor->IndicePuerto, c.indice) << c.numero;
        // Removed before the next case, so that a wrong index cannot open a device left over from
        // this one.
        unsetenv(var.c_str());
    }
}

TEST_F(LinkTest, OpeningAgainReplacesTheOpenPortAndDisconnectingTwiceIsHarmless)
{
    Open();
    Open(); // the first object is closed and deleted, or its exclusive open would block this one
    Desconectar_Medidor();
    Desconectar_Medidor();
    EXPECT_EQ(Puerto_Abierto(), -1);
    // Disconnecting reaches the emulator as a Connect request. The pause after the first one gives
    // a second time to show up.
    ASSERT_TRUE(emu.WaitForRequests(1, 1000));
    usleep(50000);
    EXPECT_EQ(Count(emu.Requests(), Request::Connect), 1) << "the second call sends nothing";

    delete Puerto_Medidor;
    Puerto_Medidor = nullptr;
    Desconectar_Medidor(); // no port object at all
    EXPECT_EQ(Puerto_Abierto(), -1);
}

TEST_F(LinkTest, PortHeldByAnotherProcess)
{
    const std::string path = emu.PtyPath();
    Holder other([path] {
        // Static, so that the device stays open after the lambda returns, for as long as the child
        // lives.
        static SerialDevice d;
        d.Open(path);
    });
    const AnsiString aviso = "Imposible realizar la conexión. Compruebe que el puerto no está siendo utilizado "
                             "por otra aplicación\n";
    {
        // The line under the message says which device COM9 is and why it failed.
        vcltest::DialogScript script;
        script.Message(aviso + FromUtf8(path + kvrtest::U8(u8": lo está usando otro programa")), "Aviso", IDOK);
        EXPECT_EQ(Abrir_Puerto_Medidor(), -1);
    }
    EXPECT_EQ(Puerto_Abierto(), -1);
    setenv("KVR_COM9", "/dev/kvr-sin-medidor", 1);
    {
        vcltest::DialogScript script;
        script.Message(aviso + "/dev/kvr-sin-medidor: no existe el dispositivo", "Aviso", IDOK);
        EXPECT_EQ(Abrir_Puerto_Medidor(), -1);
    }
    setenv("KVR_COM9", path.c_str(), 1);

    int told = 0; // Trazeo tells the user in its own words
    // No dialog is scripted for this open: with the callback set, the notice goes there.
    Aviso_Puerto_No_Disponible = [&] { ++told; };
    EXPECT_EQ(Abrir_Puerto_Medidor(), -1);
    EXPECT_EQ(told, 1);

    other.Release();
    EXPECT_EQ(Abrir_Puerto_Medidor(), 0);
}

TEST_F(LinkTest, PortOperationWaitsWhileAnotherProgramHoldsTheLock)
{
    Open();
    Holder other([] {
        static NamedLock lock(Nombre_Mutex_Puerto);
        lock.Lock();
    });
    bool released = false;
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // Set before the lock is let go. The other way round, the write could return before the
        // flag was set.
        released = true;
        other.Release();
    });
    Trama_Comando[0] = 0x00;
    Enviar_Trama(1);
    EXPECT_TRUE(released) << "the write waited for the other program";
    releaser.join();
    ASSERT_TRUE(emu.WaitForRequests(1, 1000));
    EXPECT_EQ(emu.Requests()[0].kind, Request::Poll);
}

TEST_F(LinkTest, MainWindowTimerEndsTheWait)
{
    // As a main window sets it up: a 2000 ms timer, off at rest, whose handler
    // switches itself off and sets Tiempo_Agotado.
    TTimer timer(nullptr);
    timer.Enabled = false;
    timer.Interval = 2000;
    timer.OnTimer = [&](TObject*) {
        timer.Enabled = false;
        Tiempo_Agotado = true;
    };
    std::vector<bool> switched;
    Temporizador_Respuesta = [&](bool on) {
        switched.push_back(on);
        timer.Enabled = on;
    };
    FaultModes f;
    f.state = FaultModes::State::Silent;
    emu.SetFaults(f);
    Open();
    Trama_Comando[0] = 0x00;
    Enviar_Trama(1);
    const auto t0 = Clock::now();
    EXPECT_EQ(Esperar_Byte(), 0);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    Temporizador_Respuesta = nullptr;
    EXPECT_FALSE(Byte_Recibido);
    EXPECT_TRUE(Tiempo_Agotado);
    EXPECT_NEAR(s, 2.0, 0.2);
    EXPECT_EQ(switched, (std::vector<bool> {true, false}));
    EXPECT_FALSE(timer.Enabled);

    // A timer that runs out early does not cut the wait short: the clock decides.
    timer.Interval = 1500;
    Temporizador_Respuesta = [&](bool on) { timer.Enabled = on; };
    Enviar_Trama(1);
    const auto t1 = Clock::now();
    Esperar_Byte();
    const double s1 = std::chrono::duration<double>(Clock::now() - t1).count();
    Temporizador_Respuesta = nullptr;
    EXPECT_FALSE(Byte_Recibido);
    EXPECT_GE(s1, 2.0);
    EXPECT_LT(s1, 2.1);
}

TEST_F(LinkTest, RepliesThatStopShortAreTakenOnlyWhenCertain)
{
    // A block of 250 bytes at 1500 whose reply stops after K bytes, the rest M
    // ms later, on N replies in a row; on a line that hands bytes over one by
    // one, and from a meter that pauses in its replies.
    struct Case { const char* name; int k, m, n; int chunk, gapMs; int fails; };
    const Case cases[] = {
        {"the same stall twice", 100, 2500, 2, 0, 0, 2},
        {"after the first leading byte, one byte at a time", 1, 2200, 1, 1, 0, 1},
        {"a meter pausing 100 ms every 40 bytes", 120, 2100, 1, 0, 100, 1},
        {"a stall past the wait for the rest", 100, 3600, 1, 0, 0, -1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultModes f;
        f.tailBank = 25;
        f.tailAddress = 1500;
        f.tailAfter = c.k;
        f.tailDelayMs = c.m;
        f.tailReplies = c.n;
        f.chunkBytes = c.chunk;
        f.gapMs = c.gapMs;
        f.gapEvery = c.gapMs ? 40 : 0;
        emu.SetFaults(f);
        std::uint16_t w[125] = {};
        const int fails = Leer_Memoria_Medidor(1500, w, 25, 250);
        if (c.fails >= 0)
            EXPECT_EQ(fails, c.fails);
        ASSERT_LT(fails, 10);
        for (int i = 0; i < 125; ++i)
            ASSERT_EQ(w[i], Word(1500 + 2 * i)) << "word " << i;
        // The next read waits for whatever is still owed.
        std::uint16_t next[2] = {};
        EXPECT_LT(Leer_Memoria_Medidor(4000, next, 25, 4), 10);
        EXPECT_EQ(next[1], Word(4002));
        usleep(1500000);
    }
}

TEST_F(LinkTest, IdentificationOverTheLink)
{
    emu.SetIdentification({"KVR 52", "2.11", "00001", "00042"});
    Open();
    // Starts at -1 so that the 0 expected below proves the call wrote it.
    int fallos = -1;
    EXPECT_EQ(Leer_Modelo_Medidor(&fallos).str(), "KVR 52");
    EXPECT_EQ(fallos, 0);
    // The version joins the second and fourth strings with a point: 2.11 and 00042.
    EXPECT_EQ(Leer_Version_Medidor("KVR 52", &fallos).str(), "2.11.00042");
    EXPECT_EQ(fallos, 0);
    const auto log = emu.Requests();
    ASSERT_EQ(log.size(), 4u);
    const int addresses[] = {6, 0, 256, 128};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i].bank, 13);
        EXPECT_EQ(log[i].address, addresses[i]);
    }
}

} // namespace
