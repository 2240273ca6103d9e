#pragma once
// Helpers for the targets whose code under test reads a file: a private folder
// on a memory file system, and the input written to a file in it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kvrfuzz {

// A folder of this process's own, made on first use under $KVR_FUZZ_TMP, else
// /dev/shm when it exists, else the temporary folder; removed at exit (a
// worker killed by the fuzzer leaves it, so fuzz/run-all gives its own parent).
const std::string& Folder();

// Writes the bytes to Folder()/name and returns the path.
std::string WriteInput(const std::string& name, const void* data, std::size_t size);

} // namespace kvrfuzz
