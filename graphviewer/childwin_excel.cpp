// The graph window's Excel command: the notice, the choice, the export with its
// progress window and the closing message.
#include <filesystem>

#include "common/configuracion.h"
#include "common/rutas.h"
#include "common/textos.h"
#include "graphoutput/dialogos_excel.h"
#include "graphoutput/exportar_ventana.h"
#include "graphoutput/marcas.h"
#include "graphoutput/ventana_excel.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "platform/vcl/cp1252.h"

TVentanaExcel* VentanaExcel = nullptr;
TVentana_AvisoExcel* Ventana_AvisoExcel = nullptr;

Textos_Ventana_Excel Leer_Textos_Ventana_Excel(const std::string& fichero)
{
    auto c = [&](const char* clave) { return Leer_Texto(fichero, "VENTANAEXCEL-CAPTION", clave); };
    auto h = [&](const char* clave) { return Leer_Texto(fichero, "VENTANAEXCEL-HINT", clave); };
    return {c("Ventana"), c("Label1"), c("Label2"), c("Label3"), c("Label4"), c("ComboBox1_0"), c("ComboBox1_1"),
            c("BotonAceptar"), c("BotonCancelar"), h("ListaExcel"), h("BotonAceptar")};
}

// Makes the two Excel windows at the first call; later calls keep the existing ones.
// BotonExcelClick calls it before touching either pointer. The texts are read from the language
// file at each call but used only for a window that is still to be made.
void Crear_Ventanas_Excel(TComponent* owner)
{
    const Textos_Ventana_Excel textos = Leer_Textos_Ventana_Excel(Fichero_Idioma);
    if (!VentanaExcel)
        VentanaExcel = new TVentanaExcel(owner, textos);
    if (!Ventana_AvisoExcel)
        Ventana_AvisoExcel = new TVentana_AvisoExcel(owner, Fichero_Configuracion, Titulos_Mensajes[Titulo_Informacion],
                                                     Expandir_Saltos_Mensaje(35), textos,
                                                     Leer_Texto(Fichero_IdiomaComun, "AVISOTZ-CAPTION", "CheckBox1"));
}

namespace {

Textos_Progreso Leer_Textos_Progreso()
{
    auto t = [](const char* clave) { return Leer_Texto(Fichero_Idioma, "EXCEL", clave); };
    // The two labels may end in a line break in the language file; one such character is dropped
    // from each.
    return {t("Caption"), Quitar_Salto_Final(t("Label1")), Quitar_Salto_Final(t("Label2")), t("BitBtn1")};
}

// Builds the closing message from its parts: the text of the slot, then the window's caption if
// asked for, a second text if Continuacion is not negative, and the extra line under a line break.
// A negative Slot means that this ending shows no message.
void Mostrar_Fin(const Mensaje_Exportacion& m, const AnsiString& caption, const AnsiString& linea_extra)
{
    if (m.Slot < 0)
        return;
    AnsiString texto = Expandir_Saltos_Mensaje(m.Slot);
    if (m.ConCaption)
        texto += " " + caption;
    if (m.Continuacion >= 0)
        texto += " " + Textos_Mensajes[m.Continuacion];
    if (!linea_extra.IsEmpty())
        texto += "\n" + linea_extra;
    Application->MessageBox(texto, Titulos_Mensajes[m.Titulo], MB_OK | (m.Aviso ? MB_ICONWARNING : MB_ICONINFORMATION));
}

} // namespace

// Gathers what the export needs from the window's texts, the palette and the configuration into
// one value, so the export is handed the settings rather than having to read the controls itself.
Entorno_Excel TMDIChild::EntornoExcel() const
{
    const Textos_Hija& x = Textos_Ventana_Hija;
    Entorno_Excel e;
    for (int i = 0; i < 12; ++i)
        e.TextosFijos[i] = x.TextosFijos[i];
    e.Terrestre = x.Terrestre, e.Satelite = x.Satelite;
    e.FrecVA = x.FrecVA, e.FrecCN = x.FrecCN, e.NivelVA = x.NivelVA, e.NivelCN = x.NivelCN;
    e.GroupBox3_Grafica = x.GroupBox3_Grafica, e.GroupBox3_Grafica_cont = x.GroupBox3_Grafica_cont;
    e.Titulo_Marcador = GroupBox4->Caption;
    e.TextoNivel = x.TextoNivel;
    for (int i = 0; i < 14; ++i)
        e.Paleta[i] = Paleta_Colores[i];
    // A null or different window gives a null cast, and the company and installer fields then keep
    // their initial values.
    if (auto* c = dynamic_cast<TVentanaConfiguracion*>(VentanaConfiguracion)) {
        const TEdit* campos[8] = {c->Edit1, c->Edit2, c->Edit3, c->Edit4, c->Edit5, c->Edit6, c->Edit7, c->Edit8};
        for (int i = 0; i < 5; ++i)
            e.Empresa[i] = campos[i]->Text;
        // The eight edits are split in order: indexes 0 to 4 fill Empresa and 5 to 7 fill
        // Instalador.
        for (int i = 0; i < 3; ++i)
            e.Instalador[i] = campos[5 + i]->Text;
    }
    e.Fichero_Logo = Fichero_Logo;
    return e;
}

// Runs in two stages. The loop repeats the notice and the choice until the user accepts a number
// of graphs within the limit or cancels; then the export runs with the commands locked.
void TMDIChild::BotonExcelClick(TObject*)
{
    Crear_Ventanas_Excel(Application);
    for (;;) {
        // Checked again on each round, so a notice that is still pending returns after a choice
        // with too many graphs. Refusing it ends the command.
        if (Aviso_Excel_Pendiente(Fichero_Configuracion) && Ventana_AvisoExcel->ShowModal() != mrOk)
            return;
        Exportando = true;
        Ocupada = true;
        VentanaExcel->Preparar(Documento);
        VentanaExcel->Top = Top + GroupBox2->Top + 90;
        VentanaExcel->Left = Left + GroupBox2->Left + GroupBox2->Width + 5;
        // Ocupada falls when the dialog closes, whichever button was used; Tocar(false) raises it
        // again for the export.
        VentanaExcel->AlCerrar = [this] { Ocupada = false; };
        if (VentanaExcel->ShowModal() != mrOk) {
            Exportando = false;
            return;
        }
        // A number equal to the limit is accepted. Above it the user is warned, the document is
        // marked again and the dialog is prepared anew.
        if (VentanaExcel->NumeroGraficas <= Maximo_Graficas_Excel)
            break;
        Mostrar_Mensaje(33, Titulo_Aviso, MB_OK | MB_ICONWARNING);
        Marcar_Documento(Documento, 1);
    }
    // The export receives the address of CancelarExcel, so a value left by an earlier run has to
    // be cleared before it starts.
    CancelarExcel = false;
    ErrorExcel = false;
    Tocar(false);
    Exportacion_Ventana v{this, GroupBox1, GroupBox2, &CancelarExcel, VentanaExcel->ListaExcel->Items->Count,
                          Leer_Textos_Progreso(), MostrarExcel};
    // The workbook goes to the system's temporary folder, under a name made from the window's
    // caption.
    const std::string fichero =
        Fichero_Exportacion_Excel(std::filesystem::temp_directory_path().string(), Caption);
    const Resultado_Exportacion r = Exportar_Con_Progreso(v, Documento, EntornoExcel(), fichero);
    ErrorExcel = r.Fin == Fin_Exportacion::Error;
    // Saved but shown by no program: the user still needs to know where it is.
    Mostrar_Fin(Mensaje_Fin_Exportacion(r.Fin), Caption,
                r.Fin == Fin_Exportacion::Sin_Programa ? "El libro se ha guardado en " + FromUtf8(fichero) : "");
    Exportando = false;
    // Undoes Tocar(false) only after the closing message, so the commands stay locked while that
    // message is open.
    Tocar(true);
}
