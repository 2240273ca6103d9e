#pragma once
// Language texts: the language code's key prefix and the line-break escape.
#include "platform/vcl/ansistring.h"

// "es" -> "ESP", "en" -> "ING", "it" -> "ITA", "po" -> "POR", "al" -> "ALE",
// "fr" -> "FRA"; exact and case-sensitive, anything else gives "".
AnsiString Prefijo_Idioma(const AnsiString& codigo);

// Every backslash directly followed by 'n' becomes one line feed.
AnsiString Expandir_Saltos(const AnsiString& texto);

// One text of an ini file, the empty text when the file, section or key is missing.
AnsiString Leer_Texto(const std::string& fichero, const AnsiString& seccion, const AnsiString& clave);
