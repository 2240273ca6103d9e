/*
 * Turns the raw numbers of a measurement slot into the unit and value texts shown to the user.
 * Unidad_Texto gives the unit and its level offset, which the caller passes on to Texto_Valor
 * together with the name of the measurement. Texto_Valor scales the raw value, adds the offset to
 * levels only, and then lets the name choose between a bound, a decoded error rate, "Unlock" or
 * the plain figure.
 */
#include "meter/textos_medida.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "tables/tablas_referencia.h"

namespace {

bool Es_Nivel(int tipo) { return tipo == 1 || tipo == 5 || tipo == 8 || tipo == 15; }

// Quality figures shown as a bound at and beyond their limits.
struct Limites {
    const char* medida;
    double bajo, alto;
    const char* textoBajo;
    const char* textoAlto;
};
constexpr Limites Tabla_Limites[] = {
    {"MER COFDM", 16, 28, "<16.0", ">28.0"},
    {"MER QAM", 18, 35, "<18.0", ">35.0"},
    {"MER QPSK", 6, 15, "<6.0", ">15.0"},
    {"S/N DAB", 5, 21, "<5.0", ">21.0"},
};

bool Es_BER(const AnsiString& medida)
{
    return medida == "BER COFDM" || medida == "BER QPSK" || medida == "BER QAM" || medida == "BER NICAM"
        || medida == "BER DAB";
}

// The code's digits: exponent first, then the mantissa ("823" is 2.3E-8).
AnsiString Texto_BER(const AnsiString& k)
{
    // Code 0 has no exponent or mantissa digits to pick out.
    if (k == "0")
        return "Unlock";
    return k.SubString(2, 1) + "." + k.SubString(3, 1) + "E-" + k.SubString(1, 1);
}

} // namespace

Unidad_Medida Unidad_Texto(const Medida_Medidor& m)
{
    switch (m.Unidad) {
    case 1:
        return {"dBmV", -60};
    case 2:
        return {"dBm", -108.7};
    case 3:
        if (m.TipoSintonia() == Sintonia_Frecuencia_Terrestre || m.TipoSintonia() == Sintonia_Canal_Terrestre)
            return {"dBuV/m", Compensar_Campo_Electrico(m.ValorSintonia * 0.05)};
        return {"dBuV", 0};
    default:
        return {"dBuV", 0};
    }
}

float Compensar_Campo_Electrico(double f)
{
    int indice;
    // 470 MHz gives entry 2, as 14 / 6 is cut to 2. From 852 MHz the division gives 66 or 67,
    // which the min holds at the last entry, 65. Entries are in tenths of a dB.
    if (f < 470)
        indice = 0;
    else if (f > 858)
        indice = 65;
    else
        indice = std::min(65, int((f - 456) / 6));
    const auto& factores = Tablas().Factores_Campo_Electrico;
    if (!factores)
        return 0;
    return float((*factores)[std::size_t(indice)] * 0.1);
}

AnsiString Texto_Valor(const Registro& r, int indice, const AnsiString& medida, double offset)
{
    const Medida_Medidor& m = r.Medidas[indice];
    double x = m.Valor * (m.TipoMedida == 30 || m.TipoMedida == 31 ? 0.03125 : 0.1);
    if (Es_Nivel(m.TipoMedida))
        x += offset;
    AnsiString texto = FormatFloat("0.0", x);
    // The limits are compared with the rounded figure, so a value that would print as a limit is
    // shown as its bound.
    const double v = StrToFloat(texto);

    for (const Limites& l : Tabla_Limites)
        if (medida == l.medida) {
            if (v <= l.bajo)
                return l.textoBajo;
            if (v >= l.alto)
                return l.textoAlto;
        }
    // Multiplying by ten undoes the 0.1 scale: raw 823 became 82.3 and is "823" again for
    // Texto_BER.
    if (Es_BER(medida))
        return Texto_BER(FloatToStr(v * 10));
    if (medida == "vBER COFDM" || medida == "vBER QPSK") {
        AnsiString k = FloatToStr(v * 10);
        // 800 and 500 are the fixed codes of Calculo_vBER; they must be caught here, or Texto_BER
        // would print them as 0.0E-8 and 0.0E-5.
        if (medida == "vBER COFDM" && k == "800")
            return "<1.0E-8";
        if (medida == "vBER QPSK" && k == "500")
            return "<5.0E-7";
        return Texto_BER(k);
    }
    if (medida == "DVB-S2") {
        const bool hay_mer = indice + 1 < r.NumMedidas;
        // The next slot's raw value counts in steps of 0.03125, so anything below 96 is under 3.0.
        if (!hay_mer || r.Medidas[indice + 1].Valor * 0.03125 < 3.0 || texto.SubString(1, 1) == "0")
            return "Unlock";
    }
    if (medida == "MER" && v < 3.0)
        return "<3.0";
    return texto;
}
