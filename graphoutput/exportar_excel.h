#pragma once
// Trazeo's workbook export: one worksheet with the 512 points of each chosen
// graph and one chart sheet drawing it, written to an .xlsx file and handed to
// the desktop's spreadsheet program.
#include <functional>
#include <string>
#include <vector>

#include "graphdata/decodificador.h"
#include "graphdata/documento.h"
#include "platform/office/excel.h"
#include "platform/vcl/ansistring.h"

// What the chart sheet shows besides the graph: the graph window's texts, the
// program's colours and the user's header data.
struct Entorno_Excel {
    AnsiString TextosFijos[12];                        // [HIJA-GRAFICA] TextosFijos0..11
    AnsiString Terrestre, Satelite;                    // [HIJA-GRAFICA]
    AnsiString FrecVA, FrecCN, NivelVA, NivelCN;       // each with its ":"
    AnsiString GroupBox3_Grafica, GroupBox3_Grafica_cont; // [HIJA-CAPTION]
    AnsiString Titulo_Marcador;                        // the caption of the marker group
    AnsiString TextoNivel;                             // the name of measurement kind 1, for the decoder
    int Paleta[14] = {};                               // 0x00BBGGRR
    AnsiString Empresa[5], Instalador[3];              // the configuration's header lines
    std::string Fichero_Logo;                          // UTF-8 path; may not exist
};

// The graph's hold trace is there and shown.
bool Con_Hold(const Grafica& grafica);

// Level of one sample as a worksheet cell: truncated toward zero.
int Nivel_Celda(std::int16_t nivelReferencia, std::uint8_t muestra, double offsetUnidad);

// The worksheet's name for a graph: LOG name + "_" + graph name without the
// characters a sheet name may not hold; past 23 characters, or when the book
// already has the name (or its chart sheet's), cut to 23 and the counter appended.
AnsiString Nombre_Hoja_Excel(const office::ExcelWorkbook& libro, const office::ExcelSheet* hoja,
                             const AnsiString& log, const AnsiString& grafica, int contador);

// One column of n values downward from `primera`, in one write.
void Escribir_Columna_Numeros(const std::vector<int>& valores, const office::ExcelRange& primera);
void Escribir_Columna_Textos(const std::vector<AnsiString>& textos, const office::ExcelRange& primera);

// Columns A (frequency text), B (level), C (hold level, with `hold`) and the
// cells D1, D256, D511. Points outside the band get frequency 0 in `datos`.
void Rellenar_Hoja_Grafica(office::ExcelWorksheet& hoja, const Grafica& grafica, DatosGrafica& datos, bool hold);

// The chart sheet of one exported graph, after the last chart sheet.
void Crear_Grafico_Excel(office::ExcelWorkbook& libro, const office::ExcelWorksheet& hoja,
                         const AnsiString& nombre, const office::ExcelRange& datos,
                         const office::ExcelRange& categorias, bool hold, const DatosGrafica& dg,
                         const Grafica& grafica, const LOG& log, const Entorno_Excel& entorno);

// One chosen graph: decodes it, fills the next worksheet (`anterior` is the
// previous graph's, for the fourth graph on) and adds its chart sheet.
void Exportar_Grafica_Excel(office::ExcelWorkbook& libro, office::ExcelWorksheet*& anterior, int contador,
                            Grafica& grafica, const LOG& log, const Entorno_Excel& entorno);

enum class Fin_Exportacion {
    Exportado,      // the file is written and shown
    Sin_Graficas,   // nothing was chosen: no file
    Cancelado,      // the user's cancel: no file
    Error,          // a graph's step or the save failed: no file
    Sin_Programa,   // the file is written but no program opens it
};

struct Resultado_Exportacion {
    Fin_Exportacion Fin = Fin_Exportacion::Sin_Graficas;
    int Graficas = 0;     // graphs exported
    std::string Detalle;  // the failure's text, for the log
};

// The message the graph window shows at the end: the slot of Textos_Mensajes
// (-1: none), the slot of Titulos_Mensajes, the warning icon (else information),
// and whether the window's caption and the continuation slot follow the text.
struct Mensaje_Exportacion {
    int Slot = -1;
    int Titulo = 0;
    bool Aviso = false;
    bool ConCaption = false;
    int Continuacion = -1;
};
Mensaje_Exportacion Mensaje_Fin_Exportacion(Fin_Exportacion fin);

// What the window does during the walk.
struct Seguimiento_Exportacion {
    // Once before the walk and before each visited graph: run the pending window
    // messages and advance the gauge.
    std::function<void()> Paso;
    // The user's cancel request.
    std::function<bool()> Cancelado;
    // Hands the saved file to the user; false when nothing opens it.
    std::function<bool(const std::string&)> Mostrar;
};

// Exports every graph marked Estado_Para_Excel inside a LOG so marked, in
// document order, into `fichero`. Every mark is 1 afterwards, and the marker
// limits of the graph on show are kept.
Resultado_Exportacion Exportar_Documento(Cabecera* documento, const Entorno_Excel& entorno,
                                         const std::string& fichero, const Seguimiento_Exportacion& seguimiento);
