/*
 * Builds two small windows in code, control by control. The first reads its texts from
 * Fichero_IdiomaComun in its OnCreate handler and, when accepted with the box ticked, writes the
 * setting that keeps the notice from coming back. The second reads its texts from Fichero_Idioma
 * in its constructor and takes the version from Texto_Version. Both get pictures from the main
 * window's image lists, and are built without them when MainForm is null.
 */
#include "graphviewer/aviso.h"

#include "common/imagenes.h"
#include "common/rutas.h"
#include "common/textos.h"
#include "common/version.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "platform/vcl/inifile.h"

TVentanaAviso::TVentanaAviso(TComponent* AOwner) : TForm(AOwner)
{
    BorderStyle = bsToolWindow;
    BorderIcons = {biSystemMenu};
    FormStyle = fsStayOnTop;
    Position = poScreenCenter;
    Scaled = false;
    ClientWidth = 411;
    ClientHeight = 247;
    Color = 0xE8E8E8;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;
    Image1 = new TImage(this);
    Image1->SetBounds(12, 12, 32, 32);
    Image1->Stretch = true;
    Memo1 = new TMemo(this);
    Memo1->SetBounds(56, 12, 343, 176);
    Memo1->ReadOnly = true;
    Memo1->Color = clBtnFace;
    Memo1->WordWrap = true;
    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetBounds(56, 200, 220, 17);
    CheckBox1->Checked = false;
    BotonAceptar = new TBitBtn(this);
    // The button ends 12 pixels from the right and bottom edges, like the margin at the top left:
    // 296 + 103 = 399 of 411, and 206 + 29 = 235 of 247.
    BotonAceptar->SetBounds(296, 206, 103, 29);
    if (MainForm) {
        Copiar_Imagen({MainForm->Lista_Aceptar, 0}, BotonAceptar->Glyph);
        Copiar_Imagen({MainForm->Lista_ImagenesT, 3}, Image1->Picture->Bitmap());
    }
    BotonAceptar->OnClick = [this](TObject* s) { BotonAceptarClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TVentanaAviso::FormCreate(TObject*)
{
    TIniFile ini(Fichero_IdiomaComun);
    Caption = ini.ReadString("AVISOTZ-CAPTION", "VentanaCaption", " ");
    BotonAceptar->Caption = ini.ReadString("AVISOTZ-CAPTION", "BotonAceptar", " ");
    Memo1->Text = Expandir_Saltos(ini.ReadString("AVISOTZ-CAPTION", "Texto", ""));
    CheckBox1->Caption = ini.ReadString("AVISOTZ-CAPTION", "CheckBox1", "");
}

void TVentanaAviso::BotonAceptarClick(TObject*)
{
    // An unticked box writes nothing, so the key keeps the value it had. Closing by the system
    // menu doesn't pass here and leaves the key alone too.
    if (CheckBox1->Checked) {
        try {
            TIniFile(Fichero_Configuracion).WriteString("VARIOS", "Recordar_Conexion", "NO");
        } catch (const EIniFileException&) {
            // Unwritable settings: the notice comes again at the next start.
        }
    }
    Close();
}

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner)
{
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Scaled = false;
    ClientWidth = 374;
    ClientHeight = 392;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;
    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 374, 392);
    Panel1->BevelInner = bvLowered;
    // Created before the labels, so their transparent text is drawn over the picture.
    ProgramIcon = new TImage(Panel1);
    ProgramIcon->SetBounds(1, 1, 373, 390);
    auto etiqueta = [&](int left, int top) {
        auto* l = new TLabel(Panel1);
        l->Left = left;
        l->Top = top;
        l->Transparent = true;
        l->Font->Color = clBlack;
        return l;
    };
    ProductName = etiqueta(18, 248);
    Version = etiqueta(18, 280);
    InfoVersion = etiqueta(64, 280);
    Comments = etiqueta(18, 300);
    // Fixed size with wrapping: 18 + 240 = 258 keeps the text short of Image1, which starts at
    // 262, however long the translation is.
    Comments->SetBounds(18, 300, 240, 40);
    Comments->AutoSize = false;
    Comments->WordWrap = true;
    Label1 = etiqueta(18, 340);
    Label1->SetBounds(18, 340, 240, 40);
    Label1->AutoSize = false;
    Label1->WordWrap = true;
    Image1 = new TImage(Panel1);
    Image1->SetBounds(262, 300, 100, 35);
    OKButton = new TButton(Panel1);
    OKButton->SetBounds(286, 352, 75, 25);
    OKButton->Default = true;
    OKButton->ModalResult = mrOk;
    // ModalResult ends a modal showing; the handler's Close also covers the box when it is shown
    // non-modally.
    OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };

    ProductName->Caption = "KVR Trazeo";
    if (MainForm) {
        Copiar_Imagen({MainForm->Lista_About, 0}, ProgramIcon->Picture->Bitmap());
        Cargar_Imagen(Image1->Picture, MainForm->Carpeta() + "Imagenes/Comentarios.png");
    }
    Image1->Visible = true;
    Label1->Visible = true;
    Comments->Visible = true;
    auto t = [](const char* clave) { return Leer_Texto(Fichero_Idioma, "ABOUT-CAPTION", clave); };
    Caption = t("AboutBox");
    OKButton->Caption = t("OKButton");
    Version->Caption = t("Version");
    Comments->Caption = t("Comments");
    Label1->Caption = t("Label1");
    InfoVersion->Caption = Texto_Version;
}

void TAboutBox::OKButtonClick(TObject*)
{
    Close();
}
