/*
 * Draws the blocks of a graph printout on a canvas. The three public printing functions take the y
 * where their block starts and return the y where the next may start, so a caller chains them down
 * the page. The graph block works out one plot geometry and passes it to the helpers that draw
 * traces, symbols, texts, side panel and level labels. Pen, brush and font are shared canvas state
 * that these helpers change and do not restore, so the order of settings, measurements and drawing
 * calls matters.
 */
#include "graphoutput/bloque_impresion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "meter/codec.h"
#include "platform/vcl/sysutils.h"

namespace {

constexpr int Letra_Titulo = 14, Letra_Medida = 18, Letra_Centro = 30, Letra_Cabecera_Panel = 12;
// TColor keeps blue in the high byte and red in the low one, so 0xFF0000 is pure blue.
constexpr TColor Gris_Titulo = 0xB7B7B7, Gris_Banda = 0x808080, Azul_Centro = 0xFF0000, Celeste_SCR = 0xF0CAA6;

// Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. Positions built on earlier
// truncated ones therefore lose a fraction at each step.
int T(double v) { return int(std::trunc(v)); }

void Fuente(TCanvas* c, int puntos, bool negrita, TColor color)
{
    c->Font->Name = "Arial";
    c->Font->Size = puntos;
    c->Font->Color = color;
    c->Font->Style = negrita ? TFontStyles{fsBold} : TFontStyles{};
}

AnsiString Dos_Cifras(std::uint8_t bcd)
{
    const int v = Convertir_BCD(bcd);
    return (v < 10 ? "0" : "") + IntToStr(v);
}

// Callers test this before they read TrazaHold, so a graph without a hold trace never has its null
// pointer indexed.
bool Hold_Visible(const Grafica& g) { return g.TrazaHold && g.Vista == "con"; }

// An empty text, a lone line break and "0" all count as no line.
bool Linea_Presente(const AnsiString& s) { return !s.IsEmpty() && s != "\n" && s != "0"; }

// L and R are the plot's left and right edges, H its height, A the width of one trace point, and
// mx and my one millimetre across and down. yG and yH are the top and bottom edges. Samples grow
// downwards from yG: 192 * 0.0052083 is just under 1, so a sample of 96 lies halfway down the
// plot.
struct Geometria {
    double L, R, H, A, mx, my;
    int yG, yH;
};

// Height of a sample on the plot; samples past its bottom run along the edge.
double Y_Muestra(const Geometria& k, int muestra) { return std::min<double>(k.yH, k.yG + muestra * k.H * 0.0052083); }

// The sample a symbol sits on: the hold trace's when it is shown.
int Muestra(const Grafica& g, int p) { return Hold_Visible(g) ? g.TrazaHold[p] : g.Captura.Traza[p]; }

void Poligono(TCanvas* c, const std::vector<TPoint>& puntos, TColor color)
{
    c->Brush->Style = bsSolid;
    c->Brush->Color = color;
    c->Pen->Color = color;
    c->Pen->Style = psSolid;
    c->Pen->Width = 1;
    c->Polygon(puntos);
}

// x, y is the top left corner of the enclosing 3 mm square, not the centre. The lowest corner is 3
// mm below y.
std::vector<TPoint> Rombo(int x, int y, double mx, double my)
{
    return {{x, T(y + 1.5 * my)}, {T(x + 1.5 * mx), y}, {T(x + 3 * mx), T(y + 1.5 * my)}, {T(x + 1.5 * mx), T(y + 3 * my)}};
}

// The flat side is on top, 3 mm wide, and the tip lies 1.5 mm below y.
std::vector<TPoint> Triangulo(int x, int y, double mx, double my)
{
    return {{x, y}, {T(x + 3 * mx), y}, {T(x + 1.5 * mx), T(y + 1.5 * my)}};
}

// A symbol on the trace at point p: the rhombus (first) ends on the trace, the
// triangle (second) points down at it.
void Marca(TCanvas* c, const Geometria& k, const Grafica& g, int p, bool primera, TColor color)
{
    // A position outside the trace draws no symbol; going on would read past the samples.
    if (p < 0 || p >= Puntos_Traza)
        return;
    // Going back 1.5 mm, half the symbol's width, centres it on the point. Going up by the
    // symbol's own height, 3 mm or 1.5 mm, puts its lower tip on the trace.
    const int x = T(p * k.A + k.L - 1.5 * k.mx);
    const int y = T(Y_Muestra(k, Muestra(g, p)) - (primera ? 3 : 1.5) * k.my);
    Poligono(c, primera ? Rombo(x, y, k.mx, k.my) : Triangulo(x, y, k.mx, k.my), color);
}

// `muestras` must hold Puntos_Traza samples, since all of them are read.
void Traza(TCanvas* c, const Geometria& k, const std::uint8_t* muestras)
{
    std::vector<TPoint> v(Puntos_Traza);
    for (int i = 0; i < Puntos_Traza; ++i)
        v[i] = TPoint(T(k.L) + i * int(k.A), T(Y_Muestra(k, muestras[i])));
    c->Polyline(v);
}

void Linea_Vertical(TCanvas* c, int x, int y0, int y1)
{
    c->MoveTo(x, y0);
    c->LineTo(x, y1);
}

// `texto` must hold a number. The offset is added before rounding to one decimal, so "45.2" with
// an offset of 10 prints as 55.2 and the unit.
AnsiString Nivel(const DatosGrafica& d, const AnsiString& texto)
{
    return FormatFloat("0.0", StrToFloat(texto) + d.OffsetUnidad) + " " + d.TextoUnidad;
}

// Chooses four texts by kind of measurement, t1 over t2 at the left and t3 over t4 at the right,
// then draws the symbols on the trace and the texts below the plot. `yI` is the top of the first
// row.
void Textos_Medida(TCanvas* c, const Impresion_Graficas& p, const Geometria& k, const Grafica& g,
                   const DatosGrafica& d, int yI)
{
    const int t = g.Captura.TipoMedida;
    const Colores_Impresion& col = p.Colores;
    AnsiString t1, t2, t3, t4;
    TColor c12 = col.Medida1, c34 = col.Medida2;
    bool primero = false, segundo = false;
    // With a hold trace present but the view set to "sin", the level comes from the point data
    // under the symbol. In the other cases, or when the position is outside the trace, it comes
    // from the decoded value text.
    auto nivelMarca = [&](int n) {
        const int pos = d.PosicionSimbolo[n];
        if (g.TrazaHold && g.Vista == "sin" && pos >= 0 && pos < Puntos_Traza)
            return FormatFloat("0.0", d.Puntos[2][pos] + d.OffsetUnidad) + " " + d.TextoUnidad;
        return Nivel(d, d.TextoValor[2 + n]);
    };
    if (t == 1 || t == 5) {
        t1 = d.TextoMedida, t2 = Nivel(d, d.TextoValor[2]), t3 = "SP " + d.TextoSpan, t4 = d.TextoRBW;
        c34 = col.Medida3;
        primero = true;
    } else if (t >= 2 && t <= 4) {
        t1 = p.Textos.TextosFijos2, t2 = Nivel(d, d.TextoValor[2]), t3 = d.TextoMedida, t4 = d.TextoValor[3] + " dB";
        primero = true;
        // Kind 3 gets the rhombus alone; kinds 2 and 4 also get the triangle.
        segundo = t != 3;
    } else if (t == 6 || t == 7) {
        t1 = "PW Dig.", t2 = Nivel(d, d.TextoValor[2]), t3 = d.TextoMedida, t4 = d.TextoValor[3] + " dB";
        primero = true;
        segundo = t == 7;
    } else if (t == 0) {
        t1 = d.TextoValor[0] + " MHz", t2 = nivelMarca(0);
        c12 = p.Paleta[1];
        primero = true;
        // A second value of "0" means there is no second marker, so the right column shows span
        // and RBW and no triangle is put on the trace.
        if (d.TextoValor[1] == "0") {
            t3 = "SP " + d.TextoSpan, t4 = d.TextoRBW;
            c34 = col.Medida3;
        } else {
            t3 = d.TextoValor[1] + " MHz", t4 = nivelMarca(1);
            c34 = p.Paleta[2];
            segundo = true;
        }
    }
    if (primero)
        Marca(c, k, g, d.PosicionSimbolo[0], true, p.Paleta[1]);
    if (segundo)
        Marca(c, k, g, d.PosicionSimbolo[1], false, p.Paleta[2]);

    int x1 = T(k.L);
    // For kind 0 a rhombus before the first text serves as its key. That text moves 5 mm to the
    // right to make room, while the level below it stays at the edge.
    if (t == 0) {
        Poligono(c, Rombo(T(x1 + k.mx), T(yI + 2 * k.my), k.mx, k.my), p.Paleta[1]);
        x1 = T(T(k.L) + 5 * k.mx);
    }
    c->Brush->Color = clWhite;
    // Poligono leaves a solid brush behind; with it the texts would paint a background box.
    c->Brush->Style = bsClear;
    Fuente(c, Letra_Medida, true, c12);
    // Measured with the font just set. Both columns use this height, so their second rows line up.
    const int yJ = T(yI + c->TextHeight(t1) + k.my);
    c->TextOut(x1, yI, t1);
    c->TextOut(T(k.L), yJ, t2);
    Fuente(c, Letra_Medida, true, c34);
    // Subtracting the text width aligns the right column with the plot's right edge, so the font
    // has to be set first.
    const int x3 = T(k.R - c->TextWidth(t3));
    const int x4 = T(k.R - c->TextWidth(t4));
    if (t == 0 && g.Captura.Valores[1] != 0) {
        Poligono(c, Triangulo(T(x3 - 5 * k.mx), T(yI + 2 * k.my), k.mx, k.my), p.Paleta[2]);
        c->Brush->Style = bsClear;
    }
    c->TextOut(x3, yI, t3);
    c->TextOut(x4, yJ, t4);
}

// Lays out fifteen rows, where 0, 4 and 12 are headings. The other labels end at the middle line
// xM and their values start half a millimetre after it. Labels 13 and 14 are written into `p` and
// stay there for later graphs, but they are printed only for kinds 2, 4 and 7, which set them
// first.
void Panel_Lateral(TCanvas* c, Impresion_Graficas& p, const Geometria& k, const Grafica& g, const DatosGrafica& d,
                   int yT, int yB)
{
    const Formato_Pagina& f = p.Formato;
    Textos_Impresion& tx = p.Textos;
    const Colores_Impresion& col = p.Colores;
    const int t = g.Captura.TipoMedida;
    const int xL = T(k.R + k.mx), xR = T(f.DerechaContenido - k.mx), xM = T(xL + (xR - xL) * 0.5);
    if (t == 2)
        tx.TextosFijos[13] = tx.TextosFijos13_VA, tx.TextosFijos[14] = tx.TextosFijos14_VA;
    else if (t == 4 || t == 7)
        tx.TextosFijos[13] = tx.TextosFijos13_CN, tx.TextosFijos[14] = tx.TextosFijos14_CN;
    // The marker position is forced into the trace because it indexes the point tables below.
    const int m = std::clamp(g.PosicionMarcador, 0, Puntos_Traza - 1);
    const bool medida = t == 2 || t == 4 || t == 7;
    AnsiString v[15];
    v[0] = v[4] = v[12] = " ";
    v[1] = FormatFloat(d.Satelite ? "0.0" : "0.00", d.Puntos[1][m]) + "MHz";
    v[2] = FormatFloat("0.0", d.Puntos[2][m] + d.OffsetUnidad) + d.TextoUnidad;
    v[3] = FormatFloat("0.0", d.Puntos[3][m] + d.OffsetUnidad) + d.TextoUnidad;
    v[5] = d.Satelite == 0 ? tx.Terrestre : tx.Satelite;
    v[6] = d.TextoFrecuencia + "MHz";
    v[7] = FloatToStr(d.FrecuenciaInicial) + "MHz";
    v[8] = FloatToStr(d.FrecuenciaFinal) + "MHz";
    v[9] = d.TextoSpan;
    v[10] = d.TextoRBW;
    v[11] = d.TextoValor[0];
    // Only these kinds print rows 12 to 14, so only for them are the two level texts converted to
    // numbers.
    if (medida) {
        v[13] = d.TextoValor[1] + " MHz";
        // The auxiliary level in the graph's unit, as the graph window shows it.
        v[14] = FormatFloat("0.0", std::fabs(StrToFloat(d.TextoValor[3]) - StrToFloat(d.TextoValor[2])) + d.OffsetUnidad) +
                d.TextoUnidad;
    }
    // A row that is not printed keeps its place, as Y is worked out for all fifteen; the rows sit
    // at the same heights for every kind.
    const bool impresa[15] = {true, true, true, Hold_Visible(g), true, true, true, true, true, true, true,
                              t >= 5 && t <= 7, medida, medida, medida};
    const TColor color[15] = {col.Marcador, col.Marcador, col.Traza, col.Hold, clBlack, clBlack, clBlack, clBlack,
                              clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack};

    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    c->Pen->Style = psSolid;
    c->Brush->Style = bsClear;
    c->Rectangle(xL, yT, xR, yB);
    Fuente(c, Letra_Cabecera_Panel, true, clBlack);
    // Both heights are taken with their own font. The smaller font stays set, as the label widths
    // in the loop below need it.
    const int hm = c->TextHeight("Marcador:");
    Fuente(c, 10, false, clBlack);
    const int hf = c->TextHeight("Frecuencia:");
    int X[15], Y[15];
    // Each row starts below the one before it, so rows 1, 5 and 13 add the heading height. With yT
    // = 0, hm = 50, hf = 40 and 10 units per millimetre, rows 0 to 4 start at 10, 80, 140, 200 and
    // 290; the wider gap before 290 separates the groups.
    for (int i = 0; i < 15; ++i) {
        const bool cabecera = i == 0 || i == 4 || i == 12;
        X[i] = cabecera ? T(xL + k.mx) : xM - c->TextWidth(tx.TextosFijos[i]);
        if (i == 0)
            Y[i] = T(yT + k.my);
        else if (i == 4 || i == 12)
            Y[i] = Y[i - 1] + hf + T(5 * k.my);
        else
            Y[i] = Y[i - 1] + (i == 1 || i == 5 || i == 13 ? hm : hf) + T(2 * k.my);
    }
    // Rows 0 to 3 get the plot's background, since their texts use the marker, trace and hold
    // colours. The box has to be drawn before the texts or it would cover them.
    c->Brush->Style = bsSolid;
    c->Brush->Color = col.Fondo;
    c->Rectangle(X[0], Y[0], T(xR - k.mx), Y[3] + hf + T(2 * k.my));
    c->Brush->Style = bsClear;
    for (int i = 0; i < 15; ++i) {
        if (!impresa[i])
            continue;
        const bool cabecera = i == 0 || i == 4 || i == 12;
        Fuente(c, cabecera ? Letra_Cabecera_Panel : 10, cabecera, color[i]);
        c->TextOut(X[i], Y[i], tx.TextosFijos[i]);
        c->TextOut(T(xM + 0.5 * k.mx), Y[i], v[i]);
    }
}

void Niveles_Referencia(TCanvas* c, const Impresion_Graficas& p, const Geometria& k, const DatosGrafica& d, int y4,
                        int y2)
{
    c->Brush->Style = bsClear;
    Fuente(c, Letra_Centro, false, p.Colores.Traza);
    // Labels the top edge and the second and fourth grid lines, 20 units apart. A reference of
    // "80" with an offset of 8.75 gives 80 + 8 = 88 at the top, then 68 and 48.
    const int n = T(StrToFloat(d.TextoNivelReferencia) + std::trunc(d.OffsetUnidad));
    const int cy = c->TextHeight(IntToStr(n));
    c->TextOut(T(k.L), T(y4 - cy * 0.5), IntToStr(n - 40));
    c->TextOut(T(k.L), T(y2 - cy * 0.5), IntToStr(n - 20));
    // The top label hangs below the edge instead of being centred on it, which keeps it inside the
    // plot.
    c->TextOut(T(k.L), k.yG, IntToStr(n));
}

} // namespace

// The values follow the field order of Colores_Impresion, so reordering that struct would swap
// colours silently. Grid and symbols do not follow this choice: they read Paleta[0] to Paleta[2]
// directly.
Colores_Impresion Colores_Modo(bool color, const TColor (&paleta)[14])
{
    if (color)
        return {0xB7B7B7, 0xFFFFFF, 0x00FFFF, 0x0A92F5, paleta[3], paleta[4], paleta[5]};
    return {0xFFFFFF, 0x000000, 0x808080, 0x000000, 0x000000, 0x808080, 0x808080};
}

int ImprimirLOG(TCanvas* c, const Impresion_Graficas& p, int y, const LOG& log, bool continuado)
{
    const Formato_Pagina& f = p.Formato;
    const AnsiString texto = continuado ? log.Nombre + p.Textos.Continuacion : log.Nombre;
    const int x0 = T(std::ceil(f.IzquierdaCabecera + f.PuntosMMX));
    Fuente(c, Letra_Medida, true, clBlack);
    c->Pen->Width = 2;
    c->Brush->Color = Gris_Banda;
    c->Brush->Style = bsSolid;
    // The band is as tall as the current font plus 2 mm, so the font must be set before this.
    const int b = T(Alto_Letra_Impresora(c) + 2 * f.PuntosMMY);
    const int w = T(f.DerechaContenido - f.IzquierdaCabecera - f.PuntosMMX);
    const TRect banda(x0, y, x0 + w, y + b);
    // The solid brush makes this first call fill the whole band. The name is then written with a
    // clear brush, as a second fill would erase the label.
    c->TextRect(banda, T(x0 + f.PuntosMMX), T(y + 2 * f.PuntosMMY), "TZEO: ");
    c->Brush->Style = bsClear;
    c->Font->Color = clWhite;
    c->TextRect(banda, T(x0 + f.PuntosMMX + 20 * f.PuntosMMX), T(y + 2 * f.PuntosMMY), texto);
    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    Fuente(c, 10, false, clBlack);
    c->Brush->Color = clWhite;
    return y + b;
}

// Returns `y` unchanged when the LOG has no description, so the block takes no room. Otherwise,
// with a letter height of 40 and 10 units per millimetre, the box runs from y + 40 to y + 230 and
// the next block starts at y + 250.
int Imprimir_Descripcion(TCanvas* c, const Impresion_Graficas& p, const LOG& log, int y)
{
    const Formato_Pagina& f = p.Formato;
    c->Brush->Color = clWhite;
    c->Brush->Style = bsClear;
    Fuente(c, 10, false, clBlack);
    c->Pen->Width = 1;
    const int h = Alto_Letra_Impresora(c);
    if (std::none_of(std::begin(log.Descripcion), std::end(log.Descripcion), Linea_Presente))
        return y;
    Fuente(c, 10, true, clBlack);
    c->TextOut(T(f.PuntosMMX + f.IzquierdaCabecera), y, p.Textos.Descripcion + ": ");
    Fuente(c, 10, false, clBlack);
    c->Rectangle(T(std::ceil(f.PuntosMMX + f.IzquierdaCabecera)), T(std::ceil(y + h)), T(std::ceil(f.DerechaContenido)),
                 T(std::ceil(y + 5 * h + 3 * f.PuntosMMY)));
    // The row depends on the index, so a missing line leaves a gap and the later ones do not move
    // up.
    for (int i = 0; i < 3; ++i)
        if (Linea_Presente(log.Descripcion[i]))
            c->TextOut(T(5 * f.PuntosMMX + f.IzquierdaCabecera), i * h + T(y + h + f.PuntosMMY), log.Descripcion[i]);
    return T(std::ceil(y + 6 * h + f.PuntosMMY));
}

// Works from top to bottom: title bar, plot with grid and traces, centre box, then texts and side
// panel. `p` is not const because the side panel stores two labels in it.
int ImprimirGrafica(TCanvas* c, Impresion_Graficas& p, int y, const Grafica& g, const DatosGrafica& d)
{
    const Formato_Pagina& f = p.Formato;
    const Colores_Impresion& col = p.Colores;
    const Captura_Grafica& cap = g.Captura;
    const double mx = f.PuntosMMX, my = f.PuntosMMY;

    // Title bar.
    Fuente(c, Letra_Titulo, true, clWhite);
    c->Pen->Color = clBlack;
    c->Pen->Width = 4;
    c->Pen->Style = psSolid;
    c->Brush->Color = Gris_Titulo;
    c->Brush->Style = bsSolid;
    // Taken while the title font is set; the smaller date font comes later and is placed against
    // the bottom of this bar.
    const int t = T(Alto_Letra_Impresora(c) + 2 * my);
    const int w = T(f.DerechaContenido - f.IzquierdaCabecera - mx);
    const int x0 = T(std::ceil(f.IzquierdaCabecera + mx));
    const TRect barra(x0, y, x0 + w, y + t);
    c->Rectangle(barra);
    c->TextRect(barra, T(x0 + mx), T(y + my), p.Textos.Grafica + " " + g.Nombre);
    Fuente(c, 8, true, clWhite);
    // The year has two digits at most: 7 becomes "200" + "7" and 24 becomes "20" + "24".
    const int an = Convertir_BCD(cap.Anho);
    const AnsiString fecha = p.Textos.AnsiFechaHora + " " + Dos_Cifras(cap.Dia) + "/" + Dos_Cifras(cap.Mes) + "/" +
                             (an < 10 ? "200" : "20") + IntToStr(an) + " " + p.Textos.AnsiFechaHora_cont + " " +
                             Dos_Cifras(cap.Hora) + ":" + Dos_Cifras(cap.Minuto);
    c->Brush->Style = bsClear;
    c->TextOut(T(0.7 * w), T(y + t - Alto_Letra_Impresora(c) - my), fecha);

    Geometria k{f.IzquierdaGrafica, f.DerechaGrafica, f.AltoGrafica, double(f.Escala), mx, my, 0, 0};
    k.yG = T(y + t + my);
    k.yH = T(k.yG + k.H);

    // Plot and grid.
    c->Pen->Color = p.Paleta[0];
    c->Pen->Width = 3;
    c->Brush->Style = bsSolid;
    c->Brush->Color = col.Fondo;
    c->Rectangle(T(k.L), k.yG, T(k.R), k.yH);
    // The line positions are kept because the level labels are later placed at yk[2] and yk[4].
    // Each step is truncated: from 100 with a step of 50.5 the lines fall at 150, 200 and 250.
    int yk[6];
    yk[0] = k.yG;
    for (int i = 1; i <= 5; ++i) {
        yk[i] = T(yk[i - 1] + f.PasoHorizontal);
        c->MoveTo(T(k.L), yk[i]);
        c->LineTo(T(k.R), yk[i]);
    }
    int xj = T(k.L);
    for (int j = 0; j < 8; ++j) {
        if (j > 0)
            xj = T(xj + f.PasoVertical);
        Linea_Vertical(c, xj, k.yG, k.yH);
    }

    c->Pen->Width = 6;
    c->Pen->Color = d.SCR == 1 ? Celeste_SCR : col.Traza;
    Traza(c, k, cap.Traza);
    // Drawn after the normal trace, so the hold trace lies on top where they cross.
    if (Hold_Visible(g)) {
        c->Pen->Color = col.Hold;
        Traza(c, k, g.TrazaHold);
    }
    c->Pen->Width = 4;
    c->Pen->Color = p.Paleta[1];
    c->Pen->Style = psDot;
    const int abajoMarcas = T(k.yG + 288 * k.A);
    // Without a first mark position a single dotted line is drawn at point 256; otherwise one is
    // drawn for each stored mark.
    if (d.PosicionMarca[0] == Sin_Posicion)
        Linea_Vertical(c, T(256 * k.A + k.L), k.yG, abajoMarcas);
    else
        for (int m : d.PosicionMarca)
            Linea_Vertical(c, T(m * k.A + k.L), k.yG, abajoMarcas);
    // Back to a solid pen, or the marker line would come out dotted as well.
    c->Pen->Style = psSolid;
    c->Pen->Color = col.Marcador;
    Linea_Vertical(c, T(g.PosicionMarcador * k.A + k.L), k.yG, k.yH);

    // Centre box.
    const bool porCanal = (cap.Tipo & 0x0F) > 7;
    const int izq = T(std::ceil((k.R - k.L) * 0.5 + k.L - 60 * k.A));
    const int arriba = T(k.yG + k.H + my);
    // With a scale of 4 the box is 484 wide and 160 high, and it starts 240 to the left of the
    // plot's middle.
    const int der = izq + 121 * int(k.A), abajo = arriba + 40 * int(k.A);
    const AnsiString texto1 = porCanal ? d.TextoCanal : d.TextoFrecuencia;
    const AnsiString texto2 = porCanal ? (d.SCR == 1 ? d.TextoPlan + "-" + d.TextoSCR : d.TextoPlan)
                                       : (d.SCR == 1 ? d.TextoSCR + d.TextoBandaSCR : AnsiString("MHz"));
    // Both texts are measured here but drawn later: the band needs the height of the second one,
    // and drawing the band afterwards would cover them.
    Fuente(c, Letra_Centro, true, col.Traza);
    const TPoint e1 = c->TextExtent(texto1);
    const int tx1 = T(izq + (der - izq) * 0.5 - e1.x * 0.5), ty1 = T(arriba + (abajo - arriba) * 0.5 - e1.y * 0.5);
    Fuente(c, 12, true, col.Traza);
    const TPoint e2 = c->TextExtent(texto2);
    const int y2 = T(abajo + 0.3 * my);
    const int tx2 = T(izq + (der - izq) * 0.5 - e2.x * 0.5);

    // Band under the plot, then the plot's bottom edge again.
    c->Pen->Color = col.Fondo;
    c->Pen->Width = 1;
    c->Brush->Color = col.Fondo;
    c->Brush->Style = bsSolid;
    c->Rectangle(T(k.L), k.yH, T(k.R), y2 + e2.y);
    // The band starts on the plot's bottom edge and paints over it, so the edge is drawn again.
    c->Pen->Color = p.Paleta[0];
    c->Pen->Width = 4;
    c->MoveTo(T(k.L), k.yH);
    c->LineTo(T(k.R), k.yH);

    c->Brush->Color = Azul_Centro;
    Fuente(c, Letra_Centro, true, col.Traza);
    c->TextRect(TRect(izq, arriba, der, abajo), tx1, ty1, texto1);
    c->Brush->Style = bsClear;
    Fuente(c, 12, true, col.Traza);
    c->TextOut(tx2, y2, texto2);

    Textos_Medida(c, p, k, g, d, arriba);
    // The panel ends where the band does, which keeps both sides of the block level.
    Panel_Lateral(c, p, k, g, d, k.yG, y2 + e2.y);
    Niveles_Referencia(c, p, k, d, yk[4], yk[2]);
    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    c->Brush->Style = bsClear;
    return T(y2 + e2.y + my);
}
