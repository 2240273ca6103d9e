/*
 * Prints the marked graphs of the marked LOGs as one print job, clearing each mark as it goes.
 * Every printed LOG begins on a page of its own with the full heading; its graphs follow downward,
 * and a new page is started when the next would not fit. The vertical position passes from one
 * drawing routine to the next through their return values. Three flags and the number of graphs
 * still to print decide where pages break and which heading a page gets.
 */
#include "graphoutput/impresion.h"

#include <cmath>
#include <memory>

#include "graphoutput/marcas.h"

#include "graphdata/decodificador.h"
#include "platform/vcl/printers.h"

namespace {

// A marked graph under an unmarked LOG is not counted, just as the print loop skips it.
int Graficas_Marcadas(const Cabecera* documento)
{
    int n = 0;
    for (const LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente)
        if (l->Estado == Estado_Para_Imprimir)
            for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
                n += g->Estado == Estado_Para_Imprimir;
    return n;
}

int T(double v) { return int(std::trunc(v)); }

} // namespace

int Marcar_Todo_Para_Imprimir(Cabecera* documento)
{
    Marcar_Documento(documento, Estado_Para_Imprimir);
    return Graficas_Marcadas(documento);
}

// Also clears what Imprimir_Documento leaves marked when it fails partway.
void Desmarcar_Documento(Cabecera* documento) { Marcar_Documento(documento, Estado_En_Documento); }

Resultado_Impresion Imprimir_Documento(TPrinter* impresora, Impresion_Graficas& p, Cabecera* documento,
                                       const Trabajo_Impresion& trabajo)
{
    Resultado_Impresion r;
    const std::int32_t limites[2] = {Limites_Marcador[0], Limites_Marcador[1]};
    // Counted before the walk, because the walk clears the marks it relies on.
    int n = Graficas_Marcadas(documento);
    try {
        impresora->BeginDoc();
        TCanvas* c = impresora->Canvas();
        p.Formato = Calcular_Formato_Pagina(impresora);
        const Formato_Pagina& f = p.Formato;
        auto etiqueta = [&](int pagina) { return p.Textos.Pagina + " " + IntToStr(pagina); };
        int pagina = 0;
        // `fresca`: the page has no graph yet. `inicio`: this LOG's full heading was just printed
        // and no graph has followed. `salto`: the last graph already started a new page.
        bool fresca = true, inicio = false, salto = false;
        int yTop = 0, ySiguiente = 0, yFin = 0;
        for (LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente) {
            if (l->Estado != Estado_Para_Imprimir)
                continue;
            inicio = true;
            // After `salto` an unused page is waiting, and another NewPage would leave it blank.
            if (pagina > 0 && !salto) {
                impresora->NewPage();
                fresca = true;
                ++pagina;
            }
            if (pagina == 0)
                pagina = 1;
            // The fresh page is this LOG's now: a LOG without printed graphs
            // must not leave the next one without its own page.
            salto = false;
            int y = Imprimir_Cabecera_Pagina(c, f, etiqueta(pagina), trabajo.Cabecera);
            y = Imprimir_Datos_Instalador(c, y, f, p.Textos.AnsiDatosInstalador, trabajo.Cabecera);
            yTop = Imprimir_Linea_Etiqueta(c, f, trabajo.Fichero, y, p.Textos.AnsiNombreFichero, trabajo.FechaDescarga);
            y = ImprimirLOG(c, p, yTop, *l, false);
            y = T(y + f.PuntosMMY);
            ySiguiente = Imprimir_Descripcion(c, p, *l, y);
            l->Estado = Estado_En_Documento;
            for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente) {
                if (g->Estado != Estado_Para_Imprimir)
                    continue;
                auto datos = std::make_unique<DatosGrafica>();
                InterpretarDatos(g, *datos, trabajo.TextoNivel);
                g->Estado = Estado_En_Documento;
                int yInicio;
                if (fresca) {
                    fresca = false;
                    // A page that continues a LOG gets the page heading again and ImprimirLOG with
                    // true; the first page goes on below the description.
                    if (!inicio) {
                        yTop = Imprimir_Cabecera_Pagina(c, f, etiqueta(pagina), trabajo.Cabecera);
                        yInicio = T(ImprimirLOG(c, p, yTop, *l, true) + f.PuntosMMY);
                    } else {
                        yInicio = ySiguiente;
                    }
                } else {
                    yInicio = T(yFin + 2 * f.PuntosMMY);
                }
                yFin = ImprimirGrafica(c, p, yInicio, *g, *datos);
                --n;
                Imprimir_Barra_Inferior(c, f, yFin);
                Imprimir_Barras_Laterales(c, f, yTop, yFin);
                inicio = false;
                // AltoBloque is the room the next graph needs. With yFin 4000, PuntosMMY 20,
                // AltoBloque 2500 and a limit of 6500 the sum is 6580, so a page is started. The
                // test on `n` avoids an empty page after the last graph.
                if (yFin + 4 * f.PuntosMMY + f.AltoBloque > f.LimiteContenido && n >= 1) {
                    salto = true;
                    impresora->NewPage();
                    fresca = true;
                    ++pagina;
                } else {
                    salto = false;
                }
            }
        }
        impresora->EndDoc();
        r.Correcto = true;
        r.Paginas = pagina;
    } catch (const std::exception& e) {
        // Drop the half job so that nothing partial is printed and the next run can start.
        if (impresora->Printing)
            impresora->Abort();
        r.Error = e.what();
    }
    // Restored after a failure too, since decoding for print must not change the markers of the
    // graph on show.
    Limites_Marcador[0] = limites[0];
    Limites_Marcador[1] = limites[1];
    return r;
}
