#pragma once
// Reading a whole data file that the user chose, safe against what may stand at
// its path instead: a FIFO or a device is refused without waiting on it, and a
// file longer than the reader's bound is refused before it is read.
#include <cstddef>
#include <string>

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };

// The bytes of the regular file at `path`, at most `limit` of them.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes);
