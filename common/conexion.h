#pragma once
// The serial-port dialog: COM1 to COM16, stored as [VARIOS] Puerto of the
// settings file for every program of the suite.
#include <string>

#include "common/imagenes.h"
#include "common/programa.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

struct ImagenesConexion {
    ImagenDeLista Puerto;   // beside the list
    ImagenDeLista Aviso;    // warning sign
    ImagenDeLista Aceptar;  // accept glyph
};

class TVentanaConexion : public TForm {
public:
    // idioma: idiomaComun.ini (Certavo's dialog has fixed texts); configuracion:
    // Configuracion.ini. Parses TextoPuerto into NumeroPuerto.
    TVentanaConexion(TComponent* AOwner, Programa programa, const ImagenesConexion& imagenes,
                     const std::string& idioma, const std::string& configuracion);

    TGroupBox* GroupBox1;
    TBitBtn* BotonAceptar;
    TImage* Image1;
    TComboBox* ComboBox1;
    TImage* Image2;
    TLabel* Label1;
    TMemo* Memo1;
    TPanel* Panel1;

    void FormActivate(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void BotonAceptarClick(TObject* Sender);

private:
    void Crear_Controles();
    void Poner_Textos(Programa programa, const std::string& idioma);
    std::string configuracion_;
};
