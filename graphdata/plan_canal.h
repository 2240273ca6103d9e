#pragma once
// Plan and channel names of a graph tuned by channel, from the meter's plan
// (or band) number and channel index, under the table set of the last download.
#include <cstdint>

#include "platform/vcl/ansistring.h"

class Tablas_Referencia;

struct Informacion_Canal {
    AnsiString Plan;
    AnsiString Canal;
};

// Table-set flags as the last download left them; a later file read uses them too.
extern std::uint8_t Usar_Juego_100;
extern std::uint8_t Usar_Juego_200;
extern std::uint8_t Usar_Juego_400;
// Set when a plan or band number names nothing; the main window clears it after
// telling the user.
extern std::uint8_t Aviso_Plan_Desconocido;

// Tipo is the capture's whole kind byte; only its low nibble matters here.
Informacion_Canal Busca_Plan_y_Canal(const Tablas_Referencia& tablas, std::uint8_t tipo, std::uint8_t plan,
                                     std::uint8_t canal);
// The same on the program's instance of the tables.
Informacion_Canal Busca_Plan_y_Canal(std::uint8_t tipo, std::uint8_t plan, std::uint8_t canal);
