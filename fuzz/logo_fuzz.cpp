// The logo's bitmap check on any file: whatever it takes, the picture loader reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/logo.h"
#include "fuzz/fuzz_support.h"
#include "platform/vcl/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = kvrfuzz::WriteInput("logo.bmp", data, size);
    if (!Es_Mapa_De_Bits(path))
        return 0;
    TBitmap picture;
    try {
        picture.LoadFromFile(path);
    } catch (const Exception&) {
        std::abort();
    }
    if (picture.Empty())
        std::abort();
    return 0;
}
