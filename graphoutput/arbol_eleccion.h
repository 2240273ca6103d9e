#pragma once
// The choice tree of the print and Excel dialogs: LOG nodes with their graph
// nodes, and the rules by which a click selects whole LOGs.
#include <vector>

#include "graphoutput/dialogos_excel.h"
#include "platform/vcl/comctrls.h"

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
