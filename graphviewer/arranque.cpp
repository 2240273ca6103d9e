#include "graphviewer/arranque.h"

#include <filesystem>

#include "graphviewer/globales.h"
#include "platform/win/window_registry.h"

bool Entregar_A_Instancia(const std::string& fichero)
{
    if (!FindWindowA(Titulo_Trazeo))
        return false;
    // The receiver runs in another folder: a relative name is made absolute here.
    std::string ruta = fichero;
    if (!ruta.empty()) {
        std::error_code e;
        const auto p = std::filesystem::absolute(ruta, e);
        if (!e)
            ruta = p.lexically_normal().string();
    }
    SendCopyData(Titulo_Trazeo, Codigo_Abrir_Fichero_Instancia, CopyDataBlock(ruta, Longitud_Abrir_Fichero_Instancia));
    RequestRestore(Titulo_Trazeo);
    return true;
}
