#include "tests/graphdata/graficas_fixture.h"

namespace gdtest {

Grafica* Nueva_Grafica(const std::string& nombre, std::uint8_t tipo)
{
    Grafica* g = new Grafica;
    g->Nombre = nombre;
    g->Vista = nombre;
    g->Captura.Tipo = tipo;
    if (Tiene_Traza_Hold(tipo))
        g->TrazaHold = new std::uint8_t[Puntos_Traza]();
    return g;
}

Grafica* Agregar_Grafica(LOG& log, Grafica* g)
{
    Grafica** fin = &log.PrimeraGrafica;
    while (*fin)
        fin = &(*fin)->Siguiente;
    *fin = g;
    ++log.NumeroGraficas;
    return g;
}

LOG* Agregar_LOG(Cabecera& doc, const std::string& nombre, int estado)
{
    LOG** fin = &doc.PrimerLOG;
    while (*fin)
        fin = &(*fin)->Siguiente;
    LOG* l = *fin = new LOG;
    l->Nombre = nombre;
    l->Reservado = nombre;
    l->Estado = estado;
    for (AnsiString& d : l->Descripcion)
        d = "\n";
    return l;
}

std::vector<std::string> Nombres_LOGs(const Cabecera& doc)
{
    std::vector<std::string> v;
    for (const LOG* l = doc.PrimerLOG; l; l = l->Siguiente)
        v.push_back(l->Nombre.str());
    return v;
}

std::vector<std::string> Nombres_Graficas(const LOG& log)
{
    std::vector<std::string> v;
    for (const Grafica* g = log.PrimeraGrafica; g; g = g->Siguiente)
        v.push_back(g->Nombre.str());
    return v;
}

} // namespace gdtest
