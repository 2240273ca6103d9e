#include "launcher/main_form.h"

#include <filesystem>

#include "common/abrir.h"
#include "common/puerto.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "common/textos.h"
#include "launcher/ventanas.h"
#include "platform/vcl/inifile.h"
#include "platform/win/sys.h"

TMainForm* MainForm = nullptr;
// The dialogs stay null until start-up makes them, after the main form, so their click handlers
// test the pointer first.
TVentanaConfiguracion* VentanaConfiguracion = nullptr;
TVentanaConexion* VentanaConexion = nullptr;
TVentanaAbout* VentanaAbout = nullptr;

namespace {

// A TColor is laid out blue, green, red: A3 is the blue part, D9 the green and F3 the red, a pale
// orange.
constexpr TColor Color_Barra = 0xA3D9F3;
// How long the launcher keeps looking for a closing program to go: 100 ms passes.
constexpr int Intervalo_Vigilancia = 100;
// 100 passes of 100 ms end the watch after about 10 seconds, counted from the latest notice.
constexpr int Pases_Vigilancia = 100;

// The menu items whose caption and hint come from the language file, by key.
struct ItemConTexto {
    const char* clave;
    // A pointer to member lets one constant table serve the form; the items must exist before
    // Leer_Textos follows it.
    TMenuItem* TMainForm::*item;
};
const ItemConTexto Items_Con_Texto[] = {
    {"Archivo", &TMainForm::Archivo}, {"Salir", &TMainForm::Salir},     {"Config", &TMainForm::Config},
    {"Config1", &TMainForm::Config1}, {"Config2", &TMainForm::Config2}, {"Ayuda1", &TMainForm::Ayuda1},
    {"Ayuda", &TMainForm::Ayuda},     {"web1", &TMainForm::web1},       {"web2", &TMainForm::web2},
    {"web3", &TMainForm::web3},       {"web4", &TMainForm::web4},       {"web5", &TMainForm::web5},
    {"About", &TMainForm::About},
};

// The sites of the maker, its installer service and the developer firm.
const char* const Webs_Fijas[] = {
    "https://www.kvr.example/",
    "https://instaladores.kvr.example/",
    "https://www.desarrollo.example/",
};

// The owner frees the item while padre shows it, and items appear in the order of these calls. An
// image of -1 means no picture.
TMenuItem* Item(TComponent* owner, TMenuItem* padre, int imagen, TNotifyEvent onClick = {})
{
    auto* item = new TMenuItem(owner);
    item->ImageIndex = imagen;
    item->OnClick = std::move(onClick);
    padre->Add(item);
    return item;
}

TMenuItem* Separador(TComponent* owner, TMenuItem* padre)
{
    TMenuItem* item = Item(owner, padre, -1);
    item->Caption = "-";
    return item;
}

TImageList* Lista(TComponent* owner, int ancho, int alto, const std::string& carpeta)
{
    auto* lista = new TImageList(owner);
    // The size is set before loading because in the VCL resizing an image list empties it.
    lista->Width = ancho;
    lista->Height = alto;
    Cargar_Lista(lista, carpeta);
    return lista;
}

} // namespace

std::string TMainForm::Carpeta_Lanzador()
{
    return ProgramFolder();
}

// carpeta_ has to be set before Crear_Controles runs, since the pictures are loaded from it.
TMainForm::TMainForm(TComponent* AOwner, const std::string& carpeta) : TForm(AOwner), carpeta_(carpeta)
{
    Crear_Controles();
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject*) { Comprobar_Programas(); };
    OnPaint = [this](TObject*) { Comprobar_Programas(); };
    OnClick = [this](TObject*) { Comprobar_Programas(); };
    OnMouseMove = [this](TObject*, TShiftState, int, int) { Comprobar_Programas(); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

TMainForm::~TMainForm()
{
    // The global is cleared only if it still points at this form.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::Crear_Controles()
{
    Caption = Titulo_Lanzador;
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu, biMinimize};
    Position = poScreenCenter;
    Color = 0xE8E8E8;
    Crear_Imagenes();
    Crear_Menus();
    Height = 279;
    Width = 497;

    ToolBar1 = new TToolBar(this);
    ToolBar1->Align = alTop;
    ToolBar1->ButtonHeight = 17;
    ToolBar1->Height = 19;
    ToolBar1->Color = Color_Barra;
    ToolButton1 = new TToolButton(ToolBar1);
    ToolButton1->Style = tbsSeparator;
    ToolButton1->Width = 400;
    Image1 = new TImage(ToolBar1);
    Image1->Align = alRight;
    Image1->AutoSize = true;
    Image1->Transparent = true;
    Cargar_Imagen(Image1->Picture, carpeta_ + "Imagenes/BarraHerramientas.png");
    Image1->Visible = true;

    // The background picture, drawn stretched onto the image's canvas.
    Image2 = new TImage(this);
    Image2->SetBounds(136, 32, 233, 153);
    Image2->Stretch = true;
    Image2->Center = true;
    Image2->Transparent = true;
    {
        // The picture is needed just for this one drawing and is freed at the end of the block; if
        // it cannot be loaded, the image stays blank.
        TJPEGImage fondo;
        if (Cargar_Imagen(&fondo, carpeta_ + "Imagenes/IMAGEN_1.jpg"))
            Image2->Canvas()->StretchDraw(Rect(0, 0, 233, 153), &fondo);
    }

    BotonVK = new TBitBtn(this);
    BotonTZ = new TBitBtn(this);
    BotonKP = new TBitBtn(this);
    BotonICT = new TBitBtn(this);
    BotonICT->Visible = false;
    BotonVK->OnClick = [this](TObject* s) { BotonVKClick(s); };
    BotonTZ->OnClick = [this](TObject* s) { BotonTZClick(s); };
    BotonKP->OnClick = [this](TObject* s) { BotonKPClick(s); };
    BotonICT->OnClick = [this](TObject* s) { BotonICTClick(s); };
    Poner_Botones();
    Leer_Textos();
}

void TMainForm::Crear_Imagenes()
{
    const std::string imagenes = carpeta_ + "Imagenes/";
    ImageList1 = Lista(this, 16, 16, imagenes + "ImageList1");
    Lista_About = new TImageList(this);
    Lista_About->Width = 373;
    Lista_About->Height = 390;
    Lista_About->Masked = false;
    {
        // The list keeps its own copy, so the bitmap can go at once. A failed load leaves the list
        // empty.
        TBitmap about;
        if (Cargar_Imagen(&about, imagenes + "About.bmp"))
            Lista_About->Add(&about);
    }
    listaPuerto_ = Lista(this, 16, 16, imagenes + "Puerto");
    ListaIconos_T = Lista(this, 24, 24, imagenes + "ListaIconos_T");
    Lista_Aceptar = Lista(this, 30, 20, imagenes + "Lista_Aceptar");
    Lista_Cancelar = Lista(this, 20, 20, imagenes + "Lista_Cancelar");
}

void TMainForm::Crear_Menus()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->Images = ImageList1;
    TMenuItem* barra = MainMenu1->Items;
    Archivo = Item(this, barra, -1);
    Config = Item(this, barra, -1);
    Ayuda1 = Item(this, barra, -1);
    Salir = Item(this, Archivo, 0, [this](TObject* s) { SalirClick(s); });
    Config1 = Item(this, Config, 1, [this](TObject* s) { Config1Click(s); });
    Config_ = Separador(this, Config);
    Config2 = Item(this, Config, 2, [this](TObject* s) { Config2Click(s); });
    Ayuda = Item(this, Ayuda1, 9, [this](TObject* s) { AyudaClick(s); });
    N1 = Separador(this, Ayuda1);
    TMenuItem** webs[] = {&web1, &web2, &web3, &web4, &web5};
    const int imagenesWeb[] = {3, 4, -1, -1, -1};
    for (int i = 0; i < 5; ++i) {
        *webs[i] = Item(this, Ayuda1, imagenesWeb[i], [this, i](TObject*) { Abrir_Web(Direccion_Web(i + 1)); });
        (*webs[i])->Visible = i == 0;
    }
    N2 = Separador(this, Ayuda1);
    About = Item(this, Ayuda1, 8, [this](TObject* s) { AboutClick(s); });
    Menu = MainMenu1;
}

void TMainForm::Poner_Botones()
{
    struct { TBitBtn* boton; int left, top, icono; const char* caption; } colocacion[] = {
        {BotonVK, 16, 177, 0, "KVR Volmark"},
        {BotonTZ, 336, 177, 1, "KVR Trazeo"},
        {BotonKP, 16, 30, 2, "KVR Kesprit"},
    };
    for (const auto& c : colocacion) {
        ListaIconos_T->GetBitmap(c.icono, c.boton->Glyph);
        c.boton->SetBounds(c.left, c.top, 137, 38);
        c.boton->Spacing = 4;
        c.boton->Caption = c.caption;
    }
    // The path is relative to the suite folder, the title is what En_Marcha looks for, and the
    // number is what a closing program sends in dwData. Title and number must agree with the
    // program itself, or its button is not kept in step.
    programas_ = {
        {BotonVK, "KVR_VK/Volmark", "Volmark", 150},
        {BotonTZ, "KVR_TZ/Trazeo", "Trazeo", 130},
        {BotonKP, "KVR_KP/Kesprit", "Kesprit", 110},
        {BotonICT, "KVR_CRTV/Certavo", "Certavo", 120},
    };
}

// A missing key gives an empty text rather than an error. The language code is read first, as the
// address keys and the button layout depend on it.
void TMainForm::Leer_Textos()
{
    TextoPuerto = TIniFile(Fichero_Configuracion).ReadString("VARIOS", "Puerto", "");
    TIniFile idioma(Fichero_IdiomaComun);
    Codigo_Idioma = idioma.ReadString("IDIOMA", "Idioma", "");
    for (const auto& t : Items_Con_Texto)
        (this->*t.item)->Caption = idioma.ReadString("DALVERO_CAPTION", t.clave, "");
    for (const auto& t : Items_Con_Texto)
        (this->*t.item)->Hint = idioma.ReadString("DALVERO_HINT", t.clave, "");
    mensajeCierre_ = idioma.ReadString("DALVERO_MENSAJES", "Mensaje0", "");
    tituloAviso_ = idioma.ReadString("DALVERO_AVISOS", "Informacion", "");

    const AnsiString prefijo = Prefijo_Idioma(Codigo_Idioma);
    TIniFile urls(Fichero_URL);
    url1_ = urls.ReadString("VOLMARK", prefijo + "url1", "");
    url2_ = urls.ReadString("VOLMARK", prefijo + "url2", "");

    if (Codigo_Idioma == "es") {
        BotonICT->Visible = true;
        BotonICT->Caption = "Certavo";
        // The fourth button takes the column of BotonTZ and the row of BotonKP: left 336, top 30.
        BotonICT->SetBounds(BotonTZ->Left, BotonKP->Top, BotonKP->Width, 33);
        BotonICT->Spacing = 4;
        ListaIconos_T->GetBitmap(3, BotonICT->Glyph);
    } else {
        BotonICT->Visible = false;
        // Without the fourth button, BotonKP moves down between the other two. BotonVK ends at 16
        // + 137 = 153 and BotonKP at 176 + 137 = 313, which leaves 23 pixels on either side before
        // BotonTZ at 336.
        BotonKP->SetBounds(176, BotonVK->Top, BotonKP->Width, BotonKP->Height);
    }
}

const TMainForm::ProgramaSuite& TMainForm::Programa_De(TBitBtn* boton) const
{
    for (const auto& p : programas_)
        if (p.Boton == boton)
            return p;
    // An unknown button gets the first entry, so programas_ must have been filled by Poner_Botones
    // before any call.
    return programas_.front();
}

AnsiString TMainForm::Direccion_Web(int n) const
{
    // Sites 1 to 3 are fixed and 4 and 5 come from the address file; any other number gives an
    // empty address.
    if (n >= 1 && n <= 3)
        return Webs_Fijas[n - 1];
    return n == 4 ? url1_ : n == 5 ? url2_ : AnsiString();
}

bool TMainForm::En_Marcha(const AnsiString& titulo) const
{
    return Ventana_Existe(titulo);
}

void TMainForm::Lanzar(TBitBtn* boton)
{
    // Relative to the suite folder, whatever the working folder; each program
    // runs in its own folder, without a shell.
    const ProgramaSuite& p = Programa_De(boton);
    if (StartProgram(carpeta_ + p.Orden)) {
        // Both are disabled at once, without waiting for the next check. A failed start leaves
        // them as they were.
        boton->Enabled = false;
        Salir->Enabled = false;
    } else {
        Application->MessageBox("No se encuentra la aplicación", Application->Title, MB_OK);
    }
}

void TMainForm::Comprobar_Programas()
{
    const bool espanol = Codigo_Idioma == "es";
    bool todos = true;
    for (TBitBtn* boton : {BotonTZ, BotonVK, BotonKP, BotonICT}) {
        // Outside Spanish the hidden button's program is not looked up, so it does not hold Salir
        // back; FormCloseQuery applies the same rule.
        if (boton == BotonICT && !espanol)
            continue;
        // The lookup comes before the && below, so every button is brought up to date even after
        // one program has been found running.
        const bool libre = !En_Marcha(Programa_De(boton).Titulo);
        boton->Enabled = libre;
        todos = todos && libre;
    }
    Salir->Enabled = todos;
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose)
{
    // The windows are looked up afresh, because the title bar's close button does not go through
    // Salir and its Enabled state.
    const bool alguno = En_Marcha("Trazeo") || En_Marcha("Volmark") || En_Marcha("Kesprit")
                        || (Codigo_Idioma == "es" && En_Marcha("Certavo"));
    if (!alguno)
        return;
    Application->MessageBox(Expandir_Saltos(mensajeCierre_), tituloAviso_, MB_OK | MB_ICONINFORMATION);
    CanClose = false;
}

void TMainForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_COPYDATA)
        RecibirAvisoCierre(Message);
    else
        TForm::Dispatch(Message);
}

void TMainForm::RecibirAvisoCierre(TMessage& Message)
{
    Message.Result = 0;
    Repaint();
    Comprobar_Programas();
    // The sender is still inside its send: watch until its window has gone, so
    // that its button comes back without the user touching the launcher.
    const auto* datos = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
    if (!datos)
        return;
    // A notice of 130, for example, matches the entry of BotonTZ and starts the watch on its
    // title; a number not in the table starts none.
    for (const auto& p : programas_)
        if (int(datos->dwData) == p.Aviso)
            Vigilar_Cierre(p.Titulo);
}

void TMainForm::Vigilar_Cierre(const AnsiString& titulo)
{
    // One timer serves all closing programs. Each new notice restarts the count, so earlier titles
    // get more time too, and a title listed twice is erased in the same pass.
    cerrando_.push_back(titulo);
    pasesVigilancia_ = 0;
    if (!vigilancia_) {
        vigilancia_ = new TTimer(this);
        vigilancia_->Interval = Intervalo_Vigilancia;
        vigilancia_->OnTimer = [this](TObject*) {
            Comprobar_Programas();
            std::erase_if(cerrando_, [this](const AnsiString& t) { return !En_Marcha(t); });
            // The pass is counted only while titles remain. Running out of passes also empties the
            // list, so the next notice does not inherit stale titles.
            if (cerrando_.empty() || ++pasesVigilancia_ >= Pases_Vigilancia) {
                cerrando_.clear();
                vigilancia_->Enabled = false;
            }
        };
    }
    vigilancia_->Enabled = true;
}

void TMainForm::SalirClick(TObject*)
{
    Close();
}

void TMainForm::Config1Click(TObject*)
{
    if (VentanaConfiguracion)
        VentanaConfiguracion->ShowModal();
}

void TMainForm::Config2Click(TObject*)
{
    if (VentanaConexion)
        VentanaConexion->ShowModal();
}

void TMainForm::AboutClick(TObject*)
{
    if (VentanaAbout)
        VentanaAbout->ShowModal();
}

void TMainForm::AyudaClick(TObject*)
{
    Application->HelpCommand(HELP_CONTENTS, 0);
}

void TMainForm::FormCreate(TObject*)
{
    // Holds the start for one second while the splash is up; this blocks the thread, so no
    // messages are handled meanwhile.
    if (Splash)
        Sleep(1000);
}

void TMainForm::FormShow(TObject*)
{
    // Deleting a null pointer does nothing, so later showings of the form pass through here
    // without effect.
    delete Splash;
    Splash = nullptr;
}

// The numbers are positions in the image lists, which the form still owns. ImageList1 also feeds
// the menus, so changing the order of its pictures changes menus and dialogs alike.
ImagenesConfiguracion TMainForm::Imagenes_Configuracion() const
{
    ImagenesConfiguracion i;
    i.Paginas = ImageList1;
    i.PaginaEmpresa = 5;
    i.PaginaInstalador = 6;
    i.PaginaLogo = 7;
    i.Aviso = {ImageList1, 10};
    i.Aceptar = {Lista_Aceptar, 0};
    i.Cancelar = {Lista_Cancelar, 0};
    return i;
}

ImagenesConexion TMainForm::Imagenes_Conexion() const
{
    return {{listaPuerto_, 0}, {ImageList1, 10}, {Lista_Aceptar, 0}};
}

ImagenesAbout TMainForm::Imagenes_About() const
{
    return {{Lista_About, 0}, carpeta_ + "Imagenes/Comentarios.png"};
}
