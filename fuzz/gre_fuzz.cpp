// Fuzzes the .gre reader: any bytes as a data-log file, then the interpretation
// of every slot it loads.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "meter/fichero_gre.h"
#include "meter/interpretacion.h"
#include "tables/tablas_referencia.h"

namespace {
std::string ruta;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    ruta = "/tmp/gre_fuzz_" + std::to_string(getpid()) + ".gre";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Carga_Registros c = Cargar_Registros(ruta);
    for (const Registro& r : c.Registros)
        for (int i = 0; i < r.NumMedidas; ++i)
            Interpretar_Datos(r, i);
    return 0;
}
