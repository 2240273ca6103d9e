#include "meter/protocolo.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "meter/puerto_serie.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/forms.h"

TMonitorPSerie* Puerto_Medidor = nullptr;
std::uint8_t Trama_Comando[5] = {};
std::uint8_t Dato_Recibido = 0;
bool Byte_Recibido = false;
bool Tiempo_Agotado = false;

std::function<void(bool)> Temporizador_Respuesta;
std::function<void()> Aviso_Puerto_No_Disponible;

namespace {

using Reloj = std::chrono::steady_clock;

constexpr auto Espera_Respuesta = std::chrono::milliseconds(2000);
// Between two passes of the message loop the wait sleeps on the port this long
// at most; a byte that arrives ends the sleep at once.
constexpr int Pausa_Entre_Pasadas_ms = 5;

// When the last byte came from the meter (or was found waiting).
Reloj::time_point Ultima_Llegada;

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Procesar_Mensajes()
{
    if (Application)
        Application->ProcessMessages();
}

// While a reply streams in, the message loop runs once a millisecond rather
// than for every byte: the same to the user, a fraction of the processor.
void Procesar_Mensajes_Durante_Espera()
{
    static Reloj::time_point ultima;
    const auto ahora = Reloj::now();
    if (ahora - ultima < std::chrono::milliseconds(1))
        return;
    ultima = ahora;
    Procesar_Mensajes();
}

} // namespace

int Abrir_Puerto_Medidor()
{
    delete Puerto_Medidor; // closes it
    Puerto_Medidor = new TMonitorPSerie;
    const int indice = NumeroPuerto >= 1 && NumeroPuerto <= 16 ? NumeroPuerto - 1 : 1;
    Puerto_Medidor->Configurar(std::int8_t(indice), 12, 3, 0, 0, 0, 0, 2048, 2048, 1);
    if (Puerto_Medidor->AsegurarAbierto())
        return 0;
    if (Aviso_Puerto_No_Disponible)
        Aviso_Puerto_No_Disponible();
    else
        Application->MessageBox("Imposible realizar la conexión. Compruebe que el puerto no "
                                "está siendo utilizado por otra aplicación\n" + Motivo_Puerto_No_Disponible(),
                                "Aviso", MB_OK | MB_ICONWARNING);
    return -1;
}

AnsiString Motivo_Puerto_No_Disponible()
{
    return Puerto_Medidor ? FromUtf8(Puerto_Medidor->ErrorApertura()) : AnsiString();
}

int Puerto_Abierto() { return Puerto_Medidor && Puerto_Medidor->Abierto() ? 0 : -1; }

int Enviar_Trama(int cuenta)
{
    if (!Puerto_Medidor)
        return 0;
    return Puerto_Medidor->Escribir(Trama_Comando, cuenta);
}

std::uint8_t Leer_Byte()
{
    Dato_Recibido = 0;
    if (!Puerto_Medidor)
        return 0;
    const int n = Puerto_Medidor->Leer(&Dato_Recibido, 1);
    if (n > 0)
        Ultima_Llegada = Reloj::now();
    return std::uint8_t(n);
}

namespace {

// One byte on the 115200-baud line: a start bit, 8 data bits, a stop bit.
constexpr double Microsegundos_Byte = 10 * 1e6 / 115200;

// The wait has just seen bytes arrive and `restantes` are still to come: it
// sleeps while all but the last few of them cross the line, so that a reply
// wakes the program a few times instead of for every group the port hands over.
// It never sleeps past the moment the reply could be complete.
void Dormir_Mientras_Llegan(int restantes)
{
    constexpr int Margen = 16; // a UART's hand-over group
    if (!Puerto_Medidor || restantes <= 2 * Margen)
        return;
    const int faltan = restantes - Puerto_Medidor->EnCola();
    if (faltan <= 2 * Margen)
        return;
    std::this_thread::sleep_for(
        std::chrono::microseconds(static_cast<long long>((faltan - Margen) * Microsegundos_Byte)));
}

// Esperar_Byte for a byte of a reply of which `restantes` bytes, this one
// included, are still to come.
std::uint8_t Esperar_Byte_De(int restantes)
{
    Tiempo_Agotado = false;
    // A byte already taken from the port ends the wait in its first pass, before
    // any timer could run out: the main window's timer need not be switched.
    if (Puerto_Medidor && Puerto_Medidor->Recibidos() > 0) {
        Procesar_Mensajes_Durante_Espera();
        Leer_Byte();
        Byte_Recibido = !Tiempo_Agotado;
        return Dato_Recibido;
    }
    const auto limite = Reloj::now() + Espera_Respuesta;
    if (Temporizador_Respuesta)
        Temporizador_Respuesta(true);
    for (;;) {
        Procesar_Mensajes_Durante_Espera();
        if (!Temporizador_Respuesta && Reloj::now() >= limite)
            Tiempo_Agotado = true;
        const bool llego = Leer_Byte() == 1;
        if (llego || Tiempo_Agotado)
            break;
        if (!Puerto_Medidor)
            Dormir(Pausa_Entre_Pasadas_ms);
        else if (Puerto_Medidor->EsperarEntrada(Pausa_Entre_Pasadas_ms))
            Dormir_Mientras_Llegan(restantes);
    }
    if (Temporizador_Respuesta)
        Temporizador_Respuesta(false);
    Byte_Recibido = !Tiempo_Agotado;
    return Dato_Recibido;
}

} // namespace

std::uint8_t Esperar_Byte() { return Esperar_Byte_De(1); }

namespace {

using std::chrono::milliseconds;

// Takes every byte waiting on the port and drops it: true when there were any.
bool Descartar_Entrada()
{
    if (!Puerto_Medidor)
        return false;
    static std::uint8_t basura[2048];
    bool alguno = false;
    while (Puerto_Medidor->Leer(basura, int(sizeof basura)) > 0)
        alguno = true;
    if (alguno)
        Ultima_Llegada = Reloj::now();
    return alguno;
}

// One request and its reply; false when a byte did not come in time.
bool Intento_Lectura(std::uint16_t direccion, std::uint16_t* palabras, std::uint8_t banco,
                     std::uint8_t bytes)
{
    Trama_Comando[0] = 0x01;
    Trama_Comando[1] = banco;
    Trama_Comando[2] = std::uint8_t(direccion & 0xFF);
    Trama_Comando[3] = std::uint8_t(direccion >> 8);
    Trama_Comando[4] = bytes;
    Enviar_Trama(5);
    const int total = 2 + bytes / 2 * 2;
    Esperar_Byte_De(total);
    if (!Byte_Recibido)
        return false;
    Esperar_Byte_De(total - 1); // the second leading byte: neither its value nor its time-out matters
    for (int i = 0; i < bytes / 2; ++i) {
        const std::uint8_t bajo = Esperar_Byte_De(total - 2 - 2 * i);
        if (!Byte_Recibido)
            return false;
        const std::uint8_t alto = Esperar_Byte_De(total - 3 - 2 * i);
        if (!Byte_Recibido)
            return false;
        palabras[i] = std::uint16_t(bajo + 256 * alto);
    }
    return true;
}

} // namespace

bool Linea_En_Silencio()
{
    const auto inicio = Reloj::now();
    for (;;) {
        Descartar_Entrada();
        const auto ahora = Reloj::now();
        const auto quieta = ahora - Ultima_Llegada;
        if (quieta >= milliseconds(Silencio_Linea_ms))
            return true;
        if (ahora - inicio >= milliseconds(Espera_Silencio_ms))
            return false;
        Procesar_Mensajes_Durante_Espera();
        const auto resto = std::chrono::duration_cast<milliseconds>(milliseconds(Silencio_Linea_ms) - quieta);
        const int pausa = std::clamp(int(resto.count()) + 1, 1, Pausa_Entre_Pasadas_ms);
        if (Puerto_Medidor)
            Puerto_Medidor->EsperarEntrada(pausa);
        else
            Dormir(pausa);
    }
}

Estado_Linea Preparar_Peticion(bool trasFallo)
{
    const bool restos = Descartar_Entrada();
    if ((restos || trasFallo) && !Linea_En_Silencio())
        return Estado_Linea::Ocupada;
    if (Puerto_Medidor) {
        Puerto_Medidor->Bloquear();
        Puerto_Medidor->Purgar(true, false);
        Puerto_Medidor->Desbloquear();
    }
    return restos || trasFallo ? Estado_Linea::Sospechosa : Estado_Linea::Limpia;
}

bool Respuesta_Sola(bool vigilar)
{
    if (Descartar_Entrada())
        return false;
    if (!vigilar)
        return true;
    // Waiting for bytes that should not come: any of them ends the wait.
    const auto limite = Reloj::now() + milliseconds(Silencio_Linea_ms);
    while (Reloj::now() < limite) {
        Procesar_Mensajes_Durante_Espera();
        if (Descartar_Entrada())
            return false;
        if (Puerto_Medidor)
            Puerto_Medidor->EsperarEntrada(Pausa_Entre_Pasadas_ms);
        else
            Dormir(Pausa_Entre_Pasadas_ms);
    }
    return !Descartar_Entrada();
}

int Leer_Memoria_Medidor(std::uint16_t direccion, std::uint16_t* palabras, std::uint8_t banco,
                         std::uint8_t bytes)
{
    int fallos = 0;
    while (fallos < 10) {
        const Estado_Linea linea = Preparar_Peticion(fallos > 0);
        if (linea != Estado_Linea::Ocupada && Intento_Lectura(direccion, palabras, banco, bytes) &&
            Respuesta_Sola(linea == Estado_Linea::Sospechosa))
            break;
        ++fallos;
    }
    return fallos;
}

int Conectar_Medidor()
{
    Trama_Comando[0] = 0x0A;
    Enviar_Trama(1);
    Dormir(10);
    for (int sondeo = 1; sondeo <= 31; ++sondeo) {
        // An answer that came late to the last poll is not this one's.
        if (Preparar_Peticion(false) == Estado_Linea::Ocupada)
            continue;
        Trama_Comando[0] = 0x00;
        Enviar_Trama(1);
        Dormir(1000);
        Procesar_Mensajes();
        // More than one byte: the first may be a late answer to the last poll.
        const int respuesta = Leer_Byte() == 1 && Respuesta_Sola(false) ? Dato_Recibido : 0;
        if (respuesta == Medidor_Preparado || respuesta == Medidor_Estado_D5 ||
            respuesta == Medidor_Ocupado)
            return sondeo <= 30 ? respuesta : Medidor_Sin_Respuesta;
    }
    return Medidor_Sin_Respuesta;
}

void Desconectar_Medidor()
{
    if (!Puerto_Medidor || !Puerto_Medidor->Abierto())
        return;
    Trama_Comando[0] = 0x0A;
    Enviar_Trama(1);
    Puerto_Medidor->Cerrar();
}
