#pragma once
// The printed page of Trazeo's graph printout: its geometry from the printer's
// metrics, and what frames the graph blocks (page frame, logo, company block,
// date, page label, footer picture, installer block, file line, grey bars).
#include <string>

#include "platform/vcl/ansistring.h"
#include "platform/vcl/sysutils.h"

class TCanvas;
class TPrinter;

// Device pixels from the top left of the printable area. Reals are 32-bit, as
// the layout has always computed them.
struct Formato_Pagina {
    int AltoPagina = 0, AnchoPagina = 0;
    float PuntosMMX = 0, PuntosMMY = 0;
    float AnchoUtil = 0, MargenX = 0, MargenY = 0, BordeDerecho = 0, BordeInferior = 0;
    float IzquierdaCabecera = 0, ArribaCabecera = 0, DerechaLogo = 0, AbajoLogo = 0;
    float IzquierdaEmpresa = 0, ArribaEmpresa = 0, DerechaContenido = 0, AbajoEmpresa = 0;
    float IzquierdaGrafica = 0, DerechaGrafica = 0, AltoGrafica = 0, PasoVertical = 0, PasoHorizontal = 0;
    int Escala = 0;  // device pixels per trace point
    float AltoBloque = 0, LimiteContenido = 0, LineaCabecera = 0, LineaPie = 0, XFecha = 0;
    int XPagina = 0;
    float IzquierdaPie = 0, ArribaPie = 0, DerechaPie = 0, AbajoPie = 0;
};

Formato_Pagina Calcular_Formato_Pagina(int dpiX, int dpiY, int ancho, int alto, int offsetX, int offsetY);
Formato_Pagina Calcular_Formato_Pagina(TPrinter* impresora);

// The line height of the canvas's current font in device pixels.
int Alto_Letra_Impresora(TCanvas* canvas);

// The user's header data: the configuration's company and installer lines and
// the logo bitmap's path.
struct Datos_Cabecera {
    AnsiString Empresa[5], Instalador[3];
    std::string Fichero_Logo;
    TDateTime Fecha;  // the print date
};
// [DATOS EMPRESA] and [DATOS INSTALADOR] Linea1.. of the settings file; a
// missing file or key gives empty lines.
Datos_Cabecera Leer_Datos_Cabecera(const std::string& ficheroConfiguracion, const std::string& ficheroLogo);

// Every page: frame, rules, logo, company block, date, page label, footer
// picture. Returns the first free y below the header. A logo that cannot be
// read is left out like a missing one.
int Imprimir_Cabecera_Pagina(TCanvas* c, const Formato_Pagina& f, const AnsiString& pagina, const Datos_Cabecera& d);
// The installer block under its title; y unchanged when all lines are empty.
int Imprimir_Datos_Instalador(TCanvas* c, int y, const Formato_Pagina& f, const AnsiString& titulo,
                              const Datos_Cabecera& d);
// "label: value" and a second line below it.
int Imprimir_Linea_Etiqueta(TCanvas* c, const Formato_Pagina& f, const AnsiString& valor, int y,
                            const AnsiString& etiqueta, const AnsiString& segunda);
void Imprimir_Barras_Laterales(TCanvas* c, const Formato_Pagina& f, int arriba, int abajo);
void Imprimir_Barra_Inferior(TCanvas* c, const Formato_Pagina& f, int y);
