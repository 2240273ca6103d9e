// Wizard members not written yet: each does nothing until its own file replaces it.
#include "ictwizard/unit_medidas.h"

// Empty bodies that let the window's members be linked and called with no effect. The list
// handlers, Borrar_Otras_Tablas and the two menu builders also have working bodies in
// asistente_edicion.cpp and asistente_menu.cpp. A member may have one definition in a program, so
// a stub and its working body cannot be linked together.
void TVentanaMedidas::EstadoAyuda(bool) {}
void TVentanaMedidas::BotonSiguienteClick(TObject*) {}
void TVentanaMedidas::BotonAtrasClick(TObject*) {}
bool TVentanaMedidas::QuitarSufijo(const AnsiString&) { return false; }
// With this body nothing is cleared: Cargar_Registros and RellenarTabla still replace the
// registers by assignment, but rows in the result lists stay.
void TVentanaMedidas::Limpiar() {}
void TVentanaMedidas::Arreglar_PopUp(int, bool) {}
void TVentanaMedidas::Borrar_PopUp() {}
void TVentanaMedidas::ListaAmplisClick(TObject*) {}
void TVentanaMedidas::ListaAmplisKeyDown(TObject*, WORD&, TShiftState) {}
void TVentanaMedidas::ListaAmplisKeyPress(TObject*, char&) {}
void TVentanaMedidas::ListaAmplisSelectItem(TObject*, TListItem*, bool) {}
void TVentanaMedidas::ListaTomasClick(TObject*) {}
void TVentanaMedidas::ListaTomasKeyDown(TObject*, WORD&, TShiftState) {}
void TVentanaMedidas::ListaTomasSelectItem(TObject*, TListItem*, bool) {}
void TVentanaMedidas::ListaTomasCustomDrawSubItem(TObject*, TListItem*, int, TCustomDrawState, bool&) {}
void TVentanaMedidas::ListaBERKeyDown(TObject*, WORD&, TShiftState) {}
void TVentanaMedidas::ListaBERKeyPress(TObject*, char&) {}
void TVentanaMedidas::Borrar_Otras_Tablas(const AnsiString&, const AnsiString&, const AnsiString&,
                                          const AnsiString&, const AnsiString&) {}
void TVentanaMedidas::EntradaAmpli(TObject*) {}
void TVentanaMedidas::SalidaAmpli(TObject*) {}
void TVentanaMedidas::CabeceraFI(TObject*) {}
void TVentanaMedidas::MejorToma(TObject*) {}
void TVentanaMedidas::PeorToma(TObject*) {}
void TVentanaMedidas::BitBtn3Click(TObject*) {}
