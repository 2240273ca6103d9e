#include "ictreport/datos_informe.h"

#include <gtest/gtest.h>

#include "ictreport/ventana_informe.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grab.h"
#include "tests/support/test_support.h"

using namespace ictreport;

namespace {

// The lists as the measurement window holds them, read as texts.
struct VentanaDePrueba {
    // LeerVentana accepts this unrelated struct, so the member names are the contract. The form
    // comes first because the lists take it as owner while they are being constructed.
    TForm form{nullptr};
    int NumRamales = 2, TipoInforme = 1;
    bool Satelite = true;
    TListView* ListaAmplis = new TListView(&form);
    TListView* ListaTomas = new TListView(&form);
    TListView* ListaFI = new TListView(&form);
    TListView* ListaBER = new TListView(&form);
    TListView* ListaBER_sat = new TListView(&form);
};

TEST(DatosInforme, ReadFromTheWindowsLists)
{
    VentanaDePrueba v;
    TListItem* it = v.ListaAmplis->Items->Add();
    it->Caption = "Analógico";
    it->SubItems->Add("E21");
    it->SubItems->Add("UHF");
    it->SubItems->Add("Nivel C");
    v.ListaAmplis->Items->Add()->Caption = "Digital";
    v.ListaBER_sat->Items->Add()->Caption = "11778";

    const DatosInforme d = LeerVentana(v);
    EXPECT_EQ(d.NumRamales, 2);
    EXPECT_EQ(d.TipoInforme, 1);
    EXPECT_TRUE(d.Satelite);
    ASSERT_EQ(d.Amplis.size(), 2u);
    EXPECT_EQ(d.Amplis[0].Caption, "Analógico");
    EXPECT_EQ(d.Amplis[0].Sub(2), "Nivel C");
    EXPECT_EQ(d.Amplis[0].Sub(5), "") << "a cell the row lacks reads as empty";
    EXPECT_TRUE(EsFilaNivelC(d.Amplis[0]));
    EXPECT_FALSE(EsInicioPar(d.Amplis, 0)) << "no V/A row follows";
    EXPECT_TRUE(d.Tomas.empty());
    ASSERT_EQ(d.BER_sat.size(), 1u);
    EXPECT_EQ(d.BER_sat[0].Caption, "11778");
}

TEST(VentanaInforme, GaugeStopsAtItsEndAndTheWindowIsKeptAsAPicture)
{
    TVentanaInforme v(nullptr);
    v.Label3->Visible = false;
    // More calls than the gauge has units: counting on by one would give 120.
    for (int i = 0; i < 120; ++i)
        v.Avanzar();
    EXPECT_EQ(int(v.CGauge1->Progress), 100);
    // A partly filled gauge shows both its colours in the picture.
    v.CGauge1->Progress = 42;
    v.Show();
    EXPECT_TRUE(GrabToPng(&v, (kvrtest::OutputDir("report") / "ventana_informe.png").string()));
}

} // namespace
