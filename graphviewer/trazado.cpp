/*
 * Draws the trace plot and the marker strips on a canvas the caller supplies, and works out the
 * positions and readout texts that go with them. Nothing is kept between calls: Dibujar_Trazado
 * and Dibujar_Tira set the pen and brush themselves, while the small line helpers draw with
 * whatever pen is set at that moment.
 */
#include "graphviewer/trazado.h"

#include "graphviewer/globales.h"
#include "platform/vcl/sysutils.h"

namespace {

constexpr TColor Color_Traza = 0xF0FBFF;
constexpr TColor Color_Traza_SCR = 0xF0CAA6;

void Linea(TCanvas* c, int x0, int y0, int x1, int y1)
{
    c->MoveTo(x0, y0);
    c->LineTo(x1, y1);
}

// Reads Ancho_Trazado samples without a check, so the pointer must not be null; Dibujar_Trazado
// tests it first.
void Polilinea(TCanvas* c, const std::uint8_t* muestras)
{
    std::vector<TPoint> puntos(Ancho_Trazado);
    for (int i = 0; i < Ancho_Trazado; ++i)
        puntos[i] = TPoint(i, Fila_Muestra(muestras[i]));
    c->Polyline(puntos);
}

} // namespace

std::array<TPoint, 3> Triangulo_Superior(int p)
{
    return {TPoint(p, Alto_Tira), TPoint(p - 5, 0), TPoint(p + 5, 0)};
}

std::array<TPoint, 3> Triangulo_Inferior(int p)
{
    return {TPoint(p, 0), TPoint(p - 5, Alto_Tira), TPoint(p + 5, Alto_Tira)};
}

std::vector<int> Columnas_Marcas(const int (&posicionMarca)[2])
{
    // Only the first position is tested; when it is set, the second goes out as it stands.
    if (posicionMarca[0] == Sin_Posicion)
        return {256};
    return {posicionMarca[0], posicionMarca[1]};
}

int Limitar_Marcador(int x, const std::int32_t (&limites)[2])
{
    if (x >= limites[1])
        return limites[1];
    if (x <= limites[0])
        return limites[0];
    return x;
}

TPoint Lugar_Simbolo(int imagenLeft, int imagenTop, int k, std::uint8_t s, int w, int h)
{
    // Centres the symbol on column k with its bottom edge on the sample's row. With s = 101,
    // imagenTop = 10 and h = 16 the sum is 145.5, cut to 145.
    return TPoint(imagenLeft + k - w / 2, static_cast<int>(s * 1.5 + imagenTop - h));
}

// Later layers cover earlier ones: grid, trace, hold trace, marks, and the marker line on top.
void Dibujar_Trazado(TCanvas* c, const Datos_Trazado& d)
{
    c->Brush->Color = clBlack;
    c->Brush->Style = bsSolid;
    c->FillRect(TRect(0, 0, Ancho_Trazado, Alto_Trazado));

    c->Pen->Color = Paleta_Colores[0];
    c->Pen->Width = 1;
    c->Pen->Style = psSolid;
    for (int y = 48; y <= 240; y += 48)
        Linea(c, 0, y, Ancho_Trazado, y);
    for (int x = 64; x <= 512; x += 64)
        Linea(c, x, 0, x, Alto_Trazado);

    if (d.Traza) {
        c->Pen->Width = 2;
        c->Pen->Color = d.SCR ? Color_Traza_SCR : Color_Traza;
        Polilinea(c, d.Traza);
    }
    if (d.TrazaHold) {
        c->Pen->Width = 2;
        c->Pen->Color = Paleta_Colores[9];
        Polilinea(c, d.TrazaHold);
    }

    // Back to width 1 before the dotted style, because Windows draws a wider pen of this kind as a
    // solid line.
    c->Pen->Width = 1;
    c->Pen->Color = Paleta_Colores[1];
    c->Pen->Style = psDot;
    for (int x : Columnas_Marcas(d.PosicionMarca))
        Linea(c, x, 0, x, Alto_Trazado);

    c->Pen->Style = psSolid;
    c->Pen->Width = 2;
    c->Pen->Color = Paleta_Colores[6];
    Linea(c, d.Marcador, 0, d.Marcador, Alto_Trazado);
}

void Dibujar_Tira(TCanvas* c, const std::array<TPoint, 3>& triangulo)
{
    c->Brush->Color = clBlack;
    c->Brush->Style = bsSolid;
    c->FillRect(TRect(0, 0, Ancho_Trazado, 12));
    c->Pen->Style = psSolid;
    c->Pen->Width = 1;
    c->Pen->Color = Paleta_Colores[6];
    c->Brush->Color = Paleta_Colores[6];
    c->Polygon(triangulo.data(), 3);
}

Lectura_Marcador Leer_Marcador(const DatosGrafica& d, int k)
{
    Lectura_Marcador l;
    // A point outside the trace gives three empty texts instead of reading past the arrays.
    if (k < 0 || k >= Puntos_Traza)
        return l;
    l.Frecuencia = FormatFloat(d.Satelite == 1 ? "0.0" : "0.00", d.Puntos[1][k]) + " MHz";
    l.Nivel = FormatFloat("0.0", d.Puntos[2][k] + d.OffsetUnidad) + " " + d.TextoUnidad;
    l.NivelHold = FormatFloat("0.0", d.Puntos[3][k] + d.OffsetUnidad) + " " + d.TextoUnidad;
    return l;
}
