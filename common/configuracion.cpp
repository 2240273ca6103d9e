/*
 * Builds and runs the settings dialog, with one page for the company's lines, one for the
 * installer's and one for the logo. The constructor creates the controls, then sets texts, stored
 * data and logo state; each activation loads data and logo again. Until the user accepts, edits
 * live only in the controls and a new bitmap only as the path in Logo_Elegido, flagged by
 * Logo_Cambiado. BitBtn3Click then writes the changed groups to the settings file and replaces or
 * deletes the stored logo. BitBtn5Click closes without writing.
 */
#include "common/configuracion.h"

#include <filesystem>

#include "common/activacion.h"
#include "common/aviso.h"
#include "common/logo.h"
#include "common/textos.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/inifile.h"

namespace {

// The same limit the Certavo labels state to the user; change both together.
constexpr int Longitud_Linea = 50;
// TColor holds blue, green and red from the high byte down, so this is red FF, green 80, blue 00.
constexpr TColor Naranja = 0x0080FF;

TPanel* Fondo(TWinControl* pagina)
{
    auto* p = new TPanel(pagina);
    p->Align = alClient;
    p->BevelOuter = bvNone;
    return p;
}

TLabel* Etiqueta(TWinControl* padre, int left, int top)
{
    auto* l = new TLabel(padre);
    l->SetBounds(left, top, 300, 14);
    return l;
}

// The controls that take a hint from the language file.
bool Con_Ayuda(const char* nombre)
{
    // These names must match those in Controles_Con_Nombre. A control left out, such as Label2,
    // has no hint looked up.
    for (const char* n : {"VentanaConfiguracion", "TabSheet1", "PaginaInstalador", "Logo", "Label1",
                          "CheckBox1", "BotonLogo", "BitBtn3", "BitBtn5"})
        if (AnsiString(n) == nombre)
            return true;
    return false;
}

} // namespace

TVentanaConfiguracion::TVentanaConfiguracion(TComponent* AOwner, Programa programa,
                                             const ImagenesConfiguracion& imagenes,
                                             const FicherosConfiguracion& ficheros)
    : TForm(AOwner), ficheros_(ficheros)
{
    // Everything after this line uses the controls through their pointers, so they must exist
    // first.
    Crear_Controles();
    if (programa != Programa::Certavo)
        FormStyle = fsStayOnTop;
    PaginaEmpresa->Images = imagenes.Paginas;
    TabSheet1->ImageIndex = imagenes.PaginaEmpresa;
    PaginaInstalador->ImageIndex = imagenes.PaginaInstalador;
    Logo->ImageIndex = imagenes.PaginaLogo;
    Copiar_Imagen(imagenes.Aceptar, BitBtn3->Glyph);
    Copiar_Imagen(imagenes.Cancelar, BitBtn5->Glyph);
    if (!Copiar_Imagen(imagenes.Aviso, Image2->Picture->Bitmap()))
        Image2->Visible = false;
    Label2->Font->Color = Naranja;
    Label4->Font->Color = Naranja;
    // The starting page is chosen only here; FormActivate does not set it again.
    switch (programa) {
    case Programa::Principal: PaginaEmpresa->ActivePage = PaginaInstalador; break;
    case Programa::Certavo: PaginaEmpresa->ActivePage = Logo; break;
    case Programa::Trazeo: PaginaEmpresa->ActivePage = TabSheet1; break;
    }
    Poner_Textos(programa);
    Leer_Datos();
    // With false, a logo that cannot be shown brings no message box during start-up.
    Mostrar_Estado_Logo(false);
    Al_Activar_Forma(this, [this] { FormActivate(this); });
}

void TVentanaConfiguracion::Crear_Controles()
{
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu};
    Position = poMainFormCenter;
    Scaled = false;
    ClientWidth = 483;
    ClientHeight = 334;

    PaginaEmpresa = new TPageControl(this);
    PaginaEmpresa->SetBounds(8, 8, 467, 236);
    TabSheet1 = new TTabSheet(this);
    TabSheet1->PageControl = PaginaEmpresa;
    PaginaInstalador = new TTabSheet(this);
    PaginaInstalador->PageControl = PaginaEmpresa;
    Logo = new TTabSheet(this);
    Logo->PageControl = PaginaEmpresa;

    // The two calls below fill these, five from the first and three from the second. Both pages
    // must already exist, because the function tells them apart by comparing with TabSheet1.
    Edit1 = Edit2 = Edit3 = Edit4 = Edit5 = Edit6 = Edit7 = Edit8 = nullptr;
    Crear_Pagina_Datos(TabSheet1, Panel2, Label1, Label2, Panel5);
    Crear_Pagina_Datos(PaginaInstalador, Panel4, Label3, Label4, Panel6);
    Crear_Pagina_Logo();
    const Aviso aviso = Crear_Aviso(this, 8, 250, 467, 270, 44);
    Panel7 = aviso.Separador;
    Image2 = aviso.Senal;
    Label6 = aviso.Palabra;
    Memo1 = aviso.Texto;

    OpenPictureDialog1 = new TOpenPictureDialog(this);
    OpenPictureDialog1->Filter = "Bitmaps (*.bmp)|*.BMP";
    OpenPictureDialog1->Options = TOpenOptions{ofHideReadOnly, ofNoChangeDir, ofEnableSizing};

    BitBtn3 = new TBitBtn(this);
    BitBtn3->SetBounds(290, 292, 89, 33);
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    BitBtn5 = new TBitBtn(this);
    BitBtn5->SetBounds(386, 292, 89, 33);
    BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
}

// Builds either data page and returns its controls through the references. The company's page has
// 5 lines in a frame 12 + 5 * 27 = 147 high, and the installer's has 3 in one of 93. The fifth
// edit ends at 8 + 4 * 27 + 21 = 137, inside the frame.
void TVentanaConfiguracion::Crear_Pagina_Datos(TTabSheet* pagina, TPanel*& fondo, TLabel*& peticion,
                                               TLabel*& tamano, TPanel*& marco)
{
    fondo = Fondo(pagina);
    peticion = Etiqueta(pagina, 12, 8);
    tamano = Etiqueta(pagina, 12, 26);
    const bool empresa = pagina == TabSheet1;
    const int lineas = empresa ? 5 : 3;
    marco = new TPanel(pagina);
    marco->SetBounds(12, 46, 435, 12 + lineas * 27);
    marco->BevelOuter = bvLowered;
    // Addresses of the members, so that the loop can assign them by index. The company starts at
    // slot 0 and the installer at slot 5, so the installer's first line becomes Edit6.
    TEdit** destino[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
    for (int i = 0; i < lineas; ++i) {
        auto* e = new TEdit(marco);
        e->SetBounds(8, 8 + i * 27, 419, 21);
        e->MaxLength = Longitud_Linea;
        *destino[(empresa ? 0 : 5) + i] = e;
    }
    // Enter moves on to the next line of the same group; the last line has no handler.
    for (int i = 0; i + 1 < lineas; ++i) {
        TEdit* siguiente = *destino[(empresa ? 0 : 5) + i + 1];
        (*destino[(empresa ? 0 : 5) + i])->OnKeyPress = [siguiente](TObject*, char& key) {
            if (key == VK_RETURN)
                siguiente->SetFocus();
        };
    }
}

void TVentanaConfiguracion::Crear_Pagina_Logo()
{
    Panel3 = Fondo(Logo);
    Label5 = Etiqueta(Logo, 12, 8);
    Panel1 = new TPanel(Logo);
    Panel1->SetBounds(12, 26, 185, 130);
    Panel1->BevelOuter = bvLowered;
    Image1 = new TImage(Panel1);
    Image1->SetBounds(2, 3, 180, 124);
    Image1->Stretch = true;
    BotonLogo = new TBitBtn(Logo);
    BotonLogo->SetBounds(224, 40, 160, 30);
    BotonLogo->OnClick = [this](TObject* s) { BotonLogoClick(s); };
    CheckBox1 = new TCheckBox(Logo);
    CheckBox1->SetBounds(224, 88, 200, 17);
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    LabelTamanho = Etiqueta(Logo, 12, 164);
    LabelTamanho->Font->Size = 7;
}

// The names are the keys looked up in the language file, so renaming one here loses its text. The
// form itself is in the list, for its title. The pointers are copied at the call, which must
// therefore come after Crear_Controles.
std::vector<std::pair<const char*, TControl*>> TVentanaConfiguracion::Controles_Con_Nombre()
{
    return {{"VentanaConfiguracion", this}, {"TabSheet1", TabSheet1}, {"PaginaInstalador", PaginaInstalador},
            {"Logo", Logo}, {"Label1", Label1}, {"Label2", Label2}, {"Label3", Label3}, {"Label4", Label4},
            {"Label5", Label5}, {"Label6", Label6}, {"LabelTamanho", LabelTamanho}, {"CheckBox1", CheckBox1},
            {"BotonLogo", BotonLogo}, {"BitBtn3", BitBtn3}, {"BitBtn5", BitBtn5}};
}

void TVentanaConfiguracion::Poner_Textos(Programa programa)
{
    // Certavo's texts are fixed except for the memo, which comes from the connection dialog's
    // section of the language file. It returns before the hints, so none are set.
    if (programa == Programa::Certavo) {
        Caption = "Datos personales";
        TabSheet1->Caption = "Empresa";
        PaginaInstalador->Caption = "Instalador";
        Logo->Caption = "Logotipo";
        Label1->Caption = "Introduzca los datos de la empresa instaladora:";
        Label2->Caption = "(max. 5 líneas de 50 caracteres)";
        Label3->Caption = "Introduzca los datos del instalador:";
        Label4->Caption = "(max. 3 líneas de 50 caracteres)";
        Label5->Caption = "Logotipo de los informes:";
        Label6->Caption = "Advertencia:";
        LabelTamanho->Caption = "Tamaño recomendado: 180 x 124 puntos";
        CheckBox1->Caption = "Sin logotipo";
        BotonLogo->Caption = "Elegir logotipo...";
        BitBtn3->Caption = "Aceptar";
        BitBtn5->Caption = "Cancelar";
        Memo1->Lines->Add(Leer_Texto(ficheros_.Idioma, "CONEXION-CAPTION", "Memo1"));
        return;
    }
    for (auto [nombre, control] : Controles_Con_Nombre())
        control->Caption = Leer_Texto(ficheros_.Idioma, "CONFIGURACION-CAPTION", nombre);
    Memo1->Lines->Add(Leer_Texto(ficheros_.Idioma, "CONFIGURACION-CAPTION", "Memo1"));
    for (auto [nombre, control] : Controles_Con_Nombre())
        if (Con_Ayuda(nombre))
            control->Hint = Leer_Texto(ficheros_.Idioma, "CONFIGURACION-HINT", nombre);
}

void TVentanaConfiguracion::Leer_Datos()
{
    TIniFile ini(ficheros_.Configuracion);
    std::vector<TEdit*> empresa = Empresa(), instalador = Instalador();
    // Keys count from 1 while the index counts from 0: the first edit reads Linea1. Escribir_Grupo
    // writes with the same numbering, and a missing key leaves the line empty.
    for (std::size_t i = 0; i < empresa.size(); ++i)
        empresa[i]->Text = ini.ReadString("DATOS EMPRESA", "Linea" + IntToStr(long(i + 1)), "");
    for (std::size_t i = 0; i < instalador.size(); ++i)
        instalador[i]->Text = ini.ReadString("DATOS INSTALADOR", "Linea" + IntToStr(long(i + 1)), "");
}

void TVentanaConfiguracion::Mostrar_Estado_Logo(bool activacion)
{
    const bool existe = std::filesystem::exists(ficheros_.Logo);
    // A missing file always means no logo. On activation an existing file also resets Sin_Logo to
    // false, which undoes a tick left from a cancelled showing. At construction an existing file
    // leaves Sin_Logo as it was.
    if (!existe || activacion)
        Sin_Logo = !existe;
    // A stored logo that cannot be shown stays stored and the box clear: only the
    // user deletes it. Opening the dialog says so; start-up goes on without a box.
    bool mostrado = false;
    if (!Sin_Logo) {
        try {
            // A failed read is thrown as an exception so that it ends in the same handler as bytes
            // that are not a valid bitmap.
            std::string bytes;
            if (!Leer_Fichero_Logo(ficheros_.Logo, bytes))
                throw EInvalidGraphic(FromUtf8(ficheros_.Logo));
            Image1->Picture->Bitmap()->LoadFromMemory(bytes);
            mostrado = true;
        } catch (const Exception&) {
            if (activacion)
                Avisar_Error("No se puede mostrar el logotipo " + FromUtf8(ficheros_.Logo) +
                             ". Se conserva hasta que elija otro o lo quite.");
        }
    }
    Image1->Visible = mostrado;
    // The box follows Sin_Logo and not mostrado. If it followed mostrado, a logo that merely
    // failed to load would tick the box, and accepting would then delete the file.
    CheckBox1->Checked = Sin_Logo;
}

void TVentanaConfiguracion::FormActivate(TObject*)
{
    // Every showing starts from the stored data; a bitmap chosen in an earlier,
    // cancelled showing is forgotten.
    Logo_Cambiado = false;
    Leer_Datos();
    Mostrar_Estado_Logo(true);
}

// Only the dialog's state changes here. The stored file stays in place until BitBtn3Click.
void TVentanaConfiguracion::CheckBox1Click(TObject*)
{
    if (CheckBox1->Checked) {
        BotonLogo->Enabled = false;
        Image1->Visible = false;
        Sin_Logo = true;
    } else {
        BotonLogo->Enabled = true;
        Sin_Logo = false;
    }
}

void TVentanaConfiguracion::BotonLogoClick(TObject*)
{
    if (CheckBox1->Checked)
        return;
    if (!OpenPictureDialog1->Execute())
        return;
    const std::string fichero = OpenPictureDialog1->FileName;
    // Compared in upper case, so that "logo.bmp" and "LOGO.BMP" both pass. Another extension is
    // ignored without a message.
    if (AnsiString(ExtractFileExt(fichero)).UpperCase() != ".BMP")
        return;
    std::string bytes;
    // The checks and the load come before the two assignments below, so a bad file that raises
    // leaves the earlier choice standing.
    if (!Leer_Mapa_De_Bits(fichero, bytes))
        throw EInvalidGraphic(FromUtf8(fichero) + " no es un mapa de bits válido");
    Image1->Picture->Bitmap()->LoadFromMemory(bytes);
    // Only the path is kept. The stored logo is replaced from this file on accepting, so it must
    // still be there then.
    Logo_Elegido = fichero;
    Logo_Cambiado = true;
    Image1->Visible = true;
}

// Writes a group whole or not at all: one modified edit rewrites all its lines, and an untouched
// group leaves the settings file alone.
void TVentanaConfiguracion::Escribir_Grupo(const char* seccion, const std::vector<TEdit*>& edits)
{
    bool modificado = false;
    for (TEdit* e : edits)
        modificado = modificado || e->Modified;
    if (!modificado)
        return;
    TIniFile ini(ficheros_.Configuracion);
    for (std::size_t i = 0; i < edits.size(); ++i)
        ini.WriteString(seccion, "Linea" + IntToStr(long(i + 1)), edits[i]->Text);
}

void TVentanaConfiguracion::Avisar_Error(const AnsiString& texto)
{
    Application->MessageBox(texto, Application->Title, MB_OK | MB_ICONERROR);
}

// The texts are written before the logo is handled, so they are already saved if the logo fails
// and the dialog stays open.
void TVentanaConfiguracion::BitBtn3Click(TObject*)
{
    Escribir_Grupo("DATOS EMPRESA", Empresa());
    Escribir_Grupo("DATOS INSTALADOR", Instalador());
    AnsiString error;
    // A ticked box wins over a bitmap chosen earlier in the same showing: this test fails and the
    // branch below deletes the stored logo. With the box clear and nothing chosen, the logo is
    // left as it is.
    if (Logo_Cambiado && !CheckBox1->Checked) {
        // A failed copy keeps the old logo and the dialog stays open to say so.
        if (!Reemplazar_Logo(Logo_Elegido, ficheros_.Logo, error)) {
            Avisar_Error(error);
            return;
        }
        Logo_Cambiado = false;
    } else if (CheckBox1->Checked && !Borrar_Logo(ficheros_.Logo, error)) {
        Avisar_Error(error);
        return;
    }
    Close();
}

void TVentanaConfiguracion::BitBtn5Click(TObject*)
{
    // The edits are not restored here; FormActivate reads them again from the settings file at the
    // next showing.
    Logo_Cambiado = false;
    Close();
}
