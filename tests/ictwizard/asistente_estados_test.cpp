// The wizard's state machine driven as the installer drives it: after each action
// the step, the flags, "Atrás" and "Siguiente", the help title and the main
// window's report commands.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ictwizard/wizard_apoyo_test.h"

using namespace wizardtest;

namespace {

// The full state after an action. pa is -1 without a list, 0 with one loaded and 1 from step 2 on;
// from there the step follows from the done flags for input, output, IF and outlets. 1 with 1, 1,
// 0, 0 is step 4 and 1 with 1, 1, 1, 1 is the report.
struct Esperado {
    int pa, peh, psh, pfh, pth;
    bool datos, entrada, salida;
    bool atras, siguiente;
    const char* titulo;   // first line of the step title (UTF-8)
    bool informe;         // the main window's report commands and the report panel
};

// An action and the state it must leave. A step starts from the state left by the one before, so
// the order of the list is part of the test.
struct Paso {
    const char* accion;
    std::function<void(TVentanaMedidas*)> hacer;
    Esperado e;
};

// One run of the sequence: the file fixture to load, and the branches and satellite setting the
// window is created with.
struct Config {
    const char* nombre;
    const char* fixture;
    int ramales;
    bool satelite;
};

void Comprobar(TVentanaMedidas* v, TVentanaPrincipal* p, const Paso& s)
{
    SCOPED_TRACE(s.accion);
    const Esperado& e = s.e;
    EXPECT_EQ(v->PasoAsistente, e.pa);
    EXPECT_EQ(v->PasoEntradaHecho, e.peh);
    EXPECT_EQ(v->PasoSalidaHecho, e.psh);
    EXPECT_EQ(v->PasoFIHecho, e.pfh);
    EXPECT_EQ(v->PasoTomasHecho, e.pth);
    EXPECT_EQ(v->DatosCargados, e.datos);
    EXPECT_EQ(v->EntradaSeleccionada, e.entrada);
    EXPECT_EQ(v->SalidaSeleccionada, e.salida);
    EXPECT_EQ(bool(v->BotonAtras->Enabled), e.atras);
    EXPECT_EQ(bool(v->BotonSiguiente->Enabled), e.siguiente);
    ASSERT_GT(v->LabelAyuda1->Lines->Count(), 0);
    EXPECT_EQ(ToUtf8(v->LabelAyuda1->Lines->Get(0)), e.titulo);
    // Toolbar buttons, menu entries and report panel switch together and are enabled in the report
    // state alone.
    for (TToolButton* b : {p->ToolButton9, p->ToolButton4, p->ToolButton10})
        EXPECT_EQ(bool(b->Enabled), e.informe);
    for (TMenuItem* m : {p->GenerarinformeWord1, p->ImprimirinformeWord1, p->ExportaraformatoFenitel1})
        EXPECT_EQ(bool(m->Enabled), e.informe);
    EXPECT_EQ(bool(v->PanelInformes->Visible), e.informe);
    // From step 2 on the button that opens a file is hidden, so a new list can't replace the one
    // being worked on.
    EXPECT_EQ(bool(v->BitBtn2->Visible), e.pa < 1);
}

// Makes an action that picks a menu entry on a node of the tree. The copied pointers stay valid
// because the callers pass literals.
std::function<void(TVentanaMedidas*)> Comando(const char* log, const char* toma, const char* caption)
{
    return [=](TVentanaMedidas* v) { ASSERT_TRUE(Elegir(v, Nodo(v, log, toma), caption)) << caption; };
}

void Siguiente(TVentanaMedidas* v) { v->BotonSiguiente->Click(); }
void Atras(TVentanaMedidas* v) { v->BotonAtras->Click(); }
// Renders the window again without any action of the user; the rows that use it expect the step
// and its flags unchanged.
void Redimensionar(TVentanaMedidas* v) { v->FormResize(v); }

} // namespace

class EstadosAsistente : public ::testing::TestWithParam<Config> {};

TEST_P(EstadosAsistente, ForwardToTheReportAndBack)
{
    const Config c = GetParam();
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, c.ramales, c.satelite);
    ASSERT_NE(v, nullptr);
    // With satellite the IF step does not apply and counts as done from the start, so its expected
    // flag is s until step 4 would have been passed.
    const int s = c.satelite ? 1 : 0;
    const char* P1 = "Paso 1:";
    const char* P2 = "Paso 2:";
    const char* P3 = "Paso 3:";
    const char* P4 = "Paso 4:";
    const char* P5 = "Paso 5:";
    // informe must outlive the step list, since R and the expected titles point into it.
    const std::string informe = kvrtest::U8(u8"Ya puede generar el informe en Word® o exportar a formato Fenitel.Digital");
    const char* R = informe.c_str();
    auto abrir = [&](TVentanaMedidas* w) { Abrir_Gre(w, app.dir, c.fixture); };
    // Answers the warning with Yes. It is used in step 2 and again in step 1, as both ask the same
    // question; the other buttons and steps ask nothing.
    auto siSi = [](TVentanaMedidas* w) {
        vcltest::DialogScript d;
        d.Message("Se borrará la lista de medidas.\n¿Desea continuar?", "Aviso", IDYES);
        w->BotonAtras->Click();
    };
    auto siNo = [](TVentanaMedidas* w) {
        vcltest::DialogScript d;
        d.Message("Se borrará la lista de medidas.\n¿Desea continuar?", "Aviso", IDNO);
        w->BotonAtras->Click();
    };

    // After the list is loaded "Atrás" is still disabled, and the first rendering in step 1
    // enables it. In steps 2 and 3 "Siguiente" stays disabled until the node of that step has been
    // chosen.
    std::vector<Paso> pasos = {
        {"created", [](TVentanaMedidas*) {}, {-1, 0, 0, s, 0, false, false, false, false, false, P1, false}},
        {"list loaded", abrir, {0, 0, 0, s, 0, true, false, false, false, true, P1, false}},
        // a rendering keeps "Siguiente" while the step's work is there
        {"resized in step 1", Redimensionar, {0, 0, 0, s, 0, true, false, false, true, true, P1, false}},
        {"S to step 2", Siguiente, {1, 0, 0, s, 0, true, false, false, true, false, P2, false}},
        {"amplifier input", Comando("CABECERA", "ENTRADA", "Entrada amplificadores"),
         {1, 0, 0, s, 0, true, false, false, true, true, P2, false}},
        {"resized in step 2", Redimensionar, {1, 0, 0, s, 0, true, false, false, true, true, P2, false}},
        {"S to step 3", Siguiente, {1, 1, 0, s, 0, true, true, false, true, false, P3, false}},
        {"amplifier output", Comando("CABECERA", "SALIDA", "Salida amplificadores"),
         {1, 1, 0, s, 0, true, true, false, true, true, P3, false}},
    };
    // Step 4 is there without satellite only. With it, "Siguiente" goes from step 3 straight to
    // step 5, which is why the next group starts with the same row for both.
    if (!c.satelite) {
        pasos.push_back({"S to step 4", Siguiente, {1, 1, 1, 0, 0, true, true, true, true, false, P4, false}});
        pasos.push_back({"IF simulator", Comando("CABECERA", "SIMFI", "Simulador FI"),
                         {1, 1, 1, 0, 0, true, true, true, true, true, P4, false}});
    }
    // The best outlet alone does not enable "Siguiente"; a worst one is needed too. Branch 1 is
    // the only one marked, and that is enough for the report in the runs with three branches as
    // well.
    pasos.insert(pasos.end(), {
        {"S to step 5", Siguiente, {1, 1, 1, 1, 0, true, true, true, true, false, P5, false}},
        {"best outlet only", Comando("RAMAL1", "1A", "Mejor toma - Ramal 1"),
         {1, 1, 1, 1, 0, true, true, true, true, false, P5, false}},
        {"and a worst outlet", Comando("RAMAL1", "1C", "Peor toma - Ramal 1"),
         {1, 1, 1, 1, 0, true, true, true, true, true, P5, false}},
        {"minimised and restored", Redimensionar, {1, 1, 1, 1, 0, true, true, true, true, true, P5, false}},
        {"S to the report", Siguiente, {1, 1, 1, 1, 1, true, true, true, true, false, R, true}},
        {"resized in the report", Redimensionar, {1, 1, 1, 1, 1, true, true, true, true, false, R, true}},
        {"A to step 5", Atras, {1, 1, 1, 1, 0, true, true, true, true, true, P5, false}},
    });
    if (!c.satelite) {
        // Going back takes away the done flag of the step returned to, but not its work, so
        // "Siguiente" is enabled on arrival. On reaching step 3 salida is false again.
        pasos.push_back({"A to step 4", Atras, {1, 1, 1, 0, 0, true, true, true, true, true, P4, false}});
        pasos.push_back({"A to step 3", Atras, {1, 1, 0, 0, 0, true, true, false, true, true, P3, false}});
    } else {
        // step 4 does not apply: back to step 3 with the outputs kept
        pasos.push_back({"A to step 3", Atras, {1, 1, 0, 1, 0, true, true, false, true, true, P3, false}});
    }
    // No leaves everything as it was. Yes in step 2 returns to step 1 with the list still loaded;
    // the second Yes, in step 1, is the one that ends with both buttons disabled.
    pasos.insert(pasos.end(), {
        {"A to step 2", Atras, {1, 0, 0, s, 0, true, false, false, true, true, P2, false}},
        {"A in step 2 answered No", siNo, {1, 0, 0, s, 0, true, false, false, true, true, P2, false}},
        {"A in step 2 answered Yes", siSi, {0, 0, 0, s, 0, true, false, false, true, false, P1, false}},
        {"A in step 1", siSi, {0, 0, 0, s, 0, true, false, false, false, false, P1, false}},
    });

    for (const Paso& p : pasos) {
        p.hacer(v);
        Comprobar(v, app.principal, p);
        // Stops at a fatal failure, as the later expectations assume that the earlier actions
        // worked.
        if (HasFatalFailure())
            return;
    }
    // Going back all the way cleared the list, the tree and every result list.
    EXPECT_EQ(v->ListaRegistros->Items->Count, 0);
    EXPECT_EQ(v->NumRegistros, 0);
    for (TListView* l : {v->ListaAmplis, v->ListaTomas, v->ListaFI, v->ListaBER, v->ListaBER_sat})
        EXPECT_EQ(l->Items->Count, 0);
}

// Each file fixture is run with one and with three branches. The last argument turns nombre into
// the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Reports, EstadosAsistente,
                         ::testing::Values(Config{"NoSatOneBranch", "sin_satelite", 1, false},
                                           Config{"NoSatThreeBranches", "sin_satelite", 3, false},
                                           Config{"SatOneBranch", "con_satelite", 1, true},
                                           Config{"SatThreeBranches", "con_satelite", 3, true}),
                         [](const ::testing::TestParamInfo<Config>& i) { return std::string(i.param.nombre); });

TEST(ComandosInforme, OnlyTheActiveWindowDrivesThem)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* terminada = app.Nuevo(0, 1, false);
    TListItem* fila = terminada->ListaAmplis->Items->Add();
    fila->Caption = "Digital";
    TVentanaMedidas* activa = app.Nuevo(0, 1, false);
    // The window created last is the active one, and it has no list loaded. The rest of the test
    // depends on this, so it is asserted.
    ASSERT_EQ(static_cast<TForm*>(app.principal->ActiveMDIChild), activa);

    // A finished window in the background, rendered again by a cascade or a restore.
    terminada->PasoAsistente = 1;
    terminada->PasoEntradaHecho = terminada->PasoSalidaHecho = terminada->PasoFIHecho = 1;
    terminada->PasoTomasHecho = 1;
    terminada->FormResize(terminada);
    // The finished window shows its own report panel, but the shared commands stay as the active
    // window needs them. If a rendering in the background enabled them, they would be offered for
    // a window with nothing to report.
    EXPECT_TRUE(terminada->PanelInformes->Visible);
    EXPECT_FALSE(app.principal->ToolButton9->Enabled);
    EXPECT_FALSE(app.principal->GenerarinformeWord1->Enabled);
    EXPECT_FALSE(app.principal->ExportaraformatoFenitel1->Enabled);
}
