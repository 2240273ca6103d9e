// Trazeo's small pictures: each page of the configuration dialog has its own,
// the download's wait window shows one.
#include <gtest/gtest.h>

#include "common/configuracion.h"
#include "graphdata/ventana_descarga.h"
#include "graphviewer/arranque.h"
#include "graphviewer/nombre.h"
#include "platform/vcl/grab.h"
#include "tests/common/imagenes_apoyo.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;
using imagenestest::DeLista;
using imagenestest::Visibles;

TEST(ImagenesTrazeo, ConfigurationPagesAndTheWaitWindowShowTheirPictures)
{
    Opciones o;
    // The common texts come from the source tree's own file, not from a shortened test copy.
    o.idiomaComun = kvrtest::ReadFile(KVR_SOURCE_DIR "/suite/Comun/idiomaComun.ini");
    Trazeo app(o);
    // The program's own start-up, but for the name dialog the fixture made and frees.
    TVentanaNombre* nombre = VentanaNombre;
    // The start-up overwrites VentanaNombre. The new dialog is deleted and the fixture's pointer
    // put back, so each of the two is freed once.
    Crear_Ventanas_Trazeo();
    delete VentanaNombre;
    VentanaNombre = nombre;
    auto* dialogo = dynamic_cast<TVentanaConfiguracion*>(VentanaConfiguracion);
    ASSERT_NE(dialogo, nullptr);
    std::vector<QImage> vistas;
    for (TTabSheet* p : {dialogo->TabSheet1, dialogo->PaginaInstalador, dialogo->Logo}) {
        // The picture is looked up as the page control does it, by the page's index in the
        // control's image list.
        vistas.push_back(DeLista(dialogo->PaginaEmpresa->Images(), p->ImageIndex));
        EXPECT_GT(Visibles(vistas.back()), 60) << "page " << int(p->ImageIndex);
    }
    // Two pages with the same index would pass the check above, so the pictures are also compared
    // in pairs.
    EXPECT_NE(vistas[0], vistas[1]);
    EXPECT_NE(vistas[0], vistas[2]);
    EXPECT_NE(vistas[1], vistas[2]);
    EXPECT_GT(Visibles(*HVentanaEspera->Image1->Picture->Bitmap()), 500);

    const auto salida = kvrtest::OutputDir("graphviewer");
    dialogo->Show();
    HVentanaEspera->Show();
    // Lets both windows lay out and paint before they are grabbed.
    Trazeo::Procesar();
    EXPECT_TRUE(GrabToPng(dialogo, (salida / "imagen_configuracion.png").string()));
    EXPECT_TRUE(GrabToPng(HVentanaEspera, (salida / "imagen_espera.png").string()));
    dialogo->Hide();
    HVentanaEspera->Hide();
}
