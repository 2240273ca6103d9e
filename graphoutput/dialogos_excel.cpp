/*
 * Supports the Excel export with a setting that silences a notice, the marking of the user's
 * choice in the document, and a progress window with a cancel button. The choice arrives as
 * records read from the tree and is matched to the document by name.
 */
#include "graphoutput/dialogos_excel.h"

#include "platform/vcl/inifile.h"

bool Aviso_Excel_Pendiente(const std::string& ficheroConfiguracion)
{
    // Only the exact value "NO" silences the notice; a missing entry reads as a blank and still
    // counts as pending.
    return TIniFile(ficheroConfiguracion).ReadString("VARIOS", "Recordar_Aviso", " ") != "NO";
}

void No_Volver_A_Avisar(const std::string& ficheroConfiguracion)
{
    TIniFile(ficheroConfiguracion).WriteString("VARIOS", "Recordar_Aviso", "NO");
}

// Returns the number of graphs marked, not LOGs. Each search resumes after the last match, so two
// selected nodes both named A mark the first and then the second A. The nodes must therefore come
// in document order.
int Marcar_Eleccion(Cabecera* documento, const std::vector<Nodo_Eleccion>& nodos, std::int32_t estado)
{
    int n = 0;
    LOG* desde = documento ? documento->PrimerLOG : nullptr;
    for (const Nodo_Eleccion& nodo : nodos) {
        if (!nodo.Seleccionado)
            continue;
        LOG* l = desde;
        while (l && l->Nombre != nodo.Nombre)
            l = l->Siguiente;
        if (!l)
            continue; // the next search starts where this one did
        desde = l->Siguiente;
        l->Estado = estado;
        Grafica* g0 = l->PrimeraGrafica;
        for (const auto& [nombre, elegida] : nodo.Graficas) {
            if (!elegida)
                continue;
            Grafica* g = g0;
            while (g && g->Nombre != nombre)
                g = g->Siguiente;
            if (!g)
                continue;
            g0 = g->Siguiente;
            g->Estado = estado;
            ++n;
        }
    }
    return n;
}

TVentanaDescarga::TVentanaDescarga(TComponent* Owner, bool& cancelar, const Textos_Progreso& textos)
    : TForm(Owner), cancelar_(cancelar)
{
    Name = "DescargaExcel";
    BorderStyle = bsSingle;
    BorderIcons = {};
    ClientWidth = 337;
    ClientHeight = 151;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;
    Caption = textos.Caption;
    Cursor = crHourGlass;
    Image1 = new TImage(this);
    Image1->SetBounds(11, 6, 40, 20);
    Image1->Transparent = true;
    Label1 = new TLabel(this);
    Label1->SetBounds(3, 32, 5, 13);
    Label2 = new TLabel(this);
    Label2->SetBounds(118, 48, 99, 13);
    for (TLabel* l : {Label1, Label2}) {
        l->Font->Style = {fsBold};
        l->Alignment = taCenter;
    }
    Panel1 = new TPanel(this);
    Panel1->SetBounds(50, 69, 235, 27);
    CGauge1 = new TCGauge(Panel1);
    CGauge1->SetBounds(1, 1, 233, 25);
    CGauge1->Font->Style = {fsBold};
    CGauge1->BorderStyle = bsNone;
    CGauge1->ForeColor = 0xA3D9F3;
    CGauge1->BackColor = clBtnFace;
    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(127, 112, 81, 33);
    Label1->Caption = textos.Label1;
    Label2->Caption = textos.Label2;
    // Centring uses the label's width, so it must follow the caption.
    Centrar(Label1);
    Centrar(Label2);
    BitBtn1->Caption = textos.BitBtn1;
    // Only raises the flag; the window stays open.
    BitBtn1->OnClick = [this](TObject*) { cancelar_ = true; };
    // Closing destroys the form, so pointers to it are invalid afterwards.
    OnClose = [](TObject*, TCloseAction& accion) { accion = caFree; };
}

void TVentanaDescarga::Centrar(TLabel* l) { l->Left = Width / 2 - l->Width / 2; }
