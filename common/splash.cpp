/*
 * Builds the splash form in code, loads its picture and shows the version line. The constructor
 * creates the controls before it touches them, then hooks the events the running program needs.
 * Poner_Version reads the version from the program file and leaves it in the global Texto_Version
 * as well as in the label.
 */
#include "common/splash.h"

#include "common/imagenes.h"
#include "common/textos.h"
#include "common/version.h"
#include "platform/win/sys.h"

TSplash* Splash = nullptr;

TSplash::TSplash(TComponent* AOwner, Programa programa, const std::string& picture, const std::string& idioma)
    : TForm(AOwner), programa_(programa), idioma_(idioma)
{
    Crear_Controles();
    Cargar_Imagen(Image1->Picture, picture);
    Label_version->SetBounds(296, 368, Label_version->Width, Label_version->Height);
    Label_version->Font->Color = clBlack;
    if (programa_ != Programa::Certavo)
        Cursor = crHourGlass;
    if (programa_ == Programa::Principal)
        OnCreate = [this](TObject* s) { FormCreate(s); };
    // Trazeo gets its version text here, which is why FormShow returns early for it; the other
    // programs read theirs on show.
    if (programa_ == Programa::Trazeo) {
        FormStyle = fsStayOnTop;
        Poner_Version();
    }
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TSplash::Crear_Controles()
{
    BorderStyle = bsNone;
    BorderIcons = TBorderIcons{};
    Position = poScreenCenter;
    Scaled = false;
    ClientWidth = 401;
    ClientHeight = 399;

    Image1 = new TImage(this);
    Image1->Align = alClient;
    Image1->Stretch = true;

    Label_version = new TLabel(this);
    Label_version->Transparent = true;
    Label_version->AutoSize = true;
}

void TSplash::Poner_Version()
{
    Texto_Version = Leer_Version_Archivo(ProgramFile(), "FileVersion");
    // A missing language text leaves a blank followed by the version.
    Label_version->Caption = Leer_Texto(idioma_, "ABOUT-CAPTION", "Version") + " " + Texto_Version;
}

void TSplash::FormCreate(TObject*)
{
    Cursor = crHourGlass;
}

void TSplash::FormShow(TObject*)
{
    if (programa_ == Programa::Trazeo) {
        Cursor = crHourGlass;
        return;
    }
    Poner_Version();
}
