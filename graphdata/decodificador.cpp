/*
 * Turns one stored capture into a filled DatosGrafica record: texts, four rows of 512 points, and
 * positions for symbols and marks. InterpretarDatos runs a chain of helpers that share a Contexto,
 * with working values such as tuning unit, band and range, and the record being built. Helpers
 * read what earlier ones left, so order matters: unit and range come before the point rows, the
 * rows before the clipping to the band, and the clipping before the symbols. The decode also
 * writes outside its result, into the capture's unit byte, the graph's Vista and the global
 * Limites_Marcador.
 */
#include "graphdata/decodificador.h"

#include <cmath>

#include "meter/codec.h"
#include "platform/vcl/sysutils.h"
#include "tables/tablas_referencia.h"

// Rewritten by Limites on each decode of a graph; decoding a null graph leaves the previous values
// here.
std::int32_t Limites_Marcador[2] = {0, Puntos_Traza - 1};
const std::uint16_t Frecuencias_Banda_SCR[8] = {1680, 1420, 2040, 1210, 1680, 1420, 2040, 1210};

namespace {

constexpr int Ultimo = Puntos_Traza - 1;
constexpr int Centro = 256;
// A span field with this value marks a sweep of the full band and is not a width in MHz, so
// Span_y_Unidad, Rango and Indice test Completo() before they use the field as a width.
constexpr std::uint16_t Span_Completo = 4095;

AnsiString Dos_Cifras(int v) { return v < 10 ? "0" + IntToStr(v) : IntToStr(v); }

// What the kind byte says of the band, and the decode's working values.
struct Contexto {
    const Captura_Grafica& c;
    bool hold;
    double q = 0.05;           // MHz per tuning unit
    bool conBanda = false;     // kinds outside the table have no band to clip to
    double bandaInferior = 0, bandaSuperior = 0;
    double fc = 0, f0 = 0, f1 = 0; // centre and unclipped range
    bool bordes = false;       // channel edges remembered for the bandwidth marks
    double bordeSuperior = 0, bordeInferior = 0;

    bool Completo() const { return c.Span == Span_Completo; }
    double fq(double x) const { return x * q; }
};

// Samples count downwards from the reference level, 0.312 to a step: with reference 80, sample 100
// gives 80 - 31.2 = 48.8.
double Nivel(const Captura_Grafica& c, std::uint8_t muestra) { return c.NivelReferencia - muestra * 60 * 0.0052; }

// The low nibble of the kind byte picks the band. A kind in neither list returns early with the
// default unit of 0.05 and conBanda false, so Limites clips nothing for it.
void Banda_y_Frecuencia(Grafica& g, Contexto& k, DatosGrafica& d)
{
    const Captura_Grafica& c = g.Captura;
    const int lo = c.Tipo & 0x0F;
    const int hi = c.Tipo >> 4;
    const bool satelite = lo == 0 || lo == 2 || lo == 8 || lo == 10;
    const bool terrestre = lo == 1 || lo == 3 || lo == 9 || lo == 11;
    const bool porCanal = lo >= 8;
    if (!satelite && !terrestre) {
        d.TextoFrecuencia = IntToStr(c.Sintonia);
        if (lo >= 4 && lo <= 7)
            d.TextoCanal = "-";
        return;
    }
    k.conBanda = true;
    k.q = satelite ? 0.1 : 0.05;
    d.Satelite = satelite ? 1 : 0;
    k.bandaInferior = satelite ? 950 : 5;
    k.bandaSuperior = satelite ? 2150 : 950;
    // The same tuning number means different frequencies in the two bands: 12000 is 1200 MHz for
    // satellite and 600 MHz for terrestrial.
    const double f = c.Sintonia * k.q;
    if (porCanal) {
        d.TextoFrecuencia = FloatToStr(f);
        d.TextoPlan = Texto_Campo(c.Plan, sizeof c.Plan);
        d.TextoCanal = Texto_Campo(c.Canal, sizeof c.Canal);
    } else {
        d.TextoFrecuencia = FormatFloat(satelite ? "0.0" : "0.00", f);
        d.TextoCanal = "-";
    }
    // Bit 0 of the high nibble flags SCR and the next three bits hold the user band plus one. Kind
    // 0x70 has high nibble 7, so the flag is set, the bits give 3, and the band is 2 with 2040
    // from the table.
    d.SCR = satelite ? std::uint8_t(hi & 1) : 0;
    d.TextoSCR = " ";
    d.TextoBandaSCR = " ";
    if (d.SCR) {
        g.Vista = "SCR";
        const int banda = ((hi >> 1) & 7) - 1;
        if (banda < 0) {
            d.TextoSCR = "SCR ?"; // user band bits 0 name no band
        } else {
            d.TextoSCR = "SCR " + IntToStr(banda);
            d.TextoBandaSCR = " - " + IntToStr(Frecuencias_Banda_SCR[banda]);
        }
    }
}

void Span_y_Unidad(Grafica& g, const Contexto& k, DatosGrafica& d, const Tablas_Referencia& t)
{
    Captura_Grafica& c = g.Captura;
    d.TextoRBW = c.Filtro < t.Nombres_Filtros.size() ? t.Nombres_Filtros[c.Filtro] : AnsiString("?");
    if (k.Completo()) {
        d.TextoSpan = "FULL SPAN";
        // These full-span widths appear again in Indice and, halved, in Rango; the three must
        // agree or symbols drift away from the trace. Satellite gives 1200 / 512 = 2.34375 MHz a
        // point.
        d.PasoFrecuencia = (d.Satelite ? 1200.0 : 945.0) / Puntos_Traza;
    } else {
        d.TextoSpan = IntToStr(c.Span) + " MHz";
        d.PasoFrecuencia = c.Span / double(Puntos_Traza);
    }
    // Must come before the two lookups below, whose arrays have three entries.
    if (c.Unidad > 2)
        c.Unidad = 0;
    static const char* const textos[] = {"dBuV", "dBmV", "dBm"};
    static const double offsets[] = {0, -60, -108.7};
    d.TextoUnidad = textos[c.Unidad];
    d.OffsetUnidad = offsets[c.Unidad];
    d.TextoCero = "0";
    d.TextoNivelReferencia = IntToStr(c.NivelReferencia);
}

// Texts and values of the attached measurement; the auxiliary frequency (in
// tuning units) of the kinds that have one, else -1.
int Medida(const Contexto& k, DatosGrafica& d, const AnsiString& textoNivel)
{
    // The slots of Valores change meaning with the measurement kind: frequencies are in tuning
    // units, while levels, ratios and bandwidths are in tenths, so 653 reads as 65.3.
    const std::uint16_t* v = k.c.Valores;
    auto fq = [&k](double x) { return FloatToStr(k.fq(x)); };
    auto db = [](double x) { return FloatToStr(x * 0.1); };
    auto f1 = [](double x) { return FormatFloat("0.0", x * 0.1); };
    AnsiString* tv = d.TextoValor;
    auto relacion = [&d](double a, double b) {
        d.Valor[0] = a * 0.1;
        d.Valor[2] = b * 0.1;
    };
    switch (k.c.TipoMedida) {
    case 0:
        d.TextoMedida = "Marca";
        tv[0] = fq(v[0]);
        // A second frequency of 0 means the second marker is unused, so its level slot is ignored
        // too; Simbolos makes the same test.
        tv[1] = v[1] ? fq(v[1]) : AnsiString("0");
        tv[2] = db(v[2]);
        tv[3] = v[1] ? db(v[3]) : AnsiString("0");
        return -1;
    case 1:
        d.TextoMedida = textoNivel;
        tv[0] = "0", tv[1] = "0", tv[2] = db(v[1]), tv[3] = "0";
        d.Valor[0] = v[1] * 0.1;
        return -1;
    case 2:
    case 4:
        d.TextoMedida = k.c.TipoMedida == 2 ? "V/A" : "C/N";
        tv[0] = "0", tv[1] = fq(v[0]);
        tv[2] = k.c.TipoMedida == 2 ? db(v[1]) : f1(v[1]);
        tv[3] = f1(v[2]);
        relacion(v[1], v[2]);
        // Valor[0] is a level and Valor[2] a ratio, so their difference is the level at the
        // auxiliary frequency: 65.3 with a ratio of 12.3 gives 53.0.
        d.Valor[1] = std::fabs(d.Valor[0] - d.Valor[2]);
        return v[0];
    case 3:
        d.TextoMedida = "C/N AUTO";
        tv[0] = "0", tv[1] = "0", tv[2] = db(v[1]), tv[3] = f1(v[2]);
        relacion(v[1], v[2]);
        return -1;
    case 5:
        d.TextoMedida = "PW Dig.";
        // Kinds 5 to 7 keep the channel bandwidth in slot 0. Marcas_Ancho parses this text back
        // into a number, so it must stay a bare number with no unit.
        tv[0] = db(v[0]), tv[1] = "0", tv[2] = db(v[2]), tv[3] = "0";
        return -1;
    case 6:
        d.TextoMedida = "C/N AUTO";
        tv[0] = db(v[0]), tv[1] = "0", tv[2] = f1(v[2]), tv[3] = f1(v[3]);
        relacion(v[2], v[3]);
        return -1;
    case 7:
        d.TextoMedida = "C/N";
        tv[0] = db(v[0]), tv[1] = fq(v[1]), tv[2] = f1(v[2]), tv[3] = f1(v[3]);
        relacion(v[2], v[3]);
        d.Valor[1] = std::fabs(d.Valor[0] - d.Valor[2]);
        return v[1];
    default:
        d.TextoMedida = "?";
        return -1;
    }
}

// Needs the text from Medida and the centre from Rango. When the channel fits inside the span only
// its edges are stored, because the point grid used to place them does not exist yet;
// InterpretarDatos turns them into positions after Puntos.
void Marcas_Ancho(Contexto& k, DatosGrafica& d)
{
    d.PosicionMarca[0] = d.PosicionMarca[1] = Sin_Posicion;
    if (k.c.TipoMedida < 5 || k.c.TipoMedida > 7)
        return; // a kind without a channel bandwidth gets no marks
    const double bw = StrToFloat(d.TextoValor[0]);
    if (k.Completo() || k.c.Span > bw) {
        k.bordes = true;
        k.bordeSuperior = k.fc + bw / 2;
        k.bordeInferior = k.fc - bw / 2;
    } else if (k.c.Span == bw) {
        d.PosicionMarca[0] = 0;
        d.PosicionMarca[1] = Ultimo;
    } else {
        d.PosicionMarca[0] = d.PosicionMarca[1] = Canal_Mas_Ancho;
    }
}

// Works out the range before any clipping: satellite tuning 12000 with a span of 100 gives a
// centre of 1200 and a range of 1150 to 1250. f0 may lie below the band and f1 above it.
void Rango(Contexto& k, const DatosGrafica& d)
{
    k.fc = k.c.Sintonia * k.q;
    const double mitad = k.Completo() ? (d.Satelite ? 600 : 472.5) : k.c.Span / 2.0;
    k.f0 = k.fc - mitad;
    k.f1 = k.fc + mitad;
}

// Rounds to the nearest tenth, but returns exact tenths and exact halves unchanged: 950.27 becomes
// 950.3 and 950.22 becomes 950.2, while 950.25 stays as it is.
double Redondear_Decima(double suma)
{
    const double x = suma * 10;
    const double f = x - std::floor(x);
    if (f > 0.5)
        return (std::floor(x) + 1) * 0.1;
    if (f > 0 && f < 0.5)
        return std::floor(x) * 0.1;
    return suma;
}

// Fills the four rows. The marker row moves in steps of PasoMarcador, which can be wider than one
// point, and the level rows follow it, so points that share a marker frequency also share their
// levels.
void Puntos(const Contexto& k, const Grafica& g, DatosGrafica& d)
{
    const Captura_Grafica& c = k.c;
    double* exacta = d.Puntos[0];
    double* marcador = d.Puntos[1];
    double* traza = d.Puntos[2];
    double* hold = d.Puntos[3];
    double suma = k.f0;
    exacta[0] = k.f0;
    for (int i = 1; i < Puntos_Traza; ++i) {
        // The running sum itself is kept unrounded; rounding it would add up an error over 511
        // steps.
        suma += d.PasoFrecuencia;
        exacta[i] = Redondear_Decima(suma);
    }
    auto propios = [&](int i) {
        traza[i] = Nivel(c, c.Traza[i]);
        if (k.hold)
            hold[i] = Nivel(c, g.TrazaHold[i]);
    };
    for (int i = 0; i < Puntos_Traza; ++i) {
        // The first, centre and last points are pinned to f0, fc and f1 whatever the step is, and
        // take their own samples. After the centre the marker walks on from fc.
        if (i == 0 || i == Centro || i == Ultimo) {
            marcador[i] = i == 0 ? k.f0 : i == Centro ? k.fc : k.f1;
            propios(i);
            // Kinds 1 to 4 show their measured level at the centre in place of the sample; Medida
            // must have set Valor[0] by now.
            if (i == Centro && c.TipoMedida >= 1 && c.TipoMedida <= 4)
                traza[i] = d.Valor[0];
            continue;
        }
        // With span 50 the step is 0.25 and a point is about 0.098 MHz. From 1150, point 1
        // (1150.1) is nearer to 1150 and repeats point 0; point 2 (1150.2) is nearer to 1150.25,
        // so the marker moves and the point takes its own sample.
        marcador[i] = compara(d.PasoMarcador, marcador[i - 1], exacta[i]);
        if (marcador[i] == marcador[i - 1]) {
            traza[i] = traza[i - 1];
            hold[i] = hold[i - 1];
        } else {
            propios(i);
        }
    }
}

// Runs after Puntos because it searches the marker row and then rewrites its ends. With a
// satellite range of 900 to 1100, the first point at or above 950 becomes the lower limit and is
// set to exactly 950.
void Limites(const Contexto& k, DatosGrafica& d)
{
    double* marcador = d.Puntos[1];
    int primero = 0, ultimo = Ultimo;
    d.FrecuenciaInicial = k.f0;
    d.FrecuenciaFinal = k.f1;
    if (k.conBanda) {
        int i = 0;
        while (i < Puntos_Traza && marcador[i] < k.bandaInferior)
            ++i;
        int j = Ultimo;
        while (j >= 0 && marcador[j] > k.bandaSuperior)
            --j;
        if (i <= j) { // otherwise no point lies in the band: the whole trace
            primero = i;
            ultimo = j;
            if (primero != 0)
                marcador[primero] = k.bandaInferior;
            if (ultimo != Ultimo)
                marcador[ultimo] = k.bandaSuperior;
        }
        d.FrecuenciaInicial = std::fmax(k.f0, k.bandaInferior);
        d.FrecuenciaFinal = std::fmin(k.f1, k.bandaSuperior);
    }
    // The range goes both into the record, for views that keep their own, and into the global,
    // which the next decode overwrites.
    d.LimitesMarcador[0] = Limites_Marcador[0] = primero;
    d.LimitesMarcador[1] = Limites_Marcador[1] = ultimo;
}

// Point of a frequency on the plot, never past the last point.
int Indice(const Contexto& k, const DatosGrafica& d, double f)
{
    const double ancho = k.Completo() ? (d.Satelite ? 1200.0 : 945.0) : k.c.Span;
    // A span of 0 would divide by zero below; every frequency then falls on point 0.
    if (!(ancho > 0))
        return 0;
    // With f0 at 1150 and a width of 100, 1200 MHz gives 50 * 512 / 100 = point 256. Fractions of
    // a half or more round up.
    const double r = (f - k.f0) * Puntos_Traza / ancho;
    if (!(r > 0))
        return 0;
    if (r >= Ultimo)
        return Ultimo;
    const double entero = std::trunc(r);
    const int indice = int(entero) + (r - entero >= 0.5 ? 1 : 0);
    return indice > Ultimo ? Ultimo : indice;
}

// Symbol of a frequency: its point when it lies strictly inside (desde, hasta),
// else the end it lies beyond.
int Posicion(const Contexto& k, const DatosGrafica& d, double f, double desde, double hasta)
{
    if (f >= hasta)
        return Ultimo;
    if (f <= desde)
        return 0;
    return Indice(k, d, f);
}

// Places one marker of kind 0. A frequency outside the range yields only an end position and
// leaves rows and text untouched; inside it, the measured level replaces the plotted one, in the
// hold row if there is a hold trace and otherwise in the trace row.
int Simbolo_Marca(const Contexto& k, const Grafica& g, DatosGrafica& d, double f, double nivel, double desde,
                  double hasta, AnsiString& texto)
{
    const bool dentro = f > desde && f < hasta;
    const int p = Posicion(k, d, f, desde, hasta);
    if (!dentro)
        return p;
    // Must be set before the loop, so that at least this point matches the frequency and receives
    // the level.
    d.Puntos[1][p] = f;
    double* destino = k.hold ? d.Puntos[3] : d.Puntos[2];
    for (int i = 0; i < Puntos_Traza; ++i)
        if (std::fabs(d.Puntos[1][i] - f) <= 0.01)
            destino[i] = nivel;
    // In this view the text shows the trace row, which the loop above left alone because a hold
    // trace exists.
    if (k.hold && g.Vista == "sin")
        texto = FormatFloat("0.0", d.Puntos[2][p]);
    return p;
}

// Runs after Limites, since it uses the clipped range. Kind 0 has up to two free markers; the
// other kinds put the first symbol at the centre and add a second only for an auxiliary frequency.
void Simbolos(const Contexto& k, const Grafica& g, DatosGrafica& d, int auxiliar)
{
    const Captura_Grafica& c = k.c;
    const std::uint16_t* v = c.Valores;
    const bool sin = k.hold && g.Vista == "sin";
    const bool con = k.hold && g.Vista == "con";
    if (c.TipoMedida == 0) {
        d.PosicionSimbolo[0] = Simbolo_Marca(k, g, d, k.fq(v[0]), v[2] * 0.1, k.f0, k.f1, d.TextoValor[2]);
        d.PosicionSimbolo[1] = v[1] == 0 ? Sin_Posicion
                                         : Simbolo_Marca(k, g, d, k.fq(v[1]), v[3] * 0.1, d.FrecuenciaInicial,
                                                         d.FrecuenciaFinal, d.TextoValor[3]);
        return;
    }
    d.PosicionSimbolo[0] = Centro;
    d.PosicionSimbolo[1] = Sin_Posicion;
    if (auxiliar >= 0) {
        const double fa = k.fq(auxiliar);
        const int pa = Posicion(k, d, fa, d.FrecuenciaInicial, d.FrecuenciaFinal);
        d.PosicionSimbolo[1] = pa;
        d.Puntos[1][pa] = fa;
        // Kind 7 only needs the position; its values and level rows stay as they are.
        if (c.TipoMedida == 7)
            return;
        // The auxiliary level and the ratio are recomputed from the plotted trace, in the same
        // slots that Medida uses for them.
        if (sin) {
            d.Valor[0] = d.Puntos[2][Centro];
            d.TextoValor[2] = FormatFloat("0.0", d.Valor[0]);
            d.Valor[1] = d.Puntos[2][pa];
            d.Valor[2] = d.Valor[0] - d.Valor[1];
        } else if (con) {
            d.Puntos[3][Centro] = d.Valor[0];
            if (c.TipoMedida == 2)
                d.Puntos[3][pa] = d.Valor[1];
        }
    } else if (c.TipoMedida == 1) {
        if (sin) {
            d.Valor[0] = d.Puntos[2][Centro];
            d.TextoValor[2] = FormatFloat("0.0", d.Valor[0]);
        } else if (con) {
            d.Puntos[3][Centro] = d.Valor[0];
        }
    }
}

// Nearest point to a frequency by the exact grid, within 1.5 MHz; lowest index on a tie.
int Punto_Cercano(const DatosGrafica& d, double f)
{
    // Searches row 0, which no step after Puntos rewrites, so markers snapped to other frequencies
    // cannot shift the result. With no point closer than 1.5 MHz the answer remains Sin_Posicion.
    int mejor = Sin_Posicion;
    double distancia = 1.5;
    for (int i = 0; i < Puntos_Traza; ++i) {
        const double di = std::fabs(d.Puntos[0][i] - f);
        if (di < distancia) {
            distancia = di;
            mejor = i;
        }
    }
    return mejor;
}

} // namespace

AnsiString CalculaFecha(const Grafica* g)
{
    // The year holds two digits, so below 10 the missing zero comes from the prefix: 8 gives "200"
    // + "8", and 12 gives "20" + "12".
    const int anho = Convertir_BCD(g->Captura.Anho);
    return Dos_Cifras(Convertir_BCD(g->Captura.Dia)) + "/" + Dos_Cifras(Convertir_BCD(g->Captura.Mes)) + "/" +
           (anho < 10 ? "200" : "20") + IntToStr(anho);
}

AnsiString CalculaHora(const Grafica* g)
{
    return Dos_Cifras(Convertir_BCD(g->Captura.Hora)) + ":" + Dos_Cifras(Convertir_BCD(g->Captura.Minuto));
}

// Gives the marker step in MHz for the span. The listed steps are wider than one point: span 100
// steps by 0.5, while a point covers 100 / 512, about 0.195.
double calcular_datos_movimiento(const Grafica* g)
{
    switch (g->Captura.Span) {
    case 8: return 0.05;
    case 16: return 0.1;
    case 32: return 0.25;
    case 48: return 0.25;
    case 96: return 0.5;
    case 192: return 1.5;
    case 496: return 3.0;
    case 25: return 0.125;
    case 50: return 0.25;
    case 100: return 0.5;
    case 200: return 1.25;
    case 512: return 4.0;
    default: break;
    }
    const std::uint8_t tipo = g->Captura.Tipo;
    if ((g->Captura.Span == Span_Completo && tipo == 1) || tipo == 3 || tipo == 9 || tipo == 11)
        return 3.375;
    return 7.5;
}

double compara(double paso, double anterior, double exacta)
{
    const double candidato = anterior + paso;
    return std::fabs(candidato - exacta) < std::fabs(anterior - exacta) ? candidato : anterior;
}

void InterpretarDatos(Grafica* grafica, DatosGrafica& datos, const AnsiString& textoNivel,
                      const Tablas_Referencia& tablas)
{
    // Built in a fresh record and assigned at the end, so nothing from an earlier decode survives
    // in datos.
    DatosGrafica d;
    if (!grafica) { // a selection that resolves to no graph shows nothing
        datos = d;
        return;
    }
    Contexto k{grafica->Captura, grafica->TrazaHold != nullptr};
    // Comes first because it sets the tuning unit, the Satelite flag and the band that later steps
    // read, and may switch Vista to "SCR", which Simbolos then sees.
    Banda_y_Frecuencia(*grafica, k, d);
    Span_y_Unidad(*grafica, k, d, tablas);
    const int auxiliar = Medida(k, d, textoNivel);
    d.TextoFecha = CalculaFecha(grafica);
    d.TextoHora = CalculaHora(grafica);
    Rango(k, d);
    Marcas_Ancho(k, d);
    d.PasoMarcador = calcular_datos_movimiento(grafica);
    Puntos(k, *grafica, d);
    Limites(k, d);
    Simbolos(k, *grafica, d, auxiliar);
    // Done last, when the exact grid is filled; the upper edge goes to mark 0 and the lower edge
    // to mark 1.
    if (k.bordes) {
        d.PosicionMarca[0] = Punto_Cercano(d, k.bordeSuperior);
        d.PosicionMarca[1] = Punto_Cercano(d, k.bordeInferior);
    }
    datos = d;
}

void InterpretarDatos(Grafica* grafica, DatosGrafica& datos, const AnsiString& textoNivel)
{
    InterpretarDatos(grafica, datos, textoNivel, Tablas());
}
