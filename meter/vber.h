#pragma once
// The vBER estimate that the data-log download adds after every BER measurement.
#include <cstdint>

// 84 mantissa digits, one for each BER code from 216 to 299 (entry = code - 216).
constexpr int Tamano_Tabla_vBER = 84;
extern int Tabla_vBER[Tamano_Tabla_vBER];

// Fills Tabla_vBER with its fixed values (Certavo's main window does it at start-up).
void Rellenar_Tabla_vBER();

// BER code (first digit the exponent, next two the mantissa times ten) and its
// type (10 BER COFDM, 12 BER QPSK) to the vBER code: the exponent's digit
// followed by the mantissa number, or the fixed 800 and 500. Codes that choose an
// exponent but have no entry of their own take the nearest end of the table
// (entry 0 below 216, entry 83 above 299).
int Calculo_vBER(std::uint16_t codigo, std::uint8_t tipo);
