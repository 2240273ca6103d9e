#pragma once
// The measurement window: one MDI child per test protocol of a building. It
// holds the window's registers, shows them as a tree of LOGs and outlets with the
// measurements of the selected outlet, leads the user through the wizard and keeps
// the results in the five result lists that the report outputs read back.
#include <string>
#include <vector>

#include "meter/interpretacion.h"
#include "meter/registro.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

class TVentanaMedidas : public TForm {
public:
    explicit TVentanaMedidas(TComponent* AOwner);
    ~TVentanaMedidas() override;

    // ---- controls, nested as on the form
    TPageControl* PageControl2;
    TTabSheet* TabSheet8;            // "Medidas del medidor"
    TImage* Image3;
    TTreeView* ListaRegistros;
    TComboBox* ComboBox_Ramal;       // hidden for the window's whole life
    TBitBtn* BitBtn3;                // hidden
    TEdit* Edit1;                    // hidden
    TComboBox* ComboBox1;            // hidden
    TListView* ListView1;
    TTabSheet* TabSheet3;            // amplifiers
    TShape* Shape1;
    TLabel* Label3;
    TListView* ListaAmplis;
    TTabSheet* TabSheet4;            // terrestrial band at the outlets
    TPageControl* PageControl3;
    TTabSheet* TabSheet6;            // "Nivel"
    TShape* Shape2;
    TLabel* Label4;
    TListView* ListaTomas;
    TBitBtn* BitBtn4;                // hidden
    TTabSheet* TabSheet7;            // "BER"
    TShape* Shape3;
    TLabel* Label5;
    TListView* ListaBER;
    TTabSheet* TabSheet5;            // satellite band
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;            // "Nivel"
    TShape* Shape5;
    TLabel* Label2;
    TListView* ListaFI;
    TBitBtn* BitBtn5;                // hidden
    TTabSheet* TabSheet2;            // "BER"
    TShape* Shape6;
    TLabel* Label6;
    TListView* ListaBER_sat;
    TGroupBox* GroupBox2;            // "Ayuda:"
    TMemo* LabelAyuda1;
    TMemo* MemoAyuda;
    TBitBtn* BitBtn2;                // "Abrir una lista de DATALOGs"
    TBitBtn* BitBtn1;                // "Descargar DATALOGs"
    TPanel* PanelInformes;
    TBitBtn* BotonImprimir;
    TBitBtn* BotonWord;
    TBitBtn* BotonFenitel;
    TPanel* Panel1;
    TBitBtn* BotonAtras;
    TBitBtn* BotonSiguiente;
    TPrintDialog* PrintDialog1;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog1;
    TSaveDialog* SaveDialog2;
    TPopupMenu* PopupMenu1;
    TMenuItem* N1;
    TImageList* ImageList1;          // pass and fail marks of the result lists

    // ---- the window's state (the LOG picker, the download and the wizard use it)
    std::vector<Registro> Registros;  // owned; NumRegistros elements
    int NumRegistros = 0;
    int NumRamales = 1;
    int TipoInforme = 0;              // 0 ICT, 1 TDT
    bool Satelite = false;
    bool DescargaMedidor = false;
    AnsiString FechaLista;
    AnsiString HoraLista;
    AnsiString NombreFichero;
    bool DatosCargados = false;
    bool EntradaSeleccionada = false;
    bool SalidaSeleccionada = false;
    bool FISeleccionado = false;
    bool MejorTomaMarcada = false;
    bool PeorTomaMarcada = false;
    int NumRegistrosDescargados = 0;
    int PasoAsistente = -1;
    int PasoEntradaHecho = 0;
    int PasoSalidaHecho = 0;
    int PasoFIHecho = 0;
    int PasoTomasHecho = 0;

    // ---- window life
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ComboBox_RamalChange(TObject* Sender);
    void ListaRegistrosMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PageControl2DrawTab(TPageControl* Control, int TabIndex, const TRect& Rect, bool Active);
    void ListaRegistrosClick(TObject* Sender);
    void ListaRegistrosExpanding(TObject* Sender, TTreeNode* Node, bool& AllowExpansion);
    void ListaRegistrosKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListaRegistrosKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);

    // The main window's report commands follow this window only while it is the
    // active child; any window may ask, the inactive ones change nothing.
    void Poner_Comandos_Informe(bool activos);

    // ---- column layouts
    void ArreglaListas();

    // ---- download, loading and the register tree
    void BitBtn1Click(TObject* Sender);
    int Calculo_vBER(unsigned short codigo, unsigned char tipo);
    bool Cargar_Registros(const std::string& fichero);
    void BitBtn2Click(TObject* Sender);
    void RellenarTabla();
    void OrdenarListaRegistros();
    void OrdenarTomas();
    void ListaRegistrosChange(TObject* Sender, TTreeNode* Node);
    void Leer_Datos_Registro(int indice);
    Datos Interpretar_Datos(int registro, int indice, Datos& datos);
    float Compensar_Campo_Electrico(double frecuencia);

    // ---- report outputs
    void BotonWordClick(TObject* Sender);
    void BotonImprimirClick(TObject* Sender);
    void BotonFenitelClick(TObject* Sender);

    // --- wizard and result tables: begin
    void EstadoAyuda(bool refrescar);
    void BotonSiguienteClick(TObject* Sender);
    void BotonAtrasClick(TObject* Sender);
    bool QuitarSufijo(const AnsiString& sufijo);
    void Limpiar();
    void Arreglar_PopUp(int nivel, bool ramal);
    void Borrar_PopUp();
    void ListaAmplisClick(TObject* Sender);
    void ListaAmplisKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListaAmplisKeyPress(TObject* Sender, char& Key);
    void ListaAmplisSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListaTomasClick(TObject* Sender);
    void ListaTomasKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListaTomasSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListaTomasCustomDrawSubItem(TObject* Sender, TListItem* Item, int SubItem,
                                     TCustomDrawState State, bool& DefaultDraw);
    void ListaBERKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListaBERKeyPress(TObject* Sender, char& Key);
    void Borrar_Otras_Tablas(const AnsiString& tipoCanal, const AnsiString& canal,
                             const AnsiString& banda, const AnsiString& tipoMedida,
                             const AnsiString& frecPort);
    void EntradaAmpli(TObject* Sender);
    void SalidaAmpli(TObject* Sender);
    void CabeceraFI(TObject* Sender);
    void MejorToma(TObject* Sender);
    void PeorToma(TObject* Sender);
    void BitBtn3Click(TObject* Sender);

    // The wizard's states, in the order of their conditions.
    enum class Estado { Ninguno, SinLista, Paso1, Paso2, Paso3, Paso4, Paso5, Informe };
    Estado Estado_Asistente() const;
    // Some node of the register tree holds this tag.
    bool Hay_Etiqueta(const AnsiString& etiqueta) const;
    // The current step's work is there: "Siguiente" may confirm it.
    bool Paso_Completo() const;
    void Poner_Siguiente();
    void Vaciar_Listas_Resultados();
    void Limpiar_Tomas();
    void Etiquetar_Seleccionado(const AnsiString& etiqueta);
    void Nuevo_Item_PopUp(const AnsiString& caption, void (TVentanaMedidas::*handler)(TObject*));
    int Borrar_Amplis_Seleccionados();
    void Borrar_Tomas_Seleccionadas();
    void Quitar_De_Amplis();
    void Reiniciar_Por_Amplis_Vacios();
    void Marcar_Toma(TObject* Sender, bool peor);
    AnsiString Referencia_VA(const TListItem* toma) const;
    // LOG and outlet names are free text and may hold '/', "Ramal" or a tag: the
    // roles are read only from what the wizard appended after the name.
    std::vector<AnsiString> Nombres_Nodos() const;   // by absolute index, "" unknown
    AnsiString Nombre_Nodo(const TTreeNode* nodo) const;
    std::vector<TMenuItem*> MenuRetirado;   // taken out of PopupMenu1, freed at its next rebuilding
    int NumItemsPopUp = 0;
    // --- wizard and result tables: end

private:
    void Crear_Controles();
    void Crear_Pagina_Medidor();
    void Crear_Paginas_Resultados();
    void Crear_Ayuda();
    void Enlazar_Eventos();
    void Columnas_Fijas();
};

// The window the last "Nuevo" made (the form's global pointer, as for every other form).
extern TVentanaMedidas* VentanaMedidas;
