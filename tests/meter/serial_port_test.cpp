/*
 * Drives the port class against a pseudo-terminal, with the test holding the meter's end. FakeCom
 * publishes the terminal's path in the KVR_COM variable of its number, and the port looks its
 * device up there when it opens, so a FakeCom must exist before AsegurarAbierto is called. The
 * tests cover a closed port, reads of waiting bytes, reconfiguring while open, and writes that
 * stall, are empty or meet a dead line.
 */
#include "meter/puerto_serie.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/win/serial_device.h"
#include "tests/support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal standing for COMn; the test plays the meter's side.
struct FakeCom {
    int master = -1, slave = -1;
    std::string var;
    explicit FakeCom(int n) : var("KVR_COM" + std::to_string(n))
    {
        char name[128];
        termios raw {};
        // Raw mode passes the bytes unchanged, without echo or line editing.
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) == 0)
            setenv(var.c_str(), name, 1);
    }
    ~FakeCom()
    {
        unsetenv(var.c_str());
        if (master >= 0)
            close(master);
        if (slave >= 0)
            close(slave);
    }
    // The rate belongs to the terminal and not to a descriptor, so this end sees what the port set
    // through its own.
    speed_t Speed() const
    {
        termios t {};
        tcgetattr(slave, &t);
        return cfgetospeed(&t);
    }
};

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port lock of these tests is theirs alone, for the rest of the run.
        static kvrtest::TempDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
};

TEST_F(SerialPortTest, PortIndexNamesTheDevice)
{
    // Without the variable the path falls back to /dev/ttyUSB followed by the zero-based index.
    unsetenv("KVR_COM12");
    TMonitorPSerie p;
    EXPECT_EQ(p.IndicePuerto, 1) << "COM2 until configured";
    p.IndicePuerto = 11;
    EXPECT_EQ(p.RutaPuerto(), "/dev/ttyUSB11");
    p.IndicePuerto = 0;
    EXPECT_EQ(p.RutaPuerto(), "/dev/ttyUSB0");
}

TEST_F(SerialPortTest, ClosedPortIsHarmless)
{
    unsetenv("KVR_COM2");
    TMonitorPSerie p;
    std::uint8_t buf[4] = {7, 7, 7, 7};
    EXPECT_FALSE(p.AsegurarAbierto()) << "no /dev/ttyUSB1 here";
    EXPECT_NE(p.ErrorApertura().find("/dev/ttyUSB1"), std::string::npos);
    EXPECT_EQ(p.Leer(buf, 1), 0);
    EXPECT_EQ(buf[0], 7) << "a closed port leaves the buffer alone";
    EXPECT_EQ(p.Escribir(buf, 4), 0);
    // A closed port reports 0xFFFF bytes of room, not 0.
    EXPECT_EQ(p.EspacioSalida(), 0xFFFF);
    p.Cerrar();
    p.Cerrar();
    p.Purgar(true, true);
}

TEST_F(SerialPortTest, ReadsTakeWhatIsWaiting)
{
    FakeCom com(3);
    TMonitorPSerie p;
    // The index is zero-based, so 2 is COM3. The code 12 gives 115200 baud and, further down, 11
    // gives 57600.
    p.Configurar(2, 12, 3, 0, 0, 0, 0, 2048, 2048, 1);
    ASSERT_TRUE(p.AsegurarAbierto()) << p.ErrorApertura();
    EXPECT_EQ(com.Speed(), speed_t(B115200));

    std::vector<std::uint8_t> buf(4096, 7);
    EXPECT_EQ(p.Leer(buf.data(), 1), 0);
    EXPECT_EQ(buf[0], 0) << "a one-byte read that gets nothing leaves 0";
    buf[0] = 7;
    EXPECT_EQ(p.Leer(buf.data(), 0), 0);
    EXPECT_EQ(buf[0], 7) << "a count of 0 writes nothing";

    // 3000 bytes exceed the input size of 2048, so two reads are needed: 2048 and then 952.
    std::vector<std::uint8_t> sent(3000);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = std::uint8_t(i);
    ASSERT_EQ(write(com.master, sent.data(), sent.size()), ssize_t(sent.size()));
    p.EsperarEntrada(1000);
    // The wait may end at the first bytes, so the rest get a moment to arrive.
    usleep(20000);
    EXPECT_EQ(p.Leer(buf.data(), -1), 2048) << "-1 asks for TamEntrada bytes";
    EXPECT_EQ(std::memcmp(buf.data(), sent.data(), 2048), 0);
    EXPECT_EQ(p.Leer(buf.data(), -1), 952);
}

TEST_F(SerialPortTest, ReconfiguringAnOpenPort)
{
    FakeCom com1(1), com2(2);
    TMonitorPSerie p;
    p.Configurar(0, 12, 3, 0, 0, 0, 0, 2048, 2048, 1);
    ASSERT_TRUE(p.AsegurarAbierto());
    SerialDevice* handle = p.Manejador;

    p.Configurar(0, 11, 3, 0, 0, 0, 0, 2048, 2048, 1); // only the rate
    EXPECT_TRUE(p.Abierto());
    // The same device object shows that a new rate is applied without closing the port.
    EXPECT_EQ(p.Manejador, handle) << "kept open";
    EXPECT_EQ(com1.Speed(), speed_t(B57600));

    p.Configurar(1, 12, 3, 0, 0, 0, 0, 2048, 2048, 1); // another port
    EXPECT_TRUE(p.Abierto());
    EXPECT_EQ(p.Manejador->Path(), std::getenv("KVR_COM2"));
    EXPECT_EQ(com2.Speed(), speed_t(B115200));
    // This open would fail if the port still held the first device.
    SerialDevice other;
    EXPECT_TRUE(other.Open(std::getenv("KVR_COM1"))) << "the first port was let go";

    p.Configurar(1, 12, 3, 0, 0, 0, 0, 512, 2048, 1); // another input size
    EXPECT_TRUE(p.Abierto());
    EXPECT_EQ(p.TamEntrada, 512);
}

TEST_F(SerialPortTest, WriteGivesUpAfterFourSecondsWithoutRoom)
{
    FakeCom com(4); // nobody reads the meter's side: the queue fills and stays full
    TMonitorPSerie p;
    p.Configurar(3, 12, 3, 0, 0, 0, 0, 2048, 2048, 1);
    ASSERT_TRUE(p.AsegurarAbierto());
    // One mebibyte is more than the terminal's queue takes, so the write stalls partway and
    // returns a negative count.
    std::vector<std::uint8_t> block(1 << 20, 0x55);
    const auto t0 = Clock::now();
    const int r = p.Escribir(block.data(), int(block.size()));
    const auto waited = Clock::now() - t0;
    EXPECT_LT(r, 0);
    EXPECT_GT(-r, 0) << "minus the bytes that went out";
    EXPECT_GE(waited, std::chrono::milliseconds(4000));
    EXPECT_LT(waited, std::chrono::milliseconds(6000));
}

TEST_F(SerialPortTest, WriteOfNothingEndsAtOnce)
{
    FakeCom com(6);
    TMonitorPSerie p;
    p.Configurar(5, 12, 3, 0, 0, 0, 0, 2048, 2048, 1);
    ASSERT_TRUE(p.AsegurarAbierto());
    const std::uint8_t b[1] = {0};
    const auto t0 = Clock::now();
    EXPECT_EQ(p.Escribir(b, 0), 0);
    EXPECT_EQ(p.Escribir(b, -3), 0);
    // One layer down, a count of 0 gives -1 where Escribir gives 0.
    EXPECT_EQ(p.Manejador->Write(b, 0), -1);
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(100));
}

TEST_F(SerialPortTest, WriteOnAHungUpLineFailsAtOnce)
{
    FakeCom com(5);
    TMonitorPSerie p;
    p.Configurar(4, 12, 3, 0, 0, 0, 0, 2048, 2048, 1);
    ASSERT_TRUE(p.AsegurarAbierto());
    close(com.master);
    // Marked as closed so that the destructor does not close the same number again.
    com.master = -1;
    close(com.slave);
    com.slave = -1;
    const std::uint8_t b[5] = {1, 2, 3, 4, 5};
    const auto t0 = Clock::now();
    // A hung-up line is reported within a second, without the four-second wait for room.
    EXPECT_EQ(p.Escribir(b, 5), -1);
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1000));
}

} // namespace
