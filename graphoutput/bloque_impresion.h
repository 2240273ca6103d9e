#pragma once
// The printed blocks of Trazeo's graph printout: the LOG band, the LOG's
// description and the graph block (title bar, plot, centre box, measurement
// texts, side panel, reference levels).
#include "graphdata/decodificador.h"
#include "graphdata/documento.h"
#include "graphoutput/pagina_impresion.h"
#include "platform/vcl/ansistring.h"
#include "platform/vcl/graphics.h"

// [VENTANAIMPRESION-TEXTOS] as the print dialog keeps them.
struct Textos_Impresion {
    AnsiString TextosFijos[15];    // 0..12 with ":"; 13 and 14 set per graph
    AnsiString TextosFijos2;       // without ":"
    AnsiString TextosFijos13_VA, TextosFijos14_VA, TextosFijos13_CN, TextosFijos14_CN; // with ":"
    AnsiString Terrestre, Satelite, Continuacion, AnsiFechaHora, AnsiFechaHora_cont, Grafica, Descripcion;
    AnsiString Pagina, AnsiDatosInstalador, AnsiNombreFichero;
};

struct Colores_Impresion {
    TColor Fondo, Traza, Hold, Marcador, Medida1, Medida2, Medida3;
};
// The colours of the colour or the black-and-white mode.
Colores_Impresion Colores_Modo(bool color, const TColor (&paleta)[14]);

struct Impresion_Graficas {
    Formato_Pagina Formato;
    Textos_Impresion Textos;
    Colores_Impresion Colores;
    TColor Paleta[14] = {};
};

int ImprimirLOG(TCanvas* c, const Impresion_Graficas& p, int y, const LOG& log, bool continuado);
int Imprimir_Descripcion(TCanvas* c, const Impresion_Graficas& p, const LOG& log, int y);
// `datos` is the graph's decoding. Measurement kinds outside 0..7 print no
// measurement texts, symbols or measurement rows.
int ImprimirGrafica(TCanvas* c, Impresion_Graficas& p, int y, const Grafica& g, const DatosGrafica& datos);
