/*
 * Builds the splash and About windows on a temporary suite folder and compares their captions with
 * the language file written there. The SuiteTemporal is made before the window in each test,
 * because it points Fichero_IdiomaComun into that folder. Texto_Version is shared by the whole
 * program: the splash fills it and the About box shows it, so its value can outlive the test that
 * set it.
 */
#include <gtest/gtest.h>

#include "common/about.h"
#include "common/rutas.h"
#include "common/splash.h"
#include "common/version.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/grab.h"
#include "tests/common/suite_fixture.h"

namespace {

using kvrtest::SuiteTemporal;
using kvrtest::U8;

// Each key has a value of its own, so two swapped captions would be noticed.
const char8_t* const Idioma_Fixture =
    u8"[ABOUT-CAPTION]\n"
    u8"AboutBox=Acerca de\n"
    u8"OKButton=Vale\n"
    u8"Version=Versión\n"
    u8"Comments=Comentario\n"
    u8"Label1=Etiqueta\n";

TEST(Splash, VersionLineFromTheLanguageFile)
{
    SuiteTemporal s(false);
    s.Escribir("idiomaComun.ini", U8(u8"[ABOUT-CAPTION]\nVersion=Versión\n"));
    s.Copiar_Del_Proyecto("root/Imagenes/Splash.bmp");
    // Cleared so that the 2.03 expected below has to come from showing this splash and not from an
    // earlier test in the same process.
    Texto_Version = "";
    TSplash splash(nullptr, Programa::Principal, (s.Raiz() / "Imagenes/Splash.bmp").string(),
                   Fichero_IdiomaComun);
    EXPECT_EQ(splash.Label_version->Caption(), "") << "built when shown";
    splash.Show();
    EXPECT_EQ(Texto_Version, "2.03");
    EXPECT_EQ(splash.Label_version->Caption(), FromUtf8(U8(u8"Versión 2.03")));
    EXPECT_EQ(splash.Label_version->Left(), 296);
    EXPECT_EQ(splash.Label_version->Top(), 368);
    EXPECT_EQ(splash.ClientWidth(), 401);
    GrabToPng(&splash, (kvrtest::OutputDir("common") / "splash.png").string());
}

TEST(Splash, MissingLanguageFileLeavesTheWordEmpty)
{
    SuiteTemporal s(false);
    // Neither the picture nor the language file exists in this fresh folder, and the window must
    // still be built. The line is word, space, version, so an empty word leaves the leading space.
    TSplash splash(nullptr, Programa::Certavo, (s.Raiz() / "no_hay.bmp").string(), Fichero_IdiomaComun);
    splash.Show();
    EXPECT_EQ(splash.Label_version->Caption(), " 2.03");
}

TEST(Splash, TrazeoBuildsTheLineAtConstructionFromItsOwnFile)
{
    SuiteTemporal s(false);
    s.Escribir("idioma.ini", "[ABOUT-CAPTION]\nVersion=Version\n");
    Texto_Version = "";
    TSplash splash(nullptr, Programa::Trazeo, "", (s.Comun() / "idioma.ini").string());
    // No Show comes before these checks: for Trazeo the constructor alone fills both the shared
    // version and the caption, while the Principal splash leaves its caption empty until shown.
    EXPECT_EQ(Texto_Version, "2.03");
    EXPECT_EQ(splash.Label_version->Caption(), "Version 2.03");
    EXPECT_EQ(splash.FormStyle(), fsStayOnTop);
}

TEST(About, TextsAndVersion)
{
    SuiteTemporal s(false);
    s.Escribir("idiomaComun.ini", U8(Idioma_Fixture));
    s.Copiar_Del_Proyecto("root/Imagenes/About.bmp");
    TImageList lista(nullptr);
    // The size is set before Add, as an image list holds pictures of one fixed size, here that of
    // the About drawing.
    lista.Width = 373;
    lista.Height = 390;
    TBitmap dibujo;
    dibujo.LoadFromFile((s.Raiz() / "Imagenes/About.bmp").string());
    lista.Add(&dibujo);
    Texto_Version = "2.03";
    for (Programa p : {Programa::Principal, Programa::Certavo}) {
        TVentanaAbout about(nullptr, p, {{&lista, 0}, ""}, Fichero_IdiomaComun);
        // The product name depends on the program passed in; the language file of this test has no
        // key for it.
        EXPECT_EQ(about.ProductName->Caption(), p == Programa::Certavo ? "Certavo" : "KVR Dalvero");
        EXPECT_EQ(about.Caption(), "Acerca de");
        EXPECT_EQ(about.OKButton->Caption(), "Vale");
        EXPECT_EQ(about.Version->Caption(), FromUtf8(U8(u8"Versión")));
        EXPECT_EQ(about.Comments->Caption(), "Comentario");
        EXPECT_EQ(about.Label1->Caption(), "Etiqueta");
        EXPECT_EQ(about.InfoVersion->Caption(), "2.03");
        EXPECT_EQ(about.OKButton->ModalResult(), mrOk);
        EXPECT_EQ(about.ProgramIcon->Picture->Width(), 373);
        about.Show();
        GrabToPng(&about, (kvrtest::OutputDir("common") / (p == Programa::Certavo ? "about_certavo.png" : "about.png")).string());
    }
}

TEST(About, MissingLanguageFileLeavesTheTextsEmpty)
{
    SuiteTemporal s(false);
    Texto_Version = "2.03";
    TVentanaAbout about(nullptr, Programa::Principal, {}, Fichero_IdiomaComun);
    EXPECT_EQ(about.Caption(), "");
    EXPECT_EQ(about.OKButton->Caption(), "");
    EXPECT_EQ(about.Version->Caption(), "");
    EXPECT_EQ(about.InfoVersion->Caption(), "2.03");
}

} // namespace
