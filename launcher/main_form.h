#pragma once
// Principal's main window: the suite's menu. Its buttons start the programs,
// the title watch keeps a running program's button disabled, and the launcher
// refuses to close while one of them runs.
#include <string>
#include <vector>

#include "common/about.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"

// The launcher's own title, which every program looks for.
inline constexpr const char* Titulo_Lanzador = "KVR Dalvero";

class TMainForm : public TForm {
public:
    // carpeta: the suite folder, where the launcher and its pictures lie.
    explicit TMainForm(TComponent* AOwner, const std::string& carpeta = Carpeta_Lanzador());
    ~TMainForm() override;

    TMainMenu* MainMenu1;
    TMenuItem* Archivo;
    TMenuItem* Config;
    TMenuItem* Ayuda1;
    TMenuItem* Salir;
    TMenuItem* Config1;
    TMenuItem* Config_;
    TMenuItem* Config2;
    TToolBar* ToolBar1;
    TImage* Image1;
    TToolButton* ToolButton1;
    TMenuItem* Ayuda;
    TMenuItem* N1;
    TMenuItem* web1;
    TMenuItem* web2;
    TMenuItem* web3;
    TMenuItem* web4;
    TMenuItem* web5;
    TMenuItem* N2;
    TMenuItem* About;
    TImageList* ImageList1;
    TImageList* Lista_About;
    TImageList* ListaIconos_T;
    TImage* Image2;
    TBitBtn* BotonVK;
    TBitBtn* BotonTZ;
    TImageList* Lista_Aceptar;
    TImageList* Lista_Cancelar;
    TBitBtn* BotonKP;
    TBitBtn* BotonICT;

    AnsiString Codigo_Idioma;

    // One program the launcher starts and watches.
    struct ProgramaSuite {
        TBitBtn* Boton;
        std::string Orden;     // relative to the suite folder
        AnsiString Titulo;     // the title it runs under
        int Aviso;             // its closing notice's code
    };
    const ProgramaSuite& Programa_De(TBitBtn* boton) const;

    void Comprobar_Programas();
    void Dispatch(TMessage& Message) override;
    void RecibirAvisoCierre(TMessage& Message);

    void BotonVKClick(TObject*) { Lanzar(BotonVK); }
    void BotonTZClick(TObject*) { Lanzar(BotonTZ); }
    void BotonKPClick(TObject*) { Lanzar(BotonKP); }
    void BotonICTClick(TObject*) { Lanzar(BotonICT); }
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void SalirClick(TObject* Sender);
    void Config1Click(TObject* Sender);
    void Config2Click(TObject* Sender);
    void AboutClick(TObject* Sender);
    void AyudaClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);

    // What the shared dialogs take from this window.
    ImagenesConfiguracion Imagenes_Configuracion() const;
    ImagenesConexion Imagenes_Conexion() const;
    ImagenesAbout Imagenes_About() const;

    // The web addresses of web1 to web5.
    AnsiString Direccion_Web(int n) const;

    // The running launcher's folder.
    static std::string Carpeta_Lanzador();

private:
    void Crear_Controles();
    void Crear_Menus();
    void Crear_Imagenes();
    void Poner_Botones();
    void Leer_Textos();
    void Lanzar(TBitBtn* boton);
    bool En_Marcha(const AnsiString& titulo) const;
    void Vigilar_Cierre(const AnsiString& titulo);

    std::string carpeta_;
    std::vector<ProgramaSuite> programas_;
    AnsiString mensajeCierre_, tituloAviso_;
    AnsiString url1_, url2_;
    TImageList* listaPuerto_ = nullptr;
    TTimer* vigilancia_ = nullptr;
    std::vector<AnsiString> cerrando_;
    int pasesVigilancia_ = 0;
};

extern TMainForm* MainForm;
extern TVentanaConfiguracion* VentanaConfiguracion;
extern TVentanaConexion* VentanaConexion;
extern TVentanaAbout* VentanaAbout;
