/*
 * Copies the rows of the list views into plain texts, so that the report code can work on them
 * without touching the controls again. It also recognises the two-row pairs of analogue channels.
 */
#include "ictreport/datos_informe.h"

#include "platform/vcl/comctrls.h"

namespace ictreport {

AnsiString FilaLista::Sub(int k) const
{
    return k >= 0 && std::size_t(k) < SubItems.size() ? SubItems[std::size_t(k)] : AnsiString();
}

Lista LeerLista(TListView* lista)
{
    Lista l;
    // A window without this list yields an empty one, which the writers treat as no rows.
    if (!lista)
        return l;
    for (int i = 0; i < lista->Items->Count; ++i) {
        TListItem* it = lista->Items->Item(i);
        FilaLista f;
        f.Caption = it->Caption;
        for (int k = 0; k < it->SubItems->Count(); ++k)
            f.SubItems.push_back(it->SubItems->Strings[k]);
        l.push_back(std::move(f));
    }
    return l;
}

DatosInforme LeerDatosInforme(int NumRamales, int TipoInforme, bool Satelite, TListView* ListaAmplis,
                              TListView* ListaTomas, TListView* ListaFI, TListView* ListaBER,
                              TListView* ListaBER_sat)
{
    DatosInforme d;
    d.NumRamales = NumRamales;
    d.TipoInforme = TipoInforme;
    d.Satelite = Satelite;
    d.Amplis = LeerLista(ListaAmplis);
    d.Tomas = LeerLista(ListaTomas);
    d.FI = LeerLista(ListaFI);
    d.BER = LeerLista(ListaBER);
    d.BER_sat = LeerLista(ListaBER_sat);
    return d;
}

bool EsFilaNivelC(const FilaLista& f)
{
    return f.Caption == "Analógico" && f.Sub(2) == "Nivel C";
}

bool EsInicioPar(const Lista& l, std::size_t r)
{
    // The size test comes first, so a carrier in the last row never reads beyond the list. The
    // partner must be the very next row; with any row between them the carrier stands alone.
    return r + 1 < l.size() && EsFilaNivelC(l[r]) && l[r + 1].Caption == "Analógico" && l[r + 1].Sub(2) == "V/A";
}

} // namespace ictreport
