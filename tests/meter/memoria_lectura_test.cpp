// Reading bank 25 over the meter link, against the emulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "emulator/datalog_fixture.h"
#include "emulator/meter_emulator.h"
#include "meter/memoria_datalog.h"
#include "meter/protocolo.h"
#include "meter/vber.h"
#include "tables/tablas_referencia.h"

namespace {

const std::string Fixtures = KVR_SOURCE_DIR "/tests/fixtures/datalog/";

class LecturaDataLogs : public ::testing::Test {
protected:
    // The emulator has to be running before its terminal path can be published in KVR_COM5, the
    // variable behind port number 5.
    void SetUp() override
    {
        Crear_Tablas_Referencia(Revision_Tablas::Certavo);
        Rellenar_Tabla_vBER();
        emu_.SetPaced(false);
        std::string error;
        ASSERT_TRUE(emu_.Start(&error)) << error;
        setenv("KVR_COM5", emu_.PtyPath().c_str(), 1);
        NumeroPuerto = 5;
        // Turns the port notice into a test failure.
        Aviso_Puerto_No_Disponible = [] { ADD_FAILURE() << "port not available"; };
    }
    void TearDown() override
    {
        // Closes the link while the emulator still exists, as emu_ is destroyed only after
        // TearDown.
        Desconectar_Medidor();
        Aviso_Puerto_No_Disponible = nullptr;
        unsetenv("KVR_COM5");
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on. Clearing
    // the requests drops the connection traffic, so a test's own reads start at index 0.
    void Abrir()
    {
        ASSERT_EQ(Abrir_Puerto_Medidor(), 0);
        ASSERT_EQ(Conectar_Medidor(), Medidor_Preparado);
        emu_.ClearRequests();
    }

    kvremu::MeterEmulator emu_;
};

TEST_F(LecturaDataLogs, MarkerMapAndLogAreaReadIntoTheImage)
{
    DataLog_Fixture f = Cargar_Fixture_DataLog(Fixtures + "tres_logs.txt");
    std::vector<std::uint8_t> banco = Imagen_Banco25(f);
    emu_.LoadBank(Banco_DataLogs, banco);
    // The image is a global, so old contents could otherwise pass for data just read.
    std::memset(Imagen_Memoria_DataLogs, 0, sizeof Imagen_Memoria_DataLogs);
    Abrir();

    EXPECT_EQ(Leer_Marca_Registrador(), std::optional<std::uint16_t>(0xFFFF));
    EXPECT_EQ(Contar_DataLogs(), std::optional<int>(3));
    int bloques = 0;
    ASSERT_TRUE(Leer_Imagen_DataLogs([&] { ++bloques; }));
    // 65536 - 1500 = 64036 bytes: 256 blocks of 250 and a last one of 36 at 65500.
    EXPECT_EQ(bloques, 257);

    // Byte for byte from address 1500; the map area is not part of the image.
    EXPECT_EQ(std::memcmp(Imagen_Memoria_DataLogs + 1500, banco.data() + 1500, banco.size() - 1500), 0);
    EXPECT_EQ(Imagen_Memoria_DataLogs[0], 0);

    std::vector<kvremu::Request> r = emu_.Requests();
    ASSERT_EQ(r.size(), 1u + 8u + 257u);
    EXPECT_EQ(r[0].address, 0);
    EXPECT_EQ(r[0].count, 2);
    // Eight reads of 200 cover 1600 bytes, enough for the 1500 of the map.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r[std::size_t(1 + i)].address, 200 * i);
        EXPECT_EQ(r[std::size_t(1 + i)].count, 200);
    }
    EXPECT_EQ(r[9].address, 1500);
    EXPECT_EQ(r[9].count, 250);
    EXPECT_EQ(r.back().address, 65500);
    EXPECT_EQ(r.back().count, 36);
    for (const kvremu::Request& q : r)
        EXPECT_EQ(q.bank, Banco_DataLogs);

    std::vector<Registro> registros(10);
    Conversion_DataLogs c = Convertir_DataLogs(Imagen_Memoria_DataLogs, 3, registros);
    EXPECT_EQ(c.NumRegistros, 4);
    EXPECT_FALSE(c.DatosCorruptos);
}

TEST_F(LecturaDataLogs, SwitchedOffMeter)
{
    emu_.LoadBank(Banco_DataLogs, Imagen_Banco25(Leer_Fixture_DataLog("marca 0xBACA\n")));
    Abrir();
    EXPECT_EQ(Leer_Marca_Registrador(), std::optional<std::uint16_t>(Marca_Registrador_Apagado));
}

// Slow: ten attempts of 2 s each before the read counts as failed.
TEST_F(LecturaDataLogs, SlowFailedReadIsReported)
{
    Abrir();
    kvremu::FaultModes f;
    f.cutAfter = 0;
    f.cutReplies = -1;
    // Set after Abrir, which needs working replies to connect.
    emu_.SetFaults(f);
    // An empty result keeps a failed read apart from 0xFFFF, which is a valid marker value.
    EXPECT_EQ(Leer_Marca_Registrador(), std::nullopt);
}

} // namespace
