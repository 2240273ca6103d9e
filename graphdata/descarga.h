#pragma once
// The graph download: the meter's graph memory (bank 28) read whole and turned
// into a download list of LOGs and graphs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphdata/documento.h"
#include "platform/vcl/ansistring.h"

constexpr std::uint8_t Banco_Graficas = 28;
constexpr int Bytes_Banco_Graficas = 65536;
constexpr int Inicio_Registros = 30;
constexpr int Bytes_Registro = static_cast<int>(sizeof(Registro_Grafica_Medidor));
constexpr int Bloque_Lectura = 250;
constexpr std::uint16_t Marca_Sin_Graficas = 0xBACA;
constexpr int Maximo_Registros = 100;

// The list of the last download, its date and time (Cabecera's formats).
extern Cabecera* Descarga;
extern AnsiString FechaDescarga, HoraDescarga;
