// Certavo under a window manager: its dialogs open centred as their forms say
// and above the window that opened them, with the main window maximised (as it
// starts) and restored; every part of each measurement window can be scrolled
// into view.
#include "common/about.h"
#include "common/arranque.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "ictwizard/arranque.h"
#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "tables/tablas_referencia.h"
#include "tests/installed/revisor.h"
#include "tests/wm/ventanas.h"

namespace wmtest {
namespace {

class CertavoVentanas : public VentanasTest {
protected:
    void SetUp() override
    {
        VentanasTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        const std::string carpeta = suite.Carpeta() + "KVR_CRTV/";
        Iniciar_Certavo(carpeta);
        Preparar_Aplicacion(Titulo_Certavo, Fichero_Ayuda(Programa::Certavo, carpeta));
        VentanaPrincipal = new TVentanaPrincipal(Application, carpeta);
        Application->FormCreated(VentanaPrincipal);
        Crear_Ventanas_Certavo();
        VentanaPrincipal->Show();
        ASSERT_TRUE(Estado_Principal(VentanaPrincipal, true)) << "Certavo starts maximised";
    }
    void TearDown() override
    {
        delete VentanaPrincipal;
        Application->ProcessMessages();
        Destruir_Tablas_Referencia();
    }
    // Restores the main window, as a user does with its title bar.
    void Restaurar()
    {
        VentanaPrincipal->WindowState = wsNormal;
        ASSERT_TRUE(Estado_Principal(VentanaPrincipal, false));
    }
    // A modal dialog that `abrir` opens: centred, above the main window.
    void Dialogo(const std::string& que, TForm* forma, const std::function<void()>& abrir)
    {
        AlAbrirse vigia(que, [forma] { return forma->Widget(); }, [&](QWidget* w) {
            Centrada(w, *Centro_Esperado(forma), que);
            Encima(w, VentanaPrincipal->Widget(), que);
            Captura("certavo_" + que);
        });
        abrir();
    }
    void Dialogos(const std::string& estado)
    {
        TVentanaPrincipal* p = VentanaPrincipal;
        Dialogo("caracteristicas_" + estado, VentanaRamales, [p] { p->ToolButton1Click(nullptr); });
        // Opened again: where it stood, not shifted by its frame.
        Dialogo("caracteristicas_otra_vez_" + estado, VentanaRamales, [p] { p->ToolButton1Click(nullptr); });
        Dialogo("datos_personales_" + estado, VentanaConfiguracion, [p] { p->ConfigurarPuerto1Click(nullptr); });
        Dialogo("acerca_de_" + estado, VentanaAbout, [p] { p->Acercade1Click(nullptr); });
        // The port window is not modal here, nor kept on top: only its place and stacking.
        p->Configuracinpuerto1Click(nullptr);
        ASSERT_TRUE(Asentada(VentanaConexion->Widget()).has_value());
        Centrada(VentanaConexion->Widget(), *Centro_Esperado(VentanaConexion), "puerto_" + estado);
        Encima(VentanaConexion->Widget(), p->Widget(), "puerto_" + estado, false);
        Captura("certavo_puerto_" + estado);
        VentanaConexion->Close();
    }
    // "Nuevo": the report's characteristics accepted, a measurement window opens.
    void Nueva_Lista()
    {
        AlAbrirse vigia("caracteristicas", [] { return VentanaRamales->Widget(); }, [](QWidget*) {
            VentanaRamales->ModalResult = mrOk;
        });
        VentanaPrincipal->ToolButton1Click(nullptr);
    }
    installedtest::SuiteInstalada suite;
};

TEST_F(CertavoVentanas, DialogsOpenCentredAndOnTopWithTheMainWindowMaximised)
{
    Dialogos("maximizada");
}

TEST_F(CertavoVentanas, DialogsOpenCentredAndOnTopWithTheMainWindowRestored)
{
    Restaurar();
    Dialogos("restaurada");
}

TEST_F(CertavoVentanas, EveryPartOfTheMeasurementWindowsCanBeScrolledTo)
{
    Nueva_Lista();
    Nueva_Lista();
    Alcanzables(VentanaPrincipal, "certavo_mdi_maximizada");
    Restaurar();
    Alcanzables(VentanaPrincipal, "certavo_mdi_restaurada");
}

} // namespace
} // namespace wmtest
