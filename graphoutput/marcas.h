#pragma once
#include <cstdint>

#include "graphdata/documento.h"

// Every LOG and graph of the document gets the mark `estado`.
void Marcar_Documento(Cabecera* documento, std::int32_t estado);
