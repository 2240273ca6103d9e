#pragma once
// The measurements of the selected outlet as the step handlers read them: the
// rows of the window's measurement list.
#include <vector>

#include "platform/vcl/comctrls.h"

struct Fila_Fuente {
    AnsiString Canal;       // "-" when tuned by frequency
    AnsiString Frecuencia;  // "-" when there is none
    AnsiString Tipo;
    AnsiString Valor;
    AnsiString Plan;
    AnsiString Banda;
    bool ConFrecuencia = false;   // the frequency text is a number
    double F = 0;

    bool Es(const char* tipo) const { return Tipo == tipo; }
    bool Es_Nivel_O_Potencia() const { return Es("Nivel") || Es("Potencia"); }
    // A level or power in the IF band, above 950 MHz.
    bool En_FI() const { return Es_Nivel_O_Potencia() && ConFrecuencia && F > 950; }
};

std::vector<Fila_Fuente> Leer_Fuente(const TListView* medidas);

// Whether a result row with this "Canal" and "Frec. port" stands for the source
// row: same channel, and for frequency-tuned ones ("-") the same frequency too,
// so that stations without a channel name stay apart.
bool Mismo_Canal(const Fila_Fuente& fuente, const AnsiString& canal, const AnsiString& frecPort);
