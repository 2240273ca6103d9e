#pragma once
// Running the outside tools of the print path: no shell, bounded in time.
#include <string>
#include <vector>

namespace office {

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    std::string output; // stdout and stderr, cut to the last few kB
};

// Runs argv[0] (looked up in PATH) with its arguments; output goes to logFile.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const std::string& logFile);

// Describes a failed run for an error message.
std::string DescribeFailure(const std::string& what, const ProcessResult& r);

} // namespace office
