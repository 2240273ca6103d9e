/*
 * Provides clock, file, program-start and desktop services on POSIX calls, std::filesystem and Qt.
 * Web addresses and help files are checked first, then both go through Open to one replaceable
 * opener that the process shares under a mutex. Program names are turned into native paths before
 * the existence check and the detached start. Copying fills a temporary file and gives it the
 * target's name only once its contents are on disk. Failures come back as false or an empty
 * string.
 */
#include "platform/win/sys.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/savefile.h"
#include "platform/win/desktop_programs.h"

#ifndef KVR_VERSION_TEXT
#error "KVR_VERSION_TEXT comes from the build"
#endif

namespace fs = std::filesystem;

namespace {

QStringList ToQt(const std::vector<std::string>& v)
{
    QStringList out;
    for (const std::string& s : v)
        out << QString::fromStdString(s);
    return out;
}

// Without a program for it xdg-open says "no method available" only on a
// terminal: asked first, nothing to show it with gives false.
bool XdgOpen(const std::string& target)
{
    if (DesktopViewerFor(target).empty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(target)});
}

std::mutex openerMutex;
// Returns a reference to the shared opener, so the caller must hold openerMutex for as long as it
// uses it.
DesktopOpener& Opener()
{
    static DesktopOpener opener = XdgOpen;
    return opener;
}

bool Open(const std::string& target)
{
    // The opener is copied under the lock and called after it is released, so a slow opener blocks
    // nobody and one that calls SetDesktopOpener does not deadlock.
    DesktopOpener opener;
    {
        std::lock_guard<std::mutex> g(openerMutex);
        opener = Opener();
    }
    return opener && opener(target);
}

// write may take only part of the data: if 4096 of 65536 bytes go out, the loop continues with the
// remaining 61440. A count of 0 ends it as a failure, since retrying could spin forever.
bool WriteAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

bool CopyContents(int in, int out)
{
    char buf[1 << 16];
    for (;;) {
        ssize_t r = read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            return true;
        if (!WriteAll(out, buf, std::size_t(r)))
            return false;
    }
}

} // namespace

std::uint32_t GetTickCount()
{
    // Keeps the low 32 bits. Unsigned difference survives the wrap: from 4294967290 to 10 gives 16
    // ms.
    return std::uint32_t(GetTickCount64());
}

std::uint64_t GetTickCount64()
{
    using namespace std::chrono;
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string ProgramFile()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string ProgramFolder()
{
    std::string file = ProgramFile();
    // With no slash rfind gives npos, and npos + 1 is 0, so an unknown program file yields an
    // empty folder.
    return file.substr(0, file.rfind('/') + 1);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    std::string tmp;
    int out = -1;
    // out stays -1 unless the source is a regular file, which keeps the cleanup below from closing
    // a descriptor that was never opened.
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode) && (out = CreateTemporaryBeside(to, 0600, tmp)) >= 0;
    // The mask drops the file type bits, so 0100644 becomes 0644.
    ok = ok && fchmod(out, st.st_mode & 07777) == 0 && CopyContents(in, out) && fsync(out) == 0;
    close(in);
    // close stands first so that it runs even after a failure; it can also report a late write
    // error.
    if (out >= 0)
        ok = close(out) == 0 && ok;
    // link fails on an existing name in the same step that would create it, leaving no gap between
    // check and creation; rename replaces the target atomically.
    if (ok)
        ok = failIfExists ? link(tmp.c_str(), to.c_str()) == 0 : rename(tmp.c_str(), to.c_str()) == 0;
    if (!tmp.empty())
        unlink(tmp.c_str()); // after a link the target keeps the data; after a rename it is gone already
    return ok;
}

bool DeleteFile(const std::string& path)
{
    return FileExists(path) && unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}

std::string ProgramPath(const std::string& program)
{
    std::string p = program;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // A name that is only ".exe" is kept. With the program in /opt/suite/, "bin\Tool.EXE" becomes
    // /opt/suite/bin/Tool.
    if (p.size() > 4 && AnsiString(p.substr(p.size() - 4)).LowerCase() == ".exe")
        p.resize(p.size() - 4);
    fs::path path(p);
    if (path.is_relative())
        path = fs::path(ProgramFolder()) / path;
    return path.lexically_normal().string();
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string path = ProgramPath(program);
    if (!FileExists(path))
        return false;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    return QProcess::startDetached(QString::fromStdString(path), ToQt(arguments),
                                   QString::fromStdString(folder));
}

namespace {

// An http or https address with a host, as sent to the desktop; "" for anything else.
std::string WebAddress(const AnsiString& url)
{
    QUrl u(QString::fromStdString(ToUtf8(url.Trim())), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    // A bare host name has no scheme and is refused too.
    if (!u.isValid() || (scheme != "http" && scheme != "https") || u.host().isEmpty())
        return "";
    return u.toString(QUrl::FullyEncoded).toStdString();
}

} // namespace

bool IsWebAddress(const AnsiString& url)
{
    return !WebAddress(url).empty();
}

bool OpenURL(const AnsiString& url)
{
    const std::string address = WebAddress(url);
    return !address.empty() && Open(address);
}

bool OpenHelpFile(const std::string& path)
{
    if (!FileExists(path))
        return false;
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec); // never a leading '-' that the opener takes for an option
    return !ec && Open(abs.lexically_normal().string());
}

DesktopOpener SetDesktopOpener(DesktopOpener opener)
{
    std::lock_guard<std::mutex> g(openerMutex);
    DesktopOpener old = std::move(Opener());
    // An empty opener brings back XdgOpen, so the shared one is never left empty.
    Opener() = opener ? std::move(opener) : DesktopOpener(XdgOpen);
    return old;
}

AnsiString FileVersionText()
{
    return KVR_VERSION_TEXT;
}

AnsiString FileVersionText(const std::string& file)
{
    std::error_code ec;
    // Compares file identity, not spelling, so a link to the running program matches; a missing
    // file sets ec and gets the empty text.
    if (file.empty() || !fs::equivalent(file, ProgramFile(), ec) || ec)
        return AnsiString();
    return FileVersionText();
}
