/*
 * Holds the texts, colours, paths and state flags shared by the program's windows, and shows
 * messages by number. The text arrays start empty and have to be filled before a message is shown.
 * Mostrar_Mensaje returns the button pressed, for questions, while Mostrar_Mensaje_Simple only
 * informs.
 */
#include "graphviewer/globales.h"

#include "common/textos.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

const char* const Titulo_Trazeo = "Trazeo";

AnsiString Textos_Mensajes[Numero_Textos_Mensajes];
AnsiString Titulos_Mensajes[3];
TColor Paleta_Colores[14] = {0x00FF00, 0x00FFFF, 0xFF0000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x0A92F5,
                             0x00FFFF, 0xFF0000, 0x00FFFF, 0x800000, 0xFF00FF, 0x00E8E8, 0x0080FF};

bool Exportando = false, Imprimiendo = false, Renombrando = false, Eliminando = false,
     Preguntando_Reabrir = false;
bool Abrir_Pendiente = false, Desde_Descarga = false, Mostrar_Aviso_Conexion = false;

std::string Fichero_Idioma;
AnsiString Ruta_Abrir_Graficas, Ruta_Guardar_Graficas, Ruta_Logo;
AnsiString Codigo_Idioma;
AnsiString Direccion_URL1, Direccion_URL2;
AnsiString Texto_Elemento_TZEO, Texto_Elemento_Grafica, Texto_Etiqueta_Descarga;

void Construir_Rutas_Trazeo(const std::string& carpetaPrograma)
{
    std::string carpeta = carpetaPrograma;
    if (!carpeta.empty() && carpeta.back() != '/')
        carpeta += '/';
    Fichero_Idioma = carpeta + "idioma.ini";
}

// Both numbers index the arrays directly, so they must lie within them: titulo from 0 to 2.
int Mostrar_Mensaje(int slot, int titulo, int flags)
{
    return Application->MessageBox(Expandir_Saltos(Textos_Mensajes[slot]), Titulos_Mensajes[titulo], flags);
}

void Mostrar_Mensaje_Simple(int slot)
{
    ShowMessage(Expandir_Saltos(Textos_Mensajes[slot]));
}

AnsiString Quitar_Salto_Final(const AnsiString& texto)
{
    const int n = texto.Length();
    if (n == 0)
        return texto;
    const unsigned char c = static_cast<unsigned char>(texto[n]);
    // One character goes at most: "abc\r\n" becomes "abc\r".
    if (c == '\n' || c == '\r' || c == 0x85)
        return texto.SubString(1, n - 1);
    return texto;
}

AnsiString Carpeta_Sin_Separador(const AnsiString& ruta)
{
    // Searches from the end and accepts both separators. A name without one gives an empty text,
    // and so does "/a.ggr", whose only separator comes first.
    for (int i = ruta.Length(); i >= 1; --i)
        if (ruta[i] == '/' || ruta[i] == '\\')
            return ruta.SubString(1, i - 1);
    return "";
}

AnsiString Expandir_Saltos_Mensaje(int slot)
{
    return Expandir_Saltos(Textos_Mensajes[slot]);
}
