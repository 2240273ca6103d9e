// Graph fixtures with their own traces, as the demo graphs are written, and the
// emulator program refusing a graph fixture it cannot read.
#include "emulator/graph_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

#include "graphdata/descarga.h"
#include "tests/support/test_support.h"

namespace {

const Registro_Grafica_Medidor* Registro(const std::vector<std::uint8_t>& imagen, int i)
{
    return reinterpret_cast<const Registro_Grafica_Medidor*>(imagen.data() + Inicio_Registros + i * Bytes_Registro);
}

TEST(GraphFixtureSamples, TracesAndHoldTracesAsWritten)
{
    const Graficas_Fixture f = Leer_Fixture_Graficas("grafica L G tipo=3\n"
                                                     "muestras 200*256\n"
                                                     "muestras 10 20 30*254   # a comment\n"
                                                     "muestras_hold 5*512\n"
                                                     "grafica L H tipo=1 traza=77\n");
    const std::vector<std::uint8_t> imagen = Imagen_Banco28(f);
    EXPECT_EQ(Contar_Bits_Libres(imagen.data()), 3);  // G, its hold record, H
    const Registro_Grafica_Medidor* g = Registro(imagen, 0);
    EXPECT_EQ(g->Traza[0], 200);
    EXPECT_EQ(g->Traza[255], 200);
    EXPECT_EQ(g->Traza[256], 10);
    EXPECT_EQ(g->Traza[257], 20);
    EXPECT_EQ(g->Traza[511], 30);
    EXPECT_EQ(Registro(imagen, 1)->Traza[300], 5);
    EXPECT_EQ(Registro(imagen, 2)->Traza[300], 77);
}

TEST(GraphFixtureSamples, RefusesTracesOfTheWrongLength)
{
    const char* const malos[] = {
        "grafica L G\nmuestras 1*511\n",                   // one short, at the end
        "grafica L G\nmuestras 1*511\ngrafica L H\n",      // one short, before the next graph
        "grafica L G\nmuestras 1*513\n",                   // one too many
        "grafica L G\nmuestras 256\n",                     // not a sample
        "grafica L G\nmuestras 1*0\n",                     // no count
        "muestras 1*512\n",                                // no graph to take them
        "grafica L G tipo=3\nmuestras_hold 1*100\n",
    };
    for (const char* texto : malos) {
        SCOPED_TRACE(texto);
        EXPECT_THROW(Leer_Fixture_Graficas(texto), Error_Fixture);
    }
}

TEST(GraphFixtureSamples, TheEmulatorRefusesAGraphFixtureItCannotRead)
{
    kvrtest::TempDir dir;
    kvrtest::WriteFile(dir / "malo.txt", "grafica L G\nmuestras 1*3\n");
    for (const std::string& fichero : {(dir / "malo.txt").string(), (dir / "no-existe.txt").string()}) {
        const std::string cmd = KVR_BINARY_DIR "/emulator/kvr-emulator --graphs " + fichero + " 2>" +
                                (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << fichero;
        EXPECT_NE(kvrtest::ReadFile(dir / "err.txt").find("kvr-emulator: "), std::string::npos);
    }
}

} // namespace
