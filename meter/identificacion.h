#pragma once
// Who the meter is: model and firmware from the identification memory (bank 13),
// the minimum-firmware comparison, and Certavo's choice of the table set.
#include <cstdint>
#include <functional>

#include "platform/vcl/ansistring.h"

constexpr std::uint8_t Banco_Identificacion = 13;

// Reads 10 bytes of bank 13 at an address.
using Lector_Identificacion = std::function<void(std::uint16_t direccion, std::uint8_t* diez)>;

// The model text from the 8 bytes at address 6: the first 7, up to a zero byte.
AnsiString Texto_Modelo(const std::uint8_t* ocho);
// The firmware text of a model from its bank-13 reads: first part, a point and
// five build characters (non-digits after the point become '0'), the build taken
// from address 128 on newer "KVR 52" and "KVR 66" firmware.
AnsiString Construir_Version(const AnsiString& modelo, const Lector_Identificacion& leer);

// Over the link (Leer_Memoria_Medidor). A read that got no complete reply gives
// zero bytes where nothing came, never an earlier read's bytes; `fallos`, when
// given, gets the worst read's result (10: no complete reply), so that the
// caller can stop.
AnsiString Leer_Modelo_Medidor(int* fallos = nullptr);
AnsiString Leer_Version_Medidor(const AnsiString& modelo, int* fallos = nullptr);

// Whether the firmware text is at least the threshold: its first two points
// removed, cut or padded with '0' to the threshold's digits. A text that is then
// not a decimal number is below any threshold.
bool Version_Minima(const AnsiString& texto, long long umbral);

// Certavo: clears Usar_Juego_100/200/400 and sets the one for this meter.
// Returns the warning with which the download must end, or "" when the
// firmware is accepted.
AnsiString Elegir_Juego_Tablas(const AnsiString& modelo, const AnsiString& version);

extern const char* const Aviso_Firmware_KVR34;
