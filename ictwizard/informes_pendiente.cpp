// Report outputs not written yet: the commands exist and do nothing.
#include "ictwizard/unit_medidas.h"

void TVentanaMedidas::BotonWordClick(TObject*) {}
void TVentanaMedidas::BotonImprimirClick(TObject*) {}
void TVentanaMedidas::BotonFenitelClick(TObject*) {}
