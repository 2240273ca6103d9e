// The main window's document commands: open, the chosen download, save, save as.
#include "graphdata/descarga.h"
#include "graphdata/plan_canal.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "platform/vcl/cp1252.h"
#include "platform/win/sys.h"


namespace {

AnsiString Carpeta_Utf8(const std::string& ruta)
{
    return Carpeta_Sin_Separador(FromUtf8(ruta));
}

} // namespace

void TMainForm::FileOpen1Execute(TObject*)
{
    Desde_Descarga = false;
    if (OpenDialog->Execute())
        AbrirVentana(0, OpenDialog->FileName);
}

void TMainForm::AbrirVentana(int modo, const std::string& texto)
{
    if (modo == 1) {
        Desde_Descarga = true;
        CrearHija(ToUtf8(Texto_Etiqueta_Descarga) + " " + texto);
        return;
    }
    Desde_Descarga = false;
    if (!FileExists(texto)) {
        Mostrar_Mensaje_Simple(22);
        return;
    }
    for (int i = 0; i < MDIChildCount; ++i) {
        TMDIChild* h = Hija(i);
        if (!h || h->DeDescarga || h->NombreFichero != texto)
            continue;
        Preguntando_Reabrir = true;
        // The path is shown as it is: only the message's own escapes are expanded.
        const AnsiString pregunta = Expandir_Saltos_Mensaje(3) + FromUtf8(texto) + "' ?";
        const int respuesta =
            Application->MessageBox(pregunta, Titulos_Mensajes[Titulo_Confirmacion], MB_YESNO | MB_ICONQUESTION);
        Preguntando_Reabrir = false;
        if (respuesta != IDYES)
            return;
        h->Modificado = false;
        h->Close();
        Application->ProcessMessages();
        break;
    }
    CrearHija(texto);
    Ruta_Abrir_Graficas = Carpeta_Utf8(texto);
}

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
    hija->Modificado = false;
    Poner_Comandos_Documento(true);
    if (Aviso_Plan_Desconocido) {
        Mostrar_Mensaje(27, Titulo_Informacion, MB_OK | MB_ICONINFORMATION);
        Aviso_Plan_Desconocido = 0;
    }
}

void TMainForm::FileSave1Execute(TObject* Sender, TMDIChild* hija)
{
    TMDIChild* h = hija ? hija : Hija_Activa();
    if (!h)
        return;
    h->GuardarDescripcion();
    if (h->DeDescarga) {
        FileSaveAs1Execute(Sender, h);
        return;
    }
    const int escrito = h->GuardarEnFichero(h->NombreFichero);
    h->Modificado = false;
    if (escrito == 0)
        Mostrar_Mensaje(26, Titulo_Aviso, MB_OK | MB_ICONWARNING);
}

bool TMainForm::Guardar_Como_En(TMDIChild* h, const std::string& nombre)
{
    const int escrito = h->GuardarEnFichero(nombre);
    h->Modificado = false;
    if (escrito == 0)
        Mostrar_Mensaje(26, Titulo_Aviso, MB_OK | MB_ICONWARNING);
    return escrito != 0;
}

void TMainForm::FileSaveAs1Execute(TObject*, TMDIChild* hija)
{
    TMDIChild* h = hija ? hija : Hija_Activa();
    if (!h)
        return;
    h->GuardarDescripcion();
    std::string nombre;
    for (;;) {
        if (!SaveDialog1->Execute())
            return;
        nombre = SaveDialog1->FileName;
        const bool propio = !h->DeDescarga && nombre == h->NombreFichero;
        if (FileExists(nombre) && !propio) {
            if (Mostrar_Mensaje(5, Titulo_Informacion, MB_YESNO | MB_ICONINFORMATION) != IDYES)
                continue;
            if (h->NumeroLOGs < 1)
                break;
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
        } else if (h->NumeroLOGs < 1)
            break;
        if (Guardar_Como_En(h, nombre))
            break;
    }
    h->DeDescarga = false;
    h->Caption = FromUtf8(nombre);
    h->Modificado = false;
    h->NombreFichero = nombre;
    Ruta_Guardar_Graficas = Carpeta_Utf8(nombre);
}
