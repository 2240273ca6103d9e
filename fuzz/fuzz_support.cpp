/*
 * Puts fuzz input on disk for code that only reads files: WriteInput builds each path on Folder(),
 * whose first call creates the directory and registers its removal.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kvrfuzz {

const std::string& Folder()
{
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        const char* chosen = std::getenv("KVR_FUZZ_TMP");
        // An empty KVR_FUZZ_TMP counts as unset.
        const fs::path base = chosen && *chosen                 ? fs::path(chosen)
                              : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                             : fs::temp_directory_path();
        const fs::path f = base / ("kvr-fuzz-" + std::to_string(getpid()));
        fs::create_directories(f);
        // A static of its own, built before atexit registers the handler, so it is still alive
        // when the handler runs; folder, finished later, is destroyed before that.
        static const std::string removed = f.string();
        std::atexit([] { std::error_code ec; fs::remove_all(removed, ec); });
        return f.string();
    }();
    return folder;
}

std::string WriteInput(const std::string& name, const void* data, std::size_t size)
{
    const std::string path = Folder() + "/" + name;
    // Mode "wb" truncates, so a shorter input keeps no tail of the previous one under the same
    // name.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    // With size 0 nothing is written and data is not touched, leaving an empty file.
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

} // namespace kvrfuzz
