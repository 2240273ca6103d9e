// Fuzzes the .gre reader: any bytes as a data-log file, read from memory by the
// code that reads a file's bytes, then the interpretation of every slot it loads.
#include <cstdint>
#include <string_view>

#include "meter/fichero_gre.h"
#include "meter/interpretacion.h"
#include "tables/tablas_referencia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Carga_Registros c = Interpretar_Registros(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const Registro& r : c.Registros)
        for (int i = 0; i < r.NumMedidas; ++i)
            Interpretar_Datos(r, i);
    return 0;
}
