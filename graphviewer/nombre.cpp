/*
 * Asks for a new name for the LOG or graph selected in a graph window and applies it there. Hija,
 * the graph window concerned, must be set before the form is shown: FormShow takes the current
 * name from it, and BotonAceptarClick checks the new one, renames, sorts again and reloads the
 * tree. The level of the selected node decides what is renamed, 0 for a LOG and deeper for a
 * graph. Closing releases Ocupada and Renombrando, which the main window tests before it opens a
 * file sent by another start.
 */
#include "graphviewer/nombre.h"

#include <cstring>

#include "common/imagenes.h"
#include "common/textos.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"

TVentanaNombre* VentanaNombre = nullptr;

namespace {

constexpr int Longitud_Nombre = 25;

// The test for 0 is needed because strchr also finds the terminator and would report a zero
// character as forbidden. \xBF is the inverted question mark in code page 1252.
bool Caracter_Prohibido(char c)
{
    return c != 0 && std::strchr("?\xBF/\\'*[]:;", c) != nullptr;
}

} // namespace

TVentanaNombre::TVentanaNombre(TComponent* AOwner) : TForm(AOwner)
{
    Crear_Controles();
    auto t = [](const char* clave) { return Leer_Texto(Fichero_Idioma, "VENTANANOMBRE-CAPTION", clave); };
    Caption = t("Ventana");
    Label1->Caption = t("Label1");
    Label2->Caption = t("Label2");
    BotonAceptar->Caption = t("BotonAceptar");
    BotonCancelar->Caption = t("BotonCancelar");
    // Without a main form the buttons simply keep their text and show no picture.
    if (MainForm) {
        Copiar_Imagen({MainForm->Lista_Aceptar, 0}, BotonAceptar->Glyph);
        Copiar_Imagen({MainForm->Lista_Cancelar, 0}, BotonCancelar->Glyph);
    }
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    EditNombre->OnKeyPress = [this](TObject* s, char& k) { EditNombreKeyPress(s, k); };
    BotonAceptar->OnClick = [this](TObject* s) { BotonAceptarClick(s); };
    BotonCancelar->OnClick = [this](TObject* s) { BotonCancelarClick(s); };
}

void TVentanaNombre::Crear_Controles()
{
    BorderStyle = bsSingle;
    BorderIcons = {};
    Scaled = false;
    ClientWidth = 181;
    ClientHeight = 115;
    Color = 0xE8E8E8;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;
    Label1 = new TLabel(this);
    Label1->SetBounds(8, 8, 165, 13);
    Label1->Font->Style = {fsBold};
    Label2 = new TLabel(this);
    Label2->SetBounds(8, 26, 165, 13);
    Label2->Font->Color = 0x0080FF;
    EditNombre = new TEdit(this);
    EditNombre->SetBounds(8, 44, 165, 21);
    EditNombre->MaxLength = Longitud_Nombre;
    BotonAceptar = new TBitBtn(this);
    BotonAceptar->SetBounds(8, 78, 80, 28);
    BotonCancelar = new TBitBtn(this);
    BotonCancelar->SetBounds(93, 78, 80, 28);
}

void TVentanaNombre::FormShow(TObject*)
{
    if (!Hija)
        return;
    TTreeNode* nodo = Hija->ListaGraficas->Selected;
    if (nodo && nodo->Level != 0 && Hija->GraficaActual)
        EditNombre->Text = Hija->GraficaActual->Nombre;
    else if (Hija->LOGActual)
        EditNombre->Text = Hija->LOGActual->Nombre;
}

// Both buttons end in Close, so this is the one place where the busy marks are taken back.
void TVentanaNombre::FormClose(TObject*, TCloseAction&)
{
    if (Hija)
        Hija->Ocupada = false;
    Renombrando = false;
}

void TVentanaNombre::EditNombreKeyPress(TObject* Sender, char& Key)
{
    if (Key == '\r') {
        Key = 0;
        BotonAceptarClick(Sender);
        return;
    }
    // With a limit of 25, a text of 24 characters still takes one more key and a text of 25 takes
    // none. Backspace is let through so that a full box can be shortened.
    if (Caracter_Prohibido(Key) || (EditNombre->Text().Length() > Longitud_Nombre - 1 && Key != '\b'))
        Key = 0;
}

void TVentanaNombre::BotonAceptarClick(TObject*)
{
    Renombrando = true;
    TMDIChild* h = Hija;
    if (!h || !h->Documento)
        return;
    TTreeNode* nodo = h->ListaGraficas->Selected;
    if (!nodo)
        return;
    // A pasted name can bypass the key filter; the graph file takes no control characters.
    AnsiString escrito;
    const AnsiString pegado = EditNombre->Text;
    for (int i = 1; i <= pegado.Length(); ++i)
        if (!Caracter_Prohibido(pegado[i]) && static_cast<unsigned char>(pegado[i]) >= 0x20)
            escrito += pegado[i];
    const AnsiString recortado = Trim(escrito);
    if (recortado.IsEmpty()) {
        Mostrar_Mensaje_Simple(8);
        return;
    }
    const AnsiString clave = AnsiUpperCase(recortado);
    const bool esGrafica = nodo->Level != 0;
    // Copied now because LOGActual is set to null before the reload, and the search at the end
    // needs the LOG's name to find the right parent node.
    const AnsiString logDeGrafica = esGrafica && h->LOGActual ? h->LOGActual->Nombre : AnsiString();
    if (esGrafica) {
        if (!h->LOGActual || !h->GraficaActual)
            return;
        // Graph names need to be unique only within their own LOG, and case does not count: "Casa"
        // clashes with "CASA".
        for (Grafica* g = h->LOGActual->PrimeraGrafica; g; g = g->Siguiente)
            if (AnsiUpperCase(g->Nombre) == clave) {
                Mostrar_Mensaje(7, Titulo_Aviso, MB_OK | MB_ICONWARNING);
                return;
            }
        h->Modificado = true;
        h->GraficaActual->Nombre = escrito;
        OrdenarGraficas(*h->LOGActual);
    } else {
        if (!h->LOGActual)
            return;
        for (LOG* l = h->Documento->PrimerLOG; l; l = l->Siguiente)
            if (AnsiUpperCase(l->Nombre) == clave) {
                Mostrar_Mensaje(6, Titulo_Aviso, MB_OK | MB_ICONWARNING);
                return;
            }
        h->Modificado = true;
        // The old name must be kept in Reservado before the next line overwrites it.
        h->LOGActual->Reservado = h->LOGActual->Nombre;
        h->LOGActual->Nombre = escrito;
        OrdenarLista(*h->Documento);
    }
    // The re-sort replaced the nodes: the window's pointers are found again by the reload.
    h->LOGActual = nullptr;
    h->GraficaActual = nullptr;
    Close();
    h->CargarDatos();
    // The renamed item itself is selected, not another node of the same text.
    for (TTreeNode* n = h->ListaGraficas->Items->GetFirstNode(); n; n = n->GetNext()) {
        // Two LOGs can hold graphs of the same name, so a graph must also sit under the remembered
        // LOG, while a LOG is matched only at level 0.
        const bool mismo = esGrafica ? n->Level != 0 && n->Parent()->Text == logDeGrafica : n->Level == 0;
        if (mismo && n->Text == escrito) {
            h->ListaGraficas->Selected = n;
            break;
        }
    }
}

void TVentanaNombre::BotonCancelarClick(TObject*)
{
    Close();
}
