/*
 * Carries a message between programs: one side sends a code with four bytes to the launcher, the
 * other rebuilds a received message for a form.
 */
#include "common/aviso_cierre.h"

#include <string>

#include "platform/vcl/forms.h"
#include "platform/win/window_registry.h"

bool Enviar_Aviso_Cierre(std::uint32_t codigo)
{
    if (!FindWindowA("KVR Dalvero"))
        return false;
    const std::int32_t uno = 1;
    const std::string datos(reinterpret_cast<const char*>(&uno), sizeof uno);
    return SendCopyData("KVR Dalvero", codigo, datos, Espera_Aviso_Cierre_ms);
}

void Entregar_Mensaje(TForm* forma, const CopyData& mensaje)
{
    // A copy, because lpData takes a pointer to writable bytes and the message is const.
    std::string bytes = mensaje.Bytes;
    COPYDATASTRUCT datos;
    datos.dwData = mensaje.Code;
    datos.cbData = unsigned(bytes.size());
    datos.lpData = bytes.data();
    TMessage m;
    m.Msg = WM_COPYDATA;
    m.LParam = reinterpret_cast<std::intptr_t>(&datos);
    forma->Dispatch(m);
}
