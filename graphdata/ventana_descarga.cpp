/*
 * Runs a graph download from the meter behind a wait window, then lists the LOGs received so the
 * user can pick which to open. Descargar_Graficas drives it: Transferir talks to the meter, fills
 * Descarga and the list rows, and its outcome decides between a message, silence and the modal
 * list. The chosen rows are marked in Descarga by LOG name before the new window is asked for.
 * Descargando links the two windows: while it is set, the wait window refuses to close. The wait
 * window must exist before a download starts.
 */
#include "graphdata/ventana_descarga.h"

#include <vector>

#include "graphdata/descarga.h"
#include "meter/identificacion.h"
#include "meter/juego_tablas.h"
#include "meter/protocolo.h"
#include "platform/vcl/inifile.h"
#include "platform/win/sys.h"

bool Descargando = false;
// Hooks into the rest of the program; each is tested before it is called, so an unset one is
// skipped.
Entorno_Descarga Entorno;
TVentanaDescargaGraficas* VentanaDescargaGraficas = nullptr;
THVentanaEspera* HVentanaEspera = nullptr;

namespace {

constexpr TColor Color_Fondo = 0xE8E8E8;

int Mensaje(int slot, int flags = MB_OK | MB_ICONWARNING)
{
    // With no hook set the answer is IDNO, so the question about corrupt records then counts as
    // refused.
    return Entorno.Mensaje ? Entorno.Mensaje(slot, flags) : IDNO;
}

AnsiString Texto(const std::string& fichero, const char* seccion, const char* clave)
{
    // A missing key gives an empty text, which replaces the caption set before it.
    return TIniFile(fichero).ReadString(seccion, clave, "");
}

// Both windows stay on top of the main window, centred on it.
void Estilo_Ventana(TForm* f, TBorderStyle borde, TBorderIcons iconos, int ancho, int alto)
{
    f->BorderStyle = borde;
    f->BorderIcons = iconos;
    f->FormStyle = fsStayOnTop;
    f->Position = poMainFormCenter;
    // The client size is set, not the outer one, so child positions hold whatever the border: the
    // gauge at 12 with width 276 leaves a margin of 12 in 300.
    f->ClientWidth = ancho;
    f->ClientHeight = alto;
    f->Color = Color_Fondo;
    f->Font->Name = "MS Sans Serif";
    f->Font->Size = 8;
}

} // namespace

THVentanaEspera::THVentanaEspera(TComponent* AOwner, const std::string& idiomaComun) : TForm(AOwner)
{
    // No border icons means no close button; FormCloseQuery holds off the other ways of closing
    // during a transfer.
    Estilo_Ventana(this, bsDialog, {}, 300, 110);
    Caption = "HVentanaEspera";
    Image1 = new TImage(this);
    Image1->SetBounds(12, 12, 42, 42);
    Label1 = new TLabel(this);
    Label1->SetBounds(66, 16, 220, 13);
    Label1->Caption = "Conectando con el medidor.";
    Label2 = new TLabel(this);
    Label2->SetBounds(66, 36, 220, 13);
    Label2->Caption = "Por favor, espere...";
    CGauge1 = new TCGauge(this);
    CGauge1->SetBounds(12, 72, 276, 20);
    CGauge1->MaxValue = 400;
    CGauge1->ForeColor = 10738163;
    // Hidden until Descargar_Graficas has reset its progress.
    CGauge1->Visible = false;
    Caption = Texto(idiomaComun, "ESPERA-CAPTION", "VentanaEspera");
    Label1->Caption = Texto(idiomaComun, "ESPERA-CAPTION", "Label1");
    Label2->Caption = Texto(idiomaComun, "ESPERA-CAPTION", "Label2");
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void THVentanaEspera::FormCloseQuery(TObject*, bool& CanClose)
{
    if (Descargando)
        CanClose = false;
}

void THVentanaEspera::FormClose(TObject*, TCloseAction&)
{
    Descargando = false;
}

TVentanaDescargaGraficas::TVentanaDescargaGraficas(TComponent* AOwner, const std::string& idioma,
                                                   const TBitmap* glifo)
    : TForm(AOwner)
{
    Estilo_Ventana(this, bsSingle, {biSystemMenu}, 330, 330);
    Image1 = new TImage(this);
    Image1->SetBounds(12, 10, 32, 32);
    Label1 = new TLabel(this);
    Label1->SetBounds(52, 8, 270, 30);
    Label1->WordWrap = true;
    Label1->AutoSize = false;
    Label2 = new TLabel(this);
    Label2->SetBounds(52, 40, 120, 13);
    Label2->Font->Color = 33023;
    ListView1 = new TListView(this);
    ListView1->SetBounds(12, 60, 306, 200);
    ListView1->ViewStyle = vsReport;
    ListView1->MultiSelect = true;
    ListView1->RowSelect = true;
    ListView1->ReadOnly = true;
    ListView1->GridLines = true;
    ListView1->HideSelection = false;
    TListColumn* c0 = ListView1->Columns->Add();
    c0->Width = 180;
    TListColumn* c1 = ListView1->Columns->Add();
    c1->Width = 110;
    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetBounds(12, 272, 150, 17);
    BotonDescargar = new TBitBtn(this);
    BotonDescargar->SetBounds(190, 286, 128, 32);
    // A null bitmap leaves both the button and the image without a picture.
    if (glifo) {
        BotonDescargar->Glyph->Assign(glifo);
        Image1->Picture->Assign(glifo);
    }
    auto t = [&](const char* clave) { return Texto(idioma, "VENTANATZEOS-CAPTION", clave); };
    Caption = t("Ventana");
    Label1->Caption = t("Label1");
    Label2->Caption = t("Label2");
    CheckBox1->Caption = t("CheckBox1");
    BotonDescargar->Caption = t("BotonDescargar");
    c0->Caption = t("Col0");
    c1->Caption = t("Col1");
    ListView1->Hint = Texto(idioma, "VENTANATZEOS-HINT", "ListadoGraficas");
    BotonDescargar->Hint = Texto(idioma, "VENTANATZEOS-HINT", "BotonDescargar");

    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnShow = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    ListView1->OnSelectItem = [this](TObject* s, TListItem* i, bool b) { ListView1SelectItem(s, i, b); };
    ListView1->OnClick = [this](TObject* s) { ListView1Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    BotonDescargar->OnClick = [this](TObject* s) { BotonDescargarClick(s); };
}

void TVentanaDescargaGraficas::Seleccionar_Todo(bool seleccionar)
{
    for (int i = 0; i < ListView1->Items->Count; ++i)
        ListView1->Items->Item(i)->Selected = seleccionar;
}

void TVentanaDescargaGraficas::FormActivate(TObject*)
{
    Screen->Cursor = crDefault;
    Seleccionar_Todo(false);
    BotonDescargar->Enabled = false;
    CheckBox1->Enabled = ListView1->Items->Count > 0;
}

void TVentanaDescargaGraficas::ListView1SelectItem(TObject*, TListItem*, bool)
{
    // Counts the selection instead of using the event's own flag: dropping one of three selected
    // rows still leaves two, and the button stays enabled.
    BotonDescargar->Enabled = ListView1->SelCount > 0;
}

void TVentanaDescargaGraficas::ListView1Click(TObject*)
{
    if (CheckBox1->Checked)
        CheckBox1->Checked = false;
}

void TVentanaDescargaGraficas::CheckBox1Click(TObject*)
{
    // Works both ways: unticking the box clears the whole selection, including rows picked by
    // hand.
    Seleccionar_Todo(CheckBox1->Checked);
}

void TVentanaDescargaGraficas::BotonDescargarClick(TObject*)
{
    // The marks must be set before Close, because closing empties the list they are read from.
    // Matching is by name, so one selected row marks every LOG that shares its name.
    // Estado_En_Documento is the state CrearListaDescargada looks for.
    for (LOG* log = Descarga ? Descarga->PrimerLOG : nullptr; log; log = log->Siguiente)
        for (int i = 0; i < ListView1->Items->Count; ++i) {
            TListItem* it = ListView1->Items->Item(i);
            if (it->Selected && AnsiString(it->Caption) == log->Nombre)
                log->Estado = Estado_En_Documento;
        }
    Close();
    if (Entorno.AbrirVentana)
        Entorno.AbrirVentana((FechaDescarga + "-" + HoraDescarga).str());
}

void TVentanaDescargaGraficas::FormClose(TObject*, TCloseAction&)
{
    if (Entorno.TocarPrincipal)
        Entorno.TocarPrincipal(true);
    // Only the rows and controls are reset; Descarga keeps its LOGs and their marks.
    CheckBox1->Checked = false;
    ListView1->Items->Clear();
    BotonDescargar->Enabled = false;
}

void TVentanaDescargaGraficas::Avanzar(int pasos)
{
    if (HVentanaEspera)
        HVentanaEspera->CGauge1->Progress = HVentanaEspera->CGauge1->Progress + pasos;
}

// Returns true only once the list rows are filled. On false, a `mensaje` still at -1 tells the
// caller to show nothing, and `abierto` tells it whether the port has to be disconnected, so every
// early return here can leave the cleanup to Descargar_Graficas.
bool TVentanaDescargaGraficas::Transferir(int& mensaje, bool& abierto)
{
    if (Entorno.Leer_Puerto)
        Entorno.Leer_Puerto();
    if (Puerto_Abierto() == 0)
        return false;
    if (Abrir_Puerto_Medidor() != 0)
        return false;
    // Set as soon as the port is open, before talking to the meter, so any later failure or
    // exception still disconnects it.
    abierto = true;
    Avanzar();
    const int respuesta = Conectar_Medidor();
    Avanzar();
    if (respuesta == Medidor_Sin_Respuesta) {
        mensaje = Msg_Sin_Respuesta;
        return false;
    }
    // `mensaje` stays at -1 here, otherwise the caller would show a second message.
    if (respuesta == Medidor_Ocupado) {
        // Shown while the wait window is still up.
        if (Entorno.Mensaje_Simple)
            Entorno.Mensaje_Simple(Msg_Medidor_Ocupado);
        return false;
    }
    if (respuesta != Medidor_Preparado)
        return false;

    const AnsiString familia = Leer_Familia_Medidor();
    Avanzar();
    if (familia.IsEmpty()) {
        mensaje = Msg_Sin_Respuesta;
        return false;
    }
    int fallos = 0;
    const AnsiString modelo = Leer_Modelo_Medidor(&fallos);
    Avanzar();
    // Only the KVR family is asked for its version; for the others the table set is chosen with an
    // empty one.
    const AnsiString version = familia == "KVR" ? Leer_Version_Medidor(modelo) : AnsiString();
    Avanzar();
    if (fallos >= Fallos_Lectura) {
        mensaje = Msg_Sin_Respuesta;
        return false;
    }
    if (!Elegir_Juego_Graficas(familia, modelo, version)) {
        mensaje = Msg_Medidor_No_Valido;
        return false;
    }
    const std::uint16_t marca = Leer_Marca_Graficas(&fallos);
    Avanzar();
    if (fallos >= Fallos_Lectura) {
        mensaje = Msg_Error_Lectura;
        return false;
    }
    if (marca == Marca_Sin_Graficas) {
        mensaje = Msg_Medidor_No_Valido;
        return false;
    }
    const int n = Contar_Graficas(&fallos);
    Avanzar();
    if (fallos >= Fallos_Lectura) {
        mensaje = Msg_Error_Lectura;
        return false;
    }
    if (n == 0) {
        mensaje = Msg_Sin_Graficas;
        return false;
    }
    if (n > Maximo_Registros) {
        // More records than a download takes: the user is told, not left guessing.
        mensaje = Msg_Medidor_No_Valido;
        return false;
    }

    // The previous download survives until the meter has passed all the checks above. The pointer
    // is cleared at once, because a failed bank read returns with no new document to put in its
    // place.
    Liberar_Documento(Descarga);
    Descarga = nullptr;
    std::vector<std::uint8_t> imagen;
    if (!Leer_Banco_Graficas(imagen, [this] { Avanzar(); })) {
        mensaje = Msg_Error_Lectura;
        return false;
    }
    // Jumps to a fixed mark, however many steps the bank read reported.
    HVentanaEspera->CGauge1->Progress = 300;
    // Handling messages during the analysis keeps the windows painted; it also lets the user try
    // to close the wait window, which Descargando prevents.
    Analisis_Graficas a = Analizar_Graficas(imagen, n, [this] {
        Avanzar();
        Application->ProcessMessages();
    });
    a.Lista->FechaDescarga = FechaDescarga;
    a.Lista->HoraDescarga = HoraDescarga;
    // Descarga takes ownership before the question below, so a refused list is still held and is
    // released by the next download that gets this far.
    Descarga = a.Lista;
    if (a.Corruptos && Mensaje(Msg_Registros_Corruptos, MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    for (LOG* log = Descarga->PrimerLOG; log; log = log->Siguiente) {
        TListItem* it = ListView1->Items->Add();
        // The caption doubles as the key by which BotonDescargarClick finds the LOG again, so it
        // must stay the bare name.
        it->Caption = log->Nombre;
        it->SubItems->Add(IntToStr(log->NumeroGraficas));
    }
    return true;
}

void TVentanaDescargaGraficas::Descargar_Graficas()
{
    Screen->Cursor = crHourGlass;
    Descargando = true;
    // Codigo_Terrestre and Codigo_Satelite read these flags, so a set left over from another meter
    // would shift the plan codes.
    Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = false;
    HVentanaEspera->Show();
    HVentanaEspera->SetFocus();
    HVentanaEspera->CGauge1->Progress = 0;
    HVentanaEspera->CGauge1->Visible = true;
    ListView1->Items->Clear();
    // One reading of the clock serves both texts, so date and time cannot fall on different sides
    // of midnight.
    const TDateTime ahora = TDateTime::Now();
    FechaDescarga = FormatDateTime("dd/mm/yyyy", ahora);
    HoraDescarga = FormatDateTime("hh:nn", ahora) + "h";

    int mensaje = -1;
    bool abierto = false;
    bool lista = false;
    // Whatever stops the transfer, the program is handed back usable.
    try {
        lista = Transferir(mensaje, abierto);
    } catch (...) {
        // Must drop before Close, or FormCloseQuery would refuse and leave the wait window up.
        Descargando = false;
        HVentanaEspera->Close();
        if (abierto)
            Desconectar_Medidor();
        if (Entorno.TocarPrincipal)
            Entorno.TocarPrincipal(true);
        Screen->Cursor = crDefault;
        throw;
    }
    if (lista) {
        HVentanaEspera->CGauge1->Progress = 500;
        // Leaves the filled gauge in view for half a second.
        Sleep(500);
    }
    Descargando = false;
    HVentanaEspera->Close();
    if (abierto)
        Desconectar_Medidor();
    if (Entorno.TocarPrincipal)
        Entorno.TocarPrincipal(true);
    Screen->Cursor = crDefault;
    // Shown only after the wait window is gone and the cursor restored.
    if (mensaje >= 0)
        Mensaje(mensaje);
    if (lista)
        ShowModal();
}
