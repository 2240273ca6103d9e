#pragma once
// A serial device on termios, the same code path for a real port and for a
// pseudo-terminal. Opened exclusively, raw, with reads that never block.
#include <cstdint>
#include <string>
#include <vector>

struct SerialSettings {
    int baud = 9600;          // 14400 and 56000 have no termios rate: Apply refuses them
    int dataBits = 8;         // 5..8
    int stopBits = 1;         // 1 or 2 (one and a half is taken as 2)
    char parity = 'N';        // 'N', 'O', 'E', 'M' (mark)
    bool rtsCts = false;      // hardware handshake; without it RTS is held low
    bool xonXoff = false;     // XON 0x11 / XOFF 0x13 in both directions
    bool dtr = true;          // raise DTR while open
};

class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // The device of COMn: $KVR_COMn when set, else /dev/ttyUSB(n-1).
    static std::string ComPath(int n);

    // Fails when the device is absent, not a terminal, not permitted, or in use
    // by another opener (in this process or another); ErrorText says which, as
    // "device: reason" in Spanish (UTF-8), for the user.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    const std::string& ErrorText() const { return error_; }

    // False when the settings cannot be applied (the line keeps its old ones).
    // Modem-line changes that the device refuses (a pty has none) are tolerated.
    bool Apply(const SerialSettings& s);
    void Purge(bool receive, bool transmit);

    // Bytes waiting in the driver's output queue, or -1.
    int OutQueue() const;
    // Bytes received that the driver still holds (Buffered() not counted), or -1.
    int InQueue() const;
    // Bytes written; 0 when the driver's queue had no room; -1 on failure
    // (a write that takes nothing without saying why, a count of 0 included,
    // counts as a failure).
    int Write(const std::uint8_t* data, int count);
    // Bytes read, 0 when nothing is waiting, -1 on failure (a hung-up line).
    int Read(std::uint8_t* buffer, int count);
    // Bytes already taken from the driver that the next Read hands out.
    int Buffered() const { return int(rx_.size() - rxPos_); }

    // Waits at most ms for input (true when some is waiting). A line that hung
    // up waits the whole time instead of returning at once, so that a caller's
    // polling loop cannot spin.
    bool WaitReadable(int ms);

private:
    int fd_ = -1;
    std::string path_;
    std::string error_;
    // Bytes taken from the driver but not yet handed out: a one-byte read then
    // costs no system call while a reply streams in.
    std::vector<std::uint8_t> rx_;
    std::size_t rxPos_ = 0;
};
