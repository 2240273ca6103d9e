/*
 * Reads, writes, appends and searches rows of a list view by sub-item index, and supplies the tick
 * and cross those cells show. Writing grows a row as far as needed, while reading past its end
 * gives an empty text and leaves the row alone. Marks are plain image indices, so they show only
 * after Preparar_Marcas has attached the image list that Dibujar_Marcas fills.
 */
#include "ictwizard/tablas_filas.h"

#include "platform/vcl/graphics.h"
#include "platform/vcl/imglist.h"

AnsiString Celda(const TListItem* fila, int k)
{
    if (!fila || k < 0 || k >= fila->SubItems->Count())
        return "";
    return fila->SubItems->Get(k);
}

void Poner_Celda(TListItem* fila, int k, const AnsiString& texto)
{
    // With 2 sub-items and k = 4 this adds three blanks, so that index 4 exists when Put replaces
    // it.
    while (fila->SubItems->Count() <= k)
        fila->SubItems->Add(" ");
    fila->SubItems->Put(k, texto);
}

void Poner_Celda(TListItem* fila, int k, const AnsiString& texto, int marca)
{
    Poner_Celda(fila, k, texto);
    fila->SubItemImages[k] = marca;
}

TListItem* Nueva_Fila(TListView* lista, const AnsiString& caption, std::initializer_list<AnsiString> celdas,
                      int blancos)
{
    TListItem* fila = lista->Items->Add();
    fila->Caption = caption;
    fila->ImageIndex = -1;
    for (const AnsiString& c : celdas)
        fila->SubItems->Add(c);
    for (int i = 0; i < blancos; ++i)
        fila->SubItems->Add(" ");
    for (int k = 0; k < fila->SubItems->Count(); ++k)
        fila->SubItemImages[k] = -1;
    return fila;
}

void Preparar_Marcas(TListView* lista, TImageList* imagenes)
{
    if (lista->SmallImages)
        return;
    Dibujar_Marcas(imagenes);
    lista->SmallImages = imagenes;
    // Index 0 is the tick, so a caption left at 0 would show one as soon as the list has images.
    for (int i = 0; i < lista->Items->Count; ++i)
        lista->Items->Item(i)->ImageIndex = -1;
}

void Dibujar_Marcas(TImageList* imagenes)
{
    if (imagenes->Count > 0)
        return;
    const TColor verde = 0x00A000, rojo = 0x0000D0;
    TBitmap tick, cruz;
    for (TBitmap* b : {&tick, &cruz}) {
        b->SetSize(16, 16);
        b->Canvas()->Brush->Color = clWhite;
        b->Canvas()->FillRect(TRect(0, 0, 16, 16));
        b->Canvas()->Pen->Width = 2;
    }
    tick.Canvas()->Pen->Color = verde;
    tick.Canvas()->MoveTo(3, 8);
    tick.Canvas()->LineTo(7, 12);
    tick.Canvas()->LineTo(13, 3);
    cruz.Canvas()->Pen->Color = rojo;
    cruz.Canvas()->MoveTo(3, 3);
    cruz.Canvas()->LineTo(13, 13);
    cruz.Canvas()->MoveTo(13, 3);
    cruz.Canvas()->LineTo(3, 13);
    // The order fixes the indices: the tick at 0 is Marca_Pasa, the cross at 1 is Marca_Falla.
    imagenes->Add(&tick);
    imagenes->Add(&cruz);
}

void Blanquear_Columna(TListView* lista, int k)
{
    for (int i = 0; i < lista->Items->Count; ++i)
        Poner_Celda(lista->Items->Item(i), k, " ", -1);
}

TListItem* Buscar_Fila(TListView* lista, int k, const AnsiString& texto)
{
    for (int i = 0; i < lista->Items->Count; ++i) {
        TListItem* f = lista->Items->Item(i);
        if ((k < 0 ? AnsiString(f->Caption) : Celda(f, k)) == texto)
            return f;
    }
    return nullptr;
}

int Inicio_Marcas(const AnsiString& texto, const AnsiString& nombre)
{
    // For "TOMA1_Ramal2" and the name "TOMA1" this gives 6, and Marcas then returns "_Ramal2".
    if (!nombre.IsEmpty() && texto.SubString(1, nombre.Length()) == nombre)
        return nombre.Length() + 1;
    return 1;
}

AnsiString Marcas(const AnsiString& texto, const AnsiString& nombre)
{
    const int i = Inicio_Marcas(texto, nombre);
    return texto.SubString(i, texto.Length() - i + 1);
}
