/*
 * Lays out a printed page and draws what stands around the graphs. Calcular_Formato_Pagina turns
 * the printer's metrics into one Formato_Pagina, and the drawing functions take their positions
 * from it, cut to whole pixels by T. Content flows downwards: the page header, the installer block
 * and the label line return the y where the next item can start, and the caller passes it on. They
 * share the canvas, so a pen, brush or font set by one stays in force until it is set again.
 */
#include "graphoutput/pagina_impresion.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/vcl/graphics.h"
#include "platform/vcl/inifile.h"
#include "platform/vcl/printers.h"

namespace {

// Device pixels per millimetre: 8/203 of the dots per inch.
constexpr float Puntos_Por_MM = 0.0394088669950739f;
constexpr TColor Gris_Barra = 0x808080;

// Cuts towards zero, so 23.9 gives 23; the drawing calls take whole pixels while the layout keeps
// its fractions.
int T(double v) { return int(std::trunc(v)); }

// Sets all four font properties at each call, so bold or a colour from an earlier text does not
// carry over.
void Fuente(TCanvas* c, int puntos, bool negrita = false, TColor color = clBlack)
{
    c->Font->Name = "Arial";
    c->Font->Size = puntos;
    c->Font->Color = color;
    c->Font->Style = negrita ? TFontStyles{fsBold} : TFontStyles{};
}

// The footer picture: a fixed 298 x 37 strip of grey shades, made once.
TBitmap* Imagen_Pie()
{
    // Built at the first call and kept until the program ends; callers borrow the pointer and must
    // not delete it.
    static std::unique_ptr<TBitmap> pie = [] {
        auto b = std::make_unique<TBitmap>();
        b->SetSize(298, 37);
        TCanvas* c = b->Canvas();
        for (int x = 0; x < 298; ++x) {
            // The shade rises from 96 at x = 0 to 223 at x = 297, where 297 * 128 / 298 is 127 in
            // whole numbers.
            const int g = 96 + x * 128 / 298;
            c->Pen->Color = RGB(g, g, g);
            c->MoveTo(x, 0);
            c->LineTo(x, 37);
        }
        c->Pen->Color = RGB(64, 64, 64);
        for (int y : {4, 32}) {
            c->MoveTo(8, y);
            c->LineTo(290, y);
        }
        return b;
    }();
    return pie.get();
}

} // namespace

Formato_Pagina Calcular_Formato_Pagina(int dpiX, int dpiY, int ancho, int alto, int offsetX, int offsetY)
{
    Formato_Pagina f;
    f.AltoPagina = alto;
    f.AnchoPagina = ancho;
    f.PuntosMMX = dpiX * Puntos_Por_MM;
    f.PuntosMMY = dpiY * Puntos_Por_MM;
    // A resolution of 0 gives a margin of 0 instead of a division by zero.
    f.MargenX = dpiX > 0 ? std::ceil(float(offsetX * 25.4f / dpiX)) : 0;
    f.MargenY = dpiY > 0 ? std::ceil(float(offsetY * 25.4f / dpiY)) : 0;
    f.BordeDerecho = ancho - 2 * f.PuntosMMX;
    f.BordeInferior = alto - 4 * f.PuntosMMY;
    f.AnchoUtil = f.BordeDerecho - f.MargenX;
    f.IzquierdaCabecera = 2 * f.PuntosMMX + f.MargenX;
    f.ArribaCabecera = 2 * f.PuntosMMY + f.MargenY;
    f.DerechaLogo = 0.2f * f.AnchoUtil;
    f.AbajoLogo = (0.2f * f.AnchoUtil - f.MargenX) * 0.7f;
    f.IzquierdaEmpresa = f.PuntosMMX + f.DerechaLogo;
    f.ArribaEmpresa = f.PuntosMMY + f.ArribaCabecera;
    f.DerechaContenido = f.BordeDerecho - f.PuntosMMX;
    f.AbajoEmpresa = f.AbajoLogo;
    f.IzquierdaGrafica = std::ceil(2 * f.PuntosMMX + f.IzquierdaCabecera);
    // A whole number, so that each trace point covers the same count of pixels. At 600 dpi with no
    // offset, 153.6 * 23.65 + 95 is about 3727, which holds 512 seven times: Escala is 7, the
    // graph 3584 pixels wide and 2016 high, and a block 2611 high.
    f.Escala = int(std::floor(std::floor(153.6f * f.PuntosMMX + f.IzquierdaGrafica) / 512));
    f.DerechaGrafica = f.IzquierdaGrafica + 512.0f * f.Escala;
    f.AltoGrafica = 288.0f * f.Escala;
    f.PasoVertical = 64.0f * f.Escala;
    f.PasoHorizontal = 48.0f * f.Escala;
    f.AltoBloque = 85.0f * f.Escala + 288.0f * f.Escala;
    f.LimiteContenido = f.BordeInferior - 4 * f.PuntosMMY;
    f.LineaCabecera = f.PuntosMMY + f.AbajoEmpresa;
    f.LineaPie = f.PuntosMMY + f.LimiteContenido;
    f.XFecha = f.IzquierdaCabecera + f.PuntosMMX;
    f.XPagina = T(0.85f * f.AnchoUtil + f.MargenX);
    // Half of the picture's 37.8 mm lies left of the page's middle, which centres it.
    f.IzquierdaPie = float(ancho / 2) - 18.9f * f.PuntosMMX;
    f.ArribaPie = f.LimiteContenido + 15;
    f.DerechaPie = 37.8f * f.PuntosMMX + f.IzquierdaPie;
    f.AbajoPie = 4.6f * f.PuntosMMY + f.ArribaPie;
    return f;
}

// Asks the device for its metrics and leaves the arithmetic to the other overload, which needs no
// printer.
Formato_Pagina Calcular_Formato_Pagina(TPrinter* p)
{
    void* h = p->Handle;
    return Calcular_Formato_Pagina(GetDeviceCaps(h, LOGPIXELSX), GetDeviceCaps(h, LOGPIXELSY), p->PageWidth,
                                   p->PageHeight, GetDeviceCaps(h, PHYSICALOFFSETX), GetDeviceCaps(h, PHYSICALOFFSETY));
}

// A point is 1/72 inch, so 9 points at 600 dpi give 75 pixels. VCL allows negative font sizes,
// hence the absolute value. The result follows the current font, so callers set the font first.
int Alto_Letra_Impresora(TCanvas* c) { return std::abs(MulDiv(c->Font->Size, c->Dpi(), 72)); }

Datos_Cabecera Leer_Datos_Cabecera(const std::string& ficheroConfiguracion, const std::string& ficheroLogo)
{
    Datos_Cabecera d;
    TIniFile ini(ficheroConfiguracion);
    for (int i = 0; i < 5; ++i)
        d.Empresa[i] = ini.ReadString("DATOS EMPRESA", "Linea" + IntToStr(i + 1), "");
    for (int i = 0; i < 3; ++i)
        d.Instalador[i] = ini.ReadString("DATOS INSTALADOR", "Linea" + IntToStr(i + 1), "");
    d.Fichero_Logo = ficheroLogo;
    // Taken once here, so pages printed from the same data carry the same date.
    d.Fecha = TDateTime::Now();
    return d;
}

// The returned y depends on the geometry alone: the content starts at the same height with or
// without a logo or company lines.
int Imprimir_Cabecera_Pagina(TCanvas* c, const Formato_Pagina& f, const AnsiString& pagina, const Datos_Cabecera& d)
{
    const TRect logo(T(f.IzquierdaCabecera), T(f.ArribaCabecera), T(f.DerechaLogo), T(f.AbajoLogo));
    const TRect empresa(T(f.IzquierdaEmpresa), T(f.ArribaEmpresa), T(f.DerechaContenido), T(f.AbajoEmpresa));
    const TRect pie(T(f.IzquierdaPie), T(f.ArribaPie), T(f.DerechaPie), T(f.AbajoPie));

    c->Pen->Color = clBlack;
    c->Pen->Style = psSolid;
    c->Pen->Width = 14;
    // With a clear brush Rectangle draws just its outline and leaves the inside as it is.
    c->Brush->Style = bsClear;
    c->Rectangle(T(f.MargenX), T(f.MargenY), f.AnchoPagina, f.AltoPagina);
    c->Pen->Width = 6;
    for (float y : {f.LineaCabecera, f.LimiteContenido}) {
        c->MoveTo(T(f.MargenX), T(y));
        c->LineTo(T(f.AnchoPagina + f.MargenX), T(y));
    }
    if (!d.Fichero_Logo.empty() && std::filesystem::is_regular_file(d.Fichero_Logo)) {
        TPicture imagen;
        try {
            imagen.LoadFromFile(d.Fichero_Logo);
            c->StretchDraw(logo, imagen.Graphic());
        } catch (const Exception&) {
            // A logo that cannot be read is left out like a missing one.
        }
    }

    c->Pen->Width = 1;
    Fuente(c, 9);
    bool hayEmpresa = false;
    for (const AnsiString& l : d.Empresa)
        hayEmpresa = hayEmpresa || !l.IsEmpty();
    // One filled line is enough for the box, and empty lines among the five keep their row. At 600
    // dpi the rows are 75 + 20 = 95 pixels apart.
    if (hayEmpresa) {
        const int h = Alto_Letra_Impresora(c);
        c->Pen->Width = 2;
        c->Brush->Style = bsClear;
        c->Rectangle(empresa);
        for (int i = 0; i < 5; ++i)
            c->TextOut(T(5 * f.PuntosMMX + f.IzquierdaEmpresa), T(i * (h + 20) + f.ArribaEmpresa + 3 * f.PuntosMMY),
                       d.Empresa[i]);
    }

    c->Pen->Width = 1;
    Fuente(c, 8);
    // The quoted slashes are printed as they stand; unquoted, they would become the system's date
    // separator.
    c->TextOut(T(f.XFecha), T(f.LineaPie), FormatDateTime("dd'/'mm'/'yyyy", d.Fecha));
    c->TextOut(f.XPagina, T(f.LineaPie), pagina);
    c->StretchDraw(pie, Imagen_Pie());
    return T(3 * f.PuntosMMY + f.LineaCabecera);
}

// With y = 1000 at 600 dpi, h is 75: the title stands at 1000, the box runs from 1098 to 1375, its
// lines start at 1121, 1196 and 1271, and 1422 is returned.
int Imprimir_Datos_Instalador(TCanvas* c, int y, const Formato_Pagina& f, const AnsiString& titulo,
                              const Datos_Cabecera& d)
{
    Fuente(c, 9);
    const int h = Alto_Letra_Impresora(c);
    const int izquierda = T(f.IzquierdaCabecera + f.PuntosMMX);
    const int arriba = T(y + h + f.PuntosMMY);
    const int abajo = y + 5 * h;
    if (d.Instalador[0].IsEmpty() && d.Instalador[1].IsEmpty() && d.Instalador[2].IsEmpty())
        return y;
    Fuente(c, 9, true);
    c->TextOut(izquierda, y, titulo);
    Fuente(c, 9);
    c->Brush->Style = bsClear;
    c->Rectangle(izquierda, arriba, T(f.DerechaContenido), abajo);
    for (int i = 0; i < 3; ++i)
        c->TextOut(T(izquierda + 5 * f.PuntosMMX), T(i * h + arriba + f.PuntosMMY), d.Instalador[i]);
    return T(abajo + 2 * f.PuntosMMY);
}

int Imprimir_Linea_Etiqueta(TCanvas* c, const Formato_Pagina& f, const AnsiString& valor, int y,
                            const AnsiString& etiqueta, const AnsiString& segunda)
{
    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    Fuente(c, 8);
    const int h = Alto_Letra_Impresora(c);
    const int x = T(f.PuntosMMX + f.IzquierdaCabecera);
    c->TextOut(x, T(y + 3 * f.PuntosMMY), etiqueta + ": " + valor);
    c->TextOut(x, T(h + y + 3 * f.PuntosMMY), segunda);
    // Room for the second line is counted even when `segunda` is empty. At 600 dpi h is 67, so y
    // moves on by about 252 pixels.
    return T(2 * h + y + 3 * f.PuntosMMY + 2 * f.PuntosMMY);
}

// Each bar is about 2 mm wide; the right one starts at DerechaContenido. The pen is grey too, so
// that no black outline shows. It goes back to black at the end, but the brush stays solid grey
// for whatever is drawn next.
void Imprimir_Barras_Laterales(TCanvas* c, const Formato_Pagina& f, int arriba, int abajo)
{
    c->Brush->Color = Gris_Barra;
    c->Brush->Style = bsSolid;
    c->Pen->Color = Gris_Barra;
    const int x1 = T(f.IzquierdaCabecera + f.PuntosMMX);
    c->Rectangle(T(f.MargenX + f.PuntosMMX), arriba, x1, abajo);
    c->Rectangle(T(x1 + (f.DerechaContenido - f.IzquierdaCabecera - f.PuntosMMX)), arriba,
                 T(f.BordeDerecho + f.PuntosMMX), abajo);
    c->Pen->Color = clBlack;
}

void Imprimir_Barra_Inferior(TCanvas* c, const Formato_Pagina& f, int y)
{
    if (y >= f.LimiteContenido)
        return;
    c->Brush->Color = Gris_Barra;
    c->Brush->Style = bsSolid;
    c->Pen->Color = Gris_Barra;
    // The bar is 5 mm high unless it would cross the content limit; then it ends 1 mm above it. At
    // 600 dpi with the limit at 6810, a bar from y = 6750 would reach 6868 and is cut at 6786.
    const int abajo = y + 5 * f.PuntosMMY > f.LimiteContenido ? T(f.LimiteContenido - f.PuntosMMY)
                                                              : T(y + 5 * f.PuntosMMY);
    c->Rectangle(T(f.MargenX + f.PuntosMMX), y, T(f.BordeDerecho + f.PuntosMMX), abajo);
    c->Pen->Color = clBlack;
}
