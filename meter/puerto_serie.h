#pragma once
// TMonitorPSerie: the serial port through which both programs talk to the meter.
// Its locked operations hold the suite-wide port lock for their whole duration,
// so two programs of the suite never work on a port at the same moment. Reads
// never wait; waiting for a reply is the protocol's business (protocolo.h).
#include <cstdint>
#include <string>

class SerialDevice;
class NamedLock;

extern const int Tabla_Baudios[13];

// The lock's name, one text for every program of the suite.
extern const char* const Nombre_Mutex_Puerto;

class TMonitorPSerie {
public:
    TMonitorPSerie();
    ~TMonitorPSerie();
    TMonitorPSerie(const TMonitorPSerie&) = delete;
    TMonitorPSerie& operator=(const TMonitorPSerie&) = delete;

    // Locked operations.
    void Configurar(std::int8_t puerto, std::uint8_t baudios, std::uint8_t bitsDatos,
                    std::uint8_t bitsParada, std::uint8_t paridad, std::uint8_t controlHardware,
                    std::uint8_t controlSoftware, std::uint16_t tamEntrada, std::uint16_t tamSalida,
                    std::uint8_t dtr);
    bool AsegurarAbierto();
    void Cerrar();
    int Escribir(const void* datos, int cuenta);
    // Bytes read; a count of -1 means TamEntrada. 0 when closed (buffer untouched).
    int Leer(void* buffer, int cuenta);

    // Unlocked operations, for the locked ones and callers that hold the lock.
    bool Abierto() const;
    bool Abrir();
    void AplicarConfiguracion();
    void Purgar(bool recepcion, bool transmision);
    std::uint16_t EspacioSalida();
    int EscribirDatos(const std::uint8_t* datos, int cuenta);
    void Bloquear();
    void Desbloquear();

    // Waits at most ms for received bytes without holding the lock: the
    // protocol's waits sleep here between passes of the message loop.
    bool EsperarEntrada(int ms);
    // Received bytes that a read hands out without a system call, and those the
    // driver holds besides them. Neither takes the lock; 0 when closed.
    int Recibidos() const;
    int EnCola() const;
    // The device of the port index (COMn mapped as SerialDevice::ComPath does).
    std::string RutaPuerto() const;
    // Why the last Abrir failed: the device and the reason.
    const std::string& ErrorApertura() const { return errorApertura_; }

    SerialDevice* Manejador = nullptr;   // null when closed
    std::int8_t IndicePuerto = 1;        // 0 is COM1
    std::uint8_t IndiceBaudios = 6;      // into Tabla_Baudios
    std::uint8_t CodigoBitsDatos = 3;    // data bits minus 5
    std::uint8_t CodigoBitsParada = 0;   // 0 one, 1 one and a half, 2 two
    std::uint8_t Paridad = 0;            // 0 none, 1 odd, 2 even, 3 mark
    std::uint8_t ControlHardware = 0;
    std::uint8_t ControlSoftware = 0;
    std::uint16_t TamEntrada = 2048;     // also the size of BufferLectura
    std::uint16_t TamSalida = 2048;
    std::uint8_t DTR = 1;
    std::int16_t TiempoEscritura = 4000; // ms without room before a write gives up
    std::uint8_t* BufferLectura = nullptr;
    NamedLock* Mutex = nullptr;          // null: the operations run unlocked

private:
    void NuevoBuffer(std::uint16_t tam);
    std::string errorApertura_;
};
