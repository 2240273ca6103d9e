#pragma once
// Graphs and settings shared by the export and print tests.
#include <memory>
#include <string>
#include <vector>

#include "graphdata/documento.h"
#include "graphoutput/exportar_excel.h"

namespace gotest {

// Distinct colours so that a test sees which palette entry was used.
constexpr int Color_Paleta(int i) { return 0x100000 + i * 0x111; }

Entorno_Excel Entorno();

// The program's own palette, for the printouts.
inline const int Paleta_Programa[14] = {0x00FF00, 0x00FFFF, 0xFF0000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x0A92F5,
                                        0x111111, 0x222222, 0x333333, 0x800000, 0xFF00FF, 0x00E8E8, 0x0080FF};

// A graph as the meter captures it: terrestrial, tuned by frequency to 450 MHz,
// span 8 MHz (446 to 454), reference 80 dBuV, trace samples i % 200.
struct Datos_Grafica {
    std::uint8_t tipo = 0x01;      // 0x03 has a hold trace
    std::uint8_t medida = 0;       // TipoMedida
    std::uint16_t valores[4] = {9000, 0, 500, 0};
    std::uint16_t span = 8;
    std::uint16_t sintonia = 9000; // 0.05 MHz steps
    std::uint8_t unidad = 0;
    std::int16_t referencia = 80;
    const char* vista = nullptr;   // default: the name, or "con" with a hold trace
};
Grafica* Crear_Grafica(const std::string& nombre, const Datos_Grafica& d = {});

} // namespace gotest
