/*
 * Builds the MDI frame in code, reads its settings from the ini files and passes the menu and tool
 * bar commands on to the active measurement window. The constructor makes the controls, loads the
 * settings and only then attaches the form's events. Menu items and buttons for the same command
 * end in one handler, which does nothing when no measurement window is active. The flag
 * descargando_, set through TocarPrincipal, blocks closing and new windows while a download runs.
 * On close the settings are written first and the closing notice is sent afterwards, even if the
 * writing failed.
 */
#include "ictwizard/principal.h"

#include "common/abrir.h"
#include "common/aviso_cierre.h"
#include "common/barra.h"
#include "common/imagenes.h"
#include "common/puerto.h"
#include "common/rutas.h"
#include "ictwizard/ramales.h"
#include "ictwizard/unit_medidas.h"
#include "meter/protocolo.h"
#include "meter/vber.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/inifile.h"
#include "tables/tablas_referencia.h"

const char* const Titulo_Certavo = "Certavo";
const char* const Titulo_Lanzador_Suite = "KVR Dalvero";
const char* const Web_Fabricante = "https://www.kvr.example/";
const char* const Web_Instaladores = "https://instaladores.kvr.example/";

AnsiString Ruta_Abrir;
AnsiString Direccion_Web1;
AnsiString Direccion_Web2;
std::string Fichero_Registros;

TVentanaPrincipal* VentanaPrincipal = nullptr;
std::function<void()> Quitar_Splash;
TForm* VentanaConfiguracion = nullptr;
TForm* VentanaConexion = nullptr;
TForm* VentanaAbout = nullptr;

// Must run before the main window is constructed, since Leer_Configuracion opens the files whose
// paths are prepared here.
void Iniciar_Certavo(const std::string& carpeta)
{
    Construir_Rutas(Programa::Certavo, carpeta);
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
}

namespace {

// TColor holds blue in its high byte and red in its low one, so 0xA3D9F3 below means red F3, green
// D9 and blue A3.
constexpr TColor Color_Fondo = 0xE8E8E8;
constexpr TColor Color_Barra = 0xA3D9F3;

// Items appear in the order of the calls, as each is added at the end of padre. A caption of "-"
// makes a separator, an image of -1 means none, and leaving out onClick gives an item without a
// command, as the headings have. The owner frees the item.
TMenuItem* Item(TComponent* owner, TMenuItem* padre, const AnsiString& caption, const AnsiString& hint,
                int imagen, TNotifyEvent onClick = {})
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->Hint = hint;
    item->ImageIndex = imagen;
    item->OnClick = std::move(onClick);
    padre->Add(item);
    return item;
}

// The bar owns the button and frees it, so the pointers kept in the window must not be deleted.
TToolButton* Boton(TToolBar* barra, int imagen, const AnsiString& hint, TNotifyEvent onClick)
{
    auto* b = new TToolButton(barra);
    b->ImageIndex = imagen;
    b->Hint = hint;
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

} // namespace

TVentanaPrincipal::TVentanaPrincipal(TComponent* AOwner, const std::string& carpeta)
    : TForm(AOwner), carpeta_(carpeta)
{
    // Comes first because the steps below use the controls: Leer_Configuracion hides three menu
    // items, and FormResize needs the tool bar, its last separator and the picture.
    Crear_Controles();
    Rellenar_Tabla_vBER();
    Leer_Configuracion();
    // OnResize is not attached yet while the controls are made, so the first placing of the
    // picture is done by hand.
    FormResize(this);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    Temporizador_Respuesta = [this](bool activo) {
        // Switching off before on restarts the count. A timer already running would ignore a
        // second Enabled = true: a call at 1.5 s would leave only 0.5 s, where this gives the full
        // 2 s again.
        Temporizador2->Enabled = false;
        if (activo)
            Temporizador2->Enabled = true;
    };
}

TVentanaPrincipal::~TVentanaPrincipal()
{
    // The function holds this window's pointer, so it is emptied before the window goes; a later
    // call through it would reach a destroyed timer.
    Temporizador_Respuesta = nullptr;
    // The global is cleared only if it names this window, so destroying another instance leaves it
    // alone.
    if (VentanaPrincipal == this)
        VentanaPrincipal = nullptr;
}

void TVentanaPrincipal::Crear_Controles()
{
    // Holds only during construction: Leer_Configuracion replaces it with Titulo_Certavo, the
    // title other programs look for.
    Caption = "Informe ICT";
    Color = Color_Fondo;
    FormStyle = fsMDIForm;
    WindowState = wsMaximized;
    Position = poScreenCenter;
    Width = 1024;
    Height = 768;
    Font->Name = "MS Sans Serif";
    Font->Size = 8;

    // Made and loaded before the bar and the menu, which both take their Images from it.
    ImageList1 = new TImageList(this);
    Cargar_Lista(ImageList1, carpeta_ + "Imagenes/Principal");
    Crear_Barra();
    StatusBar1 = new TStatusBar(this);
    StatusBar1->Align = alBottom;
    StatusBar1->SimplePanel = true;
    // Shows the Hint of the menu item or button under the pointer in the bar's single panel, which
    // is why the items carry hint texts.
    StatusBar1->AutoHint = true;
    Crear_Menu();

    Temporizador2 = new TTimer(this);
    Temporizador2->Interval = 2000;
    // Stays off until Temporizador_Respuesta(true) starts it; the interval is in milliseconds.
    Temporizador2->Enabled = false;
    Temporizador2->OnTimer = [this](TObject* s) { Temporizador2Timer(s); };
}

void TVentanaPrincipal::Crear_Barra()
{
    ToolBar2 = new TToolBar(this);
    ToolBar2->Align = alTop;
    ToolBar2->Color = Color_Barra;
    ToolBar2->ButtonHeight = 23;
    ToolBar2->Images = ImageList1;
    ToolBar2->ShowHint = true;
    ToolBar2->Wrapable = false;
    ToolButton1 = Boton(ToolBar2, 26, "Crea una nueva lista de medidas de una ICT",
                        [this](TObject* s) { ToolButton1Click(s); });
    ToolButton3 = Separador(ToolBar2);
    // \xAE is the registered sign in Windows-1252. It has to end the literal, since a hex digit
    // straight after it would be read as part of the escape.
    ToolButton9 = Boton(ToolBar2, 25, "Genera el informe en Word\xAE", [this](TObject* s) { ToolButton9Click(s); });
    ToolButton4 = Boton(ToolBar2, 4, "Imprime el informe Word\xAE", [this](TObject* s) { ToolButton4Click(s); });
    ToolButton10 = Boton(ToolBar2, 27, "", [this](TObject* s) { ToolButton10Click(s); });
    ToolButton5 = Separador(ToolBar2);
    ToolButton2 = Boton(ToolBar2, 10, "Organización de las ventanas en cascada",
                        [this](TObject* s) { Cascada1Click(s); });
    ToolButton8 = Separador(ToolBar2);
    ToolButton6 = Boton(ToolBar2, 12, "Ayuda de la aplicación", [this](TObject* s) { ToolButton6Click(s); });
    ToolButton7 = Separador(ToolBar2);
    // These have nothing to act on yet. Poner_Comandos_Informe switches the first three, and
    // Poner_Comandos_Ventana enables ToolButton2 once a measurement window opens.
    for (TToolButton* b : {ToolButton9, ToolButton4, ToolButton10, ToolButton2})
        b->Enabled = false;
    Image1 = new TImage(ToolBar2);
    Image1->SetBounds(0, 0, 80, 23);
    Image1->Center = true;
    Cargar_Imagen(Image1->Picture, carpeta_ + "Imagenes/Barra.png");
}

void TVentanaPrincipal::Crear_Menu()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->Images = ImageList1;
    TMenuItem* raiz = MainMenu1->Items;

    Archivo1 = Item(this, raiz, "Archivo", "Opciones de Archivo", -1);
    Abrir1 = Item(this, Archivo1, "Nuevo", "Crea una nueva lista de medidas de una ICT", 26,
                  [this](TObject* s) { ToolButton1Click(s); });
    Cerrar1 = Item(this, Archivo1, "Cerrar", "Cierra la lista de medidas de la ICT", 1,
                   [this](TObject* s) { Cerrar1Click(s); });
    N5 = Item(this, Archivo1, "-", "", -1);
    GenerarinformeWord1 = Item(this, Archivo1, "Generar informe Word\xAE", "Genera el informe en Word\xAE", 25,
                               [this](TObject* s) { GenerarinformeWord1Click(s); });
    ImprimirinformeWord1 = Item(this, Archivo1, "Imprimir informe Word\xAE", "Imprime el informe Word\xAE", 4,
                                [this](TObject* s) { ImprimirinformeWord1Click(s); });
    ExportaraformatoFenitel1 = Item(this, Archivo1, "Exportar a formato Fenitel", "", 27,
                                    [this](TObject* s) { ExportaraformatoFenitel1Click(s); });
    N6 = Item(this, Archivo1, "-", "", -1);
    Salir1 = Item(this, Archivo1, "Salir", "Cierra la aplicación", 6, [this](TObject* s) { Salir1Click(s); });

    Configuracin1 = Item(this, raiz, "Configuración", "Configuración de la aplicación", -1);
    ConfigurarPuerto1 = Item(this, Configuracin1, "Configuración personal",
                             "Configuración de la información de instalación", 7,
                             [this](TObject* s) { ConfigurarPuerto1Click(s); });
    N1 = Item(this, Configuracin1, "-", "", -1);
    Configuracinpuerto1 = Item(this, Configuracin1, "Configuración puerto",
                               "Configuración del puerto de conexión al medidor", 8,
                               [this](TObject* s) { Configuracinpuerto1Click(s); });

    Ventana1 = Item(this, raiz, "Ventana", "Opciones de disposición de ventana", -1);
    Cascada1 = Item(this, Ventana1, "Cascada", "Organización de las ventanas en cascada", 10,
                    [this](TObject* s) { Cascada1Click(s); });
    Minimizartodas1 = Item(this, Ventana1, "Minimizar todas", "Minimiza todas las ventanas", 11,
                           [this](TObject* s) { Minimizartodas1Click(s); });
    N4 = Item(this, Ventana1, "-", "", -1);

    Ayuda1 = Item(this, raiz, "Ayuda", "Ayuda sobre la aplicación", -1);
    Ayuda2 = Item(this, Ayuda1, "Ayuda", "Ayuda de la aplicación", 12, [this](TObject* s) { Ayuda2Click(s); });
    N2 = Item(this, Ayuda1, "-", "", -1);
    // The AnsiString comes first so that + joins text; a literal and a const char* cannot be added
    // to each other.
    Norvaneenlaweb1 = Item(this, Ayuda1, AnsiString("Norvane en la web (") + Web_Fabricante + ")", Web_Fabricante,
                           20, [this](TObject* s) { Norvaneenlaweb1Click(s); });
    NorvaneQuorva1 = Item(this, Ayuda1, AnsiString("Norvane Quorva (") + Web_Instaladores + ")", Web_Instaladores,
                          21, [this](TObject* s) { NorvaneQuorva1Click(s); });
    Medidordecampo1 = Item(this, Ayuda1, "Gama de medidores KVR", "", -1,
                           [this](TObject* s) { Medidordecampo1Click(s); });
    Plandor301 = Item(this, Ayuda1, "Plandor 60 (Cálculo y diseño de instalaciones)", "", -1,
                      [this](TObject* s) { Plandor301Click(s); });
    N3 = Item(this, Ayuda1, "-", "", -1);
    Acercade1 = Item(this, Ayuda1, "Acerca de", "Acerca de la aplicación Certavo", 13,
                     [this](TObject* s) { Acercade1Click(s); });

    // The menu side of the buttons disabled in Crear_Barra, switched later by the same two
    // Poner_Comandos methods.
    for (TMenuItem* m : {Cerrar1, GenerarinformeWord1, ImprimirinformeWord1, ExportaraformatoFenitel1, Cascada1,
                         Minimizartodas1})
        m->Enabled = false;
    Menu = MainMenu1;
    // Lists the open child windows at the end of this menu, without code here to keep the list up
    // to date.
    WindowMenu = Ventana1;
}

void TVentanaPrincipal::Leer_Configuracion()
{
    TIniFile ini(Fichero_Configuracion);
    TextoPuerto = ini.ReadString("VARIOS", "Puerto", "");
    Caption = Titulo_Certavo;
    const AnsiString primeraVez = ini.ReadString("VARIOS", "PrimeraVez", "");
    // These three are hidden, not left out, so their pointers and handlers remain valid.
    NorvaneQuorva1->Visible = false;
    Medidordecampo1->Visible = false;
    Plandor301->Visible = false;
    // Only the exact value "SI" selects the Samples folder. Escribir_Configuracion stores "NO" on
    // close, so later starts use the saved folder; a missing key also reads as not the first time.
    if (primeraVez == "SI")
        Ruta_Abrir = FromUtf8(carpeta_ + "Samples");
    else
        Ruta_Abrir = ini.ReadString("RUTAS", "Ruta_Abrir", "");
    // A missing or malformed port must not keep Certavo from starting.
    NumeroPuerto = Numero_De_Puerto(TextoPuerto);
    // Kept after the conversion, so that Escribir_Configuracion compares two port numbers rather
    // than a number with the text of the file.
    puertoInicial_ = NumeroPuerto;

    TIniFile url(Fichero_URL);
    // The prefix is part of the key name: the addresses are read from "ESPurl1" and "ESPurl2", and
    // a missing key gives an empty text.
    const AnsiString prefijo = "ESP";
    Direccion_Web1 = url.ReadString("VOLMARK", prefijo + "url1", "");
    Direccion_Web2 = url.ReadString("VOLMARK", prefijo + "url2", "");
}

void TVentanaPrincipal::FormCreate(TObject*)
{
    // The splash stays at least a second on screen.
    if (Quitar_Splash)
        Sleep(1000);
}

void TVentanaPrincipal::FormShow(TObject*)
{
    if (Quitar_Splash) {
        // Moved out and cleared before the call, so a showing caused by quitar itself finds
        // nothing to run. The explicit nullptr is needed because a moved-from std::function is not
        // guaranteed to be empty.
        const std::function<void()> quitar = std::move(Quitar_Splash);
        Quitar_Splash = nullptr;
        quitar();
    }
}

void TVentanaPrincipal::FormResize(TObject*)
{
    Imagen_Al_Final_De_Barra(ToolBar2, ToolButton7, Image1);
}

// CanClose is only ever lowered here, never set to true, so a refusal decided earlier stands.
// Salir1Click goes through Close and meets the same check.
void TVentanaPrincipal::FormCloseQuery(TObject*, bool& CanClose)
{
    if (descargando_)
        CanClose = false;
}

void TVentanaPrincipal::FormClose(TObject*, TCloseAction&)
{
    try {
        Escribir_Configuracion();
    } catch (const Exception& e) {
        // The settings are lost, but the launcher must still hear of the close.
        Application->ShowException(e);
    }
    Avisar_Cierre();
}

void TVentanaPrincipal::Escribir_Configuracion()
{
    TIniFile ini(Fichero_Configuracion);
    // Writing back an unchanged port would undo one accepted meanwhile by another program.
    const AnsiString puerto = Texto_De_Puerto(NumeroPuerto);
    // Started with 3 and still 3 writes nothing; changed to 4 writes the text for 4. A number for
    // which Texto_De_Puerto gives no text leaves the stored port as it is.
    if (NumeroPuerto != puertoInicial_ && !puerto.IsEmpty())
        ini.WriteString("VARIOS", "Puerto", puerto);
    ini.WriteString("RUTAS", "Ruta_Abrir", Ruta_Abrir);
    ini.WriteString("VARIOS", "PrimeraVez", "NO");
}

void TVentanaPrincipal::Avisar_Cierre()
{
    ValorAvisoCierre = 1;
    Enviar_Aviso_Cierre(Aviso_Cierre_Certavo);
}

// Calls come in pairs, false before a download and true after it, also when it fails; otherwise
// the program could no longer be closed.
void TVentanaPrincipal::TocarPrincipal(bool activar)
{
    descargando_ = !activar;
    ToolBar2->Enabled = activar;
    // Only the top-level headings are switched. The commands below keep their own state, so one
    // that was disabled before the download is still disabled after it.
    for (int i = 0; i < MainMenu1->Items->Count; ++i)
        MainMenu1->Items->Items(i)->Enabled = activar;
    for (int i = 0; i < MDIChildCount; ++i)
        MDIChildren(i)->Enabled = activar;
}

void TVentanaPrincipal::Temporizador2Timer(TObject*)
{
    // Makes the timer fire once per start; left on, it would raise Tiempo_Agotado again every 2 s.
    Temporizador2->Enabled = false;
    Tiempo_Agotado = true;
}

void TVentanaPrincipal::Poner_Comandos_Informe(bool activos)
{
    for (TToolButton* b : {ToolButton9, ToolButton4, ToolButton10})
        b->Enabled = activos;
    for (TMenuItem* m : {GenerarinformeWord1, ImprimirinformeWord1, ExportaraformatoFenitel1})
        m->Enabled = activos;
}

void TVentanaPrincipal::Poner_Comandos_Ventana(bool activos)
{
    Cerrar1->Enabled = activos;
    Cascada1->Enabled = activos;
    Minimizartodas1->Enabled = activos;
    ToolButton2->Enabled = activos;
}

// The dynamic_cast gives null both when no child is active and when the active child is another
// kind of form, so callers need just one test.
TVentanaMedidas* TVentanaPrincipal::Medidas_Activa() const
{
    return dynamic_cast<TVentanaMedidas*>(static_cast<TForm*>(ActiveMDIChild));
}

// Nothing is created unless the branch dialog is accepted with mrOk. The dialog's choices are
// copied into the new window before it is shown, so later changes in the dialog do not touch
// windows already open.
void TVentanaPrincipal::ToolButton1Click(TObject*)
{
    if (descargando_ || !VentanaRamales)
        return;
    if (VentanaRamales->ShowModal() != mrOk)
        return;
    auto* v = new TVentanaMedidas(this);
    VentanaMedidas = v;
    v->TipoInforme = VentanaRamales->ComboBox2->ItemIndex;
    v->NumRamales = StrToInt(VentanaRamales->ComboBox1->Text);
    v->Satelite = VentanaRamales->RadioButton1->Checked;
    // Report type 1 overrides the dialog's radio button, whatever it was set to.
    if (v->TipoInforme == 1)
        v->Satelite = true;
    // The number is the count of child windows at this moment, not a serial number kept by the
    // program.
    v->Caption = AnsiString(v->TipoInforme == 0 ? "Protocolo pruebas ICT " : "Protocolo pruebas TDT ") +
                 IntToStr(MDIChildCount);
    for (TListView* l : {v->ListView1, v->ListaAmplis, v->ListaTomas, v->ListaBER, v->ListaFI})
        l->Items->Clear();
    v->ListaRegistros->Items->Clear();
    v->PageControl2->ActivePage = v->TabSheet8;
    v->BotonWord->Enabled = false;
    v->BotonImprimir->Enabled = false;
    v->EntradaSeleccionada = false;
    v->FISeleccionado = false;
    v->ArreglaListas();
    v->Show();
    Poner_Comandos_Ventana(true);
}

void TVentanaPrincipal::ToolButton9Click(TObject* Sender)
{
    if (TVentanaMedidas* v = Medidas_Activa())
        v->BotonWordClick(Sender);
}

void TVentanaPrincipal::GenerarinformeWord1Click(TObject* Sender)
{
    ToolButton9Click(Sender);
}

void TVentanaPrincipal::ToolButton4Click(TObject* Sender)
{
    if (TVentanaMedidas* v = Medidas_Activa())
        v->BotonImprimirClick(Sender);
}

void TVentanaPrincipal::ImprimirinformeWord1Click(TObject* Sender)
{
    ToolButton4Click(Sender);
}

void TVentanaPrincipal::ToolButton10Click(TObject* Sender)
{
    if (TVentanaMedidas* v = Medidas_Activa())
        v->BotonFenitelClick(Sender);
}

void TVentanaPrincipal::ExportaraformatoFenitel1Click(TObject* Sender)
{
    ToolButton10Click(Sender);
}

// Uses Close rather than delete, so the window's own close events are run and can refuse.
void TVentanaPrincipal::Cerrar1Click(TObject*)
{
    if (TVentanaMedidas* v = Medidas_Activa())
        v->Close();
}

void TVentanaPrincipal::Salir1Click(TObject*)
{
    Close();
}

void TVentanaPrincipal::ConfigurarPuerto1Click(TObject*)
{
    if (VentanaConfiguracion)
        VentanaConfiguracion->ShowModal();
}

// Shown without waiting, unlike the configuration dialog above, so the main window stays usable
// while it is open.
void TVentanaPrincipal::Configuracinpuerto1Click(TObject*)
{
    if (VentanaConexion)
        VentanaConexion->Show();
}

void TVentanaPrincipal::Cascada1Click(TObject*)
{
    // A minimised child would not take its place in the cascade, so each one is restored first.
    for (int i = 0; i < MDIChildCount; ++i)
        MDIChildren(i)->WindowState = wsNormal;
    Cascade();
}

void TVentanaPrincipal::Minimizartodas1Click(TObject*)
{
    // Goes from the last index down: minimising a child can activate another and reorder
    // MDIChildren, and counting upwards could then skip one.
    for (int i = MDIChildCount - 1; i >= 0; --i)
        MDIChildren(i)->WindowState = wsMinimized;
}

void TVentanaPrincipal::Ayuda2Click(TObject*)
{
    Application->HelpCommand(HELP_CONTENTS, 0);
}

void TVentanaPrincipal::ToolButton6Click(TObject* Sender)
{
    Ayuda2Click(Sender);
}

void TVentanaPrincipal::Norvaneenlaweb1Click(TObject*)
{
    Abrir_Web(Web_Fabricante);
}

void TVentanaPrincipal::NorvaneQuorva1Click(TObject*)
{
    Abrir_Web(Web_Instaladores);
}

// Uses the address read at start-up from the URL file, where the two commands above use fixed
// ones.
void TVentanaPrincipal::Medidordecampo1Click(TObject*)
{
    Abrir_Web(Direccion_Web1);
}

void TVentanaPrincipal::Plandor301Click(TObject*)
{
    Abrir_Web(Direccion_Web2);
}

void TVentanaPrincipal::Acercade1Click(TObject*)
{
    if (VentanaAbout)
        VentanaAbout->ShowModal();
}

// Without a main window the picture is left untouched. The folder already ends in '/', so "/ict/"
// and "logo.png" give "/ict/Imagenes/logo.png".
void Imagen_De_Certavo(TImage* imagen, const std::string& fichero)
{
    if (VentanaPrincipal)
        Cargar_Imagen(imagen->Picture, VentanaPrincipal->Carpeta() + "Imagenes/" + fichero);
}

// The numbers are positions in ImageList1, so reordering the pictures in that list means changing
// them here. The result holds pointers to the list, which v owns, and must not be used after v is
// destroyed.
ImagenesConfiguracion Imagenes_Configuracion(const TVentanaPrincipal* v)
{
    ImagenesConfiguracion i;
    i.Paginas = v->ImageList1;
    i.PaginaEmpresa = 18;
    i.PaginaInstalador = 17;
    i.PaginaLogo = 19;
    i.Aceptar = {v->ImageList1, 14};
    i.Cancelar = {v->ImageList1, 15};
    return i;
}
