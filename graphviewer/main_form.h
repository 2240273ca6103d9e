#pragma once
// Trazeo's MDI frame: menus, tool bar, the language texts and settings of the
// program, the hand-over of a second start, the reply timer of the meter link,
// the closing notice to the launcher, and the document commands.
#include <functional>
#include <string>

#include "platform/vcl/actnlist.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"

class TMDIChild;

class TMainForm : public TForm {
public:
    // carpeta: the program's folder, ending in '/'; argumento: the command line's
    // graph file (UTF-8), empty when none.
    TMainForm(TComponent* AOwner, const std::string& carpeta, const std::string& argumento = "");
    ~TMainForm() override;

    TStatusBar* StatusBar;
    TToolBar* ToolBar2;
    TToolButton* ToolButton_Abrir;
    TToolButton* ToolButton_Guardar;
    TToolButton* ToolButton_Imprimir;
    TToolButton* ToolButton_Excel;
    TToolButton* ToolButton3;
    TToolButton* ToolButton_Cascada;
    TToolButton* ToolButton5;
    TToolButton* ToolButton_Descargar;
    TToolButton* ToolButton7;
    TToolButton* ToolButton_Ayuda;
    TToolButton* ToolButton10;
    TImage* Image1;
    TImage* Image2;
    TMainMenu* MainMenu1;
    TMenuItem *Archivo, *Abrir, *Cerrar, *N1, *Guardar, *Guardarcomo, *N2, *Imprimir1, *ExportaraExcel1, *N3, *Salir;
    TMenuItem *Configuracion, *Configuracion1, *N4, *Configuracion2;
    TMenuItem *Descargar, *Descargar1;
    TMenuItem *Ventana, *Cascada, *Minimizar;
    TMenuItem *Ayuda, *Ayuda1, *N5, *web1, *web2, *web3, *web4, *web5, *N6, *About;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog1;
    TActionList* ActionList1;
    TAction* FileOpen1;
    TWindowClose* FileClose1;
    TAction* FileSave1;
    TAction* FileSaveAs1;
    TAction* FileExit1;
    TAction* WindowCascade1;
    TWindowMinimizeAll* WindowMinimizeAll1;
    TAction* HelpAbout1;
    TTimer* Temporizador;
    TImageList *ImageList1, *Lista_Aceptar, *Lista_Cancelar, *Lista_ImagenesT, *Lista_About;
    TImageList *Lista_Excel, *Lista_Imprimir, *Lista_Descargar, *Lista_Triangulos, *Lista_Rombos;

    // A graph-file path waiting to be opened (UTF-8).
    std::string FicheroPendiente;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormResize(TObject* Sender);
    void Dispatch(TMessage& Message) override;
    void RecibirFichero(TMessage& Message);
    void TocarPrincipal(bool activar);
    void TemporizadorTimer(TObject* Sender);
    void ToolButton_DescargarClick(TObject* Sender);
    void Imprimir1Click(TObject* Sender);
    void ExportaraExcel1Click(TObject* Sender);
    void Configuracion1Click(TObject* Sender);
    void Configuracion2Click(TObject* Sender);
    void HelpAbout1Execute(TObject* Sender);
    void FileExit1Execute(TObject* Sender);
    void ToolButton_AyudaClick(TObject* Sender);
    void web1Click(TObject* Sender);
    void web2Click(TObject* Sender);
    void web3Click(TObject* Sender);
    void web4Click(TObject* Sender);
    void web5Click(TObject* Sender);
    void WindowCascade1Execute(TObject* Sender);

    // Document commands.
    void FileOpen1Execute(TObject* Sender);
    // modo 1: the download just chosen, texto its date-time; modo 0: open the file
    // at the UTF-8 path texto.
    void AbrirVentana(int modo, const std::string& texto);
    void CrearHija(const std::string& titulo);
    // On the active graph window, or on `hija` when a close query asks; true
    // when the document was written.
    bool FileSave1Execute(TObject* Sender, TMDIChild* hija = nullptr);
    bool FileSaveAs1Execute(TObject* Sender, TMDIChild* hija = nullptr);

    // The ten commands that need a graph window.
    void Poner_Comandos_Documento(bool activos);
    TMDIChild* Hija(int i) const;
    TMDIChild* Hija_Activa() const;

    const std::string& Carpeta() const { return carpeta_; }

private:
    void Crear_Controles();
    void Crear_Listas();
    void Crear_Barra();
    void Crear_Menu();
    void Crear_Acciones();
    void Leer_Idioma();
    void Leer_Configuracion();
    void Leer_Direcciones();
    void Escribir_Configuracion();
    void Enviar_Aviso_Cierre();
    bool Guardar_En(TMDIChild* hija, const std::string& nombre);
    std::string carpeta_;
    std::string argumento_;
    std::int32_t ValorAvisoCierre = 0;
};

extern TMainForm* MainForm;

// The other forms the main window shows; null while absent.
extern TForm* AboutBox;
extern TForm* VentanaAviso;
extern TForm* VentanaConfiguracion;
extern TForm* VentanaConexion;
// Frees the splash (set while one is up).
extern std::function<void()> Quitar_Splash;
