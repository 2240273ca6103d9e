#include "common/barra.h"

#include <algorithm>

void Imagen_Al_Final_De_Barra(TToolBar* barra, TToolButton* relleno, const TControl* imagen)
{
    // The spacer's left comes from the buttons before it, which may have just changed.
    barra->Relayout();
    relleno->Width = std::max(0, int(barra->ClientWidth) - int(relleno->Left) - int(imagen->Width));
    barra->Relayout();
}
