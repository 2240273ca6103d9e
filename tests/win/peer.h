#pragma once
// Helpers for the tests that start a second program.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/win/sys.h"

namespace kvrtest {

// A helper program built beside the test program.
inline std::string PeerPath(const std::string& name = "registry_peer")
{
    return ProgramFolder() + name;
}

// Waits for a file to appear with some content; false after timeoutMs.
inline bool WaitForFile(const std::string& path, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace kvrtest
