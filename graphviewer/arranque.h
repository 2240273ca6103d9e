#pragma once
// Trazeo's start: the running instance or the hand-over to the one that runs.
#include <string>

// Sends the hand-over of a second start (the file, cut to 499 bytes) to the
// running Trazeo and asks it to restore itself. False when none runs.
bool Entregar_A_Instancia(const std::string& fichero);
