// The register sorts against the exchange passes they stand for, on random lists.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "meter/arbol_registros.h"
#include "platform/vcl/sysutils.h"

namespace {

// The passes as written for the measurement window: neighbours swapped whole
// while the earlier upper-cased key is greater.
template <class Debe_Cambiar>
void Pasadas(std::vector<Registro>& r, int n, Debe_Cambiar debe)
{
    for (int i = 1; i < n; ++i)
        for (int j = n - 1; j >= i; --j)
            if (debe(r[std::size_t(j - 1)], r[std::size_t(j)]))
                std::swap(r[std::size_t(j - 1)], r[std::size_t(j)]);
}

std::string Mayus(const char (&campo)[30]) { return AnsiUpperCase(Texto_Campo(campo)).str(); }

void Intercambio_Logs(std::vector<Registro>& r, int n)
{
    Pasadas(r, n, [](const Registro& a, const Registro& b) { return Mayus(a.NombreLOG) > Mayus(b.NombreLOG); });
}

void Intercambio_Tomas(std::vector<Registro>& r, int n)
{
    Pasadas(r, n, [](const Registro& a, const Registro& b) {
        return Mayus(a.NombreToma) > Mayus(b.NombreToma) && Mayus(a.NombreLOG) == Mayus(b.NombreLOG);
    });
}

// Names that collide once upper-cased, accented CP1252 letters (whose capitals
// sit elsewhere in the code page), bytes above 0x7F that have no case, and "".
const char* const Nombres[] = {
    "", "a", "A", "b", "B", "alfa", "ALFA", "Alfa", "alfa ", "\xE1rbol", "\xC1RBOL", "arbol",
    "\xF1", "\xD1", "n", "\xFF", "\x9F", "\x9A", "\x8A", "\xE6", "\xC6", "z", "Z1", "z1", "\xB5", "1",
};

std::vector<Registro> Lista(std::mt19937& azar, int n, int nombres)
{
    std::uniform_int_distribution<int> elige(0, nombres - 1);
    std::vector<Registro> r(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Copiar_Campo(r[std::size_t(i)].NombreLOG, Nombres[elige(azar)]);
        Copiar_Campo(r[std::size_t(i)].NombreToma, Nombres[elige(azar)]);
        r[std::size_t(i)].IndiceNodo = i; // who is who after the sort
        r[std::size_t(i)].Medidas[i % 3].Valor = std::uint16_t(i);
    }
    return r;
}

std::vector<int> Quien(const std::vector<Registro>& r)
{
    std::vector<int> q;
    for (const Registro& x : r)
        q.push_back(x.IndiceNodo);
    return q;
}

} // namespace

TEST(OrdenRegistros, SameOrderAsTheExchangePasses)
{
    std::mt19937 azar(17);
    const int todos = int(std::size(Nombres));
    for (int vez = 0; vez < 300; ++vez) {
        const int n = int(azar() % 60);
        const int nombres = 1 + int(azar() % unsigned(todos));
        // Sometimes only part of the array is sorted: the rest stays where it is.
        std::vector<Registro> lista = Lista(azar, n + 3, nombres);
        std::vector<Registro> esperado = lista;
        Intercambio_Logs(esperado, n);
        Ordenar_Lista_Registros(lista, n);
        ASSERT_EQ(Quien(lista), Quien(esperado)) << "LOG, vez " << vez;
        Intercambio_Tomas(esperado, n);
        Ordenar_Tomas(lista, n);
        ASSERT_EQ(Quien(lista), Quien(esperado)) << "toma, vez " << vez;
        for (const Registro& r : lista)
            ASSERT_EQ(r.Medidas[r.IndiceNodo % 3].Valor, r.IndiceNodo); // moved whole
    }
}

TEST(OrdenRegistros, OutletPassesOnAnUnsortedList)
{
    // Without the LOG sort first, outlets move only within runs of equal LOG keys.
    std::mt19937 azar(18);
    for (int vez = 0; vez < 200; ++vez) {
        const int n = int(azar() % 40);
        std::vector<Registro> lista = Lista(azar, n, 1 + int(azar() % 6));
        std::vector<Registro> esperado = lista;
        Intercambio_Tomas(esperado, n);
        Ordenar_Tomas(lista, n);
        ASSERT_EQ(Quien(lista), Quien(esperado)) << vez;
    }
}
