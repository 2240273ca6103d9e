/*
 * Reads the meter's logger memory into an image and unpacks its LOGs into registers.
 * Convertir_DataLogs walks the image once: for each LOG it copies the header, channel entries and
 * outlets into shared working tables, looks the channels up, and makes one register per outlet.
 * The table-set flags must be settled before that, as they change the plan numbers. The working
 * tables are global to this code, so two conversions must not run at once. Colorear_Registros is a
 * separate pass over finished registers.
 */
#include "meter/memoria_datalog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "meter/codec.h"
#include "meter/informacion_canal.h"
#include "meter/juego_tablas.h"
#include "meter/protocolo.h"
#include "meter/vber.h"

// Indexed by logger address, so LOG data starts at Direccion_DataLogs; Leer_Imagen_DataLogs does
// not fill the bytes before it.
std::uint8_t Imagen_Memoria_DataLogs[Tamanho_Imagen_DataLogs];
int Numero_DataLogs = 0;

namespace {

// Four name bytes and one 16-bit value per channel, at the largest channel count.
constexpr int Tamanho_Toma_DataLog = 4 + 2 * Max_Canales_DataLog;
// Must stay even, since reads are unpacked by words, and below 256, since the length is passed as
// one byte.
constexpr int Bloque_Lectura = 250;
constexpr int Intentos_Lectura = 10; // Leer_Memoria_Medidor's result for a read that failed

// Working tables of the LOG being converted; fixed, nothing is allocated per register.
std::uint8_t Cabecera_DataLog[Tamanho_Cabecera_DataLog];
// In an entry, byte 0 is the tuning, byte 1 the measurement type, bytes 2 and 3 a tuning value or
// a channel index and plan number, and bytes 4 to 7 the parameters.
std::uint8_t Canales_DataLog[Max_Canales_DataLog][Tamanho_Canal_DataLog];
std::uint8_t Tomas_DataLog[Max_Tomas_DataLog][Tamanho_Toma_DataLog];
// The lookup of each channel entry, made once for all the LOG's outlets.
Informacion_Canal Info_Canales_DataLog[Max_Canales_DataLog];

std::uint16_t Palabra(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// The two types that get a calculated vBER slot right after them.
bool Es_BER(int tipo) { return tipo == 10 || tipo == 12; }

// Name fields are text up to their first zero byte, within their 8 bytes.
AnsiString Campo_Nombre(const std::uint8_t* p, int tamanho)
{
    int n = 0;
    while (n < tamanho && p[n] != 0)
        ++n;
    return AnsiString(reinterpret_cast<const char*>(p), n);
}

// Rows by LOG name; `fila` finds a name's row.
void Contar_Fila(std::vector<Fila_DataLog>& filas, std::map<std::string, std::size_t>& fila, const Registro& r)
{
    AnsiString nombre = Texto_Campo(r.NombreLOG);
    // Inserts the next row number only for a new name, so rows keep the order in which names first
    // appear.
    auto [p, nueva] = fila.try_emplace(nombre.str(), filas.size());
    // The macro mark comes from the first register of the name.
    if (nueva)
        filas.push_back({nombre, 1, r.TipoRegistro == Registro_Macro});
    else
        ++filas[p->second].NumTomas;
}

// Fills one slot from a channel entry and the outlet's value for it.
void Llenar_Medida(Medida_Medidor& m, const std::uint8_t* e, const Informacion_Canal& info, std::uint16_t valor,
                   bool& unidades)
{
    m.Sintonia = e[0];
    m.TipoMedida = e[1];
    // Kinds 0 and 1 are tuned by frequency and carry the value itself; the other two carry channel
    // references.
    if (m.TipoSintonia() <= Sintonia_Frecuencia_Satelite) {
        m.ValorSintonia = Palabra(e + 2);
    } else {
        // The fraction is dropped; satellite channels and unknown ones store 0, as the lookup
        // gives no frequency for them.
        m.ValorSintonia = std::uint16_t(std::int64_t(info.Frecuencia));
        Copiar_Campo(m.Plan, info.Plan);
        Copiar_Campo(m.Canal, info.Canal);
    }
    // Raised but not cleared here, so one such slot marks the whole conversion.
    if (Unidad_Canal_DataLog(e) != 0)
        unidades = true;
    m.Unidad = 0;
    std::memcpy(m.Parametros, e + 4, 4);
    m.Valor = valor;
}

// Builds the register of outlet t of the LOG in the working tables. False when
// its date is impossible and it is dropped.
bool Construir_Registro(Registro& r, int t, int canales, Conversion_DataLogs& c)
{
    // The element may still hold a register from an earlier use of the array.
    r = Registro();
    const std::uint8_t* cab = Cabecera_DataLog;
    // The field at byte 8 goes first: "B" there and "A" at byte 0 give "B A".
    AnsiString nombre = Campo_Nombre(cab + 8, 8) + " " + Campo_Nombre(cab, 8);
    Copiar_Campo(r.NombreLOG, nombre);
    // An empty field at byte 0 is what marks a macro.
    r.TipoRegistro = cab[0] == 0 ? Registro_Macro : Registro_Normal;
    Copiar_Campo(r.NombreToma, Campo_Nombre(Tomas_DataLog[t], 4));
    r.Anho = cab[16];
    r.Mes = cab[17];
    r.Dia = cab[18];
    r.Hora = cab[19];
    r.Minuto = cab[20];
    if (!Mes_Valido(r.Mes) || !Dia_Valido(r.Dia) || !Hora_Valida(r.Hora) || !Minuto_Valido(r.Minuto))
        return false;

    // NumMedidas counts at most 255: slots beyond it, vBER ones included, are
    // left out and the data counts as corrupt.
    int j = 0;
    for (int k = 0; k < canales; ++k) {
        std::uint8_t* e = Canales_DataLog[k];
        // In registers 20 and 21 mean the calculated vBER slots, so the meter's own 20 and 21 move
        // to 30 and 31. This changes the shared table, but later outlets find the new numbers and
        // leave them alone.
        if (e[1] == 20)
            e[1] = 30;
        else if (e[1] == 21)
            e[1] = 31;
        if (j >= Max_Medidas_Usadas) {
            c.DatosCorruptos = true;
            break;
        }
        Medida_Medidor& m = r.Medidas[j];
        Llenar_Medida(m, e, Info_Canales_DataLog[k], Palabra(Tomas_DataLog[t] + 4 + 2 * k), c.UnidadesConvertidas);
        ++j;
        if (Es_BER(m.TipoMedida)) {
            if (j >= Max_Medidas_Usadas) {
                c.DatosCorruptos = true;
                // The BER slot itself is kept without its vBER; if channels remain, the next turn
                // ends the loop.
                continue;
            }
            Medida_Medidor& v = r.Medidas[j];
            // Copies tuning, names and parameters, then replaces value and type. Channels of types
            // 1, 10 and 12 thus give slots 1, 10, 20, 12, 21 and a count of 5.
            v = m;
            v.Valor = std::uint16_t(Calculo_vBER(m.Valor, m.TipoMedida));
            v.TipoMedida = m.TipoMedida == 10 ? 20 : 21;
            ++j;
        }
    }
    r.NumMedidas = std::uint8_t(j);
    return true;
}

} // namespace

int Unidad_Canal_DataLog(const std::uint8_t* e)
{
    int unidad = 0;
    switch (e[1]) {
    case 1:
    case 8:
    case 15:
        unidad = Palabra(e + 4);
        break;
    case 5:
        // With bit 2 of the tuning byte set, the unit is in bits 3 and 4: 0x14 gives 2. Otherwise
        // it is the word at byte 6.
        if (e[0] & 0x04)
            return (e[0] >> 3) & 3;
        unidad = Palabra(e + 6);
        break;
    default:
        return 0;
    }
    // A word above 3 is no unit code and counts as 0.
    return unidad <= 3 ? unidad : 0;
}

void Copiar_Imagen_Memoria(int direccion, std::uint16_t* palabras, int, int bytes)
{
    // The address is rounded down and the length up to whole words: address 5 with 3 bytes gives
    // the words at 4 and 6. Words outside the image read as 0.
    int inicio = direccion & ~1;
    int n = (bytes + 1) / 2;
    for (int i = 0; i < n; ++i) {
        int a = inicio + 2 * i;
        palabras[i] = a >= 0 && a + 1 < Tamanho_Imagen_DataLogs ? Palabra(Imagen_Memoria_DataLogs + a) : 0;
    }
}

// A cleared bit in the map stands for one LOG: 0xFFFE counts as 1.
int Contar_Bits_Cero(const std::uint16_t* mapa, int palabras)
{
    int n = 0;
    for (int i = 0; i < palabras; ++i)
        for (int b = 0; b < 16; ++b)
            if (!(mapa[i] & (1u << b)))
                ++n;
    return n;
}

std::optional<std::uint16_t> Leer_Marca_Registrador()
{
    std::uint16_t marca = 0;
    // A failed read gives no value, which callers can tell apart from a mark of 0.
    if (Leer_Memoria_Medidor(0, &marca, Banco_DataLogs, 2) >= Intentos_Lectura)
        return std::nullopt;
    return marca;
}

std::optional<int> Contar_DataLogs()
{
    // Eight reads of 100 words; the last one reaches 50 words past the map.
    std::uint16_t mapa[8 * 100];
    for (int i = 0; i < 8; ++i)
        if (Leer_Memoria_Medidor(std::uint16_t(200 * i), mapa + 100 * i, Banco_DataLogs, 200) >= Intentos_Lectura)
            return std::nullopt;
    // The surplus words of the last read are left out, as their zero bits would be counted as
    // LOGs.
    return Contar_Bits_Cero(mapa, Palabras_Mapa_DataLogs);
}

bool Leer_Imagen_DataLogs(const std::function<void()>& antes_de_bloque)
{
    std::uint16_t palabras[Bloque_Lectura / 2];
    for (int dir = Direccion_DataLogs; dir < Tamanho_Imagen_DataLogs; dir += Bloque_Lectura) {
        // The last block is shortened to end exactly at the end of the image.
        const int bytes = std::min(Bloque_Lectura, Tamanho_Imagen_DataLogs - dir);
        if (antes_de_bloque)
            antes_de_bloque();
        // Blocks stored before a failure stay in the image, so after false it mixes new and old
        // contents.
        if (Leer_Memoria_Medidor(std::uint16_t(dir), palabras, Banco_DataLogs, std::uint8_t(bytes)) >= Intentos_Lectura)
            return false;
        for (int i = 0; i < bytes / 2; ++i) {
            Imagen_Memoria_DataLogs[dir + 2 * i] = std::uint8_t(palabras[i] & 0xFF);
            Imagen_Memoria_DataLogs[dir + 2 * i + 1] = std::uint8_t(palabras[i] >> 8);
        }
    }
    return true;
}

Conversion_DataLogs Convertir_DataLogs(const std::uint8_t* imagen, int numero_logs,
                                       std::vector<Registro>& registros,
                                       const std::function<void()>& paso)
{
    Conversion_DataLogs c;
    auto avanzar = [&] {
        if (paso)
            paso();
    };
    const int capacidad = Capacidad_Registros_Medidor;
    std::map<std::string, std::size_t> filas;
    // However the conversion ends, the array holds just the registers it made.
    struct Ajuste {
        std::vector<Registro>& r;
        // A reference, so the destructor sees the final count on each way out, the early return
        // included.
        const int& n;
        ~Ajuste() { r.resize(std::size_t(n)); }
    } ajuste{registros, c.NumRegistros};
    int dir = Direccion_DataLogs;
    for (int log = 0; log < numero_logs; ++log) {
        if (dir + Tamanho_Cabecera_DataLog > Tamanho_Imagen_DataLogs) {
            c.DatosCorruptos = true;
            break;
        }
        std::memcpy(Cabecera_DataLog, imagen + dir, Tamanho_Cabecera_DataLog);
        avanzar();
        const int canales = Cabecera_DataLog[21];
        const int tomas = Palabra(Cabecera_DataLog + 22);
        // Records are packed to the LOG's own channel count: 3 channels take 10 bytes.
        const int tamanho_toma = 4 + 2 * canales;
        // What follows a refused header is no LOG to trust, so the reading ends.
        if (tomas > Max_Tomas_DataLog
            || dir + Tamanho_Cabecera_DataLog + Tamanho_Canal_DataLog * canales + tomas * tamanho_toma
                   > Tamanho_Imagen_DataLogs) {
            c.DatosCorruptos = true;
            break;
        }
        dir += Tamanho_Cabecera_DataLog;

        for (int k = 0; k < canales; ++k) {
            std::uint8_t* e = Canales_DataLog[k];
            std::memcpy(e, imagen + dir, Tamanho_Canal_DataLog);
            // Byte 3 is a plan or band number only in the channel kinds; in the others it is half
            // of the tuning value and must not be shifted. Number 5 becomes 105 or 205. Set 400 is
            // not added here; the lookup passes that flag on itself.
            if ((e[0] & 3) >= Sintonia_Canal_Terrestre) {
                if (Usar_Juego_100)
                    e[3] = std::uint8_t(e[3] + 100);
                else if (Usar_Juego_200)
                    e[3] = std::uint8_t(e[3] + 200);
            }
            Info_Canales_DataLog[k] = Obtener_Informacion_Canal(e[0], e[3], e[2]);
            dir += Tamanho_Canal_DataLog;
            avanzar();
        }
        for (int t = 0; t < tomas; ++t) {
            std::memcpy(Tomas_DataLog[t], imagen + dir, std::size_t(tamanho_toma));
            // Clears what a longer record of an earlier LOG left behind.
            std::memset(Tomas_DataLog[t] + tamanho_toma, 0, std::size_t(Tamanho_Toma_DataLog - tamanho_toma));
            dir += tamanho_toma;
            avanzar();
        }

        // Runs after the outlets are copied, and works from the tables alone.
        for (int t = 0; t < tomas; ++t) {
            if (c.NumRegistros >= capacidad) {
                c.DatosCorruptos = true;
                // A full array ends the whole conversion, keeping the registers made so far.
                return c;
            }
            if (registros.size() <= std::size_t(c.NumRegistros))
                registros.emplace_back();
            Registro& r = registros[std::size_t(c.NumRegistros)];
            if (!Construir_Registro(r, t, canales, c)) {
                c.DatosCorruptos = true;
                // The count does not move, so the next outlet reuses this element.
                r = Registro();
                continue;
            }
            ++c.NumRegistros;
            Contar_Fila(c.Filas, filas, r);
        }
    }
    return c;
}

void Colorear_Registros(std::vector<Registro>& registros, int numero)
{
    // Carries on from one macro to the next, so a macro may start with either colour; normal
    // registers do not change it.
    std::int32_t color = Color_Blanco;
    for (int i = 0; i < numero && i < int(registros.size()); ++i) {
        Registro& r = registros[std::size_t(i)];
        if (r.TipoRegistro != Registro_Macro) {
            for (int s = 0; s < r.NumMedidas; ++s)
                r.Medidas[s].Color = Color_Blanco;
            continue;
        }
        for (int m = 0; m < r.NumMedidas;) {
            const Medida_Medidor& a = r.Medidas[m];
            int grupo;
            // These types open a group of three slots. For other types the group is three when the
            // next slot has the same channel text, and two when it differs.
            if (a.TipoMedida == 1 || a.TipoMedida == 8 || a.TipoMedida == 2 || a.TipoMedida == 3)
                grupo = 3;
            else
                grupo = Texto_Campo(std::as_const(r).Medidas[m + 1].Canal) == Texto_Campo(a.Canal) ? 3 : 2;
            // The last group may reach past the used slots, so it is cut at NumMedidas.
            for (int s = m; s < m + grupo && s < r.NumMedidas; ++s)
                r.Medidas[s].Color = color;
            color = color == Color_Blanco ? Color_Macro : Color_Blanco;
            m += grupo;
        }
    }
}
