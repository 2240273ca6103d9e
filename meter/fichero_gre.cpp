#include "meter/fichero_gre.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "meter/codec.h"
#include "meter/informacion_canal.h"
#include "platform/win/read_file.h"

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

// Names, kind, date and time, count and the three texts; versions before 1.002 lack the kind.
constexpr std::size_t Lineas_Minimas_Registro = 11;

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

// Line reads over the file's bytes that remember whether the file ended before a
// line it needed or held a line longer than any the format has. In text mode a
// carriage return right before a line feed is dropped, as the platform's text
// streams did.
class Lector {
public:
    Lector(std::string_view datos, bool modoTexto) : datos_(datos), modoTexto_(modoTexto) {}

    AnsiString Texto() { return AnsiString(std::string(Linea())); }
    std::int64_t Numero() { return Numero_Linea(Linea()); }
    std::uint8_t Byte() { return std::uint8_t(Numero()); }
    std::uint16_t Palabra() { return std::uint16_t(Numero()); }
    bool Truncado() const { return truncado_; }

    // The next line, decoded; valid until the next read.
    std::string_view Linea()
    {
        if (pos_ >= datos_.size()) {
            truncado_ = true;
            return {};
        }
        // Lines are a few bytes long: a plain scan beats a library search.
        const std::size_t inicio = pos_;
        std::size_t fin = inicio;
        while (fin < datos_.size() && datos_[fin] != '\n')
            ++fin;
        pos_ = fin < datos_.size() ? fin + 1 : fin;
        if (modoTexto_ && fin < datos_.size() && fin > inicio && datos_[fin - 1] == '\r')
            --fin;
        if (fin - inicio > Longitud_Maxima_Linea_Registros) {
            truncado_ = true;
            return {};
        }
        linea_.resize(fin - inicio);
        for (std::size_t i = 0; i < linea_.size(); ++i)
            linea_[i] = char((unsigned char)datos_[inicio + i] - Desplazamiento_Codec);
        return linea_;
    }
    // Line feeds left: no block can take fewer lines than it has.
    std::size_t Lineas_Restantes() const
    {
        return std::size_t(std::count(datos_.begin() + std::ptrdiff_t(pos_), datos_.end(), '\n')) + 1;
    }

private:
    std::string_view datos_;
    bool modoTexto_;
    std::size_t pos_ = 0;
    bool truncado_ = false;
    std::string linea_;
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

// The whole file read; with `guardar` false only checked, through one scratch
// register, so that a check costs no memory for the list.
Carga_Registros Leer_Registros(std::string_view datos, bool guardar)
{
    Carga_Registros carga;
    // Raw first; a file written with CR-LF line ends matches only when read again
    // with line-end translation.
    bool modoTexto = false;
    Lector marca(datos, modoTexto);
    if (!Es_Marca(marca.Texto()) || marca.Truncado()) {
        modoTexto = true;
        marca = Lector(datos, modoTexto);
        if (!Es_Marca(marca.Texto()) || marca.Truncado())
            return Fallo(std::move(carga), Mensaje_No_Se_Puede_Abrir);
    }

    Lector& l = marca;
    Version version = Version_De(l.Texto());
    std::int64_t n = l.Numero();
    if (n < 1 || n > Max_Registros_Fichero || l.Truncado())
        return Fallo(std::move(carga), Mensaje_Fichero_Erroneo);
    carga.FechaLista = l.Texto();
    carga.HoraLista = l.Texto();

    // Reserved for what the rest of the file can hold, not for what it claims.
    if (guardar)
        carga.Registros.reserve(std::min(std::size_t(n), l.Lineas_Restantes() / Lineas_Minimas_Registro));
    bool erroneo = false;
    bool unidades = false;
    Registro borrador;
    for (std::int64_t i = 0; i < n; ++i) {
        Registro& r = guardar ? carga.Registros.emplace_back() : (borrador = Registro());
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

} // namespace

Carga_Registros Interpretar_Registros(std::string_view datos)
{
    return Leer_Registros(datos, true);
}

Carga_Registros Cargar_Registros(const std::string& ruta, const std::function<void()>& si_se_puede)
{
    std::string datos;
    switch (ReadRegularFile(ruta, Tamanho_Maximo_Fichero_Registros, datos)) {
    case FileRead::Ok:
        break;
    case FileRead::TooLarge:
        return Fallo(Carga_Registros(), Mensaje_Fichero_Erroneo);
    default:
        return Fallo(Carga_Registros(), Mensaje_No_Se_Puede_Abrir);
    }
    if (si_se_puede) {
        Carga_Registros prueba = Leer_Registros(datos, false);
        if (!prueba.Cargado)
            return prueba;
        si_se_puede();
    }
    return Leer_Registros(datos, true);
}
