// Certavo as installed: every window a user can reach, built from the installed
// program folder and Comun/, must show its texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/arranque.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "ictreport/ventana_informe.h"
#include "ictwizard/arranque.h"
#include "ictwizard/principal.h"
#include "ictwizard/ramales.h"
#include "ictwizard/unit_medidas.h"
#include "ictwizard/ventana_espera.h"
#include "ictwizard/ventana_macros.h"
#include "platform/vcl/dialog_seam.h"
#include "tables/tablas_referencia.h"
#include "tests/installed/revisor.h"

namespace fs = std::filesystem;
using installedtest::Revisor;
using installedtest::SuiteInstalada;

namespace {

// Certavo's start-up with the installed folder in place of the running program's.
class CertavoInstalado {
public:
    explicit CertavoInstalado(Revisor& r)
    {
        carpeta = suite.Carpeta() + "KVR_CRTV/";
        Iniciar_Certavo(carpeta);
        Preparar_Aplicacion(Titulo_Certavo, Fichero_Ayuda(Programa::Certavo, carpeta));
        Splash = Mostrar_Splash(Programa::Certavo, carpeta + "Splash.bmp", Fichero_IdiomaComun);
        r.Revisar(Splash, "splash", {"ABOUT-CAPTION"});
        Quitar_Splash = [] {
            delete Splash;
            Splash = nullptr;
        };
        VentanaPrincipal = new TVentanaPrincipal(Application, carpeta);
        Application->FormCreated(VentanaPrincipal);
        Crear_Ventanas_Certavo();
    }
    ~CertavoInstalado()
    {
        if (Quitar_Splash)
            Quitar_Splash();
        Application->ProcessMessages();
        Destruir_Tablas_Referencia();
    }

    SuiteInstalada suite;
    std::string carpeta;
};

} // namespace

TEST(CertavoInstalado, EveryWindowShowsItsTexts)
{
    Revisor r("certavo");
    CertavoInstalado c(r);
    TVentanaPrincipal* p = VentanaPrincipal;
    p->Show();
    Application->ProcessMessages();
    r.Revisar(p, "principal");

    {
        vcltest::DialogScript script;
        script.Form("", [&](TForm* f) {
            r.Revisar(f, "caracteristicas_informe");
            VentanaRamales->ComboBox1->ItemIndex = 1;
            return mrOk;
        });
        p->ToolButton1Click(nullptr);
        EXPECT_TRUE(script.Done()) << "the report's characteristics";
    }
    TVentanaMedidas* v = VentanaMedidas;
    ASSERT_NE(v, nullptr);
    r.Revisar(v, "medidas_nueva");
    {
        vcltest::DialogScript script;
        script.OpenFile((c.suite.Raiz() / "KVR_CRTV" / "Samples" / "Edificio_ejemplo.gre").string());
        v->BitBtn2Click(nullptr);
        Application->ProcessMessages();
    }
    struct Paso {
        TTabSheet* pagina;
        TPageControl* interior;
        TTabSheet* sub;
        const char* nombre;
    } pasos[] = {{v->TabSheet8, nullptr, nullptr, "medidas_datalogs"},
                 {v->TabSheet3, nullptr, nullptr, "medidas_amplificadores"},
                 {v->TabSheet4, v->PageControl3, v->TabSheet6, "medidas_tomas_nivel"},
                 {v->TabSheet4, v->PageControl3, v->TabSheet7, "medidas_tomas_ber"},
                 {v->TabSheet5, v->PageControl1, v->TabSheet1, "medidas_fi_nivel"},
                 {v->TabSheet5, v->PageControl1, v->TabSheet2, "medidas_fi_ber"}};
    for (const Paso& s : pasos) {
        if (!s.pagina->TabVisible || (s.sub && !s.sub->TabVisible))
            continue;
        v->PageControl2->ActivePage = s.pagina;
        if (s.interior)
            s.interior->ActivePage = s.sub;
        Application->ProcessMessages();
        r.Revisar(v, s.nombre);
    }

    r.Revisar(VentanaMacros, "selector_logs");
    r.Revisar(VentanaEspera, "espera");
    {
        auto* informe = new TVentanaInforme(p);
        informe->Caption = "Generando informe Word®...";
        r.Revisar(informe, "informe_word");
        delete informe;
    }
    {
        vcltest::DialogScript script;
        for (const char* nombre : {"configuracion", "about"})
            script.Form("", [&r, nombre](TForm* f) {
                r.Revisar(f, nombre);
                return mrCancel;
            });
        p->ConfigurarPuerto1Click(nullptr);
        p->Acercade1Click(nullptr);
        EXPECT_TRUE(script.Done());
    }
    // The port window is not modal in Certavo.
    p->Configuracinpuerto1Click(nullptr);
    r.Revisar(VentanaConexion, "puerto");
    VentanaConexion->Close();
    EXPECT_GE(r.Formas_Revisadas(), 12);
    EXPECT_EQ(r.Claves_Vacias(), std::vector<std::string>{});
}
