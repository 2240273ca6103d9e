#include "graphoutput/arbol_eleccion.h"

void Rellenar_Arbol_Eleccion(TTreeView* arbol, const Cabecera* documento)
{
    arbol->Items->Clear();
    for (const LOG* l = documento ? documento->PrimerLOG : nullptr; l; l = l->Siguiente) {
        if (l->Estado != Estado_En_Documento)
            continue;
        TTreeNode* n = arbol->Items->Add(nullptr, l->Nombre);
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            arbol->Items->AddChild(n, g->Nombre);
    }
}

std::vector<Nodo_Eleccion> Nodos_Eleccion(TTreeView* arbol)
{
    std::vector<Nodo_Eleccion> v;
    for (TTreeNode* n = arbol->Items->GetFirstNode(); n; n = n->getNextSibling()) {
        Nodo_Eleccion e{n->Text, n->Selected, {}};
        for (int i = 0; i < n->Count; ++i)
            e.Graficas.emplace_back(n->Item(i)->Text, n->Item(i)->Selected);
        v.push_back(std::move(e));
    }
    return v;
}

namespace {

bool Alguna_Hija_Elegida(const TTreeNode* log)
{
    for (int i = 0; i < log->Count; ++i)
        if (log->Item(i)->Selected)
            return true;
    return false;
}

} // namespace

void Aplicar_Clic_Eleccion(TTreeView* arbol, bool& control)
{
    TTreeNode* k = arbol->Selected;
    if (!k)
        return;
    const int otros = arbol->SelectionCount - (k->Selected ? 1 : 0);
    if (otros == 0)
        control = true;
    if (!control)
        return;
    const bool esLOG = k->Level == 0;
    if (esLOG && k->Selected) {
        for (int i = 0; i < k->Count; ++i)
            k->Item(i)->Selected = true;
    } else if (esLOG) {
        k->Selected = false;
        for (int i = 0; i < k->Count; ++i)
            k->Item(i)->Selected = false;
    } else if (k->Selected) {
        k->Parent()->Selected = true;
    } else {
        k->Selected = false;
        if (!Alguna_Hija_Elegida(k->Parent()))
            k->Parent()->Selected = false;
    }
}

void Aplicar_Expansion_Eleccion(TTreeView* arbol, TTreeNode* nodo, bool control)
{
    if (control) {
        arbol->HideSelection = false;
        return;
    }
    nodo->Selected = false;
    if (nodo->Level == 0)
        arbol->HideSelection = true;
}

bool Eleccion_Valida(TTreeView* arbol)
{
    for (TTreeNode* n = arbol->Items->GetFirstNode(); n; n = n->getNextSibling())
        if (n->Selected && Alguna_Hija_Elegida(n))
            return true;
    return false;
}
