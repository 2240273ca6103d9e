#pragma once
// The dialog that renames the LOG or the graph selected in a graph window.
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

class TMDIChild;

class TVentanaNombre : public TForm {
public:
    explicit TVentanaNombre(TComponent* AOwner);

    TLabel* Label1;
    TLabel* Label2;
    TEdit* EditNombre;
    TBitBtn* BotonAceptar;
    TBitBtn* BotonCancelar;

    // The graph window whose selection is renamed.
    TMDIChild* Hija = nullptr;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void EditNombreKeyPress(TObject* Sender, char& Key);
    void BotonAceptarClick(TObject* Sender);
    void BotonCancelarClick(TObject* Sender);

private:
    void Crear_Controles();
};

extern TVentanaNombre* VentanaNombre;
