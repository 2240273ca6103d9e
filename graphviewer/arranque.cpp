/*
 * Passes the file of a second start to a Trazeo that already runs, and builds the windows that
 * stay for the program's life. Entregar_A_Instancia finds the running program by its window title
 * and uses none of this process's windows. Crear_Ventanas_Trazeo reads MainForm's image lists and
 * the global file paths, so both must be ready before it. It keeps the windows in global pointers
 * and gives the printing and Excel dialogs their pictures last, once they exist.
 */
#include "graphviewer/arranque.h"

#include <filesystem>

#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/imagenes.h"
#include "common/rutas.h"
#include "graphdata/ventana_descarga.h"
#include "graphoutput/ventana_excel.h"
#include "graphoutput/ventana_impresion.h"
#include "graphviewer/aviso.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "graphviewer/nombre.h"
#include "platform/win/window_registry.h"

namespace {

// FormCreated runs after the constructor has finished, so the application is told of a complete
// form.
template <class F>
F* Crear(F* forma)
{
    Application->FormCreated(forma);
    return forma;
}

// The dialogs of printing and of the Excel export take their picture and their
// buttons' glyphs from the main window's image lists.
void Poner_Imagenes(TImage* imagen, const ImagenDeLista& dibujo, TBitBtn* aceptar, TBitBtn* cancelar)
{
    Copiar_Imagen(dibujo, imagen->Picture->Bitmap());
    Copiar_Imagen({MainForm->Lista_Aceptar, 0}, aceptar->Glyph);
    Copiar_Imagen({MainForm->Lista_Cancelar, 0}, cancelar->Glyph);
}

} // namespace

bool Entregar_A_Instancia(const std::string& fichero)
{
    // From here on the result is true: it means that a window with this title was found, not that
    // the file was opened.
    if (!FindWindowA(Titulo_Trazeo))
        return false;
    // The receiver runs in another folder: a relative name is made absolute here.
    std::string ruta = fichero;
    if (!ruta.empty()) {
        std::error_code e;
        // With the error code a failure is reported instead of thrown, and the name then goes out
        // as given.
        const auto p = std::filesystem::absolute(ruta, e);
        if (!e)
            ruta = p.lexically_normal().string();
    }
    SendCopyData(Titulo_Trazeo, Codigo_Abrir_Fichero_Instancia, CopyDataBlock(ruta, Longitud_Abrir_Fichero_Instancia));
    RequestRestore(Titulo_Trazeo);
    return true;
}

void Crear_Ventanas_Trazeo()
{
    AboutBox = Crear(new TAboutBox(Application));
    // This bitmap lives only until the function returns, and it must be filled before the download
    // window's constructor gets its address.
    TBitmap glifo;
    MainForm->Lista_Descargar->GetBitmap(0, &glifo);
    VentanaDescargaGraficas = Crear(new TVentanaDescargaGraficas(Application, Fichero_Idioma, &glifo));
    VentanaImpresion = Crear(new TVentanaImpresion(Application, Fichero_Idioma, Paleta_Colores));
    VentanaNombre = Crear(new TVentanaNombre(Application));
    ImagenesConfiguracion ic;
    ic.Paginas = MainForm->ImageList1;
    ic.PaginaEmpresa = 18;
    ic.PaginaInstalador = 17;
    ic.PaginaLogo = 19;
    ic.Aviso = {MainForm->Lista_ImagenesT, 3};
    ic.Aceptar = {MainForm->Lista_Aceptar, 0};
    ic.Cancelar = {MainForm->Lista_Cancelar, 0};
    VentanaConfiguracion = Crear(new TVentanaConfiguracion(Application, Programa::Trazeo, ic,
                                                           {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo}));
    VentanaAviso = Crear(new TVentanaAviso(Application));
    VentanaConexion = Crear(new TVentanaConexion(
        Application, Programa::Trazeo,
        {{MainForm->Lista_ImagenesT, 4}, {MainForm->Lista_ImagenesT, 3}, {MainForm->Lista_Aceptar, 0}},
        Fichero_IdiomaComun, Fichero_Configuracion));
    VentanaExcel = Crear(new TVentanaExcel(Application, Leer_Textos_Ventana_Excel(Fichero_Idioma)));
    HVentanaEspera = Crear(new THVentanaEspera(Application, Fichero_IdiomaComun));
    Copiar_Imagen({MainForm->Lista_ImagenesT, 5}, HVentanaEspera->Image1->Picture->Bitmap());
    // This call sets Ventana_AvisoExcel without going through Crear, so FormCreated is called by
    // hand, and the lines using the pointer must stay below.
    Crear_Ventanas_Excel(Application);  // the notice
    Application->FormCreated(Ventana_AvisoExcel);
    Ventana_AvisoExcel->Position = poMainFormCenter;
    Poner_Imagenes(VentanaImpresion->Image1, {MainForm->Lista_Imprimir, 0}, VentanaImpresion->BotonAceptar,
                   VentanaImpresion->BotonCancelar);
    Poner_Imagenes(VentanaExcel->Image1, {MainForm->Lista_Excel, 0}, VentanaExcel->BotonAceptar,
                   VentanaExcel->BotonCancelar);
    Poner_Imagenes(Ventana_AvisoExcel->Image1, {MainForm->Lista_ImagenesT, 3}, Ventana_AvisoExcel->BotonAceptar,
                   Ventana_AvisoExcel->BotonCancelar);
}
