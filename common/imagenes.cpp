/*
 * Copies and loads pictures so that a missing or unreadable one gives false or a blank entry
 * instead of an exception.
 */
#include "common/imagenes.h"

#include <cstdio>
#include <filesystem>

bool Copiar_Imagen(const ImagenDeLista& imagen, TBitmap* destino)
{
    // Tested from left to right: a default ImagenDeLista, with no list and index -1, stops before
    // GetBitmap.
    return imagen.Lista && imagen.Indice >= 0 && imagen.Lista->GetBitmap(imagen.Indice, destino);
}

void Cargar_Lista(TImageList* lista, const std::string& carpeta)
{
    for (int i = 0;; ++i) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "%02d.png", i);
        const std::filesystem::path fichero = std::filesystem::path(carpeta) / nombre;
        if (!std::filesystem::exists(fichero))
            return;
        TBitmap bmp;
        // The blank keeps later pictures in step: in a list that began empty, 03.png has index 3
        // even if 02.png is unreadable.
        if (!Cargar_Imagen(&bmp, fichero.string()))
            bmp.SetSize(lista->Width, lista->Height);
        lista->Add(&bmp);
    }
}

template <class T>
static bool Cargar(T* imagen, const std::string& fichero)
{
    try {
        imagen->LoadFromFile(fichero);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool Cargar_Imagen(TPicture* imagen, const std::string& fichero) { return Cargar(imagen, fichero); }
bool Cargar_Imagen(TGraphic* imagen, const std::string& fichero) { return Cargar(imagen, fichero); }
