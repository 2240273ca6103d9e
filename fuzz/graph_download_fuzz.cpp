// The graph download's analysis of bank 28 on any memory: the first byte picks
// the table set, the rest is repeated over the bank (occupancy bytes included).
// The list holds no more graphs than records counted, its LOGs sorted and
// unique by name, each LOG's count that of its chain.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphdata/descarga.h"
#include "graphdata/documento.h"
#include "meter/juego_tablas.h"
#include "tables/tablas_referencia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    Usar_Juego_100 = data[0] & 1;
    Usar_Juego_200 = !Usar_Juego_100 && (data[0] & 2);
    Usar_Juego_400 = data[0] & 4;
    ++data;
    --size;
    static std::vector<std::uint8_t> imagen(Bytes_Banco_Graficas);
    for (std::size_t i = 0; i < imagen.size(); i += size)
        std::memcpy(imagen.data() + i, data, std::min(size, imagen.size() - i));
    const int n = Contar_Bits_Libres(imagen.data());
    Analisis_Graficas a = Analizar_Graficas(imagen, n);
    int graficas = 0;
    for (const LOG* l = a.Lista->PrimerLOG; l; l = l->Siguiente) {
        if (l->Siguiente && !(l->Nombre < l->Siguiente->Nombre))
            std::abort();
        if (l->NumeroGraficas != Numero_Graficas_Cadena(l))
            std::abort();
        graficas += l->NumeroGraficas;
    }
    if (graficas > n)
        std::abort();
    Liberar_Documento(a.Lista);
    return 0;
}
