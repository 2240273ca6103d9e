#pragma once
// Certavo's table-set flags. Every data-log download clears all three and sets at
// most one from the meter's model and firmware; they keep their values after it,
// so a data-log file opened later is decoded with the last meter's table set.
extern bool Usar_Juego_100;
extern bool Usar_Juego_200;
extern bool Usar_Juego_400;
