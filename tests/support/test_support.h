#pragma once
// Small helpers shared by the test folders.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kvrtest {

// A UTF-8 literal as bytes (the system's own literals are CP1252).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Folder under the build tree where tests leave files for a person to look at.
std::filesystem::path OutputDir(const std::string& sub = "");

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

// Whether an outside tool a test needs (LibreOffice, python3-docx, python3-openpyxl,
// pdftotext, pdftoppm, lp, Qt's translations) is missing. Under CI (the CI variable set, as the CI run
// sets it) a missing tool is also a failure: CI installs every tool, and a skip
// there would hide a missing install step.
bool ToolMissing(bool available, const std::string& tool);

// Whether a program can be started by its name, as the tests start it: on the PATH.
bool OnPath(const std::string& program);

} // namespace kvrtest

// Skips the test when the tool is missing; fails it too under CI.
#define KVR_NEEDS_TOOL(available, tool)                                \
    do {                                                               \
        if (::kvrtest::ToolMissing((available), (tool)))               \
            GTEST_SKIP() << (tool) << " is missing";                   \
    } while (0)

// The same for a program started by its name.
#define KVR_NEEDS_PROGRAM(program) KVR_NEEDS_TOOL(::kvrtest::OnPath(program), (program))
