#pragma once
// The reference tables: channel plans, satellite bands, count tables and a few
// measurement texts and constants, organised in table sets.
//
// A plan or band number from the meter becomes a code by adding the offset of
// the table set in force (0, 100 or 200, and 400 more for satellite bands); each
// code names one plan or band with its lists. The tables are read-only once built.
//
// Every list entry is an AnsiString. Frequency entries are the decimal text of an
// integer: terrestrial in 1/32 MHz (1544 = 48.25 MHz), satellite first IF in
// 100 kHz (9640 = 964.0 MHz). A satellite entry whose value is not known is the
// empty text: read it through Frecuencia_Conocida() before converting it.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/vcl/ansistring.h"

using Lista_Cadenas = std::vector<AnsiString>;

// Table-set offsets.
constexpr int Offset_Juego_100 = 100;
constexpr int Offset_Juego_200 = 200;
constexpr int Offset_Juego_400 = 400;

// Plans and bands per table set, as the graph-file reader checks the indexes of
// version "1.000" files with them.
constexpr std::int32_t Numero_Planes_Juego_0 = 7;
constexpr std::int32_t Numero_Planes_Juego_100 = 4;
constexpr std::int32_t Numero_Bandas_Juego_0 = 26;
constexpr std::int32_t Numero_Bandas_Juego_100 = 23;
constexpr std::int32_t Numero_Bandas_Juego_400 = 28;

// Code of a meter plan or band number under the table-set flags: 200 wins over 100;
// satellite bands add a further 400.
int Codigo_Plan(int numero, bool usarJuego100, bool usarJuego200);
int Codigo_Banda(int numero, bool usarJuego100, bool usarJuego200, bool usarJuego400);

inline bool Frecuencia_Conocida(const AnsiString& entrada) { return !entrada.IsEmpty(); }

// One plan or band as a code names it.
struct Lista_Referencia {
    int Codigo = 0;
    AnsiString Nombre;                         // the name the lookups return
    const Lista_Cadenas* Nombres = nullptr;    // channel or transponder names
    const Lista_Cadenas* Frecuencias = nullptr; // same order; nullptr: names only (set 100)
    std::int32_t Numero = 0;                   // its count entry
    // Indices the lookups accept: the count entry, never beyond the name list.
    int Limite() const;
};

// The demodulation-parameter texts of a digital measurement, indexed from 0.
struct Textos_Parametros_Digitales {
    Lista_Cadenas Textos_Portadoras_COFDM;
    Lista_Cadenas Textos_Intervalo_Guarda;
    Lista_Cadenas Textos_Inversion_COFDM;
    Lista_Cadenas Textos_Offset_COFDM;
    Lista_Cadenas Textos_Modulacion_QAM;
    Lista_Cadenas Textos_Inversion_QAM;
    Lista_Cadenas Textos_Code_Rate;
    Lista_Cadenas Textos_Inversion_QPSK;
};

// Certavo holds everything; Trazeo's revision lacks the parameter texts and the
// field-strength correction table.
enum class Revision_Tablas { Certavo, Trazeo };

class Tablas_Referencia {
public:
    explicit Tablas_Referencia(Revision_Tablas revision = Revision_Tablas::Certavo);
    Tablas_Referencia(const Tablas_Referencia&) = delete;
    Tablas_Referencia& operator=(const Tablas_Referencia&) = delete;

    // Terrestrial codes 0-6, 100-105, 200-206; nullptr for any other code.
    const Lista_Referencia* Plan(int codigo) const;
    // Satellite codes 0-27, 100-124, 200-227, 400-429; nullptr for any other code.
    const Lista_Referencia* Banda(int codigo) const;

    // The list families by code; nullptr where the code has no such list.
    const Lista_Cadenas* Nombres_Canales(int codigo) const;
    const Lista_Cadenas* Frecuencias_Canales(int codigo) const;
    const Lista_Cadenas* Nombres_Transpondedores(int codigo) const;
    const Lista_Cadenas* Frecuencias_Transpondedores(int codigo) const;

    // Count tables, exact values. Numero_Canales: codes 0-6 at 0-6, code k of set
    // 100 at k-93, set 200 takes codes 0-6. Numero_Transpondedores: codes 0-27 at
    // 0-27, code k of set 100 at k-72. Numero_Transpondedores_200: code k at k-200.
    // Numero_Transpondedores_400: code k at k-389.
    std::array<std::int32_t, 13> Numero_Canales{};
    std::array<std::int32_t, 53> Numero_Transpondedores{};
    std::array<std::int32_t, 53> Numero_Transpondedores_200{};
    std::array<std::int32_t, 47> Numero_Transpondedores_400{};

    // Count entry of a code by the rules above; -1 for a code without a list.
    int Numero_Canales_Codigo(int codigo) const;
    int Numero_Transpondedores_Codigo(int codigo) const;

    // Resolution filters of a graph, by filter byte 0-3.
    Lista_Cadenas Nombres_Filtros;

    // Certavo only (empty in Trazeo's revision).
    std::optional<Textos_Parametros_Digitales> Parametros_Digitales;
    // Antenna factors in tenths: entry k covers 456 + 6k to 462 + 6k MHz.
    std::optional<std::array<std::int32_t, 66>> Factores_Campo_Electrico;

    Revision_Tablas Revision() const { return revision_; }

private:
    void Construir_Listas();

    Revision_Tablas revision_;
    std::deque<Lista_Cadenas> listas_;       // every distinct list, built once
    std::vector<Lista_Referencia> planes_;
    std::vector<Lista_Referencia> bandas_;
};

// The program's instance: built once at start-up, before any form, and released
// at exit. Tablas() raises std::logic_error when no instance is built.
void Crear_Tablas_Referencia(Revision_Tablas revision = Revision_Tablas::Certavo);
void Destruir_Tablas_Referencia();
const Tablas_Referencia& Tablas();
