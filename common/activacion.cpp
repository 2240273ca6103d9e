/*
 * A flag shared by three handlers marks a mere return: deactivation sets it, showing clears it,
 * and activation skips the callback once if it is set.
 */
#include "common/activacion.h"

#include <memory>

void Al_Activar_Forma(TForm* forma, std::function<void()> alActivar)
{
    // On the heap, as the handlers outlive this call.
    auto volviendo = std::make_shared<bool>(false);
    forma->OnShow = [volviendo](TObject*) { *volviendo = false; };
    forma->OnDeactivate = [forma, volviendo](TObject*) {
        TForm* siguiente = Screen->ActiveForm;
        *volviendo = siguiente == nullptr || siguiente == forma;
    };
    forma->OnActivate = [volviendo, alActivar = std::move(alActivar)](TObject*) {
        if (*volviendo) {
            *volviendo = false;
            return;
        }
        alActivar();
    };
}
