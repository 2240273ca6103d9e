#pragma once
// The meter's data-log memory (bank 25) and the conversion of its LOGs into
// measurement registers.
//
// Bank 25: the occupation map in bytes 0-1499 (word 0 is also the marker word;
// every 0 bit counts one LOG), then the LOGs one after another from byte 1500.
// A LOG: 24 header bytes (second name field, first name field, packed-decimal
// date and time, channel count K, outlet count T), K channel entries of 8 bytes,
// then T outlets of 4 name bytes and K 16-bit values. Little-endian throughout.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "meter/registro.h"
#include "platform/vcl/ansistring.h"

constexpr int Banco_DataLogs = 25;
constexpr int Tamanho_Imagen_DataLogs = 65536;
constexpr int Direccion_DataLogs = 1500;       // first byte of the LOGs
constexpr int Palabras_Mapa_DataLogs = 750;
constexpr std::uint16_t Marca_Registrador_Apagado = 0xBACA;
constexpr int Max_Tomas_DataLog = 1000;
constexpr int Max_Canales_DataLog = 400;
constexpr int Tamanho_Cabecera_DataLog = 24;
constexpr int Tamanho_Canal_DataLog = 8;

// The image of bank 25 as read; byte a of the bank is byte a of the image. Only
// the LOG area is filled by a download, and it keeps its contents between them.
extern std::uint8_t Imagen_Memoria_DataLogs[Tamanho_Imagen_DataLogs];
extern int Numero_DataLogs;

// Words of the image from the word that holds `direccion` (taken as even):
// bytes / 2, rounded up. The bank is not used. Words past the image are 0.
void Copiar_Imagen_Memoria(int direccion, std::uint16_t* palabras, int banco, int bytes);

// The LOGs an occupation map counts: its 0 bits.
int Contar_Bits_Cero(const std::uint16_t* mapa, int palabras);

// Reads over the meter link (the port must be connected). Each gives nothing when
// the read failed, so the download can end with its connection message instead of
// going on with a stale buffer.
std::optional<std::uint16_t> Leer_Marca_Registrador();
std::optional<int> Contar_DataLogs();
// Bank 25 from byte 1500 into the image, in blocks of 250 bytes (the last one of
// 36); `antes_de_bloque` runs before each block. False when a block failed.
bool Leer_Imagen_DataLogs(const std::function<void()>& antes_de_bloque = {});

// Unit code of a channel entry (8 bytes, types in the meter's numbering): the
// word of bytes 4-5 for levels (types 1, 8, 15); for power (type 5) bits 3-4 of
// byte 0 when its bit 2 is set, else the word of bytes 6-7; 0 for anything above 3
// and for the other types.
int Unidad_Canal_DataLog(const std::uint8_t* entrada);

// One row of the LOG picker: a LOG name and its number of outlets.
struct Fila_DataLog {
    AnsiString NombreLOG;
    int NumTomas = 0;
    bool Macro = false; // drawn in blue by the picker
};

struct Conversion_DataLogs {
    int NumRegistros = 0;           // registers filled at the front of the array
    bool DatosCorruptos = false;    // a LOG, register or slot was refused or dropped
    bool UnidadesConvertidas = false; // levels in units other than dBuV were taken as dBuV
    std::vector<Fila_DataLog> Filas;
};

// Converts `numero_logs` LOGs of `imagen` (65536 bytes) into registers, at most
// 3500: `registros` ends holding just them (each reset before it is filled),
// applying the table-set flags in force to the plan numbers. `paso` runs once per
// LOG header, channel entry and outlet, for the wait window's gauge.
// The reading stops at the first LOG header with more than 1000 outlets and at the
// first LOG that would reach past the image; the registers before it are kept.
Conversion_DataLogs Convertir_DataLogs(const std::uint8_t* imagen, int numero_logs,
                                       std::vector<Registro>& registros,
                                       const std::function<void()>& paso = {});

// Colours the first `numero` registers: white slots, except the macro-measurement
// registers, whose slots alternate white and blue in groups across all of them.
void Colorear_Registros(std::vector<Registro>& registros, int numero);
