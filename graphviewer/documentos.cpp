// The main window's document commands: open, the chosen download, save, save as.
#include <filesystem>

#include "graphdata/descarga.h"
#include "graphdata/plan_canal.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "platform/vcl/cp1252.h"
#include "platform/win/sys.h"


namespace {

// Gives the folder of a path as the dialogs' texts need it: "/x/a.ggr" becomes "/x".
AnsiString Carpeta_Utf8(const std::string& ruta)
{
    return Carpeta_Sin_Separador(FromUtf8(ruta));
}

// Documents are known by their absolute path, so that "./a.ggr" and "/x/a.ggr" meet.
std::string Ruta_Absoluta(const std::string& ruta)
{
    if (ruta.empty())
        return ruta;
    // With the error code a failure does not throw, and the path is returned as it came. The
    // normalising works on the text alone: "." and ".." go, but links are not followed, so two
    // links to one file count as different paths.
    std::error_code e;
    const std::filesystem::path p = std::filesystem::absolute(ruta, e);
    return e ? ruta : p.lexically_normal().string();
}

} // namespace

void TMainForm::FileOpen1Execute(TObject*)
{
    Desde_Descarga = false;
    if (OpenDialog->Execute())
        AbrirVentana(0, OpenDialog->FileName);
}

// With modo 1 texto is the end of a download's title; otherwise it is the path of a file.
// Desde_Descarga has to be set before CrearHija, which reads it to choose between the two.
void TMainForm::AbrirVentana(int modo, const std::string& texto)
{
    if (modo == 1) {
        Desde_Descarga = true;
        CrearHija(ToUtf8(Texto_Etiqueta_Descarga) + " " + texto);
        return;
    }
    Desde_Descarga = false;
    const std::string ruta = Ruta_Absoluta(texto);
    if (!FileExists(ruta)) {
        Mostrar_Mensaje_Simple(22);
        return;
    }
    for (int i = 0; i < MDIChildCount; ++i) {
        TMDIChild* h = Hija(i);
        if (!h || h->DeDescarga || h->NombreFichero != ruta)
            continue;
        Preguntando_Reabrir = true;
        // The path is shown as it is: only the message's own escapes are expanded.
        const AnsiString pregunta = Expandir_Saltos_Mensaje(3) + FromUtf8(ruta) + "' ?";
        const int respuesta =
            Application->MessageBox(pregunta, Titulos_Mensajes[Titulo_Confirmacion], MB_YESNO | MB_ICONQUESTION);
        Preguntando_Reabrir = false;
        if (respuesta != IDYES)
            return;
        // Agreeing to reopen gives up the unsaved changes, so the flag is cleared before closing.
        // Pending messages are then handled before the new window is made, and the loop ends
        // because the list of windows may have changed.
        h->Modificado = false;
        h->Close();
        Application->ProcessMessages();
        break;
    }
    CrearHija(ruta);
    // Stored even when the reading failed, as CrearHija returns no result.
    Ruta_Abrir_Graficas = Carpeta_Utf8(ruta);
}

// Makes the window, gives it a document and shows it. For a file titulo is both caption and path;
// a file that cannot be read closes the window at once, before it is shown or the document
// commands are enabled.
void TMainForm::CrearHija(const std::string& titulo)
{
    auto* hija = TForm::Create<TMDIChild>(this);
    hija->Caption = FromUtf8(titulo);
    hija->Hide();
    hija->Height = 594;
    hija->Width = 960;
    hija->Modificado = false;
    hija->DoubleBuffered = true;
    if (Desde_Descarga) {
        hija->DeDescarga = true;
        Cabecera* descarga = Descarga;
        if (descarga) {
            Lista_Descargada l = CrearListaDescargada(*descarga);
            hija->Documento = l.Documento;
            hija->TotalGraficas = l.TotalGraficas;
        } else
            hija->Documento = new Cabecera;
        hija->CargarDatos();
        hija->Show();
    } else {
        hija->DeDescarga = false;
        hija->NombreFichero = titulo;
        if (hija->LeerDatos(titulo) != 1) {
            hija->Close();
            return;
        }
        hija->CargarDatos();
        hija->Show();
    }
    // Cleared again after loading, so a newly opened document starts as unmodified whatever
    // filling the controls has set.
    hija->Modificado = false;
    Poner_Comandos_Documento(true);
    if (Aviso_Plan_Desconocido) {
        Mostrar_Mensaje(27, Titulo_Informacion, MB_OK | MB_ICONINFORMATION);
        Aviso_Plan_Desconocido = 0;
    }
}

bool TMainForm::FileSave1Execute(TObject* Sender, TMDIChild* hija)
{
    TMDIChild* h = hija ? hija : Hija_Activa();
    if (!h)
        return false;
    // The memo reaches the LOG only when it loses the focus, so its text is fetched here before
    // writing.
    h->GuardarDescripcion();
    // A download has no file of its own yet, so saving it asks for a name.
    if (h->DeDescarga)
        return FileSaveAs1Execute(Sender, h);
    return Guardar_En(h, h->NombreFichero);
}

// A document stays modified until it is written.
bool TMainForm::Guardar_En(TMDIChild* h, const std::string& nombre)
{
    if (h->GuardarEnFichero(nombre) == 0) {
        Mostrar_Mensaje(26, Titulo_Aviso, MB_OK | MB_ICONWARNING);
        return false;
    }
    h->Modificado = false;
    return true;
}

// Repeats the dialog until a name is usable and written. Declining to overwrite, choosing a file
// open in another window or a failed write leads back to it; cancelling returns false with the
// name unchanged.
bool TMainForm::FileSaveAs1Execute(TObject*, TMDIChild* hija)
{
    TMDIChild* h = hija ? hija : Hija_Activa();
    if (!h)
        return false;
    h->GuardarDescripcion();
    std::string nombre;
    for (;;) {
        if (!SaveDialog1->Execute())
            return false;
        nombre = Ruta_Absoluta(SaveDialog1->FileName);
        // Saving over the document's own file asks no question. Both paths are absolute, so plain
        // comparison is enough.
        const bool propio = !h->DeDescarga && nombre == h->NombreFichero;
        if (FileExists(nombre) && !propio
            && Mostrar_Mensaje(5, Titulo_Informacion, MB_YESNO | MB_ICONINFORMATION) != IDYES)
            continue;
        // A document without LOGs has nothing to write: the name is taken as it is.
        if (!h->Documento || !h->Documento->PrimerLOG)
            break;
        // Two windows never show the same file.
        bool abierto = false;
        for (int i = 0; i < MDIChildCount; ++i) {
            TMDIChild* otra = Hija(i);
            if (otra && otra != h && !otra->DeDescarga && otra->NombreFichero == nombre)
                abierto = true;
        }
        if (abierto) {
            Mostrar_Mensaje(25, Titulo_Aviso, MB_OK | MB_ICONWARNING);
            continue;
        }
        if (Guardar_En(h, nombre))
            break;
    }
    // From here the window counts as a file, and the next FileSave1Execute writes straight to this
    // path.
    h->DeDescarga = false;
    h->Caption = FromUtf8(nombre);
    h->NombreFichero = nombre;
    Ruta_Guardar_Graficas = Carpeta_Utf8(nombre);
    return true;
}
