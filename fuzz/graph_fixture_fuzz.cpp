// The emulator's graph fixture reader on any text: it refuses with Error_Fixture
// naming the line or gives a fixture whose bank images can be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "emulator/graph_fixture.h"
#include "graphdata/descarga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Graficas_Fixture f;
    try {
        f = Leer_Fixture_Graficas(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const Error_Fixture& e) {
        if (std::string(e.what()).rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    if (Imagen_Banco28(f).size() != std::size_t(Bytes_Banco_Graficas) ||
        Imagen_Bus_Familia(f).size() != std::size_t(Bytes_Banco_Graficas))
        std::abort();
    return 0;
}
