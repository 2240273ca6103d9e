#pragma once
// Running the outside tools of the print path: no shell, bounded in time.
#include <string>
#include <vector>

#include "platform/vcl/ansistring.h"

namespace office {

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    std::string output; // stdout and stderr, cut to the last few kB
    int startError = 0; // errno of a program that could not be started
};

// Runs argv[0] (looked up in PATH) with its arguments; output goes to logFile.
// `environment` ("NAME=value") replaces those variables of ours for the tool.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs, const std::string& logFile,
                         const std::vector<std::string>& environment = {});

// Describes a failed run for an error message.
std::string DescribeFailure(const std::string& what, const ProcessResult& r);

// One line for the user, in Spanish where it is ours: the tool's own last words
// when it said something ("lp: Error - No default destination."), else what
// became of it. CP1252, as the programs show texts.
AnsiString ToolReason(const std::string& tool, const ProcessResult& r);

} // namespace office
