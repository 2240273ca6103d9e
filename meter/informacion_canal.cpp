#include "meter/informacion_canal.h"

#include "meter/juego_tablas.h"
#include "platform/vcl/sysutils.h"
#include "tables/tablas_referencia.h"

namespace {

enum Tipo_Sintonia { Frecuencia_Terrestre = 0, Frecuencia_Satelite = 1, Canal_Terrestre = 2, Canal_Satelite = 3 };

// Name list entry at the index, or "?" when the index is not below the list's limit.
AnsiString Nombre_Entrada(const Lista_Referencia& lista, int indice)
{
    return indice < lista.Limite() ? (*lista.Nombres)[indice] : AnsiString("?");
}

// Index of the last entry equal to the name, -1 when none is.
int Ultima_Entrada(const Lista_Cadenas& nombres, const AnsiString& nombre)
{
    for (int i = int(nombres.size()) - 1; i >= 0; --i)
        if (nombres[i] == nombre)
            return i;
    return -1;
}

// Entries are decimal integers, or "" where a satellite value is not known.
bool Valor_Entrada(const AnsiString& entrada, double& valor)
{
    return Frecuencia_Conocida(entrada) && TryStrToFloat(entrada, valor);
}

} // namespace

Informacion_Canal Obtener_Informacion_Canal(std::uint8_t sintonia, std::uint8_t numero, std::uint8_t indice)
{
    Informacion_Canal info;
    const int tipo = sintonia & 0x03;
    if (tipo == Frecuencia_Terrestre || tipo == Frecuencia_Satelite) {
        info.Plan = "-";
        info.Canal = "-";
        return info;
    }

    const Tablas_Referencia& tablas = Tablas();
    const Lista_Referencia* lista = nullptr;
    if (tipo == Canal_Terrestre)
        lista = tablas.Plan(Codigo_Plan(numero, Usar_Juego_100, Usar_Juego_200));
    else
        lista = tablas.Banda(Codigo_Banda(numero, Usar_Juego_100, Usar_Juego_200, Usar_Juego_400));
    if (!lista) {
        info.Plan = "?";
        info.Canal = "?";
        return info;
    }

    info.Plan = lista->Nombre;
    info.Canal = Nombre_Entrada(*lista, indice);
    // Only terrestrial plans with frequency lists give one; satellite lookups never do.
    if (tipo == Canal_Terrestre && lista->Frecuencias && indice < lista->Limite()) {
        double valor = 0;
        if (Valor_Entrada((*lista->Frecuencias)[indice], valor))
            info.Frecuencia = valor;
    }
    return info;
}

AnsiString Frecuencia_Canal_Terrestre(const AnsiString& canal, int centro, const AnsiString& plan)
{
    constexpr double MHz_Por_Unidad = 0.03125;
    constexpr double Limite_Superior_MHz = 862.0;

    // The seven plans of set 0, by their exact names.
    const Lista_Referencia* lista = nullptr;
    for (int codigo = 0; codigo <= 6 && !lista; ++codigo) {
        const Lista_Referencia* p = Tablas().Plan(codigo);
        if (p && p->Nombre == plan)
            lista = p;
    }
    if (!lista || !lista->Frecuencias)
        return "-";

    const int i = Ultima_Entrada(*lista->Nombres, canal);
    double valor = 0;
    if (i < 0 || !Valor_Entrada((*lista->Frecuencias)[i], valor))
        return "-";

    const double portadora = valor * MHz_Por_Unidad;
    if (centro == 0)
        return FormatFloat("0.00", portadora);

    const double inicio = portadora - 1.25;
    double siguiente = 0;
    if (i + 1 < int(lista->Frecuencias->size()) && Valor_Entrada((*lista->Frecuencias)[i + 1], siguiente))
        return FormatFloat("0.00", inicio + (siguiente * MHz_Por_Unidad - portadora) * 0.5);
    // The last channel of the plan reaches up to the top of the UHF band.
    return FormatFloat("0.00", inicio + (Limite_Superior_MHz - inicio) * 0.5);
}

AnsiString Frecuencia_Canal_Satelite(const AnsiString& canal, const AnsiString& banda)
{
    constexpr int Valor_Canal_Desconocido = 21500;

    // Candidate bands: set 400 (the set-0 bands and two more), else set 200, else set 0.
    int desde = 0, hasta = 27;
    if (Usar_Juego_400) {
        desde = 400;
        hasta = 429;
    } else if (Usar_Juego_200) {
        desde = 200;
        hasta = 227;
    }

    const AnsiString nombreBanda = AnsiUpperCase(banda);
    const Lista_Referencia* lista = nullptr;
    for (int codigo = desde; codigo <= hasta && !lista; ++codigo) {
        const Lista_Referencia* b = Tablas().Banda(codigo);
        if (b && AnsiUpperCase(b->Nombre) == nombreBanda)
            lista = b;
    }
    if (!lista || !lista->Frecuencias)
        return "-";

    double valor = Valor_Canal_Desconocido;
    if (canal != "?") {
        const int i = Ultima_Entrada(*lista->Nombres, canal);
        if (i < 0 || !Valor_Entrada((*lista->Frecuencias)[i], valor))
            return "-";
    }
    return FloatToStr(valor * 0.1);
}
