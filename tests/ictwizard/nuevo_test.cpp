// "Nuevo": the report-characteristics dialog, the caption and the column layouts
// of every list of the new measurement window.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "tests/ictwizard/certavo_fixture.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"

using namespace certavotest;
using kvrtest::U8;

namespace {

// One row of the layout table: the dialog's choices, then what the new window must show. tipo is 0
// for ICT and 1 for TDT. The column counts are written out as literals, so they check the headings
// built in the test from a second side: with 3 branches and satellite, the outlet list has 5 + 2 *
// 3 = 11 columns and the IF list 3 + 2 * 3 = 9.
struct Caso {
    int tipo;
    int ramales;
    bool satelite;
    const char* caption;
    int columnasTomas, columnasBER, columnasFI, columnasBERsat;
    bool pestanaBERsat;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso.
// A failing row then reads "ICT n=3 sat" instead of a dump of bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << (c.tipo ? "TDT" : "ICT") << " n=" << c.ramales << (c.satelite ? " sat" : "");
}

// Branch numbers start at 1: ("Peor toma - R", 2) gives "Peor toma - R1" and "Peor toma - R2".
// With n = 0 the result is empty.
std::vector<std::string> Ramales(const char* prefijo, int n)
{
    std::vector<std::string> v;
    for (int b = 1; b <= n; ++b)
        v.push_back(prefijo + std::to_string(b));
    return v;
}

// The first list is taken by value, so joining onto mejores leaves the caller's list as it was for
// the next comparison.
std::vector<std::string> Unir(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class NuevoLayouts : public ::testing::TestWithParam<Caso> {};

TEST_P(NuevoLayouts, CaptionColumnsAndTabs)
{
    const Caso c = GetParam();
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(c.tipo, c.ramales, c.satelite);
    ASSERT_NE(v, nullptr);
    const int n = c.ramales;
    // TDT always gets the satellite layouts, whatever the satellite answer was: Caso{1, 1, false}
    // gives true here. The expectations below depend on this value, not on c.satelite.
    const bool conSat = c.tipo == 1 || c.satelite;
    EXPECT_EQ(ToUtf8(v->Caption), c.caption);
    EXPECT_EQ(v->Satelite, conSat);
    EXPECT_EQ(v->NumRamales, n);
    EXPECT_EQ(v->TipoInforme, c.tipo);

    const std::vector<std::string> mejores = Ramales("Mejor toma - R", n);
    const std::vector<std::string> peores = Ramales("Peor toma - R", n);
    // A single branch has wider columns. The same width applies to the branch columns of both the
    // outlet list and the IF list.
    const int ancho = n == 1 ? 80 : 70;

    // All best outlets come before all worst ones, not in pairs per branch: with two branches,
    // columns 5 and 6 are best R1 and R2, and 7 and 8 are worst R1 and R2.
    EXPECT_EQ(Columnas(v->ListaTomas),
              Unir(Unir({"Tipo canal", "Canal", "Banda", "Tipo medida", "Frec. port"}, mejores), peores));
    std::vector<int> anchosTomas = {70, 57, 60, 70, 60};
    anchosTomas.insert(anchosTomas.end(), 2 * n, ancho);
    EXPECT_EQ(Anchos(v->ListaTomas), anchosTomas);
    EXPECT_EQ(v->ListaTomas->Columns->Count, c.columnasTomas);

    EXPECT_EQ(Columnas(v->ListaBER), Unir({"Canal", "Frecuencia"}, peores));
    // Parentheses matter: this is 2 + n widths of 140, whereas braces would make a list of two
    // numbers.
    EXPECT_EQ(Anchos(v->ListaBER), std::vector<int>(2 + n, 140));
    EXPECT_EQ(v->ListaBER->Columns->Count, c.columnasBER);

    std::vector<std::string> cabezaFI = conSat ? std::vector<std::string>{"Frecuencia", "Entrada cabecera", "Salida cabecera"}
                                              : std::vector<std::string>{"Frecuencia", "Nivel salida simulador FI cabecera"};
    EXPECT_EQ(Columnas(v->ListaFI), Unir(Unir(cabezaFI, mejores), peores));
    std::vector<int> anchosFI = conSat ? std::vector<int>{100, 80, 80} : std::vector<int>{100, 100};
    anchosFI.insert(anchosFI.end(), 2 * n, ancho);
    EXPECT_EQ(Anchos(v->ListaFI), anchosFI);
    EXPECT_EQ(v->ListaFI->Columns->Count, c.columnasFI);

    // Without satellite only the frequency column remains, which gives the count of 1 in the
    // table.
    EXPECT_EQ(Columnas(v->ListaBER_sat), Unir({"Frec. del canal"}, conSat ? Ramales("BER ramal ", n) : std::vector<std::string>{}));
    EXPECT_EQ(v->ListaBER_sat->Columns->Count, c.columnasBERsat);
    EXPECT_EQ(bool(v->TabSheet2->TabVisible), c.pestanaBERsat);
    EXPECT_TRUE(v->TabSheet1->TabVisible);
    // Only a window without satellite starts with the IF step still to be done.
    EXPECT_EQ(v->PasoFIHecho, conSat ? 1 : 0);
    // Pos counts from 1 and gives 0 when nothing matches, so 1 means that the caption begins with
    // this text.
    EXPECT_EQ(v->Label2->Caption().Pos(conSat ? "Nivel de las se" : "Banda 950-2150 MHz"), 1);

    // Each band's title shows whole in our fonts: within its page, and the
    // lines of a wrapped one within the label.
    for (TLabel* l : {v->Label2, v->Label3, v->Label4, v->Label5, v->Label6}) {
        QWidget* w = l->Widget();
        const QString texto = QString::fromStdString(ToUtf8(l->Caption));
        // A wrapped label is measured at its own width, so its height is what can overflow. The
        // others get a width of 100000, which keeps the text on one line and shows how far it
        // reaches.
        const QRect hace = QFontMetrics(w->font()).boundingRect(
            QRect(0, 0, l->WordWrap ? w->width() : 100000, 100000), l->WordWrap ? Qt::TextWordWrap : 0, texto);
        EXPECT_LE(w->x() + hace.width(), w->parentWidget()->width()) << texto.toStdString();
        if (l->WordWrap) {
            EXPECT_LE(hace.height(), w->height()) << texto.toStdString();
        }
    }

    // Fixed lists whatever the choices.
    EXPECT_EQ(Columnas(v->ListView1),
              (std::vector<std::string>{"Canal", "Frecuencia", "Tipo medida", "Medida", "Plan de canales", "", ""}));
    // The last two columns have no heading and are one pixel wide. The step tests put the row's
    // running index and its band in them.
    EXPECT_EQ(Anchos(v->ListView1), (std::vector<int>{65, 85, 93, 85, 97, 1, 1}));
    EXPECT_EQ(Columnas(v->ListaAmplis), (std::vector<std::string>{"Tipo canal", "Canal", "Banda", "Tipo medida",
                                                                   "Frec. port", "Entrada", "Salida"}));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, NuevoLayouts,
    ::testing::Values(Caso{0, 1, false, "Protocolo pruebas ICT 1", 7, 3, 4, 1, false},
                      Caso{0, 1, true, "Protocolo pruebas ICT 1", 7, 3, 5, 2, true},
                      Caso{0, 2, false, "Protocolo pruebas ICT 1", 9, 4, 6, 1, false},
                      Caso{0, 3, true, "Protocolo pruebas ICT 1", 11, 5, 9, 4, true},
                      Caso{0, 8, false, "Protocolo pruebas ICT 1", 21, 10, 18, 1, false},
                      // TDT: the dialog shows "No" for satellite, the layouts are the satellite ones.
                      Caso{1, 1, false, "Protocolo pruebas TDT 1", 7, 3, 5, 2, true},
                      Caso{1, 8, false, "Protocolo pruebas TDT 1", 21, 10, 19, 9, true}));

TEST(Nuevo, TdtGreysTheSatelliteQuestionAndIctKeepsTheAnswer)
{
    TVentanaRamales d(nullptr);
    d.RadioButton1->Checked = true;
    d.ComboBox2->ItemIndex = 1;
    // The handler is called by hand because, in the VCL, setting ItemIndex from code raises no
    // OnChange.
    d.ComboBox2Change(nullptr);
    EXPECT_FALSE(d.Panel1->Enabled);
    EXPECT_EQ(d.Label2->Font->Color, clGrayText);
    EXPECT_EQ(d.RadioButton1->Font->Color, clGrayText);
    EXPECT_TRUE(d.RadioButton2->Checked);
    EXPECT_FALSE(d.RadioButton1->Checked);

    d.ComboBox2->ItemIndex = 0;
    d.ComboBox2Change(nullptr);
    EXPECT_TRUE(d.Panel1->Enabled);
    EXPECT_EQ(d.Label2->Font->Color, clBlack);
    // Going back to ICT enables the question again but does not bring back the earlier yes: the no
    // set by TDT stays.
    EXPECT_TRUE(d.RadioButton2->Checked);
}

TEST(Nuevo, CancelCreatesNothingAndKeepsTheChoices)
{
    Certavo app;
    vcltest::DialogScript script;
    // The function runs in place of the user while the dialog is up, and the value it returns ends
    // the dialog.
    script.Form("Características del informe", [](TForm*) {
        VentanaRamales->ComboBox1->ItemIndex = 4;
        VentanaRamales->RadioButton1->Checked = true;
        return mrCancel;
    });
    app.principal->ToolButton1Click(nullptr);
    EXPECT_EQ(app.principal->MDIChildCount, 0);
    EXPECT_FALSE(app.principal->Cerrar1->Enabled);
    // Index 4 is the choice "5". The dialog object outlives the cancelled run, which is why its
    // choices can still be read.
    EXPECT_EQ(ToUtf8(VentanaRamales->ComboBox1->Text), "5");
    EXPECT_TRUE(VentanaRamales->RadioButton1->Checked);
}

TEST(Nuevo, TheDialogHasNoCloseBoxAndClosingItCancels)
{
    TVentanaRamales d(nullptr);
    EXPECT_TRUE(TBorderIcons(d.BorderIcons).Empty());
    vcltest::DialogScript script;
    script.Form("Características del informe", [&](TForm*) {
        d.BitBtn2->Click();
        // Returning mrNone leaves the result to the button, so the mrCancel checked below comes
        // from BitBtn2 itself.
        return mrNone;
    });
    EXPECT_EQ(d.ShowModal(), mrCancel);
}

TEST(Nuevo, CaptionNumberIsTheCountOfOpenWindows)
{
    Certavo app;
    TVentanaMedidas* v1 = app.Nuevo(0, 1, false);
    TVentanaMedidas* v2 = app.Nuevo(1, 2, false);
    ASSERT_TRUE(v1 && v2);
    // Both kinds of report share one count: the first TDT window is number 2 because an ICT window
    // is already open.
    EXPECT_EQ(ToUtf8(v2->Caption), "Protocolo pruebas TDT 2");
    {
        vcltest::DialogScript script;
        script.Message("¿Está seguro de que desea cerrar la ventana?", "Aviso", IDYES);
        v1->Close();
    }
    // Let the close finish before the windows are counted. v1 must not be used from here on.
    Certavo::Procesar();
    ASSERT_EQ(app.principal->MDIChildCount, 1);
    TVentanaMedidas* v3 = app.Nuevo(0, 1, false);
    ASSERT_NE(v3, nullptr);
    // Numbers are not kept unique: the new window takes the number of the other one.
    EXPECT_EQ(ToUtf8(v3->Caption), "Protocolo pruebas ICT 2");
}

TEST(Nuevo, NewWindowShowsThePictureAndWaitsForAList)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 2, true);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Image3->Visible);
    EXPECT_FALSE(v->ListView1->Visible);
    EXPECT_FALSE(v->BotonAtras->Enabled);
    EXPECT_FALSE(v->BotonSiguiente->Enabled);
    EXPECT_FALSE(v->BotonWord->Visible);
    EXPECT_FALSE(v->BotonImprimir->Visible);
    EXPECT_EQ(static_cast<TTabSheet*>(v->PageControl2->ActivePage), v->TabSheet8);
    // No step has been chosen yet; the step tests set this to 1 before they run a handler.
    EXPECT_EQ(v->PasoAsistente, -1);
    EXPECT_TRUE(app.principal->Cerrar1->Enabled);
    EXPECT_TRUE(app.principal->Cascada1->Enabled);
    EXPECT_TRUE(app.principal->Minimizartodas1->Enabled);
    EXPECT_TRUE(app.principal->ToolButton2->Enabled);
    EXPECT_TRUE(GrabToPng(app.principal, (kvrtest::OutputDir("ictwizard") / "principal_nuevo.png").string()));
    EXPECT_TRUE(GrabToPng(VentanaRamales, (kvrtest::OutputDir("ictwizard") / "caracteristicas_informe.png").string()));
}
