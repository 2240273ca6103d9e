#include "platform/win/read_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; the
    // type is checked on what was opened, not on the path.
    Descriptor d{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (d.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    struct stat st {};
    if (fstat(d.fd, &st) != 0)
        return FileRead::Failed;
    if (!S_ISREG(st.st_mode))
        return FileRead::NotRegular;
    if (st.st_size < 0 || std::size_t(st.st_size) > limit)
        return FileRead::TooLarge;
    bytes.reserve(std::size_t(st.st_size));
    char block[65536];
    for (;;) {
        const ssize_t n = read(d.fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return FileRead::Failed;
        }
        if (n == 0)
            return FileRead::Ok;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + std::size_t(n) > limit) {
            bytes.clear();
            return FileRead::TooLarge;
        }
        bytes.append(block, std::size_t(n));
    }
}
