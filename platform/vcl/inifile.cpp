#include "platform/vcl/inifile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/runtime_folder.h"
#include "platform/vcl/savefile.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

struct Line {
    std::string raw;  // the bytes as stored, without the line end
    std::string text; // the same in CP1252, for lookups
    std::string eol;  // "\r\n", "\n" or "" on an unterminated last line
};

enum class Presence { Missing, Read, Unusable };

struct Profile {
    Presence presence = Presence::Missing;
    std::vector<Line> lines;
    bool utf8 = false;
    bool bom = false;
    std::string eol = "\r\n";
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string TrimBlanks(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Cp1252Upper(static_cast<unsigned char>(a[i])) != Cp1252Upper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A settings file is small; anything bigger is not one.
constexpr off_t kMaxBytes = 16 << 20;

// Only a regular file is read: a FIFO or a device in its place is unusable
// instead of blocking the program or filling its memory.
Presence ReadBytes(const std::string& path, std::string& data)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Presence::Missing : Presence::Unusable;
    struct stat st {};
    Presence result = Presence::Unusable;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxBytes) {
        data.assign(std::size_t(st.st_size), '\0');
        std::size_t have = 0;
        for (;;) {
            if (have == data.size())
                data.resize(data.size() + 4096); // the file may have grown since fstat
            ssize_t n = read(fd, data.data() + have, data.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                result = Presence::Read;
            if (n <= 0 || have + std::size_t(n) > std::size_t(kMaxBytes))
                break;
            have += std::size_t(n);
        }
        data.resize(have);
    }
    close(fd);
    return result;
}

// Read-modify-write under an advisory lock, so that two programs writing at
// once never undo each other's change. Reads need none: a write replaces the
// file in one rename. The lock lives in the user's private runtime folders,
// named after the file, where no other user can plant, take or hold it.
std::atomic<int> gLockWaitMs{5000};

std::string LockNameOf(const std::string& target)
{
    // The same file reached by any path is one lock.
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string canonical = target;
    if (char* real = realpath(folder.c_str(), nullptr)) {
        canonical = std::string(real) + "/" + target.substr(slash == std::string::npos ? 0 : slash + 1);
        free(real);
    }
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : canonical)
        h = (h ^ c) * 1099511628211ull;
    static const char hex[] = "0123456789abcdef";
    std::string name = "ini-";
    for (int i = 15; i >= 0; --i)
        name += hex[(h >> (4 * i)) & 15];
    return name + ".lock";
}

// An exclusive flock on fd by the deadline: 0, ETIMEDOUT or the error. The wait
// blocks in the kernel, which hands a freed lock to a waiter at once (a poll
// would keep losing it to a program that writes again and again), on a helper
// thread; one that runs out leaves the helper to let go of the lock as soon as
// it has it.
int LockBefore(int fd, std::chrono::steady_clock::time_point deadline)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return errno;
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false, abandoned = false;
        int error = 0;
    };
    auto wait = std::make_shared<Wait>();
    const int same = fcntl(fd, F_DUPFD_CLOEXEC, 0); // the same open file, so the same lock
    if (same < 0)
        return errno;
    try {
        std::thread([wait, same] {
            int r;
            while ((r = flock(same, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const int error = r == 0 ? 0 : errno;
            std::lock_guard<std::mutex> g(wait->mutex);
            if (wait->abandoned && r == 0)
                flock(same, LOCK_UN);
            close(same);
            wait->finished = true;
            wait->error = error;
            wait->done.notify_one();
        }).detach();
    } catch (const std::system_error& e) {
        close(same);
        return e.code().value() ? e.code().value() : EAGAIN;
    }
    std::unique_lock<std::mutex> g(wait->mutex);
    if (!wait->done.wait_until(g, deadline, [&] { return wait->finished; })) {
        wait->abandoned = true;
        return ETIMEDOUT;
    }
    return wait->error;
}

class WriteLock {
public:
    // Raises EIniFileException naming the file when the lock cannot be had
    // within the wait: a write never goes ahead without it.
    WriteLock(const std::string& file, const std::string& target)
    {
        std::string problem;
        const std::vector<std::string> folders = UserRuntimeFolders(&problem);
        if (folders.empty())
            Refuse(file, problem);
        const std::string name = LockNameOf(target);
        for (const std::string& folder : folders) {
            const int fd = OpenRuntimeLockFile(folder, name);
            if (fd < 0)
                Refuse(file, folder + "/" + name + ": " + std::strerror(errno));
            fds_.push_back(fd);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gLockWaitMs.load());
        for (int fd : fds_)
            Take(file, fd, deadline);
    }
    ~WriteLock()
    {
        for (int fd : fds_)
            close(fd); // frees the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    [[noreturn]] void Refuse(const std::string& file, const std::string& why)
    {
        for (int fd : fds_)
            close(fd);
        fds_.clear();
        throw EIniFileException(AnsiString("Unable to write to ") + FromUtf8(file) + ": " + FromUtf8(why));
    }
    void Take(const std::string& file, int fd, std::chrono::steady_clock::time_point deadline)
    {
        const int err = LockBefore(fd, deadline);
        if (err == ETIMEDOUT)
            Refuse(file, "another program is writing it and has not finished within the wait");
        if (err != 0)
            Refuse(file, std::strerror(err));
    }
    std::vector<int> fds_;
};

Profile Load(const std::string& path)
{
    Profile p;
    std::string data;
    p.presence = ReadBytes(path, data);
    if (p.presence != Presence::Read)
        return p;
    if (data.compare(0, kBom.size(), kBom) == 0) {
        p.bom = p.utf8 = true;
        data.erase(0, kBom.size());
    } else {
        p.utf8 = LooksLikeUtf8(data);
    }
    bool sawLf = false, sawCrLf = false;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.raw = data.substr(pos);
            pos = data.size();
        } else {
            std::size_t end = nl;
            if (end > pos && data[end - 1] == '\r') {
                --end;
                line.eol = "\r\n";
                sawCrLf = true;
            } else {
                line.eol = "\n";
                sawLf = true;
            }
            line.raw = data.substr(pos, end - pos);
            pos = nl + 1;
        }
        line.text = p.utf8 ? Utf8ToCp1252(line.raw) : line.raw;
        p.lines.push_back(std::move(line));
    }
    if (sawLf && !sawCrLf)
        p.eol = "\n";
    return p;
}

// The section a line opens, if it is a section header.
std::optional<std::string> SectionOf(const std::string& text)
{
    std::string t = TrimBlanks(text);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    std::size_t close = t.find(']');
    return TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key and value of a "key=value" line.
bool KeyValue(const std::string& text, std::string& key, std::string& value)
{
    std::size_t eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    key = TrimBlanks(text.substr(0, eq));
    value = TrimBlanks(text.substr(eq + 1));
    return true;
}

struct Found {
    int section = -1; // line index of the header
    int lastEntry = -1; // last non-blank line of the section
    int key = -1;
};

Found Find(const Profile& p, const std::string& section, const std::string& key)
{
    Found f;
    bool inside = false;
    for (int i = 0; i < int(p.lines.size()); ++i) {
        const std::string& text = p.lines[i].text;
        if (std::optional<std::string> name = SectionOf(text)) {
            if (inside)
                break; // the first section of that name is the one Windows uses
            inside = SameName(*name, section);
            if (inside)
                f.section = f.lastEntry = i;
            continue;
        }
        if (!inside)
            continue;
        if (!TrimBlanks(text).empty())
            f.lastEntry = i;
        std::string k, v;
        if (KeyValue(text, k, v) && SameName(k, key)) {
            f.key = i;
            break;
        }
    }
    return f;
}

std::string Unquote(const std::string& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A line break inside a key or value would split the entry and could plant other
// keys in the file.
std::string OneLine(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

Line MakeLine(const Profile& p, const std::string& text)
{
    Line l;
    l.text = text;
    l.raw = p.utf8 ? Cp1252ToUtf8(text) : text;
    l.eol = p.eol;
    return l;
}

std::string Bytes(const Profile& p)
{
    std::string out = p.bom ? kBom : std::string();
    for (const Line& l : p.lines)
        out += l.raw + l.eol;
    return out;
}

// A CP1252 file whose bytes would now all form UTF-8 would read back as other
// text; it is written as UTF-8 with a byte-order mark instead, so every value
// reads back as written, in this program and any other.
void KeepReadable(Profile& p)
{
    if (p.utf8 || !LooksLikeUtf8(Bytes(p)))
        return;
    p.utf8 = p.bom = true;
    for (Line& l : p.lines)
        l.raw = Cp1252ToUtf8(l.text);
}

void Save(const std::string& path, Profile& p)
{
    KeepReadable(p);
    const std::string out = Bytes(p);
    std::string reason;
    if (!WriteFileAtomically(path, out, &reason))
        throw EIniFileException(AnsiString("Unable to write to ") + FromUtf8(path) + ": " + FromUtf8(reason));
}

} // namespace

TIniFile::TIniFile(const AnsiString& fileName) : fileName_(ToUtf8(fileName)) {}

namespace {
IniReadObserver gReadObserver;
} // namespace

IniReadObserver SetIniReadObserver(IniReadObserver observer)
{
    std::swap(gReadObserver, observer);
    return observer;
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& def) const
{
    Profile p = Load(fileName_);
    Found f = Find(p, TrimBlanks(section.str()), TrimBlanks(ident.str()));
    if (f.key < 0) {
        std::string d = def.str();
        d.erase(d.find_last_not_of(' ') + 1); // the profile call cuts a default's trailing blanks
        AnsiString value(d);
        if (gReadObserver)
            gReadObserver(fileName_, section, ident, false, value);
        return value;
    }
    std::string k, v;
    KeyValue(p.lines[f.key].text, k, v);
    AnsiString value(Unquote(v));
    if (gReadObserver)
        gReadObserver(fileName_, section, ident, true, value);
    return value;
}

int SetIniLockWaitMs(int ms)
{
    return gLockWaitMs.exchange(ms);
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    // A path the writer would refuse gets no lock and no read.
    std::string target, why;
    if (!ResolveReplaceTarget(fileName_, target, &why))
        throw EIniFileException(AnsiString("Unable to write to ") + FromUtf8(fileName_) + ": " + FromUtf8(why));
    WriteLock lock(fileName_, target);
    Profile p = Load(fileName_);
    if (p.presence == Presence::Unusable)
        throw EIniFileException(AnsiString("Unable to read ") + FromUtf8(fileName_));
    const std::string sec = OneLine(TrimBlanks(section.str()));
    const std::string key = OneLine(TrimBlanks(ident.str()));
    const std::string val = OneLine(value.str());
    Found f = Find(p, sec, key);
    if (f.key >= 0) {
        std::string oldKey, oldValue;
        KeyValue(p.lines[f.key].text, oldKey, oldValue);
        Line l = MakeLine(p, oldKey + "=" + val);
        l.eol = p.lines[f.key].eol;
        p.lines[f.key] = std::move(l);
    } else if (f.section >= 0) {
        Line& last = p.lines[f.lastEntry];
        if (last.eol.empty())
            last.eol = p.eol;
        p.lines.insert(p.lines.begin() + f.lastEntry + 1, MakeLine(p, key + "=" + val));
    } else {
        if (!p.lines.empty() && p.lines.back().eol.empty())
            p.lines.back().eol = p.eol;
        p.lines.push_back(MakeLine(p, "[" + sec + "]"));
        p.lines.push_back(MakeLine(p, key + "=" + val));
    }
    Save(fileName_, p);
}
