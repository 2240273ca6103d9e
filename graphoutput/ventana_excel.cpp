/*
 * Builds the two dialogs of the Excel export and carries out their buttons, leaving the outcome in
 * ModalResult. The notice can also store the wish not to be warned again. The choice dialog needs
 * its document from Preparar before it is shown; Aceptar then marks graphs with Estado_Para_Excel
 * and puts their number in NumeroGraficas. The combo box decides between all graphs and a choice
 * in the tree, and Eleccion_Arbol is told of each change.
 */
#include "graphoutput/ventana_excel.h"

#include "graphoutput/controles.h"
#include "graphoutput/marcas.h"

namespace {

constexpr TColor Naranja_Etiquetas = 0x0080FF;

// Without border icons the title bar offers no close box, so the user leaves by the buttons.
void Marco_Dialogo(TForm* f, int ancho, int alto)
{
    f->BorderStyle = bsSingle;
    f->BorderIcons = {};
    f->ClientWidth = ancho;
    f->ClientHeight = alto;
    f->Font->Name = "MS Sans Serif";
    f->Font->Size = 8;
}

} // namespace

TVentana_AvisoExcel::TVentana_AvisoExcel(TComponent* Owner, const std::string& ficheroConfiguracion,
                                         const AnsiString& titulo, const AnsiString& texto,
                                         const Textos_Ventana_Excel& textos, const AnsiString& casilla)
    : TForm(Owner), configuracion_(ficheroConfiguracion)
{
    Marco_Dialogo(this, 401, 152);
    Caption = titulo;
    Label1 = Control<TLabel>(this, 56, 24, 325, 13);
    Label1->Caption = texto;
    Image1 = Control<TImage>(this, 8, 16, 32, 32);
    Image1->Stretch = true;
    Image1->Transparent = true;
    BotonAceptar = Control<TBitBtn>(this, 72, 72, 80, 28);
    BotonAceptar->Caption = textos.BotonAceptar;
    BotonCancelar = Control<TBitBtn>(this, 216, 72, 80, 28);
    BotonCancelar->Caption = textos.BotonCancelar;
    CheckBox1 = Control<TCheckBox>(this, 8, 128, 281, 17);
    CheckBox1->Caption = casilla;
    BotonAceptar->OnClick = [this](TObject* s) { BotonAceptarClick(s); };
    BotonCancelar->OnClick = [this](TObject*) { ModalResult = mrCancel; };
}

void TVentana_AvisoExcel::BotonAceptarClick(TObject*)
{
    // Looked at on Aceptar only; a tick followed by Cancelar is dropped.
    if (CheckBox1->Checked)
        No_Volver_A_Avisar(configuracion_);
    ModalResult = mrOk;
}

TVentanaExcel::TVentanaExcel(TComponent* Owner, const Textos_Ventana_Excel& t) : TForm(Owner)
{
    Marco_Dialogo(this, 222, 447);
    Caption = t.Ventana;
    Image1 = Control<TImage>(this, 16, 16, 40, 20);
    Image1->AutoSize = true;
    Image1->Transparent = true;
    Label1 = Control<TLabel>(this, 64, 20, 91, 13);
    Label2 = Control<TLabel>(this, 16, 56, 98, 13);
    Label2->Font->Style = {fsBold};
    ComboBox1 = Control<TComboBox>(this, 16, 72, 193, 21);
    ComboBox1->Style = csDropDownList;
    ComboBox1->Items->Add(t.ComboBox1_0);
    ComboBox1->Items->Add(t.ComboBox1_1);
    // Item 0 means all graphs and item 1 the choice in the tree. The handlers go by these
    // positions, so the order of the two Add calls must stay.
    ComboBox1->ItemIndex = 0;
    Label3 = Control<TLabel>(this, 16, 112, 130, 13);
    Label4 = Control<TLabel>(this, 16, 128, 180, 13);
    for (TLabel* l : {Label1, Label3, Label4})
        l->Font->Color = Naranja_Etiquetas;
    Label1->Caption = t.Label1, Label2->Caption = t.Label2, Label3->Caption = t.Label3, Label4->Caption = t.Label4;
    ListaExcel = Control<TTreeView>(this, 16, 144, 193, 257);
    ListaExcel->Hint = t.Hint_ListaExcel;
    BotonAceptar = Control<TBitBtn>(this, 16, 410, 80, 28);
    BotonAceptar->Caption = t.BotonAceptar;
    BotonAceptar->Hint = t.Hint_BotonAceptar;
    BotonCancelar = Control<TBitBtn>(this, 128, 410, 80, 28);
    BotonCancelar->Caption = t.BotonCancelar;
    // Made after the tree, the labels and the button, since it is given their pointers.
    eleccion_ = std::make_unique<Eleccion_Arbol>(ListaExcel, Label3, Label4, BotonAceptar);

    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    BotonAceptar->OnClick = [this](TObject* s) { BotonAceptarClick(s); };
    BotonCancelar->OnClick = [this](TObject* s) { BotonCancelarClick(s); };
    // AlCerrar is looked up at closing time, so the opener can set it after construction. Calling
    // an empty std::function would throw, hence the test.
    OnClose = [this](TObject*, TCloseAction&) { if (AlCerrar) AlCerrar(); };
}

// Keeps a plain pointer, so the document must outlive the dialog's use of it. The mode goes back
// to all graphs, whatever the last use left.
void TVentanaExcel::Preparar(Cabecera* documento)
{
    documento_ = documento;
    Rellenar_Arbol_Eleccion(ListaExcel, documento);
    ListaExcel->FullCollapse();
    ComboBox1->ItemIndex = 0;
    BotonAceptar->Enabled = true;
    eleccion_->Activar(false);
}

void TVentanaExcel::ListaExcelClick(TObject*) { eleccion_->Clic(); }

void TVentanaExcel::ComboBox1Change(TObject*) { eleccion_->Cambiar_Modo(ComboBox1->ItemIndex == 1); }

void TVentanaExcel::BotonAceptarClick(TObject*)
{
    // The loop below counts up from here, so a second Aceptar must not start from the old total.
    NumeroGraficas = 0;
    if (ComboBox1->ItemIndex == 0) {
        // Marcar_Documento returns no count, so the graphs are counted in a walk of their own: two
        // LOGs with 3 and 2 graphs give 5, a null document 0.
        Marcar_Documento(documento_, Estado_Para_Excel);
        for (const LOG* l = documento_ ? documento_->PrimerLOG : nullptr; l; l = l->Siguiente)
            for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
                ++NumeroGraficas;
    } else {
        NumeroGraficas = Marcar_Eleccion(documento_, Nodos_Eleccion(ListaExcel), Estado_Para_Excel);
    }
    ModalResult = mrOk;
}

// Leaves the document's marks and NumeroGraficas as they were; the combo box is reset by the next
// Preparar.
void TVentanaExcel::BotonCancelarClick(TObject*)
{
    ListaExcel->FullCollapse();
    eleccion_->Activar(false);
    ModalResult = mrCancel;
}
