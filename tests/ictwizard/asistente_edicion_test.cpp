// Removing rows from the result lists with Delete and Backspace, the pairs of an
// analogue channel, and the wizard's reset when the amplifier table is emptied.
#include <gtest/gtest.h>

#include "tests/ictwizard/wizard_apoyo_test.h"

using namespace wizardtest;
using certavotest::Filas;
using kvrtest::U8;

namespace {

// Appends a row: the first text becomes the caption, the rest the subitems. At least one text is
// needed, as the first is taken unchecked.
TListItem* Fila(TListView* l, std::initializer_list<const char*> celdas)
{
    TListItem* f = l->Items->Add();
    auto it = celdas.begin();
    f->Caption = *it++;
    for (; it != celdas.end(); ++it)
        f->SubItems->Add(*it);
    return f;
}

// Calls the handler directly, so the list needs no focus. It must have a handler assigned.
void Tecla(TListView* l, WORD k)
{
    l->OnKeyDown(l, k, {});
}

// Windows sends a key-down and then a key-press for a key that yields a character, while Delete
// yields the key-down alone. Backspace has the same value, 8, as key code and as character, so one
// argument serves both events.
void Caracter(TListView* l, char c)
{
    WORD k = WORD(c);
    l->OnKeyDown(l, k, {});
    if (l->OnKeyPress)
        l->OnKeyPress(l, c);
}

class Edicion : public ::testing::Test {
protected:
    void SetUp() override
    {
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        v = app.Nuevo(0, 1, false);
        // A fatal failure in SetUp keeps the test body from running on a null window.
        ASSERT_NE(v, nullptr);
        // The amplifier's V/A carries its measured sound carrier (6.5 MHz above),
        // the outlet's the carrier + 5.5.
        Fila(v->ListaAmplis, {"Analógico", "E02", "Banda I", "Nivel C", "48.25", "70.0", " "});
        // 48.25 + 6.5 = 54.75 here against 48.25 + 5.5 = 53.75 in the outlet table: the two V/A
        // rows differ in their frequency text, so the outlet's can't be found by comparing texts
        // and has to go with its level row.
        Fila(v->ListaAmplis, {"Analógico", "E02", "Banda I", "V/A", "54.75", "15.0", " "});
        Fila(v->ListaAmplis, {"Digital", "-", "Banda IV UHF", "Potencia", "474", "75.0", " "});
        Fila(v->ListaTomas, {"Analógico", "E02", "Banda I", "Nivel C", "48.25", " ", " "});
        Fila(v->ListaTomas, {"Analógico", "E02", "Banda I", "V/A", "53.75", " ", " "});
        Fila(v->ListaTomas, {"Digital", "-", "Banda IV UHF", "Potencia", "474", " ", " "});
        // Has no counterpart in the amplifier table, so it must outlast whatever is deleted there.
        Fila(v->ListaTomas, {"Digital", "-", "Banda IV UHF", "Potencia", "482", " ", " "});
    }
    std::vector<std::string> Amplis() { return Filas(v->ListaAmplis); }
    std::vector<std::string> Tomas() { return Filas(v->ListaTomas); }

    certavotest::Certavo app;
    TVentanaMedidas* v = nullptr;
    vcltest::DialogScript dialogos;   // an unexpected message fails the test
};

// A row as Filas gives it, in UTF-8 with its cells joined by bars. These are the outlet table's
// rows, whose last two cells are blank.
const std::string NivelC = U8(u8"Analógico|E02|Banda I|Nivel C|48.25| | ");
const std::string VA = U8(u8"Analógico|E02|Banda I|V/A|53.75| | ");
const std::string P474 = "Digital|-|Banda IV UHF|Potencia|474| | ";
const std::string P482 = "Digital|-|Banda IV UHF|Potencia|482| | ";

} // namespace

TEST_F(Edicion, DeleteOnTheLevelRowTakesTheAnalogueChannelFromBothTables)
{
    v->ListaAmplis->Items->Item(0)->Selected = true;
    EXPECT_TRUE(v->ListaAmplis->Items->Item(1)->Selected);   // its V/A row came along
    Tecla(v->ListaAmplis, VK_DELETE);
    EXPECT_EQ(Amplis(), std::vector<std::string>{"Digital|-|Banda IV UHF|Potencia|474|75.0| "});
    EXPECT_EQ(Tomas(), (std::vector<std::string>{P474, P482}));
}

TEST_F(Edicion, HalfAPairDeselectedStillGoesAsAPair)
{
    v->ListaAmplis->Items->Item(0)->Selected = true;
    // Selecting the level row pulled in the V/A row, so it has to be deselected afterwards to
    // leave half a pair.
    v->ListaAmplis->Items->Item(1)->Selected = false;   // ctrl+click on the V/A row
    Tecla(v->ListaAmplis, VK_DELETE);
    EXPECT_EQ(v->ListaAmplis->Items->Count, 1);
    EXPECT_EQ(Tomas(), (std::vector<std::string>{P474, P482}));
}

TEST_F(Edicion, OutletRowsGoOnlyWhenAllFiveTextsMatch)
{
    // The digital row at 474 equals an outlet row in its first five texts. The level, 75.0 against
    // a blank, is not compared, and 482 stays because its frequency differs.
    v->ListaAmplis->Items->Item(2)->Selected = true;
    Tecla(v->ListaAmplis, VK_DELETE);
    EXPECT_EQ(v->ListaAmplis->Items->Count, 2);
    EXPECT_EQ(Tomas(), (std::vector<std::string>{NivelC, VA, P482}));
}

TEST_F(Edicion, OutletTableRemovesItsRowsAndTheirDuplicatesOnly)
{
    // The duplicate goes to the end of the table, apart from its twin, and the first pass must
    // remove both.
    Fila(v->ListaTomas, {"Digital", "-", "Banda IV UHF", "Potencia", "474", " ", " "});
    for (char tecla : {char(VK_DELETE), char(VK_BACK)}) {
        SCOPED_TRACE(int(tecla));
        // Row 2 is the 474 carrier on the first pass and, once that is gone, the 482 one on the
        // second. The amplifier table keeps its own 474 row, as deleting here does not reach back.
        v->ListaTomas->Items->Item(2)->Selected = true;
        if (tecla == VK_BACK)
            Caracter(v->ListaTomas, tecla);
        else
            Tecla(v->ListaTomas, VK_DELETE);
        EXPECT_EQ(v->ListaAmplis->Items->Count, 3);
        if (tecla == VK_DELETE) {
            EXPECT_EQ(Tomas(), (std::vector<std::string>{NivelC, VA, P482}));
        } else {
            EXPECT_EQ(Tomas(), (std::vector<std::string>{NivelC, VA}));
        }
    }
}

TEST_F(Edicion, SelectingTheVARowOfTheOutletTableSelectsItsLevelRow)
{
    // The pairing works upwards too: the row above is selected as well, while the digital row
    // below is not.
    v->ListaTomas->Items->Item(1)->Selected = true;
    EXPECT_TRUE(v->ListaTomas->Items->Item(0)->Selected);
    EXPECT_FALSE(v->ListaTomas->Items->Item(2)->Selected);
}

TEST_F(Edicion, BerAndIfTablesLoseTheirSelectedRowsOnly)
{
    // SetUp leaves these three tables empty, so each starts with exactly the four rows added here.
    for (TListView* l : {v->ListaBER, v->ListaFI, v->ListaBER_sat}) {
        for (const char* c : {"a", "b", "c", "d"})
            Fila(l, {c, " "});
        l->Items->Item(0)->Selected = true;
        // Another key must leave the table alone even though a row is selected.
        Caracter(l, 'x');
        EXPECT_EQ(l->Items->Count, 4);
        Tecla(l, VK_DELETE);
        EXPECT_EQ(Filas(l), (std::vector<std::string>{"b| ", "c| ", "d| "}));
        // Row "a" has gone, so index 2 is now "d".
        l->Items->Item(2)->Selected = true;
        Caracter(l, VK_BACK);
        EXPECT_EQ(Filas(l), (std::vector<std::string>{"b| ", "c| "}));
    }
    EXPECT_EQ(v->ListaAmplis->Items->Count, 3);
    EXPECT_EQ(v->ListaTomas->Items->Count, 4);
}

TEST_F(Edicion, EmptyingTheAmplifierTableGoesBackToStep2WithoutRoleTags)
{
    for (char tecla : {char(VK_DELETE), char(VK_BACK)}) {
        SCOPED_TRACE(int(tecla));
        // The first pass ends with an empty table, so the second one needs a new window with the
        // rows filled in again; v then points to that window.
        if (tecla == VK_BACK)
            SetUp();
        TTreeNodes* t = v->ListaRegistros->Items;
        t->Clear();
        // What follows the slash is the role given in the wizard and must disappear. The branch
        // marks and "_M.T." or "_P.T." before it stay, so "T3_Ramal1_M.T./ Mejor toma_R1" becomes
        // "T3_Ramal1_M.T.".
        TTreeNode* log = t->Add(nullptr, "LOG_Ramal1");
        t->AddChild(log, "T1/ IN");
        t->AddChild(log, "T2/ OUT");
        t->AddChild(log, "T3_Ramal1_M.T./ Mejor toma_R1");
        t->AddChild(log, "T4_Ramal1_P.T./ Peor toma_R1");
        t->AddChild(log, "T5/ SIM FI");
        // With the list loaded, step 1 reached and the four steps marked as done, the wizard is at
        // the report.
        v->PasoAsistente = 1;
        v->PasoEntradaHecho = v->PasoSalidaHecho = v->PasoFIHecho = v->PasoTomasHecho = 1;
        v->EstadoAyuda(true);
        ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Informe);

        // The three rows must go at once: the message and the step back belong to an emptied
        // table.
        for (int i = 0; i < 3; ++i)
            v->ListaAmplis->Items->Item(i)->Selected = true;
        // Has to be announced before the key is sent, since the message appears while the handler
        // runs.
        dialogos.Message("No hay ningún canal en el amplificador de cabecera", Application->Title, IDOK);
        if (tecla == VK_BACK)
            Caracter(v->ListaAmplis, tecla);
        else
            Tecla(v->ListaAmplis, VK_DELETE);

        EXPECT_EQ(v->ListaAmplis->Items->Count, 0);
        // Back to choosing the amplifier input, not to the start: the loaded list stays, and
        // "Siguiente" waits for a new choice.
        EXPECT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso2);
        EXPECT_TRUE(v->DatosCargados);
        EXPECT_FALSE(v->PanelInformes->Visible);
        EXPECT_EQ(ToUtf8(v->LabelAyuda1->Lines->Get(0)), "Paso 2:");
        EXPECT_FALSE(v->BotonSiguiente->Enabled);
        EXPECT_EQ(certavotest::Arbol(v->ListaRegistros),
                  (std::vector<std::string>{"LOG_Ramal1", "  T1", "  T2", "  T3_Ramal1_M.T.", "  T4_Ramal1_P.T.", "  T5"}));
        // The next key in the empty table changes nothing more and says nothing.
        Tecla(v->ListaAmplis, VK_DELETE);
        EXPECT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso2);
    }
}

TEST(EdicionSinLista, AKeyInAnEmptyAmplifierTableOfAnEmptyWindowDoesNothing)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    vcltest::DialogScript ninguno;
    // No message is announced, so the one for an emptied table would fail the test. A table that
    // was empty beforehand must not set off the step back.
    for (WORD k : {WORD(VK_DELETE), WORD('A')})
        Tecla(v->ListaAmplis, k);
    Caracter(v->ListaAmplis, VK_BACK);
    // Still the value of a window without a list, for which the button that opens a file stays
    // visible.
    EXPECT_EQ(v->PasoAsistente, -1);
    EXPECT_FALSE(v->DatosCargados);
    EXPECT_TRUE(v->BitBtn2->Visible);
}
