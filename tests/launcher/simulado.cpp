// A stand-in for Certavo or Trazeo in the launcher's tests, named after the
// program it replaces (KVR_TZ/Trazeo, KVR_CRTV/Certavo). It runs under that
// program's title, writes "arrancado" (holding its working folder) beside itself,
// and when a file "cerrar" appears there it sends the launcher its closing notice
// and ends, as the real programs do.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/aviso_cierre.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"

int main(int argc, char** argv)
{
    vcl::Init(argc, argv);
    const std::string nombre = ExtractFileName(ProgramFile());
    const bool trazeo = nombre == "Trazeo";
    const AnsiString titulo = trazeo ? "Trazeo" : "Certavo";
    const std::uint32_t aviso = trazeo ? Aviso_Cierre_Trazeo : Aviso_Cierre_Certavo;
    auto registro = WindowRegistration::Claim(titulo);
    if (!registro)
        return 2;
    const std::filesystem::path carpeta = ProgramFolder();
    // Written whole before it appears: the test reads it as soon as it exists.
    std::ofstream(carpeta / "arrancado.tmp") << std::filesystem::current_path().string();
    std::filesystem::rename(carpeta / "arrancado.tmp", carpeta / "arrancado");
    while (!std::filesystem::exists(carpeta / "cerrar")) {
        Application->ProcessMessages();
        Sleep(20);
    }
    Enviar_Aviso_Cierre(aviso);
    return 0;
}
