// Fuzzes the conversion of the data-log memory: the first two bytes give the
// number of LOGs the map counts and the table set, the rest is the LOG area of
// bank 25 from byte 1500. Every register built is coloured and the first 64
// slots interpreted (the .gre target interprets every slot it loads). The
// registers live for one input, so the fuzzer sees no memory left behind.
#include <cstdint>
#include <cstring>
#include <vector>

#include "meter/interpretacion.h"
#include "meter/juego_tablas.h"
#include "meter/memoria_datalog.h"
#include "meter/vber.h"
#include "tables/tablas_referencia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    Rellenar_Tabla_vBER();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int logs = ((data[0] | data[1] << 8) & 0x3FFF) % 12001;
    Usar_Juego_100 = data[1] & 0x40;
    Usar_Juego_200 = !Usar_Juego_100 && (data[1] & 0x80);
    Usar_Juego_400 = data[0] & 1;
    static std::vector<std::uint8_t> imagen(Tamanho_Imagen_DataLogs);
    std::fill(imagen.begin(), imagen.end(), 0xFF);
    std::size_t n = std::min<std::size_t>(size - 2, Tamanho_Imagen_DataLogs - Direccion_DataLogs);
    std::memcpy(imagen.data() + Direccion_DataLogs, data + 2, n);

    std::vector<Registro> registros;
    Conversion_DataLogs c = Convertir_DataLogs(imagen.data(), logs, registros);
    Colorear_Registros(registros, c.NumRegistros);
    int interpretadas = 0;
    for (int r = 0; r < c.NumRegistros && interpretadas < 64; ++r)
        for (int i = 0; i < registros[std::size_t(r)].NumMedidas && interpretadas < 64; ++i, ++interpretadas)
            Interpretar_Datos(registros[std::size_t(r)], i);
    return 0;
}
