#pragma once
// Pictures of the forms: image lists filled from numbered files, and pictures
// that a program may lack without failing to start.
#include <string>

#include "platform/vcl/graphics.h"
#include "platform/vcl/imglist.h"

// One picture of a program's image list, as a dialog takes it from the main window.
struct ImagenDeLista {
    const TImageList* Lista = nullptr;
    int Indice = -1;
};

// Copies the picture into the bitmap; false (bitmap untouched) when there is none.
bool Copiar_Imagen(const ImagenDeLista& imagen, TBitmap* destino);

// Fills the list from carpeta/00.png, 01.png, ... up to the first missing file;
// an unreadable file leaves an empty picture in its place.
void Cargar_Lista(TImageList* lista, const std::string& carpeta);

// Loads a picture file; a missing or unreadable file leaves the picture empty
// and gives false.
bool Cargar_Imagen(TPicture* imagen, const std::string& fichero);
bool Cargar_Imagen(TGraphic* imagen, const std::string& fichero);
