#include "ictwizard/ventana_macros.h"

#include <algorithm>
#include <set>
#include <string>

#include "ictwizard/principal.h"
#include "ictwizard/unit_medidas.h"
#include "meter/registro.h"

TVentanaMacros* VentanaMacros = nullptr;

// Clears the target if it is this window, so that BotonDescargarClick cannot reach one that has
// been destroyed; another window's pending choice stays as it is.
void Olvidar_Destino_Descarga(TVentanaMedidas* ventana)
{
    if (VentanaMacros && VentanaMacros->Destino == ventana)
        VentanaMacros->Destino = nullptr;
}

TVentanaMacros::TVentanaMacros(TComponent* AOwner) : TForm(AOwner)
{
    Crear_Controles();
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    ListView1->OnSelectItem = [this](TObject* s, TListItem* i, bool on) { ListView1SelectItem(s, i, on); };
    ListView1->OnCustomDrawItem = [this](TObject* s, TListItem* i, TCustomDrawState st, bool& d) {
        ListView1CustomDrawItem(s, i, st, d);
    };
    ListView1->OnCustomDrawSubItem = [this](TObject* s, TListItem* i, int k, TCustomDrawState st, bool& d) {
        ListView1CustomDrawSubItem(s, i, k, st, d);
    };
    BotonDescargar->OnClick = [this](TObject* s) { BotonDescargarClick(s); };
}

void TVentanaMacros::Crear_Controles()
{
    Caption = "VentanaMacros";
    FormStyle = fsStayOnTop;
    Position = poScreenCenter;
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu};
    Scaled = false;
    ClientWidth = 361;
    ClientHeight = 329;

    Image1 = new TImage(this);
    Image1->SetBounds(8, 8, 32, 32);
    Image1->Stretch = true;
    Image1->Transparent = true;
    Imagen_De_Certavo(Image1, "LOGs.png");
    Label1 = new TLabel(this);
    Label1->SetBounds(48, 10, 300, 13);
    Label1->Caption = "Seleccione los LOGs cuyos registros desee descargar al PC:";
    Label2 = new TLabel(this);
    Label2->SetBounds(48, 26, 100, 13);
    Label2->Caption = "(CTRL+Click)";
    Label2->Font->Color = 0x0080FF;

    ListView1 = new TListView(this);
    ListView1->SetBounds(8, 48, 345, 225);
    ListView1->ViewStyle = vsReport;
    ListView1->GridLines = true;
    ListView1->MultiSelect = true;
    ListView1->ReadOnly = true;
    ListView1->RowSelect = true;
    ListView1->HideSelection = false;

    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetBounds(8, 288, 120, 17);
    CheckBox1->Caption = "Descargar todo";
    BotonDescargar = new TBitBtn(this);
    BotonDescargar->SetBounds(248, 282, 105, 33);
    BotonDescargar->Caption = "Descargar";
    BotonDescargar->Enabled = false;
}

// Each activation drops the row selection, so coming back from another window means choosing
// again. The button is disabled explicitly because rows that were already unselected raise no
// event.
void TVentanaMacros::FormActivate(TObject*)
{
    Cursor = crArrow;
    for (int i = 0; i < ListView1->Items->Count; ++i)
        ListView1->Items->Item(i)->Selected = false;
    BotonDescargar->Enabled = false;
    CheckBox1->Enabled = ListView1->Items->Count > 0;
}

void TVentanaMacros::FormClose(TObject*, TCloseAction&)
{
    // In the VCL a change of Checked also runs OnClick, so CheckBox1Click enables the list again
    // for the next showing.
    CheckBox1->Checked = false;
    ListView1->Items->Clear();
    BotonDescargar->Enabled = false;
}

// Ticking the box selects the rows and locks the list, so the selection cannot drift from
// "everything"; BotonDescargarClick then skips the filter. Unticking starts again from an empty
// selection.
void TVentanaMacros::CheckBox1Click(TObject*)
{
    const bool todo = CheckBox1->Checked;
    for (int i = 0; i < ListView1->Items->Count; ++i)
        ListView1->Items->Item(i)->Selected = todo;
    ListView1->Enabled = !todo;
    BotonDescargar->Enabled = todo;
}

void TVentanaMacros::ListView1SelectItem(TObject*, TListItem*, bool)
{
    // The count decides, not the event's flag: with two rows selected, releasing one leaves
    // SelCount at 1 and the button enabled.
    BotonDescargar->Enabled = ListView1->SelCount > 0;
}

void TVentanaMacros::Color_Fila(TListItem* Item)
{
    // Data serves here as a mark and is not dereferenced: a row with any non-null value is drawn
    // blue, the others black.
    ListView1->Canvas->Font->Color = Item && Item->Data ? clBlue : clBlack;
}

void TVentanaMacros::ListView1CustomDrawItem(TObject*, TListItem* Item, TCustomDrawState, bool&)
{
    Color_Fila(Item);
}

void TVentanaMacros::ListView1CustomDrawSubItem(TObject*, TListItem* Item, int, TCustomDrawState, bool&)
{
    Color_Fila(Item);
}

void TVentanaMacros::BotonDescargarClick(TObject*)
{
    TVentanaMedidas* destino = Destino;
    if (destino && !CheckBox1->Checked) {
        // Names are matched as text, so a row's caption must equal what Texto_Campo gives for
        // NombreLOG, or its registers are dropped.
        std::set<std::string> elegidos;
        for (int i = 0; i < ListView1->Items->Count; ++i) {
            TListItem* fila = ListView1->Items->Item(i);
            if (fila->Selected)
                elegidos.insert(AnsiString(fila->Caption).str());
        }
        // Kept in download order at the front of the download; LOGs that share a
        // name come together, so the count is what was kept, not the rows' sum.
        std::vector<Registro>& medidor = Registros_Medidor();
        // The smaller of the two bounds keeps the loop inside the buffer. With registers of LOGs
        // A, B, A, C, B and rows A and C chosen, indexes 0, 2 and 3 move to 0, 1 and 2 and the
        // count becomes 3. Since kept never passes i, no register is overwritten before it is
        // read; what lies beyond the count is left over.
        const int n = std::min(destino->NumRegistrosDescargados, int(medidor.size()));
        int kept = 0;
        for (int i = 0; i < n; ++i)
            if (elegidos.count(Texto_Campo(medidor[std::size_t(i)].NombreLOG).str())) {
                if (kept != i)
                    medidor[std::size_t(kept)] = medidor[std::size_t(i)];
                ++kept;
            }
        destino->NumRegistrosDescargados = kept;
    }
    // The picker closes even without a target; the local copy of Destino serves the steps after
    // it.
    Close();
    if (!destino)
        return;
    destino->DescargaMedidor = true;
    destino->RellenarTabla();
    destino->BringToFront();
    destino->SetFocus();
}
