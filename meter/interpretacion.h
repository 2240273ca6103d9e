#pragma once
// The display texts of one measurement slot: the rows of the measurement list,
// which the wizard reads back, so every text form here is part of the contract.
#include <cstdint>

#include "meter/registro.h"
#include "platform/vcl/ansistring.h"

struct Datos {
    std::int32_t Satelite = 0;      // 1 for satellite tuning (kinds 1 and 3)
    AnsiString TextoFrecuencia;     // "Frecuencia"
    AnsiString TextoCanal;          // "Canal", "-" when tuned by frequency
    AnsiString TextoPlan;           // "Plan de canales", "-" when tuned by frequency
    AnsiString TextoMedida;         // "Tipo medida"
    AnsiString TextoValor;          // "Medida"
    AnsiString TextoUnidad;
    AnsiString TextoParametro[4];
    std::int32_t Digital = 0;       // a terrestrial channel's frequency is then its centre
    AnsiString TextoBanda;          // band name by frequency
    std::int32_t Color = 0;
};

// Interprets slot `indice` of `r` (for a DVB-S2 slot, also the slot after it).
Datos Interpretar_Datos(const Registro& r, int indice);

// Band name of a frequency text: "-" when it is no number, "DAB" for the plan
// "DAB T", otherwise by range (empty outside every band).
AnsiString Texto_Banda(const AnsiString& frecuencia, const AnsiString& plan);
