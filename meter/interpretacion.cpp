/*
 * Builds the display texts of one measurement slot in an order that matters. The tuning kind gives
 * the first frequency, channel and plan texts; the unit then supplies the measurement notes and
 * the offset for the value. The measurement type name and digital flag come next, since the value
 * text and the channel lookup depend on them. The band is found last, from the finished frequency
 * text.
 */
#include "meter/interpretacion.h"

#include <array>

#include "meter/informacion_canal.h"
#include "meter/textos_medida.h"
#include "platform/vcl/sysutils.h"
#include "tables/tablas_referencia.h"

namespace {

AnsiString N(double x) { return FloatToStr(x); }
AnsiString U(std::uint16_t w) { return IntToStr(w); }

// Entry i of a parameter list, or its last entry beyond it.
AnsiString L(const Lista_Cadenas Textos_Parametros_Digitales::*lista, int i)
{
    const auto& p = Tablas().Parametros_Digitales;
    // Without the parameter tables the texts come out empty, but the labels put before them by the
    // callers remain.
    if (!p)
        return "";
    const Lista_Cadenas& l = (*p).*lista;
    if (l.empty())
        return "";
    return i < int(l.size()) ? l[std::size_t(i)] : l.back();
}

// The QAM constellation: "AUTO" (the last entry) for 0 and above 6.
AnsiString Q(int p)
{
    using T = Textos_Parametros_Digitales;
    // 99 stands for an index beyond the list, which makes L return its last entry; 1 to 6 are used
    // as direct indexes.
    return p == 0 || p > 6 ? L(&T::Textos_Modulacion_QAM, 99) : L(&T::Textos_Modulacion_QAM, p);
}

struct Tipo {
    AnsiString medida;
    std::int32_t digital = 0;
    AnsiString p[4];
};

// Type name, digital flag and parameter texts of a slot. `nota1` and `nota2`
// are the measurement note of a field-strength level.
Tipo Texto_Tipo(const Medida_Medidor& m, const AnsiString& nota1, const AnsiString& nota2)
{
    using T = Textos_Parametros_Digitales;
    const int p0 = m.Parametros[0], p1 = m.Parametros[1], p2 = m.Parametros[2], p3 = m.Parametros[3];
    // Reference frequencies use the same step as the tuning value: 0.05 for terrestrial kinds and
    // 0.1 for satellite ones, so 9500 reads as 475 or 950.
    const double s = m.TipoSintonia() == Sintonia_Frecuencia_Terrestre || m.TipoSintonia() == Sintonia_Canal_Terrestre
                         ? 0.05
                         : 0.1;
    // A parameter without content is a single blank in some types and an empty text in others. The
    // list is read back, so the two must not be merged.
    const AnsiString b = " ";
    // The labels are arguments because their spacing and wording differ by type: "N. Portadoras="
    // for 10 and 20, "N.Portadoras=" for 13.
    auto cofdm = [&](const char* portadoras, const char* guarda, const char* inversion) {
        return std::array<AnsiString, 4>{
            portadoras + L(&T::Textos_Portadoras_COFDM, p0), guarda + L(&T::Textos_Intervalo_Guarda, p1),
            inversion + L(&T::Textos_Inversion_COFDM, p2), "Offset=" + L(&T::Textos_Offset_COFDM, p3)};
    };
    auto qpsk = [&] {
        return std::array<AnsiString, 4>{"V.Simbolo=" + U(m.W0()), "Inv.Espectro=" + L(&T::Textos_Inversion_QPSK, p2),
                                         "Code Rate=" + L(&T::Textos_Code_Rate, p3), ""};
    };
    auto con = [](const char* medida, std::int32_t digital, std::array<AnsiString, 4> p) {
        return Tipo{medida, digital, {p[0], p[1], p[2], p[3]}};
    };
    switch (m.TipoMedida) {
    case 1:
    case 8:
        return con("Nivel", 0, {nota1, nota2, b, b});
    case 2:
        return con("V/A", 0, {"Portadora sonido=" + N(m.W0() * 0.01), b, b, b});
    case 3:
        return con("C/N auto", 0, {b, b, b, b});
    case 4:
        return con("C/N ref", 0, {"Frec. ref.=" + N(m.W0() * s), b, b, b});
    case 5:
        // A zero bandwidth leaves a blank instead of "BW=0"; a W0 of 80 gives "BW=8". The notes
        // move one place down to make room.
        return con("Potencia", 1, {m.W0() == 0 ? b : "BW=" + N(m.W0() * 0.1), nota1, nota2, b});
    case 6:
        return con("C/N auto", 1, {"BW=" + N(m.W0() * 0.1), b, b, b});
    case 7:
        // The reference frequency is in W1 here, as W0 holds the bandwidth; in type 4 it is in W0.
        return con("C/N ref.", 1, {"Frec. ref.=" + N(m.W1() * s), "BW=" + N(m.W0() * 0.1), b, b});
    case 9:
        return con("BER NICAM", 0, {b, "", "", ""});
    case 10:
        return con("BER COFDM", 1, cofdm("N. Portadoras=", "Int. Guarda=", "Inv. Espec="));
    case 11:
        return con("BER QAM", 1,
                   {"V.Simbolo=" + U(m.W0()), "Modulacion=" + Q(p3), "Inv. Espec=" + L(&T::Textos_Inversion_QAM, p2), ""});
    case 12:
        return con("BER QPSK", 1, qpsk());
    case 13:
        return con("MER COFDM", 1, cofdm("N.Portadoras=", "Int.Guarda=", "Inv.Espectro="));
    case 14:
        return con("MER QPSK", 1, qpsk());
    case 15:
        return con("Radio FM", 0, {b, "", "", ""});
    case 16:
        // The modulation place stays empty, unlike in type 11, so that the inversion keeps its
        // position.
        return con("MER QAM", 1, {"V.Simbolo=" + U(m.W0()), "", "Inv.Espectro=" + L(&T::Textos_Inversion_QAM, p2), ""});
    // DAB plan entries are block centres already, so these take the plan's own frequency.
    case 17:
        return con("BER DAB", 0, {b, "", "", ""});
    case 18:
        return con("S/N DAB", 0, {b, "", "", ""});
    case 20:
        return con("vBER COFDM", 1, cofdm("N. Portadoras=", "Int. Guarda=", "Inv. Espec="));
    case 21:
        return con("vBER QPSK", 1, qpsk());
    case 30:
        return con("DVB-S2", 1, {"V.Simbolo=" + U(m.W0()), "", "", ""});
    case 31:
        return con("MER", 1, {"V.Simbolo=" + U(m.W0()), "", "", ""});
    default:
        // An unlisted type still gives a complete row, with "?" as its name.
        return con("?", 0, {b, "", "", ""});
    }
}

struct Banda {
    double desde, hasta; // desde < f <= hasta
    const char* nombre;
};
// Searched in order, and the first match wins: 106 lies in both the FM and the lower S band and
// gives FM. The gaps between 87 and 87.5 and between 300 and 302 belong to no band.
constexpr Banda Bandas[] = {
    {47, 68, "Banda I"},
    {68, 87, "Sub Banda"},
    {87.5, 108, "Radio FM -Banda II"},
    {104, 174, "Banda S Baja"},
    {174, 230, "Banda III"},
    {230, 300, "Banda S Alta"},
    {302, 470, "Hiperbanda"},
    {470, 606, "Banda IV UHF"},
    {606, 862, "Banda V UHF"},
};

} // namespace

AnsiString Texto_Banda(const AnsiString& frecuencia, const AnsiString& plan)
{
    double f = 0;
    // Tested before the plan, so a DAB channel without a known frequency gives "-" and not "DAB".
    if (!TryStrToFloat(frecuencia, f))
        return "-";
    if (plan == "DAB T")
        return "DAB";
    for (const Banda& b : Bandas)
        if (f > b.desde && f <= b.hasta)
            return b.nombre;
    return "";
}

Datos Interpretar_Datos(const Registro& r, int indice)
{
    const Medida_Medidor& m = r.Medidas[indice];
    Datos d;
    const int kind = m.TipoSintonia();
    d.Satelite = kind == Sintonia_Frecuencia_Satelite || kind == Sintonia_Canal_Satelite ? 1 : 0;
    if (kind == Sintonia_Frecuencia_Terrestre || kind == Sintonia_Frecuencia_Satelite) {
        // A terrestrial value of 9510 becomes 475.5; satellite values are written with one fixed
        // decimal, so 12000 becomes "1200.0".
        d.TextoFrecuencia = kind == Sintonia_Frecuencia_Terrestre ? N(m.ValorSintonia * 0.05)
                                                                  : FormatFloat("0.0", m.ValorSintonia * 0.1);
        d.TextoCanal = "-";
        d.TextoPlan = "-";
    } else {
        d.TextoFrecuencia = "-";
        d.TextoCanal = Texto_Campo(m.Canal);
        d.TextoPlan = Texto_Campo(m.Plan);
    }

    Unidad_Medida unidad = Unidad_Texto(m);
    d.TextoUnidad = unidad.Texto;
    // Only this unit brings the two notes; other units put blanks in their place.
    const bool campo = unidad.Texto == "dBuV/m";
    Tipo t = Texto_Tipo(m, campo ? "Medida para RQA38" : " ", campo ? "y 100m de cable KX90" : " ");
    d.TextoMedida = t.medida;
    d.Digital = t.digital;
    for (int i = 0; i < 4; ++i)
        d.TextoParametro[i] = t.p[i];
    // Takes the type name as an argument, so TextoMedida must be filled before this call.
    d.TextoValor = Texto_Valor(r, indice, d.TextoMedida, unidad.Offset);

    if (kind == Sintonia_Canal_Terrestre) {
        // Digital types ask for the channel centre and the others for the vision carrier.
        d.TextoFrecuencia = Frecuencia_Canal_Terrestre(d.TextoCanal, d.Digital, d.TextoPlan);
        // The sound carrier lies W0 x 0.01 MHz above the vision carrier; a channel
        // the tables do not hold keeps its "-".
        double portadora = 0;
        // V/A is not digital, so the text just looked up is the vision carrier: 471.25 with a W0
        // of 550 becomes 476.75.
        if (d.TextoMedida == "V/A" && TryStrToFloat(d.TextoFrecuencia, portadora))
            d.TextoFrecuencia = FormatFloat("0.00", portadora + m.W0() * 0.01);
    } else if (kind == Sintonia_Canal_Satelite) {
        d.TextoFrecuencia = Frecuencia_Canal_Satelite(d.TextoCanal, d.TextoPlan);
    }
    // Must follow the lookups above, which replace the "-" of channel tuning. Satellite
    // frequencies above 862 match no range and give an empty band.
    d.TextoBanda = Texto_Banda(d.TextoFrecuencia, d.TextoPlan);
    d.Color = m.Color;
    return d;
}
