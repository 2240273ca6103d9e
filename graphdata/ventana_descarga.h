#pragma once
// The windows of the graph download: the wait window shown during the transfer
// and the dialog in which the user chooses the LOGs to bring to the PC. The
// dialog also runs the download itself (Descargar_Graficas).
#include <functional>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/gauges.h"
#include "platform/vcl/stdctrls.h"

// Set while a download runs; the wait window refuses to close meanwhile.
extern bool Descargando;

// What the download needs of the program around it.
struct Entorno_Descarga {
    // A message slot in a warning box with the Aviso title; its answer.
    std::function<int(int slot, int flags)> Mensaje;
    // A message slot in the plain message dialog.
    std::function<void(int slot)> Mensaje_Simple;
    // Enables or disables the main window, its tool bar and the graph windows.
    std::function<void(bool activar)> TocarPrincipal;
    // Opens the chosen LOGs in a new graph window ("date-time").
    std::function<void(const std::string& fechaHora)> AbrirVentana;
    // Reads the serial port from the settings into NumeroPuerto.
    std::function<void()> Leer_Puerto;
};
extern Entorno_Descarga Entorno;

// Message slots of the download.
enum : int {
    Msg_Sin_Graficas = 2, Msg_Sin_Respuesta = 4, Msg_Medidor_No_Valido = 14, Msg_Medidor_Ocupado = 21,
    Msg_Error_Lectura = 24, Msg_Registros_Corruptos = 28
};

class THVentanaEspera : public TForm {
public:
    // idiomaComun: the suite's language file.
    THVentanaEspera(TComponent* AOwner, const std::string& idiomaComun);

    TLabel* Label1;
    TLabel* Label2;
    TCGauge* CGauge1;
    TImage* Image1;

    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

class TVentanaDescargaGraficas : public TForm {
public:
    // idioma: the program's language file; glifo: the download picture.
    TVentanaDescargaGraficas(TComponent* AOwner, const std::string& idioma, const TBitmap* glifo = nullptr);

    TListView* ListView1;
    TCheckBox* CheckBox1;
    TBitBtn* BotonDescargar;
    TLabel* Label1;
    TLabel* Label2;
    TImage* Image1;

    void Descargar_Graficas();
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ListView1SelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ListView1Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void BotonDescargarClick(TObject* Sender);

private:
    // The transfer up to the list; the message slot to show when it stops (-1: none).
    bool Transferir(int& mensaje, bool& abierto);
    void Avanzar(int pasos = 1);
    void Seleccionar_Todo(bool seleccionar);
};

extern TVentanaDescargaGraficas* VentanaDescargaGraficas;
extern THVentanaEspera* HVentanaEspera;
