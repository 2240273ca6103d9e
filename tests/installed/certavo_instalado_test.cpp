// Certavo as installed: every window a user can reach, built from the installed
// program folder and Comun/, must show its texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/arranque.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "ictreport/ventana_informe.h"
#include "meter/protocolo.h"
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
    // Builds the program in start-up order. The splash is looked at while it is up; its removal is
    // handed to Quitar_Splash, which clears the pointer too, so a second call deletes null and
    // does nothing.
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
    // The temporary suite still exists while this body runs, because members are destroyed after
    // it. Pending messages are therefore handled with the program folder and the reference tables
    // in place.
    ~CertavoInstalado()
    {
        if (Quitar_Splash)
            Quitar_Splash();
        Application->ProcessMessages();
        Destruir_Tablas_Referencia();
    }

    // Public so that a test can reach files in the copy, such as the sample building.
    SuiteInstalada suite;
    std::string carpeta;
};

// The node of the LOG (or else one of its outlets) whose tree menu offers the command; chooses it.
// The first node of the LOG (of its outlet `toma`, when given) whose menu holds `orden`.
bool Elegir(TVentanaMedidas* v, const std::string& log, const std::string& toma, const std::string& orden)
{
    // Items is a flat index over the whole tree, so LOGs and their outlets come by in display
    // order.
    for (int i = 0; i < v->ListaRegistros->Items->Count; ++i) {
        TTreeNode* n = v->ListaRegistros->Items->Item(i);
        TTreeNode* raiz = n->Level == 0 ? n : n->Parent();
        // A prefix test: the node's text may go on after the LOG's name.
        if (!raiz || ToUtf8(raiz->Text).rfind(log, 0) != 0)
            continue;
        // With an outlet given, the LOG's own node is passed over and the outlet's text must match
        // in full.
        if (!toma.empty() && (n == raiz || ToUtf8(n->Text) != toma))
            continue;
        n->Selected = true;
        // The right-button handler is called directly; the menu it leaves on the list tells
        // whether this node can be tagged. Another menu, or none, sends the search on to the next
        // node.
        v->ListaRegistrosMouseDown(v->ListaRegistros, mbRight, {}, -100, -100);
        if (v->ListaRegistros->PopupMenu != v->PopupMenu1)
            continue;
        for (int k = 0; k < v->PopupMenu1->Items->Count; ++k)
            if (ToUtf8(v->PopupMenu1->Items->Items(k)->Caption) == orden) {
                v->PopupMenu1->Items->Items(k)->Click();
                Application->ProcessMessages();
                // Returns at once, so the loop does not go on over a tree that the command may
                // have changed.
                return true;
            }
    }
    return false;
}

// Each page of the measurement window, turned to as the user does.
void Pestanas(Revisor& r, TVentanaMedidas* v, const std::string& nombre)
{
    // The inner page control and its page are null for pages that hold no further tabs. The inner
    // pages are listed here because Revisar passes over a tab control that is not visible, as one
    // on a page behind the front one is.
    struct Pagina {
        TTabSheet* pagina;
        TPageControl* interior;
        TTabSheet* sub;
        const char* nombre;
    } paginas[] = {{v->TabSheet8, nullptr, nullptr, "datalogs"},
                   {v->TabSheet3, nullptr, nullptr, "amplificadores"},
                   {v->TabSheet4, v->PageControl3, v->TabSheet6, "tomas_nivel"},
                   {v->TabSheet4, v->PageControl3, v->TabSheet7, "tomas_ber"},
                   {v->TabSheet5, v->PageControl1, v->TabSheet1, "fi_nivel"},
                   {v->TabSheet5, v->PageControl1, v->TabSheet2, "fi_ber"}};
    TTabSheet* antes = v->PageControl2->ActivePage;
    for (const Pagina& s : paginas) {
        // Hidden pages are skipped without a failure, so the number of looks depends on how far
        // the wizard has gone.
        if (!s.pagina->TabVisible || (s.sub && !s.sub->TabVisible))
            continue;
        v->PageControl2->ActivePage = s.pagina;
        if (s.interior)
            s.interior->ActivePage = s.sub;
        Application->ProcessMessages();
        // "paso1" and "datalogs" give certavo_paso1_datalogs.png.
        r.Revisar(v, nombre + "_" + s.nombre);
    }
    v->PageControl2->ActivePage = antes;
}

} // namespace

// Goes through the windows in the order of a working session: the report's characteristics, the
// sample file, three tagging steps, then the report, settings, about and port windows.
TEST(CertavoInstalado, EveryWindowShowsItsTexts)
{
    // Made before the program so that language keys read during start-up are caught as well.
    Revisor r("certavo");
    CertavoInstalado c(r);
    TVentanaPrincipal* p = VentanaPrincipal;
    p->Show();
    Application->ProcessMessages();
    r.Revisar(p, "principal");

    {
        vcltest::DialogScript script;
        // The answer runs while ToolButton1Click is still inside the modal form, so the form is
        // filled in from here and closed with mrOk.
        script.Form("", [&](TForm* f) {
            r.Revisar(f, "caracteristicas_informe");
            // ICT with satellite, two branches: the sample's lists.
            VentanaRamales->ComboBox2->ItemIndex = 0;
            // VCL raises no OnChange when code sets ItemIndex, so the handler is called by hand.
            VentanaRamales->ComboBox2Change(nullptr);
            VentanaRamales->ComboBox1->ItemIndex = 1;
            VentanaRamales->RadioButton1->Checked = true;
            VentanaRamales->RadioButton2->Checked = false;
            return mrOk;
        });
        p->ToolButton1Click(nullptr);
        EXPECT_TRUE(script.Done()) << "the report's characteristics";
    }
    // Read after the characteristics were accepted. A null stops the test, since nearly all that
    // follows goes through it.
    TVentanaMedidas* v = VentanaMedidas;
    ASSERT_NE(v, nullptr);
    r.Revisar(v, "medidas_nueva");
    {
        vcltest::DialogScript script;
        // The sample is opened from the temporary copy, not from the installed folder.
        script.OpenFile((c.suite.Raiz() / "KVR_CRTV" / "Samples" / "Edificio_ejemplo.gre").string());
        v->BitBtn2Click(nullptr);
        Application->ProcessMessages();
    }
    Pestanas(r, v, "paso1");
    // The wizard's steps as the installer takes them: a LOG tagged from the
    // tree's menu, then "Siguiente".
    const struct {
        // An empty toma lets Elegir take the LOG's own node or one of its outlets, whichever first
        // offers the command.
        const char *log, *toma, *orden;
    } pasos[] = {{"CABECERA", "ENTR", "Entrada amplificadores"},
                 {"CABECERA", "SALI", "Salida amplificadores"},
                 {"RAMAL1", "", "Medidas de las tomas correspondientes al ramal 1"}};
    // Step 1 was looked at above, so the loop makes paso2, paso2_elegido and so on up to
    // paso4_elegido.
    int n = 2;
    for (const auto& [log, toma, orden] : pasos) {
        v->BotonSiguiente->Click();
        Application->ProcessMessages();
        const std::string paso = "paso" + std::to_string(n++);
        r.Revisar(v, paso);
        // Not fatal: a step that cannot be tagged is reported by name and the later ones are still
        // looked at.
        EXPECT_TRUE(Elegir(v, log, toma, orden)) << paso << ": " << orden;
        r.Revisar(v, paso + "_elegido");
    }
    // Turned through again, since pages that were hidden at step 1 may be visible now.
    Pestanas(r, v, "paso_final");
    r.Revisar(VentanaEspera, "espera");
    for (bool imprimiendo : {false, true}) {
        // As the report commands set it up: one line for making, one for printing.
        auto* informe = new TVentanaInforme(p);
        informe->Caption = "Generando informe Word®...";
        informe->Label1->Visible = !imprimiendo;
        informe->Label3->Visible = imprimiendo;
        r.Revisar(informe, imprimiendo ? "informe_word_imprimiendo" : "informe_word");
        // Deleted here rather than left to its owner, so the second pass starts from a new window.
        delete informe;
    }
    {
        vcltest::DialogScript script;
        // The answers run after this loop has ended, so each keeps its own copy of nombre. Their
        // order must be that of the two clicks below.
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
    // Counts looks, not different windows. A full run makes 16 besides the measurement pages,
    // whose number varies.
    EXPECT_GE(r.Formas_Revisadas(), 12);
    // Compared with an empty list so that a failure prints the keys themselves.
    EXPECT_EQ(r.Claves_Vacias(), std::vector<std::string>{});
}

// "Descargar DATALOGs" from the emulated meter on the shipped port: the LOG
// picker with the meter's LOGs, then the measurement window with the one chosen.
TEST(CertavoInstalado, TheDownloadWindowsShowTheirTexts)
{
    // The bank is loaded before the emulator starts, and the port variable is set after it, once
    // the path of its terminal is there to be read.
    kvremu::MeterEmulator emu;
    emu.SetPaced(false);
    emu.LoadBank(25, Imagen_Banco25(Cargar_Fixture_DataLog(std::string(KVR_SOURCE_DIR) +
                                                           "/tests/fixtures/datalog/tres_logs.txt")));
    ASSERT_TRUE(emu.Start());
    setenv("KVR_COM1", emu.PtyPath().c_str(), 1);
    {
        // This block ends the program and the key observer before the link is closed and the
        // emulator stopped.
        Revisor r("certavo_descarga");
        CertavoInstalado c(r);
        VentanaPrincipal->Show();
        Application->ProcessMessages();
        {
            vcltest::DialogScript script;
            // The characteristics are accepted as they come; they are just the way to the
            // measurement window.
            script.Form("", [](TForm*) { return mrOk; });
            VentanaPrincipal->ToolButton1Click(nullptr);
        }
        TVentanaMedidas* v = VentanaMedidas;
        ASSERT_NE(v, nullptr);
        v->BitBtn1Click(nullptr);
        Application->ProcessMessages();
        EXPECT_TRUE(VentanaMacros->Visible);
        EXPECT_GT(VentanaMacros->ListView1->Items->Count, 0);
        r.Revisar(VentanaMacros, "selector_logs");
        VentanaMacros->FormActivate(nullptr);
        // The download button works on the chosen row, so one is selected first.
        VentanaMacros->ListView1->Items->Item(0)->Selected = true;
        VentanaMacros->BotonDescargar->Click();
        Application->ProcessMessages();
        r.Revisar(v, "medidas_descargadas");
        EXPECT_EQ(r.Claves_Vacias(), std::vector<std::string>{});
    }
    Desconectar_Medidor();
    emu.Stop();
    unsetenv("KVR_COM1");
}
