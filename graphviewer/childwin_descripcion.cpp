// The LOG's description, deleting and renaming, the print and Excel buttons and
// the command lock.
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "graphviewer/nombre.h"
#include "common/rutas.h"
#include "common/textos.h"
#include "graphoutput/ventana_impresion.h"
#include "platform/vcl/cp1252.h"
#include "platform/win/sys.h"

namespace {

constexpr int Ancho_Linea_Descripcion = 50;
// Marks an empty line in LOG->Descripcion. GuardarDescripcion stores it in place of an empty text,
// and Rellenar_Descripcion skips it, so the mark itself is not put into the memo.
const AnsiString Linea_Vacia = "\n";

bool En_Blanco(const AnsiString& s)
{
    return Trim(s).IsEmpty();
}

// Unlinks `log` from the document's chain and releases it with its graphs.
void Quitar_LOG(Cabecera* doc, LOG* log)
{
    if (doc->PrimerLOG == log)
        doc->PrimerLOG = log->Siguiente;
    else
        for (LOG* l = doc->PrimerLOG; l; l = l->Siguiente)
            if (l->Siguiente == log) {
                l->Siguiente = log->Siguiente;
                break;
            }
    // The link is cut before the release, so the freed LOG no longer leads to the ones after it,
    // which stay in the document's chain.
    log->Siguiente = nullptr;
    Liberar_LOG(log);
}

// Unlinks the graph as Quitar_LOG does with a LOG, and keeps NumeroGraficas in step with the
// chain. A LOG left at zero graphs stays linked here; BotonEliminarClick removes it.
void Quitar_Grafica(LOG* log, Grafica* g)
{
    if (log->PrimeraGrafica == g)
        log->PrimeraGrafica = g->Siguiente;
    else
        for (Grafica* x = log->PrimeraGrafica; x; x = x->Siguiente)
            if (x->Siguiente == g) {
                x->Siguiente = g->Siguiente;
                break;
            }
    g->Siguiente = nullptr;
    Liberar_Grafica(g);
    --log->NumeroGraficas;
}

} // namespace

// The window's own filling of the memo is no change of the document.
void TMDIChild::Rellenar_Descripcion(const LOG* log)
{
    if (!log)
        return;
    // Each added line can fire MemoDescripcionChange, which leaves Modificado alone while this
    // flag is up. Lines are appended to what the memo holds, so Vaciar_Descripcion has to run
    // first when another LOG was shown. Empty ones are skipped: "a", the mark and "b" appear as
    // two lines, not three.
    rellenando_ = true;
    for (const AnsiString& linea : log->Descripcion)
        if (!linea.IsEmpty() && linea != Linea_Vacia)
            MemoDescripcion->Lines->Add(linea);
    rellenando_ = false;
}

void TMDIChild::Vaciar_Descripcion()
{
    rellenando_ = true;
    MemoDescripcion->Clear();
    rellenando_ = false;
}

// Copies the memo into the current LOG. It runs when the memo loses the focus and again before
// each save, since a save command may come while the user is still typing.
void TMDIChild::GuardarDescripcion()
{
    if (!LOGActual)
        return;
    TStrings* lineas = MemoDescripcion->Lines;
    // The description has three lines: further ones in the memo are ignored, and absent ones are
    // stored as Linea_Vacia.
    for (int i = 0; i < 3; ++i) {
        AnsiString linea = i < lineas->Count() ? AnsiString(lineas->Strings[i]) : AnsiString();
        // A pasted text can bypass the typing rules: a line keeps at most 50 characters.
        if (linea.Length() > Ancho_Linea_Descripcion)
            linea = linea.SubString(1, Ancho_Linea_Descripcion);
        LOGActual->Descripcion[i] = linea.IsEmpty() ? Linea_Vacia : linea;
    }
}

// Keeps the typed text within three lines of 50 characters. Setting Key to 0 swallows the key;
// leaving it untouched lets the memo handle it.
void TMDIChild::MemoDescripcionKeyPress(TObject*, char& Key)
{
    TStrings* lineas = MemoDescripcion->Lines;
    // The caret's line counts from 0, so L > 2 below means a fourth line.
    const int L = TPoint(MemoDescripcion->CaretPos).y;
    const int n = lineas->Count();
    const AnsiString actual = L < n ? AnsiString(lineas->Strings[L]) : AnsiString();
    // Enter on a blank line is refused, so typing cannot pile up empty lines.
    if (Key == '\r' && En_Blanco(actual)) {
        Key = 0;
        return;
    }
    if (L > 2) {
        Key = 0;
        return;
    }
    if (Key == '\r' && n > 2) {
        Key = 0;
        return;
    }
    // With three lines there is no room to wrap: a full line takes no more characters, only
    // backspace. Enter was already refused above.
    if (n >= 3) {
        if (Key != '\b' && Key != '\r' && actual.Length() >= Ancho_Linea_Descripcion)
            Key = 0;
        return;
    }
    if (actual.Length() == Ancho_Linea_Descripcion && Key != '\r' && Key != '\b') {
        lineas->Insert(L + 1, "");
        MemoDescripcion->CaretPos = TPoint(0, L + 1);
    }
}

void TMDIChild::MemoDescripcionChange(TObject*)
{
    if (!rellenando_)
        Modificado = true;
}

void TMDIChild::MemoDescripcionExit(TObject*)
{
    GuardarDescripcion();
}

// Deletes the selected LOG (a node at level 0) or graph after a question. The last element of the
// document is not unlinked here: the user is asked instead whether to close the window, which also
// deletes its file.
void TMDIChild::BotonEliminarClick(TObject*)
{
    TTreeNode* nodo = ListaGraficas->Selected;
    if (!nodo || !Documento)
        return;
    const bool esLOG = nodo->Level == 0;
    const AnsiString w = " " + (esLOG ? Texto_Elemento_TZEO : Texto_Elemento_Grafica);
    Eliminando = true;
    const AnsiString pregunta = Expandir_Saltos(Textos_Mensajes[20]) + w + nodo->Text + "'?";
    bool ultimo = false;
    bool cerrar = false;
    if (Application->MessageBox(pregunta, Titulos_Mensajes[Titulo_Confirmacion], MB_YESNO | MB_ICONQUESTION)
        == IDYES) {
        Modificado = true;
        if (esLOG) {
            // With a single LOG left nothing is released; the second question further down
            // decides.
            ultimo = NumeroLOGs == 1;
            if (!ultimo && LOGActual) {
                Quitar_LOG(Documento, LOGActual);
                LOGActual = nullptr;
                --NumeroLOGs;
            }
        } else {
            // The same rule for graphs: it is the last only when one LOG remains and that LOG
            // holds one graph.
            ultimo = NumeroLOGs == 1 && LOGActual && LOGActual->NumeroGraficas == 1;
            if (!ultimo && LOGActual && GraficaActual) {
                Quitar_Grafica(LOGActual, GraficaActual);
                // The pointer is cleared as soon as the graph is released, because CargarDatos
                // runs later in this method and must not meet a freed graph.
                GraficaActual = nullptr;
                if (LOGActual->NumeroGraficas == 0) {
                    Quitar_LOG(Documento, LOGActual);
                    LOGActual = nullptr;
                }
            }
        }
        if (ultimo)
            cerrar = Mostrar_Mensaje(19, Titulo_Aviso, MB_YESNO | MB_ICONWARNING) == IDYES;
        LOGActual = nullptr;
        CargarDatos();
    }
    if (cerrar) {
        if (!NombreFichero.empty() && FileExists(NombreFichero))
            DeleteFile(NombreFichero);
        // The user removed the whole document: nothing is left to save.
        if (!DeDescarga)
            Modificado = false;
        // Lowered here too, since this path returns early. Close comes last: nothing of the window
        // is used after it.
        Eliminando = false;
        Close();
        return;
    }
    Eliminando = false;
}

void TMDIChild::BotonRenombrarClick(TObject*)
{
    TTreeNode* nodo = ListaGraficas->Selected;
    if (!nodo || !VentanaNombre)
        return;
    // A node near the end of the tree may not scroll to the top, so TopItem is read back to learn
    // whether it did. The name window goes 20 pixels below the mouse position if so, otherwise 10:
    // with origen.y 200 and PosicionRaton.y 50, at 270 or 260.
    ListaGraficas->TopItem = nodo;
    const bool arriba = ListaGraficas->TopItem == nodo;
    const TPoint origen = ListaGraficas->ClientToScreen(TPoint(0, 0));
    VentanaNombre->Left = origen.x + PosicionRaton.x;
    // The old offsets of 110 and 100 counted the frame and the title bar above the
    // tree (90 pixels); on screen coordinates only the rest remains.
    VentanaNombre->Top = origen.y + PosicionRaton.y + (arriba ? 110 : 100) - 90;
    Ocupada = true;
    VentanaNombre->Hija = this;
    VentanaNombre->ShowModal();
}

TVentanaImpresion* VentanaImpresion = nullptr;

void TMDIChild::BotonImprimirClick(TObject*)
{
    // One print window is made at the first use and serves all graph windows afterwards.
    if (!VentanaImpresion)
        VentanaImpresion = new TVentanaImpresion(Application, Fichero_Idioma, Paleta_Colores);
    Imprimiendo = true;
    Ocupada = true;
    VentanaImpresion->Preparar(Documento, {Caption, Label_FechaDescarga->Caption, Textos_Ventana_Hija.TextoNivel,
                                           Leer_Datos_Cabecera(Fichero_Configuracion, Fichero_Logo)});
    // Beside the graph list, as the Excel dialog.
    VentanaImpresion->Top = Top + GroupBox2->Top + 90;
    VentanaImpresion->Left = Left + GroupBox2->Left + GroupBox2->Width + 5;
    // Set anew at each click, as the shared window may still hold the callback of another graph
    // window.
    VentanaImpresion->AlCerrar = [this] {
        Ocupada = false;
        Imprimiendo = false;
    };
    VentanaImpresion->AlFallar = [](const std::string& motivo) {
        // The reason arrives as UTF-8, while the message box takes text in code page 1252.
        Application->MessageBox(AnsiString(Utf8ToCp1252(motivo)), Titulos_Mensajes[Titulo_Aviso], MB_OK | MB_ICONWARNING);
    };
    VentanaImpresion->ShowModal();
}

// Locks the commands with false and releases them with true; Ocupada takes the opposite value.
// BotonExcelClick calls it in pairs around the export. Without a main window only this window's
// own controls change.
void TMDIChild::Tocar(bool activar)
{
    Ocupada = !activar;
    for (TControl* c : {static_cast<TControl*>(BotonImprimir), static_cast<TControl*>(BotonExcel),
                        static_cast<TControl*>(GroupBox2), static_cast<TControl*>(GroupBox3)})
        c->Enabled = activar;
    if (!MainForm)
        return;
    MainForm->ToolBar2->Enabled = activar;
    for (TMenuItem* m : {MainForm->Archivo, MainForm->Descargar, MainForm->Ventana, MainForm->Ayuda,
                         MainForm->Configuracion})
        m->Enabled = activar;
    // The other graph windows are disabled whole; this one is left out, so that it stays enabled
    // itself.
    for (int i = 0; i < MainForm->MDIChildCount; ++i)
        if (MainForm->MDIChildren(i) != this)
            MainForm->MDIChildren(i)->Enabled = activar;
}
