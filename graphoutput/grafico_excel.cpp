/*
 * Draws the chart sheet of one exported graph: a line chart over worksheet columns, with a title,
 * header boxes, an information band, and bars and symbols at positions on the trace.
 * Crear_Grafico_Excel first ties the source data to the chart, because the series it then formats
 * come from it. Shapes follow, and bars are placed by the plot's inner width divided by 512.
 * Grafico::Medir turns the decoded measurement into texts and colours and sets markers on the
 * series as it goes; its result fills the measurement boxes. Trace positions count from 0, while
 * series, points, charts and characters count from 1.
 */
#include "graphoutput/exportar_excel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/vcl/sysutils.h"

using namespace office;

namespace {

// Colours are 0x00BBGGRR like the palette's: 0xFF0000 is full blue, and 0xF0CAA6 holds blue F0,
// green CA and red A6.
constexpr int Azul = 0xFF0000;
constexpr int Negro = 0;
constexpr int Gris = 0x808080;
constexpr int Plata = 0xC0C0C0;
constexpr int Celeste = 0xF0CAA6;
// The series hold points 0..510 (rows 1 to 511).
constexpr int Ultimo_Punto_Serie = 510;

// Puts one line break between entries and none after the last. An empty entry keeps its break, and
// the character positions computed from line lengths rely on that.
AnsiString Unir(std::initializer_list<AnsiString> lineas)
{
    AnsiString t;
    bool primera = true;
    for (const AnsiString& l : lineas) {
        if (!primera)
            t += "\n";
        t += l;
        primera = false;
    }
    return t;
}

// Header lines: small grey centred text without a border.
void Formato_Letra_Pequena(ExcelShape& s, const AnsiString& texto)
{
    s.Characters().SetText(texto).SetFontSize(8).SetFontColor(Gris);
    s.SetHorizontalAlignment(2);
    s.SetLineTransparency(1);
}

// Where a rounded box of the band starts its text: below its corner, a sixth of
// its 60 points of height rounded away, (1 - 1/sqrt 2) of it inside.
constexpr double Margen_Esquina = 60.0 / 6 * (1 - 0.70710678);

// Boxes of the information band: no border and no fill of their own. The square
// ones start their text as low as the rounded ones, clear of the band's top edge.
ExcelShape& Caja(ExcelChart& grafico, int tipo, double izquierda, double arriba, const AnsiString& texto)
{
    ExcelShape& s = grafico.AddShape(tipo, izquierda, arriba, 130, 60);
    if (tipo == msoShapeRectangle)
        s.SetMarginTop(Margen_Esquina);
    s.Characters().SetText(texto).SetFontSize(10);
    s.SetLineTransparency(1);
    s.SetFillTransparency(1);
    return s;
}

// A filled strip as tall as the plot's inner area. `izquierda` is in chart coordinates, so callers
// add InsideLeft themselves. The plot's place is read at the call, so bars come after the plot
// area is set up.
void Barra(ExcelChart& grafico, double izquierda, double ancho, int color)
{
    const ExcelPlotArea& p = grafico.PlotArea();
    ExcelShape& s = grafico.AddShape(1, float(izquierda), p.InsideTop(), ancho, p.InsideHeight());
    s.SetLineColor(color);
    s.SetFillColor(color);
    s.SetFillTransparency(0);
}

// Colores[i] belongs to Lineas[i]. Colours not set stay 0, which is black, and an empty line means
// there is nothing to show.
struct Medida {
    AnsiString Titulo, Nivel;
    AnsiString Lineas[4];
    int Colores[4] = {};
};

// Keeps references only, so the chart, the decoded data, the graph and the texts must outlive it.
class Grafico {
public:
    Grafico(ExcelChart& c, bool hold, const DatosGrafica& dg, const Grafica& g, const Entorno_Excel& e)
        : c_(c), hold_(hold), dg_(dg), g_(g), e_(e) {}

    // A diamond (first) or triangle (second) on the trace at point p.
    void Simbolo(int p, bool primero, bool enHold, int fondo)
    {
        // The series end at point 510, so a mark at 511 gets no symbol although the trace has that
        // point.
        if (p < 0 || p > Ultimo_Punto_Serie)
            return;
        // Points counts from 1: trace point 256 is Points(257).
        ExcelPoint& pt = c_.SeriesCollection(enHold && holdVisible() ? 2 : 1).Points(p + 1);
        pt.SetMarkerStyle(primero ? xlMarkerStyleDiamond : xlMarkerStyleTriangle);
        pt.SetMarkerSize(10);
        pt.SetBorderColor(Negro);
        pt.SetMarkerBackgroundColor(fondo);
        pt.SetMarkerForegroundColor(Negro);
    }

    // Sets the markers in the same pass as it builds the texts, so it must run after the series
    // exist. Kind 0 describes one or two marks in up to four lines; kinds 1 to 7 give a title and
    // a level and, except for 1 and 5, value lines.
    Medida Medir()
    {
        Medida m;
        const int t = g_.Captura.TipoMedida;
        const double off = dg_.OffsetUnidad;
        const AnsiString* fijos = e_.TextosFijos;
        const auto* v = g_.Captura.Valores;
        // The auxiliary level in the graph's unit, as the graph window shows it.
        auto auxiliar = [&](int a, int b) {
            // Readings count tenths: 523 and 480 give 43 * 0.1 = 4.3 before the offset is added,
            // whichever comes first.
            return FormatFloat("0.0", std::abs(int(v[a]) - int(v[b])) * 0.1 + off) + " " + dg_.TextoUnidad;
        };
        if (t == 0) {
            for (int& c : m.Colores)
                c = e_.Paleta[12];
            m.Colores[2] = m.Colores[3] = Azul;
            // The second mark is set first: when both fall on one point the later call wins, and
            // the first mark's diamond stays.
            Simbolo(dg_.PosicionSimbolo[1], false, true, e_.Paleta[2]);
            Simbolo(dg_.PosicionSimbolo[0], true, true, e_.Paleta[1]);
            m.Lineas[0] = dg_.TextoValor[0] + " MHz";
            m.Lineas[1] = FormatFloat("0.0", NivelMarca(0) + off) + " " + dg_.TextoUnidad;
            if (dg_.TextoValor[1] != "0") {
                m.Lineas[2] = dg_.TextoValor[1] + " MHz";
                m.Lineas[3] = FormatFloat("0.0", NivelMarca(1) + off) + " " + dg_.TextoUnidad;
            }
            return m;
        }
        // Kinds past 7 carry no values to show.
        if (t > 7)
            return m;
        m.Nivel = FormatFloat("0.0", StrToFloat(dg_.TextoValor[2]) + off) + dg_.TextoUnidad;
        const AnsiString linea1 = dg_.TextoMedida + ": " + dg_.TextoValor[3] + " dB";
        if (t == 2 || t == 4 || t == 7) {
            Simbolo(dg_.PosicionSimbolo[1], false, true, Azul);
            m.Colores[0] = Azul;
            m.Lineas[0] = linea1;
            if (t == 2) {
                m.Titulo = fijos[1];
                m.Lineas[1] = e_.FrecVA + " " + dg_.TextoValor[1] + " MHz";
                m.Lineas[2] = e_.NivelVA + auxiliar(1, 2);
            } else {
                m.Titulo = t == 4 ? fijos[1] : AnsiString("Pw Dig.");
                m.Lineas[1] = e_.FrecCN + dg_.TextoValor[1] + " MHz";
                m.Lineas[2] = e_.NivelCN + (t == 4 ? auxiliar(1, 2) : auxiliar(3, 2));
            }
        } else if (t == 3 || t == 6) {
            m.Titulo = t == 3 ? fijos[1] : AnsiString("Pw. Dig");
            m.Colores[0] = Azul;
            m.Lineas[0] = linea1;
        } else {
            m.Titulo = t == 1 ? fijos[1] : AnsiString("Pw. Dig");
            m.Colores[0] = e_.Paleta[12];
        }
        // Kinds 1 to 7 put the diamond at the centre point. Only 2, 3 and 4 ask for the hold trace
        // here, while the triangle above asks for it in kind 7 too.
        Simbolo(256, true, t == 2 || t == 3 || t == 4, e_.Paleta[1]);
        return m;
    }

private:
    // Without `hold_` the chart has no second series, so the graph's own hold trace and view are
    // not enough to choose it.
    bool holdVisible() const { return hold_ && g_.TrazaHold && g_.Vista == "con"; }

    // Level at a mark: the trace's own when the hold trace is hidden, else the decoder's.
    double NivelMarca(int k) const
    {
        const int p = dg_.PosicionSimbolo[k];
        // The level comes without the unit offset, which the caller adds. A position outside the
        // trace would index past the row, so it falls back on the decoder's text.
        if (g_.TrazaHold && g_.Vista == "sin" && p >= 0 && p < Puntos_Traza)
            return dg_.Puntos[2][p];
        return StrToFloat(dg_.TextoValor[2 + k]);
    }

    ExcelChart& c_;
    bool hold_;
    const DatosGrafica& dg_;
    const Grafica& g_;
    const Entorno_Excel& e_;
};

void Cabecera_Grafico(ExcelChart& c, const Entorno_Excel& e)
{
    c.AddShape(1, 185, 0, 425, 47.5).SetFillTransparency(1);
    if (!e.Fichero_Logo.empty() && std::filesystem::is_regular_file(e.Fichero_Logo)) {
        // The frame goes in before the picture is read: an unreadable logo leaves an empty frame,
        // a missing file leaves none.
        c.AddShape(1, 0, 0, 64, 47.5);
        try {
            c.AddPicture(e.Fichero_Logo, true, true, 1, 1, 64, 45.5);
        } catch (const EOfficeError&) {
            // A logo that cannot be read is left out like a missing one.
        }
    }
    c.AddShape(1, 64, 0, 121, 47.5);
    for (int k = 0; k < 5; ++k)
        Formato_Letra_Pequena(c.AddShape(1, 66, 1 + 9 * k, 119, 9), e.Empresa[k]);
    c.AddShape(1, 610, 0, 185, 47.5);
    const double arriba[3] = {2.25, 16, 32};
    for (int k = 0; k < 3; ++k)
        Formato_Letra_Pequena(c.AddShape(1, 612, arriba[k], 183, 10), e.Instalador[k]);
}

} // namespace

void Crear_Grafico_Excel(ExcelWorkbook& libro, const ExcelWorksheet& /*hoja*/, const AnsiString& nombre,
                         const ExcelRange& datos, const ExcelRange& categorias, bool hold, const DatosGrafica& dg,
                         const Grafica& grafica, const LOG& log, const Entorno_Excel& e)
{
    const int n = libro.ChartCount();
    ExcelChart& c = n == 0 ? libro.AddChart() : libro.AddChart(libro.Charts(n));
    c.SetPageMargins(0, 0, 0, 0);
    ExcelPlotArea& plot = c.PlotArea();
    plot.SetTop(300);
    plot.SetHeight(450);
    plot.SetLeft(22);
    // Width of one trace point on the chart: an inner width of 720 gives 1.40625, which puts point
    // 256 at 360 from the inner left edge.
    const double s = int(plot.InsideWidth()) * (1.0 / 512);
    plot.SetInteriorColor(0xFFFFFF);
    c.SetChartType(xlLine);
    // The prefix takes 6 characters; with a name cut to 23 that makes 29 of the 31 Excel allows,
    // leaving two for the counter.
    c.SetName("GRAPH_" + nombre);
    // Each column becomes a series, so this precedes every SeriesCollection call. With `hold` the
    // range must span two columns, or there is no series 2 to format below.
    c.SetSourceData(datos, xlColumns);

    ExcelSeries& nivel = c.SeriesCollection(1);
    // The decoder's SCR flag, not the view's text: a graph may be named "SCR".
    nivel.SetBorderColor(dg.SCR ? Celeste : e.Paleta[10]);
    nivel.SetXValues(categorias);

    ExcelAxis& x = c.Axes(xlCategory);
    x.SetTickLabelPosition(2);
    x.SetTickLabelSpacing(64);
    x.SetTickMarkSpacing(64);
    x.SetBorderLineStyle(0);
    x.SetHasMajorGridlines(true);
    x.SetMajorGridlinesLineStyle(2);
    x.SetMajorGridlinesColor(Plata);
    // The offset's fraction is cut toward zero to keep whole limits: reference 70 and offset 1.9
    // give a top of 71 and a bottom of 11.
    const int tope = StrToInt(dg.TextoNivelReferencia) + int(std::trunc(dg.OffsetUnidad));
    ExcelAxis& y = c.Axes(xlValue);
    y.SetMaximumScale(tope);
    y.SetMinimumScale(tope - 60);
    y.SetMajorUnit(20);
    y.SetMinorUnit(1);
    y.SetHasMajorGridlines(true);
    y.SetMajorGridlinesLineStyle(2);
    y.SetMajorGridlinesColor(Plata);
    nivel.SetName("Main");

    c.SetHasTitle(true);
    ExcelChartTitle& titulo = c.ChartTitle();
    titulo.SetText(e.GroupBox3_Grafica + " " + grafica.Nombre + "\n" + e.GroupBox3_Grafica_cont + " " + log.Nombre);
    titulo.SetTop(0);
    titulo.SetFontSize(14);
    titulo.SetFontBold(true);
    if (hold) {
        ExcelSeries& h = c.SeriesCollection(2);
        h.SetName("Hold");
        h.SetBorderColor(e.Paleta[11]);
    }
    Cabecera_Grafico(c, e);

    // The band is added before its boxes: they have no fill, and a later shape lies above earlier
    // ones, so a band added last would cover their texts.
    ExcelShape& banda = c.AddShape(1, 0, 480, 795, 70);
    banda.SetFillColor(Plata);
    banda.SetFillTransparency(0);
    const AnsiString* f = e.TextosFijos;
    Caja(c, 5, 5, 484,
         Unir({f[3] + ": " + (dg.Satelite == 0 ? e.Terrestre : e.Satelite), f[4] + ": " + dg.TextoFrecuencia + " MHz",
               f[5] + ": " + FormatFloat("0.00", dg.FrecuenciaInicial) + " MHz",
               f[6] + ": " + FormatFloat("0.00", dg.FrecuenciaFinal) + " MHz"}));
    Caja(c, 5, 155, 484,
         Unir({f[11] + ": " + dg.TextoPlan, f[10] + ": " + dg.TextoCanal, f[7] + ": " + dg.TextoSpan,
               f[8] + ": " + dg.TextoRBW}));

    // Used as an index into the rows of Puntos, so a position outside the trace is pulled to its
    // nearest end.
    const int m = std::clamp(grafica.PosicionMarcador, 0, Puntos_Traza - 1);
    const AnsiString lm[4] = {
        e.Titulo_Marcador, f[0] + ": " + FormatFloat("0.00", dg.Puntos[1][m]) + " MHz",
        f[1] + ": " + FormatFloat("0.00", dg.Puntos[2][m] + dg.OffsetUnidad) + " " + dg.TextoUnidad,
        hold ? f[2] + ": " + FormatFloat("0.00", dg.Puntos[3][m] + dg.OffsetUnidad) + " " + dg.TextoUnidad
             : AnsiString()};
    ExcelShape& marcador = Caja(c, 5, 475, 484, Unir({lm[0], lm[1], lm[2], lm[3]}));
    const int L1 = lm[0].Length(), L2 = lm[1].Length(), L3 = lm[2].Length(), L4 = lm[3].Length();
    // Each run includes its line's break. With lengths 6, 10 and 8 the first two lines take
    // characters 1 to 18, the third 19 to 27, and the hold line starts at 28.
    marcador.Characters(1, L1 + L2 + 2).SetFontBold(true).SetFontColor(e.Paleta[13]);
    marcador.Characters(L1 + L2 + 3, L3 + 1).SetFontBold(true).SetFontColor(e.Paleta[10]);
    if (hold)
        marcador.Characters(L1 + L2 + L3 + 4, L4 + 1).SetFontColor(e.Paleta[11]).SetFontBold(true);

    Barra(c, plot.InsideLeft() + m * s, 1, e.Paleta[13]);
    const int* marca = dg.PosicionMarca;
    // One mark equal to Canal_Mas_Ancho is enough to leave out all band bars.
    if (marca[0] != Canal_Mas_Ancho && marca[1] != Canal_Mas_Ancho) {
        if (marca[0] == Sin_Posicion && marca[1] == Sin_Posicion) {
            // No band marks: one bar at the centre, as the graph window draws it.
            Barra(c, plot.InsideLeft() + 256 * s, 2, e.Paleta[12]);
        } else {
            for (int p : {marca[0], marca[1]})
                if (p >= 0 && p < Puntos_Traza)
                    Barra(c, plot.InsideLeft() + p * s, 2, e.Paleta[12]);
        }
    }

    Grafico g(c, hold, dg, grafica, e);
    const Medida med = g.Medir();
    c.SetHasLegend(false);
    const int t = grafica.Captura.TipoMedida;
    // Kind 0 joins all four lines even when the last two are empty. The other kinds show three
    // lines, or just the first when the second is empty.
    const AnsiString texto = t == 0 ? Unir({med.Lineas[0], med.Lineas[1], med.Lineas[2], med.Lineas[3]})
                             : med.Lineas[1].IsEmpty() ? med.Lineas[0]
                                                       : Unir({med.Lineas[0], med.Lineas[1], med.Lineas[2]});
    ExcelShape& medida = Caja(c, 1, 625, 484, texto);
    int inicio = 1;
    // `inicio` moves past each line and its break: lines of 9 and 8 characters take 1 to 10 and 11
    // to 19.
    for (int i = 0; i < (t == 0 ? 4 : 3); ++i) {
        const int largo = med.Lineas[i].Length() + 1;
        medida.Characters(inicio, largo).SetFontColor(med.Colores[i]);
        inicio += largo;
    }

    // For kind 0 and kinds past 7 the title and level are empty, so this box holds only the line
    // break.
    ExcelShape& nivelCaja = Caja(c, 1, 330, 485, med.Titulo + "\n" + med.Nivel);
    nivelCaja.Characters().SetFontBold(true).SetFontColor(e.Paleta[12]);
    nivelCaja.SetHorizontalAlignment(2);

    if (dg.Satelite == 1 && dg.SCR == 1)
        Caja(c, 1, 730, 484, dg.TextoSCR + dg.TextoBandaSCR);
}
