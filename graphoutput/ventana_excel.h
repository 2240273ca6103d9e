#pragma once
// The two dialogs of the Excel command: the notice on what the export needs,
// and the choice of the graphs to export.
#include <memory>
#include <string>

#include "graphoutput/arbol_eleccion.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// Texts of [VENTANAEXCEL-CAPTION] and [VENTANAEXCEL-HINT].
struct Textos_Ventana_Excel {
    AnsiString Ventana, Label1, Label2, Label3, Label4, ComboBox1_0, ComboBox1_1, BotonAceptar, BotonCancelar;
    AnsiString Hint_ListaExcel, Hint_BotonAceptar;
};

class TVentana_AvisoExcel : public TForm {
public:
    // `texto`: Msg35 expanded; `casilla`: the check box's caption.
    TVentana_AvisoExcel(TComponent* Owner, const std::string& ficheroConfiguracion, const AnsiString& titulo,
                        const AnsiString& texto, const Textos_Ventana_Excel& textos, const AnsiString& casilla);
    TLabel* Label1;
    TImage* Image1;
    TBitBtn *BotonAceptar, *BotonCancelar;
    TCheckBox* CheckBox1;
    void BotonAceptarClick(TObject* Sender);

private:
    std::string configuracion_;
};

class TVentanaExcel : public TForm {
public:
    TVentanaExcel(TComponent* Owner, const Textos_Ventana_Excel& textos);
    TImage* Image1;
    TLabel *Label1, *Label2, *Label3, *Label4;
    TComboBox* ComboBox1;
    TTreeView* ListaExcel;
    TBitBtn *BotonAceptar, *BotonCancelar;

    // The opening window's document: filled into the tree, marked on Aceptar.
    void Preparar(Cabecera* documento);
    // Graphs marked by the last Aceptar.
    int NumeroGraficas = 0;
    // Runs when the dialog closes (the opener clears its busy flag).
    std::function<void()> AlCerrar;

    void ListaExcelClick(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void BotonAceptarClick(TObject* Sender);
    void BotonCancelarClick(TObject* Sender);

private:
    Cabecera* documento_ = nullptr;
    std::unique_ptr<Eleccion_Arbol> eleccion_;
};
