#pragma once
// Certavo's frame window: the menu, the tool bar and the status bar, the
// commands that act on the active measurement window, the reply timer of the
// meter link, and the settings written back on close.
#include <functional>
#include <string>

#include "common/configuracion.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/win/sys.h"

class TVentanaMedidas;

// The program's title, looked for by a second start and by the launcher.
extern const char* const Titulo_Certavo;
// The launcher's title, to which the closing notice goes.
extern const char* const Titulo_Lanzador_Suite;

// Folder the .gre open dialogs start in; written back on close.
extern AnsiString Ruta_Abrir;
// The two addresses of FicheroURL.ini.
extern AnsiString Direccion_Web1;
extern AnsiString Direccion_Web2;
// The data-log file last chosen (UTF-8 path).
extern std::string Fichero_Registros;
// The maker's site and the site of its installer service.
extern const char* const Web_Fabricante;
extern const char* const Web_Instaladores;

// What the main unit builds before any form: the paths of the shared files and
// the reference tables. carpeta: the program's folder, ending in '/'.
void Iniciar_Certavo(const std::string& carpeta);

class TVentanaPrincipal : public TForm {
public:
    // carpeta: the program's folder, ending in '/'.
    explicit TVentanaPrincipal(TComponent* AOwner, const std::string& carpeta = ProgramFolder());
    ~TVentanaPrincipal() override;

    TToolBar* ToolBar2;
    TToolButton* ToolButton1;
    TToolButton* ToolButton3;
    TToolButton* ToolButton9;
    TToolButton* ToolButton4;
    TToolButton* ToolButton10;
    TToolButton* ToolButton5;
    TToolButton* ToolButton2;
    TToolButton* ToolButton8;
    TToolButton* ToolButton6;
    TToolButton* ToolButton7;
    TImage* Image1;
    TStatusBar* StatusBar1;
    TMainMenu* MainMenu1;
    TMenuItem* Archivo1;
    TMenuItem* Abrir1;
    TMenuItem* Cerrar1;
    TMenuItem* N5;
    TMenuItem* GenerarinformeWord1;
    TMenuItem* ImprimirinformeWord1;
    TMenuItem* ExportaraformatoFenitel1;
    TMenuItem* N6;
    TMenuItem* Salir1;
    TMenuItem* Configuracin1;
    TMenuItem* ConfigurarPuerto1;
    TMenuItem* N1;
    TMenuItem* Configuracinpuerto1;
    TMenuItem* Ventana1;
    TMenuItem* Cascada1;
    TMenuItem* Minimizartodas1;
    TMenuItem* N4;
    TMenuItem* Ayuda1;
    TMenuItem* Ayuda2;
    TMenuItem* N2;
    TMenuItem* Norvaneenlaweb1;
    TMenuItem* NorvaneQuorva1;
    TMenuItem* Medidordecampo1;
    TMenuItem* Plandor301;
    TMenuItem* N3;
    TMenuItem* Acercade1;
    TImageList* ImageList1;
    TTimer* Temporizador2;

    // Enables or disables the tool bar, the menu bar and every measurement
    // window; while disabled, nothing may close the program or its windows.
    void TocarPrincipal(bool activar);
    bool Descargando() const { return descargando_; }
    void Temporizador2Timer(TObject* Sender);
    // The three report commands of the menu and of the tool bar, together.
    void Poner_Comandos_Informe(bool activos);
    // Cerrar, Cascada, Minimizar todas and the cascade button.
    void Poner_Comandos_Ventana(bool activos);
    // The active child as a measurement window, or null.
    TVentanaMedidas* Medidas_Activa() const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void ToolButton1Click(TObject* Sender);
    void ToolButton9Click(TObject* Sender);
    void ToolButton4Click(TObject* Sender);
    void ToolButton10Click(TObject* Sender);
    void ToolButton6Click(TObject* Sender);
    void GenerarinformeWord1Click(TObject* Sender);
    void ImprimirinformeWord1Click(TObject* Sender);
    void ExportaraformatoFenitel1Click(TObject* Sender);
    void Cerrar1Click(TObject* Sender);
    void Salir1Click(TObject* Sender);
    void ConfigurarPuerto1Click(TObject* Sender);
    void Configuracinpuerto1Click(TObject* Sender);
    void Cascada1Click(TObject* Sender);
    void Minimizartodas1Click(TObject* Sender);
    void Ayuda2Click(TObject* Sender);
    void Norvaneenlaweb1Click(TObject* Sender);
    void NorvaneQuorva1Click(TObject* Sender);
    void Medidordecampo1Click(TObject* Sender);
    void Plandor301Click(TObject* Sender);
    void Acercade1Click(TObject* Sender);

    const std::string& Carpeta() const { return carpeta_; }

private:
    void Crear_Controles();
    void Crear_Barra();
    void Crear_Menu();
    void Leer_Configuracion();
    void Escribir_Configuracion();
    void Avisar_Cierre();
    std::string carpeta_;
    std::int32_t ValorAvisoCierre = 0;
    // The port number as read at start-up: only a port changed meanwhile is written back.
    int puertoInicial_ = 0;
    bool descargando_ = false;
};

extern TVentanaPrincipal* VentanaPrincipal;
// Takes the splash screen away; set while one is up (the first showing of the
// main window runs and clears it).
extern std::function<void()> Quitar_Splash;

// The shared dialogs in Certavo's variant, made at start-up (null when absent).
extern TForm* VentanaConfiguracion;
extern TForm* VentanaConexion;
extern TForm* VentanaAbout;

// The pictures the configuration dialog takes from the main window's image list.
ImagenesConfiguracion Imagenes_Configuracion(const TVentanaPrincipal* v);
// A picture of the program's Imagenes folder, for the small windows that have
// no list of their own; none before the main window is made.
void Imagen_De_Certavo(TImage* imagen, const std::string& fichero);
