// The launcher under a window manager: its dialogs open centred on it, and a
// standard dialog opened from the stay-on-top "Datos personales" (the logo
// chooser, a message) stands above that dialog, not under it.
#include <filesystem>

#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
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

// Each column of the file list holds what it shows: the name, "16,5 KiB", the
// type, the date.
void Columnas_Enteras(QFileDialog* d)
{
    auto* vista = d->findChild<QTreeView*>("treeView");
    ASSERT_NE(vista, nullptr);
    QAbstractItemModel* m = vista->model();
    // The list fills in from the file system a moment later.
    Esperar([&] { return m->rowCount(vista->rootIndex()) > 0; }, 3000);
    ASSERT_GT(m->rowCount(vista->rootIndex()), 0) << "no file to show";
    for (int fila = 0; fila < m->rowCount(vista->rootIndex()); ++fila)
        for (int col = 0; col < vista->header()->count(); ++col) {
            const QString texto = m->index(fila, col, vista->rootIndex()).data().toString();
            const int icono = col == 0 ? vista->iconSize().width() + 12 : 0;
            EXPECT_LE(vista->fontMetrics().horizontalAdvance(texto) + 8 + icono, vista->columnWidth(col))
                << "cut in the file list: " << texto.toStdString();
        }
}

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
    // The chooser opens in the current folder: one with the suite's logo.
    const std::filesystem::path antes = std::filesystem::current_path();
    std::filesystem::current_path(suite.Raiz() / "Comun");
    AlAbrirse vigia("datos_personales", [] { return VentanaConfiguracion->Widget(); }, [](QWidget* datos) {
        // The logo chooser: above, owned by the dialog, titled by what it does.
        {
            AlAbrirse elector("logo chooser", [] { return qobject_cast<QFileDialog*>(Modal_Arriba()); },
                              [datos](QWidget* w) {
                                  Encima(w, datos, "logo chooser");
                                  // "Abrir" in Spanish: Qt's own title, not the program's name.
                                  EXPECT_EQ(w->windowTitle(), QCoreApplication::translate("QFileDialog", "Open"));
                                  Columnas_Enteras(static_cast<QFileDialog*>(w));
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
    std::filesystem::current_path(antes);
}

} // namespace
} // namespace wmtest
