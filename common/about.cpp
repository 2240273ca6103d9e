/*
 * Builds the box that shows a program's name, version and pictures. The constructor first has the
 * controls created at fixed positions and then fills them: the program picks the name, the
 * caller's images give the two pictures, and the language selects the texts, read from one
 * section. Some controls start hidden and are shown by the constructor. The button's handler
 * closes the form.
 */
#include "common/about.h"

#include <initializer_list>
#include <tuple>

#include "common/imagenes.h"
#include "common/textos.h"
#include "common/version.h"

namespace {

TLabel* Etiqueta(TComponent* owner, int left, int top, int width, int height)
{
    auto* l = new TLabel(owner);
    // The labels lie within the large picture's rectangle, so an opaque one would cover part of
    // it.
    l->Transparent = true;
    l->SetBounds(left, top, width, height);
    return l;
}

} // namespace

TVentanaAbout::TVentanaAbout(TComponent* AOwner, Programa programa, const ImagenesAbout& imagenes,
                             const std::string& idioma)
    : TForm(AOwner)
{
    // Must come first: the lines after it use the controls created there.
    Crear_Controles();
    Copyright->Visible = true;
    Image1->Visible = true;
    Label1->Visible = true;
    Label2->Visible = true;
    Comments->Visible = true;
    // A value other than Certavo gives the second name.
    ProductName->Caption = programa == Programa::Certavo ? "Certavo" : "KVR Dalvero";
    Copiar_Imagen(imagenes.Principal, ProgramIcon->Picture->Bitmap());
    Cargar_Imagen(Image1->Picture, imagenes.Comentarios);
    // Sets only the place anew; width and height are taken from the label as it stands.
    for (auto [label, left, top] : {std::tuple{ProductName, 18, 248}, {Version, 18, 280}, {InfoVersion, 64, 280}}) {
        label->SetBounds(left, top, label->Width, label->Height);
        label->Font->Color = clBlack;
    }
    Caption = Leer_Texto(idioma, "ABOUT-CAPTION", "AboutBox");
    OKButton->Caption = Leer_Texto(idioma, "ABOUT-CAPTION", "OKButton");
    Version->Caption = Leer_Texto(idioma, "ABOUT-CAPTION", "Version");
    Comments->Caption = Leer_Texto(idioma, "ABOUT-CAPTION", "Comments");
    Label1->Caption = Leer_Texto(idioma, "ABOUT-CAPTION", "Label1");
    InfoVersion->Caption = Texto_Version;
}

void TVentanaAbout::Crear_Controles()
{
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu};
    Position = poScreenCenter;
    ClientWidth = 377;
    ClientHeight = 393;

    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 377, 393);
    Panel1->BevelInner = bvNone;
    Panel1->BevelOuter = bvLowered;

    ProgramIcon = new TImage(Panel1);
    ProgramIcon->SetBounds(2, 2, 373, 390);
    ProgramIcon->AutoSize = true;

    ProductName = Etiqueta(Panel1, 18, 248, 200, 16);
    ProductName->Font->Size = 10;
    ProductName->Font->Style = TFontStyles{fsBold};
    Copyright = Etiqueta(Panel1, 18, 300, 340, 14);
    Copyright->Caption = "\xA9 KVR. Todos los derechos reservados.";
    InfoVersion = Etiqueta(Panel1, 64, 280, 120, 14);
    Version = Etiqueta(Panel1, 18, 280, 44, 14);
    Image1 = new TImage(Panel1);
    Image1->SetBounds(18, 320, 16, 16);
    Image1->AutoSize = true;
    Image1->Transparent = true;
    Comments = Etiqueta(Panel1, 40, 318, 320, 28);
    // With AutoSize off the bounds hold, and a long translation wraps inside them instead of
    // widening the label.
    Comments->AutoSize = false;
    Comments->WordWrap = true;
    Label1 = Etiqueta(Panel1, 18, 348, 260, 28);
    Label1->AutoSize = false;
    Label1->WordWrap = true;
    Label2 = Etiqueta(Panel1, 18, 376, 260, 14);
    Label2->AutoSize = false;
    Label2->SetBounds(18, 376, 260, 14);
    Label2->Caption = "Desarrollo de programas de medida";
    Label2->Font->Color = clGray;
    Label2->Font->Name = "Arial Narrow";
    Label2->WordWrap = true;

    OKButton = new TButton(Panel1);
    OKButton->SetBounds(290, 356, 75, 25);
    OKButton->Default = true;
    OKButton->ModalResult = mrOk;
    OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };
    for (TControl* c : std::initializer_list<TControl*>{Copyright, Image1, Label1, Label2, Comments})
        c->Visible = false;
}

void TVentanaAbout::OKButtonClick(TObject*)
{
    Close();
}
