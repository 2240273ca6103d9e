#pragma once
// The report logo in the shared folder: a byte-for-byte copy of a Windows bitmap.
#include <string>

#include "platform/vcl/ansistring.h"

// The bytes of a logo file: only a regular file of at most 64 MiB is read, so a
// FIFO or a device in its place never blocks and a huge file is refused unread.
bool Leer_Fichero_Logo(const std::string& fichero, std::string& bytes);

// True when the file (read as Leer_Fichero_Logo does) is a Windows bitmap the
// readers can load: the "BM"
// signature, a known header size, a positive width, a non-zero height, one plane,
// 1 to 32 bits per pixel in a coding the readers know, at most 64 M pixels, its
// palette before the pixel data and that inside the file (all of it when
// uncompressed), and the picture loader reads it.
bool Es_Mapa_De_Bits(const std::string& fichero);
// The same, giving the bytes that were checked (empty when false).
bool Leer_Mapa_De_Bits(const std::string& fichero, std::string& bytes);

// Replaces the logo with a copy of origen, written beside it under a temporary
// name and then renamed over it, so a failed copy leaves the old logo in place;
// the logo keeps its mode. Only a regular file that passes Es_Mapa_De_Bits is taken.
// Returns false and fills error when nothing was replaced.
bool Reemplazar_Logo(const std::string& origen, const std::string& logo, AnsiString& error);

// Removes the logo; a missing logo is no error. Returns false and fills error
// when the file is still there.
bool Borrar_Logo(const std::string& logo, AnsiString& error);
