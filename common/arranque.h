#pragma once
// Start-up steps that Principal, Certavo and Trazeo take alike.
#include <memory>
#include <string>

#include "common/programa.h"
#include "platform/vcl/ansistring.h"

class TSplash;
class WindowRegistration;

// The application's title and help file (opened by its native path, whatever
// characters the suite folder's name holds), then the application object's start.
void Preparar_Aplicacion(const AnsiString& titulo, const std::string& ayuda);

// The splash screen, shown at once: pending messages are processed once.
TSplash* Mostrar_Splash(Programa programa, const std::string& imagen, const std::string& idioma);

// A missing or unreadable icon leaves the platform's own: it never stops a start.
void Cargar_Icono(const std::string& ruta);

// The program's claim on its title. Null when another instance holds it; raises
// Exception naming the folder and the reason when no claim can be made at all,
// so that the program says so and ends with a failure status.
std::unique_ptr<WindowRegistration> Reservar_Titulo(const AnsiString& titulo);
