// The launcher under a window manager: its dialogs open centred on it, and a
// standard dialog opened from the stay-on-top "Datos personales" (the logo
// chooser, a message) stands above that dialog, not under it.
#include <QFileDialog>
#include <QMessageBox>

#include "common/about.h"
#include "common/arranque.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "launcher/main_form.h"
#include "tests/installed/revisor.h"
#include "tests/wm/ventanas.h"

namespace wmtest {
namespace {

class LanzadorVentanas : public VentanasTest {
protected:
    void SetUp() override
    {
        VentanasTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        const std::string carpeta = suite.Carpeta();
        Construir_Rutas(Programa::Principal, carpeta);
        Preparar_Aplicacion(Titulo_Lanzador, Fichero_Ayuda(Programa::Principal, carpeta));
        MainForm = new TMainForm(Application, carpeta);
        Application->FormCreated(MainForm);
        VentanaConfiguracion = new TVentanaConfiguracion(Application, Programa::Principal,
                                                         MainForm->Imagenes_Configuracion(),
                                                         {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
        VentanaConexion = new TVentanaConexion(Application, Programa::Principal, MainForm->Imagenes_Conexion(),
                                               Fichero_IdiomaComun, Fichero_Configuracion);
        VentanaAbout = new TVentanaAbout(Application, Programa::Principal, MainForm->Imagenes_About(),
                                         Fichero_IdiomaComun);
        for (TForm* f : {static_cast<TForm*>(VentanaConfiguracion), static_cast<TForm*>(VentanaConexion),
                         static_cast<TForm*>(VentanaAbout)})
            Application->FormCreated(f);
        MainForm->Show();
        ASSERT_TRUE(Asentada(MainForm->Widget()).has_value());
    }
    void TearDown() override
    {
        delete MainForm;
        MainForm = nullptr;
        Application->ProcessMessages();
    }
    installedtest::SuiteInstalada suite;
};

TEST_F(LanzadorVentanas, DialogsOpenCentredOnTheLauncherAndAboveIt)
{
    const struct {
        const char* que;
        TForm* forma;
        void (TMainForm::*abrir)(TObject*);
    } dialogos[] = {{"datos_personales", VentanaConfiguracion, &TMainForm::Config1Click},
                    {"puerto", VentanaConexion, &TMainForm::Config2Click},
                    {"acerca_de", VentanaAbout, &TMainForm::AboutClick}};
    for (const auto& d : dialogos) {
        AlAbrirse vigia(d.que, [f = d.forma] { return f->Widget(); }, [&](QWidget* w) {
            Centrada(w, *Centro_Esperado(d.forma), d.que);
            Encima(w, MainForm->Widget(), d.que);
            Captura(std::string("lanzador_") + d.que);
        });
        (MainForm->*d.abrir)(nullptr);
    }
}

TEST_F(LanzadorVentanas, StandardDialogsStandAboveTheStayOnTopDialogThatOpensThem)
{
    AlAbrirse vigia("datos_personales", [] { return VentanaConfiguracion->Widget(); }, [](QWidget* datos) {
        // The logo chooser: above, owned by the dialog, titled by what it does.
        {
            AlAbrirse elector("logo chooser", [] { return qobject_cast<QFileDialog*>(Modal_Arriba()); },
                              [datos](QWidget* w) {
                                  Encima(w, datos, "logo chooser");
                                  EXPECT_NE(w->windowTitle(), QString()) << "the chooser has a title of its own";
                                  Captura("lanzador_elector_logo");
                              });
            VentanaConfiguracion->BotonLogoClick(nullptr);
        }
        AlAbrirse aviso("message", [] { return qobject_cast<QMessageBox*>(Modal_Arriba()); }, [datos](QWidget* w) {
            Encima(w, datos, "message");
            Captura("lanzador_mensaje");
        });
        Application->MessageBox("Mensaje de prueba", "Principal", MB_OK);
    });
    MainForm->Config1Click(nullptr);
}

} // namespace
} // namespace wmtest
