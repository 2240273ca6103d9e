/*
 * Builds graph documents in memory for the tests: a Cabecera heads a chain of LOGs, and every LOG
 * heads its own chain of graphs. New nodes go to the tail, so the order of the calls is the order
 * in the chain. Two functions flatten the chains into names for comparison, and two more convert
 * between a file's bytes and its decoded lines. A global test environment creates the reference
 * tables before the first test.
 */
#include "tests/graphdata/graficas_fixture.h"

#include "graphdata/fichero_graficas.h"
#include "meter/codec.h"
#include "tables/tablas_referencia.h"

#include <gtest/gtest.h>

namespace gdtest {

namespace {
// Trazeo's instance of the reference tables, as the program builds it at start-up.
class Entorno_Tablas : public ::testing::Environment {
    void SetUp() override { Crear_Tablas_Referencia(Revision_Tablas::Trazeo); }
    void TearDown() override { Destruir_Tablas_Referencia(); }
};
// Runs during static initialisation, before RUN_ALL_TESTS, as gtest requires. gtest takes
// ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const entorno = ::testing::AddGlobalTestEnvironment(new Entorno_Tablas);
} // namespace

Grafica* Nueva_Grafica(const std::string& nombre, std::uint8_t tipo)
{
    Grafica* g = new Grafica;
    g->Nombre = nombre;
    g->Vista = nombre;
    g->Captura.Tipo = tipo;
    // The trailing () zero-fills the hold trace. Code that writes to TrazaHold must pick a kind
    // for which Tiene_Traza_Hold is true.
    if (Tiene_Traza_Hold(tipo))
        g->TrazaHold = new std::uint8_t[Puntos_Traza]();
    return g;
}

Grafica* Agregar_Grafica(LOG& log, Grafica* g)
{
    // fin points at the link to fill, not at a node, so an empty chain needs no special case. g's
    // own Siguiente is left alone: pass a single graph, because the count grows by one.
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
    // Lines start in the "\n" form of empty; Documento_Muestra sets one to "" to cover the other
    // form.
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

namespace {

// Bytes hold two decimal digits as hex nibbles: 0x59 is minute 59, 0x31 is day 31. Minutes come
// first.
void Fecha(Captura_Grafica& c, std::uint8_t min, std::uint8_t hora, std::uint8_t dia, std::uint8_t mes, std::uint8_t anho)
{
    c.Minuto = min, c.Hora = hora, c.Dia = dia, c.Mes = mes, c.Anho = anho;
}

} // namespace

Cabecera* Documento_Muestra()
{
    Cabecera* doc = new Cabecera;
    doc->FechaDescarga = "07/03/2008";
    doc->HoraDescarga = "09:41h";

    LOG* zeta = Agregar_LOG(*doc, "Zeta");
    zeta->Descripcion[0] = "Antena";
    zeta->Descripcion[2] = "";
    Grafica* hold = Agregar_Grafica(*zeta, Nueva_Grafica("Hold", 3));
    Captura_Grafica& h = hold->Captura;
    h.Filtro = 2, h.Span = 8, h.Unidad = 1, h.Reservado = 0x7F, h.Sintonia = 9000;
    Copiar_Campo_Texto(h.Plan, "-");
    Copiar_Campo_Texto(h.Canal, "-");
    h.NivelReferencia = 87, h.TipoMedida = 2;
    Fecha(h, 0x59, 0x09, 0x07, 0x03, 0x08);
    h.Valores[0] = 9010, h.Valores[1] = 700, h.Valores[2] = 455, h.Valores[3] = 65535;
    // One trace climbs 0, 1, 2 while the hold falls 255, 254, 253. They differ at every point, so
    // mixing them up shows.
    for (int i = 0; i < Puntos_Traza; ++i) {
        h.Traza[i] = std::uint8_t(i);
        hold->TrazaHold[i] = std::uint8_t(255 - i);
    }
    Grafica* scr = Agregar_Grafica(*zeta, Nueva_Grafica("Scr", 0x50));
    Captura_Grafica& s = scr->Captura;
    s.Span = 4095, s.Sintonia = 12000, s.NivelReferencia = -12, s.TipoMedida = 0;
    Copiar_Campo_Texto(s.Plan, "-");
    Copiar_Campo_Texto(s.Canal, "-");
    Fecha(s, 0x00, 0x23, 0x31, 0x12, 0x99);
    s.Valores[0] = 11900, s.Valores[2] = 300;
    // A sawtooth: 0, 30, 60 up to 180, then 0 again at i = 7.
    for (int i = 0; i < Puntos_Traza; ++i)
        s.Traza[i] = std::uint8_t(i % 7 * 30);

    LOG* alfa = Agregar_LOG(*doc, "Alfa\xF1o");
    // Byte 0x80 is the euro sign in CP1252 but a control code in Latin-1, so it tells the two
    // encodings apart.
    alfa->Descripcion[1] = "L\xEDnea \x80 2";
    Grafica* canal = Agregar_Grafica(*alfa, Nueva_Grafica("Canal", 9));
    Captura_Grafica& c = canal->Captura;
    c.Filtro = 1, c.Span = 48, c.Sintonia = 9425, c.NivelReferencia = 70, c.TipoMedida = 5;
    Copiar_Campo_Texto(c.Plan, "CCIR");
    Copiar_Campo_Texto(c.Canal, "E21");
    Fecha(c, 0x30, 0x10, 0x01, 0x01, 0x10);
    c.Valores[0] = 80, c.Valores[2] = 612;
    Grafica* sat = Agregar_Grafica(*alfa, Nueva_Grafica("Sat\xE9lite", 10));
    Captura_Grafica& t = sat->Captura;
    t.Filtro = 3, t.Span = 100, t.Sintonia = 15000, t.NivelReferencia = 95, t.TipoMedida = 7;
    Copiar_Campo_Texto(t.Plan, "BADR 26\xBA");
    Copiar_Campo_Texto(t.Canal, "12");
    Fecha(t, 0x05, 0x08, 0x28, 0x02, 0x09);
    t.Valores[0] = 360, t.Valores[1] = 14900, t.Valores[2] = 651, t.Valores[3] = 104;
    for (int i = 0; i < Puntos_Traza; ++i)
        sat->TrazaHold[i] = std::uint8_t(i / 2);
    return doc;
}

std::vector<std::string> Lineas_Fichero(const std::string& bytes)
{
    std::vector<std::string> v;
    std::size_t inicio = 0;
    // Bytes after the last line feed are dropped: "a\nb" gives just "a". Empty lines are kept.
    for (std::size_t lf; (lf = bytes.find('\n', inicio)) != std::string::npos; inicio = lf + 1)
        v.push_back(Decodificar_Texto(bytes.substr(inicio, lf - inicio)).str());
    return v;
}

std::string Fichero_De_Lineas(const std::vector<std::string>& lineas)
{
    std::string out;
    for (const std::string& l : lineas)
        Escribir_Linea_Codificada(l, out);
    return out;
}

} // namespace gdtest
