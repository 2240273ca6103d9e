#pragma once
// Certavo's start: the dialogs and windows made once, after the main window, in
// the program's order; each is known to the application.

void Crear_Ventanas_Certavo();
