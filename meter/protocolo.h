#pragma once
// The meter protocol: open the link, the start-of-connection handshake, memory
// reads, the end of the connection. The meter only answers; every reply byte is
// awaited for 2000 ms while the program's message loop keeps running.
// Certavo and Trazeo both use these functions and globals.
#include <cstdint>
#include <functional>

#include "common/puerto.h"
#include "platform/vcl/ansistring.h" // NumeroPuerto: the port dialog sets it, the link opens it

class TMonitorPSerie;

extern TMonitorPSerie* Puerto_Medidor;  // the port of the current connection, or null
extern std::uint8_t Trama_Comando[5];
extern std::uint8_t Dato_Recibido;      // the last byte read
extern bool Byte_Recibido;              // the last wait got its byte in time
extern bool Tiempo_Agotado;             // set by the reply timer's handler

// What each program provides (empty: the behaviour given below).
// The main window's 2000 ms reply timer: switched on (restarting its interval)
// and off around every awaited byte; its handler disables it and sets
// Tiempo_Agotado. Without one, the wait keeps its own 2000 ms deadline.
extern std::function<void(bool activo)> Temporizador_Respuesta;
// Tells the user that the port cannot be opened, adding the line of
// Motivo_Puerto_No_Disponible. Without one: Certavo's warning "Imposible
// realizar la conexión. ..." and that line, with an OK button.
extern std::function<void()> Aviso_Puerto_No_Disponible;

// Replaces any previous port object (closed and deleted), opens COMn at 115200
// 8N1 with DTR raised: 0, or -1 after telling the user.
int Abrir_Puerto_Medidor();
// The device that COMn was mapped to and why it did not open, as one line
// ("/dev/ttyUSB1: no existe el dispositivo"); "" when no opening failed.
AnsiString Motivo_Puerto_No_Disponible();
// 0 when Puerto_Medidor exists and is open, else -1.
int Puerto_Abierto();
// Writes the first `cuenta` bytes of Trama_Comando.
int Enviar_Trama(int cuenta);
// At most one byte into Dato_Recibido without waiting (0 there when none): 1 or 0.
std::uint8_t Leer_Byte();
// Waits up to 2000 ms for one byte; returns Dato_Recibido, Byte_Recibido says
// whether it came in time.
std::uint8_t Esperar_Byte();
// Reads `bytes` bytes at `direccion` of memory bank `banco` into bytes / 2
// little-endian words. Returns the failed attempts: 0 to 9 (read), 10 (not).
// Every attempt is made ready with Preparar_Peticion; a reply followed by
// bytes of its own, or, after a failure, by any within Silencio_Linea_ms,
// counts as a failed attempt: its first bytes may have been the late tail of
// an earlier reply.
int Leer_Memoria_Medidor(std::uint16_t direccion, std::uint16_t* palabras, std::uint8_t banco,
                         std::uint8_t bytes);
// A line counts as quiet after this long without a byte: some 575 character
// times at 115200 baud, and three times the 16 ms that a USB serial adapter may
// hold received bytes back, the longest gap a meter's reply shows in practice.
constexpr int Silencio_Linea_ms = 50;
// A line that does not fall quiet within this long is a meter that keeps talking.
constexpr int Espera_Silencio_ms = 2000;

// Drops whatever arrives until the line has been quiet for Silencio_Linea_ms
// (counted from the last byte the link saw), with the message loop running;
// false when it is still talking after Espera_Silencio_ms.
bool Linea_En_Silencio();

enum class Estado_Linea {
    Limpia,     // nothing came since the last reply
    Sospechosa, // after a failure or stray bytes: the line fell quiet, but a late tail may follow
    Ocupada,    // it never fell quiet: the attempt has failed
};
// Before every request: bytes that arrived since the last reply are dropped;
// when there were any, or the last attempt failed, the line must fall quiet
// first; then the receive queue is purged.
Estado_Linea Preparar_Peticion(bool trasFallo);
// After a complete reply: true when no byte of the meter follows it, at once
// or, with `vigilar` (a Sospechosa line), within Silencio_Linea_ms. Such bytes
// are dropped.
bool Respuesta_Sola(bool vigilar);

// The handshake: 0x5D ready, 0xF0 busy, 0xD5, or 31 when no answer came.
// Before each poll the line is made ready as for a request, and a poll that
// finds more than one byte counts as unanswered, so a late answer to the last
// poll never passes for this one's.
int Conectar_Medidor();
// Sends 0x0A and closes the port; nothing when there is no open port.
void Desconectar_Medidor();

// Poll replies.
constexpr int Medidor_Preparado = 0x5D;
constexpr int Medidor_Ocupado = 0xF0;
constexpr int Medidor_Estado_D5 = 0xD5;
constexpr int Medidor_Sin_Respuesta = 31;
