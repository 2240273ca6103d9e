#pragma once
// Web pages and the help, shown with the desktop's programs; what cannot be
// shown is told to the user, naming it.
#include <string>

#include "platform/vcl/ansistring.h"

// An address that is not a web page (the address file can hold anything) is
// not opened and not told.
void Abrir_Web(const AnsiString& direccion);
// False when the help is missing or nothing can show it; the user has been told.
bool Abrir_Ayuda(const std::string& fichero);
