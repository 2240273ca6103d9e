#pragma once
// The choice tree of the print and Excel dialogs: LOG nodes with their graph
// nodes, and the rules by which a click selects whole LOGs.
#include <vector>

#include "graphoutput/dialogos_excel.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"

// The LOGs of the document in state 1 with all their graphs.
void Rellenar_Arbol_Eleccion(TTreeView* arbol, const Cabecera* documento);
// The tree as the user left it, for Marcar_Eleccion.
std::vector<Nodo_Eleccion> Nodos_Eleccion(TTreeView* arbol);

// After a click on the tree. The first click in an empty selection acts as a
// Ctrl-click and leaves `control` set: a LOG brings its graphs, a graph its LOG.
void Aplicar_Clic_Eleccion(TTreeView* arbol, bool& control);
// A node is being expanded: without Ctrl it loses its selection.
void Aplicar_Expansion_Eleccion(TTreeView* arbol, TTreeNode* nodo, bool control);
// Some selected graph node has its LOG node selected too.
bool Eleccion_Valida(TTreeView* arbol);

// The part the print and Excel dialogs share: the combo's "all" or "selection",
// the tree with its labels, and the Aceptar button that follows the choice.
class Eleccion_Arbol {
public:
    Eleccion_Arbol(TTreeView* arbol, TLabel* label3, TLabel* label4, TControl* aceptar);
    void Activar(bool activo);                 // the tree and its labels
    void Cambiar_Modo(bool seleccion);         // the combo's choice
    void Clic();
    void Expansion(TTreeNode* nodo);
    bool& Control() { return control_; }

private:
    TTreeView* arbol_;
    TLabel *label3_, *label4_;
    TControl* aceptar_;
    bool control_ = false;
};
