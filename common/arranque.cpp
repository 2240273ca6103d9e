/*
 * Sets up the global Application object, shows the splash and claims the program's title, each as
 * a separate call. Failures are treated by their weight: an icon that does not load is passed
 * over, while a claim that fails with a reason raises.
 */
#include "common/arranque.h"

#include "common/abrir.h"
#include "common/splash.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/forms.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"

void Preparar_Aplicacion(const AnsiString& titulo, const std::string& ayuda)
{
    Application->Title = titulo;
    Application->HelpFile = FromUtf8(ayuda);
    // The path is captured by value because the handler outlives this call.
    Application->OnHelp = [ayuda](const AnsiString&, int) { return Abrir_Ayuda(ayuda); };
    Application->Initialize();
}

TSplash* Mostrar_Splash(Programa programa, const std::string& imagen, const std::string& idioma)
{
    auto* splash = new TSplash(nullptr, programa, imagen, idioma);
    splash->DoCreate();
    splash->Show();
    Application->ProcessMessages();
    return splash;
}

void Cargar_Icono(const std::string& ruta)
{
    try {
        Application->Icon->LoadFromFile(ruta);
    } catch (const Exception&) {
    }
}

std::unique_ptr<WindowRegistration> Reservar_Titulo(const AnsiString& titulo)
{
    std::string motivo;
    auto registro = WindowRegistration::Claim(titulo, &motivo);
    if (!registro && !motivo.empty())
        throw Exception("No se puede usar la carpeta de ejecución del programa.\n" + FromUtf8(motivo));
    return registro;
}
