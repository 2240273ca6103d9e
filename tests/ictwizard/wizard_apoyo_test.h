#pragma once
// Driving a measurement window as the installer does: loading a .gre file,
// selecting nodes of the register tree, choosing commands of its menu, and
// dumping the result lists with their marks.
#include <string>
#include <vector>

#include "emulator/datalog_fixture.h"
#include "tables/tablas_referencia.h"
#include "platform/vcl/dialog_seam.h"
#include "tests/ictwizard/certavo_fixture.h"

namespace wizardtest {

inline std::string Fixtures()
{
    return std::string(KVR_SOURCE_DIR) + "/tests/fixtures/wizard/";
}

// Writes the .gre of a fixture into the folder and opens it with "Abrir una lista de DATALOGs".
inline void Abrir_Gre(TVentanaMedidas* v, const kvrtest::TempDir& dir, const std::string& fixture)
{
    const std::string gre = (dir / (fixture + ".gre")).string();
    kvrtest::WriteFile(gre, Fichero_Gre(Cargar_Fixture_DataLog(Fixtures() + fixture + ".txt")));
    vcltest::DialogScript script;
    script.OpenFile(gre);
    v->BitBtn2->Click();
}

// The first node whose text begins with the LOG's (and the outlet's) name.
inline TTreeNode* Nodo(TVentanaMedidas* v, const std::string& log, const std::string& toma = "")
{
    for (int i = 0; i < v->ListaRegistros->Items->Count; ++i) {
        TTreeNode* n = v->ListaRegistros->Items->Item(i);
        if (n->Level != 0 || ToUtf8(n->Text).rfind(log, 0) != 0)
            continue;
        if (toma.empty())
            return n;
        for (int j = 0; j < n->Count; ++j)
            if (ToUtf8(n->Item(j)->Text).rfind(toma, 0) == 0)
                return n->Item(j);
    }
    return nullptr;
}

// The captions of the tree's menu, as a right click on the selected node builds it,
// or nothing when the tree shows no menu there.
inline std::vector<std::string> Menu(TVentanaMedidas* v)
{
    v->ListaRegistrosMouseDown(v->ListaRegistros, mbRight, {}, -100, -100);
    std::vector<std::string> c;
    if (v->ListaRegistros->PopupMenu != v->PopupMenu1)
        return c;
    for (int i = 0; i < v->PopupMenu1->Items->Count; ++i)
        c.push_back(ToUtf8(v->PopupMenu1->Items->Items(i)->Caption));
    return c;
}

// Selects the node and chooses the command of its menu; false when it is not offered.
inline bool Elegir(TVentanaMedidas* v, TTreeNode* nodo, const std::string& caption)
{
    if (!nodo)
        return false;
    nodo->Selected = true;
    v->ListaRegistrosMouseDown(v->ListaRegistros, mbRight, {}, -100, -100);
    if (v->ListaRegistros->PopupMenu != v->PopupMenu1)
        return false;
    for (int i = 0; i < v->PopupMenu1->Items->Count; ++i)
        if (ToUtf8(v->PopupMenu1->Items->Items(i)->Caption) == caption) {
            v->PopupMenu1->Items->Items(i)->Click();
            return true;
        }
    return false;
}

inline std::string Marcado(const AnsiString& texto, int imagen)
{
    return ToUtf8(texto) + (imagen == 0 ? " [ok]" : imagen == 1 ? " [X]" : "");
}

// One line per row: the cells separated by tabs, each with its mark.
inline std::string Volcar(TListView* lista)
{
    std::string s;
    for (int i = 0; i < lista->Columns->Count; ++i)
        s += (i ? "\t" : "") + ToUtf8(lista->Columns->Items(i)->Caption);
    s += "\n";
    for (int i = 0; i < lista->Items->Count; ++i) {
        TListItem* f = lista->Items->Item(i);
        s += Marcado(f->Caption, f->ImageIndex);
        for (int k = 0; k < f->SubItems->Count(); ++k)
            s += "\t" + Marcado(f->SubItems->Get(k), f->SubItemImages[k]);
        s += "\n";
    }
    return s;
}

} // namespace wizardtest
