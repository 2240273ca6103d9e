// End to end: a .gre list opened in a measurement window and taken through every
// step of the wizard with the tree's menu, as the installer does; the five result
// lists with their marks are the report's only input and must equal the golden files.
#include <gtest/gtest.h>

#include "platform/vcl/grab.h"
#include "tests/ictwizard/wizard_apoyo_test.h"

using namespace wizardtest;

namespace {

struct Recorrido {
    const char* fixture;
    int ramales;
    bool satelite;
    std::vector<const char*> ramalesLog;   // the LOG of branch 1, 2, ...
};

// Assigns the LOG to branch b from its menu, then names the suggested outlets.
void Tomas_Del_Ramal(TVentanaMedidas* v, const char* log, int b)
{
    const std::string ramal = std::to_string(b);
    ASSERT_TRUE(Elegir(v, Nodo(v, log), "Medidas de las tomas correspondientes al ramal " + ramal));
    TTreeNode* raiz = Nodo(v, log);
    ASSERT_NE(raiz, nullptr);
    TTreeNode *mejor = nullptr, *peor = nullptr;
    for (int i = 0; i < raiz->Count; ++i) {
        const std::string t = ToUtf8(raiz->Item(i)->Text);
        if (t.find("_M.T.") != std::string::npos)
            mejor = raiz->Item(i);
        if (t.find("_P.T.") != std::string::npos)
            peor = raiz->Item(i);
    }
    // An outlet takes one role: a LOG's only outlet is named the worst.
    if (mejor != peor) {
        ASSERT_TRUE(Elegir(v, mejor, "Mejor toma - Ramal " + ramal));
    }
    ASSERT_TRUE(Elegir(v, peor, "Peor toma - Ramal " + ramal));
}

std::string Volcado(TVentanaMedidas* v)
{
    std::string s;
    for (const auto& [nombre, lista] : {std::pair<const char*, TListView*>{"ListaAmplis", v->ListaAmplis},
                                        {"ListaTomas", v->ListaTomas},
                                        {"ListaBER", v->ListaBER},
                                        {"ListaFI", v->ListaFI},
                                        {"ListaBER_sat", v->ListaBER_sat}})
        s += std::string("== ") + nombre + "\n" + Volcar(lista);
    s += "== ListaRegistros\n";
    for (const std::string& l : certavotest::Arbol(v->ListaRegistros))
        s += l + "\n";
    return s;
}

void Fotos(TVentanaMedidas* v, const std::string& nombre)
{
    const auto dir = kvrtest::OutputDir("wizard");
    struct {
        TTabSheet* pagina;
        TPageControl* interior;
        TTabSheet* sub;
        const char* sufijo;
    } tabs[] = {{v->TabSheet3, nullptr, nullptr, "amplis"},
                {v->TabSheet4, v->PageControl3, v->TabSheet6, "tomas"},
                {v->TabSheet4, v->PageControl3, v->TabSheet7, "ber"},
                {v->TabSheet5, v->PageControl1, v->TabSheet1, "fi"},
                {v->TabSheet5, v->PageControl1, v->TabSheet2, "ber_sat"}};
    for (const auto& t : tabs) {
        if (t.sub && !t.sub->TabVisible)
            continue;
        v->PageControl2->ActivePage = t.pagina;
        if (t.interior)
            t.interior->ActivePage = t.sub;
        certavotest::Certavo::Procesar();
        EXPECT_TRUE(GrabToPng(v->PageControl2, (dir / (nombre + "_" + t.sufijo + ".png")).string()));
    }
}

// Sub-items first..last of every row hold one blank and no mark.
bool Blanca(TListView* l, int primera, int ultima)
{
    for (int i = 0; i < l->Items->Count; ++i)
        for (int k = primera; k <= ultima; ++k)
            if (l->Items->Item(i)->SubItems->Get(k) != " " || l->Items->Item(i)->SubItemImages[k] != -1)
                return false;
    return true;
}

} // namespace

class Extremo : public ::testing::TestWithParam<Recorrido> {};

TEST_P(Extremo, EveryStepToTheReport)
{
    const Recorrido r = GetParam();
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, r.ramales, r.satelite);
    ASSERT_NE(v, nullptr);

    Abrir_Gre(v, app.dir, r.fixture);
    v->BotonSiguiente->Click();
    ASSERT_TRUE(Elegir(v, Nodo(v, "CABECERA", "ENTRADA"), "Entrada amplificadores"));
    v->BotonSiguiente->Click();
    ASSERT_TRUE(Elegir(v, Nodo(v, "CABECERA", "SALIDA"), "Salida amplificadores"));
    v->BotonSiguiente->Click();
    if (!r.satelite) {
        ASSERT_TRUE(Elegir(v, Nodo(v, "CABECERA", "SIMFI"), "Simulador FI"));
        v->BotonSiguiente->Click();
    }
    ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso5);
    for (int b = 1; b <= r.ramales; ++b) {
        Tomas_Del_Ramal(v, r.ramalesLog[std::size_t(b - 1)], b);
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(v->BotonSiguiente->Enabled);
    v->BotonSiguiente->Click();
    ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Informe);
    EXPECT_TRUE(v->PanelInformes->Visible);

    const std::string volcado = Volcado(v);
    kvrtest::WriteFile(kvrtest::OutputDir("wizard") / (std::string(r.fixture) + ".lists"), volcado);
    Fotos(v, r.fixture);
    EXPECT_EQ(volcado, kvrtest::ReadFile(Fixtures() + r.fixture + ".golden"));

    // Back out of the outlet step: the outlet columns lose their texts and marks.
    v->BotonAtras->Click();
    v->BotonAtras->Click();
    const int n = r.ramales;
    EXPECT_TRUE(Blanca(v->ListaTomas, 4, 3 + 2 * n));
    EXPECT_TRUE(Blanca(v->ListaBER, 1, n));
    if (r.satelite) {
        EXPECT_TRUE(Blanca(v->ListaFI, 2, 1 + 2 * n));
        EXPECT_TRUE(Blanca(v->ListaBER_sat, 0, n - 1));
        EXPECT_FALSE(Blanca(v->ListaFI, 1, 1));   // the headend's outputs stay in step 3
    } else {
        EXPECT_TRUE(Blanca(v->ListaFI, 1, 2 * n));
        EXPECT_FALSE(Blanca(v->ListaFI, 0, 0));
        v->BotonAtras->Click();   // step 4 to 3: the IF simulator's table goes
        EXPECT_EQ(v->ListaFI->Items->Count, 0);
    }
    EXPECT_FALSE(v->Hay_Etiqueta("/ Mejor toma_R"));
    EXPECT_FALSE(v->Hay_Etiqueta("/ Peor toma_R"));
    EXPECT_TRUE(v->Hay_Etiqueta("_M.T."));
    EXPECT_FALSE(Blanca(v->ListaAmplis, 5, 5));

    // Back out of the output step: the outputs and their marks go, the inputs stay.
    v->BotonAtras->Click();
    EXPECT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso2);
    EXPECT_TRUE(Blanca(v->ListaAmplis, 5, 5));
    EXPECT_FALSE(Blanca(v->ListaAmplis, 4, 4));
    for (int i = 0; i < v->ListaAmplis->Items->Count; ++i)
        EXPECT_EQ(v->ListaAmplis->Items->Item(i)->ImageIndex, -1);
    if (r.satelite) {
        EXPECT_TRUE(Blanca(v->ListaFI, 1, 1));
        EXPECT_FALSE(Blanca(v->ListaFI, 0, 0));
    }
    EXPECT_TRUE(v->BotonSiguiente->Enabled);   // the input is still tagged
}

INSTANTIATE_TEST_SUITE_P(Reports, Extremo,
                         ::testing::Values(Recorrido{"sin_satelite", 2, false, {"RAMAL1", "RAMAL2"}},
                                           Recorrido{"con_satelite", 3, true, {"RAMAL1", "RAMAL2", "RAMAL3"}}),
                         [](const ::testing::TestParamInfo<Recorrido>& i) { return std::string(i.param.fixture); });
