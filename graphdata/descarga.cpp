/*
 * Reads the graphs stored in a meter and turns them into a list of LOGs with their graphs. Bank 28
 * is counted from its occupancy bits and copied block by block into an image. The analysis then
 * works on that image alone, so it runs without a meter. It walks the fixed-size records in order,
 * drops those with an impossible date and files each graph under its LOG name, with LOGs and
 * graphs kept sorted by name. Helpers ask the meter for its family and choose the table set
 * through the shared Usar_Juego flags.
 */
#include "graphdata/descarga.h"

#include <algorithm>
#include <cstring>

#include "graphdata/plan_canal.h"
#include "meter/codec.h"
#include "meter/identificacion.h"
#include "meter/juego_tablas.h"
#include "meter/protocolo.h"

Cabecera* Descarga = nullptr;
AnsiString FechaDescarga, HoraDescarga;

namespace {

// A name field read up to its first zero byte, never beyond the field.
AnsiString Nombre_Campo(const char* campo, std::size_t ancho)
{
    return AnsiString(std::string(campo, strnlen(campo, ancho)).c_str());
}

// The year takes no part in the check. A false result makes Analizar_Graficas skip the record and
// mark the download as corrupt.
bool Fecha_Valida(const Registro_Grafica_Medidor& r)
{
    const int mes = Convertir_BCD(r.Mes), dia = Convertir_BCD(r.Dia);
    return mes >= 1 && mes <= 12 && dia >= 1 && dia <= 31 && Convertir_BCD(r.Hora) <= 23
           && Convertir_BCD(r.Minuto) <= 59;
}

Grafica* Grafica_De_Registro(const Registro_Grafica_Medidor& r)
{
    auto* g = new Grafica;
    g->Nombre = Nombre_Campo(r.NombreGrafica, sizeof r.NombreGrafica);
    // The view switch starts empty: a graph named "SCR" is no SCR capture.
    g->Vista = "";
    Captura_Grafica& c = g->Captura;
    c.Tipo = r.Tipo;
    c.Filtro = r.Filtro;
    c.Span = r.Span;
    c.Unidad = r.Unidad;
    c.Reservado = r.Reservado;
    c.Sintonia = r.Sintonia;
    c.NivelReferencia = r.NivelReferencia;
    c.TipoMedida = r.TipoMedida;
    c.Minuto = r.Minuto, c.Hora = r.Hora, c.Dia = r.Dia, c.Mes = r.Mes, c.Anho = r.Anho;
    std::memcpy(c.Valores, r.Valores, sizeof c.Valores);
    std::memcpy(c.Traza, r.Traza, sizeof c.Traza);
    // The capture gets the plan and channel as text, because the record's two indexes are not
    // carried over to the graph.
    const Trazeo::Informacion_Canal info = Busca_Plan_y_Canal(r.Tipo, r.IndicePlan, r.IndiceCanal);
    Copiar_Campo_Texto(c.Plan, info.Plan);
    Copiar_Campo_Texto(c.Canal, info.Canal);
    g->PosicionMarcador = 256;
    g->Estado = Estado_No_Elegido;
    return g;
}

// The count starts at 1 because `g` is already linked here; Poner_En_LOG must not be called for
// that same graph.
LOG* Nuevo_LOG(const AnsiString& nombre, Grafica* g)
{
    auto* log = new LOG;
    log->Nombre = nombre;
    log->Reservado = nombre;
    log->Estado = Estado_No_Elegido;
    for (AnsiString& d : log->Descripcion)
        d = "\n";
    log->NumeroGraficas = 1;
    log->PrimeraGrafica = g;
    return log;
}

// Keeps the chain sorted by name and accepts repeated names. A graph named like the first goes
// right after it, so three equal names arriving as 1, 2, 3 end up as 1, 3, 2.
void Poner_En_LOG(LOG& log, Grafica* g)
{
    ++log.NumeroGraficas;
    if (!log.PrimeraGrafica || g->Nombre < log.PrimeraGrafica->Nombre) {
        g->Siguiente = log.PrimeraGrafica;
        log.PrimeraGrafica = g;
        return;
    }
    Grafica* x = log.PrimeraGrafica;
    while (x->Siguiente && x->Siguiente->Nombre < g->Nombre)
        x = x->Siguiente;
    g->Siguiente = x->Siguiente;
    x->Siguiente = g;
}

} // namespace

// Only the first byte of `buffer` is ever sent, and the length has five bits, so 31 at most. The
// family query (address 0x3E, mode 0, sending, length 1) gives 0x3E, 0xBF and 0x42 as its last
// three bytes.
bool Transaccion_Bus_Medidor(std::uint8_t direccion, std::uint8_t* buffer, int capacidad, std::uint8_t modo,
                             bool enviar, std::uint8_t longitud)
{
    // Status and count bytes, then the counted bytes; status not used. A reply
    // to a repeated request is the only check of it.
    const Peticion_Medidor p = {{0x01, Banco_Bus, std::uint8_t((direccion & 0x7F) | ((modo & 1) << 7)),
                                 std::uint8_t(enviar && buffer ? buffer[0] : 0),
                                 std::uint8_t(((modo >> 1) & 1) | (enviar ? 0x40 : 0) | ((longitud & 0x1F) << 1))},
                                0, 1};
    std::vector<std::uint8_t> r;
    if (Pedir_Medidor(p, p, r) >= Intentos_Medidor)
        return false;
    // Bytes beyond `capacidad` are dropped, and a short reply leaves the rest of `buffer` as the
    // caller filled it.
    for (std::size_t i = 2; buffer && i < r.size() && int(i - 2) < capacidad; ++i)
        buffer[i - 2] = r[i];
    return true;
}

// The buffer serves both ways: 0xBF goes out, then the reply overwrites it, and bit 3 of the
// second data byte decides the family. An empty text means the meter did not answer.
AnsiString Leer_Familia_Medidor()
{
    std::uint8_t datos[2] = {0xBF, 0};
    if (!Transaccion_Bus_Medidor(0x3E, datos, 2, 0, true, 1))
        return "";
    return (datos[1] & 0x08) ? "KVR" : "PANDEX";
}

std::uint16_t Leer_Marca_Graficas(int* fallos)
{
    std::uint16_t palabra = 0;
    const int f = Leer_Memoria_Medidor(0, &palabra, Banco_Graficas, 2);
    if (fallos)
        *fallos = f;
    return palabra;
}

// A clear bit counts as one stored record, hold records included. With a first byte of 0xFC and
// the other 29 at 0xFF the result is 2; the maximum is 240.
int Contar_Bits_Libres(const std::uint8_t* treinta)
{
    int n = 0;
    for (int i = 0; i < 30; ++i)
        for (int b = 0; b < 8; ++b)
            n += !((treinta[i] >> b) & 1);
    return n;
}

// Check `fallos` before using the count: words still zero after a failed read would count as 240
// records.
int Contar_Graficas(int* fallos)
{
    std::uint16_t palabras[15] = {};
    const int f = Leer_Memoria_Medidor(0, palabras, Banco_Graficas, 30);
    if (fallos)
        *fallos = f;
    std::uint8_t bytes[30];
    std::memcpy(bytes, palabras, sizeof bytes);
    return Contar_Bits_Libres(bytes);
}

// Bytes before Inicio_Registros stay zero, so the record count has to come from Contar_Graficas
// and not from this image. On false the image is only partly filled.
bool Leer_Banco_Graficas(std::vector<std::uint8_t>& imagen, const std::function<void()>& avance)
{
    imagen.assign(Bytes_Banco_Graficas, 0);
    std::uint16_t palabras[Bloque_Lectura / 2];
    for (int direccion = Inicio_Registros; direccion < Bytes_Banco_Graficas; direccion += Bloque_Lectura) {
        const int bytes = std::min(Bloque_Lectura, Bytes_Banco_Graficas - direccion);
        if (Leer_Memoria_Medidor(std::uint16_t(direccion), palabras, Banco_Graficas, std::uint8_t(bytes))
            >= Fallos_Lectura)
            return false;
        std::memcpy(imagen.data() + direccion, palabras, std::size_t(bytes));
        if (avance)
            avance();
    }
    return true;
}

// Clears the three flags first, so a refused model leaves none set and an accepted one at most
// one.
bool Elegir_Juego_Graficas(const AnsiString& familia, const AnsiString& modelo, const AnsiString& version)
{
    Usar_Juego_100 = Usar_Juego_200 = Usar_Juego_400 = false;
    if (familia == "PANDEX")
        return modelo == "ZELIO" || modelo == "ZELIOW";
    if (familia != "KVR" || (modelo != "KVR 52" && modelo != "KVR 66"))
        return false;
    if (modelo == "KVR 66" && Version_Minima(version, 20100006)) {
        Usar_Juego_400 = true;
        return true;
    }
    // AnsiString counts from 1, so this looks at the third character, as in "1.6"; the length test
    // must come first. It also has to precede the minimum-version test below, which could
    // otherwise pick set 200.
    if (modelo == "KVR 52" && version.Length() >= 3 && version[3] == '6') {
        Usar_Juego_100 = true;
        return true;
    }
    if (modelo == "KVR 52" && !Version_Minima(version, 20800002))
        Usar_Juego_200 = true;
    return true;
}

void Insertar_Grafica(Cabecera& lista, const AnsiString& nombre, Grafica* g)
{
    if (!lista.PrimerLOG) {
        lista.PrimerLOG = Nuevo_LOG(nombre, g);
        return;
    }
    if (nombre < lista.PrimerLOG->Nombre) {
        LOG* nuevo = Nuevo_LOG(nombre, g);
        nuevo->Siguiente = lista.PrimerLOG;
        lista.PrimerLOG = nuevo;
        return;
    }
    LOG* x = lista.PrimerLOG;
    // Stops at the equal name or at the last smaller one: with LOGs A and C, inserting B stops at
    // A and links B between them.
    while (x->Nombre != nombre && x->Siguiente && !(nombre < x->Siguiente->Nombre))
        x = x->Siguiente;
    if (x->Nombre == nombre) {
        Poner_En_LOG(*x, g);
        return;
    }
    LOG* nuevo = Nuevo_LOG(nombre, g);
    nuevo->Siguiente = x->Siguiente;
    x->Siguiente = nuevo;
}

// `n` counts records, not graphs: with n = 3, a graph with hold uses two and leaves one more to
// read. The caller owns the returned list and frees it with Liberar_Documento.
Analisis_Graficas Analizar_Graficas(const std::vector<std::uint8_t>& imagen, int n,
                                    const std::function<void()>& avance)
{
    Analisis_Graficas a;
    a.Lista = new Cabecera;
    std::size_t direccion = Inicio_Registros;
    auto siguiente = [&](Registro_Grafica_Medidor& r) {
        // A record that does not fit whole ends the reading, so an `n` too large for the image
        // never reads past its end.
        if (direccion + Bytes_Registro > imagen.size())
            return false;
        std::memcpy(&r, imagen.data() + direccion, Bytes_Registro);
        direccion += Bytes_Registro;
        return true;
    };
    for (int k = 0; k < n; ++k) {
        if (avance)
            avance();
        Registro_Grafica_Medidor r;
        if (!siguiente(r))
            break;
        const bool conHold = Tiene_Traza_Hold(r.Tipo);
        if (!Fecha_Valida(r)) {
            // The skipped graph's own hold record goes with it.
            a.Corruptos = true;
            if (conHold) {
                Registro_Grafica_Medidor hold;
                siguiente(hold);
                ++k;
            }
            continue;
        }
        Grafica* g = Grafica_De_Registro(r);
        if (conHold) {
            Registro_Grafica_Medidor hold;
            // When the image ends before the hold record, the graph is still kept, without a hold
            // trace.
            if (siguiente(hold)) {
                g->TrazaHold = new std::uint8_t[Puntos_Traza];
                std::memcpy(g->TrazaHold, hold.Traza, Puntos_Traza);
            }
            ++k;
        }
        Insertar_Grafica(*a.Lista, Nombre_Campo(r.NombreLOG, sizeof r.NombreLOG), g);
    }
    return a;
}
