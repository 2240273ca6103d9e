/*
 * Drives SerialDevice against pseudo-terminals, so no serial hardware is needed: the test holds
 * the master side and plays the far end of the line, while the device opens the slave by its path.
 * The cases go from port names and failed opens through exclusive use and line settings to
 * reading, writing and a hang-up. Settings are checked through the fixture's own slave descriptor
 * and data through the master, so the device's word is not taken for either. Where a Pty is used
 * it is declared before the devices, which are therefore destroyed first.
 */
#include "platform/win/serial_device.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace {

// A pseudo-terminal whose master side the test plays.
struct Pty {
    // -1 marks an end that is not open; the destructor skips it.
    int master = -1, slave = -1;
    std::string path;
    Pty()
    {
        char name[128];
        termios raw {};
        // The slave starts raw, without echo, line buffering or translation, so bytes can cross
        // unchanged and without waiting for a newline.
        cfmakeraw(&raw);
        // When openpty fails, path stays empty, which a test can check before it uses the
        // terminal.
        if (openpty(&master, &slave, name, &raw, nullptr) == 0)
            path = name;
    }
    ~Pty()
    {
        if (master >= 0)
            close(master);
        if (slave >= 0)
            close(slave);
    }
    // Closing the master is what hangs up the line for a device that still has the slave open.
    // Both members go back to -1 so that the destructor does not close the numbers again, which by
    // then may belong to other files.
    void HangUp()
    {
        close(master);
        master = -1;
        close(slave);
        slave = -1;
    }
};

// COM numbers start at 1 and ttyUSB numbers at 0, so COM12 gives ttyUSB11. A KVR_COM variable
// overrides the rule and is looked up on each call: once it is unset, COM3 is ttyUSB2 again.
TEST(SerialDeviceTest, ComPortNames)
{
    unsetenv("KVR_COM3");
    EXPECT_EQ(SerialDevice::ComPath(1), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevice::ComPath(12), "/dev/ttyUSB11");
    setenv("KVR_COM3", "/dev/pts/77", 1);
    EXPECT_EQ(SerialDevice::ComPath(3), "/dev/pts/77");
    unsetenv("KVR_COM3");
    EXPECT_EQ(SerialDevice::ComPath(3), "/dev/ttyUSB2");
}

TEST(SerialDeviceTest, OpenFailuresNameTheDeviceAndTheReason)
{
    SerialDevice d;
    EXPECT_FALSE(d.Open("/dev/kvr-no-such-port"));
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.ErrorText(), kvrtest::U8(u8"/dev/kvr-no-such-port: no existe el dispositivo"));
    // The null device exists and can be opened, so this failure has to come from a check that it
    // is a terminal.
    EXPECT_FALSE(d.Open("/dev/null"));
    EXPECT_EQ(d.ErrorText(), kvrtest::U8(u8"/dev/null: no es un puerto serie"));

    // A port of the dialout group, opened by a user outside it.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    std::string got, want;
    // Root is not stopped by file modes, so as root the refusal can only be seen from a child that
    // gives up its rights. An ordinary user just takes all permissions off its own slave.
    if (geteuid() == 0) {
        const group* dialout = getgrnam("dialout");
        ASSERT_NE(dialout, nullptr);
        ASSERT_EQ(chown(slave.c_str(), 0, dialout->gr_gid), 0);
        ASSERT_EQ(chmod(slave.c_str(), 0660), 0);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        if (fork() == 0) {
            const gid_t nogroup = 65534;
            // The order matters: after setuid the process may no longer change its groups.
            // Emptying the supplementary list also removes a dialout membership that the child
            // might have inherited.
            if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)
                _exit(1);
            SerialDevice other;
            other.Open(slave);
            (void)!write(out[1], other.ErrorText().data(), other.ErrorText().size());
            _exit(0);
        }
        // The parent's copy of the write end must go, or the read loop below would never see the
        // end of the data.
        close(out[1]);
        char buf[256];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
            got.append(buf, std::size_t(n));
        close(out[0]);
        wait(nullptr);
        want = slave + kvrtest::U8(u8": permiso denegado: el usuario no está en el grupo dialout");
    } else {
        ASSERT_EQ(chmod(slave.c_str(), 0), 0);
        SerialDevice other;
        other.Open(slave);
        got = other.ErrorText();
        want = slave + ": permiso denegado";
    }
    close(master);
    EXPECT_EQ(got, want);
}

TEST(SerialDeviceTest, OpenIsExclusiveInThisProcessAndOthers)
{
    Pty p;
    ASSERT_FALSE(p.path.empty());
    SerialDevice a, b;
    ASSERT_TRUE(a.Open(p.path));
    EXPECT_FALSE(b.Open(p.path));
    EXPECT_EQ(b.ErrorText(), p.path + kvrtest::U8(u8": lo está usando otro programa"));

    // The first device still holds the port, so the child's own open has to fail. Its exit code
    // carries the answer, and _exit keeps the copied process from running on into the test
    // program's teardown.
    pid_t pid = fork();
    if (pid == 0) {
        SerialDevice c;
        _exit(c.Open(p.path) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // Closing ends the claim, and the object that was refused earlier can open the port now.
    a.Close();
    EXPECT_TRUE(b.Open(p.path));
}

TEST(SerialDeviceTest, AppliesTheMeterLine)
{
    Pty p;
    SerialDevice d;
    ASSERT_TRUE(d.Open(p.path));
    SerialSettings s;
    s.baud = 115200;
    ASSERT_TRUE(d.Apply(s));
    termios t {};
    // Line settings belong to the terminal and not to one descriptor, so the fixture's slave shows
    // what the device has set.
    ASSERT_EQ(tcgetattr(p.slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), tcflag_t(0));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(0));

    // A pty keeps 8 bits without parity whatever it is told; stop bits and
    // software flow control it does keep.
    s.stopBits = 2;
    s.xonXoff = true;
    ASSERT_TRUE(d.Apply(s));
    ASSERT_EQ(tcgetattr(p.slave, &t), 0);
    EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(CSTOPB));
    // These are Ctrl-Q and Ctrl-S, the usual XON and XOFF characters.
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));

    s.baud = 14400; // no such termios rate: refused, the line keeps 115200
    EXPECT_FALSE(d.Apply(s));
    ASSERT_EQ(tcgetattr(p.slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
}

TEST(SerialDeviceTest, ReadsNeverWaitAndPurgeDropsWhatWasReceived)
{
    Pty p;
    SerialDevice d;
    ASSERT_TRUE(d.Open(p.path));
    std::uint8_t buf[16] = {};
    // An idle line gives 0 at once; -1 is kept for failure.
    EXPECT_EQ(d.Read(buf, 1), 0);
    EXPECT_FALSE(d.WaitReadable(0));

    EXPECT_EQ(d.InQueue(), 0);
    ASSERT_EQ(write(p.master, "abc", 3), 3);
    ASSERT_TRUE(d.WaitReadable(1000));
    EXPECT_EQ(d.InQueue(), 3) << "still in the driver";
    // Asking for one byte empties the driver's queue: of the three bytes one is returned and two
    // stay in the device's own buffer. What is still unread is therefore InQueue plus Buffered,
    // here 0 + 2.
    ASSERT_EQ(d.Read(buf, 1), 1);
    EXPECT_EQ(d.InQueue(), 0);
    EXPECT_EQ(d.Buffered(), 2);
    EXPECT_EQ(buf[0], 'a');
    EXPECT_TRUE(d.WaitReadable(0)) << "the rest is waiting";
    ASSERT_EQ(d.Read(buf, 16), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 2), "bc");

    ASSERT_EQ(write(p.master, "xyz", 3), 3);
    ASSERT_TRUE(d.WaitReadable(1000));
    ASSERT_EQ(d.Read(buf, 1), 1);
    // At this point "yz" has left the driver and sits in the device's buffer, so a purge of the
    // driver's queue alone would let the next read return it.
    d.Purge(true, false);
    EXPECT_EQ(d.Read(buf, 16), 0);

    const std::uint8_t out[] = {0x01, 0x19, 0x00, 0x00, 0x02};
    EXPECT_EQ(d.Write(out, 0), -1) << "a write of nothing is no full queue";
    EXPECT_EQ(d.Write(out, 5), 5);
    std::uint8_t got[5] = {};
    ASSERT_EQ(read(p.master, got, 5), 5);
    EXPECT_EQ(std::memcmp(got, out, 5), 0);
}

TEST(SerialDeviceTest, FullQueueTakesNothingAndAHungUpLineFailsWithoutSpinning)
{
    Pty p;
    SerialDevice d;
    ASSERT_TRUE(d.Open(p.path));
    std::vector<std::uint8_t> block(4096, 0x55);
    int total = 0, n;
    // Nobody reads the master, so the writes are taken until the queue has no room. The last
    // result is kept in n because it tells a full queue (0) from a failed line (-1).
    while ((n = d.Write(block.data(), int(block.size()))) > 0)
        total += n;
    EXPECT_EQ(n, 0) << "a queue nobody drains is full, not failed";
    EXPECT_GT(total, 0);

    p.HangUp();
    std::uint8_t b;
    EXPECT_EQ(d.Read(&b, 1), -1);
    EXPECT_EQ(d.Write(block.data(), 1), -1);
    auto t0 = std::chrono::steady_clock::now();
    // A hung-up descriptor counts as ready at once, so a bare poll would return immediately and a
    // caller's loop would spin. The wait must last its time; 45 of the 50 ms leaves room for
    // rounding.
    EXPECT_FALSE(d.WaitReadable(50));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
}

} // namespace
