#pragma once
// Trazeo's graph window: one document as a tree of LOGs and graphs, and the
// selected graph as the meter showed it, with its marker, its information panel
// and the description of its LOG.
#include <functional>
#include <string>

#include "graphdata/decodificador.h"
#include "graphdata/documento.h"
#include "graphoutput/exportar_excel.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// The window's language texts, kept once for every graph window.
struct Textos_Hija {
    AnsiString Label_FechaDescarga, Label_FechaDescarga_cont;
    AnsiString Label_FechaGrafica_TZEO, Label_FechaGrafica_Grafica;
    AnsiString GroupBox3_TZEO, GroupBox3_Grafica, GroupBox3_Grafica_cont;
    AnsiString BotonEliminar_TZEO, BotonEliminar_Grafica, BotonRenombrar_TZEO, BotonRenombrar_Grafica;
    AnsiString BotonEliminarH_TZEO, BotonEliminarH_Grafica, BotonRenombrarH_TZEO, BotonRenombrarH_Grafica;
    AnsiString TextosFijos[12];
    AnsiString TextoNivel;  // the name of measurement kind 1
    AnsiString FrecVA, FrecCN, NivelVA, NivelCN;  // each with ":"
    AnsiString Terrestre, Satelite, ver_hold;
};
extern Textos_Hija Textos_Ventana_Hija;

// The marker state, shared by every graph window.
struct Estado_Marcador {
    int Posicion = 256;
    int PosicionAnterior = 256;
    int IndiceLectura = 256;
    bool Arrastrando = false;
    bool Simbolo1 = false, Simbolo2 = false;
};
extern Estado_Marcador Marcador;

class TMDIChild : public TForm {
public:
    explicit TMDIChild(TComponent* AOwner);
    ~TMDIChild() override;

    TShape* Shape3;
    TLabel* Label_FechaDescarga;
    TGroupBox* GroupBox2;
    TTreeView* ListaGraficas;
    TBitBtn* BotonEliminar;
    TBitBtn* BotonRenombrar;
    TBitBtn* BotonImprimir;
    TBitBtn* BotonExcel;
    TGroupBox* GroupBox3;
    TShape* Shape4;
    TLabel* Label_FechaGrafica;
    TImage* Image5;
    TPanel* Panel1;
    TGroupBox* GroupBox1;
    TLabel* LabelDescripcion;
    TLabel* Label_NombreLOG;
    TMemo* MemoDescripcion;
    TPanel* Panel2;
    // The plot panel.
    TShape* Shape2;
    TImage* Image1;
    TImage* Image3;
    TImage* Image4;
    TLabel *Label_ref1, *Label_ref2, *Label_ref3;
    TLabel *Label_IzquierdaArriba, *Label_IzquierdaAbajo;
    TShape* Shape1;
    TLabel *Label_Centro, *Label_CentroAbajo;
    TLabel *Label_DerechaArriba, *Label_DerechaAbajo;
    TImage *Marca1, *Marca2, *Image_Marca1, *Image_Marca2;
    // The information panel.
    TGroupBox *GroupBox4, *GroupBox5, *GroupBox6;
    TShape* Shape5;
    TLabel *Label0, *Label_FM, *Label1, *Label_NM, *Label2, *Label_NivelHold;
    TCheckBox* RadioButton1;
    TLabel *Label3, *Label_Banda, *Label4, *Label_FC, *Label5, *Label_FI, *Label6, *Label_FF;
    TLabel *Label7, *Label_Span, *Label8, *Label_RBW, *Label9, *Label_BW;
    TLabel *Label10, *Label_FAux, *Label11, *Label_NivelFAux;

    Cabecera* Documento = nullptr;
    int TotalGraficas = 0;
    int NumeroLOGs = 0;
    bool DeDescarga = false;
    bool Modificado = false;
    DatosGrafica DatosMostrados;
    Grafica* GraficaActual = nullptr;
    LOG* LOGActual = nullptr;
    std::string NombreFichero;  // UTF-8 path of the document's file
    TPoint PosicionRaton;
    TTreeNode* NodoActual = nullptr;
    bool CancelarExcel = false;
    bool ErrorExcel = false;
    bool Ocupada = false;

    // Tree.
    int CargarDatos();
    void ListaGraficasChange(TObject* Sender, TTreeNode* Node);
    void ListaGraficasChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
    void ListaGraficasMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListaGraficasKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // Plot and marker.
    void Pintar();
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void calcular_frecuencia_marcador(int derecha, int izquierda, int paso);
    void RadioButton1Click(TObject* Sender);
    void Mostrar_Lectura(int k);
    void Etiquetas_Trazado();

    // Information panel.
    void InfoAdicional();

    // Description, deletion, renaming, printing, the command lock.
    void MemoDescripcionKeyPress(TObject* Sender, char& Key);
    void MemoDescripcionChange(TObject* Sender);
    void MemoDescripcionExit(TObject* Sender);
    void GuardarDescripcion();
    void Rellenar_Descripcion(const LOG* log);
    void BotonEliminarClick(TObject* Sender);
    void BotonRenombrarClick(TObject* Sender);
    void BotonImprimirClick(TObject* Sender);
    void BotonExcelClick(TObject* Sender);
    void Tocar(bool activar);
    // The chart sheets' texts, colours and header lines.
    Entorno_Excel EntornoExcel() const;
    // Hands the written workbook to the user; unset: the desktop's program.
    std::function<bool(const std::string&)> MostrarExcel;

    // File.
    int GuardarEnFichero(const std::string& ruta);
    int LeerDatos(const std::string& ruta);

private:
    void Crear_Controles();
    void Crear_Panel_Trazado();
    void Crear_Panel_Informacion();
    void Poner_Textos();
    void Colocar_Simbolo(TImage* simbolo, int k, std::uint8_t s, bool& bandera);
    std::uint8_t Muestra_Vista(int k) const;
    bool Hold_Visible() const;
    void Vaciar_Descripcion();
    bool desdeHold_ = false;
    bool cargando_ = false;
    bool rellenando_ = false;
};

class TVentanaImpresion;
// The print dialog, made once at start-up (or by the first print command).
extern TVentanaImpresion* VentanaImpresion;

class TVentanaExcel;
class TVentana_AvisoExcel;
struct Textos_Ventana_Excel;
// The Excel command's choice and notice, made at start-up (or by the first command).
extern TVentanaExcel* VentanaExcel;
extern TVentana_AvisoExcel* Ventana_AvisoExcel;
Textos_Ventana_Excel Leer_Textos_Ventana_Excel(const std::string& fichero);
void Crear_Ventanas_Excel(TComponent* owner);

// Reads the window's language texts from idioma.ini.
void Leer_Textos_Hija(const std::string& fichero);
