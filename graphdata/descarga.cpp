#include "graphdata/descarga.h"

Cabecera* Descarga = nullptr;
AnsiString FechaDescarga, HoraDescarga;
