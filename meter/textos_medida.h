#pragma once
// The unit and value texts of a measurement slot: the unit's level offset, the
// antenna-factor correction of field-strength levels, the scaling of the raw
// value, the bounds of the quality figures, the BER and vBER codes and the lock
// rules that show "Unlock".
#include "meter/registro.h"
#include "platform/vcl/ansistring.h"

struct Unidad_Medida {
    AnsiString Texto;    // "dBuV", "dBmV", "dBm" or "dBuV/m"
    double Offset = 0;   // dB added to a level
};

// From `Unidad` and the tuning kind: dBuV/m only for terrestrial tuning, where
// the offset is the field-strength correction at ValorSintonia x 0.05 MHz.
Unidad_Medida Unidad_Texto(const Medida_Medidor& m);

// Antenna factor in dB for a frequency in MHz: entry 0 below 470, entry 65 above
// 858, otherwise entry (f - 456) / 6.
float Compensar_Campo_Electrico(double frecuencia);

// The value text of slot `indice` of `r`, whose type name is `textoMedida` and
// unit offset `offset`. A DVB-S2 slot reads the MER of the slot after it; when it
// is the register's last used slot there is no MER, and it shows "Unlock".
AnsiString Texto_Valor(const Registro& r, int indice, const AnsiString& textoMedida, double offset);
