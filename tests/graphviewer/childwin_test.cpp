// The graph window: tree, selection, plot labels, information panel, marker
// drag, hold switch, description memo, deletion and the close query.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "graphdata/fichero_graficas.h"
#include "graphviewer/globales.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;
using Lineas = std::vector<std::string>;

namespace {

// Walks every node from the first by GetNext, LOGs and graphs alike, and returns the first whose
// whole text matches. Text is compared as UTF-8, without the indent that Arbol adds. If two LOGs
// held graphs of the same name, only the earlier one could be reached, so test documents need
// distinct names.
TTreeNode* Nodo(TMDIChild* h, const std::string& texto)
{
    for (TTreeNode* n = h->ListaGraficas->Items->GetFirstNode(); n; n = n->GetNext())
        if (ToUtf8(n->Text) == texto)
            return n;
    return nullptr;
}

// Assigning Selected stands in for the user's click, and the tests read the window straight
// afterwards, so the change of selection has to update it synchronously. ASSERT_NE returns from
// this helper only: when the name is missing the test goes on with the previous selection.
void Elegir(TMDIChild* h, const std::string& texto)
{
    TTreeNode* n = Nodo(h, texto);
    ASSERT_NE(n, nullptr) << texto;
    h->ListaGraficas->Selected = n;
}

} // namespace

TEST(GraphWindow, LoadingShowsTheTreeAndTheFirstLOG)
{
    Trazeo app;
    Cabecera* doc = Documento_AB();
    // Both forms of an empty line surround the text, a line feed in the first slot and an empty
    // string in the last. The memo has to skip both and show one line.
    doc->PrimerLOG->Descripcion[0] = "\n";
    doc->PrimerLOG->Descripcion[1] = "Antena";
    doc->PrimerLOG->Descripcion[2] = "";
    TMDIChild* h = app.Mostrar(doc);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"A", "  a1", "  a2", "B", "  b1"}));
    EXPECT_EQ(h->NumeroLOGs, 2);
    EXPECT_TRUE(h->DeDescarga);
    EXPECT_EQ(ToUtf8(h->Caption), "Descarga del 01/02/2026-10:30");
    EXPECT_EQ(h->ListaGraficas->Selected->Text, AnsiString("A"));
    EXPECT_TRUE(h->Image5->Visible);
    EXPECT_FALSE(h->Panel1->Visible);
    EXPECT_FALSE(h->Panel2->Visible);
    EXPECT_TRUE(h->MemoDescripcion->Enabled);
    ASSERT_EQ(h->MemoDescripcion->Lines->Count(), 1);
    EXPECT_EQ(AnsiString(h->MemoDescripcion->Lines->Strings[0]), AnsiString("Antena"));
    EXPECT_EQ(h->Label_NombreLOG->Caption, AnsiString("A:"));
    EXPECT_EQ(ToUtf8(h->Label_FechaGrafica->Caption), kvrtest::U8(u8"Gráficas del TZEO: 2"));
    EXPECT_EQ(ToUtf8(h->Label_FechaDescarga->Caption), "Descarga del 01/02/2026 a las 10:30");
    // The selected node is the LOG, yet the current graph is already its first one. Code that uses
    // GraficaActual can't take it as a sign that a graph node is selected.
    EXPECT_EQ(h->GraficaActual->Nombre, AnsiString("a1"));
    // Every graph with a hold trace shows it after a load.
    EXPECT_EQ(SeleccionarGrafica(h->Documento, "A", "a2")->Vista, AnsiString("con"));

    // Going from a LOG to one of its graphs swaps the views: Image5 hides, both panels appear and
    // the memo is disabled. The LOG's name then ends in a space instead of a colon.
    Elegir(h, "a2");
    EXPECT_EQ(h->GraficaActual->Nombre, AnsiString("a2"));
    EXPECT_EQ(h->Label_NombreLOG->Caption, AnsiString("A "));
    EXPECT_FALSE(h->Image5->Visible);
    EXPECT_TRUE(h->Panel1->Visible);
    EXPECT_TRUE(h->Panel2->Visible);
    EXPECT_FALSE(h->MemoDescripcion->Enabled);
    EXPECT_EQ(ToUtf8(h->GroupBox3->Caption), kvrtest::U8(u8"Gráfica a2 del TZEO A"));
    EXPECT_EQ(ToUtf8(h->Label_FechaGrafica->Caption), kvrtest::U8(u8"Gráfica del 01/02/2026 a las 10:30"));
    // The hold box is locked for a V/A capture with a hold trace.
    EXPECT_FALSE(h->RadioButton1->Enabled);
    h->Show();
    GrabToPng(h, (kvrtest::OutputDir("graphviewer") / "ventana_grafica.png").string());
    // Browsing changes nothing the user would be asked to save.
    EXPECT_FALSE(h->Modificado);
    // The description, moved up when stored back.
    EXPECT_EQ(h->Documento->PrimerLOG->Descripcion[0], AnsiString("Antena"));
    // The last slot was loaded as an empty string and comes back as a line feed, the one form used
    // when storing. Neither this nor the move of the text counts as a modification.
    EXPECT_EQ(h->Documento->PrimerLOG->Descripcion[1], AnsiString("\n"));
    EXPECT_EQ(h->Documento->PrimerLOG->Descripcion[2], AnsiString("\n"));
}

TEST(GraphWindow, EmptyDocumentShowsNothingAndDoesNotFail)
{
    Trazeo app;
    TMDIChild* h = app.Mostrar(new Cabecera);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->ListaGraficas->Items->Count, 0);
    EXPECT_EQ(h->LOGActual, nullptr);
    EXPECT_EQ(h->GraficaActual, nullptr);
    EXPECT_EQ(h->MemoDescripcion->Lines->Count(), 0);
    // No node is selected and both current pointers are null, so the two handlers must return
    // before using them. Nothing is checked after the calls: reaching the end of the test is the
    // result.
    h->BotonEliminarClick(nullptr);
    h->BotonRenombrarClick(nullptr);
}

// Each row builds its own application and document, so no label or visibility is left over from
// the row before.
TEST(GraphWindow, InformationPanelByBandAndMeasurement)
{
    struct Caso {
        std::uint8_t tipo, medida, unidad;
        bool banda, aux, ancho, generales;
        const char* inicial;
        const char* nivelAux;  // null: not checked
    };
    // The auxiliary box belongs to kind 2 and the bandwidth label to kind 5, while kind 9 hides
    // both general boxes. A null initial frequency is not compared here; the satellite row has its
    // own check below.
    const Caso casos[] = {
        {1, 1, 0, true, false, false, true, "469.25 MHz", nullptr},
        {0, 0, 0, false, false, false, true, nullptr, nullptr},
        {1, 2, 1, true, true, false, true, nullptr, "2.50 dBmV"},
        {1, 5, 0, true, false, true, true, nullptr, nullptr},
        {1, 9, 0, true, false, false, false, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.medida));
        Trazeo app;
        auto* doc = new Cabecera;
        Grafica* g = Nueva_Grafica("g", c.tipo, c.medida);
        g->Captura.Unidad = c.unidad;
        g->Captura.Span = 4;
        g->Captura.Valores[0] = 750, g->Captura.Valores[2] = 125;
        if (c.tipo == 0)
            g->Captura.Sintonia = 15500;
        Agregar_LOG(*doc, "L", {g});
        TMDIChild* h = app.Mostrar(doc);
        ASSERT_NE(h, nullptr);
        Elegir(h, "g");
        EXPECT_EQ(ToUtf8(h->Label_Banda->Caption), c.banda ? "Terrestre" : kvrtest::U8(u8"Satélite"));
        if (c.inicial)
            EXPECT_EQ(AnsiString(h->Label_FI->Caption), AnsiString(c.inicial));
        // Satellite tuning counts in steps of 0.1 MHz: 15500 is 1550.0 MHz, and half of the 4 MHz
        // span below it gives 1548.0. Terrestrial tuning counts in steps of 0.05 MHz.
        if (c.tipo == 0)
            EXPECT_EQ(h->Label_FI->Caption, AnsiString("1548.0 MHz"));
        EXPECT_EQ(bool(h->GroupBox6->Visible), c.aux);
        EXPECT_EQ(bool(h->Label_BW->Visible), c.ancho);
        EXPECT_EQ(bool(h->GroupBox4->Visible), c.generales);
        EXPECT_EQ(bool(h->GroupBox5->Visible), c.generales);
        // The decoded values are overwritten and the panel refreshed by hand, so this checks
        // InfoAdicional apart from the decoder. The auxiliary level is 75.0 - 12.5 = 62.5 dBuV,
        // and the dBmV offset of -60 makes it 2.50.
        if (c.nivelAux) {
            h->DatosMostrados.Valor[0] = 75.0;
            h->DatosMostrados.Valor[2] = 12.5;
            h->InfoAdicional();
            EXPECT_EQ(AnsiString(h->Label_NivelFAux->Caption), AnsiString(c.nivelAux));
        }
        // No hold trace: no hold row.
        EXPECT_FALSE(h->RadioButton1->Visible);
        EXPECT_FALSE(h->Label_NivelHold->Visible);
    }
}

TEST(GraphWindow, HoldSwitchHidesAndShowsTheHoldTrace)
{
    Trazeo app;
    auto* doc = new Cabecera;
    Agregar_LOG(*doc, "L", {Nueva_Grafica("h", 3, 1, 100)});
    TMDIChild* h = app.Mostrar(doc);
    ASSERT_NE(h, nullptr);
    Elegir(h, "h");
    EXPECT_TRUE(h->RadioButton1->Visible);
    EXPECT_TRUE(h->RadioButton1->Checked);
    EXPECT_TRUE(h->Label_NivelHold->Visible);
    // Samples are drawn at one and a half rows per unit, counted down from the top, so a hold
    // sample of 50 lies on row 75. The column is the point index.
    EXPECT_EQ(h->Image1->Canvas()->GetPixel(100, 75), Paleta_Colores[9]);
    // Only the property is set, with no click simulated: the change itself has to update Vista,
    // the labels and the plot.
    h->RadioButton1->Checked = false;
    EXPECT_EQ(h->GraficaActual->Vista, AnsiString("sin"));
    EXPECT_EQ(h->Label2->Caption, AnsiString("Ver hold"));
    EXPECT_FALSE(h->Label_NivelHold->Visible);
    // Black here proves that the plot was redrawn without the hold trace, not just that the flag
    // changed.
    EXPECT_EQ(h->Image1->Canvas()->GetPixel(100, 75), clBlack);
    EXPECT_EQ(h->ListaGraficas->Selected->Text, AnsiString("h"));
    h->RadioButton1->Checked = true;
    EXPECT_EQ(h->GraficaActual->Vista, AnsiString("con"));
    EXPECT_EQ(h->Image1->Canvas()->GetPixel(100, 75), Paleta_Colores[9]);
}

// Calls the mouse handlers directly, with x as the point index. The graph runs from 921 to 969
// MHz, so 950 MHz falls near point 309: column 300 is within reach and column 511 is not.
TEST(GraphWindow, MarkerDragStaysWithinTheGraphsRange)
{
    Trazeo app;
    auto* doc = new Cabecera;
    // 945 MHz with a 48 MHz span: the points above 950 MHz are out of reach.
    Grafica* g = Nueva_Grafica("alta", 1, 1);
    g->Captura.Sintonia = 18900;
    Agregar_LOG(*doc, "L", {g});
    TMDIChild* h = app.Mostrar(doc);
    ASSERT_NE(h, nullptr);
    Elegir(h, "alta");
    // Read after the graph is selected, because the limit depends on the graph being shown.
    const int limite = Limites_Marcador[1];
    // With a limit of 511 the drag below would never be cut short and the test would prove
    // nothing.
    ASSERT_LT(limite, 511);
    h->Image1MouseDown(h->Image1, mbLeft, {}, 256, 100);
    h->Image1MouseMove(h->Image1, {}, 300, 100);
    EXPECT_EQ(h->GraficaActual->PosicionMarcador, 300);
    h->Image1MouseMove(h->Image1, {}, 511, 100);
    h->Image1MouseUp(h->Image1, mbLeft, {}, 511, 100);
    EXPECT_EQ(h->GraficaActual->PosicionMarcador, limite);
    // The label must give the frequency of the point where the marker stopped, not of the mouse
    // column.
    EXPECT_EQ(h->Label_FM->Caption, FormatFloat("0.00", h->DatosMostrados.Puntos[1][limite]) + " MHz");
    // Without a press the marker stays.
    h->Image1MouseMove(h->Image1, {}, 100, 100);
    EXPECT_EQ(h->GraficaActual->PosicionMarcador, limite);
    EXPECT_EQ(h->Image1->Canvas()->GetPixel(limite, 200), Paleta_Colores[6]);
}

TEST(GraphWindow, PlotLabelsByMeasurement)
{
    Trazeo app;
    auto* doc = new Cabecera;
    Grafica* nivel = Nueva_Grafica("nivel", 1, 1);
    Grafica* marcas = Nueva_Grafica("marcas", 1, 0);
    // A second value of zero means that there is no second mark, so the right-hand corner keeps
    // showing the span. In the next graph 9450 steps of 0.05 MHz put the second mark at 472.5 MHz.
    marcas->Captura.Valores[1] = 0;
    Grafica* dos = Nueva_Grafica("dos", 1, 0);
    dos->Captura.Valores[1] = 9450;
    Agregar_LOG(*doc, "L", {nivel, marcas, dos});
    TMDIChild* h = app.Mostrar(doc);
    ASSERT_NE(h, nullptr);
    Elegir(h, "nivel");
    EXPECT_EQ(h->Label_CentroAbajo->Caption, AnsiString("MHz"));
    EXPECT_EQ(h->Label_DerechaArriba->Caption, AnsiString("SP 48 MHz"));
    EXPECT_EQ(h->Label_ref1->Caption, AnsiString("80"));
    EXPECT_EQ(h->Label_ref3->Caption, AnsiString("40"));
    EXPECT_TRUE(h->Marca1->Visible);
    EXPECT_FALSE(h->Marca2->Visible);
    // Both left corner labels start at column 13; the upper one moves right of the marker symbol.
    EXPECT_EQ(h->Label_IzquierdaAbajo->Left, 13);
    EXPECT_EQ(h->Label_IzquierdaArriba->Left, 13);
    Elegir(h, "marcas");
    EXPECT_TRUE(h->Image_Marca1->Visible);
    // The usual column 13, plus the symbol's width and a gap of 2 pixels.
    EXPECT_EQ(h->Label_IzquierdaArriba->Left, h->Image_Marca1->Width + 15);
    EXPECT_EQ(h->Label_DerechaArriba->Caption, AnsiString("SP 48 MHz"));
    EXPECT_EQ(h->Label_DerechaAbajo->Caption, h->DatosMostrados.TextoRBW);
    EXPECT_FALSE(h->Marca2->Visible);
    // A second marker: its frequency on the right, in the second marker's colour, with its symbol.
    Elegir(h, "dos");
    EXPECT_EQ(h->Label_DerechaArriba->Caption, h->DatosMostrados.TextoValor[1] + " MHz");
    EXPECT_EQ(h->Label_DerechaArriba->Font->Color, Paleta_Colores[2]);
    EXPECT_TRUE(h->Marca2->Visible);
    EXPECT_TRUE(h->Image_Marca2->Visible);
    // The same 2 pixel gap, measured from the label's left edge: a label that moves without taking
    // its symbol along fails here.
    EXPECT_EQ(h->Image_Marca2->Left, h->Label_DerechaArriba->Left - h->Image_Marca2->Width - 2);
}

TEST(GraphWindow, LabelsStandApartAndOnTheDarkPlotPanel)
{
    Trazeo app;
    auto* doc = new Cabecera;
    // Kinds 2, 4 and 7 carry an auxiliary frequency and level, so the rows of Label10 and Label11
    // are in use as well.
    Agregar_LOG(*doc, "L", {Nueva_Grafica("va", 1, 2), Nueva_Grafica("cn", 1, 4), Nueva_Grafica("dig", 1, 7)});
    TMDIChild* h = app.Mostrar(doc);
    ASSERT_NE(h, nullptr);
    for (const char* g : {"va", "cn", "dig"}) {
        Elegir(h, g);
        app.Procesar();
        // Every caption of the information panel ends before its value starts.
        const std::pair<TLabel*, TLabel*> filas[] = {
            {h->Label0, h->Label_FM}, {h->Label1, h->Label_NM}, {h->Label2, h->Label_NivelHold},
            {h->Label3, h->Label_Banda}, {h->Label4, h->Label_FC}, {h->Label5, h->Label_FI},
            {h->Label6, h->Label_FF}, {h->Label7, h->Label_Span}, {h->Label8, h->Label_RBW},
            {h->Label9, h->Label_BW}, {h->Label10, h->Label_FAux}, {h->Label11, h->Label_NivelFAux}};
        for (auto [titulo, valor] : filas) {
            EXPECT_LT(titulo->Left + titulo->Width, valor->Left) << g << ": " << titulo->Caption().str();
            EXPECT_EQ(valor->Left, 88);
        }
        // The text under the centre box is below it and inside the panel.
        EXPECT_GE(h->Label_CentroAbajo->Top, h->Shape1->Top + h->Shape1->Height) << g;
        EXPECT_LE(h->Label_CentroAbajo->Top + h->Label_CentroAbajo->Height, h->Panel1->Height) << g;
    }
    // Under the plot the panel is dark, as the meter's screen: the light corner
    // labels and the white text under the centre box read on it.
    EXPECT_EQ(h->Panel1->Width, 541);
    EXPECT_EQ(h->Panel1->Height, 389);
    auto png = kvrtest::OutputDir("graphviewer") / "panel_trazado.png";
    ASSERT_TRUE(GrabToPng(h->Panel1, png.string()));
    QImage panel(QString::fromStdString(png.string()));
    ASSERT_FALSE(panel.isNull());
    int claros = 0;
    // The strip covers rows 312 to 384 and columns 4 to 536 of the 541 by 389 panel, 38,909 pixels
    // in all. A change to the panel's size means choosing these coordinates again.
    for (int y = 312; y < 385; ++y)
        for (int x = 4; x < 537; ++x)
            claros += qGray(panel.pixel(x, y)) > 200;
    // Despite its name this is an area, the label's width times its height. Three such areas allow
    // for the light text, while a light background would exceed them many times over.
    const int ancho = h->Label_IzquierdaAbajo->Width * h->Label_IzquierdaAbajo->Height;
    EXPECT_LT(claros, 3 * ancho) << "light pixels are text, not the background";
    EXPECT_LT(qGray(panel.pixel(150, 380)), 40);
    EXPECT_LT(qGray(panel.pixel(400, 312)), 40);
}

TEST(GraphWindow, CornerLabelsAndSymbolsOfTheLevelMeasurements)
{
    // A flat trace at 100 and, for kinds 2 and 3, a hold trace at 50: the symbol's
    // top tells which of the two it was placed on.
    constexpr int SobreTraza = 16 + 150 - 18, SobreHold = 16 + 75 - 18;
    struct Caso {
        std::uint8_t tipo, medida;
        const char* izquierdaArriba;
        TColor izquierda, derecha;
        int top1;
        bool marca2;
    };
    // Type 2 has a hold trace and type 1 has none. Kinds 2 and 4 put the first symbol on the hold
    // trace, at top 73, whereas kind 6 stays on the level trace, at 148, although a hold trace
    // exists. Kind 6 is also the one without a second symbol.
    const Caso casos[] = {
        {2, 2, "Nivel", Paleta_Colores[3], Paleta_Colores[4], SobreHold, true},
        {2, 4, "Nivel", Paleta_Colores[3], Paleta_Colores[4], SobreHold, true},
        {2, 6, "PW Dig.", Paleta_Colores[3], Paleta_Colores[4], SobreTraza, false},
        {1, 7, "PW Dig.", Paleta_Colores[3], Paleta_Colores[4], SobreTraza, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.medida));
        Trazeo app;
        auto* doc = new Cabecera;
        Agregar_LOG(*doc, "L", {Nueva_Grafica("g", c.tipo, c.medida)});
        TMDIChild* h = app.Mostrar(doc);
        ASSERT_NE(h, nullptr);
        Elegir(h, "g");
        EXPECT_EQ(h->Label_IzquierdaArriba->Caption, AnsiString(c.izquierdaArriba));
        EXPECT_EQ(h->Label_IzquierdaArriba->Font->Color, c.izquierda);
        EXPECT_EQ(h->Label_DerechaAbajo->Font->Color, c.derecha);
        EXPECT_EQ(h->Label_DerechaArriba->Caption, h->DatosMostrados.TextoMedida);
        EXPECT_TRUE(h->Marca1->Visible);
        EXPECT_EQ(h->Marca1->Top, c.top1);
        EXPECT_EQ(bool(h->Marca2->Visible), c.marca2);
        // The symbol beside the corner label goes with marker readings, kind 0, and must stay
        // hidden for these kinds.
        EXPECT_FALSE(h->Image_Marca1->Visible);
    }
}

TEST(GraphWindow, DescriptionTypingRules)
{
    Trazeo app;
    TMDIChild* h = app.Mostrar(Documento_AB());
    ASSERT_NE(h, nullptr);
    TMemo* m = h->MemoDescripcion;
    const AnsiString cincuenta = AnsiString(std::string(50, 'x').c_str());
    // The handler takes the key by reference and sets it to 0 to swallow it. Returning the copy
    // shows the outcome: the same character means accepted, 0 means refused.
    auto tecla = [&](char k) {
        h->MemoDescripcionKeyPress(m, k);
        return k;
    };
    // A 51st character on the only line starts a second line.
    m->Text = cincuenta;
    m->CaretPos = TPoint(50, 0);
    EXPECT_EQ(tecla('y'), 'y');
    // The typed character is absent because the handler only opens the new line and moves the
    // caret. The control itself inserts an accepted key afterwards, and that step doesn't run
    // here.
    EXPECT_EQ(AnsiString(m->Text), cincuenta + "\r\n");
    EXPECT_EQ(TPoint(m->CaretPos).y, 1);
    EXPECT_EQ(TPoint(m->CaretPos).x, 0);
    // On the third line typing stops at 50.
    m->Text = "a\r\nb\r\n" + cincuenta;
    m->CaretPos = TPoint(50, 2);
    EXPECT_EQ(tecla('y'), 0);
    // Backspace must pass on a full last line, or the user could not shorten it.
    EXPECT_EQ(tecla('\b'), '\b');
    // Enter on a blank line, and Enter with three lines, do nothing.
    m->Text = "a\r\n  ";
    m->CaretPos = TPoint(2, 1);
    EXPECT_EQ(tecla('\r'), 0);
    m->Text = "a\r\nb\r\nc";
    m->CaretPos = TPoint(1, 0);
    EXPECT_EQ(tecla('\r'), 0);
    // Two lines with the caret on a line that has text is the case where Enter is accepted, as a
    // third line still fits.
    m->Text = "a\r\nb";
    m->CaretPos = TPoint(1, 1);
    EXPECT_EQ(tecla('\r'), '\r');

    // A cleared memo stores three empty lines.
    m->Clear();
    // Stores into the current LOG, which is A, selected by the load.
    h->GuardarDescripcion();
    for (const AnsiString& d : h->LOGActual->Descripcion)
        EXPECT_EQ(d, AnsiString("\n"));
    EXPECT_TRUE(h->Modificado);
}

TEST(GraphWindow, DeletingAGraphOrALOG)
{
    Trazeo app;
    TMDIChild* h = app.Mostrar(Documento_AB());
    ASSERT_NE(h, nullptr);
    // Cleared so that the check at the end can only pass because of the deletion.
    h->Modificado = false;
    {
        // The Delete key asks as the button does; No keeps everything.
        vcltest::DialogScript s;
        // The script lives only for its block, so this answer can't serve the second deletion. The
        // graph's name in the fragment proves that the question is about the selected node.
        s.MessageContaining("a2'?", IDNO);
        Elegir(h, "a2");
        // A named variable is needed because the key handler takes the key by reference.
        WORD tecla = VK_DELETE;
        h->ListaGraficasKeyDown(h->ListaGraficas, tecla, {});
    }
    EXPECT_EQ(Arbol(h->ListaGraficas).size(), 5u);
    {
        vcltest::DialogScript s;
        s.Message(Mensaje(20) + FromUtf8(kvrtest::U8(u8" la gráfica 'b1'?")), Titulos_Mensajes[Titulo_Confirmacion],
                  IDYES);
        // The button acts on the selected node, so the selection has to come first.
        Elegir(h, "b1");
        h->BotonEliminarClick(nullptr);
    }
    // The only graph of B took its LOG with it.
    EXPECT_EQ(Arbol(h->ListaGraficas), (Lineas{"A", "  a1", "  a2"}));
    EXPECT_EQ(h->NumeroLOGs, 1);
    // The selected node and its parent are both gone, and the selection has to land on a LOG that
    // still exists.
    EXPECT_EQ(h->ListaGraficas->Selected->Text, AnsiString("A"));
    // The flag belongs to no window, so left set it would outlast this one.
    EXPECT_FALSE(Eliminando);
    EXPECT_TRUE(h->Modificado);
}
