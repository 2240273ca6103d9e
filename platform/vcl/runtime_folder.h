#pragma once
// The user's own runtime folder for the suite, where the programs of one user
// meet: window titles, their sockets, the port lock and the settings locks.
// Paths are native (UTF-8) strings.
#include <string>
#include <vector>

// $XDG_RUNTIME_DIR/kvr, or /tmp/kvr-<uid> without it; when that one cannot be
// used (a file or a link in its place, another user's, no room), <cache>/kvr-runtime
// in the user's own cache folder ($XDG_CACHE_HOME, else ~/.cache). Made with mode
// 0700 when missing, and taken only when it is a folder, this user's and closed
// to others. Empty when none can be used; `problem` then names each folder tried
// and its reason.
std::string UserRuntimeFolder(std::string* problem = nullptr);

// Every folder a program of this user may have met the others in, the one above
// first: the private fallback comes second when it is there already, because a
// program that fell back on it earlier lives there still. A claim or a lock is
// taken in each of them, so that programs started on either side of a change
// never hold the same thing twice. Empty when none can be used.
std::vector<std::string> UserRuntimeFolders(std::string* problem = nullptr);

// Opens the lock file `name` in a runtime folder, making it (mode 0600) when
// missing: never through a link, and only a regular file of this user. Returns the
// descriptor (close-on-exec), or -1 with errno set.
int OpenRuntimeLockFile(const std::string& folder, const std::string& name);
