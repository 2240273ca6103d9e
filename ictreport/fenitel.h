#pragma once
// The XML export for the installers' federation: a terrestrial file, then a
// second file with the satellite results, or the IF band without satellite.
#include <string>

#include "ictreport/datos_informe.h"

class TSaveDialog;

namespace ictreport {

// The files' bytes: UTF-8, lines indented with TABs and ended with CR LF.
std::string XmlTerrestre(const DatosInforme& d);
std::string XmlSegundo(const DatosInforme& d);

// The whole command: notices, SaveDialog2 for each file, overwrite questions,
// the final message. A file that cannot be written is reported and ends it.
void ExportarFenitel(const DatosInforme& d, TSaveDialog* SaveDialog2);

// Writes bytes to path through a temporary file beside it, flushed to disk, and
// a rename, so a failure (a full disk too) leaves the target as it was; a
// replaced file keeps its mode. False when it could not.
bool EscribirFicheroSeguro(const std::string& path, const std::string& bytes);

} // namespace ictreport
