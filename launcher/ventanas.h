#pragma once
// The windows of the other programs, as the launcher sees them: the title watch,
// the single launcher, the restore of a minimised one.
#include <memory>

#include "platform/vcl/ansistring.h"
#include "platform/win/window_registry.h"

class TForm;

// True while a program runs under that title (case-blind).
bool Ventana_Existe(const AnsiString& titulo);

// Claims the launcher's title for the running launcher, at once and atomically, so
// that of two launchers started together only one goes on. Null when another
// launcher holds the title.
std::unique_ptr<WindowRegistration> Reservar_Titulo_Lanzador();
// From then on the main window receives the closing notices and the restore
// requests, while the claim and the window both live.
void Conectar_Lanzador(WindowRegistration& registro, TForm* ventana);
// Both at once.
std::unique_ptr<WindowRegistration> Registrar_Lanzador(TForm* ventana);

// Asks the launcher holding the title to restore itself if minimised; it is not
// brought to the front otherwise.
void Restaurar_Lanzador();
