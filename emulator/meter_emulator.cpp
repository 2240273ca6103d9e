/*
 * Plays a meter at the far end of a pseudo-terminal, with one thread that reads request bytes,
 * decodes them and writes timed answers. Run collects input into pending, Handle cuts it into
 * requests and logs each one, and AnswerPoll or AnswerRead builds a reply that Send writes out at
 * the computed pace. The public methods work from other threads and share banks, faults, the log
 * and the stop flag with that thread under one mutex. The lock is held to take a snapshot or
 * update counters, not during sleeps or writes to the line. Start first stops an earlier run, and
 * Stop joins the thread before it closes the descriptors.
 */
#include "emulator/meter_emulator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sstream>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kvremu {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kBankSize = 65536;
constexpr std::size_t kFifoBytes = 16;

// Converts to nanoseconds so that the fraction of a byte time survives: 86.8055 us becomes 86805
// ns, where whole microseconds would lose almost 1 % of the line's pace.
std::chrono::nanoseconds Micros(double us) { return std::chrono::nanoseconds(std::int64_t(us * 1000)); }

// Does no bounds check: the caller must make sure that at plus the text length stays within the
// image.
void Put(std::vector<std::uint8_t>& image, std::size_t at, const std::string& text)
{
    std::copy(text.begin(), text.end(), image.begin() + std::ptrdiff_t(at));
}

bool UsesOldBuildAddress(const std::string& model)
{
    return model == "KVR 34" || model == "KVR 38" || model == "QUENTA";
}

std::string Trimmed(const std::string& s)
{
    // Newlines are not in the set because getline has already removed them; the \r is there for
    // files with CRLF line ends.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    // The second search cannot fail, since a non-blank character was found above. For " 2.08\r" b
    // is 1 and the last match 4, which gives 4 characters.
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

} // namespace

std::vector<std::uint8_t> BuildIdentificationImage(const Identification& id)
{
    std::vector<std::uint8_t> image(kBankSize, 0);
    // The cuts keep the fields apart: firmware fills at most 0 to 4, model 6 to 12 and build 14 to
    // 23 or 256 to 265. Bytes 5 and 13 therefore stay zero behind even the longest firmware and
    // model.
    Put(image, 0, id.firmware.substr(0, 5));
    Put(image, 6, id.model.substr(0, 7));
    Put(image, UsesOldBuildAddress(id.model) ? 14 : 256, id.build.substr(0, 10));
    Put(image, 128, id.newerBuild.substr(0, 10));
    return image;
}

// Writes each value into id as soon as its line is accepted. After a failure the earlier lines
// have already taken effect, keys that do not occur keep their old value, and the last of several
// equal keys wins.
bool ParseIdentification(const std::string& text, Identification& id, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // A '#' starts a comment even inside a value. Without one, find returns npos and substr
        // keeps the whole line.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // Splits at the first '=', so a later one belongs to the value. Nothing after it is
        // accepted too and empties the field.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            return fail("expected key = value");
        const std::string key = Trimmed(line.substr(0, eq));
        const std::string value = Trimmed(line.substr(eq + 1));
        struct Field { std::string* target; std::size_t max; };
        const std::map<std::string, Field> fields = {
            {"model", {&id.model, 7}}, {"firmware", {&id.firmware, 5}},
            {"build", {&id.build, 10}}, {"newer_build", {&id.newerBuild, 10}}};
        auto f = fields.find(key);
        if (f == fields.end())
            return fail("unknown key '" + key + "'");
        if (value.size() > f->second.max)
            return fail(key + " is longer than " + std::to_string(f->second.max) + " characters");
        *f->second.target = value;
    }
    return true;
}

// An empty file succeeds and leaves id as it was, because the parser then sees no lines.
bool LoadIdentificationFile(const std::string& path, Identification& id, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = path + ": cannot be read";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    if (!ParseIdentification(s.str(), id, error)) {
        if (error)
            *error = path + ": " + *error;
        return false;
    }
    return true;
}

// While the thread runs, m guards banks, faults, requests, paced, hungUp, path, stopping and the
// counters that SetFaults resets. The input buffer, the poll count and inboundFree belong to the
// emulator thread; Start sets them before that thread exists.
struct MeterEmulator::Impl {
    mutable std::mutex m;
    mutable std::condition_variable logged;
    std::map<int, std::vector<std::uint8_t>> banks;
    FaultModes faults;
    std::vector<Request> requests;
    bool paced = true;
    bool hungUp = false;

    int master = -1, slave = -1;
    // A pipe whose read end is polled beside the master, so that Stop can end a poll that has no
    // time-out.
    int wake[2] = {-1, -1};
    std::string path;
    std::thread thread;
    bool stopping = false;
    Clock::time_point started;
    // When the PC's bytes received so far have crossed the line.
    Clock::time_point inboundFree;
    int pollsSinceConnect = 0;
    int readsSinceFaults = 0;
    // Working copies of tailReplies and gapReplies that run down, so Faults() still reports these
    // two as they were set. Negative means no limit.
    int tailsLeft = 0;
    int gapsLeft = 0;
    bool strayPending = false;
    std::vector<std::uint8_t> pending;
    // Starts from a fixed value and is not reset by SetFaults or Start, so the same series of
    // reads on a new emulator meets the same noise.
    std::uint32_t noiseSeed = 0x2545F491;

    void Run();
    void Handle(Clock::time_point arrived);
    void Log(Request r);
    void AnswerPoll(Clock::time_point start);
    // The pause before the next answer (the fault lock held).
    std::chrono::milliseconds TakeDelay();
    void AnswerRead(const Request& r, Clock::time_point start);
    // How a reply's bytes cross the line (the fault lock held).
    struct Pace {
        double perByte = 0;      // microseconds
        std::size_t chunk = 0;   // bytes handed over together
        int gapMs = 0;
        std::size_t gapEvery = 0;
    };
    Pace LinePace() const;
    // Sends bytes from `start` on at this pace, the first of them being byte
    // `first` of its reply (for the gaps); false when stopped or hung up.
    bool Send(const std::vector<std::uint8_t>& bytes, Clock::time_point start, Pace pace, std::size_t first = 0);
    bool SleepUntil(Clock::time_point t);
    void HangUp();
    void CloseAll();
};

MeterEmulator::MeterEmulator() : d_(std::make_unique<Impl>())
{
    SetIdentification(Identification {});
}

// Must stop first: destroying a std::thread that is still joinable ends the program.
MeterEmulator::~MeterEmulator() { Stop(); }

bool MeterEmulator::Start(std::string* error)
{
    Stop();
    termios raw {};
    // Raw mode keeps the terminal layer from echoing or translating bytes such as 0x0A, which are
    // binary commands here.
    cfmakeraw(&raw);
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    char name[256];
    if (openpty(&d_->master, &d_->slave, name, &raw, nullptr) != 0 || pipe(d_->wake) != 0) {
        // The message is built before CloseAll, since close may change errno.
        if (error)
            *error = std::string("openpty: ") + std::strerror(errno);
        d_->CloseAll();
        return false;
    }
    // Non-blocking, so that a full pty makes write return EAGAIN and Send can look at the stop
    // flag instead of hanging.
    fcntl(d_->master, F_SETFL, fcntl(d_->master, F_GETFL) | O_NONBLOCK);
    // Child processes must not inherit the pty ends, or the line would stay open after HangUp
    // closes them here.
    fcntl(d_->master, F_SETFD, FD_CLOEXEC);
    fcntl(d_->slave, F_SETFD, FD_CLOEXEC);
    {
        std::lock_guard<std::mutex> g(d_->m);
        d_->path = name;
        d_->stopping = false;
        d_->hungUp = false;
        d_->started = Clock::now();
        d_->inboundFree = d_->started;
        d_->pending.clear();
        d_->pollsSinceConnect = 0;
        d_->readsSinceFaults = 0;
        // A stray byte used up in an earlier run is armed again. The request log is kept across a
        // restart; ClearRequests empties it.
        d_->strayPending = d_->faults.strayByte >= 0;
    }
    d_->thread = std::thread([this] { d_->Run(); });
    return true;
}

void MeterEmulator::Stop()
{
    // A thread that ended by itself after a hang-up is still joinable, so it is joined here as
    // well.
    if (d_->thread.joinable()) {
        {
            std::lock_guard<std::mutex> g(d_->m);
            // The flag and the pipe are both needed: the flag ends a sleep or a retried write in
            // Send, the byte ends the wait in Run.
            d_->stopping = true;
        }
        char c = 0;
        (void)!write(d_->wake[1], &c, 1);
        d_->thread.join();
    }
    d_->CloseAll();
}

bool MeterEmulator::Running() const { return d_->thread.joinable() && !HungUp(); }

std::string MeterEmulator::PtyPath() const
{
    std::lock_guard<std::mutex> g(d_->m);
    return d_->path;
}

void MeterEmulator::SetPaced(bool paced)
{
    std::lock_guard<std::mutex> g(d_->m);
    d_->paced = paced;
}

void MeterEmulator::LoadBank(int bank, std::vector<std::uint8_t> image)
{
    // Every stored bank is exactly 65536 bytes, which AnswerRead relies on when it indexes modulo
    // that size. A longer image is cut here, whereas LoadBankFile refuses it.
    image.resize(kBankSize, 0xFF);
    std::lock_guard<std::mutex> g(d_->m);
    d_->banks[bank] = std::move(image);
}

bool MeterEmulator::LoadBankFile(int bank, const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = path + ": cannot be read";
        return false;
    }
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.size() > kBankSize) {
        if (error)
            *error = path + ": larger than a 64 KB bank";
        return false;
    }
    LoadBank(bank, std::move(image));
    return true;
}

void MeterEmulator::SetIdentification(const Identification& id)
{
    LoadBank(13, BuildIdentificationImage(id));
}

void MeterEmulator::SetFaults(const FaultModes& f)
{
    std::lock_guard<std::mutex> g(d_->m);
    // Setting the same modes again re-arms them, because all the counters below start over.
    d_->faults = f;
    d_->strayPending = f.strayByte >= 0;
    d_->readsSinceFaults = 0;
    d_->tailsLeft = f.tailReplies;
    d_->gapsLeft = f.gapReplies;
}

FaultModes MeterEmulator::Faults() const
{
    std::lock_guard<std::mutex> g(d_->m);
    // Returns the current state, not just what was set: cutReplies and delayedReplies have run
    // down, and hangUpAfter is -1 once used.
    return d_->faults;
}

std::vector<Request> MeterEmulator::Requests() const
{
    std::lock_guard<std::mutex> g(d_->m);
    return d_->requests;
}

void MeterEmulator::ClearRequests()
{
    std::lock_guard<std::mutex> g(d_->m);
    d_->requests.clear();
}

// Counts everything in the log, including requests from before the call. A request is logged
// before it is answered, so its reply may still be on the way when this returns.
bool MeterEmulator::WaitForRequests(std::size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> g(d_->m);
    return d_->logged.wait_for(g, std::chrono::milliseconds(timeoutMs),
                               [&] { return d_->requests.size() >= n; });
}

bool MeterEmulator::HungUp() const
{
    std::lock_guard<std::mutex> g(d_->m);
    return d_->hungUp;
}

void MeterEmulator::Impl::CloseAll()
{
    // Skips descriptors that are already -1, so it can follow HangUp, a failed Start or an earlier
    // Stop.
    for (int* fd : {&master, &slave, &wake[0], &wake[1]})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

void MeterEmulator::Impl::Run()
{
    // The line's pace is kept by sleeping; the default 50 us of timer slack
    // would add up to a noticeable lateness over a long reply.
    prctl(PR_SET_TIMERSLACK, 1UL);
    pthread_setname_np(pthread_self(), "kvr-emulator");
    std::array<std::uint8_t, 512> buf;
    for (;;) {
        // The slave end stays open in this process, so the master sees no hang-up when the program
        // on the other side closes its port and later opens it again.
        pollfd p[2] = {{master, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        // Checked before the input, so that a stop wins over requests that are waiting.
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        ssize_t n = ::read(master, buf.data(), buf.size());
        if (n <= 0)
            continue;
        const auto now = Clock::now();
        bool isPaced;
        {
            std::lock_guard<std::mutex> g(m);
            isPaced = paced;
        }
        // The bytes cross the line one after the other from when they were sent.
        inboundFree = std::max(inboundFree, now);
        if (isPaced)
            inboundFree += Micros(kByteMicros * double(n));
        pending.insert(pending.end(), buf.begin(), buf.begin() + n);
        // Handled at once, with the arrival time only passed on as the earliest start of an
        // answer. A 5-byte request on an idle paced line counts as arrived about 434 us after the
        // read.
        Handle(isPaced ? inboundFree : now);
        if (master < 0)
            return; // hung up
    }
}

void MeterEmulator::Impl::Log(Request r)
{
    std::lock_guard<std::mutex> g(m);
    // Stamped when the request is decoded, which on a paced line is a little before its last byte
    // counts as arrived.
    r.atMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    requests.push_back(std::move(r));
    logged.notify_all();
}

void MeterEmulator::Impl::Handle(Clock::time_point arrived)
{
    // One read may hold several requests or part of one. They are answered in order, and master
    // turns negative when a reply ended in a hang-up.
    while (!pending.empty() && master >= 0) {
        Request r;
        const std::uint8_t b = pending.front();
        if (b == 0x01) {
            // There is no time-out: after a 0x01 the next four bytes are taken as its arguments,
            // whatever they are.
            if (pending.size() < 5)
                return; // the rest of the request is still on its way
            r.kind = Request::MemoryRead;
            r.bytes.assign(pending.begin(), pending.begin() + 5);
            r.bank = pending[1];
            // The low byte comes first: 01 0D 00 01 0A asks for 10 bytes of bank 13 from address
            // 256.
            r.address = pending[2] | pending[3] << 8;
            r.count = pending[4];
            pending.erase(pending.begin(), pending.begin() + 5);
            Log(r);
            AnswerRead(r, arrived);
            continue;
        }
        r.bytes = {b};
        pending.erase(pending.begin());
        if (b == 0x0A) {
            r.kind = Request::Connect;
            pollsSinceConnect = 0;
            Log(r);
        } else if (b == 0x00) {
            r.kind = Request::Poll;
            Log(r);
            AnswerPoll(arrived);
        } else {
            Log(r); // Unknown: no answer
        }
    }
}

void MeterEmulator::Impl::AnswerPoll(Clock::time_point start)
{
    FaultModes f;
    int answer = -1;
    {
        std::lock_guard<std::mutex> g(m);
        f = faults;
        ++pollsSinceConnect;
        // Polls ignored here use up neither the stray byte nor a delayed reply. With
        // answerFromPoll 3, the first two polls after a connect get nothing.
        if (f.state == FaultModes::State::Silent || pollsSinceConnect < f.answerFromPoll)
            return;
        if (strayPending) {
            strayPending = false;
            answer = f.strayByte & 0xFF;
        }
    }
    if (answer < 0)
        answer = f.state == FaultModes::State::Busy ? 0xF0
               : f.state == FaultModes::State::D5   ? 0xD5
                                                    : 0x5D;
    std::vector<std::uint8_t> bytes;
    if (f.pollPrefix >= 0)
        bytes.push_back(std::uint8_t(f.pollPrefix));
    bytes.push_back(std::uint8_t(answer));
    std::chrono::milliseconds delay;
    Pace pace;
    {
        std::lock_guard<std::mutex> g(m);
        delay = TakeDelay();
        pace = LinePace();
    }
    Send(bytes, start + delay, pace);
}

void MeterEmulator::Impl::AnswerRead(const Request& r, Clock::time_point start)
{
    FaultModes f;
    std::vector<std::uint8_t> reply;
    std::size_t limit = std::size_t(-1);
    std::size_t tailAt = std::size_t(-1);
    int tailDelayMs = 0;
    bool hangUp = false;
    std::chrono::milliseconds delay;
    Pace pace;
    {
        std::lock_guard<std::mutex> g(m);
        f = faults;
        ++readsSinceFaults;
        if (f.tailAfter >= 0 && tailsLeft != 0 &&
            (f.tailRead > 0 ? readsSinceFaults >= f.tailRead : r.bank == f.tailBank && r.address == f.tailAddress)) {
            tailAt = std::size_t(f.tailAfter);
            tailDelayMs = f.tailDelayMs;
            if (tailsLeft > 0 && --tailsLeft == 0)
                faults.tailAfter = -1;
        }
        delay = TakeDelay();
        pace = LinePace();
        if (f.gapMs > 0 && f.gapEvery > 0 && gapsLeft != 0 && readsSinceFaults >= f.gapRead) {
            pace.gapMs = f.gapMs;
            pace.gapEvery = std::size_t(f.gapEvery);
            if (gapsLeft > 0)
                --gapsLeft;
        }
        // Noise is part of the reply, so the cut, tail and gap positions count it: with noiseBytes
        // 3 and cutAfter 4, only the noise and the 0x01 go out.
        for (int i = 0; i < f.noiseBytes; ++i) {
            noiseSeed = noiseSeed * 1103515245u + 12345u;
            reply.push_back(std::uint8_t(noiseSeed >> 16));
        }
        // Leading bytes: the command and the byte count, which the PC never examines.
        reply.push_back(0x01);
        reply.push_back(std::uint8_t(r.count));
        auto bank = banks.find(r.bank);
        // An odd count is rounded down, so 5 yields 4 data bytes. Addresses wrap at the end of the
        // bank: two bytes from 65535 are bytes 65535 and 0.
        for (int i = 0; i < r.count / 2 * 2; ++i)
            reply.push_back(bank == banks.end() ? 0xFF : bank->second[std::size_t(r.address + i) % kBankSize]);
        // Takes precedence over a cut, which is then not counted, and clears itself so that a
        // restarted emulator does not hang up again.
        if (f.hangUpAfter >= 0) {
            limit = std::size_t(f.hangUpAfter);
            hangUp = true;
            faults.hangUpAfter = -1;
        } else if (f.cutReplies != 0 && f.cutAfter >= 0 && readsSinceFaults >= f.cutRead) {
            limit = std::size_t(f.cutAfter);
            if (faults.cutReplies > 0)
                --faults.cutReplies;
        }
    }
    if (reply.size() > limit)
        reply.resize(limit);
    std::size_t first = 0;
    // Compared after the cut, so a tail that would begin beyond the shortened end is not split
    // off.
    if (tailAt < reply.size()) {
        const std::vector<std::uint8_t> tail(reply.begin() + std::ptrdiff_t(tailAt), reply.end());
        reply.resize(tailAt);
        if (!Send(reply, start + delay, pace) ||
            !SleepUntil(Clock::now() + std::chrono::milliseconds(tailDelayMs)))
            return;
        reply = tail;
        first = tailAt;
        // The tail is timed from here, after the wait; with the old start its bytes would be
        // overdue and go out in one burst.
        start = Clock::now();
        delay = std::chrono::milliseconds(0);
    }
    if (!Send(reply, start + delay, pace, first))
        return;
    if (hangUp)
        HangUp();
}

// Counts down one delayed reply per call, so it must be called once per answer that is really
// sent.
std::chrono::milliseconds MeterEmulator::Impl::TakeDelay()
{
    if (faults.replyDelayMs <= 0 || faults.delayedReplies == 0)
        return std::chrono::milliseconds(0);
    if (faults.delayedReplies > 0)
        --faults.delayedReplies;
    return std::chrono::milliseconds(faults.replyDelayMs);
}

bool MeterEmulator::Impl::SleepUntil(Clock::time_point t)
{
    // In slices, so that Stop is not kept waiting by a slow line.
    for (;;) {
        {
            // The flag is tested before the time, so even a call with a time already past reports
            // a stop. Send uses this after a failed write.
            std::lock_guard<std::mutex> g(m);
            if (stopping)
                return false;
        }
        const auto now = Clock::now();
        if (now >= t)
            return true;
        std::this_thread::sleep_until(std::min(t, now + std::chrono::milliseconds(50)));
    }
}

MeterEmulator::Impl::Pace MeterEmulator::Impl::LinePace() const
{
    Pace p;
    p.perByte = (paced ? kByteMicros : 0.0) + faults.byteDelayMicros;
    // A UART's receive FIFO hands bytes over 16 at a time (1.4 ms at 115200
    // baud), so that neither side wakes for every byte.
    p.chunk = faults.chunkBytes > 0 ? std::size_t(faults.chunkBytes) : p.perByte > 0 ? kFifoBytes : 0;
    return p;
}

bool MeterEmulator::Impl::Send(const std::vector<std::uint8_t>& bytes, Clock::time_point start, Pace pace,
                               std::size_t first)
{
    // A byte is written once it has fully crossed the line, its group with it;
    // the last byte of an answer is on time. A pause falls after every
    // gapEvery-th byte of the reply.
    auto gapsBefore = [&](std::size_t i) { // pauses before byte i of this part
        return pace.gapEvery ? (first + i) / pace.gapEvery - first / pace.gapEvery : 0;
    };
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        std::size_t upto = pace.chunk ? std::min(bytes.size(), sent + pace.chunk) : bytes.size();
        if (pace.gapEvery) {
            // Ends the group at the next pause, counted from the start of the whole reply. With
            // gapEvery 4 and a tail from byte 6, the first group is 2 bytes.
            const std::size_t boundary = ((first + sent) / pace.gapEvery + 1) * pace.gapEvery - first;
            upto = std::min(upto, boundary);
        }
        // Each due time is reckoned from start, not from the previous write, so lateness does not
        // add up. A paced 34-byte reply goes out in groups due after about 1.39, 2.78 and 2.95 ms.
        const auto due = start + Micros(pace.perByte * double(upto)) +
                         std::chrono::milliseconds(pace.gapMs) * gapsBefore(upto - 1);
        if (!SleepUntil(due))
            return false;
        while (sent < upto) {
            ssize_t n = ::write(master, bytes.data() + sent, upto - sent);
            if (n > 0) {
                sent += std::size_t(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (!SleepUntil(Clock::now()))
                    return false;
            } else {
                return false;
            }
        }
    }
    return true;
}

void MeterEmulator::Impl::HangUp()
{
    // A pty drops what the other side has not read yet when it hangs up; a real
    // line keeps what it delivered. Give the PC a moment to take it.
    SleepUntil(Clock::now() + std::chrono::milliseconds(100));
    // Both ends must be closed for the other side to see the hang-up. The wake pipe stays open,
    // since Stop still writes to it before joining.
    close(master);
    master = -1;
    close(slave);
    slave = -1;
    std::lock_guard<std::mutex> g(m);
    hungUp = true;
}

} // namespace kvremu
