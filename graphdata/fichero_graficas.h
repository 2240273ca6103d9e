#pragma once
// The .ggr graph file: one value per line, every line shifted by the line codec
// and ended by a plain line feed. The writer produces version "1.001"; the
// reader also takes "1.000", whose plan and channel are numbers.
#include <string>
#include <string_view>

#include "graphdata/documento.h"
#include "platform/vcl/ansistring.h"

inline constexpr const char* Marca_Graficas = "Halvik_Graf_1";
inline constexpr const char* Marca_Graficas_Antigua = "Halvik_Graf";
inline constexpr const char* Version_Graficas = "1.001";
inline constexpr const char* Version_Graficas_Antigua = "1.000";

// Message slot (Textos_Mensajes) for a file that is not a readable graph file.
constexpr int Msg_No_Es_Fichero_Graficas = 23;

// Longest line the reader takes; a full trace line needs at most 2047 bytes.
constexpr std::size_t Longitud_Maxima_Linea = 4096;
// Largest file the reader loads; a full meter memory gives well under 1 MiB.
constexpr std::size_t Tamano_Maximo_Fichero = 64u << 20;

// Appends the shifted text and the unshifted line feed to `destino`.
void Escribir_Linea_Codificada(const AnsiString& texto, std::string& destino);

// The file's bytes for a document. The counts written are those of the chains,
// so the file always reads back as written.
std::string Componer_Fichero_Graficas(const Cabecera& documento);

// Writes through a temporary file beside `ruta`, renamed over it only when every
// write succeeded: a failed save leaves the old file untouched. 1 written, 0 not.
int Guardar_Fichero_Graficas(const Cabecera& documento, const std::string& ruta);

struct Lectura_Graficas {
    int Resultado = 0;             // 1: Documento holds the file's document
    Cabecera* Documento = nullptr; // the caller owns it
    int NumeroLOGs = 0;
    int Mensaje = -1;              // slot to show when Resultado is 0
};

// Reads a graph file. Anything short of a whole, well-formed file (wrong mark,
// truncation, a count the file cannot hold, a non-number where a number goes,
// an over-long line) gives Resultado 0 with Msg23 and no document. A file whose
// first line carries a carriage return is read again as a text-mode copy. A
// description line stored as a single line feed reads back as that line feed
// (an empty line), so a document reads back exactly as it was written. Version
// "1.000" files resolve plan and channel through Busca_Plan_y_Canal (needs the
// program's reference tables) and may set Aviso_Plan_Desconocido.
Lectura_Graficas Leer_Fichero_Graficas(const std::string& ruta);
Lectura_Graficas Interpretar_Fichero_Graficas(std::string_view bytes);
