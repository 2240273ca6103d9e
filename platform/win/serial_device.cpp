/*
 * Drives a serial port through a non-blocking terminal descriptor: Open claims the port, Apply
 * sets speed, frame and flow control, and Read and Write move bytes. Open must succeed first,
 * since the port calls fail or do nothing while fd_ is negative. Received bytes pass through rx_,
 * which is filled in one large read and handed out from rxPos_, so code that waits for or discards
 * input must mind that buffer as well as the kernel's queue. Close empties it, and Open begins
 * with Close, so one object can be reused for another port.
 */
#include "platform/win/serial_device.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t kRxChunk = 4096;

// termios takes its own speed constants, not plain numbers, so a rate missing from this table is
// refused and out is left unset.
bool SpeedFor(int baud, speed_t& out)
{
    switch (baud) {
    case 110: out = B110; return true;
    case 300: out = B300; return true;
    case 600: out = B600; return true;
    case 1200: out = B1200; return true;
    case 2400: out = B2400; return true;
    case 4800: out = B4800; return true;
    case 9600: out = B9600; return true;
    case 19200: out = B19200; return true;
    case 38400: out = B38400; return true;
    case 57600: out = B57600; return true;
    case 115200: out = B115200; return true;
    default: return false;
    }
}

bool InGroup(gid_t gid)
{
    // Tested apart from the list below, because POSIX leaves open whether getgroups includes the
    // effective group.
    if (getegid() == gid)
        return true;
    gid_t groups[256];
    const int n = getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == gid)
            return true;
    return false;
}

// From C++20 on, u8 literals are made of char8_t, which does not convert to std::string; the bytes
// are UTF-8 either way.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The user sees this line under the program's own message: in its language.
std::string Reason(const std::string& path, int err)
{
    std::string why;
    switch (err) {
    case ENOENT: why = Utf8(u8"no existe el dispositivo"); break;
    case ENXIO:
    case ENODEV: why = Utf8(u8"el dispositivo no está conectado"); break;
    case EBUSY:
    case EWOULDBLOCK: why = Utf8(u8"lo está usando otro programa"); break;
    case EACCES:
    case EPERM: {
        why = Utf8(u8"permiso denegado");
        struct stat st {};
        // The group is named only when membership could matter: the device grants its group some
        // access and this process is not in that group.
        if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IRWXG) && !InGroup(st.st_gid))
            if (const group* g = getgrgid(st.st_gid))
                why += Utf8(u8": el usuario no está en el grupo ") + g->gr_name;
        break;
    }
    default: why = std::strerror(err);
    }
    return path + ": " + why;
}

} // namespace

SerialDevice::~SerialDevice() { Close(); }

std::string SerialDevice::ComPath(int n)
{
    // The environment variable overrides the default path, and an empty one counts as unset.
    // Otherwise port numbers start at 1 and device numbers at 0, so port 3 is /dev/ttyUSB2.
    const std::string var = "KVR_COM" + std::to_string(n);
    if (const char* v = std::getenv(var.c_str()); v && *v)
        return v;
    return "/dev/ttyUSB" + std::to_string(n - 1);
}

bool SerialDevice::Open(const std::string& path)
{
    // The old port is released before the new one is tried, so a failed Open leaves the object
    // closed.
    Close();
    error_.clear();
    // O_NONBLOCK keeps the open from waiting for a carrier signal and stays in force for later
    // reads and writes. O_NOCTTY stops the port from becoming the program's controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = Reason(path, errno);
        return false;
    }
    if (!isatty(fd)) {
        error_ = path + Utf8(u8": no es un puerto serie");
        ::close(fd);
        return false;
    }
    // TIOCEXCL keeps other openers out (root excepted); the flock also catches
    // another opener inside this process and a root one.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The reason is taken before the descriptor is closed, since close may change errno.
        error_ = Reason(path, errno);
        ::close(fd);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    // The members are set only once every check has passed, so fd_ never refers to a half-opened
    // port.
    fd_ = fd;
    path_ = path;
    rx_.clear();
    rxPos_ = 0;
    return true;
}

void SerialDevice::Close()
{
    if (fd_ < 0)
        return;
    // Exclusive mode belongs to the terminal, not to this descriptor, and would outlast the close
    // if another process still had the port open.
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    // Leftover bytes must go, because WaitReadable looks at rx_ before it looks at fd_.
    rx_.clear();
    rxPos_ = 0;
}

bool SerialDevice::Apply(const SerialSettings& s)
{
    if (fd_ < 0)
        return false;
    speed_t speed;
    // Settings are checked before the port is touched, which also keeps the index into sizes
    // within 0 to 3.
    if (!SpeedFor(s.baud, speed) || s.dataBits < 5 || s.dataBits > 8)
        return false;
    termios t {};
    if (tcgetattr(fd_, &t) != 0)
        return false;
    // Must come before the frame bits: it sets eight data bits and no parity itself and would undo
    // them.
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[s.dataBits - 5];
    switch (s.parity) {
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'E': t.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is constant, and PARODD then selects mark, a constant 1.
    case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    default: break;
    }
    if (s.stopBits >= 2)
        t.c_cflag |= CSTOPB;
    if (s.rtsCts)
        t.c_cflag |= CRTSCTS;
    // cfmakeraw clears IXON but not the other two, which could remain from the port's earlier
    // settings.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.xonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &t) != 0)
        return false;
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ioctl(fd_, s.dtr ? TIOCMBIS : TIOCMBIC, &dtr);
    // With hardware flow control on, the driver works RTS itself, so it is set by hand only when
    // that is off.
    if (!s.rtsCts)
        ioctl(fd_, TIOCMBIC, &rts);
    return true;
}

void SerialDevice::Purge(bool receive, bool transmit)
{
    if (fd_ < 0 || (!receive && !transmit))
        return;
    // tcflush reaches only the kernel's queues; bytes already fetched into rx_ would otherwise
    // still be delivered after the purge.
    if (receive) {
        rx_.clear();
        rxPos_ = 0;
    }
    tcflush(fd_, receive && transmit ? TCIOFLUSH : receive ? TCIFLUSH : TCOFLUSH);
}

// Returns -1 on failure, so that 0 can only mean the output queue is empty.
int SerialDevice::OutQueue() const
{
    int queued = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
}

int SerialDevice::InQueue() const
{
    int waiting = 0;
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &waiting) != 0)
        return -1;
    return waiting;
}

// May accept fewer bytes than asked; the caller sends the rest. 0 means the output queue is full
// for now, and -1 is a failure.
int SerialDevice::Write(const std::uint8_t* data, int count)
{
    if (fd_ < 0)
        return -1;
    if (count <= 0)
        return -1; // 0 would say "no room", and a caller would wait for some
    for (;;) {
        ssize_t n = ::write(fd_, data, std::size_t(count));
        if (n > 0)
            return int(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        return -1;
    }
}

int SerialDevice::Read(std::uint8_t* buffer, int count)
{
    if (fd_ < 0)
        return -1;
    if (count <= 0)
        return 0;
    // The port is read only when rx_ is used up. If ten bytes arrive and the caller asks for one
    // at a time, the first call fetches all ten and the next nine make no system call.
    if (rxPos_ >= rx_.size()) {
        rx_.resize(kRxChunk);
        rxPos_ = 0;
        ssize_t n;
        do
            n = ::read(fd_, rx_.data(), rx_.size());
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            rx_.clear();
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return 0;
            return -1; // a non-blocking terminal reads 0 bytes only once it hung up
        }
        rx_.resize(std::size_t(n));
    }
    // Returns what is left in the buffer even if that is less than count, without going back to
    // the port.
    std::size_t take = std::min(std::size_t(count), rx_.size() - rxPos_);
    std::memcpy(buffer, rx_.data() + rxPos_, take);
    rxPos_ += take;
    return int(take);
}

namespace {

bool WaitFor(int fd, short events, int ms)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pollfd p {fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    if (r > 0 && !(p.revents & (POLLHUP | POLLERR | POLLNVAL)) && (p.revents & events))
        return true;
    // A hung-up port makes poll return at once every time; sleeping until the deadline keeps a
    // caller's loop from spinning.
    if (r > 0)
        std::this_thread::sleep_until(until);
    return false;
}

} // namespace

bool SerialDevice::WaitReadable(int ms)
{
    // poll cannot see bytes already held in rx_, so without this test the call could time out with
    // data at hand.
    if (rxPos_ < rx_.size())
        return true;
    if (fd_ < 0) {
        // A closed port still takes the full time, so a loop built on this call keeps its pace.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    }
    return WaitFor(fd_, POLLIN, ms);
}
