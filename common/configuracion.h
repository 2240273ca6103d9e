#pragma once
// The configuration dialog: five lines about the installing company, three about
// the installer, and the report logo, shared by every program of the suite.
#include <string>
#include <utility>
#include <vector>

#include "common/imagenes.h"
#include "common/programa.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

struct ImagenesConfiguracion {
    TImageList* Paginas = nullptr;          // the main window's list with the page pictures
    int PaginaEmpresa = -1, PaginaInstalador = -1, PaginaLogo = -1;
    ImagenDeLista Aviso;                    // warning sign (none in Certavo)
    ImagenDeLista Aceptar;
    ImagenDeLista Cancelar;
};

struct FicherosConfiguracion {
    std::string Idioma;          // idiomaComun.ini
    std::string Configuracion;   // Configuracion.ini
    std::string Logo;            // ArchivoLOGO.BMP
};

class TVentanaConfiguracion : public TForm {
public:
    TVentanaConfiguracion(TComponent* AOwner, Programa programa, const ImagenesConfiguracion& imagenes,
                          const FicherosConfiguracion& ficheros);

    TPageControl* PaginaEmpresa;
    TTabSheet* TabSheet1;
    TTabSheet* PaginaInstalador;
    TPanel* Panel2;
    TLabel* Label1;
    TLabel* Label2;
    TOpenPictureDialog* OpenPictureDialog1;
    TPanel* Panel4;
    TLabel* Label4;
    TLabel* Label3;
    TTabSheet* Logo;
    TPanel* Panel3;
    TPanel* Panel1;
    TImage* Image1;
    TBitBtn* BotonLogo;
    TCheckBox* CheckBox1;
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn5;
    TPanel* Panel5;
    TEdit* Edit1;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TPanel* Panel6;
    TEdit* Edit6;
    TEdit* Edit7;
    TEdit* Edit8;
    TLabel* Label5;
    TLabel* LabelTamanho;
    TImage* Image2;
    TLabel* Label6;
    TMemo* Memo1;
    TPanel* Panel7;

    // The dialog shows "no logo".
    bool Sin_Logo = false;
    // A bitmap was chosen in this showing; Logo_Elegido is the file that passed the check.
    bool Logo_Cambiado = false;
    std::string Logo_Elegido;

    void FormActivate(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void BotonLogoClick(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void BitBtn5Click(TObject* Sender);

private:
    void Crear_Controles();
    void Crear_Pagina_Datos(TTabSheet* pagina, TPanel*& fondo, TLabel*& peticion, TLabel*& tamano,
                            TPanel*& marco);
    void Crear_Pagina_Logo();
    void Poner_Textos(Programa programa);
    void Leer_Datos();
    void Mostrar_Estado_Logo(bool activacion);
    void Escribir_Grupo(const char* seccion, const std::vector<TEdit*>& edits);
    void Avisar_Error(const AnsiString& texto);
    std::vector<TEdit*> Empresa() const { return {Edit1, Edit2, Edit3, Edit4, Edit5}; }
    std::vector<TEdit*> Instalador() const { return {Edit6, Edit7, Edit8}; }
    std::vector<std::pair<const char*, TControl*>> Controles_Con_Nombre();

    FicherosConfiguracion ficheros_;
};
