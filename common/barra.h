#pragma once
// The main windows' tool bars, whose last spacer holds a picture at the right end.
#include "platform/vcl/comctrls.h"

// Widens `relleno`, the spacer just before `imagen`, to what the row leaves of
// the bar's width, so the picture ends where the bar ends. Run from the form's
// resize, which comes after its aligned bar has taken the new width.
void Imagen_Al_Final_De_Barra(TToolBar* barra, TToolButton* relleno, const TControl* imagen);
