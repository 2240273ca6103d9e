#pragma once
// The report's tables and page header, filled from the result lists into an
// open document. Each member raises on a table or cell the template lacks.
#include <functional>
#include <string>

#include "ictreport/datos_informe.h"

namespace office {
class WordDocument;
}

namespace ictreport {

// Called once per step of the report, for the progress gauge.
using Paso = std::function<void()>;

AnsiString Corte(const AnsiString& nivel);   // up to its first blank
AnsiString FrecuenciaVA(const AnsiString& frec); // "0.00", '.' whatever the locale

void Sustituir_Texto_Amplis(office::WordDocument& doc, const DatosInforme& d);
void Anhadir_Texto_Amplis(office::WordDocument& doc, const DatosInforme& d, const Paso& paso);
void Sustituir_Texto_Lista_Tomas(office::WordDocument& doc, const DatosInforme& d);
void Anhadir_Texto_Lista_Tomas(office::WordDocument& doc, const DatosInforme& d);
void Sustituir_Texto_Lista_FI(office::WordDocument& doc, const DatosInforme& d);
void Sustituir_Texto_Lista_FI_SAT(office::WordDocument& doc, const DatosInforme& d);
void Anhadir_Texto_Lista_FI(office::WordDocument& doc, const DatosInforme& d);
void Sustituir_Texto_Lista_BER(office::WordDocument& doc, const DatosInforme& d);
void Anhadir_Texto_Lista_BER(office::WordDocument& doc, const DatosInforme& d);
// Company lines of [DATOS EMPRESA] into the page header; the logo, when the
// file exists, anchored in the footer.
void Sustituir_Pie(office::WordDocument& doc, const std::string& configuracion, const std::string& logo);

} // namespace ictreport
