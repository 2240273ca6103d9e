#pragma once
// Line codec of the data files (.gre and .ggr): every byte of a stored line is
// shifted by a fixed addend; the line feed that ends the line is not.
// Also the packed-decimal conversion that both programs' decoders share.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/vcl/ansistring.h"

// 10 maps the only byte a text never holds (NUL) onto the line feed, and the
// line feed itself onto 20, so a stored line can never contain a raw line feed.
constexpr unsigned char Desplazamiento_Codec = 10;

unsigned char Codificar_Caracter(unsigned char c);
unsigned char Decodificar_Caracter(unsigned char c);
AnsiString Decodificar_Texto(const AnsiString& texto);
// The shifted text followed by the unshifted line feed.
AnsiString Codificar_Texto(const AnsiString& texto);

// A data file opened for reading. In text mode a carriage return right before a
// line feed is dropped, as the platform's text streams did.
struct FicheroCodificado {
    std::FILE* f = nullptr;
    bool modoTexto = false;
    bool fin = false; // the last read met the end of the file
};

bool Abrir_Fichero_Lectura(FicheroCodificado& fichero, const std::string& ruta, bool modoTexto);
void Cerrar_Fichero(FicheroCodificado& fichero);

// Reads up to a line feed, or to the end of the file (then sets `fin`), and
// returns the decoded bytes before it.
AnsiString Leer_Linea_Codificada(FicheroCodificado& fichero);
// The same, telling whether there was a line at all: false when the file ended
// before the first byte of it, so a truncated file can be told from an empty line.
bool Leer_Linea_Codificada(FicheroCodificado& fichero, AnsiString& linea);

// A number line: leading blanks skipped, an optional sign, then the digits up to
// the first other character; no digits reads as 0. Too many digits wrap, so the
// low bits that a field keeps stay those of the written value.
std::int64_t Numero_Linea(const AnsiString& linea);
std::int64_t Numero_Linea(std::string_view linea);
inline std::int64_t Numero_Linea(const char* linea) { return Numero_Linea(std::string_view(linea)); }

// Packed decimal: high nibble tens, low nibble units; nibbles above 9 are taken as they are.
int Convertir_BCD(std::uint8_t valor);
