// The emulator's data-log fixture reader on any text: it refuses with
// Error_Fixture naming the line or gives a fixture whose bank image and .gre file can be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "emulator/datalog_fixture.h"
#include "meter/juego_tablas.h"
#include "meter/memoria_datalog.h"
#include "tables/tablas_referencia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DataLog_Fixture f;
    try {
        f = Leer_Fixture_DataLog(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const Error_Fixture& e) {
        if (std::string(e.what()).rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    if (Imagen_Banco25(f).size() != std::size_t(Tamanho_Imagen_DataLogs))
        std::abort();
    static const char* const versiones[] = {"1.000", "1.001", "1.002", "9"};
    const Opciones_Gre o{versiones[size % 4], (size & 4) != 0, (size & 8) != 0};
    Fichero_Gre(f, o);
    return 0;
}
