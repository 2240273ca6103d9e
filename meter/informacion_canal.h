#pragma once
// Channel lookup: the meter's plan or band number and channel index to names and
// frequency, and stored names back to the frequency text of the measurement list.
// Reads the program's reference tables (Tablas()) and the table-set flags of
// juego_tablas.h. None of these functions fails or raises.
#include <cstdint>

#include "platform/vcl/ansistring.h"

class Informacion_Canal {
public:
    AnsiString Plan;        // plan or band name, "-" or "?"
    AnsiString Canal;       // channel or transponder name, "-" or "?"
    double Frecuencia = 0;  // vision carrier in 1/32 MHz where the lookup gives one, else 0
};

// sintonia: the tuning byte (bits 0-1: 0 terrestrial frequency, 1 satellite
// frequency, 2 terrestrial channel, 3 satellite channel); numero: the plan or band
// number; indice: the channel index within it.
Informacion_Canal Obtener_Informacion_Canal(std::uint8_t sintonia, std::uint8_t numero, std::uint8_t indice);

// Frequency text in MHz, "0.00", of a channel of one of the seven set-0 plans;
// centro 0 for the vision carrier, any other value for the channel centre. "-"
// for a plan or channel the tables do not hold.
AnsiString Frecuencia_Canal_Terrestre(const AnsiString& canal, int centro, const AnsiString& plan);

// First-IF text in MHz, shortest form ("964", "1473.5"), of a transponder of a
// band of the table set in force. "-" for a band or channel the tables do not hold
// and for a transponder whose value is not known.
AnsiString Frecuencia_Canal_Satelite(const AnsiString& canal, const AnsiString& banda);
