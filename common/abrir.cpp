#include "common/abrir.h"

#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialogs.h"
#include "platform/win/sys.h"

namespace {

const char* const kSinNavegador = ": no hay ningún programa instalado que pueda mostrarla (por ejemplo un navegador web).";

} // namespace

void Abrir_Web(const AnsiString& direccion)
{
    if (IsWebAddress(direccion) && !OpenURL(direccion))
        ShowMessage("No se puede abrir la página web " + direccion.Trim() + kSinNavegador);
}

bool Abrir_Ayuda(const std::string& fichero)
{
    if (!FileExists(fichero)) {
        ShowMessage("No se encuentra la ayuda del programa: " + FromUtf8(fichero));
        return false;
    }
    if (!OpenHelpFile(fichero)) {
        ShowMessage("No se puede abrir la ayuda del programa, " + FromUtf8(fichero) + kSinNavegador);
        return false;
    }
    return true;
}
