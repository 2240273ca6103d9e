#pragma once
// Small result lists shaped as the measurement window fills them.
#include <initializer_list>

#include "ictreport/datos_informe.h"

namespace reporttest {

inline ictreport::FilaLista Fila(const char* caption, std::initializer_list<const char*> subs)
{
    ictreport::FilaLista f;
    f.Caption = caption;
    for (const char* s : subs)
        f.SubItems.push_back(s);
    return f;
}

// Two branches: one analogue channel (two rows), one digital channel, FM radio.
inline ictreport::DatosInforme DosRamales(bool satelite)
{
    ictreport::DatosInforme d;
    d.NumRamales = 2;
    d.Satelite = satelite;
    d.Amplis = {
        Fila("Analógico", {"E21", "UHF", "Nivel C", "471.25", "80.1 dBµV", "101.0"}),
        Fila("Analógico", {"E21", "UHF", "V/A", "476.75", "12.5", "12.0"}),
        Fila("Digital", {"E45", "UHF", "Potencia", "666.00", "70.0", " "}),
        Fila("Radio FM", {"", "FM", "Radio FM", "98.50", "60.0", "70.0"}),
    };
    d.Tomas = {
        Fila("Analógico", {"E21", "UHF", "Nivel C", "471.25", "70.1", "70.2", "65.1", "65.2"}),
        Fila("Analógico", {"E21", "UHF", "V/A", "476.75", "12.1", "12.2", "11.1", "11.2"}),
        Fila("Digital", {"E45", "UHF", "Potencia", "666.00", "55.1", "55.2", "50.1", " "}),
    };
    d.BER = {Fila("E45", {"666.00", "1.0E-8", "<1.0E-9"})};
    if (satelite) {
        d.FI = {Fila("1100", {"80.0", "100.0", "70.1", "70.2", "65.1", "65.2"})};
        d.BER_sat = {Fila("11778", {"2.0E-5", "3.0E-5"})};
    } else {
        d.FI = {Fila("950", {"90.0", "70.1", "70.2", "65.1", "65.2"})};
    }
    return d;
}

} // namespace reporttest
