/*
 * Does the file, folder and tool lookups behind the test helpers: whole-file reads and writes in
 * binary, temporary folders tied to an object's life, and the choice between skipping a test and
 * failing it too. KVR_NEEDS_PROGRAM passes the answer of OnPath to ToolMissing, and a true result
 * skips the test.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace kvrtest {

std::filesystem::path OutputDir(const std::string& sub)
{
    std::filesystem::path p = KVR_TEST_OUTPUT;
    if (!sub.empty())
        p /= sub;
    std::filesystem::create_directories(p);
    return p;
}

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvrtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

bool ToolMissing(bool available, const std::string& tool)
{
    if (available)
        return false;
    const char* ci = std::getenv("CI");
    if (ci && *ci && std::string(ci) != "0")
        ADD_FAILURE() << tool << " is missing, and CI installs it (scripts/setup)";
    return true;
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry stands for the current folder: "/bin::/usr/bin" also tries
        // "./program".
        const std::string file = (dir.empty() ? std::string(".") : dir) + "/" + program;
        // X_OK holds for searchable folders too, hence the second check.
        if (access(file.c_str(), X_OK) == 0 && !std::filesystem::is_directory(file))
            return true;
    }
    return false;
}

} // namespace kvrtest
