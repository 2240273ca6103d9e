#pragma once
// The order of a register list and the shape of its tree: one LOG root per LOG
// name, one outlet child per register.
#include <vector>

#include "meter/registro.h"

// Stable exchange sort of the first n registers by LOG name, without regard to
// letter case (CP1252 upper-casing, then byte order).
void Ordenar_Lista_Registros(std::vector<Registro>& registros, int n);
// The same passes by outlet name, among registers whose LOG names are equal
// without regard to letter case.
void Ordenar_Tomas(std::vector<Registro>& registros, int n);

// One root of the tree: its LOG name and the registers under it, in array order.
struct Raiz_Arbol {
    AnsiString NombreLOG;
    std::vector<int> Registros;
};
// Roots in the order of their first register; LOG names compare exactly
// (case-sensitive). Sets every register's IndiceNodo to the absolute index of its
// outlet node (roots and children counted together from 0, depth first).
std::vector<Raiz_Arbol> Construir_Arbol(std::vector<Registro>& registros, int n);
