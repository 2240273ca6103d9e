// The register tree's context menu: which commands each state and node offer.
#include "ictwizard/tablas_filas.h"
#include "ictwizard/unit_medidas.h"
#include "platform/vcl/sysutils.h"

void TVentanaMedidas::Borrar_PopUp()
{
    // Items taken out earlier are freed now; the ones taken out here may belong
    // to the command that is running, so they wait for the next rebuilding.
    for (TMenuItem* it : MenuRetirado) {
        if (it == N1)
            N1 = nullptr;
        delete it;
    }
    MenuRetirado.clear();
    while (PopupMenu1->Items->Count > 0) {
        MenuRetirado.push_back(PopupMenu1->Items->Items(0));
        PopupMenu1->Items->Delete(0);
    }
}

void TVentanaMedidas::Nuevo_Item_PopUp(const AnsiString& caption, void (TVentanaMedidas::*handler)(TObject*))
{
    TMenuItem* it = new TMenuItem(this);
    it->Caption = caption;
    it->Name = "Item" + IntToStr(++NumItemsPopUp);
    if (handler)
        it->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    PopupMenu1->Items->Add(it);
}

void TVentanaMedidas::Arreglar_PopUp(int nivel, bool ramal)
{
    TTreeNode* nodo = ListaRegistros->Selected;
    // "Ramal" in a LOG's own name does not make it assigned.
    if (ramal && nodo && nodo->Level == 0)
        ramal = Marcas(nodo->Text, Nombre_Nodo(nodo)).Pos("_Ramal") > 0;
    const bool hastaSalida = PasoAsistente == 1 && PasoEntradaHecho == 1 && PasoSalidaHecho == 1;
    if (nivel == 0) {
        const bool paso5 = hastaSalida && PasoFIHecho == 1 && PasoTomasHecho == 0;
        ListaRegistros->PopupMenu = paso5 ? PopupMenu1 : nullptr;
        if (ramal) {
            // A LOG assigned to a branch offers nothing; an empty menu is not shown.
            ListaRegistros->PopupMenu = nullptr;
            return;
        }
        for (int b = 1; b <= NumRamales; ++b)
            Nuevo_Item_PopUp("Medidas de las tomas correspondientes al ramal " + IntToStr(b),
                             &TVentanaMedidas::ComboBox_RamalChange);
        return;
    }
    if (nivel != 1)
        return;
    const bool conRol = nodo && Marcas(nodo->Text, Nombre_Nodo(nodo)).Pos("/") > 0;
    ListaRegistros->PopupMenu = (conRol || PasoAsistente == -1 || PasoAsistente == 0) ? nullptr : PopupMenu1;
    if (PasoAsistente == 1 && PasoEntradaHecho == 0) {
        Nuevo_Item_PopUp("Entrada amplificadores", &TVentanaMedidas::EntradaAmpli);
    } else if (PasoAsistente == 1 && PasoEntradaHecho == 1 && PasoSalidaHecho == 0) {
        Nuevo_Item_PopUp("Salida amplificadores", &TVentanaMedidas::SalidaAmpli);
    } else if (hastaSalida && (Satelite || PasoFIHecho == 1)) {
        for (int b = 1; b <= NumRamales; ++b) {
            Nuevo_Item_PopUp("Mejor toma - Ramal " + IntToStr(b), &TVentanaMedidas::MejorToma);
            Nuevo_Item_PopUp("Peor toma - Ramal " + IntToStr(b), &TVentanaMedidas::PeorToma);
        }
        Nuevo_Item_PopUp("-", nullptr);
    } else if (hastaSalida && !Satelite && PasoFIHecho == 0) {
        Nuevo_Item_PopUp("Simulador FI", &TVentanaMedidas::CabeceraFI);
    }
}

// The branch number of a menu command: the last character of its caption.
int Ramal_De(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item)
        return 0;
    const AnsiString caption = item->Caption;
    if (caption.IsEmpty())
        return 0;
    const char c = caption[caption.Length()];
    return c >= '1' && c <= '9' ? c - '0' : 0;
}
