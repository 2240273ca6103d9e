/*
 * Turns measurement texts into marks: a text is read as a number where one is expected, held
 * against fixed limits and answered with an image index, or Marca_Ninguna when it gives no
 * verdict. Nothing is kept between calls.
 */
#include "ictwizard/tablas_limites.h"

#include <cmath>

#include "platform/vcl/sysutils.h"

bool Leer_Numero(const AnsiString& texto, double& valor)
{
    // An infinity or NaN counts as unreadable, so the comparisons that follow work on ordinary
    // numbers.
    return TryStrToFloat(texto, valor) && std::isfinite(valor);
}

static int Marca(bool pasa)
{
    return pasa ? Marca_Pasa : Marca_Falla;
}

int Marca_Nivel(Limite tipo, const AnsiString& valor)
{
    double v = 0;
    if (!Leer_Numero(valor, v))
        return Marca_Ninguna;
    switch (tipo) {
    case Limite::Salida_Amplificador: return Marca(v < 120);
    case Limite::Salida_FI: return Marca(v < 110);
    case Limite::Nivel_Analogico: return Marca(57 < v && v < 80);
    case Limite::Radio_FM: return Marca(40 < v && v < 70);
    case Limite::FI_Nivel: return Marca(56 < v && v < 81);
    case Limite::FI_Potencia: return Marca(47 < v && v < 77);
    case Limite::Potencia_Digital: return Marca(45 <= v && v <= 70);
    case Limite::Potencia_DAB: return Marca(30 <= v && v <= 70);
    }
    return Marca_Ninguna;
}

int Marca_VA(const AnsiString& valor, const AnsiString& referencia)
{
    double v = 0, r = 0;
    if (!Leer_Numero(valor, v))
        return Marca_Ninguna;
    if (!(8 < v && v < 20))
        return Marca_Falla;
    // The bound on r keeps r * 1000 within what llround can return; v is already below 20 here.
    if (!Leer_Numero(referencia, r) || std::fabs(r) > 1e9)
        return Marca_Ninguna;
    const long long vm = std::llround(v * 1000), rm = std::llround(r * 1000);
    return Marca(std::llabs(vm - rm) <= 3000);
}

int Marca_BER(const AnsiString& texto)
{
    if (texto == "Unlock")
        return Marca_Falla;
    // Bounds are settled before the numeric read, since "<1E-8" is not a number and would end
    // without a mark.
    if (texto.Pos("<") > 0)
        return Marca_Pasa;
    if (texto.Pos(">") > 0)
        return Marca_Falla;
    double v = 0;
    if (!Leer_Numero(texto, v))
        return Marca_Ninguna;
    return Marca(!(v > 9E-5));
}

bool En_Banda_FM(double f, bool conExtremos)
{
    return conExtremos ? (88 <= f && f <= 108) : (88 < f && f < 108);
}
