#pragma once
// Trazeo's print dialog: colour or black and white, all LOGs or a choice in a
// tree, then the print run on the program's printer.
#include <functional>
#include <memory>
#include <string>

#include "graphoutput/arbol_eleccion.h"
#include "graphoutput/impresion.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// The printed texts of [VENTANAIMPRESION-TEXTOS] of the language file.
Textos_Impresion Leer_Textos_Impresion(const std::string& ficheroIdioma);

class TVentanaImpresion : public TForm {
public:
    TVentanaImpresion(TComponent* Owner, const std::string& ficheroIdioma, const TColor (&paleta)[14]);
    TImage* Image1;
    TRadioGroup* RadioGroup1;
    TLabel *Label2, *Label3, *Label4;
    TComboBox* ComboBox1;
    TTreeView* ListaImpresion;
    TBitBtn *BotonAceptar, *BotonCancelar;
    TPrintDialog* PrintDialog1;

    // The opening window's document and what its pages show; fills the tree
    // and chooses "all" in colour.
    void Preparar(Cabecera* documento, const Trabajo_Impresion& trabajo);
    // Runs when the dialog closes, after every mark went back to 1.
    std::function<void()> AlCerrar;
    // A print run that failed, with the reason; the dialog stays open.
    std::function<void(const std::string&)> AlFallar;

    Impresion_Graficas Impresion;

    void RadioGroup1Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void ListaImpresionClick(TObject* Sender);
    void BotonAceptarClick(TObject* Sender);

private:
    Cabecera* documento_ = nullptr;
    Trabajo_Impresion trabajo_;
    std::unique_ptr<Eleccion_Arbol> eleccion_;
};
