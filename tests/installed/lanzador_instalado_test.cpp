// The launcher as installed, in Spanish and with the English language file that
// ships beside the Spanish one: every window must show its texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/about.h"
#include "common/arranque.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "launcher/main_form.h"
#include "platform/vcl/dialog_seam.h"
#include "tests/installed/revisor.h"

namespace fs = std::filesystem;
using installedtest::Revisor;
using installedtest::SuiteInstalada;

namespace {

// Builds the launcher's windows by hand, in the order its start-up needs, and looks at each. The
// configuration, port and about windows come after the main form because they take their pictures
// from it.
void Revisar_Lanzador(const std::string& programa, bool ingles)
{
    SuiteInstalada suite;
    // Done before any window reads its texts. The Spanish file is already in the copy, so without
    // overwrite_existing the copy would throw.
    if (ingles)
        fs::copy_file(suite.Raiz() / "Comun" / "idiomaComun.en.ini", suite.Raiz() / "Comun" / "idiomaComun.ini",
                      fs::copy_options::overwrite_existing);
    Revisor r(programa);
    const std::string carpeta = suite.Carpeta();
    Construir_Rutas(Programa::Principal, carpeta);
    Preparar_Aplicacion(Titulo_Lanzador, Fichero_Ayuda(Programa::Principal, carpeta));
    Splash = Mostrar_Splash(Programa::Principal, carpeta + "Imagenes/Splash.bmp", Fichero_IdiomaComun);
    // The section names just narrow the keys listed in a failure message; they do not change what
    // is checked.
    r.Revisar(Splash, "splash", {"ABOUT-CAPTION"});
    MainForm = new TMainForm(Application, carpeta);
    Application->FormCreated(MainForm);
    VentanaConfiguracion = new TVentanaConfiguracion(Application, Programa::Principal, MainForm->Imagenes_Configuracion(),
                                                     {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
    VentanaConexion = new TVentanaConexion(Application, Programa::Principal, MainForm->Imagenes_Conexion(),
                                           Fichero_IdiomaComun, Fichero_Configuracion);
    VentanaAbout = new TVentanaAbout(Application, Programa::Principal, MainForm->Imagenes_About(), Fichero_IdiomaComun);
    MainForm->Show();
    Application->ProcessMessages();
    delete Splash;
    Splash = nullptr;
    r.Revisar(MainForm, "principal", {"DALVERO_CAPTION"});
    {
        vcltest::DialogScript script;
        const std::pair<const char*, std::vector<std::string>> formas[] = {
            {"configuracion", {"CONFIGURACION-CAPTION"}}, {"puerto", {"CONEXION-CAPTION"}}, {"about", {"ABOUT-CAPTION"}}};
        // Structured bindings cannot be captured by name in C++17, hence the initialised captures.
        // They also copy the values, which the answers need after the loop has ended. The clicks
        // below must follow the order of formas.
        for (const auto& [nombre, secciones] : formas)
            script.Form("", [&r, nombre = nombre, secciones = secciones](TForm* f) {
                r.Revisar(f, nombre, secciones);
                return mrCancel;
            });
        MainForm->Config1Click(nullptr);
        MainForm->Config2Click(nullptr);
        MainForm->AboutClick(nullptr);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(r.Claves_Vacias(), std::vector<std::string>{});
    // Deleted and cleared so that another test in the same process can build its own main form.
    delete MainForm;
    MainForm = nullptr;
    Application->ProcessMessages();
}

} // namespace

TEST(LanzadorInstalado, EveryWindowShowsItsTexts)
{
    Revisar_Lanzador("lanzador", false);
}

TEST(LanzadorInstalado, EveryWindowShowsItsTextsInEnglish)
{
    // The different prefix keeps these pictures from overwriting the Spanish ones.
    Revisar_Lanzador("lanzador_en", true);
}
