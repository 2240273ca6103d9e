#include "platform/vcl/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a folder that is there cannot be used: not a folder (or a link), another
// user's, or open to others and not closable. Empty when it can.
std::string Unusable(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "es un enlace";
    if (!S_ISDIR(st.st_mode))
        return "no es una carpeta";
    if (st.st_uid != geteuid())
        return "pertenece a otro usuario (uid " + std::to_string(st.st_uid) + ")";
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return std::string("est\xC3\xA1 abierta a otros usuarios y no se puede cerrar: ") + std::strerror(errno);
    return {};
}

// Makes the folder when missing; else the reason it cannot be used, as UTF-8 text
// in the programs' language (the programs show it).
std::string PrivateFolderProblem(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::strerror(errno);
    return Unusable(path);
}

std::string PrimaryFolder()
{
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        return std::string(x) + "/kvr";
    return "/tmp/kvr-" + std::to_string(geteuid());
}

std::string CacheFolder()
{
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c == '/')
        return c;
    if (const char* h = std::getenv("HOME"); h && *h == '/')
        return std::string(h) + "/.cache";
    return {};
}

std::string FallbackFolder()
{
    const std::string cache = CacheFolder();
    return cache.empty() ? std::string() : cache + "/kvr-runtime";
}

} // namespace

std::vector<std::string> UserRuntimeFolders(std::string* problem)
{
    const std::string primary = PrimaryFolder();
    const std::string fallback = FallbackFolder();
    std::string why = PrivateFolderProblem(primary);
    if (why.empty()) {
        struct stat st {};
        // Looked at, never made: the cache folder is only made for a program that needs it.
        if (!fallback.empty() && lstat(fallback.c_str(), &st) == 0 && Unusable(fallback).empty())
            return {primary, fallback};
        return {primary};
    }
    std::string report = primary + ": " + why;
    // Anyone can make the shared name first; the user's own cache folder is theirs alone.
    if (fallback.empty()) {
        report += "; no hay carpeta de cach\xC3\xA9 a la que recurrir (falta HOME)";
    } else {
        const std::string cache = CacheFolder();
        if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
            why = std::strerror(errno);
        else
            why = PrivateFolderProblem(fallback);
        if (why.empty())
            return {fallback};
        report += "; " + fallback + ": " + why;
    }
    if (problem)
        *problem = report;
    return {};
}

std::string UserRuntimeFolder(std::string* problem)
{
    const std::vector<std::string> folders = UserRuntimeFolders(problem);
    return folders.empty() ? std::string() : folders.front();
}

int OpenRuntimeLockFile(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}
