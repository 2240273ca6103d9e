#include "meter/fichero_gre.h"

#include <cstdint>

#include "meter/codec.h"
#include "meter/informacion_canal.h"

const char* const Marca_Fichero_Registros = "Halvik_LOG_1";
const char* const Marca_Fichero_Registros_Antigua = "Halvik_LOG";
const char* const Version_Fichero_Registros = "1.002";

const char* const Mensaje_No_Se_Puede_Abrir = "No se puede abrir el fichero";
const char* const Mensaje_Fichero_Erroneo = "Fichero erróneo";
const char* const Mensaje_Unidades_Convertidas =
    "En algunos de sus DATA LOGs hay medidas en unidades diferentes de dBuV.\n"
    "Para su comodidad, la aplicación las convertirá a dBuV de manera automática";

namespace {

enum class Version { V1000, V1001, V1002 };

Version Version_De(const AnsiString& texto)
{
    if (texto == "1.000")
        return Version::V1000;
    if (texto == "1.002")
        return Version::V1002;
    return Version::V1001; // "1.001" and any unknown text
}

bool Es_Marca(const AnsiString& linea)
{
    return linea == Marca_Fichero_Registros || linea == Marca_Fichero_Registros_Antigua;
}

// Closes the file on every way out.
struct Fichero_Abierto {
    FicheroCodificado f;
    ~Fichero_Abierto() { Cerrar_Fichero(f); }
};

// Line reads that remember whether the file ended before a line it needed.
class Lector {
public:
    explicit Lector(FicheroCodificado& f) : f_(f) {}

    AnsiString Texto()
    {
        AnsiString linea;
        if (!Leer_Linea_Codificada(f_, linea))
            truncado_ = true;
        return linea;
    }
    std::int64_t Numero() { return Numero_Linea(Texto()); }
    std::uint8_t Byte() { return std::uint8_t(Numero()); }
    std::uint16_t Palabra() { return std::uint16_t(Numero()); }
    bool Truncado() const { return truncado_; }

private:
    FicheroCodificado& f_;
    bool truncado_ = false;
};

// Stores a date or time byte; one out of range becomes '?' and marks the file bad.
void Fecha(Lector& l, std::uint8_t& campo, bool (*valido)(std::uint8_t), bool& erroneo)
{
    campo = l.Byte();
    if (valido && !valido(campo)) {
        campo = '?';
        erroneo = true;
    }
}

std::uint8_t Unidad_Valida(std::uint16_t w) { return w <= 3 ? std::uint8_t(w) : 0; }

void Leer_Medida(Lector& l, Version version, Medida_Medidor& m, bool& unidades)
{
    m.Sintonia = l.Byte();
    m.Color = version == Version::V1002 ? std::int32_t(l.Numero()) : Color_Blanco;
    m.TipoMedida = l.Byte();
    m.ValorSintonia = l.Palabra();
    AnsiString m5 = l.Texto();
    AnsiString m6 = l.Texto();
    if (m.TipoSintonia() >= Sintonia_Canal_Terrestre) {
        if (version == Version::V1000) {
            Informacion_Canal info = Obtener_Informacion_Canal(
                m.Sintonia, std::uint8_t(Numero_Linea(m6)), std::uint8_t(Numero_Linea(m5)));
            Copiar_Campo(m.Plan, info.Plan);
            Copiar_Campo(m.Canal, info.Canal);
        } else {
            Copiar_Campo(m.Canal, m5);
            Copiar_Campo(m.Plan, m6);
        }
    }
    m.Valor = l.Palabra();

    // The parameter lines restate the four bytes in several layouts; each
    // overwrites its bytes, and two early ones carry the level's unit.
    m.Poner_W0(l.Palabra());                               // h1
    m.Poner_W0(l.Palabra());                               // h2
    if (m.TipoMedida == 1 || m.TipoMedida == 8)
        m.Unidad = Unidad_Valida(m.W0());
    m.Poner_W0(l.Palabra());                               // h3
    m.Poner_W1(l.Palabra());                               // h4
    if (m.TipoMedida == 5)
        m.Unidad = Unidad_Valida(m.W1());
    if (m.Unidad != 0) {
        m.Unidad = 0;
        unidades = true;
    }
    m.Poner_W0(l.Palabra());                               // h5
    m.Parametros[2] = l.Byte();                            // h6
    m.Parametros[3] = l.Byte();                            // h7
    m.Parametros[0] = l.Byte();                            // h8
    m.Parametros[1] = l.Byte();                            // h9
    m.Parametros[2] = l.Byte();                            // h10
    m.Parametros[3] = l.Byte();                            // h11
    m.Poner_W0(l.Palabra());                               // h12
    m.Parametros[2] = l.Byte();                            // h13
    m.Parametros[3] = l.Byte();                            // h14
}

// One register block; false when the file is out of step (a count above 255).
bool Leer_Registro(Lector& l, Version version, Registro& r, bool& erroneo, bool& unidades)
{
    Copiar_Campo(r.NombreLOG, l.Texto());
    Copiar_Campo(r.NombreToma, l.Texto());
    r.TipoRegistro = version == Version::V1002 ? std::int32_t(l.Numero()) : Registro_Normal;
    Fecha(l, r.Anho, nullptr, erroneo);
    Fecha(l, r.Mes, Mes_Valido, erroneo);
    Fecha(l, r.Dia, Dia_Valido, erroneo);
    Fecha(l, r.Hora, Hora_Valida, erroneo);
    Fecha(l, r.Minuto, Minuto_Valido, erroneo);
    std::int64_t medidas = l.Numero();
    if (medidas < 0 || medidas > Max_Medidas_Usadas)
        return false;
    r.NumMedidas = std::uint8_t(medidas);
    for (int i = 0; i < r.NumMedidas && !l.Truncado(); ++i)
        Leer_Medida(l, version, r.Medidas[i], unidades);
    for (AnsiString& t : r.Textos) {
        t = l.Texto();
        if (t.IsEmpty())
            t = "0";
    }
    return true;
}

Carga_Registros Fallo(Carga_Registros c, const char* mensaje)
{
    c.Cargado = false;
    c.Registros.clear();
    c.Mensaje = mensaje;
    return c;
}

} // namespace

Carga_Registros Cargar_Registros(const std::string& ruta)
{
    Carga_Registros carga;
    Fichero_Abierto fichero;
    FicheroCodificado& f = fichero.f;

    // Raw first; a file written with CR-LF line ends matches only when read again
    // with line-end translation.
    bool marca = Abrir_Fichero_Lectura(f, ruta, false) && Es_Marca(Leer_Linea_Codificada(f));
    if (!marca)
        marca = Abrir_Fichero_Lectura(f, ruta, true) && Es_Marca(Leer_Linea_Codificada(f));
    if (!marca)
        return Fallo(std::move(carga), Mensaje_No_Se_Puede_Abrir);

    Lector l(f);
    Version version = Version_De(l.Texto());
    std::int64_t n = l.Numero();
    if (n < 1 || n > Max_Registros_Fichero || l.Truncado())
        return Fallo(std::move(carga), Mensaje_Fichero_Erroneo);
    carga.FechaLista = l.Texto();
    carga.HoraLista = l.Texto();

    // Reserved, not built: a file that ends early costs no more than it holds.
    carga.Registros.reserve(std::size_t(n));
    bool erroneo = false;
    bool unidades = false;
    for (std::int64_t i = 0; i < n; ++i) {
        Registro& r = carga.Registros.emplace_back();
        if (!Leer_Registro(l, version, r, erroneo, unidades) || l.Truncado())
            return Fallo(std::move(carga), Mensaje_Fichero_Erroneo);
    }
    if (erroneo)
        return Fallo(std::move(carga), Mensaje_Fichero_Erroneo);
    carga.Cargado = true;
    if (unidades)
        carga.Mensaje = Mensaje_Unidades_Convertidas;
    return carga;
}
