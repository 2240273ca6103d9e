#pragma once
// The closing notice a program sends the launcher when it ends.
#include <cstdint>

constexpr std::uint32_t Aviso_Cierre_Certavo = 120;
constexpr std::uint32_t Aviso_Cierre_Trazeo = 130;
// How long a closing program waits for the launcher at most.
constexpr int Espera_Aviso_Cierre_ms = 1000;

// Sends the notice (the code, and a 32-bit 1 as data) to the window titled
// "KVR Dalvero" and waits for it, within the bound. Nothing is sent when no
// launcher runs; false then, or when the launcher did not answer in time.
bool Enviar_Aviso_Cierre(std::uint32_t codigo);

struct CopyData;
class TForm;

// Hands a message from another program to the form's Dispatch as WM_COPYDATA
// (the data lives only for the call), as a window received it.
void Entregar_Mensaje(TForm* forma, const CopyData& mensaje);
