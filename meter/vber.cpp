/*
 * Estimates a vBER code from a measured BER code. The first digit of the BER code, and for COFDM
 * its mantissa too, chooses either a fixed result or an exponent, which is then joined to a number
 * from Tabla_vBER. Rellenar_Tabla_vBER must run before the first estimate, because the table holds
 * zeros until then.
 */
#include "meter/vber.h"

#include <algorithm>
#include <string>

int Tabla_vBER[Tamano_Tabla_vBER];

void Rellenar_Tabla_vBER()
{
    static const int valores[Tamano_Tabla_vBER] = {
        49, 26, 71, 72, 73, 63, 23, 21, 2,  46, 12, 39,
        28, 63, 15, 27, 9,  13, 93, 55, 47, 14, 4,  39,
        19, 6,  37, 48, 57, 58, 96, 53, 54, 86, 5,  17,
        13, 97, 38, 53, 0,  72, 81, 36, 4,  23, 35, 0,
        96, 46, 90, 10, 51, 18, 25, 82, 5,  39, 68, 57,
        9,  81, 45, 51, 47, 3,  78, 21, 30, 94, 67, 1,
        43, 54, 35, 27, 16, 40, 13, 43, 50, 92, 15, 21,
    };
    std::copy(std::begin(valores), std::end(valores), Tabla_vBER);
}

namespace {

int Exponente_COFDM(const std::string& digitos)
{
    // Mantissa times ten from the second and third digits; the code 2 has none.
    const int n = digitos.size() >= 3 ? std::stoi(digitos.substr(1, 2))
                : digitos.size() == 2 ? digitos[1] - '0'
                                      : 0;
    // 0 is no exponent here: it tells Calculo_vBER to answer with the fixed 800.
    if (n <= 15)
        return 0;
    if (n <= 20)
        return 8;
    if (n <= 40)
        return 7;
    if (n <= 50)
        return 6;
    if (n <= 60)
        return 5;
    return 3;
}

} // namespace

int Calculo_vBER(std::uint16_t codigo, std::uint8_t tipo)
{
    if (codigo == 0)
        return 0;
    const std::string digitos = std::to_string(codigo);
    const int a = digitos[0] - '0';
    int e;
    if (tipo == 10) {
        if (a > 2)
            return 800;
        if (a < 2)
            return 0;
        e = Exponente_COFDM(digitos);
        if (e == 0)
            return 800;
    } else if (tipo == 12) {
        if (a >= 3)
            return 500;
        e = 4;
    } else {
        return 0;
    }
    // COFDM code 225 has mantissa 25, so e is 7; entry 9 is 46 and the result is 746. The clamp
    // keeps codes outside 216 to 299 within the table: QPSK code 150 takes entry 0 and gives 449.
    const int indice = std::clamp(int(codigo) - 216, 0, Tamano_Tabla_vBER - 1);
    return std::stoi(std::to_string(e) + std::to_string(Tabla_vBER[indice]));
}
