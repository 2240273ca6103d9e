#pragma once
// Cell access on the result lists, shared by the wizard's handlers. A list's
// column 0 is the row's caption, column k >= 1 its sub-item k - 1.
#include <initializer_list>

#include "platform/vcl/comctrls.h"

// Sub-item k of a row, "" when the row has fewer.
AnsiString Celda(const TListItem* fila, int k);
// Writes sub-item k, filling any missing ones before it with a blank.
void Poner_Celda(TListItem* fila, int k, const AnsiString& texto);
// Writes sub-item k and sets its image.
void Poner_Celda(TListItem* fila, int k, const AnsiString& texto, int marca);
// Appends a row: caption, the given sub-items, then `blancos` cells of one blank.
// A new row carries no image anywhere.
TListItem* Nueva_Fila(TListView* lista, const AnsiString& caption, std::initializer_list<AnsiString> celdas,
                      int blancos);
// Gives the list the marks' image list when it has none yet, and then takes the
// caption image off each of its rows.
void Preparar_Marcas(TListView* lista, TImageList* imagenes);
// Draws the tick and the cross into an empty image list.
void Dibujar_Marcas(TImageList* imagenes);
// Blank cell k (" ") without an image, on every row.
void Blanquear_Columna(TListView* lista, int k);
// The first row whose sub-item k (the caption for k = -1) equals the text, or null.
TListItem* Buscar_Fila(TListView* lista, int k, const AnsiString& texto);

// The branch number of a menu command: the last character of its caption, or 0.
int Ramal_De(TObject* Sender);

// What was appended to a node's text after its name (the whole text when the
// text does not begin with the name), and where that part begins (1-based).
int Inicio_Marcas(const AnsiString& texto, const AnsiString& nombre);
AnsiString Marcas(const AnsiString& texto, const AnsiString& nombre);
