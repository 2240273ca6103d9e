#pragma once
// Trazeo's program-wide state: the message and title tables, the drawing
// colours, the busy flags, the language file's path and the remembered folders.
// One instance for every window of the program.
#include <string>

#include "graphdata/ventana_descarga.h"  // Descargando
#include "platform/vcl/ansistring.h"
#include "platform/vcl/graphics.h"

// The program's top-level title, looked for by a second start and by the launcher.
extern const char* const Titulo_Trazeo;
constexpr unsigned Codigo_Abrir_Fichero_Instancia = 200;
constexpr std::size_t Longitud_Abrir_Fichero_Instancia = 500;

constexpr int Numero_Textos_Mensajes = 50;
extern AnsiString Textos_Mensajes[Numero_Textos_Mensajes];
// 0 Informacion, 1 Confirmacion, 2 Aviso.
extern AnsiString Titulos_Mensajes[3];
enum { Titulo_Informacion = 0, Titulo_Confirmacion = 1, Titulo_Aviso = 2 };
extern TColor Paleta_Colores[14];

extern bool Exportando, Imprimiendo, Renombrando, Eliminando, Preguntando_Reabrir;
extern bool Abrir_Pendiente, Desde_Descarga, Mostrar_Aviso_Conexion;

// UTF-8 path of idioma.ini beside the program.
extern std::string Fichero_Idioma;
// Folders without the final separator, written back at close.
extern AnsiString Ruta_Abrir_Graficas, Ruta_Guardar_Graficas, Ruta_Logo;
extern AnsiString Codigo_Idioma;
extern AnsiString Direccion_URL1, Direccion_URL2;
extern AnsiString Texto_Elemento_TZEO, Texto_Elemento_Grafica, Texto_Etiqueta_Descarga;

// Sets Fichero_Idioma from the program's folder (ending in '/').
void Construir_Rutas_Trazeo(const std::string& carpetaPrograma);

// A message slot with its escapes expanded, in the program's message box.
int Mostrar_Mensaje(int slot, int titulo, int flags);
// A message slot in the plain message dialog.
void Mostrar_Mensaje_Simple(int slot);

// The text without a final line feed, carriage return or 0x85.
AnsiString Quitar_Salto_Final(const AnsiString& texto);
// The folder part of a path without its final separator ("" when it has none).
AnsiString Carpeta_Sin_Separador(const AnsiString& ruta);

// A message slot with its escapes expanded.
AnsiString Expandir_Saltos_Mensaje(int slot);
