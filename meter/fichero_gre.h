#pragma once
// Data-log files (.gre): the registers of one or more LOGs as coded text lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "meter/registro.h"
#include "platform/vcl/ansistring.h"

extern const char* const Marca_Fichero_Registros;          // "Halvik_LOG_1"
extern const char* const Marca_Fichero_Registros_Antigua;  // "Halvik_LOG"
extern const char* const Version_Fichero_Registros;        // "1.002"

constexpr int Max_Registros_Fichero = 4000;
// Bounds of what the reader takes, refusing only what no valid file holds. The
// largest valid content, 4000 registers of 255 measurements with every number
// and name at its longest and CR-LF line ends, comes to some 165 MB; a line is a
// name of a few dozen characters or a free text.
constexpr std::size_t Longitud_Maxima_Linea_Registros = 1u << 20;
constexpr std::size_t Tamanho_Maximo_Fichero_Registros = 256u << 20;

extern const char* const Mensaje_No_Se_Puede_Abrir;  // "No se puede abrir el fichero"
extern const char* const Mensaje_Fichero_Erroneo;    // "Fichero erróneo"
// The notice after measurements in units other than dBuV were loaded as dBuV.
extern const char* const Mensaje_Unidades_Convertidas;

// What a load gives the measurement window.
struct Carga_Registros {
    bool Cargado = false;             // the registers were loaded
    std::vector<Registro> Registros;  // empty unless Cargado
    AnsiString FechaLista;            // as read (kept even when the load fails later)
    AnsiString HoraLista;
    AnsiString Mensaje;               // for a plain message box; empty: none
};

// Reads a data-log file. Fails with "No se puede abrir el fichero" when the file
// cannot be opened, is no regular file (a FIFO, a device) or holds no mark; with
// "Fichero erróneo" for a file above 256 MiB, a line above 1 MiB, a register
// count outside 1..4000, a date or time byte out of range, a measurement count
// above 255, or a file that ends before its last register does.
// With `si_se_puede`, the file is first checked whole and `si_se_puede` runs once
// it is known to load, before its registers are made: a caller frees there the
// list the new one replaces, so that the two never take memory together.
Carga_Registros Cargar_Registros(const std::string& ruta, const std::function<void()>& si_se_puede = {});
// The same on the bytes of a file already read.
Carga_Registros Interpretar_Registros(std::string_view datos);
