#include "graphviewer/arranque.h"

#include "graphviewer/globales.h"
#include "platform/win/window_registry.h"

bool Entregar_A_Instancia(const std::string& fichero)
{
    if (!FindWindowA(Titulo_Trazeo))
        return false;
    SendCopyData(Titulo_Trazeo, Codigo_Abrir_Fichero_Instancia,
                 CopyDataBlock(fichero, Longitud_Abrir_Fichero_Instancia));
    RequestRestore(Titulo_Trazeo);
    return true;
}
