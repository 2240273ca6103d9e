/*
 * Checks the export as a graph window starts it: the file name is derived from the window's
 * caption, then the export runs with a progress window and reports through the callback and cancel
 * flag in Exportacion_Ventana. The same document is exported twice, first to the end and then with
 * the flag already set.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "graphoutput/exportar_ventana.h"
#include "tests/graphdata/graficas_fixture.h"
#include "tests/graphoutput/graphoutput_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace gotest;

TEST(ExportarVentana, NombreDelFicheroSinSalirDeLaCarpeta)
{
    struct {
        const char *caption, *fichero;
    } casos[] = {
        {"/home/ana/medidas/portal.ggr", "/tmp/x/portal.xlsx"},
        {"C:\\datos\\azotea.GGR", "/tmp/x/C__datos_azotea.xlsx"},
        {"Descarga 07/03/2026 09:05", "/tmp/x/Descarga_07_03_2026_09_05.xlsx"},
        {"../../etc/passwd", "/tmp/x/.._.._etc_passwd.xlsx"},
        {"..", "/tmp/x/Trazeo.xlsx"},
        {"", "/tmp/x/Trazeo.xlsx"},
    };
    // In the first case the directories and the .ggr ending are dropped; elsewhere slashes,
    // backslashes, colons and spaces become '_', so the result stays directly under the given
    // folder. A caption that yields no usable name falls back to Trazeo.
    for (const auto& c : casos)
        EXPECT_EQ(Fichero_Exportacion_Excel("/tmp/x", c.caption), c.fichero) << c.caption;
}

TEST(ExportarVentana, ExportaConLaVentanaDeProgresoYDevuelveLaVentanaComoEstaba)
{
    kvrtest::TempDir dir;
    gdtest::Documento doc;
    LOG* l = gdtest::Agregar_LOG(*doc, "L", Estado_Para_Excel);
    gdtest::Agregar_Grafica(*l, Crear_Grafica("G1"));
    gdtest::Agregar_Grafica(*l, Crear_Grafica("G2"));

    TForm ventana(nullptr);
    ventana.Caption = "/datos/portal.ggr";
    ventana.SetBounds(0, 0, 900, 600);
    TPanel g1(&ventana), g2(&ventana);
    g1.SetBounds(10, 400, 200, 100);
    g2.SetBounds(10, 10, 300, 300);
    bool cancelar = false;
    std::vector<std::string> mostrados;
    Exportacion_Ventana v;
    v.Ventana = &ventana;
    v.GroupBox1 = &g1;
    v.GroupBox2 = &g2;
    v.CancelarExcel = &cancelar;
    // The LOG and its two graphs, which is also the number of steps such an export reports: one at
    // the start and one per graph.
    v.NodosLista = 3;
    v.Mostrar = [&](const std::string& f) { mostrados.push_back(f); return true; };
    const std::string fichero = Fichero_Exportacion_Excel(dir.path().string(), ventana.Caption);
    const Resultado_Exportacion r = Exportar_Con_Progreso(v, doc.doc, Entorno(), fichero);
    EXPECT_EQ(r.Fin, Fin_Exportacion::Exportado) << r.Detalle;
    EXPECT_EQ(r.Graficas, 2);
    EXPECT_EQ(mostrados, std::vector<std::string>{fichero});
    EXPECT_TRUE(fs::exists(dir / "portal.xlsx"));
    EXPECT_EQ(ventana.Cursor, crDefault);

    // The window's own flag, already set: the export stops at the first graph.
    l->Estado = l->PrimeraGrafica->Estado = Estado_Para_Excel;
    // The marks had to be set again above, since the first export cleared them and an unmarked
    // document would give Sin_Graficas. The flag is not reset on entry, so a caller must clear it
    // before a new export.
    cancelar = true;
    EXPECT_EQ(Exportar_Con_Progreso(v, doc.doc, Entorno(), (dir / "otro.xlsx").string()).Fin,
              Fin_Exportacion::Cancelado);
    EXPECT_FALSE(fs::exists(dir / "otro.xlsx"));
}
