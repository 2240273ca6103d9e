/*
 * Moves bytes between the program and a serial device, holding a named lock around configuring,
 * opening, closing, writing and most reads. Settings are stored as codes and reach the device only
 * when it is open, so they can be set before opening; otherwise the defaults apply. A null device
 * pointer means closed, and reads and writes then return 0. The unlocked methods do the work for
 * the locked ones, and since locked ones also call each other, the lock must let its holder take
 * it again.
 */
#include "meter/puerto_serie.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/win/named_lock.h"
#include "platform/win/serial_device.h"

const int Tabla_Baudios[13] = {110, 300, 600, 1200, 2400, 4800, 9600,
                               14400, 19200, 38400, 56000, 57600, 115200};

const char* const Nombre_Mutex_Puerto = "Mutex_Gestor_Puerto";

namespace {

// Holds the port lock for a scope, also when an exception passes.
class Cerrojo {
public:
    explicit Cerrojo(TMonitorPSerie& p) : p_(p) { p_.Bloquear(); }
    ~Cerrojo() { p_.Desbloquear(); }
private:
    TMonitorPSerie& p_;
};

} // namespace

TMonitorPSerie::TMonitorPSerie()
{
    NuevoBuffer(TamEntrada);
    Mutex = new NamedLock(Nombre_Mutex_Puerto);
    if (!Mutex->Valid()) {
        delete Mutex;
        Mutex = nullptr;
    }
}

TMonitorPSerie::~TMonitorPSerie()
{
    // Must come before the mutex is deleted, because closing an open port takes the lock.
    Cerrar();
    delete[] BufferLectura;
    delete Mutex;
}

// A size of 0 still allocates one byte but leaves TamEntrada at 0, as does a failed allocation.
// Leer then skips its copy loop, and the next Configurar with a nonzero size tries the allocation
// again.
void TMonitorPSerie::NuevoBuffer(std::uint16_t tam)
{
    delete[] BufferLectura;
    BufferLectura = new (std::nothrow) std::uint8_t[tam ? tam : 1];
    TamEntrada = BufferLectura ? tam : 0;
}

void TMonitorPSerie::Bloquear()
{
    if (Mutex)
        Mutex->Lock();
}

void TMonitorPSerie::Desbloquear()
{
    if (Mutex)
        Mutex->Unlock();
}

bool TMonitorPSerie::Abierto() const { return Manejador && Manejador->IsOpen(); }

std::string TMonitorPSerie::RutaPuerto() const { return SerialDevice::ComPath(IndicePuerto + 1); }

void TMonitorPSerie::Configurar(std::int8_t puerto, std::uint8_t baudios, std::uint8_t bitsDatos,
                                std::uint8_t bitsParada, std::uint8_t paridad,
                                std::uint8_t controlHardware, std::uint8_t controlSoftware,
                                std::uint16_t tamEntrada, std::uint16_t tamSalida, std::uint8_t dtr)
{
    Cerrojo c(*this);
    bool reabrir = false;
    // Only a new port index or buffer size needs the device closed. Other changes go to the open
    // device through AplicarConfiguracion, which does nothing on a closed one.
    if (puerto != IndicePuerto || tamEntrada != TamEntrada) {
        reabrir = Abierto();
        if (reabrir)
            Cerrar();
        IndicePuerto = puerto;
        NuevoBuffer(tamEntrada);
    }
    IndiceBaudios = baudios;
    CodigoBitsDatos = bitsDatos;
    CodigoBitsParada = bitsParada;
    Paridad = paridad;
    ControlHardware = controlHardware;
    ControlSoftware = controlSoftware;
    TamSalida = tamSalida;
    DTR = dtr;
    if (reabrir)
        Abrir();
    else
        AplicarConfiguracion();
}

bool TMonitorPSerie::AsegurarAbierto()
{
    Cerrojo c(*this);
    if (!Abierto())
        Abrir();
    return Abierto();
}

void TMonitorPSerie::Cerrar()
{
    if (!Manejador)
        return;
    Cerrojo c(*this);
    delete Manejador;
    Manejador = nullptr;
}

int TMonitorPSerie::Escribir(const void* datos, int cuenta)
{
    if (!Abierto())
        return 0;
    Cerrojo c(*this);
    return EscribirDatos(static_cast<const std::uint8_t*>(datos), cuenta);
}

int TMonitorPSerie::Leer(void* buffer, int cuenta)
{
    if (!Abierto())
        return 0;
    if (cuenta == -1)
        cuenta = TamEntrada;
    if (cuenta <= 0)
        return 0;
    auto* destino = static_cast<std::uint8_t*>(buffer);
    // Bytes this program already took from the port need no lock: handing them
    // out touches no port. It spares two system calls for every byte of a reply.
    if (cuenta <= Manejador->Buffered() && cuenta <= TamEntrada)
        return Manejador->Read(destino, cuenta);
    // Nor does finding the port empty, which a wait for a reply does often.
    if (Manejador->Buffered() == 0 && Manejador->InQueue() == 0) {
        destino[0] = 0;
        return 0;
    }
    // Reached when fewer bytes are buffered than asked for, or when the driver holds some or its
    // query failed. The loop copies in pieces of at most TamEntrada (5000 bytes with 2048 go as
    // 2048, 2048 and 904) and stops at the first read that brings nothing, so the total may be
    // short.
    Cerrojo c(*this);
    destino[0] = 0; // a one-byte read that gets nothing leaves 0
    int total = 0;
    while (total < cuenta && TamEntrada > 0) {
        int n = Manejador->Read(BufferLectura, std::min<int>(cuenta - total, TamEntrada));
        if (n <= 0)
            break;
        std::memcpy(destino + total, BufferLectura, std::size_t(n));
        total += n;
    }
    return total;
}

bool TMonitorPSerie::Abrir()
{
    if (Abierto())
        return true;
    auto* d = new SerialDevice;
    if (!d->Open(RutaPuerto())) {
        // The text is copied before the device object that supplies it is deleted.
        errorApertura_ = d->ErrorText();
        delete d;
        return false;
    }
    errorApertura_.clear();
    Manejador = d;
    AplicarConfiguracion();
    return true;
}

void TMonitorPSerie::AplicarConfiguracion()
{
    if (!Abierto())
        return;
    SerialSettings s;
    // An index above 12 is held to the last entry, 115200. Code 3 below gives 8 data bits, and one
    // and a half stop bits are set as 2.
    s.baud = Tabla_Baudios[std::min<int>(IndiceBaudios, 12)];
    s.dataBits = CodigoBitsDatos + 5;
    s.stopBits = CodigoBitsParada == 1 || CodigoBitsParada == 2 ? 2 : 1;
    s.parity = Paridad == 1 ? 'O' : Paridad == 2 ? 'E' : Paridad == 3 ? 'M' : 'N';
    s.rtsCts = ControlHardware == 1;
    s.xonXoff = ControlSoftware == 1;
    s.dtr = DTR != 0;
    Manejador->Apply(s); // its result is not examined, as the line's never was
    // Drops both queues, so applying settings to an open port loses bytes not yet read or sent.
    Purgar(true, true);
}

void TMonitorPSerie::Purgar(bool recepcion, bool transmision)
{
    if (Abierto())
        Manejador->Purge(recepcion, transmision);
}

// Room left up to TamSalida: 2000 bytes queued of 2048 leave 48. 0xFFFF means closed or a failed
// query.
std::uint16_t TMonitorPSerie::EspacioSalida()
{
    if (!Abierto())
        return 0xFFFF;
    const int enCola = Manejador->OutQueue();
    if (enCola < 0)
        return 0xFFFF;
    // A Linux driver may queue more than TamSalida: that is a full queue, not an error.
    return enCola >= TamSalida ? 0 : std::uint16_t(TamSalida - enCola);
}

int TMonitorPSerie::EscribirDatos(const std::uint8_t* datos, int cuenta)
{
    if (!Abierto())
        return 0;
    using reloj = std::chrono::steady_clock;
    auto marca = reloj::now();
    int escritos = 0;
    while (cuenta > 0) {
        const std::uint16_t hueco = EspacioSalida();
        if (hueco == 0xFFFF)
            return -1;
        int n = 0;
        if (hueco > 0) {
            n = Manejador->Write(datos, std::min<int>(hueco, cuenta));
            if (n < 0)
                return -1;
        }
        if (n > 0) {
            escritos += n;
            datos += n;
            cuenta -= n;
            // Progress restarts the clock, so TiempoEscritura limits each stall and not the whole
            // write. A stall after 48 of 100 bytes returns -48.
            marca = reloj::now();
            continue;
        }
        if (reloj::now() - marca > std::chrono::milliseconds(TiempoEscritura))
            return -escritos;
        // Not poll(): a pty says it has room when it has none.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return escritos;
}

bool TMonitorPSerie::EsperarEntrada(int ms)
{
    if (!Manejador) {
        // Sleeping on a closed port keeps a caller's wait loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    }
    return Manejador->WaitReadable(ms);
}

int TMonitorPSerie::Recibidos() const { return Abierto() ? Manejador->Buffered() : 0; }

int TMonitorPSerie::EnCola() const
{
    if (!Abierto())
        return 0;
    const int driver = Manejador->InQueue();
    // A negative driver count is a failed query and adds nothing.
    return Manejador->Buffered() + (driver > 0 ? driver : 0);
}
