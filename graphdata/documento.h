#pragma once
// Trazeo's graph document: a header, a chain of LOGs and under each LOG a chain
// of captures. Plain hand-linked records; the window that shows a document owns
// it (Liberar_Documento releases it whole).
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/vcl/ansistring.h"

static_assert(std::endian::native == std::endian::little, "the capture records are little-endian");

constexpr int Puntos_Traza = 512;

// The meter's capture record with plan and channel resolved to texts.
struct Captura_Grafica {
    std::uint8_t Tipo;
    std::uint8_t Filtro;
    std::uint16_t Span;
    std::uint8_t Unidad;
    std::uint8_t Reservado;
    std::uint16_t Sintonia;
    char Plan[20];
    char Canal[20];
    std::int16_t NivelReferencia;
    std::uint8_t TipoMedida;
    std::uint8_t Minuto, Hora, Dia, Mes, Anho; // packed decimal
    std::uint16_t Valores[4];
    std::uint8_t Traza[Puntos_Traza];
};
static_assert(sizeof(Captura_Grafica) == 576);
static_assert(offsetof(Captura_Grafica, NivelReferencia) == 48);
static_assert(offsetof(Captura_Grafica, Valores) == 56);
static_assert(offsetof(Captura_Grafica, Traza) == 64);

// One record of the meter's graph memory, as it arrives.
struct Registro_Grafica_Medidor {
    char NombreLOG[8];
    char NombreGrafica[12];
    std::uint8_t Tipo;
    std::uint8_t Filtro;
    std::uint16_t Span;
    std::uint8_t Unidad;
    std::uint8_t Reservado;
    std::uint16_t Sintonia;
    std::uint8_t IndicePlan;
    std::uint8_t IndiceCanal;
    std::int16_t NivelReferencia;
    std::uint8_t TipoMedida;
    std::uint8_t Minuto, Hora, Dia, Mes, Anho;
    std::uint16_t Valores[4];
    std::uint8_t Traza[Puntos_Traza];
};
static_assert(sizeof(Registro_Grafica_Medidor) == 558);
static_assert(offsetof(Registro_Grafica_Medidor, Valores) == 38);
static_assert(offsetof(Registro_Grafica_Medidor, Traza) == 46);

// Values of LOG::Estado and Grafica::Estado.
enum Estado_Seleccion : std::int32_t {
    Estado_No_Elegido = 0,
    Estado_En_Documento = 1,
    Estado_Para_Excel = 2,
    Estado_Para_Imprimir = 21,
};

struct Grafica {
    AnsiString Nombre;
    Captura_Grafica Captura{};
    AnsiString Vista;
    std::int32_t Estado = Estado_No_Elegido;
    std::uint8_t* TrazaHold = nullptr; // 512 samples, or null
    Grafica* Siguiente = nullptr;
    std::int32_t PosicionMarcador = 256;
};

struct LOG {
    AnsiString Nombre;
    AnsiString Reservado;
    std::int32_t Estado = Estado_No_Elegido;
    std::int32_t NumeroGraficas = 0;
    AnsiString Descripcion[3];
    Grafica* PrimeraGrafica = nullptr;
    LOG* Siguiente = nullptr;
};

struct Cabecera {
    AnsiString FechaDescarga;
    AnsiString HoraDescarga;
    LOG* PrimerLOG = nullptr;
};

// The whole Tipo byte decides whether a hold trace follows (0x52 has none).
bool Tiene_Traza_Hold(std::uint8_t tipo);

// A fixed text field copied from `texto`, cut to 19 bytes and zero-terminated.
void Copiar_Campo_Texto(char (&campo)[20], const AnsiString& texto);
// The text of a zero-terminated field (bounded by the field even without a zero).
AnsiString Texto_Campo(const char* campo, std::size_t ancho);

// First LOG named `nombre` (exact, case-sensitive), or null.
LOG* SeleccionarLOG(Cabecera* documento, const AnsiString& nombre);
// First graph named `grafica` within the LOGs named `log`. A document may hold
// two LOGs of the same name; the later ones are searched when the first lacks it.
Grafica* SeleccionarGrafica(Cabecera* documento, const AnsiString& log, const AnsiString& grafica);
// The LOG whose chain holds `grafica`, or null.
LOG* LOG_De_Grafica(Cabecera* documento, const Grafica* grafica);

// A window's new document made of the LOGs of `descarga` whose Estado is 1.
// The kept LOGs move into the new document and are unlinked from `descarga`,
// which keeps only the others, so each node has exactly one owner.
struct Lista_Descargada {
    Cabecera* Documento = nullptr;
    int TotalGraficas = 0;
};
Lista_Descargada CrearListaDescargada(Cabecera& descarga);

// Re-sort after a rename: every node is replaced by a fresh copy, so pointers
// to the old nodes are invalid afterwards.
void OrdenarLista(Cabecera& documento);
void OrdenarGraficas(LOG& log);

// Lengths of the chains as they stand.
int Numero_LOGs_Cadena(const Cabecera* documento);
int Numero_Graficas_Cadena(const LOG* log);

// Releases a graph with its hold trace, a LOG with its graphs, a whole document.
void Liberar_Grafica(Grafica* grafica);
void Liberar_LOG(LOG* log);
void Liberar_Documento(Cabecera* documento);
