// Opening a .docx or .xlsx package on any bytes: the reader refuses with its
// typed error or holds parts that write back to a package which reads back to
// the same parts; the Word document on top opens or refuses likewise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/office/office_error.h"
#include "platform/office/package.h"
#include "platform/office/word.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = kvrfuzz::WriteInput("fuzz.docx", data, size);
    office::Package p;
    try {
        p = office::Package::Read(path);
    } catch (const office::EOfficeFile&) {
        return 0;
    }
    std::string zip;
    try {
        zip = p.ToZip();
    } catch (const office::EOfficeError&) {
        zip.clear(); // a part name the writer refuses
    }
    if (!zip.empty()) {
        const office::Package q = office::Package::Read(kvrfuzz::WriteInput("again.docx", zip.data(), zip.size()));
        if (Sorted(q.Names()) != Sorted(p.Names()))
            std::abort();
        for (const std::string& n : p.Names())
            if (q.Get(n) != p.Get(n))
                std::abort();
    }
    try {
        office::WordDocument::Open(path);
    } catch (const office::EOfficeError&) {
    }
    return 0;
}
