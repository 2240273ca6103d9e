// The LOG picker on its own: which rows are chosen, what reaches the window.
#include <gtest/gtest.h>

#include "tests/ictwizard/certavo_fixture.h"

using namespace certavotest;

namespace {

Registro R(const char* log, const char* toma)
{
    Registro r;
    Copiar_Campo(r.NombreLOG, log);
    Copiar_Campo(r.NombreToma, toma);
    return r;
}

// A non-null Data marks a macro-measurement row. Only null or not null matters here, so the form's
// own pointer serves. VentanaMacros must exist before the first call.
void Fila(const char* log, int tomas, bool macro = false)
{
    TListItem* f = VentanaMacros->ListView1->Items->Add();
    f->Caption = log;
    f->SubItems->Add(IntToStr(tomas));
    f->Data = macro ? VentanaMacros : nullptr;
}

} // namespace

TEST(SelectorLogs, OnlyTheChosenLogsReachTheWindowInDownloadOrder)
{
    Certavo app;
    TVentanaMedidas* v = app.Nuevo(0, 1, false);
    ASSERT_NE(v, nullptr);
    // The two logs are mixed and their numbers out of order, so that filtering, download order and
    // tree order can be told apart.
    const std::vector<Registro> descarga = {R("A", "1"), R("B", "3"), R("A", "2"), R("B", "1"), R("A", "3"),
                                            R("B", "2"), R("B", "5"), R("B", "4")};
    Registros_Medidor() = descarga;
    v->NumRegistrosDescargados = int(descarga.size());
    VentanaMacros->Destino = v;
    Fila("A", 3);
    Fila("B", 5);
    VentanaMacros->Show();
    VentanaMacros->FormActivate(nullptr);
    EXPECT_FALSE(VentanaMacros->BotonDescargar->Enabled);
    // Item 1 is "B", the second row added; with no row chosen the download button stays off.
    VentanaMacros->ListView1->Items->Item(1)->Selected = true;
    EXPECT_TRUE(VentanaMacros->BotonDescargar->Enabled);
    VentanaMacros->BotonDescargar->Click();

    EXPECT_EQ(v->NumRegistrosDescargados, 5);
    std::vector<std::string> frente;
    for (int i = 0; i < 5; ++i)
        frente.push_back(Texto_Campo(Registros_Medidor()[std::size_t(i)].NombreToma).str());
    // The five B records move to the front in the order they were downloaded, and the count drops
    // from 8 to 5.
    EXPECT_EQ(frente, (std::vector<std::string>{"3", "1", "2", "5", "4"}));
    // The tree sorts them by number, unlike the records themselves.
    EXPECT_EQ(Arbol(v->ListaRegistros), (std::vector<std::string>{"B", "  1", "  2", "  3", "  4", "  5"}));
    EXPECT_FALSE(VentanaMacros->Visible);
}

TEST(SelectorLogs, DownloadAllSelectsEveryRowAndUncheckingUndoesIt)
{
    // Put in the global as well, because Fila adds its rows there; both are cleared at the end of
    // the test.
    TVentanaMacros* m = VentanaMacros = new TVentanaMacros(nullptr);
    Fila("A", 3);
    Fila("B", 5);
    Fila("MACRO ", 1, true);
    m->FormActivate(nullptr);
    EXPECT_TRUE(m->CheckBox1->Enabled);
    m->CheckBox1->Checked = true;
    EXPECT_EQ(m->ListView1->SelCount, 3);
    // The list is locked while everything is chosen, so single rows cannot be taken out.
    EXPECT_FALSE(m->ListView1->Enabled);
    EXPECT_TRUE(m->BotonDescargar->Enabled);
    m->CheckBox1->Checked = false;
    EXPECT_EQ(m->ListView1->SelCount, 0);
    EXPECT_TRUE(m->ListView1->Enabled);
    EXPECT_FALSE(m->BotonDescargar->Enabled);

    // Macro-measurement rows are drawn in blue, the others in black.
    bool porDefecto = true;
    m->ListView1CustomDrawItem(m->ListView1, m->ListView1->Items->Item(2), {}, porDefecto);
    EXPECT_EQ(m->ListView1->Canvas->Font->Color, clBlue);
    m->ListView1CustomDrawSubItem(m->ListView1, m->ListView1->Items->Item(0), 1, {}, porDefecto);
    EXPECT_EQ(m->ListView1->Canvas->Font->Color, clBlack);

    // Closed without "Descargar": empty, unchecked, and nothing to choose next time.
    m->CheckBox1->Checked = true;
    m->Close();
    EXPECT_EQ(m->ListView1->Items->Count, 0);
    EXPECT_FALSE(m->CheckBox1->Checked);
    // Activating the form with no rows must leave both ways of choosing disabled.
    m->FormActivate(nullptr);
    EXPECT_FALSE(m->CheckBox1->Enabled);
    EXPECT_FALSE(m->BotonDescargar->Enabled);
    delete m;
    VentanaMacros = nullptr;
}
