/*
 * Turns meter plan and band numbers into codes, and builds the lists and counts that those codes
 * select. The constructor fills the count arrays first, then Construir_Listas copies the constant
 * data into listas_ and joins each code with its name, lists and count in planes_ or bandas_.
 * Lookups search those two vectors and hand out pointers into the object, which stay valid as long
 * as it lives. A single program-wide instance is created, read and destroyed through the free
 * functions at the end.
 */
#include "tables/tablas_referencia.h"

#include "tables/datos_listas.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

// With both flags set, 200 is tested first: number 3 becomes 203, not 103.
int Codigo_Plan(int numero, bool usarJuego100, bool usarJuego200)
{
    if (usarJuego200)
        return numero + Offset_Juego_200;
    if (usarJuego100)
        return numero + Offset_Juego_100;
    return numero;
}

// The 400 is added to the result of Codigo_Plan, so 28 with only usarJuego400 set becomes 428.
// Counted codes end at 429, so the other two flags have to be off to reach one.
int Codigo_Banda(int numero, bool usarJuego100, bool usarJuego200, bool usarJuego400)
{
    const int codigo = Codigo_Plan(numero, usarJuego100, usarJuego200);
    return usarJuego400 ? codigo + Offset_Juego_400 : codigo;
}

// The smaller of the two bounds wins: a count of 110 over 104 names gives 104. Without a name list
// it is at most 0, and a count of -1 gives -1, so no index passes.
int Lista_Referencia::Limite() const
{
    const int longitud = Nombres ? int(Nombres->size()) : 0;
    return std::min(int(Numero), longitud);
}

namespace {

bool Entre(int codigo, int desde, int hasta) { return codigo >= desde && codigo <= hasta; }

// Linear search; if a code appeared twice, the first row would win. The result points into the
// vector, which is safe to hand out because neither vector grows after construction.
const Lista_Referencia* Buscar(const std::vector<Lista_Referencia>& listas, int codigo)
{
    for (const Lista_Referencia& l : listas)
        if (l.Codigo == codigo)
            return &l;
    return nullptr;
}

} // namespace

Tablas_Referencia::Tablas_Referencia(Revision_Tablas revision) : revision_(revision)
{
    Numero_Canales = {101, 59, 99, 59, 41, 8, 2, 120, 98, 58, 8, 2, 41};
    Numero_Transpondedores = {
        32, 32, 28, 28, 120, 26, 25, 27, 26, 110, 19, 11, 26, 47, 103, 15, 56, 38, 33, 32, 143, 71, 39, 51, 67, 10, 46, 96,
        41, 8, 6, 51, 14, 14, 31, 21, 21, 32, 17, 17, 35, 35, 15, 15, 18, 18, 15, 4, 13, 46, 15, 10, 46};
    Numero_Transpondedores_200 = {
        32, 32, 28, 28, 120, 27, 30, 26, 27, 110, 22, 20, 27, 26, 95, 15, 54, 39, 13, 11, 54, 71, 22, 44, 23, 10, 46, 96,
        // not used: a copy of the set-100 entries of Numero_Transpondedores
        41, 8, 6, 51, 14, 14, 31, 21, 21, 32, 17, 17, 35, 35, 15, 15, 18, 18, 15, 4, 13, 46, 15, 10, 46};
    Numero_Transpondedores_400 = {
        // an American band group that no operation uses
        15, 6, 109, 39, 9, 18, 28, 22, 29, 15, 10,
        32, 32, 28, 28, 120, 26, 25, 27, 26, 110, 19, 11, 26, 47, 103, 15, 56, 38, 33, 32, 143, 71, 39, 51, 67, 10, 46, 96,
        82, 12,
        0, 0, 0, 0, 0, 0};

    Nombres_Filtros = {"100 KHzW", "250 KHzW", "1 MHzW", "3 MHzW"};

    // For Trazeo both optionals stay empty, so readers must test them before use.
    if (revision == Revision_Tablas::Certavo) {
        Textos_Parametros_Digitales t;
        t.Textos_Portadoras_COFDM = {"2K", "8K", "AUTO"};
        t.Textos_Intervalo_Guarda = {"1/32", "1/16", "1/8", "1/4", "AUTO"};
        t.Textos_Inversion_COFDM = {"ON", "OFF", "AUTO"};
        t.Textos_Offset_COFDM = {"0", "1/6", "2/6", "3/6", "-1/6", "-2/6", "-3/6", "AUTO"};
        t.Textos_Modulacion_QAM = {"4 QAM", "16 QAM", "32 QAM", "64 QAM", "128 QAM", "256 QAM", "AUTO"};
        t.Textos_Inversion_QAM = {"ON", "OFF", "AUTO"};
        // Positions are the lookup indices, and here "AUTO" comes first, unlike in the other
        // lists; do not sort them alike.
        t.Textos_Code_Rate = {"AUTO", "2/3", "3/4", "5/6", "7/8", "1/2"};
        t.Textos_Inversion_QPSK = {"ON", "OFF", "AUTO"};
        Parametros_Digitales = std::move(t);

        // One entry per 6 MHz step from 456 MHz: entry 12, the first 103, covers 528 to 534 MHz.
        Factores_Campo_Electrico = std::array<std::int32_t, 66>{
            101, 101, 101, 101,
            102, 102, 102, 102, 102, 102, 102, 102,
            103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103,
            102, 102, 102, 102, 102, 102, 102, 102, 102,
            101, 101, 101, 101, 101, 101,
            100, 100, 100, 100, 100,
            99, 99, 99, 99,
            98, 98, 98, 98,
            97, 97, 97, 97,
            96, 96, 96,
            95, 95, 95};
    }

    // Has to come after the count arrays are filled, because each list row copies its count from
    // them; later changes to the arrays do not reach the rows.
    Construir_Listas();
}

void Tablas_Referencia::Construir_Listas()
{
    // One name list and one frequency list per distinct data list, shared by every
    // code that names it.
    struct Construida {
        const Lista_Cadenas* nombres;
        const Lista_Cadenas* frecuencias;
    };
    std::map<const Entrada_Lista*, Construida> construidas;

    auto construir = [&](const Codigo_Lista& c) {
        auto it = construidas.find(c.Lista.data());
        if (it == construidas.end()) {
            // listas_ is a deque because appending to it leaves references to earlier elements
            // valid. In a vector, the second emplace_back could already leave nombres dangling, as
            // well as the pointers kept in the rows.
            Lista_Cadenas& nombres = listas_.emplace_back();
            Lista_Cadenas& frecuencias = listas_.emplace_back();
            for (const Entrada_Lista& e : c.Lista) {
                nombres.emplace_back(e.Nombre);
                // Tests the pointer, not the text: "" is stored, which keeps frequencies and names
                // at the same index.
                if (e.Frecuencia)
                    frecuencias.emplace_back(e.Frecuencia);
            }
            // A single nullptr entry shortens the frequency list and would shift the later ones,
            // so such a list is treated as having no frequencies at all.
            const bool conFrecuencias = frecuencias.size() == nombres.size();
            it = construidas.emplace(c.Lista.data(), Construida{&nombres, conFrecuencias ? &frecuencias : nullptr}).first;
        }
        Lista_Referencia l;
        l.Codigo = c.Codigo;
        l.Nombre = c.Nombre;
        l.Nombres = it->second.nombres;
        l.Frecuencias = c.Frecuencias == Con_Frecuencias ? it->second.frecuencias : nullptr;
        return l;
    };

    for (const Codigo_Lista& c : Codigos_Planes) {
        Lista_Referencia l = construir(c);
        l.Numero = Numero_Canales_Codigo(c.Codigo);
        planes_.push_back(l);
    }
    for (const Codigo_Lista& c : Codigos_Bandas) {
        Lista_Referencia l = construir(c);
        l.Numero = Numero_Transpondedores_Codigo(c.Codigo);
        bandas_.push_back(l);
    }
}

const Lista_Referencia* Tablas_Referencia::Plan(int codigo) const { return Buscar(planes_, codigo); }
const Lista_Referencia* Tablas_Referencia::Banda(int codigo) const { return Buscar(bandas_, codigo); }

const Lista_Cadenas* Tablas_Referencia::Nombres_Canales(int codigo) const
{
    const Lista_Referencia* p = Plan(codigo);
    return p ? p->Nombres : nullptr;
}

// nullptr means either an unknown code or a code with names only; call Plan to tell them apart.
const Lista_Cadenas* Tablas_Referencia::Frecuencias_Canales(int codigo) const
{
    const Lista_Referencia* p = Plan(codigo);
    return p ? p->Frecuencias : nullptr;
}

const Lista_Cadenas* Tablas_Referencia::Nombres_Transpondedores(int codigo) const
{
    const Lista_Referencia* b = Banda(codigo);
    return b ? b->Nombres : nullptr;
}

const Lista_Cadenas* Tablas_Referencia::Frecuencias_Transpondedores(int codigo) const
{
    const Lista_Referencia* b = Banda(codigo);
    return b ? b->Frecuencias : nullptr;
}

// The array holds set 0 at 0-6 and set 100 at 7-12, so 100 maps to 7 and 105 to 12. Set 200 reuses
// the set-0 entries: 203 reads entry 3.
int Tablas_Referencia::Numero_Canales_Codigo(int codigo) const
{
    if (Entre(codigo, 0, 6))
        return Numero_Canales[codigo];
    if (Entre(codigo, 100, 105))
        return Numero_Canales[codigo - 93];
    if (Entre(codigo, 200, 206))
        return Numero_Canales[codigo - 200];
    return -1;
}

// Set 100 follows the 28 entries of set 0: 100 maps to 28 and 124 to 52. In the 400 array the
// first 11 entries are skipped, so 400 maps to 11 and 429 to 40.
int Tablas_Referencia::Numero_Transpondedores_Codigo(int codigo) const
{
    if (Entre(codigo, 0, 27))
        return Numero_Transpondedores[codigo];
    if (Entre(codigo, 100, 124))
        return Numero_Transpondedores[codigo - 72];
    if (Entre(codigo, 200, 227))
        return Numero_Transpondedores_200[codigo - 200];
    if (Entre(codigo, 400, 429))
        return Numero_Transpondedores_400[codigo - 389];
    return -1;
}

namespace {
std::unique_ptr<Tablas_Referencia> instancia;
}

void Crear_Tablas_Referencia(Revision_Tablas revision)
{
    // The new tables are complete before the old ones are released, so a throwing constructor
    // leaves the previous instance in place. A second call invalidates every reference and list
    // pointer taken from the first instance.
    instancia = std::make_unique<Tablas_Referencia>(revision);
}

void Destruir_Tablas_Referencia()
{
    instancia.reset();
}

const Tablas_Referencia& Tablas()
{
    if (!instancia)
        throw std::logic_error("the reference tables are read before Crear_Tablas_Referencia");
    return *instancia;
}
