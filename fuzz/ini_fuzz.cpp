// The profile-file reader and writer on any file: a written value reads back,
// every other key reads as before, and the same write again changes no byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_support.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/inifile.h"
#include "platform/vcl/sysutils.h"

namespace {

const char* const kBlanks = " \t\r\v\f";

std::string Trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(kBlanks);
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

bool SameName(const std::string& a, const std::string& b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

// Every section and key the file names, in the reader's text (CP1252).
std::vector<std::pair<std::string, std::string>> Keys(const std::string& bytes)
{
    std::string text = bytes;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text = Utf8ToCp1252(text.substr(3));
    else if (LooksLikeUtf8(text))
        text = Utf8ToCp1252(text);
    std::vector<std::pair<std::string, std::string>> keys;
    std::istringstream in(text);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        const std::string t = Trim(line);
        if (!t.empty() && t[0] == '[') {
            const std::size_t close = t.find(']');
            section = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (const std::size_t eq = t.find('='); eq != std::string::npos && !Trim(t.substr(0, eq)).empty()) {
            keys.emplace_back(section, Trim(t.substr(0, eq)));
        }
    }
    return keys;
}

// A name or value the file can hold as it is: one line, no zero byte, trimmed;
// names without '=' or a leading '[', sections without ']', values unquoted.
std::string Clean(const std::string& s, char refused)
{
    std::string out;
    for (char c : s)
        if (c != '\0' && c != '\n' && c != '\r' && c != refused)
            out += c;
    return Trim(out);
}

[[noreturn]] void Fail(const char* what, const std::string& section, const std::string& key)
{
    std::fprintf(stderr, "%s: [%s] %s\n", what, section.c_str(), key.c_str());
    std::abort();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string section = Clean(in.ConsumeRandomLengthString(24), ']');
    std::string key = Clean(in.ConsumeRandomLengthString(24), '=');
    std::string value = Clean(in.ConsumeRandomLengthString(48), '\0');
    // At most 1 KB of file: a longer one takes no new paths, only more time.
    const std::string file = in.ConsumeBytesAsString(1024);
    if (section.empty() || key.empty() || key[0] == '[')
        return 0;
    while (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = Trim(value.substr(0, value.size() - 1));
    const std::string path = kvrfuzz::WriteInput("fuzz.ini", file.data(), file.size());

    TIniFile ini(path);
    // A sample of the other keys, or a long file costs a read per key.
    auto others = Keys(file);
    if (others.size() > 4) {
        // The file's first and last keys and the first of the written section.
        decltype(others) sample = {others.front(), others.back()};
        for (std::size_t i = 0; i < others.size() && sample.size() < 4; ++i)
            if (SameName(others[i].first, section))
                sample.push_back(others[i]);
        others = sample;
    }
    std::vector<AnsiString> before;
    for (const auto& [s, k] : others)
        before.push_back(ini.ReadString(s, k, "\x01missing"));

    ini.WriteString(section, key, value);
    if (ini.ReadString(section, key, "\x01missing") != AnsiString(value))
        Fail("the written value does not read back", section, key);
    for (std::size_t i = 0; i < others.size(); ++i) {
        const auto& [s, k] = others[i];
        if (SameName(s, section) && SameName(k, key))
            continue;
        if (ini.ReadString(s, k, "\x01missing") != before[i])
            Fail("another key changed", s, k);
    }
    const std::string once = ReadAll(path);
    ini.WriteString(section, key, value);
    if (ReadAll(path) != once)
        Fail("the same write again changed the file", section, key);
    return 0;
}
