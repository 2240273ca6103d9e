/*
 * Builds ready-made report input in memory, so the report tests need no measurement window. Fila
 * turns plain texts into one list row, and DosRamales and Completo assemble such rows into whole
 * data sets. DosRamales has fixed values for two branches, suited to comparison with stored files.
 * Completo computes its level texts from branch and row, so a value found in a report tells which
 * cell it came from.
 */
#pragma once
// Small result lists shaped as the measurement window fills them.
#include <initializer_list>
#include <string>

#include "ictreport/datos_informe.h"

namespace reporttest {

// The sub-items keep the order given, and consumers read them by index, so a cell left out shifts
// those after it; an unused cell is passed as "" or " " instead.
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
    // After the four channel cells come the best levels of branches 1 and 2, then the worst of
    // both: 70.1, 70.2, 65.1, 65.2.
    d.Tomas = {
        Fila("Analógico", {"E21", "UHF", "Nivel C", "471.25", "70.1", "70.2", "65.1", "65.2"}),
        Fila("Analógico", {"E21", "UHF", "V/A", "476.75", "12.1", "12.2", "11.1", "11.2"}),
        Fila("Digital", {"E45", "UHF", "Potencia", "666.00", "55.1", "55.2", "50.1", " "}),
    };
    d.BER = {Fila("E45", {"666.00", "1.0E-8", "<1.0E-9"})};
    // Satellite rows carry one more cell before the branch levels (80.0 and 100.0 against 90.0
    // alone), so level columns start at index 2 instead of 1.
    if (satelite) {
        d.FI = {Fila("1100", {"80.0", "100.0", "70.1", "70.2", "65.1", "65.2"})};
        d.BER_sat = {Fila("11778", {"2.0E-5", "3.0E-5"})};
    } else {
        d.FI = {Fila("950", {"90.0", "70.1", "70.2", "65.1", "65.2"})};
    }
    return d;
}

} // namespace reporttest

namespace reporttest {

// A building of n branches with every list filled. A level names its place:
// best outlet of branch b in row i is "1b.i", the worst "2b.i" (with a unit
// after a blank, which appended rows cut away).
inline ictreport::DatosInforme Completo(int tipo, bool satelite, int n)
{
    using ictreport::FilaLista;
    ictreport::DatosInforme d;
    d.NumRamales = n;
    d.TipoInforme = tipo;
    // Type 1 forces satellite data even when the argument is false; the lists below therefore test
    // d.Satelite and not the argument.
    d.Satelite = satelite || tipo == 1;
    // Appends 2n cells, all best levels before all worst. With n = 2 and i = 0 they are 11.0,
    // 12.0, 21.0 and 22.0, each followed by " dBuV".
    auto niveles = [n](FilaLista& f, int i) {
        for (int b = 1; b <= n; ++b)
            f.SubItems.push_back(("1" + std::to_string(b) + "." + std::to_string(i) + " dBuV").c_str());
        for (int b = 1; b <= n; ++b)
            f.SubItems.push_back(("2" + std::to_string(b) + "." + std::to_string(i) + " dBuV").c_str());
    };
    // The analogue pair sits between two digital rows, so its position differs from its channel
    // order. One failure test overwrites sub-item 3 of row 2, the V/A frequency, and depends on
    // this order.
    d.Amplis = {
        Fila("Digital", {"E45", "UHF", "Potencia", "666.00", "70.0 dBuV", "100.0 dBuV"}),
        Fila("Analógico", {"E21", "UHF", "Nivel C", "471.25", "80.1 dBuV", "101.0 dBuV"}),
        Fila("Analógico", {"E21", "UHF", "V/A", "476.75", "12.5", "12.0"}),
        Fila("Digital", {"E50", "UHF", "Potencia", "706.00", "71.0", "99.0"}),
    };
    const char* tomas[3][5] = {{"Digital", "E45", "UHF", "Potencia", "666.00"},
                               {"Analógico", "E21", "UHF", "Nivel C", "471.25"},
                               {"Analógico", "E21", "UHF", "V/A", "476.75"}};
    for (int i = 0; i < 3; ++i) {
        FilaLista f = Fila(tomas[i][0], {tomas[i][1], tomas[i][2], tomas[i][3], tomas[i][4]});
        niveles(f, i);
        d.Tomas.push_back(f);
    }
    for (int i = 0; i < 3; ++i) {
        FilaLista f;
        f.Caption = std::to_string(1000 + 500 * i).c_str();
        f.SubItems.push_back("90.0");
        if (d.Satelite)
            f.SubItems.push_back("100.0");
        niveles(f, i);
        d.FI.push_back(f);
    }
    for (int i = 0; i < 2; ++i) {
        // The temporary text behind c_str() lives until this statement ends, long enough for Fila
        // to build the row.
        FilaLista f = Fila("E45", {std::to_string(600 + i).c_str()});
        for (int b = 1; b <= n; ++b)
            f.SubItems.push_back(("B" + std::to_string(b) + "." + std::to_string(i)).c_str());
        d.BER.push_back(f);
        if (d.Satelite) {
            FilaLista s;
            s.Caption = std::to_string(11000 + i).c_str();
            for (int b = 1; b <= n; ++b)
                s.SubItems.push_back(("S" + std::to_string(b) + "." + std::to_string(i)).c_str());
            d.BER_sat.push_back(s);
        }
    }
    return d;
}

} // namespace reporttest
