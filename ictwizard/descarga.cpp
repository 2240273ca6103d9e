// "Descargar DATALOGs": the whole data-log memory of the meter into the download
// registers, then the LOG picker.
#include "common/puerto.h"
#include "common/rutas.h"
#include "ictwizard/principal.h"
#include "ictwizard/unit_medidas.h"
#include "ictwizard/ventana_espera.h"
#include "ictwizard/ventana_macros.h"
#include "meter/fichero_gre.h"
#include "meter/identificacion.h"
#include "meter/juego_tablas.h"
#include "meter/memoria_datalog.h"
#include "meter/protocolo.h"
#include "meter/puerto_serie.h"
#include "platform/vcl/inifile.h"

namespace {

// Runs one download from the meter as a straight sequence in BitBtn1Click: open the port, connect,
// identify the model and its tables, count the logs, read the memory image, convert it to
// registers and fill the picker's rows. Sesion_Descarga surrounds that sequence and owns the wait
// window, so a step that fails can simply return through Fallo. The registers go to the list
// behind Registros_Medidor, and NumRegistrosDescargados tells RellenarTabla how many of them to
// take.
const char* const Sin_Conexion = "No se ha podido realizar la conexión";
const char* const Sin_Respuesta =
    "No se ha podido realizar la conexión.\nAsegúrese que ha seleccionado el puerto correcto y vuelva a "
    "intentar la conexión";
const char* const Medidor_Ocupado_Texto =
    "Su medidor esta ejecutando una macromedida o un scan.\nPor favor, espere a que termine y vuelva a "
    "intentar la conexión";
const char* const Modelo_No_Soportado = "El modelo de medidor no soporta la conexión al PC";
const char* const Registrador_Apagado = "El medidor está apagado o no soporta la opción de Volmark";
const char* const Sin_DataLogs = "No hay ningún Data Log en su medidor";
const char* const Pregunta_Corruptos =
    "Se han encontrado datos corruptos en algunos DataLogs de la lista descargada.\nLe recomendamos que apague "
    "y vuelva a encender su medidor y revise la conexión al PC.\n¿Desea descargar los DataLogs cuyos datos han "
    "sido descargados correctamente?";

void Aviso(const AnsiString& texto)
{
    Application->MessageBox(texto, "Aviso", MB_OK | MB_ICONWARNING);
}

// The text must equal one of the four names exactly, so a different case or an extra space counts
// as unsupported.
bool Modelo_Soportado(const AnsiString& modelo)
{
    for (const char* m : {"KVR 34", "KVR 52", "KVR 38", "KVR 66"})
        if (modelo == m)
            return true;
    return false;
}

// One download from its first step to its end: whatever way it ends, an
// exception included, the port is closed, the wait window goes, the cursor is
// restored and the windows take input again.
class Sesion_Descarga {
public:
    Sesion_Descarga(TVentanaPrincipal* principal, TVentanaMedidas* ventana)
        : principal_(principal), ventana_(ventana)
    {
        principal_->TocarPrincipal(false);
        if (VentanaMacros) {
            // A picker left open from the last download could hand its registers
            // over while this one runs; closed, it also comes back with nothing chosen.
            VentanaMacros->Close();
            VentanaMacros->ListView1->Items->Clear();
            VentanaMacros->Destino = ventana_;
        }
        Screen->Cursor = crHourGlass;
        espera_ = new TVentanaEspera(Application);
        espera_->Caption = "Conectando con el medidor";
        espera_->Show();
        espera_->CGauge1->Progress = 0;
        espera_->CGauge1->Visible = true;
        espera_->CGauge1->Progress = 1;
    }
    ~Sesion_Descarga() { Terminar(); }
    Sesion_Descarga(const Sesion_Descarga&) = delete;
    Sesion_Descarga& operator=(const Sesion_Descarga&) = delete;

    // Counts from the 1 set in the constructor: the steps of 1, 5, 1 and 1 up to the end of
    // Conectar_Medidor bring the gauge to 9. Once Terminar has cleared espera_, a call does
    // nothing.
    void Avanzar(int n = 1)
    {
        if (espera_)
            espera_->CGauge1->AddProgress(n);
    }
    void Poner(int valor)
    {
        if (espera_)
            espera_->CGauge1->Progress = valor;
    }
    // Runs its work once: the flag is raised first, so the destructor does nothing after an
    // explicit call or after Fallo.
    void Terminar()
    {
        if (terminada_)
            return;
        terminada_ = true;
        Desconectar_Medidor();
        if (espera_) {
            espera_->Close();
            // Release puts off the destruction until the form's pending messages are handled, so
            // the pointer is dropped here and not used again.
            espera_->Release();
            espera_ = nullptr;
        }
        ventana_->Cursor = crArrow;
        Screen->Cursor = crArrow;
        principal_->TocarPrincipal(true);
    }
    // Ends the download and tells the user why.
    void Fallo(const AnsiString& texto)
    {
        // The port and the wait window go first, so the message box does not hold the connection
        // open while the user reads it. An empty text ends the download without a box.
        Terminar();
        if (!texto.IsEmpty())
            Aviso(texto);
    }

private:
    TVentanaPrincipal* principal_;
    TVentanaMedidas* ventana_;
    TVentanaEspera* espera_ = nullptr;
    bool terminada_ = false;
};

} // namespace

void TVentanaMedidas::BitBtn1Click(TObject*)
{
    auto* principal = dynamic_cast<TVentanaPrincipal*>(Owner());
    // Leaves before anything is touched if the owner is not the main window or a download is
    // already running.
    if (!principal || principal->Descargando())
        return;
    // The table choice of an earlier download is cleared before Elegir_Juego_Tablas runs for this
    // meter.
    Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = false;
    TextoPuerto = TIniFile(Fichero_Configuracion).ReadString("VARIOS", "Puerto", "");
    NumeroPuerto = Numero_De_Puerto(TextoPuerto);

    // Declared ahead of the first step that can fail, so each return below passes through its
    // destructor.
    Sesion_Descarga sesion(principal, this);
    if (VentanaMacros) {
        TListColumns* columnas = VentanaMacros->ListView1->Columns;
        // Columns are added just until there are two, so repeated downloads reuse them.
        while (columnas->Count < 2)
            columnas->Add();
        columnas->Items(0)->Width = 150;
        columnas->Items(0)->Caption = "Nombre LOG";
        columnas->Items(1)->Width = 175;
        columnas->Items(1)->Caption = "Nº tomas";
    }
    sesion.Avanzar();
    // The old port object is deleted and its pointer cleared before Abrir_Puerto_Medidor is
    // called, so no dangling pointer is left if opening fails.
    if (Puerto_Medidor) {
        delete Puerto_Medidor;
        Puerto_Medidor = nullptr;
    }
    if (VentanaConexion) {
        if (VentanaConexion->Visible)
            Screen->Cursor = crArrow;
        VentanaConexion->Close();
    }
    sesion.Avanzar(5);

    const int abierto = Abrir_Puerto_Medidor();
    sesion.Avanzar();
    if (abierto != 0)
        return sesion.Fallo("");

    const int estado = Conectar_Medidor();
    sesion.Avanzar();
    switch (estado) {
    case Medidor_Preparado: break;
    case Medidor_Ocupado: return sesion.Fallo(Medidor_Ocupado_Texto);
    case Medidor_Estado_D5: return sesion.Fallo("");
    default: return sesion.Fallo(Sin_Respuesta);
    }

    // Both identification reads report into this counter, and ten or more ends the download. It is
    // tested before the model name, so a broken link is not reported as an unsupported model.
    int fallos = 0;
    const AnsiString modelo = Leer_Modelo_Medidor(&fallos);
    if (fallos >= 10)
        return sesion.Fallo(Sin_Conexion);
    if (!Modelo_Soportado(modelo))
        return sesion.Fallo(Modelo_No_Soportado);
    const AnsiString version = Leer_Version_Medidor(modelo, &fallos);
    if (fallos >= 10)
        return sesion.Fallo(Sin_Conexion);
    // An empty text means that the tables were chosen; any other text is the message shown as the
    // download ends.
    const AnsiString aviso_firmware = Elegir_Juego_Tablas(modelo, version);
    sesion.Avanzar();
    if (!aviso_firmware.IsEmpty())
        return sesion.Fallo(aviso_firmware);

    // The marker is checked before the map is read: a meter without the option
    // need not answer the map, and gets its own message either way.
    const std::optional<std::uint16_t> marca = Leer_Marca_Registrador();
    if (marca && *marca == Marca_Registrador_Apagado) {
        sesion.Avanzar();
        return sesion.Fallo(Registrador_Apagado);
    }
    // The logs are counted only if the marker was read. Either failure leaves an empty optional
    // and ends in the same connection message, while a count of zero gets its own.
    const std::optional<int> logs = marca ? Contar_DataLogs() : std::nullopt;
    sesion.Avanzar();
    if (!marca || !logs)
        return sesion.Fallo(Sin_Conexion);
    Numero_DataLogs = *logs;
    if (Numero_DataLogs == 0)
        return sesion.Fallo(Sin_DataLogs);

    sesion.Avanzar();
    // Date and time come from one reading of the clock, so they cannot fall on either side of
    // midnight.
    const TDateTime ahora = TDateTime::Now();
    FechaLista = FormatDateTime("dd'/'mm'/'yyyy", ahora);
    HoraLista = FormatDateTime("hh':'mm", ahora);

    if (!Leer_Imagen_DataLogs([&] { sesion.Avanzar(); }))
        return sesion.Fallo(Sin_Conexion);

    // Sets a fixed position, so the conversion starts from 200 however many steps the reading
    // reported.
    sesion.Poner(200);
    std::vector<Registro>& medidor = Registros_Medidor();
    const Conversion_DataLogs conversion =
        Convertir_DataLogs(Imagen_Memoria_DataLogs, Numero_DataLogs, medidor, [&] { sesion.Avanzar(); });
    NumRegistrosDescargados = conversion.NumRegistros;
    if (VentanaMacros) {
        for (const Fila_DataLog& f : conversion.Filas) {
            TListItem* fila = VentanaMacros->ListView1->Items->Add();
            fila->Caption = f.NombreLOG;
            fila->SubItems->Add(IntToStr(f.NumTomas));
            // Any non-null mark: the picker draws the row in blue.
            fila->Data = f.Macro ? static_cast<void*>(VentanaMacros) : nullptr;
        }
    }

    sesion.Poner(500);
    Sleep(500);
    // Ended here and not left to the destructor, so the port is closed and the windows are usable
    // before the question and the picker appear.
    sesion.Terminar();

    // The question is asked only when corrupt data was found. Answering no keeps the picker
    // closed, but the registers stay in memory and are still coloured below.
    const bool ofrecer = !conversion.DatosCorruptos ||
                         Application->MessageBox(Pregunta_Corruptos, "Aviso", MB_YESNO | MB_ICONWARNING) == IDYES;
    if (ofrecer && VentanaMacros)
        VentanaMacros->Show();
    Colorear_Registros(medidor, conversion.NumRegistros);
    if (conversion.UnidadesConvertidas)
        Aviso(Mensaje_Unidades_Convertidas);
    principal->TocarPrincipal(true);
}
