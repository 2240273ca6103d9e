#pragma once
// The graph download: the meter's graph memory (bank 28) read whole and turned
// into a download list of LOGs and graphs, and the meter queries it needs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphdata/documento.h"
#include "platform/vcl/ansistring.h"

constexpr std::uint8_t Banco_Graficas = 28;
constexpr std::uint8_t Banco_Bus = 0x50;
constexpr int Bytes_Banco_Graficas = 65536;
constexpr int Inicio_Registros = 30;
constexpr int Bytes_Registro = static_cast<int>(sizeof(Registro_Grafica_Medidor));
constexpr int Bloque_Lectura = 250;
constexpr std::uint16_t Marca_Sin_Graficas = 0xBACA;
constexpr int Maximo_Registros = 100;
constexpr int Fallos_Lectura = 10;

// The list of the last download, its date and time (Cabecera's formats).
extern Cabecera* Descarga;
extern AnsiString FechaDescarga, HoraDescarga;

// Sends [01 50 address|mode bit 0 << 7, data or 0, flags] and stores the reply's
// data bytes from the start of `buffer`, at most `capacidad` of them; the rest
// of the reply is read and dropped. Taken as memory reads are (protocolo.h);
// false when no reply was.
bool Transaccion_Bus_Medidor(std::uint8_t direccion, std::uint8_t* buffer, int capacidad, std::uint8_t modo,
                             bool enviar, std::uint8_t longitud);
// "KVR" or "PANDEX"; "" when the meter did not answer.
AnsiString Leer_Familia_Medidor();
// The first word of bank 28, and the number of stored records (0 bits of the
// first 15 words). `fallos` gets the read's failed attempts (10: no reply).
std::uint16_t Leer_Marca_Graficas(int* fallos = nullptr);
int Contar_Graficas(int* fallos = nullptr);
// The stored records counted in the first 30 bytes of a bank image.
int Contar_Bits_Libres(const std::uint8_t* treinta);
// Reads bank 28 from byte 30 in blocks of 250 into `imagen` (65536 bytes);
// false at the first block that failed 10 times.
bool Leer_Banco_Graficas(std::vector<std::uint8_t>& imagen, const std::function<void()>& avance = {});

// Whether the download takes this meter, setting the table-set flags for it.
bool Elegir_Juego_Graficas(const AnsiString& familia, const AnsiString& modelo, const AnsiString& version);

struct Analisis_Graficas {
    Cabecera* Lista = nullptr;  // the caller owns it
    bool Corruptos = false;     // a record had an impossible date and was skipped
};
// Parses the first n records (hold-trace records counted) of a bank image into
// a download list sorted by LOG name and, within a LOG, by graph name.
Analisis_Graficas Analizar_Graficas(const std::vector<std::uint8_t>& imagen, int n,
                                    const std::function<void()>& avance = {});
// Puts a graph into the list under its LOG name, as the meter's lists are kept.
void Insertar_Grafica(Cabecera& lista, const AnsiString& nombreLOG, Grafica* g);
