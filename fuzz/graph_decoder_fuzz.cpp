// The graph decoder on arbitrary capture records, with and without a hold trace
// and in every view: positions stay within the trace or take their marker values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphdata/decodificador.h"
#include "tables/tablas_referencia.h"

namespace {

bool Posicion_Valida(int p, int maximo) { return (p >= 0 && p <= maximo) || p == Sin_Posicion; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool tablas = (Crear_Tablas_Referencia(Revision_Tablas::Trazeo), true);
    (void)tablas;
    if (size < 1 + sizeof(Captura_Grafica))
        return 0;
    static const char* const vistas[] = {"con", "sin", "SCR", "g"};
    Grafica g;
    g.Vista = vistas[data[0] & 3];
    std::memcpy(&g.Captura, data + 1, sizeof g.Captura);
    std::uint8_t hold[Puntos_Traza];
    const std::size_t resto = size - 1 - sizeof g.Captura;
    if (resto >= Puntos_Traza) {
        std::memcpy(hold, data + 1 + sizeof g.Captura, Puntos_Traza);
        g.TrazaHold = hold;
    }
    auto d = std::make_unique<DatosGrafica>();
    InterpretarDatos(&g, *d, "Nivel");
    for (int i = 0; i < 2; ++i)
        if (!Posicion_Valida(d->PosicionSimbolo[i], Puntos_Traza - 1) ||
            !Posicion_Valida(d->PosicionMarca[i], Puntos_Traza) || d->LimitesMarcador[i] < 0 ||
            d->LimitesMarcador[i] >= Puntos_Traza)
            std::abort();
    if (g.Captura.Unidad > 2)
        std::abort();
    return 0;
}
