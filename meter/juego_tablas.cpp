/*
 * Defines the flags, false until Elegir_Juego_Tablas picks a set.
 */
#include "meter/juego_tablas.h"

bool Usar_Juego_100 = false;
bool Usar_Juego_200 = false;
bool Usar_Juego_400 = false;
