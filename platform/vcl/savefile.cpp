#include "platform/vcl/savefile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string Folder(const std::string& path)
{
    // Without a slash the folder is the current one; a slash at position 0 means the root.
    // "/a/b.txt" gives "/a".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const char* p, std::size_t n)
{
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next call gets the
    // remaining 6.
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return false;
        // A zero result sets no errno, so one is supplied for the caller, and the loop cannot
        // spin.
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd); // the rename itself on disk; a folder that cannot be synced loses nothing already written
        close(fd);
    }
}

SaveFileCalls gCalls;

int Sync(int fd) { return gCalls.Sync ? gCalls.Sync(fd) : fsync(fd); }
int Close(int fd) { return gCalls.Close ? gCalls.Close(fd) : close(fd); }

bool Refuse(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

bool Fail(std::string* error, int err) { return Refuse(error, std::strerror(err)); }

// Links lead on from at most this many (the kernel's own bound).
constexpr int kMaxLinks = 40;

// The kernel's rule for links in shared folders: in a sticky folder that every
// user may write, only the follower's own links and the folder owner's are
// followed; anyone could have planted the others.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// A folder a new file may be put in. Its write bits count for everyone: a folder
// made read-only stays so for the administrator too.
bool FolderTakesFiles(const std::string& folder, std::string* error)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0)
        return Fail(error, errno);
    if (!S_ISDIR(st.st_mode))
        return Fail(error, ENOTDIR);
    if ((st.st_mode & 0222) == 0)
        return Refuse(error, "la carpeta " + folder + " es de solo lectura");
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return Fail(error, errno);
    return true;
}

// A leftover of a killed save of target: ours, old, and its maker gone.
bool StaleTemporary(const std::string& folder, const std::string& name, const std::string& prefix)
{
    constexpr std::time_t kStaleSeconds = 10 * 60;
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size())
        return false;
    long pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1L << 30)
            return false;
        pid = pid * 10 + (name[i] - '0');
    }
    struct stat st {};
    if (lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return false;
    if (std::time(nullptr) - st.st_mtime < kStaleSeconds)
        return false;
    return pid != getpid() && kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Stops leftovers of killed saves from piling up beside the file.
void RemoveStaleTemporaries(const std::string& target, const std::string& prefix)
{
    const std::string folder = Folder(target);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (dirent* e = readdir(dir))
        if (StaleTemporary(folder, e->d_name, prefix))
            stale.push_back(e->d_name);
    closedir(dir);
    for (const std::string& name : stale)
        unlink((folder + "/" + name).c_str());
}

// The hidden name every temporary of target starts with; a long name is cut so
// that the temporary's name stays within the file system's bound.
std::string TemporaryPrefix(const std::string& target)
{
    return "." + NameOf(target).substr(0, 200) + ".~";
}

} // namespace

bool ResolveReplaceTarget(const std::string& path, std::string& target, std::string* error)
{
    std::string current = path;
    struct stat st {};
    for (int links = 0;; ++links) {
        if (lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return Fail(error, errno);
            if (links > 0)
                return Refuse(error, "es un enlace a algo que no existe");
            target = current; // a new file
            return FolderTakesFiles(Folder(current), error);
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (links == kMaxLinks)
            return Fail(error, ELOOP);
        const std::string folder = Folder(current);
        struct stat fst {};
        if (stat(folder.c_str(), &fst) != 0)
            return Fail(error, errno);
        if (!MayFollow(st, fst))
            return Refuse(error, "es un enlace de otro usuario en una carpeta compartida");
        std::string to(4096, '\0');
        const ssize_t n = readlink(current.c_str(), to.data(), to.size());
        if (n < 0)
            return Fail(error, errno);
        if (std::size_t(n) >= to.size())
            return Fail(error, ENAMETOOLONG);
        to.resize(std::size_t(n));
        current = !to.empty() && to[0] == '/' ? to : folder + "/" + to;
    }
    if (S_ISDIR(st.st_mode))
        return Fail(error, EISDIR);
    if (!S_ISREG(st.st_mode))
        return Refuse(error, "no es un fichero normal");
    if ((st.st_mode & 0222) == 0)
        return Refuse(error, "es de solo lectura");
    if (faccessat(AT_FDCWD, current.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(error, errno);
    if (!FolderTakesFiles(Folder(current), error))
        return false;
    target = current;
    return true;
}

int CreateTemporaryBeside(const std::string& target, unsigned mode, std::string& name)
{
    static thread_local std::mt19937_64 random{std::random_device{}() ^ std::uint64_t(getpid()) << 32};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string folder = Folder(target);
    const std::string start = (folder == "/" ? "" : folder) + "/" + TemporaryPrefix(target) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i)
            suffix += letters[random() % (sizeof letters - 1)];
        name = start + suffix + ".tmp";
        // The kernel applies the umask: never more open than the final mode.
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return -1;
}

SaveFileCalls SetSaveFileCalls(SaveFileCalls calls)
{
    std::swap(gCalls, calls);
    return calls;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    std::string target;
    if (!ResolveReplaceTarget(path, target, error))
        return false;
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    std::string tmp;
    int fd = CreateTemporaryBeside(target, replacing ? old.st_mode : 0666, tmp);
    int err = fd < 0 ? errno : 0;
    if (!err && replacing && fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    if (!err && !WriteAll(fd, bytes.data(), bytes.size()))
        err = errno;
    if (!err && Sync(fd) != 0)
        err = errno;
    if (fd >= 0 && Close(fd) != 0 && !err)
        err = errno;
    if (!err && rename(tmp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        if (!tmp.empty())
            unlink(tmp.c_str());
        return Fail(error, err);
    }
    SyncFolder(Folder(target));
    RemoveStaleTemporaries(target, TemporaryPrefix(target));
    return true;
}
