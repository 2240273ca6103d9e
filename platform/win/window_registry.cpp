#include "platform/win/window_registry.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QTimer>
#include <QPointer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/vcl/sysutils.h"

// Frame: "KVR" 0x01, kind (1 byte), code (4 bytes, little-endian), size (4 bytes,
// little-endian), then size bytes. The receiver answers one byte, kAck, after
// its handler ran, and closes the connection; anything malformed is dropped
// without an answer.
namespace {

constexpr char kMagic[4] = {'K', 'V', 'R', 0x01};
constexpr std::size_t kHeader = 13;
constexpr char kAck = 0x06;
enum Kind : unsigned char { kCopyData = 1, kRestore = 2 };
// A sender that connects and then stalls is cut off after this.
constexpr int kReceiveMs = 10000;

using Clock = std::chrono::steady_clock;

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const char* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::string Frame(Kind kind, std::uint32_t code, const std::string& bytes)
{
    std::string f(kMagic, 4);
    f += char(kind);
    PutU32(f, code);
    PutU32(f, std::uint32_t(bytes.size()));
    return f + bytes;
}

// A title as a file name: "win-", then letters, digits, '-' and '_' as they are,
// every other byte as %XX; a long title by a hash, so the socket's path stays short.
const std::string kPrefix = "win-";

std::string FileNameOf(const AnsiString& title)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string name = kPrefix;
    for (unsigned char c : title.str()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            name += char(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        }
    }
    if (name.size() <= 52)
        return name;
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : title.str())
        h = (h ^ c) * 1099511628211ull;
    std::string hashed = kPrefix + "%%";
    for (int i = 15; i >= 0; --i)
        hashed += hex[(h >> (4 * i)) & 15];
    return hashed;
}

struct flock WholeFile(short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return fl;
}

// Open-file-description locks: tested without taking them, so the launcher's
// watch can never make a starting program lose its claim; freed by the kernel
// when the holder dies.
bool HeldByLiveProgram(const std::string& lockPath)
{
    int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock fl = WholeFile(F_WRLCK);
    bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    close(fd);
    return held;
}

std::string ReadTitle(const std::string& lockPath)
{
    int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    char buf[1024];
    ssize_t n = pread(fd, buf, sizeof buf, 0);
    close(fd);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

bool PeerIsThisUser(qintptr fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

int RemainingMs(Clock::time_point deadline)
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? int(ms) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        struct pollfd p {fd, events, 0};
        int r = poll(&p, 1, RemainingMs(deadline));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && (p.revents & events);
    }
}

// Connects to a title's socket while its holder lives; a holder that has just
// claimed may not listen yet, and a busy one may have a full backlog.
int Connect(const std::string& base, Clock::time_point deadline)
{
    const std::string path = base + ".sock";
    struct sockaddr_un addr {};
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    for (;;) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        const int err = errno;
        close(fd);
        const bool mayComeUp = err == EAGAIN || err == ECONNREFUSED || err == ENOENT || err == EINTR;
        if (!mayComeUp || RemainingMs(deadline) == 0 || !HeldByLiveProgram(base + ".lock"))
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, RemainingMs(deadline))));
    }
}

bool SendAll(int fd, const std::string& data, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ReadAck(int fd, Clock::time_point deadline)
{
    for (;;) {
        char c = 0;
        ssize_t n = recv(fd, &c, 1, 0);
        if (n == 1)
            return c == kAck;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLIN, deadline))
            continue;
        return false;
    }
}

} // namespace

struct WindowRegistration::Impl {
    std::vector<int> lockFds; // the title's lock in every runtime folder
    std::string base;         // in the first of them, beside the socket
    std::thread::id owner = std::this_thread::get_id();
    QLocalServer server;
    MessageHandler onMessage;
    RestoreHandler onRestore;

    ~Impl()
    {
        server.close(); // removes the socket while the claim is still held
        for (int fd : lockFds)
            close(fd);
    }

    // Runs the handler for a message; false when it threw.
    bool Deliver(Kind kind, const CopyData& message)
    {
        try {
            if (kind == kCopyData && onMessage)
                onMessage(message);
            else if (kind == kRestore && onRestore)
                onRestore();
            return true;
        } catch (...) {
            return false; // never through the event loop; the sender learns it failed
        }
    }

    void Accept()
    {
        while (QLocalSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (!PeerIsThisUser(s->socketDescriptor())) {
                s->abort();
                continue;
            }
            QTimer::singleShot(kReceiveMs, s, [s] { s->abort(); });
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s, buffer] { Read(s, *buffer); });
        }
    }

    void Read(QLocalSocket* s, QByteArray& buf)
    {
        buf.append(s->readAll());
        const std::size_t have = std::size_t(buf.size());
        const char* p = buf.constData();
        if (std::memcmp(p, kMagic, std::min<std::size_t>(have, 4)) != 0)
            return s->abort();
        if (have < kHeader)
            return;
        const Kind kind = Kind(static_cast<unsigned char>(p[4]));
        const std::uint32_t size = GetU32(p + 9);
        if ((kind != kCopyData && kind != kRestore) || size > kMaxCopyDataBytes || have > kHeader + size)
            return s->abort();
        if (have < kHeader + size)
            return;
        CopyData message{GetU32(p + 5), std::string(p + kHeader, size)};
        // One message a connection; the buffer goes with this slot.
        QObject::disconnect(s, &QLocalSocket::readyRead, nullptr, nullptr);
        // The sender is answered before the handler runs: a handler that opens a
        // message box must not hold the sender until the box is closed.
        s->write(&kAck, 1);
        s->flush();
        s->disconnectFromServer();
        Deliver(kind, message);
    }
};

namespace {

// This process's own claims, so a message to one of them runs its handler at once.
// Never destroyed: a registration held in a static object ends during static
// destruction, in any order with this table.
struct OwnClaims {
    std::mutex mutex;
    std::map<std::string, WindowRegistration::Impl*> map;
};

OwnClaims& Own()
{
    static OwnClaims* claims = new OwnClaims;
    return *claims;
}

// Where the live program holding the title is: the first runtime folder in
// which its lock is held (a program holds it in each folder it found).
std::string HolderBase(const AnsiString& title)
{
    for (const std::string& folder : UserRuntimeFolders()) {
        const std::string base = folder + "/" + FileNameOf(title);
        if (HeldByLiveProgram(base + ".lock"))
            return base;
    }
    return {};
}

bool Transact(const AnsiString& title, Kind kind, std::uint32_t code, const std::string& bytes, int timeoutMs)
{
    if (bytes.size() > kMaxCopyDataBytes)
        return false;
    {
        std::unique_lock<std::mutex> g(Own().mutex);
        auto it = Own().map.find(WindowRegistryPath(title));
        if (it != Own().map.end() && it->second->owner == std::this_thread::get_id()) {
            WindowRegistration::Impl* own = it->second;
            g.unlock();
            return own->Deliver(kind, CopyData{code, bytes});
        }
    }
    const std::string base = HolderBase(title);
    if (base.empty())
        return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    int fd = Connect(base, deadline);
    if (fd < 0)
        return false;
    bool ok = SendAll(fd, Frame(kind, code, bytes), deadline) && ReadAck(fd, deadline);
    close(fd);
    return ok;
}

} // namespace

std::string WindowRegistryPath(const AnsiString& title)
{
    const std::string folder = UserRuntimeFolder();
    return folder.empty() ? std::string() : folder + "/" + FileNameOf(title);
}

bool CopyDataText(const CopyData& message, std::uint32_t code, std::size_t size, AnsiString& text)
{
    if (message.Code != code || message.Bytes.size() != size)
        return false;
    const std::size_t zero = message.Bytes.find('\0');
    if (zero == std::string::npos)
        return false;
    text = AnsiString(message.Bytes.substr(0, zero));
    return true;
}

std::string CopyDataBlock(const std::string& text, std::size_t size)
{
    if (size == 0)
        return {};
    std::size_t n = std::min(text.size(), size - 1);
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n; // text[n] continues a character: cut before the character starts
    std::string block = text.substr(0, n);
    block.resize(size, '\0');
    return block;
}

WindowRegistration::WindowRegistration(AnsiString title, std::unique_ptr<Impl> impl)
    : title_(std::move(title)), impl_(std::move(impl))
{
}

WindowRegistration::~WindowRegistration()
{
    std::lock_guard<std::mutex> g(Own().mutex);
    Own().map.erase(impl_->base);
}

std::unique_ptr<WindowRegistration> WindowRegistration::Claim(const AnsiString& title, std::string* refusal)
{
    std::string why;
    auto refuse = [&](const std::string& reason) {
        if (refusal)
            *refusal = reason;
        return nullptr;
    };
    const std::vector<std::string> folders = UserRuntimeFolders(&why);
    if (folders.empty())
        return refuse(why);
    auto impl = std::make_unique<Impl>();
    const std::string name = FileNameOf(title);
    impl->base = folders.front() + "/" + name;
    const std::string socketPath = impl->base + ".sock";
    if (socketPath.size() >= sizeof(sockaddr_un::sun_path))
        return refuse(socketPath + ": el nombre es demasiado largo para un socket");
    // In every folder, in the same order as every other program: a title held in
    // any of them is held.
    for (const std::string& folder : folders) {
        const std::string lockPath = folder + "/" + name + ".lock";
        const int fd = OpenRuntimeLockFile(folder, name + ".lock");
        if (fd < 0)
            return refuse(lockPath + ": " + std::strerror(errno));
        impl->lockFds.push_back(fd);
        struct flock fl = WholeFile(F_WRLCK);
        if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            if (errno == EAGAIN || errno == EACCES)
                return nullptr; // a live program holds the title
            return refuse(lockPath + ": " + std::strerror(errno));
        }
        // The title itself, for the case-blind search over every claim.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, title.c_str(), title.str().size(), 0) != ssize_t(title.str().size()))
            return refuse(lockPath + ": " + std::strerror(errno));
    }
    const QString qSocket = QString::fromStdString(socketPath);
    QLocalServer::removeServer(qSocket); // a dead holder's; the claim is ours now
    impl->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!impl->server.listen(qSocket))
        return refuse(socketPath + ": " + impl->server.errorString().toStdString());
    Impl* raw = impl.get();
    QObject::connect(&raw->server, &QLocalServer::newConnection, [raw] { raw->Accept(); });
    std::unique_ptr<WindowRegistration> reg(new WindowRegistration(title, std::move(impl)));
    std::lock_guard<std::mutex> g(Own().mutex);
    Own().map[raw->base] = raw;
    return reg;
}

void WindowRegistration::OnMessage(MessageHandler handler)
{
    impl_->onMessage = std::move(handler);
}

void WindowRegistration::OnRestore(RestoreHandler handler)
{
    impl_->onRestore = std::move(handler);
}

namespace {

// Whether a live program holds a title written another way, in one folder.
bool HeldIgnoringCase(const std::string& folder, const AnsiString& wanted)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, kPrefix.size(), kPrefix) != 0 || name.size() <= 5
            || name.compare(name.size() - 5, 5, ".lock") != 0)
            continue;
        const std::string lock = folder + "/" + name;
        if (AnsiUpperCase(ReadTitle(lock)) == wanted && HeldByLiveProgram(lock)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

bool FindWindowA(const AnsiString& title, TitleMatch match)
{
    if (match == TitleMatch::Exact)
        return !HolderBase(title).empty();
    const AnsiString wanted = AnsiUpperCase(title);
    for (const std::string& folder : UserRuntimeFolders())
        if (HeldIgnoringCase(folder, wanted))
            return true;
    return false;
}

bool SendCopyData(const AnsiString& title, std::uint32_t code, const std::string& bytes, int timeoutMs)
{
    return Transact(title, kCopyData, code, bytes, timeoutMs);
}

bool RequestRestore(const AnsiString& title, int timeoutMs)
{
    return Transact(title, kRestore, 0, {}, timeoutMs);
}
