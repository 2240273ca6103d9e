#pragma once
// The Word report of a measurement window (saved under a name the user picks)
// and its printing. Both build the document in memory from a template beside
// the program; a run that fails writes nothing under the user's name.
#include <functional>
#include <memory>
#include <string>

#include "ictreport/datos_informe.h"
#include "ictreport/tablas_informe.h"

class TForm;
class TSaveDialog;

namespace office {
class WordDocument;
}

namespace ictreport {

struct RutasInforme {
    std::string CarpetaPrograma;  // where the templates are, with the final separator
    std::string Configuracion;    // Configuracion.ini of the suite
    std::string Logo;             // ArchivoLOGO.BMP of the suite
};

struct OpcionesInforme {
    // Pauses of the run, in ms, during which the windows keep being painted.
    int PausaInicio = 3000, PausaPlantilla = 1000, PausaFinal = 1000, PausaImpresion = 2000;
    // Opens the finished report for the user; returns false when nothing took it.
    std::function<bool(const std::string&)> Mostrar;
};

// "Plantilla_ICT_Ter.docx" ... by report type, satellite reception and branches.
std::string NombrePlantilla(const DatosInforme& d);

// Steps 5 to 10 of a run: every table and the page header, one paso per step.
void Construir_Informe(office::WordDocument& doc, const DatosInforme& d, const RutasInforme& rutas,
                       const Paso& paso);

// BotonWordClick: asks for the target in SaveDialog1, builds and saves.
void GenerarInformeWord(const DatosInforme& d, const RutasInforme& rutas, TSaveDialog* SaveDialog1,
                        TForm* principal, const OpcionesInforme& o = {});
// BotonImprimirClick: builds the same report and prints it; nothing is kept.
void ImprimirInformeWord(const DatosInforme& d, const RutasInforme& rutas, TForm* principal,
                         const OpcionesInforme& o = {});

} // namespace ictreport
