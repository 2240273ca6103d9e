/*
 * Turns the text description of a meter's graph memory into the byte images the emulator serves.
 * Leer_Fixture_Graficas goes through the text line by line, filling one Graficas_Fixture in which
 * sample lines belong to the last graph read, and stops at the first bad line by throwing
 * Error_Fixture. Imagen_Banco28 then lays the graphs out as consecutive records behind the
 * occupancy bits, a hold trace taking a record of its own, and Imagen_Bus_Familia makes the
 * separate image that tells the family. Both image functions only read the fixture, so they can be
 * called in either order.
 */
#include "emulator/graph_fixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "graphdata/descarga.h"

namespace {

// The parser counts against this limit so that a fixture with too many records is refused with a
// line number, before an image is built.
constexpr int Registros_Que_Caben = (Bytes_Banco_Graficas - Inicio_Registros) / Bytes_Registro;

[[noreturn]] void Fallo(int linea, const std::string& que)
{
    throw Error_Fixture("line " + std::to_string(linea) + ": " + que);
}

// The whole token must be a number: for "12x" stol stops at 2 while the size is 3, so it is
// refused. Base 0 lets the prefix choose, so 0x10 is 16.
long Numero(const std::string& v, int linea, int base = 10)
{
    try {
        std::size_t fin = 0;
        const long n = std::stol(v, &fin, base);
        if (fin != v.size())
            Fallo(linea, "not a number: " + v);
        return n;
    } catch (const std::logic_error&) {
        Fallo(linea, "not a number: " + v);
    }
}

// "aa-bb-cc" or "aa:bb": two-digit packed-decimal bytes written as hex.
void Bytes_BCD(const std::string& v, char sep, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c, int linea)
{
    std::vector<std::string> partes;
    std::stringstream ss(v);
    for (std::string p; std::getline(ss, p, sep);)
        partes.push_back(p);
    // With c null the text is a time and needs two parts, otherwise a date with three. Reading
    // "26-02-01" in base 16 gives 0x26, 0x02 and 0x01, the packed digits themselves.
    if (partes.size() != (c ? 3u : 2u))
        Fallo(linea, "bad date or time: " + v);
    *a = std::uint8_t(Numero(partes[0], linea, 16));
    *b = std::uint8_t(Numero(partes[1], linea, 16));
    if (c)
        *c = std::uint8_t(Numero(partes[2], linea, 16));
}

void Campo(Grafica_Fixture& g, const std::string& clave, const std::string& v, int linea)
{
    // Base 0 here also takes hexadecimal, unlike the decimal fields below. A hold value is masked
    // to 0..255 further down, so once given it cannot be mistaken for the -1 that stands for no
    // hold record.
    if (clave == "tipo") g.Tipo = std::uint8_t(Numero(v, linea, 0));
    else if (clave == "medida") g.Medida = std::uint8_t(Numero(v, linea));
    else if (clave == "filtro") g.Filtro = std::uint8_t(Numero(v, linea));
    else if (clave == "unidad") g.Unidad = std::uint8_t(Numero(v, linea));
    else if (clave == "plan") g.Plan = std::uint8_t(Numero(v, linea));
    else if (clave == "canal") g.Canal = std::uint8_t(Numero(v, linea));
    else if (clave == "span") g.Span = std::uint16_t(Numero(v, linea));
    else if (clave == "sintonia") g.Sintonia = std::uint16_t(Numero(v, linea));
    else if (clave == "ref") g.Referencia = std::int16_t(Numero(v, linea));
    else if (clave == "traza") g.Traza = std::uint8_t(Numero(v, linea));
    else if (clave == "hold") g.Hold = int(Numero(v, linea)) & 0xFF;
    else if (clave == "fecha") Bytes_BCD(v, '-', &g.Fecha[0], &g.Fecha[1], &g.Fecha[2], linea);
    else if (clave == "hora") Bytes_BCD(v, ':', &g.Fecha[3], &g.Fecha[4], nullptr, linea);
    else if (clave == "v") {
        // Values fill from the left and a short list leaves the later ones as they were: v=9425,1
        // keeps the default 600 and 0.
        std::stringstream ss(v);
        int i = 0;
        for (std::string p; std::getline(ss, p, ',') && i < 4; ++i)
            g.Valores[i] = std::uint16_t(Numero(p, linea));
    } else
        Fallo(linea, "unknown field: " + clave);
}

// Samples of a "muestras" line: numbers 0..255, v*n for n of them.
void Muestras(std::vector<std::uint8_t>& destino, const std::vector<std::string>& t, int linea)
{
    // Token 0 is the keyword. Samples are appended, so several lines build up one trace.
    for (std::size_t i = 1; i < t.size(); ++i) {
        const auto por = t[i].find('*');
        const long v = Numero(t[i].substr(0, por), linea);
        const long n = por == std::string::npos ? 1 : Numero(t[i].substr(por + 1), linea);
        // n is checked before it is converted to an unsigned size, and the total before the
        // insertion, so a trace never passes 512: after 192*500, 180*13 would make 513 and is
        // refused.
        if (v < 0 || v > 255 || n < 1 || destino.size() + std::size_t(n) > std::size_t(Puntos_Traza))
            Fallo(linea, "bad samples: " + t[i]);
        destino.insert(destino.end(), std::size_t(n), std::uint8_t(v));
    }
}

void Comprobar_Muestras(const Graficas_Fixture& f, int linea)
{
    // Only the last graph needs the check: it runs before a new graph is added and again at the
    // end of the text, so earlier ones have passed already. An empty trace is allowed because
    // Registro then fills it with a single value; a partly filled one would make its copy read
    // past the vector.
    if (f.Graficas.empty())
        return;
    const Grafica_Fixture& g = f.Graficas.back();
    for (const auto* m : {&g.Muestras, &g.MuestrasHold})
        if (!m->empty() && m->size() != std::size_t(Puntos_Traza))
            Fallo(linea, "graph " + g.Nombre + " has " + std::to_string(m->size()) + " samples, not 512");
}

// hold=0 counts as a hold trace too, since only a negative Hold means none. The space check and
// the image must both use this test, or their record counts would differ.
bool Con_Hold(const Grafica_Fixture& g) { return g.Hold >= 0 || !g.MuestrasHold.empty(); }

void Comprobar_Espacio(const Graficas_Fixture& f, int linea)
{
    int registros = 0;
    for (const Grafica_Fixture& g : f.Graficas)
        registros += Con_Hold(g) ? 2 : 1;
    if (registros > Registros_Que_Caben)
        Fallo(linea, "the records do not fit in the bank");
}

void Registro(const Grafica_Fixture& g, std::uint8_t traza, const std::vector<std::uint8_t>& muestras,
              std::uint8_t* destino)
{
    // Starting from zeros pads short names with zero bytes; a name that fills its field has no
    // terminator. destino must have room for sizeof r bytes.
    Registro_Grafica_Medidor r{};
    std::memcpy(r.NombreLOG, g.Log.data(), std::min(g.Log.size(), sizeof r.NombreLOG));
    std::memcpy(r.NombreGrafica, g.Nombre.data(), std::min(g.Nombre.size(), sizeof r.NombreGrafica));
    r.Tipo = g.Tipo;
    r.Filtro = g.Filtro;
    r.Span = g.Span;
    r.Unidad = g.Unidad;
    r.Sintonia = g.Sintonia;
    r.IndicePlan = g.Plan;
    r.IndiceCanal = g.Canal;
    r.NivelReferencia = g.Referencia;
    r.TipoMedida = g.Medida;
    r.Anho = g.Fecha[0], r.Mes = g.Fecha[1], r.Dia = g.Fecha[2], r.Hora = g.Fecha[3], r.Minuto = g.Fecha[4];
    std::memcpy(r.Valores, g.Valores, sizeof r.Valores);
    if (muestras.empty())
        std::memset(r.Traza, traza, sizeof r.Traza);
    else
        std::memcpy(r.Traza, muestras.data(), sizeof r.Traza);
    std::memcpy(destino, &r, sizeof r);
}

} // namespace

Graficas_Fixture Leer_Fixture_Graficas(const std::string& texto)
{
    Graficas_Fixture f;
    std::stringstream entrada(texto);
    int linea = 0;
    for (std::string l; std::getline(entrada, l);) {
        // Counted before blank lines are skipped, so messages give the line's real position in the
        // text.
        ++linea;
        l = l.substr(0, l.find('#'));
        std::stringstream ss(l);
        std::vector<std::string> t;
        for (std::string x; ss >> x;)
            t.push_back(x);
        if (t.empty())
            continue;
        if (t[0] == "marca" && t.size() == 2)
            f.Marca = int(Numero(t[1], linea, 0)) & 0xFFFF;
        else if (t[0] == "registros" && t.size() == 2)
            f.Registros = int(Numero(t[1], linea));
        else if (t[0] == "familia" && t.size() == 2)
            f.Pandex = t[1] == "PANDEX";
        else if ((t[0] == "muestras" || t[0] == "muestras_hold") && !f.Graficas.empty()) {
            // A sample line before any graph fails the condition above and ends up as an unknown
            // line.
            Grafica_Fixture& g = f.Graficas.back();
            Muestras(t[0] == "muestras" ? g.Muestras : g.MuestrasHold, t, linea);
            // The first muestras_hold line can add a record to a graph that was already counted,
            // so the space is checked again.
            Comprobar_Espacio(f, linea);
        } else if (t[0] == "grafica" && t.size() >= 3) {
            Comprobar_Muestras(f, linea);
            Grafica_Fixture g;
            g.Log = t[1];
            g.Nombre = t[2];
            if (g.Log.size() > 8 || g.Nombre.size() > 12)
                Fallo(linea, "name too long");
            for (std::size_t i = 3; i < t.size(); ++i) {
                const auto igual = t[i].find('=');
                if (igual == std::string::npos)
                    Fallo(linea, "expected key=value: " + t[i]);
                Campo(g, t[i].substr(0, igual), t[i].substr(igual + 1), linea);
            }
            f.Graficas.push_back(g);
            Comprobar_Espacio(f, linea);
        } else
            Fallo(linea, "unknown line: " + l);
    }
    Comprobar_Muestras(f, linea);
    return f;
}

Graficas_Fixture Cargar_Fixture_Graficas(const std::string& ruta)
{
    std::ifstream in(ruta, std::ios::binary);
    if (!in)
        throw Error_Fixture("cannot read " + ruta);
    std::stringstream ss;
    ss << in.rdbuf();
    return Leer_Fixture_Graficas(ss.str());
}

std::vector<std::uint8_t> Imagen_Banco28(const Graficas_Fixture& f)
{
    std::vector<std::uint8_t> imagen(Bytes_Banco_Graficas, 0xFF);
    std::size_t direccion = Inicio_Registros;
    int registros = 0;
    for (const Grafica_Fixture& g : f.Graficas) {
        for (int k = 0; k < (Con_Hold(g) ? 2 : 1); ++k) {
            // Repeats the parser's limit for a fixture that was filled in by other code.
            if (direccion + Bytes_Registro > imagen.size())
                throw Error_Fixture("the records do not fit in the bank");
            if (k == 0)
                Registro(g, g.Traza, g.Muestras, imagen.data() + direccion);
            else
                Registro(g, std::uint8_t(std::max(g.Hold, 0)), g.MuestrasHold, imagen.data() + direccion);
            direccion += Bytes_Registro;
            ++registros;
        }
    }
    // A cleared bit marks a record as occupied, and 240 bits fill exactly the 30 bytes before the
    // first record. For 10 records byte 0 becomes 0x00 and byte 1 0xFC. An explicit registros
    // value replaces the real count, so the bits can disagree with the records present.
    const int cuenta = std::clamp(f.Registros >= 0 ? f.Registros : registros, 0, 240);
    for (int b = 0; b < cuenta; ++b)
        imagen[std::size_t(b / 8)] &= std::uint8_t(~(1u << (b % 8)));
    // Written after the bits because it replaces the first 16 of them, low byte first: 0xBACA is
    // stored as CA BA.
    if (f.Marca >= 0) {
        imagen[0] = std::uint8_t(f.Marca & 0xFF);
        imagen[1] = std::uint8_t(f.Marca >> 8);
    }
    return imagen;
}

std::vector<std::uint8_t> Imagen_Bus_Familia(const Graficas_Fixture& f)
{
    std::vector<std::uint8_t> imagen(Bytes_Banco_Graficas, 0xFF);
    // The query's frame reads from address 0xBF3E: its second byte names the family.
    imagen[0xBF3E] = 0x00;
    imagen[0xBF3F] = f.Pandex ? 0x00 : 0x08;
    return imagen;
}
