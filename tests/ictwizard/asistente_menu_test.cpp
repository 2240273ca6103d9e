// The register tree's menu for each state, node level and node text, and the
// removal of step tags from the tree.
#include <gtest/gtest.h>

#include "tests/ictwizard/wizard_apoyo_test.h"

using namespace wizardtest;
using kvrtest::U8;

namespace {

// Each value is used as a row index into the table in Poner_Paso, so the order here and the order
// of the rows there must change together.
enum Paso { SinLista, Paso1, Paso2, Paso3, Paso4, Paso5, Informe };

// Puts the window in a wizard state by writing its progress fields directly, without the clicks
// that would normally lead there. All five fields are written on each call, so nothing remains
// from the state set before.
void Poner_Paso(TVentanaMedidas* v, Paso p)
{
    // In satellite mode the FI flag is already 1 in the rows before step 4. Satellite Paso3 is {1,
    // 1, 0, 1, 0}; once the output is marked done the fields equal the Paso5 row, so step 4 never
    // comes up. The Paso4 row holds 0 in both modes.
    const int pfhSinFI = v->Satelite ? 1 : 0;
    struct { int pa, peh, psh, pfh, pth; } e[] = {
        {-1, 0, 0, pfhSinFI, 0}, {0, 0, 0, pfhSinFI, 0}, {1, 0, 0, pfhSinFI, 0}, {1, 1, 0, pfhSinFI, 0},
        {1, 1, 1, 0, 0},         {1, 1, 1, 1, 0},        {1, 1, 1, 1, 1}};
    v->PasoAsistente = e[p].pa;
    v->PasoEntradaHecho = e[p].peh;
    v->PasoSalidaHecho = e[p].psh;
    v->PasoFIHecho = e[p].pfh;
    v->PasoTomasHecho = e[p].pth;
}

// A tree of one LOG with its outlet; the node texts as given.
TTreeNode* Arbol(TVentanaMedidas* v, const std::string& log, const std::string& toma, bool elegirToma)
{
    // Windows are used again from case to case, so the nodes of the previous case have to go
    // first.
    v->ListaRegistros->Items->Clear();
    TTreeNode* raiz = v->ListaRegistros->Items->Add(nullptr, FromUtf8(log));
    TTreeNode* hija = v->ListaRegistros->Items->AddChild(raiz, FromUtf8(toma));
    TTreeNode* n = elegirToma ? hija : raiz;
    // The menu is built for the selected node, so the caller need only ask for Menu(v) afterwards.
    n->Selected = true;
    return n;
}

using L = std::vector<std::string>;

// The outlet menu expected from step 5 on: best and worst for each branch in turn, then a closing
// separator. Tomas(2) gives five entries, the last one "-".
L Tomas(int n)
{
    L l;
    for (int b = 1; b <= n; ++b) {
        l.push_back("Mejor toma - Ramal " + std::to_string(b));
        l.push_back("Peor toma - Ramal " + std::to_string(b));
    }
    l.push_back("-");
    return l;
}

// The LOG menu expected in step 5: one entry per branch and, unlike Tomas, no separator at the
// end.
L Ramales(int n)
{
    L l;
    for (int b = 1; b <= n; ++b)
        l.push_back("Medidas de las tomas correspondientes al ramal " + std::to_string(b));
    return l;
}

// One row of the table test: the window to use, the state to put it in, the node to select and the
// menu that must result.
struct Caso {
    const char* caso;
    bool satelite;
    int ramales;
    Paso paso;
    bool toma;          // an outlet node, else a LOG node
    const char* texto;  // the node's text
    // Both outcomes compare equal to an empty list here, so the test after this one tells them
    // apart.
    L menu;             // empty: no menu, or a menu without items
};

} // namespace

TEST(MenuArbol, ItemsForEachStateAndNode)
{
    // The pairs of interest differ in one thing only. "T1/ IN" has a role and gets no menu in step
    // 2, while "T1_Ramal2_M.T." carries only search marks, without a slash, and keeps the full
    // menu in step 5.
    const Caso casos[] = {
        {"no list: outlet", false, 2, SinLista, true, "T1", {}},
        {"step 1: outlet", false, 2, Paso1, true, "T1", {}},
        {"step 2: outlet", false, 2, Paso2, true, "T1", {"Entrada amplificadores"}},
        {"step 2: outlet already the input", false, 2, Paso2, true, "T1/ IN", {}},
        {"step 3: outlet", false, 2, Paso3, true, "T1", {"Salida amplificadores"}},
        {"step 4: outlet", false, 2, Paso4, true, "T1", {"Simulador FI"}},
        {"step 5: outlet, three branches", false, 3, Paso5, true, "T1", Tomas(3)},
        {"step 5: outlet, one branch", false, 1, Paso5, true, "T1", Tomas(1)},
        {"step 5: marks without '/' keep the menu", false, 2, Paso5, true, "T1_Ramal2_M.T.", Tomas(2)},
        {"step 5: outlet with a role", false, 2, Paso5, true, "T1_Ramal2/ Peor toma_R2", {}},
        {"report: outlet", false, 2, Informe, true, "T1", Tomas(2)},
        {"satellite step 3: outlet", true, 2, Paso3, true, "T1", {"Salida amplificadores"}},
        {"satellite step 5: outlet", true, 2, Paso5, true, "T1", Tomas(2)},
        {"step 2: LOG", false, 2, Paso2, false, "LOG", {}},
        {"step 3: LOG", false, 2, Paso3, false, "LOG", {}},
        {"step 4: LOG", false, 2, Paso4, false, "LOG", {}},
        {"report: LOG", false, 2, Informe, false, "LOG", {}},
        {"step 5: LOG, one branch", false, 1, Paso5, false, "LOG", Ramales(1)},
        {"step 5: LOG, three branches", true, 3, Paso5, false, "LOG", Ramales(3)},
        {"step 5: LOG already assigned", false, 3, Paso5, false, "LOG_Ramal2", {}},
    };
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    // Windows opened so far, by satellite mode and branch count. The count is the index itself, so
    // 1 to 3 are used and slot 0 stays empty; a case with four branches would need a larger array.
    TVentanaMedidas* ventanas[2][4] = {};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // A reference to the slot, so that a window made below is kept for later cases with the
        // same settings.
        TVentanaMedidas*& v = ventanas[c.satelite][c.ramales];
        if (!v)
            v = app.Nuevo(0, c.ramales, c.satelite);
        ASSERT_NE(v, nullptr);
        Poner_Paso(v, c.paso);
        // The case's text goes to the node under test and the other node gets a neutral name:
        // "LOG" above a tested outlet, "T1" below a tested LOG.
        Arbol(v, c.toma ? "LOG" : c.texto, c.toma ? c.texto : "T1", c.toma);
        EXPECT_EQ(Menu(v), c.menu);
    }
}

TEST(MenuArbol, AssignedLogShowsNoEmptyMenuAndNoSelectionBuildsNone)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 2, false);
    Poner_Paso(v, Paso5);
    Arbol(v, "LOG_Ramal1", "T1", false);
    // Called only for its effect on the window; the two checks below look at the controls
    // themselves.
    Menu(v);
    EXPECT_EQ(v->ListaRegistros->PopupMenu, nullptr);
    EXPECT_EQ(v->PopupMenu1->Items->Count, 0);

    // A right click before anything is selected only empties the menu.
    v->ListaRegistros->Items->Clear();
    v->ListaRegistrosMouseDown(v->ListaRegistros, mbRight, {}, -100, -100);
    EXPECT_EQ(v->PopupMenu1->Items->Count, 0);
}

// QuitarSufijo removes one occurrence per node and call, and returns true if some node changed.
// The calls build on each other, so their order matters.
TEST(QuitarSufijo, FirstOccurrenceInEachNode)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 2, false);
    TTreeNodes* t = v->ListaRegistros->Items;
    TTreeNode* log = t->Add(nullptr, "LOG_Ramal2");
    TTreeNode* a = t->AddChild(log, "T1/ Mejor toma_R2_Ramal2");
    TTreeNode* b = t->AddChild(log, "T2/ OUT");
    TTreeNode* c = t->AddChild(log, "T3/ IN/ IN");
    TTreeNode* d = t->AddChild(log, "T4/ Peor toma_R3");

    EXPECT_TRUE(v->QuitarSufijo("/ Mejor toma_R"));   // the branch digit goes with the tag
    EXPECT_EQ(a->Text, "T1_Ramal2");
    EXPECT_EQ(b->Text, "T2/ OUT");
    // The only such tag went with the first call, so there is nothing left to remove.
    EXPECT_FALSE(v->QuitarSufijo("/ Mejor toma_R"));
    // "T3/ IN/ IN" holds the tag twice and loses one, which leaves "T3/ IN".
    EXPECT_TRUE(v->QuitarSufijo("/ IN"));
    EXPECT_EQ(c->Text, "T3/ IN");
    EXPECT_TRUE(v->QuitarSufijo("/ Peor toma_R"));
    EXPECT_EQ(d->Text, "T4");
    EXPECT_FALSE(v->QuitarSufijo("/ SIM FI"));
    EXPECT_EQ(log->Text, "LOG_Ramal2");
    EXPECT_EQ(b->Text, "T2/ OUT");
}

TEST(NombresLibres, NamesHoldingSlashesRamalOrATagStillWork)
{
    Crear_Tablas_Referencia(Revision_Tablas::Certavo);
    certavotest::Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 2, false);
    Abrir_Gre(v, app.dir, "nombres_libres");
    // These texts are names read from the file: the "/ IN" of "C/ IN" is part of the name, not a
    // role given in the wizard.
    ASSERT_EQ(certavotest::Arbol(v->ListaRegistros),
              (std::vector<std::string>{"Ramal2 ALA/B", "  A/B", "  C/ IN", "  D"}));
    v->BotonSiguiente->Click();   // step 2

    // '/' in an outlet's name is no role
    Nodo(v, "Ramal2", "A/B")->Selected = true;
    EXPECT_EQ(Menu(v), (std::vector<std::string>{"Entrada amplificadores"}));
    // This choice appends "/ IN" to the outlet's text, the tag that QuitarSufijo takes off again
    // below.
    ASSERT_TRUE(Elegir(v, Nodo(v, "Ramal2", "A/B"), "Entrada amplificadores"));
    EXPECT_TRUE(Menu(v).empty());   // now it has one
    // The text ends like a tagged outlet's, yet the entry is offered because no role has been
    // given.
    Nodo(v, "Ramal2", "C/ IN")->Selected = true;
    EXPECT_EQ(Menu(v), (std::vector<std::string>{"Entrada amplificadores"}));

    // the tag comes off the tagged outlet only, never out of a name
    EXPECT_TRUE(v->QuitarSufijo("/ IN"));
    EXPECT_EQ(certavotest::Arbol(v->ListaRegistros),
              (std::vector<std::string>{"Ramal2 ALA/B", "  A/B", "  C/ IN", "  D"}));
    // "C/ IN" still ends in these characters, but no given tag is left, so the result is false.
    EXPECT_FALSE(v->QuitarSufijo("/ IN"));

    // a LOG named with "Ramal" can be assigned, and its search takes the outlet named
    // "C/ IN" (one value each: the later outlet becomes the best)
    ASSERT_TRUE(Elegir(v, Nodo(v, "Ramal2", "D"), "Entrada amplificadores"));
    // Three clicks lead through steps 3 and 4 to step 5; no outlet is given a role in those two.
    v->BotonSiguiente->Click();
    v->BotonSiguiente->Click();
    v->BotonSiguiente->Click();
    ASSERT_EQ(v->Estado_Asistente(), TVentanaMedidas::Estado::Paso5);
    ASSERT_TRUE(Elegir(v, Nodo(v, "Ramal2"), "Medidas de las tomas correspondientes al ramal 1"));
    // D already serves as the input, so the search passes it over for best and worst. It still
    // gets the branch suffix, like the others in its LOG.
    EXPECT_EQ(certavotest::Arbol(v->ListaRegistros),
              (std::vector<std::string>{"Ramal2 ALA/B_Ramal1", "  A/B_Ramal1_P.T.", "  C/ IN_Ramal1_M.T.",
                                        "  D/ IN_Ramal1"}));
    // The LOG now counts as assigned, although "Ramal" was in its name before and did not prevent
    // the assignment.
    EXPECT_TRUE(Menu(v).empty());
}
