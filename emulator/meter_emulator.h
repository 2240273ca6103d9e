#pragma once
// A virtual meter on a pseudo-terminal: it answers the handshake, the polls and
// the memory reads of banks 13, 25 and 28 from byte images, at the line's real
// speed unless told not to, logs every request, and misbehaves on request.
// Runs on a thread of its own; every member may be called from any thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvremu {

// 115200 baud, a start bit, 8 data bits and a stop bit.
constexpr double kByteMicros = 10.0 * 1e6 / 115200.0;

struct Request {
    enum Kind { Connect, Poll, MemoryRead, Unknown };
    Kind kind = Unknown;
    double atMs = 0;                 // since Start
    std::vector<std::uint8_t> bytes; // as received
    int bank = -1, address = -1, count = -1; // memory reads
};

struct FaultModes {
    // Answers to polls. Silent: none at all.
    enum class State { Ready, Silent, Busy, D5 };
    State state = State::Ready;
    int answerFromPoll = 1;  // polls before this one (counted from the last 0x0A) get nothing
    int strayByte = -1;      // 0..255: the first poll that would be answered gets this byte instead
    int pollPrefix = -1;     // 0..255: sent before every poll answer (0: "00 5D")

    // Memory-read replies.
    int cutAfter = -1;       // a cut reply stops after this many bytes (leading bytes included)
    int cutReplies = 0;      // how many of the next replies are cut; -1 every one
    int cutRead = 0;         // the first cut reply is to this memory read since the faults were set (0: the next)
    int noiseBytes = 0;      // garbage bytes sent before each reply
    int hangUpAfter = -1;    // the next reply stops after this many bytes and the line hangs up

    // A late tail: the reply to the tailRead-th memory read since the faults
    // were set (0: to the first read of tailBank at tailAddress) stops after
    // tailAfter bytes and the rest follows tailDelayMs later; the same for the
    // tailReplies replies in a row from there (with a bank and address: the
    // next reads of that block), -1 every one. Requests that come meanwhile
    // wait their turn, as with a meter busy sending. tailAfter is -1 once done.
    int tailAfter = -1;
    int tailDelayMs = 0;
    int tailRead = 0;
    int tailBank = -1, tailAddress = -1;
    int tailReplies = 1;

    // A slow line: a pause before answers (the next delayedReplies of them, -1
    // every one), and extra time for every byte.
    int replyDelayMs = 0;
    int delayedReplies = -1;
    int byteDelayMicros = 0;

    // How the line hands bytes over: in groups of this many (1: one at a time,
    // as some USB adapters do; 0: 16 at the line's pace, all at once unpaced).
    int chunkBytes = 0;
    // A meter that pauses inside its replies: gapMs after every gapEvery bytes
    // of the gapReplies memory-read replies (-1 every one) from the gapRead-th
    // read since the faults were set (0: the next).
    int gapMs = 0;
    int gapEvery = 0;
    int gapRead = 0;
    int gapReplies = -1;
};

// The identification memory (bank 13) of the emulated meter.
struct Identification {
    std::string model = "KVR 52";   // at address 6, at most 7 characters
    std::string firmware = "2.08";  // first part, at address 0, at most 5 characters
    std::string build = "00002";    // at the model's second-part address: 14 or 256
    std::string newerBuild;         // at address 128, for newer KVR 52 and KVR 66 firmware
};

// A bank-13 image of 65536 bytes (zero where nothing is stored).
std::vector<std::uint8_t> BuildIdentificationImage(const Identification& id);
// Reads "key = value" lines (model, firmware, build, newer_build; '#' starts a
// comment). False with a message on an unknown key or an overlong value.
bool ParseIdentification(const std::string& text, Identification& id, std::string* error);
bool LoadIdentificationFile(const std::string& path, Identification& id, std::string* error);

class MeterEmulator {
public:
    MeterEmulator();
    ~MeterEmulator();  // stops
    MeterEmulator(const MeterEmulator&) = delete;
    MeterEmulator& operator=(const MeterEmulator&) = delete;

    // Opens the pty and starts answering. Banks and faults may be set before or after.
    bool Start(std::string* error = nullptr);
    void Stop();
    bool Running() const;
    // The device path a program opens (set KVR_COMn to it).
    std::string PtyPath() const;

    // Paced (the default): every byte takes its time on the 115200-baud line,
    // both ways. Unpaced: replies go out at once.
    void SetPaced(bool paced);

    // A raw image of 65536 bytes (shorter ones are padded with 0xFF). Banks that
    // were never loaded read as 0xFF, bank 13 as the default Identification.
    void LoadBank(int bank, std::vector<std::uint8_t> image);
    bool LoadBankFile(int bank, const std::string& path, std::string* error = nullptr);
    void SetIdentification(const Identification& id);

    void SetFaults(const FaultModes& f);
    FaultModes Faults() const;

    std::vector<Request> Requests() const;
    void ClearRequests();
    // Waits until at least n requests were logged; false on time-out.
    bool WaitForRequests(std::size_t n, int timeoutMs) const;
    // The line hung up (fault mode hangUpAfter); the emulator is stopped then.
    bool HungUp() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace kvremu
