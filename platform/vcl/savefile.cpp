/*
 * Replaces a file by writing the new bytes to a temporary in the same folder and renaming it over
 * the target, which swaps the name in one step. WriteFileAtomically resolves a link, creates the
 * temporary, sets its mode, writes, syncs and closes it, and only then renames. The first error is
 * kept in err, which skips the later steps, except the close, and leads to the cleanup. The folder
 * is synced last.
 */
#include "platform/vcl/savefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a path names, through any links, so that writing a link replaces
// what it points at and keeps the link.
std::string Target(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    std::filesystem::path t = std::filesystem::weakly_canonical(path, ec);
    // When the link cannot be resolved, the path is used as given.
    return ec ? path : t.string();
}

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

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd); // the rename itself on disk; a folder that cannot be synced loses nothing already written
        close(fd);
    }
}

} // namespace

int CreateTemporaryBeside(const std::string& target, unsigned mode, std::string& name)
{
    static thread_local std::mt19937_64 random{std::random_device{}() ^ std::uint64_t(getpid()) << 32};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i)
            suffix += letters[random() % (sizeof letters - 1)];
        name = target + ".~" + suffix + ".tmp";
        // The kernel applies the umask: never more open than the final mode.
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 0666);
        if (fd >= 0)
            return fd;
        // Only a name already taken is worth another try. The errno of the failed open is what the
        // caller reports.
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return -1;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    const std::string target = Target(path);
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        if (error)
            *error = std::strerror(EISDIR);
        return false;
    }
    const bool keepMode = replacing && S_ISREG(old.st_mode);
    std::string tmp;
    int fd = CreateTemporaryBeside(target, keepMode ? old.st_mode : 0666, tmp);
    int err = fd < 0 ? errno : 0;
    // fchmod ignores the umask, so it brings back bits that creation dropped, such as execute.
    if (!err && keepMode && fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    if (!err && !WriteAll(fd, bytes.data(), bytes.size()))
        err = errno;
    if (!err && fsync(fd) != 0)
        err = errno;
    // Closes even after an earlier failure, so the descriptor is not leaked.
    if (fd >= 0 && close(fd) != 0 && !err)
        err = errno;
    if (!err && rename(tmp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        if (!tmp.empty())
            unlink(tmp.c_str());
        if (error)
            *error = std::strerror(err);
        return false;
    }
    SyncFolder(Folder(target));
    return true;
}
