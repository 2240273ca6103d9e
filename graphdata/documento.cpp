/*
 * Keeps the document structure, a Cabecera heading a chain of LOGs that each head a chain of
 * graphs, all linked through Siguiente. The functions search, split, sort, count and free these
 * chains. Nodes have one owner: splitting moves LOGs between lists, and sorting replaces nodes by
 * copies that take over their contents. Pointers held elsewhere can therefore go stale after a
 * sort.
 */
#include "graphdata/documento.h"

#include <cstring>

#include "platform/vcl/sysutils.h"

bool Tiene_Traza_Hold(std::uint8_t tipo)
{
    return tipo == 2 || tipo == 3 || tipo == 10 || tipo == 11;
}

// Cuts the text to 19 bytes so the field always ends in a zero, and clears the rest so no old
// bytes remain; a text of 25 bytes keeps its first 19.
void Copiar_Campo_Texto(char (&campo)[20], const AnsiString& texto)
{
    std::memset(campo, 0, sizeof campo);
    std::size_t n = texto.str().size();
    if (n > sizeof campo - 1)
        n = sizeof campo - 1;
    std::memcpy(campo, texto.c_str(), n);
}

AnsiString Texto_Campo(const char* campo, std::size_t ancho)
{
    // A field filled to its full width has no zero byte; the search stays inside the field and the
    // whole width is then used.
    const void* cero = std::memchr(campo, 0, ancho);
    std::size_t n = cero ? std::size_t(static_cast<const char*>(cero) - campo) : ancho;
    return AnsiString(std::string(campo, n));
}

LOG* SeleccionarLOG(Cabecera* documento, const AnsiString& nombre)
{
    for (LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente)
        if (l->Nombre == nombre)
            return l;
    return nullptr;
}

// Several LOGs may carry the same name, so the search goes on into later ones when the first does
// not hold the graph.
Grafica* SeleccionarGrafica(Cabecera* documento, const AnsiString& log, const AnsiString& grafica)
{
    for (LOG* l = SeleccionarLOG(documento, log); l; l = l->Siguiente) {
        if (!(l->Nombre == log))
            continue;
        for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            if (g->Nombre == grafica)
                return g;
    }
    return nullptr;
}

// Compares addresses, not names, since graph names can repeat across LOGs.
LOG* LOG_De_Grafica(Cabecera* documento, const Grafica* grafica)
{
    for (LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente)
        for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            if (g == grafica)
                return l;
    return nullptr;
}

// Moves the LOGs marked Estado_En_Documento into a new document, which the caller owns, and leaves
// the others in descarga. Nodes are relinked, not copied, and both lists keep their order: from A,
// B, C with A and C marked, the document gets A, C and descarga keeps B.
Lista_Descargada CrearListaDescargada(Cabecera& descarga)
{
    Lista_Descargada r;
    r.Documento = new Cabecera;
    r.Documento->FechaDescarga = descarga.FechaDescarga;
    r.Documento->HoraDescarga = descarga.HoraDescarga;
    // Each tail pointer addresses the link to fill next, so the first node needs no special case.
    LOG** fin_elegidos = &r.Documento->PrimerLOG;
    LOG** fin_restantes = &descarga.PrimerLOG;
    for (LOG* l = descarga.PrimerLOG; l;) {
        LOG* siguiente = l->Siguiente;
        l->Siguiente = nullptr;
        if (l->Estado == Estado_En_Documento) {
            *fin_elegidos = l;
            fin_elegidos = &l->Siguiente;
            r.TotalGraficas += l->NumeroGraficas;
        } else {
            *fin_restantes = l;
            fin_restantes = &l->Siguiente;
        }
        l = siguiente;
    }
    *fin_restantes = nullptr;
    return r;
}

namespace {

// Takes over the graph chain instead of duplicating it. The old node must then go by plain delete,
// because Liberar_LOG would free the graphs as well.
LOG* Copia(const LOG& o)
{
    LOG* c = new LOG;
    c->Nombre = o.Nombre;
    c->Reservado = o.Reservado;
    c->Estado = o.Estado;
    c->NumeroGraficas = o.NumeroGraficas;
    for (int i = 0; i < 3; ++i)
        c->Descripcion[i] = o.Descripcion[i];
    c->PrimeraGrafica = o.PrimeraGrafica;
    return c;
}

// The hold trace changes hands in the same way. A field added to Grafica must be copied here too,
// or sorting will lose it.
Grafica* Copia(const Grafica& o)
{
    Grafica* c = new Grafica;
    c->Nombre = o.Nombre;
    c->Captura = o.Captura;
    c->Vista = o.Vista;
    c->Estado = o.Estado;
    c->TrazaHold = o.TrazaHold;
    c->PosicionMarcador = o.PosicionMarcador;
    return c;
}

// Insertion of copies into a new chain: the head test upper-cases both names,
// the walk compares the bytes as they are (so abc goes before ABD, but Abd
// lands between AAA and abc).
template <class Nodo>
Nodo* Ordenar_Cadena(Nodo* primero)
{
    // Each node is replaced by a copy, so pointers to the old nodes are invalid once this returns.
    Nodo* cabeza = nullptr;
    for (Nodo* viejo = primero; viejo;) {
        Nodo* copia = Copia(*viejo);
        if (!cabeza) {
            cabeza = copia;
        } else if (AnsiUpperCase(cabeza->Nombre) > AnsiUpperCase(copia->Nombre)) {
            copia->Siguiente = cabeza;
            cabeza = copia;
        } else {
            Nodo* n = cabeza;
            while (n->Siguiente && n->Siguiente->Nombre < copia->Nombre)
                n = n->Siguiente;
            copia->Siguiente = n->Siguiente;
            n->Siguiente = copia;
        }
        Nodo* siguiente = viejo->Siguiente;
        delete viejo; // its graphs or hold trace now belong to the copy
        viejo = siguiente;
    }
    return cabeza;
}

} // namespace

// Replaces the LOG nodes, but their graphs stay where they are, so Grafica pointers remain valid.
void OrdenarLista(Cabecera& documento) { documento.PrimerLOG = Ordenar_Cadena(documento.PrimerLOG); }

// Replaces the graph nodes, so a stored Grafica pointer must be looked up again afterwards.
void OrdenarGraficas(LOG& log) { log.PrimeraGrafica = Ordenar_Cadena(log.PrimeraGrafica); }

int Numero_LOGs_Cadena(const Cabecera* documento)
{
    int n = 0;
    for (const LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente)
        ++n;
    return n;
}

// Counts the links themselves and does not consult NumeroGraficas, which is kept separately.
int Numero_Graficas_Cadena(const LOG* log)
{
    int n = 0;
    for (const Grafica* g = log ? log->PrimeraGrafica : nullptr; g; g = g->Siguiente)
        ++n;
    return n;
}

// The hold trace is allocated as an array, hence delete[]; a graph without one holds null, which
// is harmless here.
void Liberar_Grafica(Grafica* grafica)
{
    if (!grafica)
        return;
    delete[] grafica->TrazaHold;
    delete grafica;
}

// Frees the LOG with its graphs but does not unlink it, so the caller must take it out of its
// chain first.
void Liberar_LOG(LOG* log)
{
    if (!log)
        return;
    for (Grafica* g = log->PrimeraGrafica; g;) {
        Grafica* siguiente = g->Siguiente;
        Liberar_Grafica(g);
        g = siguiente;
    }
    delete log;
}

void Liberar_Documento(Cabecera* documento)
{
    if (!documento)
        return;
    for (LOG* l = documento->PrimerLOG; l;) {
        // Read before the node is freed, since the link lies inside it.
        LOG* siguiente = l->Siguiente;
        Liberar_LOG(l);
        l = siguiente;
    }
    delete documento;
}
