#pragma once
// The splash screen every program shows while it starts, with the version line.
#include <string>

#include "common/programa.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

class TSplash : public TForm {
public:
    // picture: the splash picture file; idioma: the language file whose
    // [ABOUT-CAPTION] Version names the version (Trazeo's own, else idiomaComun.ini).
    TSplash(TComponent* AOwner, Programa programa, const std::string& picture, const std::string& idioma);

    TImage* Image1;
    TLabel* Label_version;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);

private:
    void Crear_Controles();
    void Poner_Version();
    Programa programa_;
    std::string idioma_;
};

// Non-null while the splash is on screen.
extern TSplash* Splash;
