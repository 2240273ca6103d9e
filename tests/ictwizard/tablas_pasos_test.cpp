// The step handlers on small measurement lists: which rows each step writes,
// where, and with which mark; texts that are no number never stop a step.
#include <gtest/gtest.h>

#include "tests/ictwizard/wizard_apoyo_test.h"

using namespace wizardtest;
using certavotest::Filas;
using kvrtest::U8;
using S = std::vector<std::string>;

namespace {

// One row of the measurement list, all as texts; "-" stands for a missing channel or frequency.
struct Medida {
    const char* canal;
    const char* frec;
    const char* tipo;
    const char* valor;
    // The defaults suit a terrestrial row. A satellite IF row needs an empty band, so it has to
    // spell out the plan as well, as in "-", "".
    const char* plan = "-";
    const char* banda = "Banda IV UHF";
};

// Ventana has to come first in each test, since Paso, Toma and Menu_Ramal all go through v, which
// is null until then. Paso then puts the wizard in the wanted step, Toma supplies the selected
// node and its measurements, and the step handler is called on them.
class Pasos : public ::testing::Test {
protected:
    // The number of branches fixes the outlet columns that the tests address by index, so changing
    // it in a test moves the expected sub-items too.
    TVentanaMedidas* Ventana(int ramales, bool satelite)
    {
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        v = app.Nuevo(0, ramales, satelite);
        return v;
    }
    // Selects a fresh outlet node and shows these measurements as its own.
    TTreeNode* Toma(const char* nombre, std::initializer_list<Medida> medidas)
    {
        TTreeNodes* t = v->ListaRegistros->Items;
        // The LOG node is made once, so the outlets of one test are siblings under it.
        if (!log)
            log = t->Add(nullptr, "LOG");
        TTreeNode* n = t->AddChild(log, nombre);
        // Selecting comes before the clearing, so that whatever the selection puts into the list
        // is gone before the given rows are added.
        n->Selected = true;
        v->ListView1->Items->Clear();
        int i = 0;
        for (const Medida& m : medidas) {
            TListItem* f = v->ListView1->Items->Add();
            f->Caption = m.canal;
            // The order is the column order: frequency, type, value and plan become sub-items 0 to
            // 3, then the row's index follows as 4 and the band as 5.
            for (const char* s : {m.frec, m.tipo, m.valor, m.plan})
                f->SubItems->Add(s);
            f->SubItems->Add(IntToStr(i++));
            f->SubItems->Add(m.banda);
        }
        return n;
    }
    // Sets the wizard's progress directly instead of clicking through the earlier steps.
    // EstadoAyuda comes last so that it works from the new values. A test may call this again
    // after EntradaAmpli to jump to the outlet step with the tables already filled.
    void Paso(int pa, int peh, int psh, int pfh)
    {
        v->PasoAsistente = pa;
        v->PasoEntradaHecho = peh;
        v->PasoSalidaHecho = psh;
        v->PasoFIHecho = pfh;
        v->PasoTomasHecho = 0;
        v->EstadoAyuda(true);
    }
    // The handlers receive only the menu item, so the branch number reaches them through its
    // caption, which has the form of the tree menu's own commands. The item lives on the stack
    // just for the call.
    void Menu_Ramal(bool peor, int b)
    {
        TMenuItem item(nullptr);
        item.Caption = (peor ? "Peor toma - Ramal " : "Mejor toma - Ramal ") + IntToStr(b);
        if (peor)
            v->PeorToma(&item);
        else
            v->MejorToma(&item);
    }

    certavotest::Certavo app;
    TVentanaMedidas* v = nullptr;
    TTreeNode* log = nullptr;
    vcltest::DialogScript dialogos;
};

// A negative k means the row's caption with the row's own image; otherwise k is a sub-item with
// its image. Image 0 adds " [ok]", image 1 adds " [X]" and another value adds nothing.
std::string Celda(TListView* l, int fila, int k)
{
    TListItem* f = l->Items->Item(fila);
    return Marcado(k < 0 ? AnsiString(f->Caption) : f->SubItems->Get(k), k < 0 ? f->ImageIndex : f->SubItemImages[k]);
}

} // namespace

// There are two different refusals: rows without any channel name, and a channel that has only a
// V/A. Both leave the tables empty and the node without its tag, so the wizard cannot go on.
TEST_F(Pasos, InputWithoutLevelOrPowerChangesNothing)
{
    Ventana(1, false);
    Paso(1, 0, 0, 0);
    TTreeNode* n = Toma("T1", {{"-", "474", "BER COFDM", "3.5E-5"}, {"-", "474", "MER COFDM", "30.0"}});
    dialogos.Message("No hay ningún canal en el LOG", Application->Title, IDOK);
    v->EntradaAmpli(nullptr);
    EXPECT_EQ(v->ListaBER->Items->Count, 0);
    EXPECT_EQ(n->Text, "T1");

    n = Toma("T2", {{"E02", "53.75", "V/A", "15.0", "CCIR", "Banda I"}});
    dialogos.Message("No se ha encontrado ninguna medida de nivel ni de potencia", Application->Title, IDOK);
    v->EntradaAmpli(nullptr);
    EXPECT_EQ(v->ListaAmplis->Items->Count, 0);
    EXPECT_EQ(n->Text, "T2");
    EXPECT_FALSE(v->BotonSiguiente->Enabled);
}

TEST_F(Pasos, InputRowsByFrequencyEdges)
{
    Ventana(1, true);
    Paso(1, 0, 0, 1);
    // The frequency, more than the type's name, decides the destination. E61 at 105.25 gives an
    // analogue pair and also an FM row, and 1490 with a DAB band goes both to the IF table and to
    // the terrestrial ones. An analogue level also creates its V/A row 5.5 higher: 471.25 + 5.5 =
    // 476.75, the frequency at which the measured 14.0 is then found. For E61 the row is at 110.75
    // and stays blank, as no V/A was measured.
    TTreeNode* n = Toma("ENTRADA", {
        {"E60", "-", "Nivel", "61.0"},                  // no frequency: skipped, the rest still taken
        {"E61", "105.25", "Nivel", "70.0", "CCIR", "Banda II"},   // an analogue pair and an FM row
        {"-", "98.00", "Nivel", "65.0", "-", "Radio FM"},        // FM by frequency, no analogue row
        {"E69", "860.00", "Nivel", "71.0"},              // not analogue
        {"E21", "471.25", "Nivel", "72.0"},
        {"E21", "476.75", "V/A", "14.0"},                // the measured V/A replaces the computed one
        {"-", "474", "Potencia", "75.0"},
        {"-", "482", "Potencia", "76.0"},                // another frequency-tuned channel: its own row
        {"-", "950.0", "Nivel", "80.0", "-", ""},        // not IF
        {"-", "950.1", "Potencia", "81.0", "-", ""},
        {"-", "1000", "BER QAM", "3.5E-5"},              // no terrestrial BER row
        {"-", "96.00", "BER QAM", "3.5E-5"},
        {"-", "1500", "vBER QPSK", "3.5E-5", "-", ""},
        {"-", "1490", "Potencia", "60.0", "DAB S", "DAB"},   // satellite IF and a DAB row
    });
    v->EntradaAmpli(nullptr);
    EXPECT_EQ(Filas(v->ListaAmplis), (S{
        U8(u8"Analógico|E61|Banda II|Nivel C|105.25|70.0| "),
        U8(u8"Analógico|E61|Banda II|V/A|110.75| | "),
        U8(u8"Analógico|E21|Banda IV UHF|Nivel C|471.25|72.0| "),
        U8(u8"Analógico|E21|Banda IV UHF|V/A|476.75|14.0| "),
        "Digital|E61|Banda II|Radio FM|105.25|70.0| ",
        "Digital|-|Radio FM|Radio FM|98.00|65.0| ",
        "Digital|-|Banda IV UHF|Potencia|474|75.0| ",
        "Digital|-|Banda IV UHF|Potencia|482|76.0| ",
        "Digital|-|DAB|DAB|1490|60.0| ",
    }));
    // The outlet table gets the same rows in the same order but not the input levels; its two
    // blanks are the best and the worst outlet of the single branch.
    EXPECT_EQ(Filas(v->ListaTomas), (S{
        U8(u8"Analógico|E61|Banda II|Nivel C|105.25| | "),
        U8(u8"Analógico|E61|Banda II|V/A|110.75| | "),
        U8(u8"Analógico|E21|Banda IV UHF|Nivel C|471.25| | "),
        U8(u8"Analógico|E21|Banda IV UHF|V/A|476.75| | "),
        "Digital|E61|Banda II|Radio FM|105.25| | ",
        "Digital|-|Radio FM|Radio FM|98.00| | ",
        "Digital|-|Banda IV UHF|Potencia|474| | ",
        "Digital|-|Banda IV UHF|Potencia|482| | ",
        "Digital|-|DAB|DAB|1490| | ",
    }));
    // The BER tables take only the channel and frequency from the input. The measured 3.5E-5 is
    // not kept, because the columns belong to the worst outlets.
    EXPECT_EQ(Filas(v->ListaBER), (S{"-|96.00| "}));
    // After the input level come three blanks: the amplifier output, then the best and the worst
    // outlet.
    EXPECT_EQ(Filas(v->ListaFI), (S{"950.1|81.0| | | ", "1490|60.0| | | "}));
    EXPECT_EQ(Filas(v->ListaBER_sat), (S{"1500| "}));
    EXPECT_EQ(n->Text, "ENTRADA/ IN");
    EXPECT_TRUE(v->BotonSiguiente->Enabled);
}

// The output step fills only rows that the input step created, so the input is taken first. The
// values sit on both sides of the two limits, 120 for the amplifier table and 110 for the IF
// table.
TEST_F(Pasos, OutputMarksAtTheirBounds)
{
    Ventana(1, true);
    Paso(1, 0, 0, 1);
    Toma("ENTRADA", {{"E21", "471.25", "Nivel", "72.0"}, {"-", "474", "Potencia", "75.0"},
                     {"-", "1200.0", "Nivel", "90.0", "-", ""}, {"-", "1500.0", "Potencia", "85.0", "-", ""},
                     {"-", "88.00", "Radio FM", "60.0", "-", "Radio FM"}, {"-", "107.90", "Nivel", "60.0", "-", "Radio FM"}});
    v->EntradaAmpli(nullptr);
    TTreeNode* otra = Toma("NADA", {{"E40", "623.25", "Nivel", "100.0"}});
    {
        // A script of its own in a block, so that the expected message covers this one call and
        // not the silent one after the click.
        vcltest::DialogScript d;
        d.Message("Primero debe seleccionar las medidas a la entrada del amplificador", Application->Title, IDOK);
        v->SalidaAmpli(nullptr);
    }
    v->BotonSiguiente->Click();   // to step 3
    v->SalidaAmpli(nullptr);      // nothing of it matches: no tag, no message
    EXPECT_EQ(otra->Text, "NADA");
    EXPECT_FALSE(v->BotonSiguiente->Enabled);

    // Both 88.00 and 107.90 have an input row, so the blank output at 88.00 below comes from the
    // output's band and not from a missing row.
    TTreeNode* n = Toma("SALIDA", {{"E21", "471.25", "Nivel", "119.9"}, {"-", "474", "Potencia", "120.0"},
                                   {"-", "1200.0", "Nivel", "109.9", "-", ""}, {"-", "1500.0", "Potencia", "110.0", "-", ""},
                                   {"-", "88.00", "Nivel", "100.0", "-", "Radio FM"},     // the output's FM band leaves out 88
                                   {"-", "107.90", "Nivel", "100.0", "-", "Radio FM"}});
    v->SalidaAmpli(nullptr);
    // In the amplifier table the mark goes on the row's caption, in the IF table on the output
    // cell itself; hence -1 here and sub-item 1 further down.
    EXPECT_EQ(Celda(v->ListaAmplis, 0, -1), U8(u8"Analógico [ok]"));
    EXPECT_EQ(Celda(v->ListaAmplis, 0, 5), "119.9");
    EXPECT_EQ(Celda(v->ListaAmplis, 1, -1), U8(u8"Analógico"));   // V/A row: no output, no mark
    EXPECT_EQ(Celda(v->ListaAmplis, 2, -1), "Digital [X]");
    EXPECT_EQ(Celda(v->ListaFI, 0, 1), "109.9 [ok]");
    EXPECT_EQ(Celda(v->ListaFI, 1, 1), "110.0 [X]");
    EXPECT_EQ(Celda(v->ListaAmplis, 3, 5), " ");          // FM at 88.00
    EXPECT_EQ(Celda(v->ListaAmplis, 4, 5), "100.0");      // FM at 107.90
    EXPECT_EQ(Celda(v->ListaAmplis, 4, -1), "Digital [ok]");
    EXPECT_EQ(n->Text, "SALIDA/ OUT");
    EXPECT_TRUE(v->BotonSiguiente->Enabled);
}

TEST_F(Pasos, IfSimulatorLevels)
{
    Ventana(2, false);
    Paso(1, 1, 1, 0);
    TTreeNode* vacia = Toma("VACIA", {{"-", "950.0", "Nivel", "100.0", "-", ""}, {"-", "800", "Nivel", "60.0"}});
    dialogos.Message("No se han encontrado medidas de nivel en frecuencias de referencia", Application->Title, IDOK);
    v->CabeceraFI(nullptr);
    EXPECT_EQ(vacia->Text, "VACIA");

    TTreeNode* n = Toma("SIM", {{"-", "2150.0", "Nivel", "109.9", "-", ""}, {"-", "950.5", "Nivel", "110.0", "-", ""},
                                {"-", "1000.0", "Potencia", "100.0", "-", ""}});
    v->CabeceraFI(nullptr);
    EXPECT_EQ(Filas(v->ListaFI), (S{"2150.0|109.9| | | | ", "950.5|110.0| | | | ", "1000.0|100.0| | | | "}));
    EXPECT_EQ(Celda(v->ListaFI, 0, 0), "109.9 [ok]");
    EXPECT_EQ(Celda(v->ListaFI, 1, 0), "110.0 [X]");
    EXPECT_EQ(n->Text, "SIM/ SIM FI");
    EXPECT_TRUE(v->FISeleccionado);
    EXPECT_TRUE(v->BotonSiguiente->Enabled);

    // A second register at the same frequencies: its levels replace the texts and are judged
    // again, but it adds no row and so is not tagged.
    TTreeNode* m = Toma("SIM2", {{"-", "950.5", "Nivel", "100.0", "-", ""}});
    v->CabeceraFI(nullptr);   // no message: the table is not empty
    EXPECT_EQ(v->ListaFI->Items->Count, 3);
    EXPECT_EQ(Celda(v->ListaFI, 1, 0), "100.0 [ok]");
    EXPECT_EQ(m->Text, "SIM2");

    // One new frequency beside a known one is enough for the tag.
    TTreeNode* o = Toma("SIM3", {{"-", "2150.0", "Nivel", "110.5", "-", ""}, {"-", "1750.0", "Nivel", "90.0", "-", ""}});
    v->CabeceraFI(nullptr);
    EXPECT_EQ(v->ListaFI->Items->Count, 4);
    EXPECT_EQ(Celda(v->ListaFI, 0, 0), "110.5 [X]");
    EXPECT_EQ(Celda(v->ListaFI, 3, 0), "90.0 [ok]");
    EXPECT_EQ(o->Text, "SIM3/ SIM FI");
}

// With n branches the best outlet of branch b is in sub-item 3 + b and the worst in 3 + n + b.
// Here n is 4 and b is 2, which gives 5 and 9.
TEST_F(Pasos, OutletCellsColumnsAndMarks)
{
    Ventana(4, false);
    Paso(1, 0, 0, 0);
    Toma("ENTRADA", {{"E30", "543.25", "Nivel", "70.0"}, {"E21", "471.25", "Nivel", "72.0"},
                     {"E21", "476.75", "V/A", "12.0"}, {"E40", "623.25", "Nivel", "70.0"},   // E40: no V/A here
                     {"-", "98.00", "Radio FM", "60.0", "-", "Radio FM"}, {"-", "88.00", "Nivel", "60.0", "-", "Radio FM"},
                     {"-", "474", "Potencia", "75.0"}, {"-", "220", "Potencia", "60.0", "-", "Banda III DAB"}});
    v->EntradaAmpli(nullptr);
    // Removing E30 from the outlet table alone moves the outlet rows against the amplifier rows.
    v->ListaTomas->Items->Item(0)->Selected = true;
    // A variable is needed because a VCL key handler takes the key by reference.
    WORD suprimir = VK_DELETE;
    v->ListaTomasKeyDown(v->ListaTomas, suprimir, {});
    // Both counts are asserted, not just expected, because the cells below are addressed by row
    // number.
    ASSERT_EQ(v->ListaTomas->Items->Count, 8);
    ASSERT_EQ(v->ListaAmplis->Items->Count, 10);
    // rows: E21 C, E21 V/A, E40 C, E40 V/A, FM 98, FM 88, 474, 220
    enum { E21C, E21VA, E40C, E40VA, FM98, FM88, P474, P220 };
    Paso(1, 1, 1, 1);

    // These values sit at the edge of passing: 57.1 is just above an open bound, 45.0 and 30.0 are
    // on closed ones, and 15.0 is exactly 3 from the input's 12.0.
    TTreeNode* mejor = Toma("MEJOR", {{"E21", "471.25", "Nivel", "57.1"}, {"E21", "476.75", "V/A", "15.0"},
                                      {"E40", "623.25", "V/A", "15.0"},
                                      {"-", "88.00", "Nivel", "55.0", "-", "Radio FM"}, {"-", "474", "Potencia", "45.0"},
                                      {"-", "220", "Potencia", "30.0", "-", "Banda III DAB"}});
    Menu_Ramal(false, 2);
    EXPECT_EQ(mejor->Text, "MEJOR/ Mejor toma_R2");
    EXPECT_FALSE(v->BotonSiguiente->Enabled);   // no worst outlet yet
    // branch 2 of four: best is sub-item 5, worst sub-item 9
    EXPECT_EQ(Celda(v->ListaTomas, E21C, 5), "57.1 [ok]");
    EXPECT_EQ(Celda(v->ListaTomas, E21VA, 5), "15.0 [ok]");   // against E21's input 12, not the row in its place
    EXPECT_EQ(Celda(v->ListaTomas, E40VA, 5), "15.0");        // no input V/A to compare with: no mark
    EXPECT_EQ(Celda(v->ListaTomas, FM88, 5), "55.0 [ok]");    // 88.00 is in the best outlet's band
    EXPECT_EQ(Celda(v->ListaTomas, P474, 5), "45.0 [ok]");
    EXPECT_EQ(Celda(v->ListaTomas, P220, 5), "30.0 [ok]");    // a DAB band takes 30..70

    // Apart from the FM row, each value is just past its limit or on an open one, so each must
    // fail in the column next to which the best outlet passed.
    TTreeNode* peor = Toma("PEOR", {{"E21", "471.25", "Nivel", "80.0"}, {"E21", "476.75", "V/A", "15.1"},
                                    {"-", "88.00", "Nivel", "55.0", "-", "Radio FM"}, {"-", "474", "Potencia", "70.1"},
                                    {"-", "220", "Potencia", "29.9", "-", "Banda III DAB"}});
    Menu_Ramal(true, 2);
    EXPECT_EQ(peor->Text, "PEOR/ Peor toma_R2");
    EXPECT_EQ(Celda(v->ListaTomas, E21C, 9), "80.0 [X]");
    EXPECT_EQ(Celda(v->ListaTomas, E21VA, 9), "15.1 [X]");    // 3.1 from 12
    EXPECT_EQ(Celda(v->ListaTomas, FM88, 9), " ");            // outside the worst outlet's band
    EXPECT_EQ(Celda(v->ListaTomas, P474, 9), "70.1 [X]");
    EXPECT_EQ(Celda(v->ListaTomas, P220, 9), "29.9 [X]");
    EXPECT_EQ(Celda(v->ListaTomas, E21C, 4), " ");            // other branches untouched
    // One branch with both outlets named is enough to go on, although the other three are still
    // blank.
    EXPECT_TRUE(v->BotonSiguiente->Enabled);
}

// The BER tables have one column per branch, for the worst outlet alone. ListaBER keeps the
// frequency in sub-item 0, so branch b is sub-item b; ListaBER_sat has it as the caption, so
// branch b is b - 1.
TEST_F(Pasos, WorstOutletBerRows)
{
    Ventana(5, true);
    Paso(1, 0, 0, 1);
    Toma("ENTRADA", {{"-", "474", "Potencia", "75.0"}, {"-", "474", "vBER COFDM", "3.5E-5"},
                     {"-", "1500", "vBER QPSK", "3.5E-5", "-", ""}});
    v->EntradaAmpli(nullptr);
    Paso(1, 1, 1, 1);
    // The order matters: the unreadable BER comes first and the power last, so the power's cell
    // shows that the step ran to its end. 706 and 1600 have no row from the input, so each is
    // added with blanks for the other branches.
    TTreeNode* n = Toma("PEOR", {{"-", "474", "vBER COFDM", ".E-5"},     // no number: no mark, no stop
                                 {"E50", "706", "BER QAM", "9.0E-5"},     // not measured at the input: new row
                                 {"-", "1500", "vBER QPSK", "Unlock", "-", ""},
                                 {"-", "1600", "vBER QPSK", "<5.0E-7", "-", ""},
                                 {"-", "474", "Potencia", "50.0"}});
    Menu_Ramal(true, 3);
    EXPECT_EQ(n->Text, "PEOR/ Peor toma_R3");
    // branch 3 of five: ListaBER sub-item 3, ListaBER_sat sub-item 2
    EXPECT_EQ(Filas(v->ListaBER), (S{"-|474| | |.E-5| | ", "E50|706| | |9.0E-5| | "}));
    EXPECT_EQ(Celda(v->ListaBER, 0, 3), ".E-5");
    EXPECT_EQ(Celda(v->ListaBER, 1, 3), "9.0E-5 [ok]");
    EXPECT_EQ(Celda(v->ListaBER, 1, 2), " ");
    EXPECT_EQ(Filas(v->ListaBER_sat), (S{"1500| | |Unlock| | ", "1600| | |<5.0E-7| | "}));
    EXPECT_EQ(Celda(v->ListaBER_sat, 0, 2), "Unlock [X]");
    EXPECT_EQ(Celda(v->ListaBER_sat, 1, 2), "<5.0E-7 [ok]");
    // Sub-item 11 is the worst outlet of branch 3: three columns before the outlets' own, five
    // best ones, then the third worst.
    EXPECT_EQ(Celda(v->ListaTomas, 0, 3 + 5 + 3), "50.0 [ok]");   // the power after the bad BER was written
}

TEST_F(Pasos, AutomaticSearchOverTheLogsRegisters)
{
    Ventana(2, false);
    kvrtest::TempDir dir;
    Abrir_Gre(v, dir, "sin_satelite");
    Paso(1, 1, 1, 1);
    // The amplifier outlets of a LOG take no part; with all of them tagged nothing is suggested.
    for (const char* t : {"ENTRADA", "SALIDA", "SIMFI"}) {
        TTreeNode* n = Nodo(v, "CABECERA", t);
        // Any tag from an earlier step takes an outlet out of the search. The branch command still
        // adds "_Ramal1" to its text, but no "_M.T." or "_P.T." and no register type.
        n->Text = n->Text + "/ IN";
    }
    ASSERT_TRUE(Elegir(v, Nodo(v, "CABECERA"), "Medidas de las tomas correspondientes al ramal 1"));
    EXPECT_EQ(certavotest::Arbol(v->ListaRegistros)[1], "  ENTRADA/ IN_Ramal1");
    for (const Registro& r : v->Registros)
        EXPECT_EQ(r.TipoRegistro, Registro_Normal);
    EXPECT_TRUE(Menu(v).empty());   // assigned once

    ASSERT_TRUE(Elegir(v, Nodo(v, "RAMAL2"), "Medidas de las tomas correspondientes al ramal 2"));
    EXPECT_EQ(ToUtf8(Nodo(v, "RAMAL2", "2A")->Text), "2A_Ramal2_M.T.");
    EXPECT_EQ(ToUtf8(Nodo(v, "RAMAL2", "2B")->Text), "2B_Ramal2_P.T.");
    // Counting over all registers, not just those of RAMAL2, shows that the search marks one best
    // and one worst and leaves the other LOGs' registers alone.
    int mejores = 0, peores = 0;
    for (const Registro& r : v->Registros) {
        mejores += r.TipoRegistro == Registro_Mejor_Toma;
        peores += r.TipoRegistro == Registro_Peor_Toma;
    }
    EXPECT_EQ(mejores, 1);
    EXPECT_EQ(peores, 1);
}
