// Certavo: data-log download, the ICT certificate wizard and its report.
#include "common/arranque.h"
#include "common/about.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/imagenes.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/ventana_espera.h"
#include "ictwizard/ventana_macros.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"

namespace {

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

void Arrancar()
{
    const std::string carpeta = ProgramFolder();
    Iniciar_Certavo(carpeta);
    Preparar_Aplicacion(Titulo_Certavo, Fichero_Ayuda(Programa::Certavo, carpeta));
    Splash = Mostrar_Splash(Programa::Certavo, carpeta + "Splash.bmp", Fichero_IdiomaComun);
    Quitar_Splash = [] {
        delete Splash;
        Splash = nullptr;
    };
    Cargar_Icono(carpeta + "Icono_Certavo.ico");

    Application->CreateForm(VentanaPrincipal);
    auto registro = WindowRegistration::Claim(Titulo_Certavo);
    if (!registro) {
        // Another Certavo took the title meanwhile.
        RequestRestore(Titulo_Certavo);
        return;
    }
    registro->OnRestore([] {
        if (VentanaPrincipal && VentanaPrincipal->WindowState == wsMinimized)
            VentanaPrincipal->WindowState = wsMaximized;
    });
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
    Application->Run();
}

} // namespace

int main(int argc, char** argv)
{
    vcl::Init(argc, argv);
    if (FindWindowA(Titulo_Certavo)) {
        RequestRestore(Titulo_Certavo);
        return 0;
    }
    try {
        Arrancar();
    } catch (const std::exception& e) {
        Application->ShowException(e);
        return 1;
    } catch (...) {
        Application->ShowException(AnsiString());
        return 1;
    }
    return 0;
}
