// Certavo: data-log download, the ICT certificate wizard and its report.
#include "common/arranque.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "ictwizard/arranque.h"
#include "ictwizard/principal.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"

namespace {

// Starts the program and keeps it to one running copy. main looks for the title first and, if it
// is taken, asks that copy to restore itself and exits with 0. Otherwise Arrancar prepares the
// application, creates the main window, reserves the title and runs the message loop. An exception
// that reaches main is shown and gives exit code 1.
void Arrancar()
{
    const std::string carpeta = ProgramFolder();
    Iniciar_Certavo(carpeta);
    Preparar_Aplicacion(Titulo_Certavo, Fichero_Ayuda(Programa::Certavo, carpeta));
    Splash = Mostrar_Splash(Programa::Certavo, carpeta + "Splash.bmp", Fichero_IdiomaComun);
    Quitar_Splash = [] {
        delete Splash;
        Splash = nullptr;
    };
    Cargar_Icono(carpeta + "Icono_Certavo.ico");

    Application->CreateForm(VentanaPrincipal);
    auto registro = Reservar_Titulo(Titulo_Certavo);
    if (!registro) {
        // Another Certavo took the title meanwhile.
        RequestRestore(Titulo_Certavo);
        return;
    }
    registro->OnRestore([] {
        if (VentanaPrincipal && VentanaPrincipal->WindowState == wsMinimized)
            VentanaPrincipal->WindowState = wsMaximized;
    });
    // Created only once the title is held, so a copy that loses the race never builds these
    // windows.
    Crear_Ventanas_Certavo();
    Application->Run();
}

} // namespace

int main(int argc, char** argv)
{
    vcl::Init(argc, argv);
    if (FindWindowA(Titulo_Certavo)) {
        RequestRestore(Titulo_Certavo);
        return 0;
    }
    try {
        Arrancar();
    } catch (const std::exception& e) {
        Application->ShowException(e);
        return 1;
    } catch (...) {
        Application->ShowException(AnsiString());
        return 1;
    }
    return 0;
}
