#include "meter/informacion_canal.h"

Informacion_Canal Obtener_Informacion_Canal(std::uint8_t, std::uint8_t, std::uint8_t)
{
    return {};
}

AnsiString Frecuencia_Canal_Terrestre(const AnsiString&, int, const AnsiString&)
{
    return "-";
}

AnsiString Frecuencia_Canal_Satelite(const AnsiString&, const AnsiString&)
{
    return "-";
}
