#pragma once
// Activation as the settings dialogs expect it: the dialog becomes active when
// it is shown, or when the user comes to it from another form of the program.
// Coming back from a file dialog, a message box or another program is no
// activation, so that what the user chose or typed meanwhile is kept.
#include <functional>

#include "platform/vcl/forms.h"

// Takes the form's OnShow, OnActivate and OnDeactivate.
void Al_Activar_Forma(TForm* forma, std::function<void()> alActivar);
