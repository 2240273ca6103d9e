#pragma once
// Decoding of one graph into what every view of it shows: texts, a frequency and
// a level for each of the 512 points, symbol and mark positions, marker range.
#include <cstdint>

#include "graphdata/documento.h"
#include "platform/vcl/ansistring.h"

class Tablas_Referencia;

// Position meaning "no symbol" or "no mark"; a mark at 512 means the channel is
// wider than the span.
constexpr int Sin_Posicion = 600;
constexpr int Canal_Mas_Ancho = 512;

struct DatosGrafica {
    std::int32_t Satelite = 0;
    AnsiString TextoFrecuencia;
    AnsiString TextoCanal;
    AnsiString TextoPlan;
    AnsiString TextoRBW;
    AnsiString TextoSpan;
    AnsiString TextoUnidad;
    AnsiString TextoCero;
    AnsiString TextoNivelReferencia;
    AnsiString TextoMedida;
    AnsiString TextoFecha;
    AnsiString TextoHora;
    AnsiString TextoValor[4];
    double Valor[3] = {};
    int PosicionSimbolo[2] = {};
    int PosicionMarca[2] = {};
    double PasoFrecuencia = 0;
    double FrecuenciaInicial = 0;
    double FrecuenciaFinal = 0;
    // [0] exact frequency, [1] marker frequency, [2] trace level, [3] hold level.
    double Puntos[4][Puntos_Traza] = {};
    double PasoMarcador = 0;
    double OffsetUnidad = 0;
    std::uint8_t SCR = 0;
    AnsiString TextoSCR;
    AnsiString TextoBandaSCR;
    // The marker range of this graph (Limites_Marcador holds the last decode's):
    // a view that reads its own record never sees another graph's range.
    std::int32_t LimitesMarcador[2] = {0, Puntos_Traza - 1};
};

// First and last point the marker may reach, as the last decode left them.
extern std::int32_t Limites_Marcador[2];
extern const std::uint16_t Frecuencias_Banda_SCR[8];

AnsiString CalculaFecha(const Grafica* grafica); // 07/03/2008
AnsiString CalculaHora(const Grafica* grafica);  // 09:05
double calcular_datos_movimiento(const Grafica* grafica);
double compara(double paso, double anterior, double exacta);

// Decodes `grafica` into `datos`. Resets an out-of-range unit byte to 0 and gives
// an SCR capture the view "SCR". `textoNivel` names measurement kind 1 (the
// language file's [HIJA-GRAFICA] TextosFijos1).
void InterpretarDatos(Grafica* grafica, DatosGrafica& datos, const AnsiString& textoNivel,
                      const Tablas_Referencia& tablas);
// The same with the program's instance of the tables.
void InterpretarDatos(Grafica* grafica, DatosGrafica& datos, const AnsiString& textoNivel);
