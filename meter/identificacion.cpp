/*
 * Turns raw words of the identification bank into the model and firmware texts, and turns those
 * into a choice of table set. The model is read first, because it decides the address of the build
 * part and whether the build is read again elsewhere. The resulting text has the form
 * "2.10.00000", and the code below slices it by position. Elegir_Juego_Tablas then compares it
 * with numeric thresholds and leaves its choice in the global Usar_Juego flags.
 */
#include "meter/identificacion.h"

#include <cstring>
#include <limits>

#include "meter/juego_tablas.h"
#include "meter/protocolo.h"

const char* const Aviso_Firmware_KVR34 =
    "Debe actualizar el firmware de su medidor KVR 34 a la versión 1.200";

namespace {

bool Es_Digito(char c) { return c >= '0' && c <= '9'; }

AnsiString Texto_Hasta_Cero(const std::uint8_t* bytes, int maximo)
{
    // The field may fill all `maximo` bytes with no zero after them, so the limit is tested before
    // the byte is read.
    int n = 0;
    while (n < maximo && bytes[n] != 0)
        ++n;
    return AnsiString(reinterpret_cast<const char*>(bytes), n);
}

void Digitos_Desde(AnsiString& texto, int desde)
{
    // AnsiString counts characters from 1, so the last one is at Length().
    for (int i = desde; i <= texto.Length(); ++i)
        if (!Es_Digito(texto[i]))
            texto[i] = '0';
}

// Address of the second part of the firmware text. Models the suite does not
// list are taken as the newer ones.
std::uint16_t Direccion_Build(const AnsiString& modelo)
{
    if (modelo == "KVR 34" || modelo == "KVR 38" || modelo == "QUENTA")
        return 14;
    return 256;
}

// Characters 3 and 4 as a number, or -1.
int Menor(const AnsiString& t)
{
    if (t.Length() < 4 || !Es_Digito(t[3]) || !Es_Digito(t[4]))
        return -1;
    return (t[3] - '0') * 10 + (t[4] - '0');
}

// Expects a four-character first part: in "2.10.00000" character 1 is '2', Menor gives 10 and the
// build starts at character 6.
bool Build_Nuevo(const AnsiString& modelo, const AnsiString& t)
{
    if (t.IsEmpty())
        return false;
    const char mayor = t[1];
    const int menor = Menor(t);
    const AnsiString build = t.SubString(6, 5);
    if (menor < 0)
        return false;
    if (modelo == "KVR 52")
        return (mayor == '2' && (menor > 10 || (menor == 10 && build == "00000"))) ||
               static_cast<unsigned char>(mayor) > '2';
    // "2.01.000" and "2.01.00000" both count as newer, since the build may have stopped early at a
    // zero byte.
    if (modelo == "KVR 66")
        return (mayor == '2' && (menor > 1 || (t.SubString(3, 2) == "01" &&
                                              (build == "000" || build == "00000")))) ||
               static_cast<unsigned char>(mayor) > '2';
    return false;
}

void Leer_Diez(std::uint16_t direccion, std::uint8_t* diez, int* peor)
{
    // Starts at zero so that a failed read does not hand on stray stack contents as text.
    std::uint16_t Memoria_Id[5] = {};
    const int r = Leer_Memoria_Medidor(direccion, Memoria_Id, Banco_Identificacion, 10);
    // Keeps the highest result over several reads; a later good read does not hide an earlier
    // failure.
    if (peor && r > *peor)
        *peor = r;
    for (int i = 0; i < 5; ++i) {
        diez[2 * i] = std::uint8_t(Memoria_Id[i] & 0xFF);
        diez[2 * i + 1] = std::uint8_t(Memoria_Id[i] >> 8);
    }
}

} // namespace

AnsiString Texto_Modelo(const std::uint8_t* ocho) { return Texto_Hasta_Cero(ocho, 7); }

AnsiString Construir_Version(const AnsiString& modelo, const Lector_Identificacion& leer)
{
    std::uint8_t diez[10];
    leer(0, diez);
    AnsiString t = Texto_Hasta_Cero(diez, 10) + ".";
    // Length including the point, so cleaning starts at the first build character.
    const int punto = t.Length();
    leer(Direccion_Build(modelo), diez);
    t += Texto_Hasta_Cero(diez, 5);
    Digitos_Desde(t, punto + 1);
    if ((modelo == "KVR 52" || modelo == "KVR 66") && Build_Nuevo(modelo, t)) {
        leer(128, diez);
        // Here the five bytes are taken whole, zero bytes included, and the cleaning turns those
        // into '0': "12" and three zero bytes give "12000".
        t = t.SubString(1, 5) + AnsiString(reinterpret_cast<const char*>(diez), 5);
        Digitos_Desde(t, 6);
    }
    return t;
}

AnsiString Leer_Modelo_Medidor(int* fallos)
{
    if (fallos)
        *fallos = 0;
    std::uint16_t palabras[4] = {};
    const int r = Leer_Memoria_Medidor(6, palabras, Banco_Identificacion, 8);
    if (fallos)
        *fallos = r;
    std::uint8_t ocho[8];
    for (int i = 0; i < 4; ++i) {
        ocho[2 * i] = std::uint8_t(palabras[i] & 0xFF);
        ocho[2 * i + 1] = std::uint8_t(palabras[i] >> 8);
    }
    return Texto_Modelo(ocho);
}

AnsiString Leer_Version_Medidor(const AnsiString& modelo, int* fallos)
{
    // Leer_Diez just raises this value, so it has to start from zero.
    if (fallos)
        *fallos = 0;
    return Construir_Version(modelo, [fallos](std::uint16_t d, std::uint8_t* diez) {
        Leer_Diez(d, diez, fallos);
    });
}

bool Version_Minima(const AnsiString& texto, long long umbral)
{
    std::string t = texto.str();
    for (int veces = 0; veces < 2; ++veces)
        if (auto p = t.find('.'); p != std::string::npos)
            t.erase(p, 1);
    // Negated as unsigned, because the most negative threshold has no positive counterpart in its
    // own type.
    const unsigned long long magnitud = umbral < 0 ? 0ULL - static_cast<unsigned long long>(umbral)
                                                   : static_cast<unsigned long long>(umbral);
    // Against 1200, "1.20.00000" is cut to "1200" and passes, while "1.1" is padded to "1100" and
    // does not.
    t.resize(std::to_string(magnitud).size(), '0');
    // A value past the widest integer stays at it: no threshold is larger.
    constexpr long long tope = std::numeric_limits<long long>::max();
    long long valor = 0;
    for (char c : t) {
        if (!Es_Digito(c))
            return false;
        const int d = c - '0';
        // Tests by division before multiplying, so the product cannot overflow.
        valor = valor > (tope - d) / 10 ? tope : valor * 10 + d;
    }
    return valor >= umbral;
}

AnsiString Elegir_Juego_Tablas(const AnsiString& modelo, const AnsiString& version)
{
    Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = false;
    // The character after the first point in "2.08.00002"; texts too short to have one match no
    // case.
    const char tercero = version.Length() >= 3 ? version[3] : '\0';
    if (modelo == "KVR 52") {
        if (tercero == '6')
            Usar_Juego_100 = true;
        else if (!Version_Minima(version, 20800002))
            Usar_Juego_200 = true;
    } else if (modelo == "KVR 34") {
        if (tercero == '5')
            Usar_Juego_100 = true;
        else
            Usar_Juego_200 = true;
        // The flag is already set by now, so it stays set even when the warning is returned.
        if (!Version_Minima(version, 1200))
            return Aviso_Firmware_KVR34;
    } else if (modelo == "KVR 66") {
        if (Version_Minima(version, 20100006))
            Usar_Juego_400 = true;
    }
    return "";
}
