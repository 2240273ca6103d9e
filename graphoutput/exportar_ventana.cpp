/*
 * Derives the output path from the window's caption and runs Exportar_Documento behind a progress
 * window. The walk knows nothing of windows: it reaches them through three callbacks that pump
 * messages, read the cancel flag and open the finished file.
 */
#include "graphoutput/exportar_ventana.h"

#include <cctype>
#include <filesystem>

#include "platform/office/desktop.h"
#include "platform/vcl/sysutils.h"

std::string Fichero_Exportacion_Excel(const std::string& carpeta, const AnsiString& caption)
{
    // A saved document's caption is its path: its file name without ".ggr".
    std::string nombre = caption.str();
    if (AnsiUpperCase(ExtractFileExt(nombre)) == ".GGR")
        nombre = std::filesystem::path(nombre).stem().string();
    // Works byte by byte, so "Red 1/2" becomes "Red_1_2" and a character of several bytes becomes
    // several '_'.
    for (char& c : nombre)
        if (!(std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) && c != '.' &&
            c != '-' && c != '_')
            c = '_';
    // An empty name or one made of dots alone would give no usable file name.
    if (nombre.empty() || nombre.find_first_not_of('.') == std::string::npos)
        nombre = "Trazeo";
    return (std::filesystem::path(carpeta) / (nombre + ".xlsx")).string();
}

Resultado_Exportacion Exportar_Con_Progreso(const Exportacion_Ventana& v, Cabecera* documento,
                                            const Entorno_Excel& entorno, const std::string& fichero)
{
    // A caller without a flag of its own gets one that outlives the progress window.
    static bool sinVentana = false;
    bool& cancelar = v.CancelarExcel ? *v.CancelarExcel : sinVentana;
    // The window frees itself on closing, so there is no delete here and `progreso` must not be
    // touched after Close.
    auto* progreso = new TVentanaDescarga(v.Ventana, cancelar, v.Textos);
    progreso->Parent = v.Ventana;
    if (v.Ventana)
        progreso->Caption = v.Ventana->Caption;
    progreso->CGauge1->MaxValue = v.NodosLista;
    if (v.GroupBox1 && v.GroupBox2) {
        progreso->Left = v.GroupBox2->Left + v.GroupBox2->Width;
        progreso->Top = v.GroupBox1->Top - progreso->Height;
    }
    if (v.Ventana)
        v.Ventana->Cursor = crHourGlass;
    progreso->Show();
    progreso->SetFocus();

    Seguimiento_Exportacion s;
    s.Paso = [progreso] {
        // Lets a click on the cancel button through; its handler sets the flag that Cancelado
        // reads right after this step.
        Application->ProcessMessages();
        progreso->CGauge1->Progress = progreso->CGauge1->Progress + 1;
    };
    s.Cancelado = [&cancelar] { return cancelar; };
    s.Mostrar = v.Mostrar ? v.Mostrar : [](const std::string& f) { return office::ShowToUser(f); };
    const Resultado_Exportacion r = Exportar_Documento(documento, entorno, fichero, s);
    progreso->Close();
    Screen->Cursor = crDefault;
    if (v.Ventana)
        v.Ventana->Cursor = crDefault;
    return r;
}
