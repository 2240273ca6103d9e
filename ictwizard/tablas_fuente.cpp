/*
 * Turns the measurement list into plain records, in list order, and decides which result rows
 * belong to a record.
 */
#include "ictwizard/tablas_fuente.h"

#include "ictwizard/tablas_filas.h"
#include "ictwizard/tablas_limites.h"

std::vector<Fila_Fuente> Leer_Fuente(const TListView* medidas)
{
    std::vector<Fila_Fuente> filas;
    for (int i = 0; i < medidas->Items->Count; ++i) {
        const TListItem* f = medidas->Items->Item(i);
        Fila_Fuente r;
        r.Canal = f->Caption;
        r.Frecuencia = Celda(f, 0);
        r.Tipo = Celda(f, 1);
        r.Valor = Celda(f, 2);
        r.Plan = Celda(f, 3);
        // Sub-item 4 is passed over; the band sits in sub-item 5.
        r.Banda = Celda(f, 5);
        r.ConFrecuencia = Leer_Numero(r.Frecuencia, r.F);
        filas.push_back(r);
    }
    return filas;
}

bool Mismo_Canal(const Fila_Fuente& fuente, const AnsiString& canal, const AnsiString& frecPort)
{
    // "-" at 93.3 does not match "-" at 98.1, while a named channel matches whatever the frequency
    // text says.
    return canal == fuente.Canal && (fuente.Canal != "-" || frecPort == fuente.Frecuencia);
}
