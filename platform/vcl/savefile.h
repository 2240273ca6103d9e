#pragma once
// Replacing a file so that a reader only ever sees the old file or the whole new
// one, whatever fails on the way (a full disk, a quota, a killed program).
// Paths are native (UTF-8) strings.
#include <string>

// Writes bytes to path through a temporary file with a unique name beside it (a
// link is followed to the file it names). The temporary gets the file's mode
// before any byte is in it: the old file's mode, or 0666 less the umask for a new
// file. Every write, the flush to disk and the close are checked before the
// rename. On failure the old file is as it was, the temporary is gone, and the
// result is false with the reason (the system's error text) in `error`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// A new file beside target, named "<target>.~XXXXXXXX.tmp" with a random part
// that nobody else can predict, made exclusively (never an existing name or a
// link) with mode less the umask. Returns its descriptor and its name, or -1.
int CreateTemporaryBeside(const std::string& target, unsigned mode, std::string& name);
