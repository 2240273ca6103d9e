#pragma once
// Geometry and drawing of the trace plot, apart from any window: the meter's
// 512 x 288 screen, a grid of 8 x 6 divisions, the trace, the hold trace, the
// dotted marks, the marker line and the triangles of the two marker strips.
#include <array>
#include <cstdint>
#include <vector>

#include "graphdata/decodificador.h"
#include "platform/vcl/graphics.h"

constexpr int Ancho_Trazado = 512;
constexpr int Alto_Trazado = 288;
constexpr int Alto_Tira = 10;

// Row of a trace sample: 1.5 rows per sample unit, truncated; 192 and above fall
// below the visible rows.
constexpr int Fila_Muestra(std::uint8_t v) { return v * 3 / 2; }

// The marker's triangles in strip coordinates: the top one points down, the
// bottom one up, both at the plot.
std::array<TPoint, 3> Triangulo_Superior(int p);
std::array<TPoint, 3> Triangulo_Inferior(int p);

// Columns of the dotted marks: one at the centre when the first is "no mark".
std::vector<int> Columnas_Marcas(const int (&posicionMarca)[2]);

// The drag position held within the marker's range.
int Limitar_Marcador(int x, const std::int32_t (&limites)[2]);

// Top-left corner of a symbol of w x h placed at point k on sample s.
TPoint Lugar_Simbolo(int imagenLeft, int imagenTop, int k, std::uint8_t s, int w, int h);

struct Datos_Trazado {
    const std::uint8_t* Traza = nullptr;      // 512 samples
    const std::uint8_t* TrazaHold = nullptr;  // null: none shown
    bool SCR = false;                         // the trace's own colour
    int PosicionMarca[2] = {Sin_Posicion, Sin_Posicion};
    int Marcador = 256;
};

// The plot on its 512 x 288 canvas.
void Dibujar_Trazado(TCanvas* c, const Datos_Trazado& d);
// A marker strip (512 x 12) with its triangle.
void Dibujar_Tira(TCanvas* c, const std::array<TPoint, 3>& triangulo);

// The readout at point k: frequency, level and hold level.
struct Lectura_Marcador {
    AnsiString Frecuencia, Nivel, NivelHold;
};
Lectura_Marcador Leer_Marcador(const DatosGrafica& d, int k);
