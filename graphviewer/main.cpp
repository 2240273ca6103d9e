// Trazeo: the meter's spectrum graphs, downloaded or read from .ggr files.
#include "common/arranque.h"
#include "common/aviso_cierre.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "graphviewer/arranque.h"
#include "graphviewer/aviso.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "graphviewer/nombre.h"
#include "graphoutput/ventana_excel.h"
#include "graphoutput/ventana_impresion.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"
#include "tables/tablas_referencia.h"

namespace {

template <class F>
F* Crear(F* forma)
{
    Application->FormCreated(forma);
    return forma;
}

void Arrancar(const std::string& argumento)
{
    const std::string carpeta = ProgramFolder();
    Preparar_Aplicacion(Titulo_Trazeo, Fichero_Ayuda(Programa::Trazeo, carpeta));
    Splash = Mostrar_Splash(Programa::Trazeo, carpeta + "Splash.bmp", Fichero_Idioma);
    Quitar_Splash = [] {
        delete Splash;
        Splash = nullptr;
    };
    Cargar_Icono(carpeta + "Icono_Trazeo.ico");

    MainForm = Crear(new TMainForm(Application, carpeta, argumento));
    auto registro = WindowRegistration::Claim(Titulo_Trazeo);
    if (!registro) {
        // Another Trazeo took the title meanwhile.
        Entregar_A_Instancia(argumento);
        return;
    }
    registro->OnMessage([](const CopyData& m) {
        if (MainForm)
            Entregar_Mensaje(MainForm, m);
    });
    registro->OnRestore([] {
        if (MainForm && MainForm->WindowState == wsMinimized)
            MainForm->WindowState = wsMaximized;
    });

    AboutBox = Crear(new TAboutBox(Application));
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
    Crear_Ventanas_Excel(Application);  // the notice
    Application->FormCreated(Ventana_AvisoExcel);
    Application->Run();
}

} // namespace

int main(int argc, char** argv)
{
    vcl::Init(argc, argv);
    const std::string argumento = argc > 1 ? argv[1] : "";
    // An empty title first, so that this process cannot find itself.
    Application->Title = "";
    if (Entregar_A_Instancia(argumento))
        return 0;
    const std::string carpeta = ProgramFolder();
    Construir_Rutas(Programa::Trazeo, carpeta);
    Construir_Rutas_Trazeo(carpeta);
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    try {
        Arrancar(argumento);
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    Destruir_Tablas_Referencia();
    return 0;
}
