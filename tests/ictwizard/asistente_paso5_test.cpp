// Step 5 with one outlet left: the headend's input and output were measured at
// two of a LOG's three outlets. The last one takes one role only, so until an
// outlet of another LOG is named, the step cannot go on and "Siguiente" says so
// by staying disabled.
#include <gtest/gtest.h>

#include "tests/ictwizard/wizard_apoyo_test.h"

using namespace wizardtest;

TEST(AsistentePaso5, WithOneOutletLeftSiguienteWaitsForTheOtherRole)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, true);
    ASSERT_NE(v, nullptr);
    const std::string gre = (app.dir / "tres_logs.gre").string();
    kvrtest::WriteFile(gre, Fichero_Gre(Cargar_Fixture_DataLog(std::string(KVR_SOURCE_DIR) +
                                                                "/tests/fixtures/datalog/tres_logs.txt")));
    {
        vcltest::DialogScript script;
        script.OpenFile(gre);
        v->BitBtn2->Click();
    }
    v->BotonSiguiente->Click();
    ASSERT_TRUE(Elegir(v, Nodo(v, "ABC", "0001"), "Entrada amplificadores"));
    v->BotonSiguiente->Click();
    ASSERT_TRUE(Elegir(v, Nodo(v, "ABC", "0002"), "Salida amplificadores"));
    v->BotonSiguiente->Click();
    ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso5);
    EXPECT_FALSE(v->BotonSiguiente->Enabled);

    // The search finds the one outlet left both best and worst.
    ASSERT_TRUE(Elegir(v, Nodo(v, "ABC"), "Medidas de las tomas correspondientes al ramal 1"));
    EXPECT_NE(ToUtf8(Nodo(v, "ABC", "0003")->Text).find("_M.T._P.T."), std::string::npos);
    ASSERT_TRUE(Elegir(v, Nodo(v, "ABC", "0003"), "Mejor toma - Ramal 1"));
    EXPECT_FALSE(v->BotonSiguiente->Enabled);
    EXPECT_TRUE(Menu(v).empty()) << "an outlet takes one role";
    // A resize renders the step again: still waiting.
    v->EstadoAyuda(true);
    EXPECT_FALSE(v->BotonSiguiente->Enabled);

    // The outlet of the other LOG takes the worst role: the step can go on.
    ASSERT_TRUE(Elegir(v, Nodo(v, "MACRO", "M1"), "Peor toma - Ramal 1"));
    EXPECT_TRUE(v->BotonSiguiente->Enabled);
    v->BotonSiguiente->Click();
    EXPECT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Informe);
}
