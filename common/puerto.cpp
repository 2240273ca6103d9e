/*
 * Converts between the stored port text and its number, and holds the port state the program
 * shares.
 */
#include "common/puerto.h"

#include "platform/vcl/sysutils.h"

AnsiString TextoPuerto;
int NumeroPuerto = Puerto_Por_Defecto;
bool Puerto_Aceptado = false;

int Numero_De_Puerto(const AnsiString& texto)
{
    // SubString counts from 1, so position 4 skips "COM": "COM12" gives 12.
    return StrToIntDef(texto.SubString(4, texto.Length()), Puerto_Por_Defecto);
}

AnsiString Texto_De_Puerto(int numero)
{
    if (numero < Puerto_Minimo || numero > Puerto_Maximo)
        return AnsiString();
    return "COM" + IntToStr(numero);
}
