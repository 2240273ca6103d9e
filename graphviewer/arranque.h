#pragma once
// Trazeo's start: the running instance or the hand-over to the one that runs,
// and the windows the program keeps from its start to its end.
#include <string>

// Sends the hand-over of a second start (the file, cut to 499 bytes) to the
// running Trazeo and asks it to restore itself. False when none runs.
bool Entregar_A_Instancia(const std::string& fichero);

// The dialogs and windows made once at start, after the main window, in the
// program's order; each is known to the application.
void Crear_Ventanas_Trazeo();
