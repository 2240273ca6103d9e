#include "meter/arbol_registros.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <utility>

#include "platform/vcl/sysutils.h"

namespace {

std::string Clave(const char (&campo)[30])
{
    return AnsiUpperCase(Texto_Campo(campo)).str();
}

std::vector<int> Indices(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Puts the registers in the order of `orden` (old positions), each moved once.
void Reordenar(std::vector<Registro>& r, const std::vector<int>& orden)
{
    std::vector<Registro> nuevos;
    nuevos.reserve(orden.size());
    for (int i : orden)
        nuevos.push_back(std::move(r[std::size_t(i)]));
    std::move(nuevos.begin(), nuevos.end(), r.begin());
}

// The exchange passes swap neighbours only when the earlier key is greater, so
// their result is the stable order of the keys: computed once each and sorted by
// index. Byte order of std::string is that of unsigned bytes.
void Ordenar_Por(std::vector<Registro>& r, int n, const std::vector<std::string>& claves)
{
    std::vector<int> orden = Indices(n);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return claves[std::size_t(a)] < claves[std::size_t(b)]; });
    Reordenar(r, orden);
}

int Acotar(const std::vector<Registro>& r, int n) { return std::clamp(n, 0, int(r.size())); }

} // namespace

void Ordenar_Lista_Registros(std::vector<Registro>& registros, int n)
{
    n = Acotar(registros, n);
    std::vector<std::string> claves;
    claves.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        claves.push_back(Clave(registros[std::size_t(i)].NombreLOG));
    Ordenar_Por(registros, n, claves);
}

// Neighbours with different LOG keys are never swapped, so each run of equal LOG
// keys keeps its place and its members, and the passes sort it by outlet key.
void Ordenar_Tomas(std::vector<Registro>& registros, int n)
{
    n = Acotar(registros, n);
    std::vector<std::string> logs, tomas;
    logs.reserve(std::size_t(n));
    tomas.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        logs.push_back(Clave(registros[std::size_t(i)].NombreLOG));
        tomas.push_back(Clave(registros[std::size_t(i)].NombreToma));
    }
    std::vector<int> orden = Indices(n);
    for (int inicio = 0; inicio < n;) {
        int fin = inicio + 1;
        while (fin < n && logs[std::size_t(fin)] == logs[std::size_t(inicio)])
            ++fin;
        std::stable_sort(orden.begin() + inicio, orden.begin() + fin,
                         [&](int a, int b) { return tomas[std::size_t(a)] < tomas[std::size_t(b)]; });
        inicio = fin;
    }
    Reordenar(registros, orden);
}

std::vector<Raiz_Arbol> Construir_Arbol(std::vector<Registro>& registros, int n)
{
    std::vector<Raiz_Arbol> raices;
    std::map<std::string, std::size_t> posicion;
    for (int i = 0; i < n; ++i) {
        const AnsiString log = Texto_Campo(registros[std::size_t(i)].NombreLOG);
        auto [p, nueva] = posicion.try_emplace(log.str(), raices.size());
        if (nueva)
            raices.push_back({log, {}});
        raices[p->second].Registros.push_back(i);
    }
    int indice = 0;
    for (const Raiz_Arbol& r : raices) {
        const int indiceRaiz = indice;
        for (std::size_t k = 0; k < r.Registros.size(); ++k)
            registros[std::size_t(r.Registros[k])].IndiceNodo = indiceRaiz + int(k) + 1;
        indice += int(r.Registros.size()) + 1;
    }
    return raices;
}
