/*
 * Builds the progress window in code and advances its gauge. Layout creates the controls once from
 * the constructor; after that Avanzar moves the gauge one step per call, and closing the window
 * also frees it.
 */
#include "ictreport/ventana_informe.h"

TVentanaInforme::TVentanaInforme(TComponent* AOwner) : TForm(AOwner)
{
    Layout();
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TVentanaInforme::Layout()
{
    Caption = "Informe Word®";
    // No icons, hence no close button in the title bar.
    BorderIcons = TBorderIcons{};
    BorderStyle = bsSingle;
    FormStyle = fsStayOnTop;
    Position = poScreenCenter;
    Scaled = false;
    ClientWidth = 337;
    ClientHeight = 133;

    Image1 = new TImage(this);
    Image1->SetBounds(16, 16, 32, 32);
    Image1->Stretch = true;
    auto etiqueta = [this](int top, const char* texto) {
        TLabel* l = new TLabel(this);
        l->AutoSize = false;
        l->SetBounds(56, top, 265, 16);
        l->Alignment = taCenter;
        l->Caption = texto;
        l->Font->Style = TFontStyles{fsBold};
        return l;
    };
    Label1 = etiqueta(18, "Se está generando el informe Word®");
    // Same place as Label1: one text is for building, the other for printing, so only one can be
    // read at a time.
    Label3 = etiqueta(18, "El informe está siendo enviado a la impresora");
    Label2 = etiqueta(40, "Por favor, espere");
    Panel1 = new TPanel(this);
    Panel1->SetBounds(50, 82, 237, 29);
    Panel1->BevelOuter = bvLowered;
    CGauge1 = new TCGauge(Panel1);
    CGauge1->SetBounds(2, 2, 233, 25);
    CGauge1->BorderStyle = bsNone;
    CGauge1->Kind = gkHorizontalBar;
    CGauge1->MinValue = 0;
    CGauge1->MaxValue = 100;
    CGauge1->ForeColor = 6342640;
    CGauge1->BackColor = clBtnFace;
    CGauge1->Font->Style = TFontStyles{fsBold};
    CGauge1->Font->Color = clBlack;
}

void TVentanaInforme::FormClose(TObject*, TCloseAction& Action)
{
    // The form is destroyed after closing, so a pointer kept to it is no longer valid.
    Action = caFree;
}

void TVentanaInforme::Avanzar()
{
    if (CGauge1->Progress < CGauge1->MaxValue)
        CGauge1->AddProgress(1);
}
