#include "meter/arbol_registros.h"

#include <utility>

#include "platform/vcl/sysutils.h"

namespace {

AnsiString Clave(const char (&campo)[30])
{
    return AnsiUpperCase(Texto_Campo(campo));
}

// Byte order of the upper-cased texts, as the platform compares them.
bool Mayor(const AnsiString& a, const AnsiString& b)
{
    return a.str() > b.str();
}

template <class Debe_Cambiar>
void Pasadas(std::vector<Registro>& r, int n, Debe_Cambiar debe)
{
    for (int i = 1; i < n; ++i)
        for (int j = n - 1; j >= i; --j)
            if (debe(r[std::size_t(j - 1)], r[std::size_t(j)]))
                std::swap(r[std::size_t(j - 1)], r[std::size_t(j)]);
}

} // namespace

void Ordenar_Lista_Registros(std::vector<Registro>& registros, int n)
{
    Pasadas(registros, n, [](const Registro& a, const Registro& b) {
        return Mayor(Clave(a.NombreLOG), Clave(b.NombreLOG));
    });
}

void Ordenar_Tomas(std::vector<Registro>& registros, int n)
{
    Pasadas(registros, n, [](const Registro& a, const Registro& b) {
        return Mayor(Clave(a.NombreToma), Clave(b.NombreToma)) && Clave(a.NombreLOG) == Clave(b.NombreLOG);
    });
}

std::vector<Raiz_Arbol> Construir_Arbol(std::vector<Registro>& registros, int n)
{
    std::vector<Raiz_Arbol> raices;
    for (int i = 0; i < n; ++i) {
        const AnsiString log = Texto_Campo(registros[std::size_t(i)].NombreLOG);
        Raiz_Arbol* raiz = nullptr;
        for (Raiz_Arbol& r : raices)
            if (r.NombreLOG == log) {
                raiz = &r;
                break;
            }
        if (!raiz) {
            raices.push_back({log, {}});
            raiz = &raices.back();
        }
        raiz->Registros.push_back(i);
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
