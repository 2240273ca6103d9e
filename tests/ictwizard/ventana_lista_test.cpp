// The "Ventana" menu's list of measurement windows as a user meets it: opened
// around a download from the emulated meter, windows closed with "Sí" and "No".
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <cstdlib>

#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "meter/protocolo.h"
#include "platform/vcl/dialog_seam.h"
#include "tests/ictwizard/medidor_fixture.h"

using namespace certavotest;

namespace {

const char* const Pregunta_Cierre = "¿Está seguro de que desea cerrar la ventana?";

class VentanaLista : public CertavoConMedidor {
protected:
    void SetUp() override
    {
        Conectar(Imagen_Banco25(
            Cargar_Fixture_DataLog(std::string(KVR_SOURCE_DIR) + "/tests/fixtures/datalog/tres_logs.txt")));
    }

    // Opens the menu as a click on it does, and closes it again; returns the
    // window entries it showed.
    QStringList Abrir_Ventana()
    {
        QMenu* m = app->principal->Ventana1->SubMenu();
        m->popup(QPoint(10, 10));
        Certavo::Procesar();
        QStringList lista;
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->text().startsWith('&'))
                lista << a->text();
        m->hide();
        Certavo::Procesar();
        return lista;
    }
    int Marcos() const
    {
        auto* mdi = static_cast<QMdiArea*>(app->principal->MdiArea());
        int n = 0;
        for (QMdiSubWindow* s : mdi->subWindowList())
            n += s->isVisible();
        return n;
    }
    void Cerrar(TVentanaMedidas* v, int respuesta)
    {
        vcltest::DialogScript script;
        script.Message(Pregunta_Cierre, "Aviso", respuesta);
        v->Close();
        Certavo::Procesar();
    }

};

} // namespace

TEST_F(VentanaLista, TheMenuSurvivesADownloadAndListsEveryWindow)
{
    TVentanaMedidas* v = app->Nuevo(0, 2, true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Abrir_Ventana(), QStringList{"&1 " + QString::fromStdString(ToUtf8(v->Caption))});

    v->BitBtn1Click(nullptr);
    Certavo::Procesar();
    ASSERT_TRUE(VentanaMacros->Visible);
    VentanaMacros->FormActivate(nullptr);
    VentanaMacros->ListView1->Items->Item(0)->Selected = true;
    VentanaMacros->BotonDescargar->Click();
    Certavo::Procesar();
    EXPECT_EQ(v->NumRegistros, 3);

    // The download rebuilt the menu twice (off and on again).
    EXPECT_EQ(Abrir_Ventana().size(), 1);
    TVentanaMedidas* otra = app->Nuevo(1, 1, false);
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(Abrir_Ventana().size(), 2);

    // "No" keeps the window; "Sí" takes it and its frame at once.
    Cerrar(v, IDNO);
    EXPECT_EQ(int(app->principal->MDIChildCount), 2);
    EXPECT_EQ(Marcos(), 2);
    Cerrar(v, IDYES);
    EXPECT_EQ(int(app->principal->MDIChildCount), 1);
    EXPECT_EQ(Marcos(), 1) << "no empty frame is left behind";
    EXPECT_EQ(Abrir_Ventana().size(), 1);
    Cerrar(otra, IDYES);
    EXPECT_EQ(Marcos(), 0);
    EXPECT_TRUE(Abrir_Ventana().isEmpty());
    EXPECT_FALSE(app->principal->Cerrar1->Enabled);
}
