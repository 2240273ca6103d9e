// The .ggr reader on arbitrary bytes: it must refuse or build a document that
// writes back to a file which reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graphdata/fichero_graficas.h"
#include "tables/tablas_referencia.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool tablas = (Crear_Tablas_Referencia(Revision_Tablas::Trazeo), true);
    (void)tablas;
    Lectura_Graficas r = Interpretar_Fichero_Graficas(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.Resultado) {
        if (r.Documento || r.Mensaje != Msg_No_Es_Fichero_Graficas)
            std::abort();
        return 0;
    }
    const std::string escrito = Componer_Fichero_Graficas(*r.Documento);
    Liberar_Documento(r.Documento);
    Lectura_Graficas otra = Interpretar_Fichero_Graficas(escrito);
    if (!otra.Resultado || Componer_Fichero_Graficas(*otra.Documento) != escrito)
        std::abort();
    Liberar_Documento(otra.Documento);
    return 0;
}
