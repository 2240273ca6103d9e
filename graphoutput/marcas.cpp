/*
 * Walks the LOG chain and each LOG's graph chain; a null document changes nothing.
 */
#include "graphoutput/marcas.h"

void Marcar_Documento(Cabecera* documento, std::int32_t estado)
{
    for (LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente) {
        l->Estado = estado;
        for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            g->Estado = estado;
    }
}
