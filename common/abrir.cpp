/*
 * Passes web addresses and the help file to the desktop and tells the user in a message box when
 * that fails, adding the same hint about a missing browser in both cases.
 */
#include "common/abrir.h"

#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialogs.h"
#include "platform/win/sys.h"

namespace {

const char* const kSinNavegador = "No hay ningún programa instalado que pueda mostrarla (por ejemplo un navegador web).";

} // namespace

void Abrir_Web(const AnsiString& direccion)
{
    if (IsWebAddress(direccion) && !OpenURL(direccion))
        ShowMessage("No se puede abrir la página web:\n" + direccion.Trim() + "\n" + kSinNavegador);
}

bool Abrir_Ayuda(const std::string& fichero)
{
    // Checked first so that a missing file gets its own message.
    if (!FileExists(fichero)) {
        ShowMessage("No se encuentra la ayuda del programa:\n" + FromUtf8(fichero));
        return false;
    }
    if (!OpenHelpFile(fichero)) {
        ShowMessage("No se puede abrir la ayuda del programa:\n" + FromUtf8(fichero) + "\n" + kSinNavegador);
        return false;
    }
    return true;
}
