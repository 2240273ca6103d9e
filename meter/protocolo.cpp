#include "meter/protocolo.h"

#include <chrono>
#include <thread>

#include "meter/puerto_serie.h"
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
                                "está siendo utilizado por otra aplicación",
                                "Aviso", MB_OK | MB_ICONWARNING);
    return -1;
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
    return std::uint8_t(Puerto_Medidor->Leer(&Dato_Recibido, 1));
}

std::uint8_t Esperar_Byte()
{
    Tiempo_Agotado = false;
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
        if (Puerto_Medidor)
            Puerto_Medidor->EsperarEntrada(Pausa_Entre_Pasadas_ms);
        else
            Dormir(Pausa_Entre_Pasadas_ms);
    }
    if (Temporizador_Respuesta)
        Temporizador_Respuesta(false);
    Byte_Recibido = !Tiempo_Agotado;
    return Dato_Recibido;
}

namespace {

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
    Esperar_Byte();
    if (!Byte_Recibido)
        return false;
    Esperar_Byte(); // the second leading byte: neither its value nor its time-out matters
    for (int i = 0; i < bytes / 2; ++i) {
        const std::uint8_t bajo = Esperar_Byte();
        if (!Byte_Recibido)
            return false;
        const std::uint8_t alto = Esperar_Byte();
        if (!Byte_Recibido)
            return false;
        palabras[i] = std::uint16_t(bajo + 256 * alto);
    }
    return true;
}

} // namespace

int Leer_Memoria_Medidor(std::uint16_t direccion, std::uint16_t* palabras, std::uint8_t banco,
                         std::uint8_t bytes)
{
    int fallos = 0;
    while (fallos < 10) {
        if (Puerto_Medidor) {
            // Late bytes of an earlier failed reply must not pass for this one.
            Puerto_Medidor->Bloquear();
            Puerto_Medidor->Purgar(true, false);
            Puerto_Medidor->Desbloquear();
        }
        if (Intento_Lectura(direccion, palabras, banco, bytes))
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
        Trama_Comando[0] = 0x00;
        Enviar_Trama(1);
        Dormir(1000);
        Procesar_Mensajes();
        const int respuesta = Leer_Byte() == 1 ? Dato_Recibido : 0;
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
