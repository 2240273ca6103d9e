#pragma once
// The LOG picker: the LOGs of the last download, one row per LOG with its number
// of outlets, from which the user chooses what reaches the measurement window.
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

class TVentanaMedidas;

class TVentanaMacros : public TForm {
public:
    explicit TVentanaMacros(TComponent* AOwner);
    TLabel* Label1;
    TLabel* Label2;
    TImage* Image1;
    TListView* ListView1;
    TCheckBox* CheckBox1;
    TBitBtn* BotonDescargar;

    // The window whose download the picker offers; null when it has gone.
    TVentanaMedidas* Destino = nullptr;

    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void CheckBox1Click(TObject* Sender);
    void ListView1SelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListView1CustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
    void ListView1CustomDrawSubItem(TObject* Sender, TListItem* Item, int SubItem, TCustomDrawState State,
                                    bool& DefaultDraw);
    void BotonDescargarClick(TObject* Sender);

private:
    void Crear_Controles();
    void Color_Fila(TListItem* Item);
};

extern TVentanaMacros* VentanaMacros;

// A measurement window that goes away stops being the picker's target.
void Olvidar_Destino_Descarga(TVentanaMedidas* ventana);
