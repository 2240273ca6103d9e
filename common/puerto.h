#pragma once
// The serial port as the settings file stores it: "COM1" to "COM16".
#include "platform/vcl/ansistring.h"

constexpr int Puerto_Minimo = 1;
constexpr int Puerto_Maximo = 16;
// What an unreadable setting stands for: the serial link's own fallback.
constexpr int Puerto_Por_Defecto = 2;

// The number after "COM"; a missing, short or non-numeric text gives
// Puerto_Por_Defecto rather than stopping the program.
int Numero_De_Puerto(const AnsiString& texto);
// "COM" and n for 1..16, "" otherwise.
AnsiString Texto_De_Puerto(int numero);

// The last [VARIOS] Puerto text read, and the port number in use.
extern AnsiString TextoPuerto;
extern int NumeroPuerto;
// Set when this program's port dialog stored a port: a program that writes its
// port back at exit does so only then, not to undo a port accepted elsewhere.
extern bool Puerto_Aceptado;
