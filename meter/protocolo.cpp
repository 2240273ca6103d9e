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

// The count of the meter's bytes (protocolo.h): what the requests sent still
// await, and whether bytes came that none awaited.
long long Deuda = 0;
bool Ajenos = false;
// An attempt failed since the link last waited for what is owed; and since a
// checked reply was last taken, which makes the link watch behind every reply.
bool Falta_Esperar = false;
bool Sobresalto = false;

void Contar_Llegada(int n)
{
    Ultima_Llegada = Reloj::now();
    if (n <= Deuda) {
        Deuda -= n;
    } else {
        Deuda = 0;
        Ajenos = true;
    }
}

void Empezar_Cuenta()
{
    Deuda = 0;
    Ajenos = false;
    Falta_Esperar = Sobresalto = false;
}

bool En_Paso() { return Deuda == 0 && !Ajenos; }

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
    Empezar_Cuenta();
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
        Contar_Llegada(n);
    return std::uint8_t(n);
}

namespace {

using std::chrono::milliseconds;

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

// Sleeps on the port at most `ms`; true when bytes are waiting.
bool Esperar_Entrada(int ms)
{
    if (Puerto_Medidor)
        return Puerto_Medidor->EsperarEntrada(ms);
    Dormir(ms);
    return false;
}

// Esperar_Byte for a byte of a reply of which `restantes` bytes, this one
// included, are still to come.
std::uint8_t Esperar_Byte_De(int restantes)
{
    Tiempo_Agotado = false;
    // A byte already taken from the port ends the wait in its first pass: the
    // main window's timer need not be switched.
    if (Puerto_Medidor && Puerto_Medidor->Recibidos() > 0) {
        Procesar_Mensajes_Durante_Espera();
        Byte_Recibido = Leer_Byte() == 1;
        Tiempo_Agotado = !Byte_Recibido;
        return Dato_Recibido;
    }
    const auto limite = Reloj::now() + Espera_Respuesta;
    if (Temporizador_Respuesta)
        Temporizador_Respuesta(true);
    bool llego = false;
    for (;;) {
        Procesar_Mensajes_Durante_Espera();
        llego = Leer_Byte() == 1;
        const auto ahora = Reloj::now();
        if (llego || ahora >= limite)
            break;
        const auto resto = std::chrono::duration_cast<milliseconds>(limite - ahora).count() + 1;
        if (Esperar_Entrada(int(std::min<long long>(resto, Pausa_Entre_Pasadas_ms))))
            Dormir_Mientras_Llegan(restantes);
    }
    if (Temporizador_Respuesta)
        Temporizador_Respuesta(false);
    // The clock decides, not the timer's handler: a timer may run out early.
    Tiempo_Agotado = !llego;
    Byte_Recibido = llego;
    return Dato_Recibido;
}

// Takes every byte waiting on the port and drops it: true when there were any.
bool Descartar_Entrada()
{
    if (!Puerto_Medidor)
        return false;
    static std::uint8_t basura[2048];
    bool alguno = false;
    for (int n; (n = Puerto_Medidor->Leer(basura, int(sizeof basura))) > 0;) {
        Contar_Llegada(n);
        alguno = true;
    }
    return alguno;
}

// Before a request: drops what arrived since the last reply. After a failed
// attempt a line that owes bytes waits for them until it has been silent for
// Espera_Deuda_ms (what did not come then may never come); one that got unowed
// bytes waits until it has been quiet for Silencio_Linea_ms. False when unowed
// bytes keep coming for Espera_Silencio_ms.
bool Preparar_Linea()
{
    Descartar_Entrada();
    const auto inicio = Reloj::now();
    auto desdeAjenos = inicio;
    for (;;) {
        Descartar_Entrada();
        if (En_Paso()) {
            Falta_Esperar = Sobresalto = false;
            return true;
        }
        const auto ahora = Reloj::now();
        if (Deuda > 0) {
            if (!Falta_Esperar || ahora - std::max(inicio, Ultima_Llegada) >= milliseconds(Espera_Deuda_ms)) {
                Falta_Esperar = false;
                return true;
            }
            desdeAjenos = ahora;
        } else {
            if (ahora - Ultima_Llegada >= milliseconds(Silencio_Linea_ms))
                return true;
            if (ahora - desdeAjenos >= milliseconds(Espera_Silencio_ms))
                return false;
        }
        Procesar_Mensajes_Durante_Espera();
        Esperar_Entrada(Pausa_Entre_Pasadas_ms);
    }
}

// After a complete reply: true when no byte follows it, at once or, with
// `vigilar`, within Silencio_Linea_ms. Such bytes are dropped.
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
        Esperar_Entrada(Pausa_Entre_Pasadas_ms);
    }
    return !Descartar_Entrada();
}

// One request and its whole reply into `r`; false when a byte did not come in
// time or bytes followed the reply.
bool Intercambio(const Peticion_Medidor& p, std::vector<std::uint8_t>& r, bool vigilar)
{
    std::copy(std::begin(p.Trama), std::end(p.Trama), Trama_Comando);
    Enviar_Trama(5);
    int total = p.Largo > 0 ? p.Largo : 2;
    Deuda += total;
    r.clear();
    while (int(r.size()) < total) {
        const std::uint8_t b = Esperar_Byte_De(total - int(r.size()));
        if (!Byte_Recibido) {
            // A bus reply that stopped before its count: nobody knows how many
            // of its bytes are still to come.
            if (p.Largo == 0 && r.size() < 2)
                Ajenos = true;
            return false;
        }
        r.push_back(b);
        if (p.Largo == 0 && r.size() == 2) {
            total += b;
            Deuda += b;
        }
    }
    return Respuesta_Sola(vigilar);
}

bool Mismo_Marco(const Peticion_Medidor& a, const Peticion_Medidor& b)
{
    return std::equal(std::begin(a.Trama), std::end(a.Trama), std::begin(b.Trama)) && a.Largo == b.Largo;
}

// Two replies agree on what both hold; replies to one request, on everything.
bool Coinciden(const Peticion_Medidor& pa, const std::vector<std::uint8_t>& a, const Peticion_Medidor& pb,
               const std::vector<std::uint8_t>& b)
{
    const int na = int(a.size()) - pa.Desde, nb = int(b.size()) - pb.Desde;
    if (na < 0 || nb < 0 || (Mismo_Marco(pa, pb) && na != nb))
        return false;
    return std::equal(a.begin() + pa.Desde, a.begin() + pa.Desde + std::min(na, nb), b.begin() + pb.Desde);
}

Peticion_Medidor Peticion_Lectura(std::uint16_t direccion, std::uint8_t banco, std::uint8_t bytes, int desde)
{
    return {{0x01, banco, std::uint8_t(direccion & 0xFF), std::uint8_t(direccion >> 8), bytes},
            2 + bytes / 2 * 2, desde};
}

} // namespace

std::uint8_t Esperar_Byte() { return Esperar_Byte_De(1); }

int Pedir_Medidor(const Peticion_Medidor& peticion, const Peticion_Medidor& control,
                  std::vector<std::uint8_t>& respuesta)
{
    const bool mismoMarco = Mismo_Marco(peticion, control);
    std::vector<std::uint8_t> candidata, r;
    bool hayCandidata = false;
    int fallos = 0;
    while (fallos < Intentos_Medidor) {
        if (!Preparar_Linea() || (mismoMarco && Deuda > 0)) {
            ++fallos;
            Falta_Esperar = Sobresalto = true;
            continue;
        }
        const bool enPaso = En_Paso();
        const bool deControl = !enPaso && hayCandidata;
        if (!Intercambio(deControl ? control : peticion, r, Sobresalto || Ajenos)) {
            ++fallos;
            Falta_Esperar = Sobresalto = true;
            hayCandidata = hayCandidata && deControl;
            continue;
        }
        if (enPaso) {
            respuesta = r;
            return fallos;
        }
        if (!deControl) {
            candidata = r;
            hayCandidata = true;
            continue;
        }
        if (Coinciden(peticion, candidata, control, r)) {
            Sobresalto = false;
            if (Deuda == 0)
                Ajenos = false;
            respuesta = candidata;
            return fallos;
        }
        ++fallos;
        Sobresalto = true;
        hayCandidata = false;
    }
    return fallos;
}

int Leer_Memoria_Medidor(std::uint16_t direccion, std::uint16_t* palabras, std::uint8_t banco,
                         std::uint8_t bytes)
{
    // The checking read starts one word further on, or for a single word one
    // word earlier (at address 0: one word more).
    const bool unaPalabra = bytes / 2 < 2;
    const Peticion_Medidor p = Peticion_Lectura(direccion, banco, bytes, unaPalabra ? 2 : 4);
    const Peticion_Medidor c =
        !unaPalabra      ? Peticion_Lectura(std::uint16_t(direccion + 2), banco, std::uint8_t(bytes - 2), 2)
        : direccion >= 2 ? Peticion_Lectura(std::uint16_t(direccion - 2), banco, std::uint8_t(bytes + 2), 4)
                         : Peticion_Lectura(direccion, banco, std::uint8_t(bytes + 2), 2);
    std::vector<std::uint8_t> r;
    const int fallos = Pedir_Medidor(p, c, r);
    if (fallos >= Intentos_Medidor)
        return fallos;
    for (int i = 0; i < bytes / 2; ++i)
        palabras[i] = std::uint16_t(r[std::size_t(2 + 2 * i)] | r[std::size_t(3 + 2 * i)] << 8);
    return fallos;
}

int Conectar_Medidor()
{
    Trama_Comando[0] = 0x0A;
    Enviar_Trama(1);
    Dormir(10);
    int resultado = Medidor_Sin_Respuesta;
    for (int sondeo = 1; sondeo <= 31; ++sondeo) {
        Trama_Comando[0] = 0x00;
        Enviar_Trama(1);
        Dormir(1000);
        Procesar_Mensajes();
        const int respuesta = Leer_Byte() == 1 ? Dato_Recibido : 0;
        if (respuesta == Medidor_Preparado || respuesta == Medidor_Estado_D5 ||
            respuesta == Medidor_Ocupado) {
            resultado = sondeo <= 30 ? respuesta : Medidor_Sin_Respuesta;
            break;
        }
    }
    // The poll answers owed nothing; any still waiting are bytes nobody owed.
    Empezar_Cuenta();
    return resultado;
}

void Desconectar_Medidor()
{
    if (!Puerto_Medidor || !Puerto_Medidor->Abierto())
        return;
    Trama_Comando[0] = 0x0A;
    Enviar_Trama(1);
    Puerto_Medidor->Cerrar();
}
