// Principal, the suite's launcher.
#include "common/arranque.h"
#include "common/about.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "launcher/main_form.h"
#include "launcher/ventanas.h"
#include "platform/win/sys.h"

namespace {

template <class F>
void Crear(F*& referencia, F* forma)
{
    referencia = forma;
    Application->FormCreated(forma);
}

void Arrancar(WindowRegistration* registro)
{
    const std::string carpeta = ProgramFolder();
    Construir_Rutas(Programa::Principal, carpeta);
    Preparar_Aplicacion(Titulo_Lanzador, Fichero_Ayuda(Programa::Principal, carpeta));
    Splash = Mostrar_Splash(Programa::Principal, carpeta + "Imagenes/Splash.bmp", Fichero_IdiomaComun);
    Cargar_Icono(carpeta + "Icono_KVR.ico");

    // The order matters: the port dialog parses the port the main window read,
    // and the about box shows the version the splash built.
    Application->CreateForm(MainForm);
    if (registro)
        Conectar_Lanzador(*registro, MainForm);
    Crear(VentanaConfiguracion, new TVentanaConfiguracion(Application, Programa::Principal,
                                                          MainForm->Imagenes_Configuracion(),
                                                          {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo}));
    Crear(VentanaConexion, new TVentanaConexion(Application, Programa::Principal, MainForm->Imagenes_Conexion(),
                                                Fichero_IdiomaComun, Fichero_Configuracion));
    Crear(VentanaAbout, new TVentanaAbout(Application, Programa::Principal, MainForm->Imagenes_About(),
                                          Fichero_IdiomaComun));
    Application->Run();
}

} // namespace

int main(int argc, char** argv)
{
    vcl::Init(argc, argv);
    // An empty title first, so that this launcher cannot find itself; the title
    // is then claimed in one step, so two launchers started together never both run.
    Application->Title = "";
    const auto registro = Reservar_Titulo_Lanzador();
    if (!registro && Ventana_Existe(Titulo_Lanzador)) {
        Restaurar_Lanzador();
        return 0;
    }
    // Without a registry (no runtime folder) the launcher still runs, unseen by the programs.
    try {
        Arrancar(registro.get());
    } catch (const std::exception& e) {
        Application->ShowException(e);
        return 1;
    } catch (...) {
        Application->ShowException(AnsiString());
        return 1;
    }
    return 0;
}
