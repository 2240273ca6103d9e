#include "common/aviso_cierre.h"

#include <string>

#include "platform/win/window_registry.h"

bool Enviar_Aviso_Cierre(std::uint32_t codigo)
{
    if (!FindWindowA("KVR Dalvero"))
        return false;
    const std::int32_t uno = 1;
    const std::string datos(reinterpret_cast<const char*>(&uno), sizeof uno);
    return SendCopyData("KVR Dalvero", codigo, datos, Espera_Aviso_Cierre_ms);
}
