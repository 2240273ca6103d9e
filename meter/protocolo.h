#pragma once
// The meter protocol: open the link, the start-of-connection handshake, memory
// reads, the end of the connection. The meter only answers; every reply byte is
// awaited for 2000 ms while the program's message loop keeps running.
// Certavo and Trazeo both use these functions and globals.
//
// When a reply is taken. The meter's replies carry no frame of their own (the
// two leading bytes mean nothing fixed), so where one ends can only be known
// by counting: every request sent makes the link owe its reply's length, every
// byte taken from the port, whether read or dropped, pays one. A line that owes
// nothing and never got a byte it did not owe is in step: the next bytes that
// arrive are the next request's reply, whatever the timing, and a complete
// reply with nothing behind it is taken alone (a clean download needs no more,
// and waits for no quiet line).
// The line leaves step when a reply stops short (a time-out of any byte, the
// two leading ones included: it still owes the rest, which may come at any
// time, or never), when bytes follow a complete reply, or when bytes come that
// nobody owed (a late poll answer). Before the next request the link waits
// once for what is owed (Espera_Deuda_ms of silence at most); once it is all
// in, the line is in step again. Otherwise a reply is taken only when two
// complete replies agree: the request's, and one to a checking request that
// reads the same memory from one word further on (a single word: from one word
// earlier; at address 0 one word more, which only the marker reads need).
// A reply read from the wrong start begins with the tail of an earlier one. Two
// requests for the same block would then agree as soon as both replies stall
// at the same byte, each one's tail opening the next; the shifted request
// frames the memory differently, putting an earlier tail and its own leading
// bytes at other addresses than the first reply does, so the two agree only
// when both begin at their own reply, or when the memory repeats itself word
// for word, leading bytes included. Bytes still owed keep every read checked
// until they come; unowed ones, until a checked read agrees on a line that
// owes nothing. A bus reply has no second framing: off step it is taken only
// on a line that owes nothing, when two replies to it agree; one that stops
// before its count byte leaves bytes nobody can count, taken as unowed.
// The quiet waits (Silencio_Linea_ms, Espera_Deuda_ms) only save attempts: no
// timing decides what is taken. Bytes that answer no request (a poll answered
// twice) are the one thing outside the count: a reply they get into is caught
// by its own last bytes following it.
#include <cstdint>
#include <functional>
#include <vector>

#include "common/puerto.h"
#include "platform/vcl/ansistring.h" // NumeroPuerto: the port dialog sets it, the link opens it

class TMonitorPSerie;

extern TMonitorPSerie* Puerto_Medidor;  // the port of the current connection, or null
extern std::uint8_t Trama_Comando[5];
extern std::uint8_t Dato_Recibido;      // the last byte read
extern bool Byte_Recibido;              // the last wait got its byte in time
extern bool Tiempo_Agotado;             // the last wait ran out of time

// What each program provides (empty: the behaviour given below).
// The main window's 2000 ms reply timer: switched on (restarting its interval)
// and off around every awaited byte. Whether the wait ran out is decided by the
// monotonic clock: a timer may fire early.
extern std::function<void(bool activo)> Temporizador_Respuesta;
// Tells the user that the port cannot be opened, adding the line of
// Motivo_Puerto_No_Disponible. Without one: Certavo's warning "Imposible
// realizar la conexión. ..." and that line, with an OK button.
extern std::function<void()> Aviso_Puerto_No_Disponible;

// Replies that fail this many times give up.
constexpr int Intentos_Medidor = 10;
// A line counts as quiet after this long without a byte: some 575 character
// times at 115200 baud, three times the 16 ms a USB adapter may hold bytes back.
constexpr int Silencio_Linea_ms = 50;
// How long the link waits in silence for the rest of a reply that stopped short.
constexpr int Espera_Deuda_ms = 1000;
// A line that keeps sending unowed bytes this long is a meter that keeps talking.
constexpr int Espera_Silencio_ms = 2000;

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
// Waits up to 2000 ms by the clock for one byte; returns Dato_Recibido,
// Byte_Recibido says whether it came in time.
std::uint8_t Esperar_Byte();

// A request and the reply it gets.
struct Peticion_Medidor {
    std::uint8_t Trama[5];
    int Largo;  // the whole reply; 0: a bus reply, whose second byte counts the bytes after it
    int Desde;  // the first reply byte that two replies compare
};
// Sends `peticion` until a reply is taken by the rule above, with `control` as
// the checking request (the same request for a bus reply, which is then taken
// only on a line that owes nothing). `respuesta` gets the reply. Returns the
// failed attempts: 0 to 9 (taken) or Intentos_Medidor (none taken).
int Pedir_Medidor(const Peticion_Medidor& peticion, const Peticion_Medidor& control,
                  std::vector<std::uint8_t>& respuesta);

// Reads `bytes` bytes at `direccion` of memory bank `banco` into bytes / 2
// little-endian words. Returns the failed attempts: 0 to 9 (read), 10 (not;
// the words are then left as they were).
int Leer_Memoria_Medidor(std::uint16_t direccion, std::uint16_t* palabras, std::uint8_t banco,
                         std::uint8_t bytes);

// The handshake: 0x5D ready, 0xF0 busy, 0xD5, or 31 when no answer came. One
// byte is taken per poll; a byte that is no answer lets polling go on.
int Conectar_Medidor();
// Sends 0x0A and closes the port; nothing when there is no open port.
void Desconectar_Medidor();

// Poll replies.
constexpr int Medidor_Preparado = 0x5D;
constexpr int Medidor_Ocupado = 0xF0;
constexpr int Medidor_Estado_D5 = 0xD5;
constexpr int Medidor_Sin_Respuesta = 31;
