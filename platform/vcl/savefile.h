#pragma once
// Replacing a file so that a reader only ever sees the old file or the whole new
// one, whatever fails on the way (a full disk, a quota, a killed program), and
// only a file the user may replace. Paths are native (UTF-8) strings.
#include <string>

// The file a write to path replaces, when it may: path itself, or the regular
// file its links lead to. A link is followed only where the kernel's rule for
// shared folders would follow it (never another user's link in a sticky folder
// open to all, unless it is the folder owner's), and only to a regular file; a
// dangling link, a FIFO, a device or a folder is refused. A file nobody may
// write (no write bit at all), one this user may not write, a folder that is
// read-only in the same senses or a read-only file system is refused too: the
// write bits count for every user, the system administrator included. False
// with the reason in `error` when refused.
bool ResolveReplaceTarget(const std::string& path, std::string& target, std::string* error = nullptr);

// Writes bytes to path through a temporary file beside the file it replaces (see
// ResolveReplaceTarget). The temporary gets the file's mode before any byte is
// in it: the old file's mode, or 0666 less the umask for a new file. Every
// write, the flush to disk and the close are checked before the rename. On
// failure the old file is as it was, the temporary is gone, and the result is
// false with the reason (the system's error text) in `error`. Temporaries that
// a killed save of the same file left, this user's and older than some minutes,
// are removed.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// A new file beside target, hidden: ".<target's name>.~<process id>-XXXXXXXX.tmp"
// with a random part that nobody else can predict, made exclusively (never an
// existing name or a link) with mode less the umask. Returns its descriptor and
// its name, or -1.
int CreateTemporaryBeside(const std::string& target, unsigned mode, std::string& name);

// For tests: the flush to disk and the close of the temporary, so that their
// failures can be made to happen. Null restores the system's calls; the previous
// ones are returned.
struct SaveFileCalls {
    int (*Sync)(int fd) = nullptr;
    int (*Close)(int fd) = nullptr;
};
SaveFileCalls SetSaveFileCalls(SaveFileCalls calls);
