#pragma once
// The pass and fail limits of the result lists, as small pure functions over the
// cell texts. A mark is the image index of the window's ImageList1.
#include "platform/vcl/ansistring.h"

constexpr int Marca_Pasa = 0;      // green tick
constexpr int Marca_Falla = 1;     // red cross
constexpr int Marca_Ninguna = -1;  // no image

// The limit a cell is held against.
enum class Limite {
    Salida_Amplificador,  // headend output level: below 120 dBuV
    Salida_FI,            // headend IF output, IF simulator level: below 110 dBuV
    Nivel_Analogico,      // outlet "Nivel C": 57 < v < 80
    Radio_FM,             // outlet FM: 40 < v < 70
    FI_Nivel,             // outlet IF level: 56 < v < 81
    FI_Potencia,          // outlet IF power: 47 < v < 77
    Potencia_Digital,     // outlet digital power: 45 <= v <= 70
    Potencia_DAB,         // outlet power of a DAB band: 30 <= v <= 70
};

// A text read as a number ('.' decimal point); false for " ", "-", ".E-5", "Unlock".
bool Leer_Numero(const AnsiString& texto, double& valor);

// Pass or fail of a value text against a limit; no mark when it is not a number.
int Marca_Nivel(Limite tipo, const AnsiString& valor);

// Outlet V/A: 8 < v < 20 and within 3 dB of the amplifier input's V/A r. Worked
// in thousandths, so that 16.1 against 13.1 is exactly 3. Out of range fails
// whatever r is; in range with no readable r (or v unreadable) gives no mark.
int Marca_VA(const AnsiString& valor, const AnsiString& referencia);

// BER text: "Unlock" fails, a lower bound "<..." passes, an upper bound ">..."
// fails, a number above 9E-5 fails, other numbers pass; anything else no mark.
int Marca_BER(const AnsiString& texto);

// The FM band 88..108 MHz, with or without its two ends.
bool En_Banda_FM(double frecuencia, bool conExtremos);
