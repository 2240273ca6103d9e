#pragma once
// Trazeo's print run: the LOGs and graphs marked Estado_Para_Imprimir, each LOG
// from a new page, as many graph blocks on a page as fit.
#include <string>

#include "graphdata/documento.h"
#include "graphoutput/bloque_impresion.h"

class TPrinter;

// Marks every LOG and graph of the document for printing; the number of graphs.
int Marcar_Todo_Para_Imprimir(Cabecera* documento);
// Every mark back to 1, as closing the print dialog leaves them.
void Desmarcar_Documento(Cabecera* documento);

struct Trabajo_Impresion {
    AnsiString Fichero;        // the graph window's caption
    AnsiString FechaDescarga;  // the window's download-date label
    AnsiString TextoNivel;     // the name of measurement kind 1, for the decoder
    Datos_Cabecera Cabecera;
};

struct Resultado_Impresion {
    bool Correcto = false;
    int Paginas = 0;
    std::string Error;  // why the job was dropped
};

// Prints on `impresora` (its output already chosen). A failure drops the whole
// job, so no half printout is left, and says why; the marks are as the run left
// them. The marker limits of the graph on show are kept.
Resultado_Impresion Imprimir_Documento(TPrinter* impresora, Impresion_Graficas& p, Cabecera* documento,
                                       const Trabajo_Impresion& trabajo);
