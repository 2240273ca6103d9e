#pragma once
// What the report outputs read of a measurement window: three settings and the
// five result lists as texts, taken once when a report command starts.
#include <cstddef>
#include <vector>

#include "platform/vcl/ansistring.h"

class TListView;

namespace ictreport {

struct FilaLista {
    AnsiString Caption;
    std::vector<AnsiString> SubItems;
    // Sub-item k (from 0); a cell the row lacks reads as empty.
    AnsiString Sub(int k) const;
};
using Lista = std::vector<FilaLista>;

struct DatosInforme {
    int NumRamales = 1;
    int TipoInforme = 0; // 0 ICT, 1 TDT
    bool Satelite = false;
    Lista Amplis, Tomas, FI, BER, BER_sat;
};

Lista LeerLista(TListView* lista);
DatosInforme LeerDatosInforme(int NumRamales, int TipoInforme, bool Satelite, TListView* ListaAmplis,
                              TListView* ListaTomas, TListView* ListaFI, TListView* ListaBER,
                              TListView* ListaBER_sat);

// The first row of an analogue TV channel: its carrier level, with the V/A row
// right after it. A row that has no V/A partner stands alone.
bool EsFilaNivelC(const FilaLista& f);
bool EsInicioPar(const Lista& l, std::size_t r);

} // namespace ictreport

namespace ictreport {

// The inputs as a measurement window holds them (its members of these names).
template <class Ventana>
DatosInforme LeerVentana(const Ventana& v)
{
    return LeerDatosInforme(v.NumRamales, v.TipoInforme, v.Satelite, v.ListaAmplis, v.ListaTomas, v.ListaFI,
                            v.ListaBER, v.ListaBER_sat);
}

} // namespace ictreport
