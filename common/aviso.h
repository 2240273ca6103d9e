#pragma once
// The warning under the shared settings dialogs: a separator line, the warning
// sign, the bold warning word and a centred memo, all on the dialog itself.
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

struct Aviso {
    TPanel* Separador;
    TImage* Senal;
    TLabel* Palabra;
    TMemo* Texto;
};

// top: the separator's line, width wide from left; the memo below it takes
// anchoTexto x altoTexto.
Aviso Crear_Aviso(TWinControl* dialogo, int left, int top, int width, int anchoTexto, int altoTexto);
