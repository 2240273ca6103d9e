#pragma once
// The connection notice shown at start until the user switches it off, and
// Trazeo's about box.
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

class TVentanaAviso : public TForm {
public:
    explicit TVentanaAviso(TComponent* AOwner);

    TImage* Image1;
    TMemo* Memo1;
    TCheckBox* CheckBox1;
    TBitBtn* BotonAceptar;

    void FormCreate(TObject* Sender);
    void BotonAceptarClick(TObject* Sender);
};

class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* AOwner);

    TPanel* Panel1;
    TImage* ProgramIcon;
    TLabel* ProductName;
    TLabel* Version;
    TLabel* InfoVersion;
    TLabel* Comments;
    TLabel* Label1;
    TImage* Image1;
    TButton* OKButton;

    void OKButtonClick(TObject* Sender);
};
