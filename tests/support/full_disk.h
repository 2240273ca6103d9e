#pragma once
// A full disk as a writer meets it: in a child process whose files may not grow
// beyond a limit (RLIMIT_FSIZE), with SIGXFSZ ignored so that a write past it
// fails with EFBIG instead of killing the writer. The test runner itself never
// gets the limit.
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvrtest {

// Runs `write` in a child limited to `limitBytes` per file and returns the
// number it returned (an exception escaping it gives 99), or -1 when the child
// died of a signal.
inline int RunWithFileLimit(std::size_t limitBytes, const std::function<int()>& write)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit r {limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &r);
        int code = 99;
        try {
            code = write();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names in a folder, to tell that a failed write left no temporary behind.
inline std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

} // namespace kvrtest
