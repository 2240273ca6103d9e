// "Descargar DATALOGs" when the rest of a reply comes late: the download ends
// with the registers of a clean download or with its connection message, never
// with other data and no word. Over the emulator's pseudo-terminal; the cases
// take the link's own time-outs, some seconds each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "meter/memoria_datalog.h"
#include "meter/protocolo.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/seam.h"
#include "tests/emulator/cola_tardia.h"
#include "tests/ictwizard/medidor_fixture.h"

using namespace certavotest;

namespace {

// Two small LOGs and a last one of 900 outlets and 8 channels, to block 73.
std::string Fixture_Tres_LOGs()
{
    std::ostringstream t;
    t << "log A P fecha=26-03-14 hora=10:30\ncanal sintonia=0 tipo=1 frec=9425\n"
         "canal sintonia=0 tipo=5 frec=9480 w0=76\ntoma 0001 600 312\ntoma 0002 610 322\n"
         "log B P fecha=26-03-15\ncanal sintonia=0 tipo=1 frec=9425\ntoma B1 590\n"
         "log C P fecha=26-03-16\n";
    for (int c = 0; c < 8; ++c)
        t << "canal sintonia=0 tipo=1 frec=" << 9425 + 55 * c << '\n';
    for (int i = 0; i < 900; ++i) {
        t << "toma " << 1000 + i;
        for (int c = 0; c < 8; ++c)
            t << ' ' << 300 + (i * 7 + c * 31) % 500;
        t << '\n';
    }
    return t.str();
}

// A register as text, every field the download fills.
std::string Texto(const Registro& r)
{
    std::ostringstream t;
    t << r.NombreLOG << '|' << r.NombreToma << '|' << int(r.Anho) << '-' << int(r.Mes) << '-' << int(r.Dia) << ' '
      << int(r.Hora) << ':' << int(r.Minuto) << '|' << r.TipoRegistro << '|' << int(r.NumMedidas);
    for (int i = 0; i < r.NumMedidas; ++i) {
        const Medida_Medidor& m = r.Medidas[i];
        t << '|' << int(m.Sintonia) << ',' << int(m.TipoMedida) << ',' << int(m.Unidad) << ',' << m.Canal << ','
          << m.Plan << ',' << m.ValorSintonia << ',' << m.Valor << ',' << int(m.Parametros[0]) << ','
          << int(m.Parametros[1]) << ',' << int(m.Parametros[2]) << ',' << int(m.Parametros[3]);
    }
    return t.str();
}

class ColaTardia : public CertavoConMedidor {
protected:
    void SetUp() override
    {
        imagen = Imagen_Banco25(Leer_Fixture_DataLog(Fixture_Tres_LOGs()));
        Conectar(imagen);
        if (HasFatalFailure())
            return;
        v = app->Nuevo(0, 2, true);
        ASSERT_NE(v, nullptr);
    }

    colatardia::Resultado Descargar()
    {
        colatardia::Resultado r;
        auto previo = vcl::SetDialogHandler([&](const vcl::DialogRequest& p, vcl::DialogAnswer& a) {
            r.mensajes.push_back(ToUtf8(p.Text));
            a.Result = IDOK;
            return true;
        });
        v->BitBtn1Click(nullptr);
        Certavo::Procesar();
        vcl::SetDialogHandler(std::move(previo));
        for (int i = 0; i < v->NumRegistrosDescargados; ++i)
            r.datos.push_back(Texto(Registros_Medidor()[std::size_t(i)]));
        return r;
    }
    // The block of the LOG area that holds the last byte of the last LOG.
    int Bloque_Ultimo_LOG() const
    {
        int ultimo = Tamanho_Imagen_DataLogs - 1;
        while (imagen[std::size_t(ultimo)] == 0xFF)
            --ultimo;
        return Direccion_DataLogs + (ultimo - Direccion_DataLogs) / 250 * 250;
    }

    using Tabla = std::function<std::vector<colatardia::Caso>(int ultimo)>;
    void Casos(bool paced, const Tabla& tabla)
    {
        emu.ClearRequests();
        const colatardia::Resultado limpia = Descargar();
        ASSERT_TRUE(limpia.mensajes.empty()) << limpia.mensajes[0];
        ASSERT_EQ(limpia.datos.size(), 903u);
        const int ultimo = Bloque_Ultimo_LOG();
        ASSERT_GT(ultimo, Direccion_DataLogs + 250 * 70);
        const auto casos = tabla(ultimo);
        const auto log = emu.Requests();
        emu.SetPaced(paced);
        colatardia::Recorrer(emu, 25, log, limpia, casos, kvrtest::U8(u8"No se ha podido realizar la conexión"),
                             [this] { return Descargar(); });
    }

    std::vector<std::uint8_t> imagen;
    TVentanaMedidas* v = nullptr;
};

} // namespace

// The map read whose tail matters: its first, which counts the LOGs.
const colatardia::Caso Mapa = {"map", 0, 200, 100, 0};
constexpr int Bloque_Medio = Direccion_DataLogs + 250 * 30;

TEST_F(ColaTardia, ALateTailNeverBecomesRegistersSlow)
{
    Casos(false, [](int ultimo) {
        return colatardia::Tabla(false, {"map", 200, 200, 100, 0}, Direccion_DataLogs, ultimo);
    });
}

TEST_F(ColaTardia, ALateTailAtTheLinesPaceSlow)
{
    Casos(true, [](int ultimo) { return colatardia::Tabla(true, Mapa, Direccion_DataLogs, ultimo); });
}

TEST_F(ColaTardia, TheSameStallOnRepliesInARowSlow)
{
    Casos(false, [](int ultimo) { return colatardia::Tabla_Paradas(Mapa, Bloque_Medio, ultimo); });
}

TEST_F(ColaTardia, EveryReplyToABlockStallsSlow)
{
    Casos(false, [](int) { return colatardia::Tabla_Bloque_Parado(Bloque_Medio); });
}

TEST_F(ColaTardia, CutsOnAByteByByteLineAndASlowMeterSlow)
{
    Casos(false, [](int ultimo) { return colatardia::Tabla_Cortes(Mapa, Bloque_Medio, ultimo); });
}
