/*
 * Asks for the type of report, the number of branches and whether there is satellite reception,
 * and leaves the answers in its controls for the caller to read after ShowModal returns mrOk.
 * Choosing the TDT type locks the satellite question through ComboBox2Change. The form is not
 * reset between showings, so the last answers come up again.
 */
#include "ictwizard/ramales.h"

TVentanaRamales* VentanaRamales = nullptr;

TVentanaRamales::TVentanaRamales(TComponent* AOwner) : TForm(AOwner)
{
    Crear_Controles();
    // Connected after the controls have their defaults, which already match the ICT type: panel
    // enabled, black texts, "No" selected.
    ComboBox2->OnChange = [this](TObject* s) { ComboBox2Change(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
}

void TVentanaRamales::Crear_Controles()
{
    Caption = "Características del informe";
    BorderIcons = TBorderIcons{};
    BorderStyle = bsSingle;
    FormStyle = fsStayOnTop;
    Position = poMainFormCenter;
    Color = clBtnFace;
    Scaled = false;
    ClientWidth = 327;
    ClientHeight = 230;

    Label3 = new TLabel(this);
    Label3->SetBounds(16, 12, 200, 13);
    Label3->Caption = "Seleccione el tipo de informe:";
    ComboBox2 = new TComboBox(this);
    ComboBox2->SetBounds(16, 30, 145, 21);
    ComboBox2->Style = csDropDownList;
    ComboBox2->Items->Add("Informe ICT");
    ComboBox2->Items->Add("Informe TDT");
    ComboBox2->ItemIndex = 0;

    Label1 = new TLabel(this);
    Label1->SetBounds(16, 64, 200, 13);
    Label1->Caption = "Número de ramales de la edificación:";
    ComboBox1 = new TComboBox(this);
    ComboBox1->SetBounds(16, 82, 57, 21);
    ComboBox1->Style = csDropDownList;
    // The main window turns this text into NumRamales, so the entries must stay plain whole
    // numbers.
    for (int n = 1; n <= 8; ++n)
        ComboBox1->Items->Add(IntToStr(n));
    ComboBox1->ItemIndex = 0;

    Panel1 = new TPanel(this);
    Panel1->SetBounds(8, 112, 311, 65);
    Panel1->BevelOuter = bvNone;
    Label2 = new TLabel(Panel1);
    Label2->AutoSize = false;
    Label2->WordWrap = true;
    Label2->SetBounds(8, 2, 300, 28);
    Label2->Caption = "¿La edificación tiene sistemas de captación de señales satélite?";
    Label2->Font->Color = clBlack;
    RadioButton1 = new TRadioButton(Panel1);
    RadioButton1->SetBounds(8, 36, 60, 17);
    RadioButton1->Caption = "Sí";
    RadioButton1->Font->Color = clBlack;
    RadioButton2 = new TRadioButton(Panel1);
    RadioButton2->SetBounds(96, 36, 60, 17);
    RadioButton2->Caption = "No";
    RadioButton2->Font->Color = clBlack;
    RadioButton2->Checked = true;

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(56, 188, 97, 29);
    BitBtn1->Caption = "Aceptar";
    // A button with a ModalResult ends ShowModal by itself, so Aceptar needs no handler.
    BitBtn1->ModalResult = mrOk;
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetBounds(176, 188, 97, 29);
    BitBtn2->Caption = "Cancelar";
}

void TVentanaRamales::ComboBox2Change(TObject*)
{
    const bool tdt = ComboBox2->ItemIndex == 1;
    // Disabling the panel blocks its radio buttons but does not grey their captions, hence the
    // colours set by hand below.
    Panel1->Enabled = !tdt;
    const TColor color = tdt ? clGrayText : clBlack;
    Label2->Font->Color = color;
    RadioButton1->Font->Color = color;
    RadioButton2->Font->Color = color;
    if (tdt) {
        // Going back to ICT leaves "No" selected; an earlier "Sí" is not restored.
        RadioButton2->Checked = true;
        RadioButton1->Checked = false;
    }
}

void TVentanaRamales::BitBtn2Click(TObject*)
{
    // Closing a modal form makes ShowModal return mrCancel, so the caller opens no window.
    Close();
}
