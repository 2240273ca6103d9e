// Certavo's small pictures: each page of the configuration dialog has its own,
// the download's wait window and LOG picker show theirs.
#include <gtest/gtest.h>

#include "common/configuracion.h"
#include "common/rutas.h"
#include "ictwizard/ventana_espera.h"
#include "platform/vcl/grab.h"
#include "tests/common/imagenes_apoyo.h"
#include "tests/ictwizard/certavo_fixture.h"

using namespace certavotest;
using imagenestest::DeLista;
using imagenestest::Visibles;

TEST(ImagenesCertavo, EveryConfigurationPageHasAPictureOfItsOwn)
{
    Certavo app;
    // The pages' pictures come from the main window, so app must be built before this dialog and
    // outlive it.
    TVentanaConfiguracion dialogo(nullptr, Programa::Certavo, Imagenes_Configuracion(app.principal),
                                  {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
    std::vector<QImage> vistas;
    for (TTabSheet* p : {dialogo.TabSheet1, dialogo.PaginaInstalador, dialogo.Logo}) {
        vistas.push_back(DeLista(app.principal->ImageList1, p->ImageIndex));
        // Catches a page whose index leads to a blank or nearly blank picture.
        EXPECT_GT(Visibles(vistas.back()), 60) << "page " << int(p->ImageIndex);
    }
    // All three pairs are compared, since two pages sharing one picture would each pass the check
    // above.
    EXPECT_NE(vistas[0], vistas[1]);
    EXPECT_NE(vistas[0], vistas[2]);
    EXPECT_NE(vistas[1], vistas[2]);
}

TEST(ImagenesCertavo, TheWaitWindowAndTheLogPickerShowTheirPictures)
{
    Certavo app;
    TVentanaEspera espera(nullptr);
    // Checked before either window is shown: the pictures must already be loaded when the
    // constructors return.
    EXPECT_GT(Visibles(*espera.Image1->Picture->Bitmap()), 300);
    EXPECT_GT(Visibles(*VentanaMacros->Image1->Picture->Bitmap()), 300);
    espera.Show();
    VentanaMacros->Show();
    for (int i = 0; i < 5; ++i) {  // until both are painted
        app.Procesar();
        Sleep(50);
    }
    // The grabs are kept for viewing; the test checks that they were saved, not what they show.
    const auto salida = kvrtest::OutputDir("ictwizard");
    EXPECT_TRUE(GrabToPng(&espera, (salida / "imagen_espera.png").string()));
    EXPECT_TRUE(GrabToPng(VentanaMacros, (salida / "imagen_selector_logs.png").string()));
    // espera is a local and VentanaMacros belongs to the fixture, so both are only closed here,
    // not deleted.
    espera.Close();
    VentanaMacros->Close();
}
