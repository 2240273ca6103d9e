// The graph download when the rest of a reply comes late: it ends with the
// graphs of a clean download or with its connection message, never with other
// data and no word. Over the emulator's pseudo-terminal; the cases take the
// link's own time-outs, some seconds each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "common/rutas.h"
#include "emulator/graph_fixture.h"
#include "emulator/meter_emulator.h"
#include "graphdata/descarga.h"
#include "graphdata/ventana_descarga.h"
#include "graphviewer/globales.h"
#include "meter/protocolo.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/seam.h"
#include "tests/emulator/cola_tardia.h"
#include "tests/graphviewer/descarga_emulada.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;

namespace {

constexpr int kRegistros = 24;

// Three LOGs; the last one's graphs have hold traces, the last record ends in block 53.
std::string Fixture_Graficas()
{
    std::ostringstream t;
    for (int i = 0; i < 16; ++i) {
        const bool hold = i >= 8;
        t << "grafica " << (i < 4 ? "L1" : i < 8 ? "L2" : "L3") << " G" << 10 + i << " tipo=" << (hold ? 2 : 1)
          << " traza=" << 20 + 7 * i << " v=" << 9000 + i << ',' << i << ',' << 600 + i << ",0";
        if (hold)
            t << " hold=" << 200 - i;
        t << '\n';
    }
    return t.str();
}

// Every LOG and graph of a download list, a graph's capture and hold trace as a digest.
std::vector<std::string> Graficas(const Cabecera* lista)
{
    std::vector<std::string> v;
    for (const LOG* l = lista ? lista->PrimerLOG : nullptr; l; l = l->Siguiente)
        for (const Grafica* g = l->PrimeraGrafica; g; g = g->Siguiente) {
            std::string bytes(reinterpret_cast<const char*>(&g->Captura), sizeof g->Captura);
            if (g->TrazaHold)
                bytes.append(reinterpret_cast<const char*>(g->TrazaHold), Puntos_Traza);
            v.push_back(l->Nombre.str() + "/" + g->Nombre.str() + " " + std::to_string(std::hash<std::string>{}(bytes)));
        }
    return v;
}

class ColaTardiaGraficas : public ::testing::Test {
protected:
    void SetUp() override { d = std::make_unique<Descarga_Emulada>(Fixture_Graficas()); }
    void TearDown() override { d.reset(); }

    // The download; its LOG choice is left with Cancel, the list stays in Descarga.
    colatardia::Resultado Descargar()
    {
        colatardia::Resultado r;
        bool eleccion = false;
        auto previo = vcl::SetDialogHandler([&](const vcl::DialogRequest& p, vcl::DialogAnswer& a) {
            if (p.Kind == vcl::DialogKind::Form) {
                eleccion = true;
                a.Result = mrCancel;
            } else {
                r.mensajes.push_back(ToUtf8(p.Text));
                a.Result = IDOK;
            }
            return true;
        });
        d->Descargar();
        d->app.Procesar();
        vcl::SetDialogHandler(std::move(previo));
        if (eleccion)
            r.datos = Graficas(Descarga);
        return r;
    }
    using Tabla = std::function<std::vector<colatardia::Caso>(int ultimo)>;
    void Casos(bool paced, const Tabla& tabla)
    {
        d->emu.ClearRequests();
        const colatardia::Resultado limpia = Descargar();
        ASSERT_TRUE(limpia.mensajes.empty()) << limpia.mensajes[0];
        ASSERT_EQ(limpia.datos.size(), 16u);
        // The block that holds the last byte of the last record.
        const int fin = Inicio_Registros + kRegistros * Bytes_Registro - 1;
        const int ultimo = Inicio_Registros + (fin - Inicio_Registros) / Bloque_Lectura * Bloque_Lectura;
        const auto casos = tabla(ultimo);
        const auto log = d->emu.Requests();
        d->emu.SetPaced(paced);
        colatardia::Recorrer(d->emu, Banco_Graficas, log, limpia, casos, ToUtf8(Mensaje(24)),
                             [this] { return Descargar(); }, [] {
                                 EXPECT_FALSE(Descargando);
                                 EXPECT_EQ(Puerto_Abierto(), -1);
                             });
    }

    std::unique_ptr<Descarga_Emulada> d;
};

} // namespace

// The map read (the record count) and a block in the middle of the records.
const colatardia::Caso Mapa = {"map", 0, 30, 10, 0};
constexpr int Bloque_Medio = Inicio_Registros + Bloque_Lectura * 20;

TEST_F(ColaTardiaGraficas, ALateTailNeverBecomesGraphsSlow)
{
    Casos(false, [](int ultimo) { return colatardia::Tabla(false, Mapa, Inicio_Registros, ultimo); });
}

TEST_F(ColaTardiaGraficas, ALateTailAtTheLinesPaceSlow)
{
    Casos(true, [](int ultimo) { return colatardia::Tabla(true, Mapa, Inicio_Registros, ultimo); });
}

TEST_F(ColaTardiaGraficas, TheSameStallOnRepliesInARowSlow)
{
    Casos(false, [](int ultimo) { return colatardia::Tabla_Paradas(Mapa, Bloque_Medio, ultimo); });
}

TEST_F(ColaTardiaGraficas, EveryReplyToABlockStallsSlow)
{
    Casos(false, [](int) { return colatardia::Tabla_Bloque_Parado(Bloque_Medio); });
}

TEST_F(ColaTardiaGraficas, CutsOnAByteByByteLineAndASlowMeterSlow)
{
    Casos(false, [](int ultimo) { return colatardia::Tabla_Cortes(Mapa, Bloque_Medio, ultimo); });
}
