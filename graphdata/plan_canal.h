#pragma once
// Plan and channel names of a graph tuned by channel, from the meter's plan
// (or band) number and channel index, under the table set of the last download.
#include <cstdint>

#include "meter/juego_tablas.h"
#include "platform/vcl/ansistring.h"

class Tablas_Referencia;

// Trazeo's channel information holds no frequency; it lives apart from
// Certavo's type of the same name, which the meter link brings along.
namespace Trazeo {
struct Informacion_Canal {
    AnsiString Plan;
    AnsiString Canal;
};
} // namespace Trazeo

// The table-set flags (meter/juego_tablas.h) as the last download left them;
// a later file read uses them too.
// Set when a plan or band number names nothing; the main window clears it after
// telling the user.
extern std::uint8_t Aviso_Plan_Desconocido;

// Tipo is the capture's whole kind byte; only its low nibble matters here.
Trazeo::Informacion_Canal Busca_Plan_y_Canal(const Tablas_Referencia& tablas, std::uint8_t tipo, std::uint8_t plan,
                                     std::uint8_t canal);
// The same on the program's instance of the tables.
Trazeo::Informacion_Canal Busca_Plan_y_Canal(std::uint8_t tipo, std::uint8_t plan, std::uint8_t canal);
