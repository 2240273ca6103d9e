#pragma once
// The measurement registers: one `Registro` per outlet of a LOG, each with its
// raw measurement slots. Plain data shared by the download, the data-log file
// reader, the register tree and the interpretation.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/ansistring.h"

constexpr int Max_Medidas_Registro = 400;   // slots in a register
constexpr int Max_Medidas_Usadas = 255;     // what `NumMedidas` can count
constexpr int Capacidad_Registros_Medidor = 3500;

constexpr std::int32_t Color_Blanco = 0xFFFFFF;
constexpr std::int32_t Color_Macro = 0xF0CAA6;

// Register kinds (`Registro::TipoRegistro`).
enum : std::int32_t {
    Registro_Normal = 0,
    Registro_Macro = 1,
    Registro_Mejor_Toma = 2,
    Registro_Peor_Toma = 3,
};

// Tuning kinds, bits 0-1 of `Medida_Medidor::Sintonia`.
enum : int {
    Sintonia_Frecuencia_Terrestre = 0,
    Sintonia_Frecuencia_Satelite = 1,
    Sintonia_Canal_Terrestre = 2,
    Sintonia_Canal_Satelite = 3,
};

struct Medida_Medidor {
    std::int32_t Color = 0;
    std::uint8_t Sintonia = 0;
    std::uint8_t TipoMedida = 0;
    std::uint8_t Unidad = 0;
    char Canal[20] = {};
    char Plan[21] = {};
    std::uint16_t ValorSintonia = 0;
    std::uint16_t Valor = 0;
    std::uint8_t Parametros[4] = {};

    int TipoSintonia() const { return Sintonia & 3; }
    // W0 = P0 | P1 << 8, W1 = P2 | P3 << 8.
    std::uint16_t W0() const { return std::uint16_t(Parametros[0] | Parametros[1] << 8); }
    std::uint16_t W1() const { return std::uint16_t(Parametros[2] | Parametros[3] << 8); }
    void Poner_W0(std::uint16_t w);
    void Poner_W1(std::uint16_t w);
};

// The measurement slots of a register, 400 of them to every reader, though only
// those written cost memory. A slot never written reads as a blank one; writing
// slot i makes it and the ones before it. Slots live in blocks that never move,
// so a reference to one stays good while later ones are made.
class Medidas_Registro {
public:
    Medidas_Registro() = default;
    Medidas_Registro(const Medidas_Registro& o);
    Medidas_Registro& operator=(const Medidas_Registro& o);
    Medidas_Registro(Medidas_Registro&&) noexcept = default;
    Medidas_Registro& operator=(Medidas_Registro&&) noexcept = default;

    // Throws std::out_of_range outside 0..399.
    Medida_Medidor& operator[](int i);
    const Medida_Medidor& operator[](int i) const;
    // Slots that hold memory (written ones and the rest of their block).
    int Reservadas() const { return int(bloques_.size()) * Por_Bloque; }

private:
    static constexpr int Por_Bloque = 16;
    using Bloque = std::array<Medida_Medidor, Por_Bloque>;
    std::vector<std::unique_ptr<Bloque>> bloques_;
};

// Constructed with empty texts and every other field zero; copied whole.
struct Registro {
    char NombreLOG[30] = {};
    char NombreToma[30] = {};
    std::uint8_t Anho = 0;
    std::uint8_t Mes = 0;
    std::uint8_t Dia = 0;
    std::uint8_t Hora = 0;
    std::uint8_t Minuto = 0;
    std::uint8_t NumMedidas = 0;
    std::int32_t TipoRegistro = Registro_Normal;
    Medidas_Registro Medidas;
    std::int32_t IndiceNodo = 0;
    AnsiString Textos[3];
};

// Copies at most size - 1 bytes of `texto` (up to its first zero byte) and a
// terminating zero into a fixed field.
void Copiar_Campo(char* campo, int tamanho, const AnsiString& texto);
template <int N>
void Copiar_Campo(char (&campo)[N], const AnsiString& texto) { Copiar_Campo(campo, N, texto); }

// The text of a zero-terminated fixed field (never reads past the field).
template <int N>
AnsiString Texto_Campo(const char (&campo)[N])
{
    int n = 0;
    while (n < N && campo[n] != 0)
        ++n;
    return AnsiString(campo, n);
}

// Month 1..12, day 1..31, hour 0..23 and minute 0..59 once read as packed decimal.
bool Mes_Valido(std::uint8_t bcd);
bool Dia_Valido(std::uint8_t bcd);
bool Hora_Valida(std::uint8_t bcd);
bool Minuto_Valido(std::uint8_t bcd);

// The registers of the last meter download, as many as it gave (at most 3500),
// kept until the next one or exit.
std::vector<Registro>& Registros_Medidor();
