/*
 * Looks up language prefixes, reads texts from ini files and turns their written line breaks into
 * real ones.
 */
#include "common/textos.h"

#include "platform/vcl/inifile.h"

AnsiString Prefijo_Idioma(const AnsiString& codigo)
{
    static const struct { const char* codigo; const char* prefijo; } tabla[] = {
        {"es", "ESP"}, {"en", "ING"}, {"it", "ITA"}, {"po", "POR"}, {"al", "ALE"}, {"fr", "FRA"},
    };
    for (const auto& t : tabla)
        if (codigo == t.codigo)
            return t.prefijo;
    return AnsiString();
}

AnsiString Expandir_Saltos(const AnsiString& texto)
{
    AnsiString resultado;
    const int n = texto.Length();
    int i = 1;
    while (i <= n) {
        // Positions run from 1 to n, and i < n keeps the look-ahead inside the text, so a final
        // backslash is copied as it is. The four characters a, backslash, n, b become three.
        if (texto[i] == '\\' && i < n && texto[i + 1] == 'n') {
            resultado += '\n';
            i += 2;
        } else {
            resultado += texto[i];
            ++i;
        }
    }
    return resultado;
}

AnsiString Leer_Texto(const std::string& fichero, const AnsiString& seccion, const AnsiString& clave)
{
    return TIniFile(fichero).ReadString(seccion, clave, "");
}
