// Trazeo: the meter's spectrum graphs, downloaded or read from .ggr files.
#include "common/arranque.h"
#include "common/aviso_cierre.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "graphviewer/arranque.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "platform/win/sys.h"
#include "platform/win/window_registry.h"
#include "tables/tablas_referencia.h"

namespace {

// Reports a finished form to Application and hands it back, so a form can be created, reported and
// assigned in one expression.
template <class F>
F* Crear(F* forma)
{
    Application->FormCreated(forma);
    return forma;
}

// The splash goes up first because the main form's FormShow takes it down through Quitar_Splash.
// The title is reserved only once MainForm exists, as both callbacks below act on it. registro is
// a local, so it lasts until Run returns.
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
    // main has already looked for a running instance, but another start may take the title in
    // between. The reservation is then empty, and this process passes its file on and leaves
    // without entering Run.
    auto registro = Reservar_Titulo(Titulo_Trazeo);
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

    Crear_Ventanas_Trazeo();
    Application->Run();
}

} // namespace

int main(int argc, char** argv)
{
    vcl::Init(argc, argv);
    const std::string argumento = argc > 1 ? argv[1] : "";
    // An empty title first, so that this process cannot find itself.
    Application->Title = "";
    // Leaves before the paths and reference tables are set up, so there is nothing to undo here.
    if (Entregar_A_Instancia(argumento))
        return 0;
    const std::string carpeta = ProgramFolder();
    Construir_Rutas(Programa::Trazeo, carpeta);
    Construir_Rutas_Trazeo(carpeta);
    Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
    int estado = 0;
    try {
        Arrancar(argumento);
    } catch (const Exception& e) {
        Application->ShowException(e);
        estado = 1;
    }
    Destruir_Tablas_Referencia();
    return estado;
}
