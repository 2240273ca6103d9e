// Test entry point: a Qt application object is alive for every test, headless
// unless the caller chose a platform, under the locale the caller gave.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test program gets its own runtime folder, so that titles, messages and
// the port lock of tests running side by side never meet.
std::string OwnRuntimeFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvrtest-rt-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return "";
    chmod(tmpl.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
    return tmpl;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string runtime = OwnRuntimeFolder();
    int result;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtime.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }
    return result;
}
