#include "graphdata/fichero_graficas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "graphdata/plan_canal.h"
#include "meter/codec.h"
#include "platform/vcl/savefile.h"
#include "platform/vcl/sysutils.h"
#include "tables/tablas_referencia.h"

// ---------------------------------------------------------------- writing

void Escribir_Linea_Codificada(const AnsiString& texto, std::string& destino)
{
    destino += Codificar_Texto(texto).str();
}

namespace {

void Escribir_Muestras(const std::uint8_t* muestras, std::string& destino)
{
    std::string linea;
    linea.reserve(4 * Puntos_Traza);
    for (int i = 0; i < Puntos_Traza; ++i) {
        if (i)
            linea += ' ';
        linea += std::to_string(muestras[i]);
    }
    Escribir_Linea_Codificada(linea, destino);
}

void Escribir_Grafica(const Grafica& g, std::string& out)
{
    const Captura_Grafica& c = g.Captura;
    auto numero = [&out](long long v) { Escribir_Linea_Codificada(IntToStr(v), out); };
    Escribir_Linea_Codificada(g.Nombre, out);
    numero(c.Tipo);
    numero(c.Filtro);
    numero(c.Span);
    numero(c.Unidad);
    numero(c.Reservado);
    numero(c.Sintonia);
    Escribir_Linea_Codificada(Texto_Campo(c.Plan, sizeof c.Plan), out);
    Escribir_Linea_Codificada(Texto_Campo(c.Canal, sizeof c.Canal), out);
    numero(c.NivelReferencia);
    numero(c.TipoMedida);
    for (std::uint8_t b : {c.Minuto, c.Hora, c.Dia, c.Mes, c.Anho})
        numero(b);
    for (int vez = 0; vez < 3; ++vez)
        for (std::uint16_t v : c.Valores)
            numero(v);
    Escribir_Muestras(c.Traza, out);
    if (Tiene_Traza_Hold(c.Tipo)) {
        // A hold kind whose trace was never given is written as a flat trace, so
        // the file keeps its line structure.
        static const std::uint8_t vacia[Puntos_Traza] = {};
        Escribir_Muestras(g.TrazaHold ? g.TrazaHold : vacia, out);
    }
}

} // namespace

std::string Componer_Fichero_Graficas(const Cabecera& documento)
{
    std::string out;
    Escribir_Linea_Codificada(Marca_Graficas, out);
    Escribir_Linea_Codificada(Version_Graficas, out);
    Escribir_Linea_Codificada(IntToStr(Numero_LOGs_Cadena(&documento)), out);
    Escribir_Linea_Codificada(documento.FechaDescarga, out);
    Escribir_Linea_Codificada(documento.HoraDescarga, out);
    for (const LOG* l = documento.PrimerLOG; l; l = l->Siguiente) {
        Escribir_Linea_Codificada(l->Nombre, out);
        Escribir_Linea_Codificada(IntToStr(Numero_Graficas_Cadena(l)), out);
        for (const AnsiString& d : l->Descripcion)
            Escribir_Linea_Codificada(d, out);
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente)
            Escribir_Grafica(*g, out);
    }
    return out;
}

int Guardar_Fichero_Graficas(const Cabecera& documento, const std::string& ruta)
{
    // The file keeps its permissions; a failed save leaves the old one whole.
    return WriteFileAtomically(ruta, Componer_Fichero_Graficas(documento)) ? 1 : 0;
}

// ---------------------------------------------------------------- reading

namespace {

struct Fichero_No_Valido {};

AnsiString Hasta_Salto(const AnsiString& linea)
{
    const std::string& s = linea.str();
    return AnsiString(s.substr(0, s.find('\n')));
}

// The file's lines, decoded. In text mode a carriage return right before a line
// feed is dropped. A last line without its line feed means the file was cut.
class Lector_Lineas {
public:
    Lector_Lineas(std::string_view datos, bool modoTexto)
        : datos_(datos), modoTexto_(modoTexto), restantes_(std::size_t(std::count(datos.begin(), datos.end(), '\n')))
    {
    }

    // The decoded line up to its first (decoded) line feed, as the reader's
    // texts and numbers end there.
    AnsiString Texto() { return Hasta_Salto(Linea()); }

    // A description line keeps the single line feed that stands for an empty
    // line, so the document reads back as it was written.
    AnsiString Descripcion()
    {
        AnsiString linea = Linea();
        return linea == "\n" ? linea : Hasta_Salto(linea);
    }

    long long Numero()
    {
        try {
            return StrToInt(Texto());
        } catch (const EConvertError&) {
            throw Fichero_No_Valido{};
        }
    }

    // Whole decoded line.
    AnsiString Linea()
    {
        auto lf = datos_.find('\n', pos_);
        if (lf == std::string_view::npos)
            throw Fichero_No_Valido{};
        std::size_t fin = lf;
        if (modoTexto_ && fin > pos_ && datos_[fin - 1] == '\r')
            --fin;
        if (fin - pos_ > Longitud_Maxima_Linea)
            throw Fichero_No_Valido{};
        AnsiString linea(std::string(datos_.substr(pos_, fin - pos_)));
        pos_ = lf + 1;
        --restantes_;
        return Decodificar_Texto(linea);
    }

    // Refuses a count of items of `lineas` lines each that the rest cannot hold.
    int Cuenta(long long n, long long lineas)
    {
        if (n < 0 || n * lineas > (long long)restantes_)
            throw Fichero_No_Valido{};
        return int(n);
    }

private:
    std::string_view datos_;
    bool modoTexto_;
    std::size_t pos_ = 0;
    std::size_t restantes_;
};

constexpr int Lineas_LOG = 5;
constexpr int Lineas_Grafica_Minimas = 29;

// Samples are runs of digits, each ended by one skipped character; missing
// samples are 0 and numbers keep their low byte. At most 512 are taken.
void Leer_Muestras(const AnsiString& linea, std::uint8_t* muestras)
{
    std::fill(muestras, muestras + Puntos_Traza, std::uint8_t(0));
    const std::string& s = linea.str();
    std::size_t i = 0;
    for (int n = 0; n < Puntos_Traza && i < s.size(); ++n) {
        unsigned valor = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            valor = (valor * 10 + unsigned(s[i] - '0')) & 0xFF;
        muestras[n] = std::uint8_t(valor);
        ++i;
    }
}

bool Es_Terrestre(std::uint8_t tipo) { return tipo == 1 || tipo == 3 || tipo == 9 || tipo == 11; }
bool Es_Satelite(std::uint8_t tipo) { return tipo == 0 || tipo == 2 || tipo == 8 || tipo == 10; }

// The old files' plan check; each limit is tested before a count is read. The
// numbers of 100 and above are codes of the later table sets.
bool Plan_Antiguo_Conocido(const Tablas_Referencia& t, std::uint8_t tipo, long long p, long long k)
{
    if (p < 0)
        return false;
    if (Es_Terrestre(tipo)) {
        const long long limite = p < 100 ? Numero_Planes_Juego_0 : 100 + Numero_Planes_Juego_100;
        return p < limite && k < t.Numero_Canales_Codigo(int(p));
    }
    if (Es_Satelite(tipo)) {
        const long long limite = p < 100   ? Numero_Bandas_Juego_0
                                 : p < 400 ? 100 + Numero_Bandas_Juego_100
                                           : 400 + Numero_Bandas_Juego_400;
        return p < limite && k <= t.Numero_Transpondedores_Codigo(int(p));
    }
    return true;
}

void Leer_Plan_Antiguo(Lector_Lineas& lector, Captura_Grafica& c)
{
    const long long p = lector.Numero();
    const long long k = lector.Numero();
    const Tablas_Referencia& t = Tablas();
    if (!Plan_Antiguo_Conocido(t, c.Tipo, p, k))
        Aviso_Plan_Desconocido = 1;
    Trazeo::Informacion_Canal info;
    if (c.Tipo > 7)
        info = Busca_Plan_y_Canal(t, c.Tipo, std::uint8_t(p), std::uint8_t(k));
    Copiar_Campo_Texto(c.Plan, info.Plan);
    Copiar_Campo_Texto(c.Canal, info.Canal);
}

void Leer_Grafica(Lector_Lineas& lector, Grafica& g, bool antigua)
{
    Captura_Grafica& c = g.Captura;
    g.Nombre = lector.Texto();
    // The view switch starts empty, as after a download: a graph named "SCR"
    // is no SCR capture.
    g.Vista = "";
    g.Estado = Estado_No_Elegido;
    c.Tipo = std::uint8_t(lector.Numero());
    c.Filtro = std::uint8_t(lector.Numero());
    c.Span = std::uint16_t(lector.Numero());
    c.Unidad = std::uint8_t(lector.Numero());
    c.Reservado = std::uint8_t(lector.Numero());
    c.Sintonia = std::uint16_t(lector.Numero());
    if (antigua) {
        Leer_Plan_Antiguo(lector, c);
    } else {
        Copiar_Campo_Texto(c.Plan, lector.Texto());
        Copiar_Campo_Texto(c.Canal, lector.Texto());
    }
    c.NivelReferencia = std::int16_t(std::uint16_t(lector.Numero()));
    c.TipoMedida = std::uint8_t(lector.Numero());
    for (std::uint8_t* b : {&c.Minuto, &c.Hora, &c.Dia, &c.Mes, &c.Anho})
        *b = std::uint8_t(lector.Numero());
    for (int i = 0; i < 12; ++i)
        c.Valores[i % 4] = std::uint16_t(lector.Numero()); // the third group stays
    Leer_Muestras(lector.Linea(), c.Traza);
    if (Tiene_Traza_Hold(c.Tipo)) {
        g.TrazaHold = new std::uint8_t[Puntos_Traza];
        Leer_Muestras(lector.Linea(), g.TrazaHold);
    }
}

bool Es_Marca(const AnsiString& linea) { return linea == Marca_Graficas || linea == Marca_Graficas_Antigua; }

// Builds the document; a failure leaves nothing behind.
Cabecera* Leer_Documento(Lector_Lineas& lector, int& numeroLOGs)
{
    const bool antigua = lector.Texto() == Version_Graficas_Antigua;
    numeroLOGs = lector.Cuenta(lector.Numero(), Lineas_LOG);
    std::unique_ptr<Cabecera, void (*)(Cabecera*)> doc(new Cabecera, Liberar_Documento);
    doc->FechaDescarga = lector.Texto();
    doc->HoraDescarga = lector.Texto();
    LOG** finLOGs = &doc->PrimerLOG;
    for (int i = 0; i < numeroLOGs; ++i) {
        LOG* l = *finLOGs = new LOG;
        finLOGs = &l->Siguiente;
        l->Nombre = lector.Texto();
        l->Estado = Estado_En_Documento;
        const long long n = lector.Numero();
        for (AnsiString& d : l->Descripcion)
            d = lector.Descripcion();
        l->NumeroGraficas = lector.Cuenta(n, Lineas_Grafica_Minimas);
        Grafica** finGraficas = &l->PrimeraGrafica;
        for (int j = 0; j < l->NumeroGraficas; ++j) {
            Grafica* g = *finGraficas = new Grafica;
            finGraficas = &g->Siguiente;
            Leer_Grafica(lector, *g, antigua);
        }
    }
    return doc.release();
}

} // namespace

Lectura_Graficas Interpretar_Fichero_Graficas(std::string_view bytes)
{
    Lectura_Graficas r;
    for (bool modoTexto : {false, true}) {
        Lector_Lineas lector(bytes, modoTexto);
        try {
            if (!Es_Marca(lector.Texto()))
                continue;
            r.Documento = Leer_Documento(lector, r.NumeroLOGs);
            r.Resultado = 1;
            return r;
        } catch (const Fichero_No_Valido&) {
            break; // the mark matched: a damaged file, not a text-mode copy
        }
    }
    r.NumeroLOGs = 0;
    r.Mensaje = Msg_No_Es_Fichero_Graficas;
    return r;
}

Lectura_Graficas Leer_Fichero_Graficas(const std::string& ruta)
{
    Lectura_Graficas fallo;
    fallo.Mensaje = Msg_No_Es_Fichero_Graficas;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec))
        return fallo;
    std::FILE* f = std::fopen(ruta.c_str(), "rb");
    if (!f)
        return fallo;
    std::string bytes;
    char bloque[65536];
    std::size_t n;
    while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0 && bytes.size() <= Tamano_Maximo_Fichero)
        bytes.append(bloque, n);
    const bool bien = !std::ferror(f) && bytes.size() <= Tamano_Maximo_Fichero;
    std::fclose(f);
    return bien ? Interpretar_Fichero_Graficas(bytes) : fallo;
}
