#pragma once
// The short version text shown by the splash and the about box ("2.03").
#include <string>

#include "platform/vcl/ansistring.h"

// "a.b.c.d" -> "a.bc" when d is "0", else "a.bc." and d padded with zeros to
// five digits. A text with fewer than three dots is returned as it is.
AnsiString Formatear_Version(const AnsiString& version);

// The version text of the program file; empty when it carries none.
AnsiString Leer_Version_Archivo(const std::string& fichero, const AnsiString& clave);

// Built when the splash is shown, displayed by the about box.
extern AnsiString Texto_Version;
