#include "ictwizard/ventana_espera.h"

#include "ictwizard/principal.h"

TVentanaEspera* VentanaEspera = nullptr;

TVentanaEspera::TVentanaEspera(TComponent* AOwner) : TForm(AOwner)
{
    Caption = "Conectando con el medidor";
    BorderIcons = TBorderIcons{};
    BorderStyle = bsSingle;
    FormStyle = fsStayOnTop;
    Position = poScreenCenter;
    Scaled = false;
    ClientWidth = 313;
    ClientHeight = 105;

    Image1 = new TImage(this);
    Image1->SetBounds(12, 12, 32, 32);
    Image1->Stretch = true;
    Imagen_De_Certavo(Image1, "Espera.png");
    Label1 = new TLabel(this);
    Label1->SetBounds(60, 14, 240, 13);
    Label1->Caption = "Conectando con el medidor";
    Label1->Font->Style = TFontStyles{fsBold};
    Label2 = new TLabel(this);
    Label2->SetBounds(60, 34, 240, 13);
    Label2->Caption = "Por favor, espere";
    Label2->Font->Style = TFontStyles{fsBold};
    Panel1 = new TPanel(this);
    Panel1->SetBounds(12, 62, 289, 29);
    Panel1->BevelOuter = bvLowered;
    CGauge1 = new TCGauge(Panel1);
    CGauge1->SetBounds(2, 2, 285, 25);
    CGauge1->BorderStyle = bsNone;
    CGauge1->MaxValue = 400;
    CGauge1->ForeColor = 0x60C7F0;
    CGauge1->BackColor = clBtnFace;
    CGauge1->Visible = false;
}
