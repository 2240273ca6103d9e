/*
 * Creates Certavo's secondary windows and registers each with the application. The main window
 * must exist already, since its image list and folder supply the pictures that three of them
 * receive.
 */
#include "ictwizard/arranque.h"

#include "common/about.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/imagenes.h"
#include "common/rutas.h"
#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/ventana_espera.h"
#include "ictwizard/ventana_macros.h"

namespace {

// The global is set before FormCreated, so it is already valid for whatever the application does
// with the new form.
template <class F>
void Crear(TForm*& referencia, F* forma)
{
    referencia = forma;
    Application->FormCreated(forma);
}

ImagenesConexion Imagenes_Conexion(const TVentanaPrincipal* v)
{
    ImagenesConexion i;
    i.Puerto = {v->ImageList1, 8};
    i.Aviso = {v->ImageList1, 16};
    i.Aceptar = {v->ImageList1, 14};
    return i;
}

ImagenesAbout Imagenes_About(TVentanaPrincipal* v)
{
    auto* lista = new TImageList(v);
    // The size comes before Add, because changing it empties an image list and added bitmaps are
    // divided by it. A bitmap that does not load leaves the list empty.
    lista->Width = 373;
    lista->Height = 390;
    TBitmap dibujo;
    if (Cargar_Imagen(&dibujo, v->Carpeta() + "About.bmp"))
        lista->Add(&dibujo);
    ImagenesAbout i;
    i.Principal = {lista, 0};
    i.Comentarios = v->Carpeta() + "Imagenes/Comentarios.png";
    return i;
}

} // namespace

void Crear_Ventanas_Certavo()
{
    Crear(VentanaConfiguracion,
          new TVentanaConfiguracion(Application, Programa::Certavo, Imagenes_Configuracion(VentanaPrincipal),
                                    {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo}));
    Crear(VentanaConexion, new TVentanaConexion(Application, Programa::Certavo, Imagenes_Conexion(VentanaPrincipal),
                                                Fichero_IdiomaComun, Fichero_Configuracion));
    Application->CreateForm(VentanaEspera);
    Application->CreateForm(VentanaRamales);
    Application->CreateForm(VentanaMacros);
    Crear(VentanaAbout,
          new TVentanaAbout(Application, Programa::Certavo, Imagenes_About(VentanaPrincipal), Fichero_IdiomaComun));
}
