/*
 * Builds the two inputs the export and print tests share. Entorno fills the Excel settings with
 * numbered texts and distinct colours, so a wrong index shows up in the output. Crear_Grafica
 * turns a Datos_Grafica into a new graph with a predictable ramp as its trace.
 */
#include "tests/graphoutput/graphoutput_fixture.h"

#include "platform/vcl/sysutils.h"
#include "tests/graphdata/graficas_fixture.h"

namespace gotest {

Entorno_Excel Entorno()
{
    Entorno_Excel e;
    for (int i = 0; i < 12; ++i)
        e.TextosFijos[i] = "T" + IntToStr(i);
    e.Terrestre = "Terrestre";
    e.Satelite = "Satelite";
    e.FrecVA = "Frec. V/A:";
    e.FrecCN = "Frec. C/N:";
    e.NivelVA = "Nivel V/A:";
    e.NivelCN = "Nivel C/N:";
    e.GroupBox3_Grafica = "Grafica";
    e.GroupBox3_Grafica_cont = "del TZEO";
    e.Titulo_Marcador = "Marcador:";
    e.TextoNivel = "Nivel";
    for (int i = 0; i < 14; ++i)
        e.Paleta[i] = Color_Paleta(i);
    for (int k = 0; k < 5; ++k)
        e.Empresa[k] = "Empresa " + IntToStr(k + 1);
    for (int k = 0; k < 3; ++k)
        e.Instalador[k] = "Instalador " + IntToStr(k + 1);
    return e;
}

Grafica* Crear_Grafica(const std::string& nombre, const Datos_Grafica& d)
{
    Grafica* g = gdtest::Nueva_Grafica(nombre, d.tipo);
    Captura_Grafica& c = g->Captura;
    c.Span = d.span;
    c.Sintonia = d.sintonia;
    c.Unidad = d.unidad;
    c.NivelReferencia = d.referencia;
    c.TipoMedida = d.medida;
    for (int i = 0; i < 4; ++i)
        c.Valores[i] = d.valores[i];
    c.Dia = 0x07, c.Mes = 0x03, c.Anho = 0x08, c.Hora = 0x09, c.Minuto = 0x05;
    for (int i = 0; i < Puntos_Traza; ++i)
        c.Traza[i] = std::uint8_t(i % 200);
    // Only a graph that comes with a hold buffer gets a second ramp. At sample 150 it holds 50
    // against 150 in the main trace, so the two can be told apart.
    if (g->TrazaHold) {
        for (int i = 0; i < Puntos_Traza; ++i)
            g->TrazaHold[i] = std::uint8_t(i % 100);
        g->Vista = "con";
    }
    // Comes after the hold default, so a view given by the test wins over "con".
    if (d.vista)
        g->Vista = d.vista;
    g->Estado = Estado_Para_Excel;
    return g;
}

} // namespace gotest
