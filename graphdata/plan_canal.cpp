/*
 * Turns a capture's kind, plan and channel numbers into display names. The low nibble of the kind
 * picks plans or bands, the table-set flags shift the number to a code, and the row found there
 * gives both texts. A number without a row yields "?" twice and raises a notice that nothing here
 * lowers.
 */
#include "graphdata/plan_canal.h"

#include "tables/tablas_referencia.h"

std::uint8_t Aviso_Plan_Desconocido = 0;

using Trazeo::Informacion_Canal;

namespace {

// Here set 100 wins over set 200, and set 400 replaces the others for bands.
int Codigo_Terrestre(int p)
{
    if (Usar_Juego_100)
        return p + Offset_Juego_100;
    if (Usar_Juego_200)
        return p + Offset_Juego_200;
    return p;
}

int Codigo_Satelite(int p) { return Usar_Juego_400 ? p + Offset_Juego_400 : Codigo_Terrestre(p); }

// Trazeo's own name for band 27 is shorter than the shared tables' one.
AnsiString Nombre(const Lista_Referencia& fila) { return fila.Codigo == 27 ? AnsiString("EUTEL.W2") : fila.Nombre; }

Informacion_Canal Resolver(const Lista_Referencia* fila, int canal)
{
    if (!fila) {
        Aviso_Plan_Desconocido = 1;
        return {"?", "?"};
    }
    // An index equal to Limite() is already out of range; the plan keeps its name and no notice is
    // raised.
    if (canal >= fila->Limite())
        return {Nombre(*fila), "?"};
    return {Nombre(*fila), (*fila->Nombres)[std::size_t(canal)]};
}

} // namespace

Informacion_Canal Busca_Plan_y_Canal(const Tablas_Referencia& tablas, std::uint8_t tipo, std::uint8_t plan,
                                     std::uint8_t canal)
{
    switch (tipo & 0x0F) {
    case 0: case 1: case 2: case 3:
        return {"-", "-"};
    case 9: case 11:
        return Resolver(tablas.Plan(Codigo_Terrestre(plan)), canal);
    case 8: case 10:
        return Resolver(tablas.Banda(Codigo_Satelite(plan)), canal);
    // Nibbles 4 to 7 and 12 to 15 give empty texts, not dashes.
    default:
        return {};
    }
}

Informacion_Canal Busca_Plan_y_Canal(std::uint8_t tipo, std::uint8_t plan, std::uint8_t canal)
{
    return Busca_Plan_y_Canal(Tablas(), tipo, plan, canal);
}
