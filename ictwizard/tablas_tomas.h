#pragma once
// The automatic choice of a LOG's best and worst outlet, apart from the window.
#include <cstdint>
#include <vector>

#include "meter/registro.h"

struct Mejor_Peor {
    int Mejor = -1;   // positions in the candidates, -1 when there is none
    int Peor = -1;
};

// The candidates' values in register order: the first starts as both; a later one
// becomes the best when at least half (rounded down) of its values are above the
// best's, else the worst when at least half of the others are below the worst's.
Mejor_Peor Buscar_Mejor_Peor(const std::vector<std::vector<std::uint16_t>>& valores);

// The raw values of a register's level, V/A, power, BER and FM measurements.
std::vector<std::uint16_t> Valores_Comparables(const Registro& r);
