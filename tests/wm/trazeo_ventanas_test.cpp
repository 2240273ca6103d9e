// Trazeo under a window manager: its dialogs (the port dialog and the personal
// data kept on top) open centred as their forms say and above the main window,
// maximised (as it starts) and restored; the port dialog's picture keeps to its
// place beside the port list.
#include <filesystem>

#include <QImage>
#include <QWidget>

#include "common/arranque.h"
#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/rutas.h"
#include "graphviewer/arranque.h"
#include "graphviewer/globales.h"
#include "graphviewer/main_form.h"
#include "platform/vcl/dialog_seam.h"
#include "tables/tablas_referencia.h"
#include "tests/installed/revisor.h"
#include "tests/wm/ventanas.h"

namespace wmtest {
namespace {

class TrazeoVentanas : public VentanasTest {
protected:
    void SetUp() override
    {
        VentanasTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        const std::string carpeta = suite.Carpeta() + "KVR_TZ/";
        Construir_Rutas(Programa::Trazeo, carpeta);
        Construir_Rutas_Trazeo(carpeta);
        Crear_Tablas_Referencia(Revision_Tablas::Trazeo);
        Preparar_Aplicacion(Titulo_Trazeo, Fichero_Ayuda(Programa::Trazeo, carpeta));
        MainForm = new TMainForm(Application, carpeta);
        Application->FormCreated(MainForm);
        Crear_Ventanas_Trazeo();
        MainForm->Show();
        ASSERT_TRUE(Estado_Principal(MainForm, true)) << "Trazeo starts maximised";
    }
    void TearDown() override
    {
        delete MainForm;
        MainForm = nullptr;
        Application->ProcessMessages();
        Destruir_Tablas_Referencia();
    }
    void Dialogos(const std::string& estado)
    {
        // Dismissed first, as the user does: the dialogs open from the main window.
        VentanaAviso->Close();
        ASSERT_TRUE(Esperar([] { return !Sesion().Managed(VentanaAviso->Widget()->winId()); }));
        {
            AlAbrirse vigia("puerto", [] { return VentanaConexion->Widget(); }, [&](QWidget* w) {
                Centrada(w, *Centro_Esperado(VentanaConexion), "puerto_" + estado);
                Encima(w, MainForm->Widget(), "puerto_" + estado);
                Captura("trazeo_puerto_" + estado);
            });
            MainForm->Configuracion2Click(nullptr);
        }
        // Not modal, kept on top.
        MainForm->Configuracion1Click(nullptr);
        ASSERT_TRUE(Asentada(VentanaConfiguracion->Widget()).has_value());
        Centrada(VentanaConfiguracion->Widget(), *Centro_Esperado(VentanaConfiguracion), "datos_personales_" + estado);
        Encima(VentanaConfiguracion->Widget(), MainForm->Widget(), "datos_personales_" + estado, false);
        Captura("trazeo_datos_personales_" + estado);
        VentanaConfiguracion->Close();
    }
    installedtest::SuiteInstalada suite;
};

TEST_F(TrazeoVentanas, DialogsOpenCentredAndOnTopWithTheMainWindowMaximised)
{
    Dialogos("maximizada");
}

TEST_F(TrazeoVentanas, DialogsOpenCentredAndOnTopWithTheMainWindowRestored)
{
    MainForm->WindowState = wsNormal;
    ASSERT_TRUE(Estado_Principal(MainForm, false));
    Dialogos("restaurada");
}

// The connection notice, shown as the main window first comes up, keeps the
// keyboard: the main window mapped after it must not take it away.
TEST_F(TrazeoVentanas, TheConnectionNoticeHasTheKeyboardAfterStartUp)
{
    ASSERT_NE(VentanaAviso, nullptr);
    ASSERT_TRUE(VentanaAviso->Visible) << "the installed settings ask for the notice";
    ASSERT_TRUE(Asentada(VentanaAviso->Widget()).has_value());
    const unsigned long aviso = VentanaAviso->Widget()->winId();
    const unsigned long principal = MainForm->Widget()->winId();
    Esperar([&] { return Sesion().Focus() == aviso; }, 3000);
    // Still there once the window manager is done with the main window.
    Esperar([] { return false; }, 500);
    EXPECT_EQ(Sesion().Focus(), aviso) << "focus on 0x" << std::hex << Sesion().Focus() << ", notice 0x" << aviso
                                       << ", main window 0x" << principal;
    Captura("trazeo_aviso_inicio");
}

// Two graph windows from the sample, the main window maximised and restored.
TEST_F(TrazeoVentanas, EveryPartOfTheGraphWindowsCanBeScrolledTo)
{
    for (int i = 1; i <= 2; ++i) {
        const std::filesystem::path muestra = suite.Raiz() / ("muestra" + std::to_string(i) + ".ggr");
        std::filesystem::copy_file(std::filesystem::path(KVR_SOURCE_DIR) / "tests/fixtures/graphs/muestra.ggr",
                                   muestra);
        vcltest::DialogScript script;
        script.OpenFile(muestra.string());
        MainForm->FileOpen1Execute(nullptr);
        Application->ProcessMessages();
    }
    ASSERT_EQ(int(MainForm->MDIChildCount), 2);
    // The second one stepped from the first, not over it.
    EXPECT_GT(int(MainForm->MDIChildren(1)->Top), int(MainForm->MDIChildren(0)->Top));
    EXPECT_GT(int(MainForm->MDIChildren(1)->Left), int(MainForm->MDIChildren(0)->Left));
    Captura("trazeo_dos_graficas");
    Alcanzables(MainForm, "trazeo_mdi_maximizada");
    MainForm->WindowState = wsNormal;
    ASSERT_TRUE(Estado_Principal(MainForm, false));
    Alcanzables(MainForm, "trazeo_mdi_restaurada");
}

// What the picture shows (its see-through part aside) stays left of the port
// list and within its group: a picture filling the list's cell covered both.
TEST_F(TrazeoVentanas, ThePortPictureStaysBesideThePortList)
{
    auto* v = dynamic_cast<TVentanaConexion*>(static_cast<TForm*>(VentanaConexion));
    ASSERT_NE(v, nullptr);
    const QImage& img = v->Image1->Picture->Bitmap()->Image();
    ASSERT_FALSE(img.isNull());
    int derecha = -1, abajo = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) {
                derecha = std::max(derecha, x);
                abajo = std::max(abajo, y);
            }
    ASSERT_GE(derecha, 0) << "the port picture is empty";
    EXPECT_LT(v->Image1->Left + derecha, int(v->ComboBox1->Left)) << "the picture runs under the port list";
    EXPECT_LT(v->Image1->Top + abajo, int(v->GroupBox1->Height)) << "the picture runs off its group";
}

} // namespace
} // namespace wmtest
