#include "graphviewer/main_form.h"

#include <cstring>

#include "common/abrir.h"
#include "common/aviso_cierre.h"
#include "common/barra.h"
#include "common/imagenes.h"
#include "common/puerto.h"
#include "common/rutas.h"
#include "common/textos.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "meter/protocolo.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/inifile.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"

TMainForm* MainForm = nullptr;
TForm* AboutBox = nullptr;
TForm* VentanaAviso = nullptr;
TForm* VentanaConfiguracion = nullptr;
TForm* VentanaConexion = nullptr;
std::function<void()> Quitar_Splash;

namespace {

constexpr TColor Color_Fondo = 0xE8E8E8;
// TColor keeps blue in the high byte and red in the low one: 0xA3D9F3 is red F3, green D9, blue
// A3, a pale orange.
constexpr TColor Color_Barra = 0xA3D9F3;

const char* const Web_Fabricante = "https://www.kvr.example/";
const char* const Web_Instaladores = "https://instaladores.kvr.example/";
const char* const Web_Desarrollador = "https://desarrollo.kvr.example/";

// An imagen of -1 leaves the entry without a picture. Captions are not set here: Leer_Idioma fills
// them once the whole menu exists.
TMenuItem* Item(TComponent* owner, TMenuItem* padre, int imagen, TNotifyEvent onClick = {})
{
    auto* item = new TMenuItem(owner);
    item->ImageIndex = imagen;
    item->OnClick = std::move(onClick);
    padre->Add(item);
    return item;
}

// A caption of "-" is what the VCL draws as a dividing line, so these entries need no text from
// the language file.
TMenuItem* Separador_Menu(TComponent* owner, TMenuItem* padre)
{
    TMenuItem* item = Item(owner, padre, -1);
    item->Caption = "-";
    return item;
}

TToolButton* Boton(TToolBar* barra, int imagen, TNotifyEvent onClick)
{
    auto* b = new TToolButton(barra);
    b->ImageIndex = imagen;
    b->OnClick = std::move(onClick);
    return b;
}

TToolButton* Separador(TToolBar* barra, int ancho = 8)
{
    auto* b = new TToolButton(barra);
    b->Style = tbsSeparator;
    b->Width = ancho;
    return b;
}

TAction* Accion(TComponent* owner, TNotifyEvent onExecute)
{
    auto* a = new TAction(owner);
    a->OnExecute = std::move(onExecute);
    return a;
}

} // namespace

// The order matters: the reading steps write into controls, so Crear_Controles comes first, and
// Leer_Direcciones needs the Codigo_Idioma that Leer_Idioma loads. FormResize is called directly
// because OnResize is not attached yet.
TMainForm::TMainForm(TComponent* AOwner, const std::string& carpeta, const std::string& argumento)
    : TForm(AOwner), carpeta_(carpeta), argumento_(argumento)
{
    Crear_Controles();
    Leer_Idioma();
    Leer_Configuracion();
    Leer_Direcciones();
    Poner_Comandos_Documento(false);
    FormResize(this);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    // Switching the timer off before on restarts its full interval: a call with true 1500 ms into
    // a wait gives another 2000 ms, not the remaining 500. A call with false just stops it.
    Temporizador_Respuesta = [this](bool activo) {
        Temporizador->Enabled = false;
        if (activo)
            Temporizador->Enabled = true;
    };
    Aviso_Puerto_No_Disponible = [] {
        Application->MessageBox(Expandir_Saltos(Textos_Mensajes[11]) + "\n" + Motivo_Puerto_No_Disponible(),
                                Titulos_Mensajes[Titulo_Aviso], MB_OK | MB_ICONWARNING);
    };
    // The download works on the frame through these hooks. AbrirVentana is bound to mode 1 here,
    // so its text is the date-time of a download and not a path.
    Entorno.Mensaje = [](int slot, int flags) { return Mostrar_Mensaje(slot, Titulo_Aviso, flags); };
    Entorno.Mensaje_Simple = [](int slot) { Mostrar_Mensaje_Simple(slot); };
    Entorno.TocarPrincipal = [this](bool activar) { TocarPrincipal(activar); };
    Entorno.AbrirVentana = [this](const std::string& fechaHora) { AbrirVentana(1, fechaHora); };
    // Reads the settings file again on each call, so a port saved after the start is picked up.
    // The text and the number are set together and must stay in step, since the close writes the
    // port from the number.
    Entorno.Leer_Puerto = [] {
        TextoPuerto = TIniFile(Fichero_Configuracion).ReadString("VARIOS", "Puerto", "");
        NumeroPuerto = Numero_De_Puerto(TextoPuerto);
    };
}

// Temporizador_Respuesta and some of the Entorno hooks capture this form, so they are emptied
// before it goes; a later call would otherwise reach a destroyed object. MainForm is cleared only
// when it points here, and the callbacks in main.cpp test it for null.
TMainForm::~TMainForm()
{
    Temporizador_Respuesta = nullptr;
    Aviso_Puerto_No_Disponible = nullptr;
    Entorno = Entorno_Descarga();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::Crear_Controles()
{
    Color = Color_Fondo;
    FormStyle = fsMDIForm;
    WindowState = wsMaximized;
    Position = poDefault;
    Scaled = false;
    Width = 1024;
    Height = 768;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;

    // The image lists must exist before the bar and the menu, which both take ImageList1. The
    // form's pointers have no initial value, so a swapped order would hand over an undefined one.
    Crear_Listas();
    Crear_Acciones();
    Crear_Barra();
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    StatusBar->SimplePanel = true;
    StatusBar->AutoHint = true;
    Crear_Menu();

    OpenDialog = new TOpenDialog(this);
    SaveDialog1 = new TSaveDialog(this);
    // The extension is added when the user types none: "prueba" becomes "prueba.GGR".
    // ofNoChangeDir below keeps the process's current folder the same whatever folder is browsed.
    SaveDialog1->DefaultExt = "GGR";
    SaveDialog1->Options = {ofHideReadOnly, ofNoChangeDir, ofEnableSizing};

    Temporizador = new TTimer(this);
    Temporizador->Interval = 2000;
    Temporizador->OnTimer = [this](TObject* s) { TemporizadorTimer(s); };
    // Runs from creation. Unless the meter link stops or restarts it first, it fires once after
    // 2000 ms and sets Tiempo_Agotado.
    Temporizador->Enabled = true;
}

// Each list gets its picture size before its images are loaded from the Imagenes folder. The
// rename window copies picture 0 of Lista_Aceptar and Lista_Cancelar for its buttons, so those
// positions must stay as they are.
void TMainForm::Crear_Listas()
{
    const std::string imagenes = carpeta_ + "Imagenes/";
    auto lista = [&](const char* nombre, int ancho, int alto) {
        auto* l = new TImageList(this);
        l->Width = ancho;
        l->Height = alto;
        Cargar_Lista(l, imagenes + nombre);
        return l;
    };
    ImageList1 = lista("ImageList1", 16, 16);
    Lista_Aceptar = lista("Lista_Aceptar", 16, 16);
    Lista_Cancelar = lista("Lista_Cancelar", 16, 16);
    Lista_ImagenesT = lista("Lista_ImagenesT", 42, 42);
    Lista_About = lista("Lista_About", 373, 390);
    Lista_Excel = lista("Lista_Excel", 16, 16);
    Lista_Imprimir = lista("Lista_Imprimir", 16, 16);
    Lista_Descargar = lista("Lista_Descargar", 16, 16);
    Lista_Triangulos = lista("Lista_Triangulos", 12, 9);
    Lista_Rombos = lista("Lista_Rombos", 12, 18);
}

// FileClose1 and WindowMinimizeAll1 are standard VCL window actions that act on the MDI children
// by themselves, so they get no handler. The others lead to methods of this form.
void TMainForm::Crear_Acciones()
{
    ActionList1 = new TActionList(this);
    FileOpen1 = Accion(this, [this](TObject* s) { FileOpen1Execute(s); });
    FileClose1 = new TWindowClose(this);
    FileSave1 = Accion(this, [this](TObject* s) { FileSave1Execute(s); });
    FileSaveAs1 = Accion(this, [this](TObject* s) { FileSaveAs1Execute(s); });
    FileExit1 = Accion(this, [this](TObject* s) { FileExit1Execute(s); });
    WindowCascade1 = Accion(this, [this](TObject* s) { WindowCascade1Execute(s); });
    WindowMinimizeAll1 = new TWindowMinimizeAll(this);
    HelpAbout1 = Accion(this, [this](TObject* s) { HelpAbout1Execute(s); });
}

// The image numbers are positions in ImageList1, and the menu uses the same number for the same
// command, such as 2 for saving and 10 for the cascade. Reordering the list therefore changes
// both. ToolButton10 must stay the last separator, because FormResize places Image1 by it.
void TMainForm::Crear_Barra()
{
    ToolBar2 = new TToolBar(this);
    ToolBar2->Align = alTop;
    ToolBar2->Height = 30;
    ToolBar2->Color = Color_Barra;
    ToolBar2->Images = ImageList1;
    ToolBar2->ShowHint = true;
    ToolBar2->Wrapable = false;
    ToolButton_Abrir = Boton(ToolBar2, 0, [this](TObject* s) { FileOpen1Execute(s); });
    ToolButton_Guardar = Boton(ToolBar2, 2, [this](TObject*) { FileSave1->Execute(); });
    ToolButton_Imprimir = Boton(ToolBar2, 4, [this](TObject* s) { Imprimir1Click(s); });
    ToolButton_Excel = Boton(ToolBar2, 5, [this](TObject* s) { ExportaraExcel1Click(s); });
    ToolButton3 = Separador(ToolBar2);
    ToolButton_Cascada = Boton(ToolBar2, 10, [this](TObject*) { WindowCascade1->Execute(); });
    ToolButton5 = Separador(ToolBar2);
    ToolButton_Descargar = Boton(ToolBar2, 9, [this](TObject* s) { ToolButton_DescargarClick(s); });
    ToolButton7 = Separador(ToolBar2);
    ToolButton_Ayuda = Boton(ToolBar2, 12, [this](TObject* s) { ToolButton_AyudaClick(s); });
    ToolButton10 = Separador(ToolBar2);
    Image1 = new TImage(ToolBar2);
    Image1->SetBounds(0, 0, 120, 26);
    Image1->Center = true;
    Cargar_Imagen(Image1->Picture, carpeta_ + "Imagenes/Barra.png");
    Image1->Visible = true;
    Image2 = new TImage(ToolBar2);
    Image2->SetBounds(0, 0, 120, 26);
    Image2->Visible = false;
}

void TMainForm::Crear_Menu()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->Images = ImageList1;
    TMenuItem* raiz = MainMenu1->Items;

    Archivo = Item(this, raiz, -1);
    Abrir = Item(this, Archivo, 0, [this](TObject*) { FileOpen1->Execute(); });
    Cerrar = Item(this, Archivo, 1, [this](TObject*) { FileClose1->Execute(); });
    N1 = Separador_Menu(this, Archivo);
    Guardar = Item(this, Archivo, 2, [this](TObject*) { FileSave1->Execute(); });
    Guardarcomo = Item(this, Archivo, 3, [this](TObject*) { FileSaveAs1->Execute(); });
    N2 = Separador_Menu(this, Archivo);
    Imprimir1 = Item(this, Archivo, 4, [this](TObject* s) { Imprimir1Click(s); });
    ExportaraExcel1 = Item(this, Archivo, 5, [this](TObject* s) { ExportaraExcel1Click(s); });
    N3 = Separador_Menu(this, Archivo);
    Salir = Item(this, Archivo, 6, [this](TObject*) { FileExit1->Execute(); });

    Configuracion = Item(this, raiz, -1);
    Configuracion1 = Item(this, Configuracion, 7, [this](TObject* s) { Configuracion1Click(s); });
    N4 = Separador_Menu(this, Configuracion);
    Configuracion2 = Item(this, Configuracion, 8, [this](TObject* s) { Configuracion2Click(s); });

    Descargar = Item(this, raiz, -1);
    Descargar1 = Item(this, Descargar, 9, [this](TObject* s) { ToolButton_DescargarClick(s); });

    Ventana = Item(this, raiz, -1);
    Cascada = Item(this, Ventana, 10, [this](TObject*) { WindowCascade1->Execute(); });
    Minimizar = Item(this, Ventana, 11, [this](TObject*) { WindowMinimizeAll1->Execute(); });

    Ayuda = Item(this, raiz, -1);
    Ayuda1 = Item(this, Ayuda, 12, [this](TObject* s) { ToolButton_AyudaClick(s); });
    N5 = Separador_Menu(this, Ayuda);
    web1 = Item(this, Ayuda, 20, [this](TObject* s) { web1Click(s); });
    web2 = Item(this, Ayuda, 21, [this](TObject* s) { web2Click(s); });
    web3 = Item(this, Ayuda, -1, [this](TObject* s) { web3Click(s); });
    web4 = Item(this, Ayuda, -1, [this](TObject* s) { web4Click(s); });
    web5 = Item(this, Ayuda, -1, [this](TObject* s) { web5Click(s); });
    N6 = Separador_Menu(this, Ayuda);
    About = Item(this, Ayuda, 13, [this](TObject*) { HelpAbout1->Execute(); });

    // The other four web entries are created and get their captions from the language file, but
    // stay hidden here.
    web1->Visible = true;
    for (TMenuItem* m : {web2, web3, web4, web5})
        m->Visible = false;
    Menu = MainMenu1;
    // The VCL lists the open MDI windows under this menu, below its own entries.
    WindowMenu = Ventana;
}

// Needs the menu, the buttons and the dialogs already built, because it writes straight into them.
// The message slots filled here are read by number all over the program.
void TMainForm::Leer_Idioma()
{
    const std::string& f = Fichero_Idioma;
    auto texto = [&](const char* seccion, const char* clave) { return Leer_Texto(f, seccion, clave); };
    Codigo_Idioma = texto("IDIOMA", "Idioma");
    Caption = texto("PRINCIPAL-CAPTION", "VentanaPrincipal");
    Hint = texto("PRINCIPAL-HINT", "VentanaPrincipal");

    // One table serves captions and hints. The key is the name in the language file and need not
    // match the member: "ExportarExcel" belongs to ExportaraExcel1.
    const std::pair<const char*, TMenuItem*> menus[] = {
        {"Archivo", Archivo}, {"Abrir", Abrir}, {"Cerrar", Cerrar}, {"Guardar", Guardar},
        {"Guardarcomo", Guardarcomo}, {"Imprimir1", Imprimir1}, {"ExportarExcel", ExportaraExcel1},
        {"Salir", Salir}, {"Configuracion", Configuracion}, {"Configuracion1", Configuracion1},
        {"Configuracion2", Configuracion2}, {"Descargar", Descargar}, {"Descargar1", Descargar1},
        {"Ventana", Ventana}, {"Cascada", Cascada}, {"Minimizar", Minimizar}, {"Ayuda", Ayuda},
        {"Ayuda1", Ayuda1}, {"web1", web1}, {"web2", web2}, {"web3", web3}, {"web4", web4}, {"web5", web5},
        {"About", About}};
    for (const auto& [clave, item] : menus)
        item->Caption = texto("PRINCIPAL-MENUS-CAPTION", clave);
    for (const auto& [clave, item] : menus) {
        if (item == web4 || item == web5)
            continue;
        // Guardarcomo shares the hint of Guardar, so its own key is used only for the caption.
        item->Hint = texto("PRINCIPAL-MENUS-HINT", item == Guardarcomo ? "Guardar" : clave);
    }

    const std::pair<const char*, TToolButton*> botones[] = {
        {"ToolButton_Abrir", ToolButton_Abrir},         {"ToolButton_Ayuda", ToolButton_Ayuda},
        {"ToolButton_Cascada", ToolButton_Cascada},     {"ToolButton_Descargar", ToolButton_Descargar},
        {"ToolButton_Guardar", ToolButton_Guardar},     {"ToolButton_Imprimir", ToolButton_Imprimir},
        {"ToolButton_Excel", ToolButton_Excel}};
    for (const auto& [clave, boton] : botones)
        boton->Hint = texto("PRINCIPAL-ICONOS-HINT", clave);

    // The position in this array is the slot number used in the code, not the number in the key.
    // "Msg31_cont" takes slot 32, which moves "Msg32" to slot 33; with no "Msg33" in the list,
    // "Msg34" is back at slot 34. A key inserted in the middle would shift the later slots and
    // change the messages their callers show, so new ones belong at the end, with the count of 36
    // raised in both places.
    static const char* const claves[36] = {
        "Msg0",  "Msg1",  "Msg2",  "Msg3",  "Msg4",  "Msg5",  "Msg6",  "Msg7",  "Msg8",       "Msg9",
        "Msg10", "Msg11", "Msg12", "Msg13", "Msg14", "Msg15", "Msg16", "Msg17", "Msg18",      "Msg19",
        "Msg20", "Msg21", "Msg22", "Msg23", "Msg24", "Msg25", "Msg26", "Msg27", "Msg28",      "Msg29",
        "Msg30", "Msg31", "Msg31_cont", "Msg32", "Msg34", "Msg35"};
    for (int i = 0; i < 36; ++i)
        Textos_Mensajes[i] = texto("MENSAJES", claves[i]);
    Titulos_Mensajes[Titulo_Informacion] = texto("TIPOs-MENSAJES", "Informacion");
    Titulos_Mensajes[Titulo_Aviso] = texto("TIPOs-MENSAJES", "Aviso");
    Titulos_Mensajes[Titulo_Confirmacion] = texto("TIPOs-MENSAJES", "Confirmacion");
    Texto_Elemento_TZEO = texto("VARIOS", "elemento_TZEO");
    Texto_Elemento_Grafica = texto("VARIOS", "elemento_Grafica");
    OpenDialog->Filter = texto("PRINCIPAL-DIALOGOS-FILTER", "OpenDialog");
    SaveDialog1->Filter = texto("PRINCIPAL-DIALOGOS-FILTER", "SaveDialog1");
    Texto_Etiqueta_Descarga = texto("HIJA-CAPTION", "Label_FechaDescarga");
}

// PrimeraVezTZ set to "SI" marks a first start, which begins in the Samples folder. Any other
// value, or none, takes the stored folders. Escribir_Configuracion sets it to "NO" at close.
void TMainForm::Leer_Configuracion()
{
    TIniFile ini(Fichero_Configuracion);
    TextoPuerto = ini.ReadString("VARIOS", "Puerto", "");
    NumeroPuerto = Numero_De_Puerto(TextoPuerto);
    if (ini.ReadString("VARIOS", "PrimeraVezTZ", "") == "SI") {
        const AnsiString muestras = FromUtf8(carpeta_ + "Samples");
        Ruta_Abrir_Graficas = muestras;
        Ruta_Guardar_Graficas = muestras;
        try {
            ini.WriteString("RUTAS", "Ruta_Guardar_Graficas", muestras);
            ini.WriteString("RUTAS", "Ruta_Logo", muestras);
        } catch (const EIniFileException&) {
            // Written again at close; a read-only settings file must not stop the start.
        }
    } else {
        Ruta_Abrir_Graficas = ini.ReadString("RUTAS", "Ruta_Abrir_Graficas", "");
        Ruta_Guardar_Graficas = ini.ReadString("RUTAS", "Ruta_Guardar_Graficas", "");
    }
    // The dialogs take UTF-8 while the remembered folders are AnsiString, hence the conversion in
    // both lines.
    OpenDialog->InitialDir = ToUtf8(Ruta_Abrir_Graficas);
    SaveDialog1->InitialDir = ToUtf8(Ruta_Guardar_Graficas);
    // Only an exact "NO" turns the notice off. A missing entry reads as a blank, so the notice
    // appears.
    Mostrar_Aviso_Conexion = ini.ReadString("VARIOS", "Recordar_Conexion", " ") != "NO";
}

// The language prefix selects which pair of addresses is read, for example prefix + "url1". A
// missing entry leaves the address empty.
void TMainForm::Leer_Direcciones()
{
    const AnsiString prefijo = Prefijo_Idioma(Codigo_Idioma);
    TIniFile url(Fichero_URL);
    Direccion_URL1 = url.ReadString("VOLMARK", prefijo + "url1", "");
    Direccion_URL2 = url.ReadString("VOLMARK", prefijo + "url2", "");
}

// Buttons and menu entries here have their own click handlers and are not linked to the actions,
// so disabling an action would not grey its button or entry. That is why the three groups are
// switched separately.
void TMainForm::Poner_Comandos_Documento(bool activos)
{
    for (TToolButton* b : {ToolButton_Guardar, ToolButton_Imprimir, ToolButton_Excel, ToolButton_Cascada})
        b->Enabled = activos;
    // The casts give the braced list a single element type; the actions are of three different
    // classes, and the list could not be deduced without them.
    for (TBasicAction* a : {static_cast<TBasicAction*>(FileSave1), static_cast<TBasicAction*>(FileSaveAs1),
                            static_cast<TBasicAction*>(FileClose1), static_cast<TBasicAction*>(WindowCascade1),
                            static_cast<TBasicAction*>(WindowMinimizeAll1)})
        a->Enabled = activos;
    for (TMenuItem* m : {Cerrar, Guardar, Guardarcomo, Imprimir1, ExportaraExcel1, Ventana})
        m->Enabled = activos;
}

// Gives null for a child that is not a graph window, so callers test the result. The index runs
// from 0 to MDIChildCount - 1.
TMDIChild* TMainForm::Hija(int i) const
{
    return dynamic_cast<TMDIChild*>(MDIChildren(i));
}

// Null when no child is active or the active one is of another class; the print and export
// commands then do nothing.
TMDIChild* TMainForm::Hija_Activa() const
{
    return dynamic_cast<TMDIChild*>(static_cast<TForm*>(ActiveMDIChild));
}

void TMainForm::FormCreate(TObject*)
{
    // The splash stays at least a second on screen.
    if (Quitar_Splash)
        Sleep(1000);
    // Only marks the file as waiting. FormShow opens it, once the frame is on screen.
    if (!argumento_.empty())
        Abrir_Pendiente = true;
}

void TMainForm::FormShow(TObject*)
{
    if (Mostrar_Aviso_Conexion && VentanaAviso) {
        VentanaAviso->Show();
        VentanaAviso->SetFocus();
    }
    if (!argumento_.empty()) {
        Abrir_Pendiente = true;
        FicheroPendiente = argumento_;
    }
    // AbrirVentana runs only when no reopen question is pending. The path is cleared afterwards in
    // either case, so it is not opened again later.
    if (Abrir_Pendiente && !Preguntando_Reabrir && !FicheroPendiente.empty()) {
        Application->Restore();
        AbrirVentana(0, FicheroPendiente);
    }
    FicheroPendiente.clear();
    if (Quitar_Splash) {
        // The function is moved out and the global emptied before the call, so the splash is
        // removed once even if the form is shown again. The explicit null is needed because a
        // moved-from std::function has an unspecified content.
        const std::function<void()> quitar = std::move(Quitar_Splash);
        Quitar_Splash = nullptr;
        quitar();
    }
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose)
{
    // The graph windows' own close queries decide; only a download running in the
    // message loop of its serial waits keeps the program from ending under it.
    if (Descargando)
        CanClose = false;
}

void TMainForm::FormClose(TObject*, TCloseAction&)
{
    try {
        Escribir_Configuracion();
    } catch (const Exception& e) {
        // The settings are lost, but the launcher must still hear of the close.
        Application->ShowException(e);
    }
    Enviar_Aviso_Cierre();
}

// Rebuilds the port text from its number, so 3 is stored as "COM3". A failed write throws and is
// caught in FormClose. The "NO" at the end makes the next start read the folders stored here
// instead of Samples.
void TMainForm::Escribir_Configuracion()
{
    TIniFile ini(Fichero_Configuracion);
    TextoPuerto = "COM" + IntToStr(NumeroPuerto);
    ini.WriteString("VARIOS", "Puerto", TextoPuerto);
    ini.WriteString("RUTAS", "Ruta_Abrir_Graficas", Ruta_Abrir_Graficas);
    ini.WriteString("RUTAS", "Ruta_Guardar_Graficas", Ruta_Guardar_Graficas);
    ini.WriteString("RUTAS", "Ruta_Logo", Ruta_Logo);
    ini.WriteString("VARIOS", "PrimeraVezTZ", "NO");
}

// The leading :: on the call picks the free function of the same name. Without it the lookup would
// stop at this member, which takes no argument, and the call would not compile.
void TMainForm::Enviar_Aviso_Cierre()
{
    ValorAvisoCierre = 1;
    ::Enviar_Aviso_Cierre(Aviso_Cierre_Trazeo);
}

// Runs at each change of size to put Image1 back at the end of the bar, measured from
// ToolButton10.
void TMainForm::FormResize(TObject*)
{
    Imagen_Al_Final_De_Barra(ToolBar2, ToolButton10, Image1);
}

// WM_COPYDATA is taken out before the base class sees it. Everything else must go on to TForm, or
// the window loses its normal handling.
void TMainForm::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_COPYDATA)
        RecibirFichero(Message);
    else
        TForm::Dispatch(Message);
}

// Takes a path sent by a second start. Messages with another code are ignored, and a path that
// arrives during busy work is not opened here.
void TMainForm::RecibirFichero(TMessage& Message)
{
    const auto* datos = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
    if (!datos || datos->dwData != Codigo_Abrir_Fichero_Instancia)
        return;
    const char* bytes = static_cast<const char*>(datos->lpData);
    // The length is bounded by cbData because the sender's text may lack a terminator: a
    // 20-character path in a 500-byte block gives 20, and a block without a zero gives 500. The
    // text is copied at once, since lpData is valid only while the message is handled.
    const std::size_t n = bytes ? strnlen(bytes, datos->cbData) : 0;
    FicheroPendiente.assign(bytes ? bytes : "", n);
    if (FicheroPendiente.empty() || Preguntando_Reabrir || Eliminando || Imprimiendo || Renombrando || Descargando
        || Exportando)
        return;
    // A window held by one of its dialogs counts as busy too.
    for (int i = 0; i < MDIChildCount; ++i)
        if (Hija(i) && Hija(i)->Ocupada)
            return;
    // The frame is brought back and focused before the file opens, so a minimised program becomes
    // visible to the user who started it again.
    Application->Restore();
    SetFocus();
    Abrir_Pendiente = true;
    AbrirVentana(0, FicheroPendiente);
    FicheroPendiente.clear();
}

// The download's serial waits keep handling messages, so clicks would still arrive during them;
// disabling the frame, the bar and the children keeps them out. Each call with false needs a later
// one with true.
void TMainForm::TocarPrincipal(bool activar)
{
    Enabled = activar;
    ToolBar2->Enabled = activar;
    for (int i = 0; i < MDIChildCount; ++i)
        MDIChildren(i)->Enabled = activar;
}

// Stops itself, so one armed wait gives one expiry; the VCL timer would otherwise fire again every
// 2000 ms.
void TMainForm::TemporizadorTimer(TObject*)
{
    Temporizador->Enabled = false;
    Tiempo_Agotado = true;
}

// Descargando is set before anything else, so from here on FormCloseQuery refuses to close and
// RecibirFichero opens nothing. Both steps are undone here only when the download cannot begin;
// otherwise that is left to the download, which has Entorno.TocarPrincipal for the frame.
void TMainForm::ToolButton_DescargarClick(TObject*)
{
    Descargando = true;
    TocarPrincipal(false);
    if (VentanaDescargaGraficas && HVentanaEspera)
        VentanaDescargaGraficas->Descargar_Graficas();
    else {
        Descargando = false;
        TocarPrincipal(true);
    }
    SetFocus();
}

void TMainForm::Imprimir1Click(TObject* Sender)
{
    if (TMDIChild* h = Hija_Activa())
        h->BotonImprimirClick(Sender);
}

void TMainForm::ExportaraExcel1Click(TObject* Sender)
{
    if (TMDIChild* h = Hija_Activa())
        h->BotonExcelClick(Sender);
}

void TMainForm::Configuracion1Click(TObject*)
{
    if (VentanaConfiguracion)
        VentanaConfiguracion->Show();
}

// Modal, unlike Configuracion1Click: the call returns only when the connection window closes, and
// the frame takes no input until then.
void TMainForm::Configuracion2Click(TObject*)
{
    if (VentanaConexion)
        VentanaConexion->ShowModal();
}

void TMainForm::HelpAbout1Execute(TObject*)
{
    if (AboutBox)
        AboutBox->ShowModal();
}

// Goes through Close rather than ending the application, so FormCloseQuery can still refuse and
// FormClose still saves the settings.
void TMainForm::FileExit1Execute(TObject*)
{
    Close();
}

void TMainForm::ToolButton_AyudaClick(TObject*)
{
    Application->HelpCommand(HELP_CONTENTS, 0);
}

void TMainForm::web1Click(TObject*) { Abrir_Web(Web_Fabricante); }
void TMainForm::web2Click(TObject*) { Abrir_Web(Web_Instaladores); }
void TMainForm::web3Click(TObject*) { Abrir_Web(Web_Desarrollador); }
void TMainForm::web4Click(TObject*) { Abrir_Web(Direccion_URL1); }
void TMainForm::web5Click(TObject*) { Abrir_Web(Direccion_URL2); }

// Cascade sets sizes as well as positions, so the fixed 960 by 594 has to be applied after it. The
// positions it chose are kept.
void TMainForm::WindowCascade1Execute(TObject*)
{
    Cascade();
    for (int i = 0; i < MDIChildCount; ++i) {
        MDIChildren(i)->Height = 594;
        MDIChildren(i)->Width = 960;
    }
}
