/*
 * Walks the document's LOG and graph lists, turns the graphs marked for Excel into worksheets with
 * a chart sheet each, and saves the book once the walk has ended without error or cancel. For one
 * graph the path is decode, pick a worksheet, name it, fill its columns, then draw the chart from
 * those cells. The count of graphs exported so far doubles as the zero-based number that selects
 * the worksheet and makes names unique. The marks in the document and the global Limites_Marcador
 * are shared with other code, so both are put back before the result is decided.
 */
#include "graphoutput/exportar_excel.h"

#include <cmath>
#include <memory>

#include "graphoutput/marcas.h"

#include "platform/vcl/sysutils.h"

using namespace office;

bool Con_Hold(const Grafica& grafica) { return grafica.Vista == "con" && grafica.TrazaHold != nullptr; }

int Nivel_Celda(std::int16_t nivelReferencia, std::uint8_t muestra, double offsetUnidad)
{
    // Sample 0 lies at the reference level and each further step lies 0.312 lower. With reference
    // -20, sample 100 and offset 0 the sum is -51.2, and the cell gets -51.
    return int(std::trunc(nivelReferencia - 60 * 0.0052 * muestra + offsetUnidad));
}

namespace {

// The book has `nombre` for another sheet, or the chart sheet's name is taken.
bool Nombre_Ocupado(const ExcelWorkbook& libro, const ExcelSheet* hoja, const AnsiString& nombre)
{
    return !SheetNameProblem(libro, hoja, nombre).empty() || !SheetNameProblem(libro, nullptr, "GRAPH_" + nombre).empty();
}

} // namespace

AnsiString Nombre_Hoja_Excel(const ExcelWorkbook& libro, const ExcelSheet* hoja, const AnsiString& log,
                             const AnsiString& grafica, int contador)
{
    const AnsiString completo = log + "_" + grafica;
    std::string limpio;
    // Forbidden characters are dropped, not replaced, so "A/B" and "AB" give the same text; the
    // counter below tells them apart.
    for (char c : completo.str())
        if (std::string_view("/*[]\\:?").find(c) == std::string_view::npos)
            limpio += c;
    // Excel refuses an apostrophe at either end.
    while (!limpio.empty() && limpio.front() == '\'')
        limpio.erase(0, 1);
    while (!limpio.empty() && limpio.back() == '\'')
        limpio.pop_back();
    AnsiString nombre = limpio;
    // Excel allows 31 characters in a sheet name: "GRAPH_" takes 6, the cut name 23, and that
    // leaves two digits for the counter.
    if (nombre.Length() > 23 || Nombre_Ocupado(libro, hoja, nombre))
        nombre = nombre.SubString(1, 23) + IntToStr(contador);
    return nombre;
}

void Escribir_Columna_Numeros(const std::vector<int>& valores, const ExcelRange& primera)
{
    primera.Resize(int(valores.size()), 1).SetValues(valores);
}

void Escribir_Columna_Textos(const std::vector<AnsiString>& textos, const ExcelRange& primera)
{
    primera.Resize(int(textos.size()), 1).SetValues(textos);
}

void Rellenar_Hoja_Grafica(ExcelWorksheet& hoja, const Grafica& grafica, DatosGrafica& datos, bool hold)
{
    const Captura_Grafica& c = grafica.Captura;
    std::vector<AnsiString> frecuencias(Puntos_Traza);
    std::vector<int> niveles(Puntos_Traza), nivelesHold(Puntos_Traza);
    for (int i = 0; i < Puntos_Traza; ++i) {
        niveles[i] = Nivel_Celda(c.NivelReferencia, c.Traza[i], datos.OffsetUnidad);
        // A reference on purpose: a point outside the band is zeroed in `datos` itself, so the D
        // cells written after the loop show 0 for it too. The chart's marker texts read other rows
        // of Puntos and are not affected.
        double& f = datos.Puntos[0][i];
        if (f < datos.FrecuenciaInicial || f > datos.FrecuenciaFinal) {
            frecuencias[i] = "0";
            f = 0;
        } else {
            frecuencias[i] = FormatFloat("0.00", f);
        }
        if (hold)
            nivelesHold[i] = Nivel_Celda(c.NivelReferencia, grafica.TrazaHold[i], datos.OffsetUnidad);
    }
    Escribir_Columna_Numeros(niveles, hoja.Range("B1"));
    Escribir_Columna_Textos(frecuencias, hoja.Range("A1"));
    if (hold)
        Escribir_Columna_Numeros(nivelesHold, hoja.Range("C1"));
    hoja.Cells(1, 4).SetValue(datos.Puntos[0][0]);
    hoja.Cells(256, 4).SetValue(datos.Puntos[0][256]);
    hoja.Cells(511, 4).SetValue(datos.Puntos[0][511]);
}

namespace {

} // namespace

void Exportar_Grafica_Excel(ExcelWorkbook& libro, ExcelWorksheet*& anterior, int contador, Grafica& g, const LOG& l,
                            const Entorno_Excel& entorno)
{
    const bool hold = Con_Hold(g); // before the decoding, which may change the view
    auto datos = std::make_unique<DatosGrafica>();
    InterpretarDatos(&g, *datos, entorno.TextoNivel);
    // Counters 0, 1 and 2 use Worksheets(1) to (3), which the new book must already have. From 3
    // on a sheet is added after `anterior`, which the earlier calls have set by then.
    ExcelWorksheet& hoja = contador < 3 ? libro.Worksheets(contador + 1) : libro.AddWorksheet(*anterior);
    anterior = &hoja;
    // The name has to be set before the chart is made, because the chart sheet takes its own name
    // from hoja.Name().
    hoja.SetName(Nombre_Hoja_Excel(libro, &hoja, l.Nombre, g.Nombre, contador));
    Rellenar_Hoja_Grafica(hoja, g, *datos, hold);
    // Two columns make two series, level and hold. The ranges stop at row 511, which matches the
    // last point that grafico_excel.cpp will put a symbol on.
    const ExcelRange datosGrafico = hoja.Range(hold ? "B1:C511" : "B1:B511");
    const ExcelRange categorias = hoja.Range("A1:A511");
    Crear_Grafico_Excel(libro, hoja, hoja.Name(), datosGrafico, categorias, hold, *datos, g, l, entorno);
}

Resultado_Exportacion Exportar_Documento(Cabecera* documento, const Entorno_Excel& entorno, const std::string& fichero,
                                         const Seguimiento_Exportacion& seguimiento)
{
    Resultado_Exportacion r;
    // Both callbacks may be empty: then nothing is pumped and nothing is ever cancelled.
    auto paso = [&] { if (seguimiento.Paso) seguimiento.Paso(); };
    auto cancelado = [&] { return seguimiento.Cancelado && seguimiento.Cancelado(); };
    // The graph on show keeps its marker range whatever the export decodes.
    const std::int32_t limites[2] = {Limites_Marcador[0], Limites_Marcador[1]};

    ExcelWorkbook libro;
    paso();
    bool cancelar = false, error = false;
    ExcelWorksheet* anterior = nullptr;
    try {
        for (LOG* l = documento ? documento->PrimerLOG : nullptr; l && !cancelar; l = l->Siguiente) {
            for (Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente) {
                // The step comes before the cancel question, so a click handled while the messages
                // run stops the export before this graph. It runs for unmarked graphs as well,
                // which keeps the gauge moving through the whole tree.
                paso();
                const bool pedido = cancelado();
                if (l->Estado == Estado_Para_Excel && g->Estado == Estado_Para_Excel && !pedido) {
                    // r.Graficas is passed before it is raised, so the first graph gets counter 0.
                    Exportar_Grafica_Excel(libro, anterior, r.Graficas, *g, *l, entorno);
                    ++r.Graficas;
                    g->Estado = Estado_En_Documento;
                } else if (pedido) {
                    // The break leaves only this LOG's graphs; the flag ends the outer loop.
                    cancelar = true;
                    break;
                }
            }
            l->Estado = Estado_En_Documento;
        }
    } catch (const std::exception& e) {
        error = true;
        r.Detalle = e.what();
    }
    // A cancel or an exception leaves marks behind in the LOGs not reached, so the whole document
    // is reset here whatever happened.
    Marcar_Documento(documento, Estado_En_Documento);
    Limites_Marcador[0] = limites[0];
    Limites_Marcador[1] = limites[1];

    // A cancel pressed during the last graph is a cancel all the same.
    if (!error && cancelado())
        cancelar = true;
    // The order decides the result: an error wins over a cancel, and a cancel wins over an empty
    // choice.
    if (error) {
        r.Fin = Fin_Exportacion::Error;
    } else if (cancelar) {
        r.Fin = Fin_Exportacion::Cancelado;
    } else if (r.Graficas == 0) {
        r.Fin = Fin_Exportacion::Sin_Graficas;
    } else {
        try {
            // At least one graph was exported on this path, so chart 1 exists. Activating it makes
            // the saved book open on the first chart.
            libro.Charts(1).Activate();
            libro.SaveAs(fichero);
        } catch (const std::exception& e) {
            r.Fin = Fin_Exportacion::Error;
            r.Detalle = e.what();
            // Leaves before Mostrar, so a file that failed to save is not handed to the user.
            return r;
        }
        // Without a Mostrar callback the saved file counts as shown.
        const bool mostrado = seguimiento.Mostrar ? seguimiento.Mostrar(fichero) : true;
        r.Fin = mostrado ? Fin_Exportacion::Exportado : Fin_Exportacion::Sin_Programa;
    }
    return r;
}

Mensaje_Exportacion Mensaje_Fin_Exportacion(Fin_Exportacion fin)
{
    switch (fin) {
    case Fin_Exportacion::Exportado:
        // Message 31, then the window's caption, then message 32.
        return {31, 0, false, true, 32};
    case Fin_Exportacion::Cancelado:
        return {30, 0, false, true, -1};
    case Fin_Exportacion::Error:
        return {34, 2, true, false, -1};
    case Fin_Exportacion::Sin_Programa:
        // The workbook is saved but no spreadsheet program takes it.
        return {29, 2, true, false, -1};
    case Fin_Exportacion::Sin_Graficas:
        // Falls to the default message, whose Slot of -1 means that nothing is shown.
        break;
    }
    return {};
}
