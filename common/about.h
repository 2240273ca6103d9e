#pragma once
// The about box of the launcher and of Certavo.
#include <string>

#include "common/imagenes.h"
#include "common/programa.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

struct ImagenesAbout {
    ImagenDeLista Principal;  // the 373 x 390 picture
    std::string Comentarios;  // the small picture beside the comments
};

class TVentanaAbout : public TForm {
public:
    // idioma: idiomaComun.ini; the box shows Texto_Version as it is at construction.
    TVentanaAbout(TComponent* AOwner, Programa programa, const ImagenesAbout& imagenes,
                  const std::string& idioma);

    TPanel* Panel1;
    TImage* ProgramIcon;
    TLabel* ProductName;
    TLabel* Copyright;
    TLabel* InfoVersion;
    TLabel* Comments;
    TImage* Image1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Version;
    TButton* OKButton;

    void OKButtonClick(TObject* Sender);

private:
    void Crear_Controles();
};
