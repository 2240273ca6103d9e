/*
 * Runs the two report commands, one saving the Word report and one printing it. Each settles first
 * what could make the work pointless, the target name or the printer, then disables the main
 * window, shows a progress window and opens the template chosen from the measurement data.
 * Construir_Informe fills that document for both, so a change there reaches the saved and the
 * printed report alike. Everything runs in the calling thread, and the windows repaint only where
 * messages are pumped. Exceptions from the build end in a message box after the progress window is
 * closed.
 */
#include "ictreport/informe_word.h"

#include <chrono>
#include <filesystem>

#include "ictreport/ventana_informe.h"
#include "platform/office/desktop.h"
#include "platform/office/office_error.h"
#include "platform/office/word.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/win/sys.h"

namespace fs = std::filesystem;

namespace ictreport {

namespace {

const char* const kError = "Se ha producido un error en la generación del informe Word®";
// The report is saved; without a word processor that shows windows nothing can open it.
const char* const kSinPrograma =
    "El informe se ha guardado, pero no hay ningún programa instalado que pueda abrirlo (por ejemplo "
    "LibreOffice Writer).";
const char* const kSinImpresora = "No se puede imprimir el informe Word®: no hay ninguna impresora configurada.";

// A pause that keeps the program's windows painted.
void Pausa(int ms)
{
    // The steady clock keeps the wait right when the system time is changed meanwhile.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The test comes last, so a pause of 0 ms still handles the pending messages once, without
    // sleeping.
    do {
        Application->ProcessMessages();
        if (ms > 0)
            Sleep(10);
    } while (std::chrono::steady_clock::now() < fin);
}

// While a run lasts the main window and its measurement windows take no input:
// closing the window whose lists the run reads would pull them from under it.
class Ocupado {
public:
    // A null form is accepted and makes the object do nothing.
    explicit Ocupado(TForm* f) : f_(f)
    {
        if (f_) {
            // The earlier state is kept because the form may already have been disabled; the
            // destructor puts back that state rather than plain true.
            antes_ = f_->Enabled;
            f_->Enabled = false;
        }
    }
    ~Ocupado()
    {
        if (f_)
            f_->Enabled = antes_;
    }

private:
    TForm* f_;
    bool antes_ = true;
};

TVentanaInforme* CrearVentana(TForm* principal, bool imprimiendo)
{
    auto* v = new TVentanaInforme(principal);
    v->Name = "DescargaWord1";
    v->Caption = "Generando informe Word®...";
    v->CGauge1->Progress = 0;
    v->Label1->Visible = !imprimiendo;
    v->Label3->Visible = imprimiendo;
    // Shown non-modally, so the call returns and the run goes on; the message pump after it lets
    // the window paint before the long work starts.
    v->Show();
    Application->ProcessMessages();
    return v;
}

// Takes the pointer by reference and nulls it, so a second call is harmless. That happens when
// SaveAs throws: the window is already closed and the handler calls this again.
void CerrarVentana(TVentanaInforme*& v)
{
    if (v)
        v->Close();
    v = nullptr;
    Application->ProcessMessages();
}

bool MismoFichero(const std::string& a, const std::string& b)
{
    // With an error code the file queries report failure as false instead of throwing; a path that
    // can't be examined counts as a different file.
    std::error_code ec;
    // Compares the files themselves, not their names, so another spelling of the path or a link to
    // the same file also matches.
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

bool EsPlantilla(const std::string& destino, const std::string& carpeta)
{
    // All six templates are checked, not just the one this run would open.
    for (const char* base : {"Plantilla_ICT_Ter", "Plantilla_ICT_Ter_2", "Plantilla_ICT_Sat", "Plantilla_ICT_Sat_2",
                             "Plantilla_TDT", "Plantilla_TDT_2"})
        if (MismoFichero(destino, carpeta + base + ".docx"))
            return true;
    return false;
}

// The target-file dialog; empty when the user cancelled.
std::string PedirDestino(TSaveDialog* dlg, const std::string& carpeta)
{
    // Repeats until the user cancels or a usable name is found; refusing to replace a file leads
    // back to the dialog.
    for (;;) {
        dlg->Title = "¿Dónde desea guardar el fichero generado?";
        dlg->Filter = "Documento Word (*.docx)|*.DOCX";
        dlg->DefaultExt = "docx";
        if (!dlg->Execute())
            return "";
        const std::string destino = dlg->FileName;
        if (destino.empty())
            return "";
        std::error_code ec;
        // A new name needs no further question and is returned at once.
        if (!fs::exists(destino, ec))
            return destino;
        // A template is never overwritten: it is as good as open.
        if (office::IsDocumentOpenElsewhere(destino) || EsPlantilla(destino, carpeta)) {
            Application->MessageBox("No se puede dar a un archivo el nombre de un archivo ya abierto.\n"
                                    "Por favor, introduzca otro nombre",
                                    "Aviso", MB_YESNOCANCEL | MB_ICONINFORMATION);
            continue;
        }
        if (Application->MessageBox("Ya existe un archivo con ese nombre.\n¿Desea sustituirlo?", "Aviso",
                                    MB_YESNO | MB_ICONINFORMATION) == IDYES)
            return destino;
    }
}

} // namespace

std::string NombrePlantilla(const DatosInforme& d)
{
    // The report type wins over satellite reception: type 1 takes the TDT template even when
    // Satelite is true.
    const char* base = d.TipoInforme == 1 ? "Plantilla_TDT" : d.Satelite ? "Plantilla_ICT_Sat" : "Plantilla_ICT_Ter";
    // Five or more branches need the "_2" variant: type 0 with Satelite and 5 branches gives
    // "Plantilla_ICT_Sat_2.docx", with 4 branches "Plantilla_ICT_Sat.docx".
    return std::string(base) + (d.NumRamales >= 5 ? "_2" : "") + ".docx";
}

void Construir_Informe(office::WordDocument& doc, const DatosInforme& d, const RutasInforme& rutas, const Paso& paso)
{
    Sustituir_Texto_Amplis(doc, d);
    paso();
    Sustituir_Texto_Lista_Tomas(doc, d);
    paso();
    if (d.Satelite)
        Sustituir_Texto_Lista_FI_SAT(doc, d);
    else
        Sustituir_Texto_Lista_FI(doc, d);
    paso();
    Sustituir_Texto_Lista_BER(doc, d);
    paso();
    // Gets paso itself and reports its own progress, so no call follows it here.
    Anhadir_Texto_Amplis(doc, d, paso);
    Anhadir_Texto_Lista_Tomas(doc, d);
    paso();
    Anhadir_Texto_Lista_FI(doc, d);
    paso();
    Anhadir_Texto_Lista_BER(doc, d);
    paso();
    Sustituir_Pie(doc, rutas.Configuracion, rutas.Logo);
}

void GenerarInformeWord(const DatosInforme& d, const RutasInforme& rutas, TSaveDialog* SaveDialog1, TForm* principal,
                        const OpcionesInforme& o)
{
    const std::string destino = PedirDestino(SaveDialog1, rutas.CarpetaPrograma);
    if (destino.empty())
        return;
    // Created after the file dialog and held until the function returns, so the main window stays
    // disabled through the closing messages too.
    Ocupado ocupado(principal);
    // Declared outside the try block so that the handlers can close it.
    TVentanaInforme* ventana = nullptr;
    try {
        ventana = CrearVentana(principal, false);
        Pausa(o.PausaInicio);
        auto doc = office::WordDocument::Open(rutas.CarpetaPrograma + NombrePlantilla(d));
        ventana->Avanzar();
        Pausa(o.PausaPlantilla);
        ventana->Avanzar();
        // The lambda reads ventana through a reference, so the window must stay open until the
        // build returns.
        Construir_Informe(*doc, d, rutas, [&] { ventana->Avanzar(); });
        CerrarVentana(ventana);
        // Written once, complete: a failed run leaves the target as it was.
        doc->SaveAs(destino);
    } catch (const std::exception&) {
        CerrarVentana(ventana);
        ShowMessage(kError);
        return;
    }
    Pausa(o.PausaFinal);
    ShowMessage("Se ha generado el informe en Word®");
    // A caller's Mostrar replaces the default opener; if either returns false, the saved report
    // stays and the user is only told that nothing could open it.
    if (!(o.Mostrar ? o.Mostrar : office::ShowToUser)(destino))
        ShowMessage(kSinPrograma);
}

void ImprimirInformeWord(const DatosInforme& d, const RutasInforme& rutas, TForm* principal,
                         const OpcionesInforme& o)
{
    // Asked first: the report and its conversion take half a minute for nothing.
    const AnsiString sinImpresora = office::NoDefaultPrinter();
    // The text is both the test and the explanation: empty means printing can go ahead, otherwise
    // it is shown under the general message.
    if (!sinImpresora.IsEmpty()) {
        ShowMessage(AnsiString(kSinImpresora) + "\n" + sinImpresora);
        return;
    }
    Ocupado ocupado(principal);
    TVentanaInforme* ventana = nullptr;
    try {
        ventana = CrearVentana(principal, true);
        Pausa(o.PausaInicio);
        auto doc = office::WordDocument::Open(rutas.CarpetaPrograma + NombrePlantilla(d));
        ventana->Avanzar();
        ventana->Avanzar();
        Application->ProcessMessages();
        ventana->Avanzar();
        Construir_Informe(*doc, d, rutas, [&] { ventana->Avanzar(); });
        // The print copy lives in a private folder of the print job, never
        // beside the program.
        doc->PrintOut();
        ventana->CGauge1->Progress = 100;
        Pausa(o.PausaImpresion);
        ventana->Label1->Visible = false;
        ventana->Panel1->Visible = false;
        ventana->Label2->Visible = true;
        ventana->Label3->Visible = true;
        CerrarVentana(ventana);
        // The print tools run with time-outs, so this wait ends.
        while (doc->BackgroundPrintingStatus() > 0)
            Pausa(50);
        Screen->Cursor = crDefault;
    } catch (const office::EOfficePrint& e) {
        // The report was made; the user needs the printing system's own reason.
        CerrarVentana(ventana);
        Screen->Cursor = crDefault;
        ShowMessage(AnsiString(kError) + "\n" + e.Reason());
    } catch (const std::exception&) {
        CerrarVentana(ventana);
        Screen->Cursor = crDefault;
        ShowMessage(kError);
    }
}

} // namespace ictreport
