/*
 * Parses the fixture text into logs, channels and outlets, and renders them as a memory image or
 * as a .gre file. Reading goes line by line through Tokens and Linea_Fixture, which adds to the
 * last log given, so the order of the lines matters. Both renderings take the channel parameters
 * from Entrada_Canal, so they agree on the stored bytes. The image is filled in place by helpers
 * that drop bytes past its end, while the .gre text grows inside Escritor_Gre. Channel names in
 * the .gre file may depend on the global table flags in force when it is written.
 */
#include "emulator/datalog_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "meter/codec.h"
#include "meter/informacion_canal.h"
#include "meter/juego_tablas.h"
#include "meter/memoria_datalog.h"

namespace {

// Splits a line at blanks; a carriage return counts as one, so files with either line ending read
// the same. A '#' starts a comment just where a token would begin, so "a#b" stays whole.
std::vector<std::string> Tokens(const std::string& linea)
{
    std::vector<std::string> t;
    std::size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t' || linea[i] == '\r'))
            ++i;
        if (i >= linea.size() || linea[i] == '#')
            break;
        std::string tok;
        // A quote counts at the start of a token, so a value with blanks needs the whole pair
        // quoted: "nombre=CH 21", not nombre="CH 21". An empty pair of quotes gives an empty
        // token, which keeps its place in the line.
        if (linea[i] == '"') {
            std::size_t fin = linea.find('"', i + 1);
            if (fin == std::string::npos)
                throw Error_Fixture("unterminated quote");
            tok = linea.substr(i + 1, fin - i - 1);
            i = fin + 1;
        } else {
            while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t' && linea[i] != '\r')
                tok += linea[i++];
        }
        t.push_back(tok);
    }
    return t;
}

// Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8.
long Numero(const std::string& s, int base = 0)
{
    std::size_t usados = 0;
    long v = 0;
    try {
        v = std::stol(s, &usados, base);
    } catch (const std::exception&) {
        throw Error_Fixture("not a number: " + s);
    }
    // stol stops at the first character it can't use, so "12x" would otherwise pass as 12.
    if (usados != s.size())
        throw Error_Fixture("not a number: " + s);
    return v;
}

// "26-03-14" or "10:30": pairs of packed-decimal digits, read as hex.
void Bcd(const std::string& s, char sep, std::uint8_t* destino, int n)
{
    std::istringstream in(s);
    std::string parte;
    int i = 0;
    while (std::getline(in, parte, sep)) {
        if (i >= n)
            throw Error_Fixture("too many fields in " + s);
        destino[i++] = std::uint8_t(Numero(parte, 16));
    }
    if (i != n)
        throw Error_Fixture("too few fields in " + s);
}

// Applies one key to the channel. Keys are taken in the order written, so a later p=, w0=, w1= or
// unidad= overwrites the parameter bytes an earlier one set.
void Parametro_Canal(Canal_Fixture& c, const std::string& clave, const std::string& valor)
{
    if (clave == "sintonia")
        c.Sintonia = std::uint8_t(Numero(valor));
    else if (clave == "tipo")
        c.Tipo = int(Numero(valor));
    else if (clave == "frec")
        c.Frecuencia = int(Numero(valor));
    else if (clave == "indice")
        c.Indice = std::uint8_t(Numero(valor));
    else if (clave == "plan")
        c.Plan = std::uint8_t(Numero(valor));
    else if (clave == "p") {
        std::istringstream in(valor);
        std::string b;
        int i = 0;
        // Values after the fourth are ignored, and bytes not given keep what they had.
        while (std::getline(in, b, ',') && i < 4)
            c.Parametros[i++] = std::uint8_t(Numero(b));
    } else if (clave == "w0" || clave == "w1" || clave == "unidad") {
        int w = int(Numero(valor));
        // A type 5 channel has its unit in the second word, other types in the first. Words are
        // stored low byte first: w1=0x1234 puts 0x34 in byte 2 and 0x12 in byte 3.
        int at = clave == "w0" ? 0 : clave == "w1" ? 2 : (c.Tipo == 5 ? 2 : 0);
        c.Parametros[at] = std::uint8_t(w & 0xFF);
        c.Parametros[at + 1] = std::uint8_t((w >> 8) & 0xFF);
    } else if (clave == "color")
        c.Color = std::int32_t(Numero(valor));
    else if (clave == "valor_gre")
        c.ValorSintoniaGre = std::uint16_t(Numero(valor));
    else if (clave == "nombre")
        c.NombreCanal = valor;
    else if (clave == "nombre_plan")
        c.NombrePlan = valor;
    else
        throw Error_Fixture("unknown channel key: " + clave);
}

// Handles one item; t must hold at least one token. The item's field count is checked before its
// fields are indexed.
void Linea_Fixture(DataLog_Fixture& f, const std::vector<std::string>& t)
{
    const std::string& que = t[0];
    auto necesita = [&](std::size_t n) {
        if (t.size() < n)
            throw Error_Fixture("too few fields for " + que);
    };
    // Channels, outlets and texts belong to the last log given. The log is looked up at each use
    // because adding another may move the vector's elements.
    auto log = [&]() -> Log_Fixture& {
        if (f.Logs.empty())
            throw Error_Fixture(que + " before any log");
        return f.Logs.back();
    };
    if (que == "lista") {
        necesita(3);
        f.FechaLista = t[1];
        f.HoraLista = t[2];
    } else if (que == "marca") {
        necesita(2);
        f.Marca = std::uint16_t(Numero(t[1]));
    } else if (que == "logs") {
        necesita(2);
        f.NumeroLogs = int(Numero(t[1]));
    } else if (que == "log") {
        necesita(3);
        Log_Fixture l;
        l.Nombre1 = t[1];
        l.Nombre2 = t[2] == "-" ? "" : t[2];
        for (std::size_t i = 3; i < t.size(); ++i) {
            // A token without '=' becomes a key with an empty value; the number and date readers
            // then refuse it.
            std::size_t igual = t[i].find('=');
            std::string clave = t[i].substr(0, igual);
            std::string valor = igual == std::string::npos ? "" : t[i].substr(igual + 1);
            if (clave == "fecha")
                Bcd(valor, '-', l.Fecha, 3);
            else if (clave == "hora")
                Bcd(valor, ':', l.Fecha + 3, 2);
            else if (clave == "tomas")
                l.TomasCabecera = int(Numero(valor));
            else
                throw Error_Fixture("unknown log key: " + clave);
        }
        f.Logs.push_back(std::move(l));
    } else if (que == "canal") {
        // The outlets above hold one value per channel already given.
        if (!log().Tomas.empty())
            throw Error_Fixture("canal after the outlets of its log");
        Canal_Fixture c;
        // The type first, so that unidad= knows where the unit goes.
        for (std::size_t i = 1; i < t.size(); ++i)
            if (t[i].rfind("tipo=", 0) == 0)
                c.Tipo = int(Numero(t[i].substr(5)));
        for (std::size_t i = 1; i < t.size(); ++i) {
            std::size_t igual = t[i].find('=');
            if (igual == std::string::npos)
                throw Error_Fixture("expected key=value: " + t[i]);
            Parametro_Canal(c, t[i].substr(0, igual), t[i].substr(igual + 1));
        }
        log().Canales.push_back(c);
    } else if (que == "toma") {
        necesita(2);
        Toma_Fixture toma;
        toma.Nombre = t[1];
        for (std::size_t i = 2; i < t.size(); ++i)
            toma.Valores.push_back(std::uint16_t(Numero(t[i])));
        // Both renderings pair values with channels by position, so a missing or extra value would
        // shift what follows.
        if (toma.Valores.size() != log().Canales.size())
            throw Error_Fixture("outlet " + toma.Nombre + " needs one value per channel");
        log().Tomas.push_back(std::move(toma));
    } else if (que == "textos") {
        necesita(4);
        if (log().Tomas.empty())
            throw Error_Fixture("textos before any outlet");
        // A second textos line for the same outlet replaces the first.
        for (int i = 0; i < 3; ++i)
            log().Tomas.back().Textos[i] = t[std::size_t(i) + 1];
    } else {
        throw Error_Fixture("unknown item: " + que);
    }
}

// Writes a word low byte first. Each byte is checked by itself, so a word that straddles the end
// of the image keeps its low byte.
void Poner_Palabra(std::vector<std::uint8_t>& m, std::size_t a, std::uint16_t w)
{
    if (a < m.size())
        m[a] = std::uint8_t(w & 0xFF);
    if (a + 1 < m.size())
        m[a + 1] = std::uint8_t(w >> 8);
}

void Poner_Bytes(std::vector<std::uint8_t>& m, std::size_t a, const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n && a + i < m.size(); ++i)
        m[a + i] = p[i];
}

// An 8-byte name field: the text, zero-filled.
void Campo(std::uint8_t* destino, const std::string& texto)
{
    std::memset(destino, 0, 8);
    // A longer text is cut at 8 bytes, and one that fills the field has no ending zero, so readers
    // must stop at 8.
    std::memcpy(destino, texto.data(), std::min<std::size_t>(texto.size(), 8));
}

// Passes both names through the stored field, so the .gre file shows them as cut in the image:
// "PLANTA0123" becomes "PLANTA01". An empty second name leaves a blank at the end.
std::string Nombre_Log(const Log_Fixture& l)
{
    std::uint8_t a[8], b[8];
    Campo(a, l.Nombre1);
    Campo(b, l.Nombre2);
    auto texto = [](const std::uint8_t* p) {
        std::size_t n = 0;
        while (n < 8 && p[n])
            ++n;
        return std::string(reinterpret_cast<const char*>(p), n);
    };
    return texto(a) + " " + texto(b);
}

// Collects the .gre text; numbers go through Texto too, so encoding and line ends are settled in
// one place.
class Escritor_Gre {
public:
    explicit Escritor_Gre(bool crlf) : crlf_(crlf) {}
    void Texto(const std::string& s)
    {
        std::string linea = Codificar_Texto(AnsiString(s)).str();
        // The encoded line already ends in its line feed, so the carriage return goes just before
        // the last character.
        if (crlf_)
            linea.insert(linea.size() - 1, 1, '\r');
        salida_ += linea;
    }
    void Numero(long long v) { Texto(std::to_string(v)); }
    std::string salida_;

private:
    bool crlf_;
};

// One measurement block: the tuning, the names or numbers of a channel, the
// value, and the parameter lines in their several layouts, with the level's unit
// in the lines the reader takes it from.
void Medida_Gre(Escritor_Gre& g, const Canal_Fixture& c, std::uint16_t valor, const std::string& version)
{
    std::uint8_t e[Tamanho_Canal_DataLog];
    Entrada_Canal(c, e);
    // The low two bits of the tuning byte give the kind: 0 and 1 carry a frequency, 2 and 3 a
    // channel.
    const bool canal = (c.Sintonia & 3) >= 2;
    g.Numero(c.Sintonia);
    if (version == "1.002")
        g.Numero(c.Color);
    // The type is written in the system's numbering, so 30 stays 30 here although the entry in e
    // holds 20.
    g.Numero(c.Tipo);
    // A negative frequency is written as its unsigned 16-bit value: -50 becomes 65486.
    g.Numero(canal ? c.ValorSintoniaGre : std::uint16_t(c.Frecuencia));
    // The two dashes stand where a channel has its names, so both kinds take the same number of
    // lines.
    if (!canal) {
        g.Texto("-");
        g.Texto("-");
    } else if (version == "1.000") {
        g.Numero(c.Indice);
        g.Numero(c.Plan);
    } else {
        // Names as the download would find them, under the flags in force.
        std::uint8_t plan = c.Plan;
        // The first flag wins when both are set.
        if (Usar_Juego_100)
            plan = std::uint8_t(plan + 100);
        else if (Usar_Juego_200)
            plan = std::uint8_t(plan + 200);
        Informacion_Canal info = Obtener_Informacion_Canal(c.Sintonia, plan, c.Indice);
        // A name given in the fixture wins, even an empty one; the lookup fills in when none was
        // given.
        g.Texto(c.NombreCanal.value_or(info.Canal.str()));
        g.Texto(c.NombrePlan.value_or(info.Plan.str()));
    }
    g.Numero(valor);
    // Low byte first: p=1,2,0,0 gives w0 = 1 + 2 * 256 = 513.
    const int w0 = e[4] | e[5] << 8, w1 = e[6] | e[7] << 8;
    const int unidad = Unidad_Canal_DataLog(e);
    // All fourteen lines are written whatever the type, which fixes the block at 20 lines, or 21
    // with the colour of version 1.002. The unit replaces w0 in the second line for types 1 and 8,
    // and w1 in the fourth for type 5.
    const int lineas[14] = {
        w0, c.Tipo == 1 || c.Tipo == 8 ? unidad : w0, w0, c.Tipo == 5 ? unidad : w1, w0,
        e[6], e[7], e[4], e[5], e[6], e[7], w0, e[6], e[7],
    };
    for (int h : lineas)
        g.Numero(h);
}

} // namespace

DataLog_Fixture Leer_Fixture_DataLog(const std::string& texto)
{
    DataLog_Fixture f;
    std::istringstream in(texto);
    std::string linea;
    int n = 0;
    while (std::getline(in, linea)) {
        ++n;
        // Errors from the helpers don't know their line, so the number is added here, counting
        // from 1 with blank and comment lines included.
        try {
            std::vector<std::string> t = Tokens(linea);
            if (!t.empty())
                Linea_Fixture(f, t);
        } catch (const std::exception& e) {
            throw Error_Fixture("line " + std::to_string(n) + ": " + e.what());
        }
    }
    return f;
}

DataLog_Fixture Cargar_Fixture_DataLog(const std::string& ruta)
{
    std::ifstream in(ruta, std::ios::binary);
    if (!in)
        throw Error_Fixture("cannot read " + ruta);
    std::ostringstream s;
    s << in.rdbuf();
    return Leer_Fixture_DataLog(s.str());
}

// Fills 8 bytes that the caller provides. The .gre writer uses it too, so a change of layout here
// reaches both renderings.
void Entrada_Canal(const Canal_Fixture& c, std::uint8_t* e)
{
    e[0] = c.Sintonia;
    e[1] = std::uint8_t(c.Tipo == 30 ? 20 : c.Tipo == 31 ? 21 : c.Tipo);
    // These two bytes hold either the frequency, low byte first, or the index and plan; the kind
    // decides how they are read back.
    if ((c.Sintonia & 3) <= 1) {
        e[2] = std::uint8_t(c.Frecuencia & 0xFF);
        e[3] = std::uint8_t((c.Frecuencia >> 8) & 0xFF);
    } else {
        e[2] = c.Indice;
        e[3] = c.Plan;
    }
    std::memcpy(e + 4, c.Parametros, 4);
}

std::vector<std::uint8_t> Imagen_Banco25(const DataLog_Fixture& f)
{
    // Starting from 0xFF makes every log bit read as unused until it is cleared below.
    std::vector<std::uint8_t> m(Tamanho_Imagen_DataLogs, 0xFF);
    Poner_Palabra(m, 0, f.Marca);
    int logs = f.NumeroLogs.value_or(int(f.Logs.size()));
    // The first word holds the marker, so the map has one word less for its bits; the limit keeps
    // a large logs count from clearing bits past the map.
    for (int i = 0; i < logs && i < (Palabras_Mapa_DataLogs - 1) * 16; ++i) {
        // Log 17 falls in the word at byte 4, bit 1. With five logs the word at byte 2 goes from
        // 0xFFFF to 0xFFE0.
        std::size_t a = std::size_t(2 + 2 * (i / 16));
        std::uint16_t w = std::uint16_t(m[a] | m[a + 1] << 8);
        Poner_Palabra(m, a, std::uint16_t(w & ~(1u << (i % 16))));
    }

    // The address keeps advancing past the end of the image; the writing helpers drop what doesn't
    // fit.
    std::size_t dir = Direccion_DataLogs;
    for (const Log_Fixture& l : f.Logs) {
        std::uint8_t cab[Tamanho_Cabecera_DataLog] = {};
        // The image stores the second name first, the reverse of the fixture line and the .gre
        // file.
        Campo(cab, l.Nombre2);
        Campo(cab + 8, l.Nombre1);
        std::memcpy(cab + 16, l.Fecha, 5);
        cab[21] = std::uint8_t(l.Canales.size());
        // A count given in the fixture changes just the header, not the outlets written after it:
        // 1001 is stored as 0xE9, 0x03.
        int tomas = l.TomasCabecera.value_or(int(l.Tomas.size()));
        cab[22] = std::uint8_t(tomas & 0xFF);
        cab[23] = std::uint8_t((tomas >> 8) & 0xFF);
        Poner_Bytes(m, dir, cab, sizeof cab);
        dir += sizeof cab;
        for (const Canal_Fixture& c : l.Canales) {
            std::uint8_t e[Tamanho_Canal_DataLog];
            Entrada_Canal(c, e);
            Poner_Bytes(m, dir, e, sizeof e);
            dir += sizeof e;
        }
        for (const Toma_Fixture& t : l.Tomas) {
            // The outlet name is cut or zero-filled to 4 bytes.
            std::uint8_t nombre[4] = {};
            std::memcpy(nombre, t.Nombre.data(), std::min<std::size_t>(t.Nombre.size(), 4));
            Poner_Bytes(m, dir, nombre, 4);
            dir += 4;
            for (std::uint16_t v : t.Valores) {
                Poner_Palabra(m, dir, v);
                dir += 2;
            }
        }
    }
    return m;
}

std::string Fichero_Gre(const DataLog_Fixture& f, const Opciones_Gre& o)
{
    // The reader guarantees this; a fixture built in code may not.
    for (const Log_Fixture& l : f.Logs)
        for (const Toma_Fixture& t : l.Tomas)
            if (t.Valores.size() != l.Canales.size())
                throw Error_Fixture("outlet " + t.Nombre + " of log " + l.Nombre1 + " needs one value per channel");
    const bool v1002 = o.Version == "1.002";
    Escritor_Gre g(o.CRLF);
    g.Texto(o.MarcaAntigua ? "Halvik_LOG" : "Halvik_LOG_1");
    g.Texto(o.Version);
    // The file states its number of registers before the first one, so the outlets are counted
    // ahead: logs with 3 and 2 outlets give 5.
    std::size_t n = 0;
    for (const Log_Fixture& l : f.Logs)
        n += l.Tomas.size();
    g.Numero((long long)n);
    g.Texto(f.FechaLista);
    g.Texto(f.HoraLista);
    for (const Log_Fixture& l : f.Logs) {
        // Each outlet is a complete register, so its log's name, date and channel count are
        // repeated.
        for (const Toma_Fixture& t : l.Tomas) {
            g.Texto(Nombre_Log(l));
            g.Texto(t.Nombre);
            // Version 1.002 adds a line that is 1 for a log without a second name and 0 otherwise.
            if (v1002)
                g.Numero(l.Nombre2.empty() || l.Nombre2[0] == 0 ? 1 : 0);
            // The packed date bytes go out as plain decimal numbers: year 0x26 is written as 38.
            for (std::uint8_t b : l.Fecha)
                g.Numero(b);
            g.Numero((long long)l.Canales.size());
            // Indexing Valores by channel relies on the size check at the top.
            for (std::size_t k = 0; k < l.Canales.size(); ++k)
                Medida_Gre(g, l.Canales[k], t.Valores[k], o.Version);
            for (const std::string& texto : t.Textos)
                g.Texto(texto);
        }
    }
    return g.salida_;
}
