/*
 * Builds the warning block at offsets from one corner: with top 70, the separator is at 70, the
 * sign at 80, the word at 84 and the memo at 104.
 */
#include "common/aviso.h"

Aviso Crear_Aviso(TWinControl* dialogo, int left, int top, int width, int anchoTexto, int altoTexto)
{
    Aviso a;
    a.Separador = new TPanel(dialogo);
    a.Separador->SetBounds(left, top, width, 3);
    a.Separador->BevelOuter = bvLowered;
    a.Senal = new TImage(dialogo);
    a.Senal->SetBounds(left + 4, top + 10, 20, 20);
    a.Senal->Stretch = true;
    a.Senal->Transparent = true;
    a.Palabra = new TLabel(dialogo);
    a.Palabra->SetBounds(left + 30, top + 14, 120, 14);
    a.Palabra->Font->Style = TFontStyles{fsBold};
    a.Texto = new TMemo(dialogo);
    a.Texto->SetBounds(left, top + 34, anchoTexto, altoTexto);
    a.Texto->Alignment = taCenter;
    // Borderless, in the dialog's colour and skipped by Tab, the memo looks like a label.
    a.Texto->BorderStyle = bsNone;
    a.Texto->ReadOnly = true;
    a.Texto->Color = clBtnFace;
    a.Texto->TabStop = false;
    return a;
}
