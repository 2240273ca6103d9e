/*
 * Fills a two-level tree with LOGs and their graphs, turns clicks and expansions into selection
 * changes, and reads the tree back as plain records. The free functions hold the rules and work on
 * the tree they are given; the class binds them to the tree's events. Both share one Ctrl flag,
 * set by the key or by a click in an empty selection and cleared when the key is released. Each
 * handled event also refreshes the accept button.
 */
#include "graphoutput/arbol_eleccion.h"

// A null document just leaves the tree empty. Graphs are added whatever their own state; only the
// LOG's state filters.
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

// Keeps the tree's order, which Marcar_Eleccion needs because it searches the document forward
// only.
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
    // Counts the selected nodes besides the clicked one. A first click selects one node, so 1 - 1
    // = 0 and the Ctrl rules start to apply.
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
        // Without its LOG selected, the graph would be passed over by Marcar_Eleccion.
        k->Parent()->Selected = true;
    } else {
        k->Selected = false;
        // Deselecting the last graph drops the LOG too, so no LOG stays chosen with nothing under
        // it.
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

Eleccion_Arbol::Eleccion_Arbol(TTreeView* arbol, TLabel* label3, TLabel* label4, TControl* aceptar)
    : arbol_(arbol), label3_(label3), label4_(label4), aceptar_(aceptar)
{
    constexpr WORD Tecla_Control = 17;
    arbol_->MultiSelect = true;
    arbol_->ReadOnly = true;
    arbol_->HideSelection = false;
    arbol_->Indent = 19;
    arbol_->OnClick = [this](TObject*) { Clic(); };
    arbol_->OnExpanding = [this](TObject*, TTreeNode* n, bool&) { Expansion(n); };
    arbol_->OnKeyDown = [this](TObject*, WORD& k, TShiftState) { if (k == Tecla_Control) control_ = true; };
    arbol_->OnKeyUp = [this](TObject*, WORD& k, TShiftState) { if (k == Tecla_Control) control_ = false; };
    Activar(false);
    // Must follow Activar, which sets another colour.
    arbol_->Color = clInactiveBorder;
}

void Eleccion_Arbol::Activar(bool activo)
{
    label3_->Enabled = activo;
    label4_->Enabled = activo;
    arbol_->Enabled = activo;
    arbol_->Color = activo ? clWindow : clBtnFace;
}

void Eleccion_Arbol::Cambiar_Modo(bool seleccion)
{
    Activar(seleccion);
    if (seleccion) {
        aceptar_->Enabled = false;
        return;
    }
    // The index runs over the flat node list, so 1 is the first LOG's first graph when it has one.
    if (arbol_->Items->Count > 1)
        arbol_->Items->Item(1)->Selected = true;
    aceptar_->Enabled = true;
}

void Eleccion_Arbol::Clic()
{
    // The form library still reports clicks on a disabled tree ("all" chosen).
    if (!arbol_->Enabled)
        return;
    Aplicar_Clic_Eleccion(arbol_, control_);
    aceptar_->Enabled = Eleccion_Valida(arbol_);
}

void Eleccion_Arbol::Expansion(TTreeNode* nodo)
{
    Aplicar_Expansion_Eleccion(arbol_, nodo, control_);
    aceptar_->Enabled = arbol_->SelectionCount > 0;
}
