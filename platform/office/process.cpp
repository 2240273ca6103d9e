/*
 * Starts an outside program directly, waits for it up to a time limit and turns the outcome into
 * text. RunProcess spawns the child with its output in a log file, polls until it ends or the time
 * is up, then reads the log back into the result. DescribeFailure and ToolReason both work from
 * that result alone: the first gives an English message with the exit code, the second one CP1252
 * line for the user.
 */
#include "platform/office/process.h"

#include "platform/vcl/cp1252.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace office {

namespace {

// Our environment with the given variables replaced or added.
std::vector<std::string> Environment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        // The name keeps its '=', so a change of LC_ALL=C replaces LC_ALL=es but leaves LC_ALLX=1
        // alone.
        const std::string name = var.substr(0, var.find('=') + 1);
        bool replaced = false;
        for (const auto& c : changes)
            replaced = replaced || c.rfind(name, 0) == 0;
        if (!replaced)
            env.push_back(var);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// The result points into the strings of v, which must stay alive and unchanged until the spawn;
// the null marks the end of the array for posix_spawnp.
std::vector<char*> Pointers(const std::vector<std::string>& v)
{
    std::vector<char*> p;
    for (const auto& s : v)
        p.push_back(const_cast<char*>(s.c_str()));
    p.push_back(nullptr);
    return p;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const std::string& logFile,
                         const std::vector<std::string>& environment)
{
    ProcessResult r;
    if (argv.empty() || argv[0].empty())
        return r;
    std::vector<char*> args = Pointers(argv);
    const std::vector<std::string> env = Environment(environment);
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Must follow the open of descriptor 1, which it copies; both streams then share one log.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawnattr_t at;
    posix_spawnattr_init(&at);
    // Its own process group, so a time-out ends the tool and its children.
    posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&at, 0);
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, hence rc in the message and in
    // startError.
    int rc = posix_spawnp(&pid, args[0], &fa, &at, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&at);
    if (rc != 0) {
        r.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        r.startError = rc;
        return r;
    }
    r.started = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        // Zero while the child runs. Polling before looking at the clock lets a child that ended
        // during the last sleep count as finished, not timed out.
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid)
            break;
        if (w < 0 && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            r.timedOut = true;
            // The negative number addresses the whole group, whose id is the child's pid; the
            // blocking wait then reaps the child so that no zombie stays.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal keeps exitCode at -1, so callers that test for non-zero see a
    // failure.
    if (!r.timedOut && WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    std::ifstream in(logFile, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    r.output = os.str();
    if (r.output.size() > 2000)
        r.output = r.output.substr(r.output.size() - 2000);
    return r;
}

std::string DescribeFailure(const std::string& what, const ProcessResult& r)
{
    std::string s = what;
    if (!r.started)
        s += ": " + r.output;
    else if (r.timedOut)
        s += ": no answer in time";
    else
        s += ": exit code " + std::to_string(r.exitCode) + (r.output.empty() ? "" : " (" + r.output + ")");
    return s;
}

namespace {

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// The last line that says something; a long one keeps its start, cut on a
// character boundary.
std::string LastLine(const std::string& text)
{
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line))
        if (!Trim(line).empty())
            last = Trim(line);
    if (last.size() > 300) {
        std::size_t n = 300;
        // Steps back off UTF-8 continuation bytes: if a two-byte character takes bytes 299 and
        // 300, n falls to 299 and the character is dropped whole.
        while (n > 0 && (static_cast<unsigned char>(last[n]) & 0xC0) == 0x80)
            --n;
        last = last.substr(0, n) + "...";
    }
    return last;
}

} // namespace

AnsiString ToolReason(const std::string& tool, const ProcessResult& r)
{
    const AnsiString name = FromUtf8(tool);
    if (!r.started)
        return r.startError == ENOENT ? name + ": no está instalado"
               : r.startError          ? name + ": no se puede iniciar (" + FromUtf8(std::strerror(r.startError)) + ")"
                                       : name + ": no se puede iniciar";
    if (r.timedOut)
        return name + ": no ha respondido a tiempo";
    const std::string said = LastLine(r.output);
    if (!said.empty())
        return said.rfind(tool + ":", 0) == 0 ? FromUtf8(said) : name + ": " + FromUtf8(said);
    if (r.exitCode != 0)
        return name + ": ha terminado con el código " + AnsiString(std::to_string(r.exitCode));
    // Reached after a silent exit with code 0, as when a conversion ends normally but leaves no
    // PDF.
    return name + ": no ha dado ningún resultado";
}

} // namespace office
