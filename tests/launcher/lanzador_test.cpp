#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/conexion.h"
#include "common/configuracion.h"
#include "common/puerto.h"
#include "common/rutas.h"
#include "launcher/main_form.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "platform/win/sys.h"
#include "tests/common/suite_fixture.h"

namespace {

using kvrtest::SuiteTemporal;
using kvrtest::U8;
namespace fs = std::filesystem;

// Both temporary folders are new for each test, so an ini file changed by one test is not seen by
// the next.
class Lanzador : public ::testing::Test {
protected:
    Lanzador()
    {
        // No program of another test is ever seen running here.
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // The glyph and picture widths checked below come from these images, so they must be in
        // place before a form is built.
        s.Copiar_Del_Proyecto("root/Imagenes");
    }
    ~Lanzador() override { unsetenv("XDG_RUNTIME_DIR"); }
    std::unique_ptr<TMainForm> Crear() { return std::make_unique<TMainForm>(nullptr, s.Carpeta()); }
    // Starts from the project's Spanish file, not from the suite's copy, so it can be called
    // repeatedly in a loop. Call it before Crear; a form that already exists is not updated here.
    void Idioma(const char* codigo)
    {
        std::string texto = kvrtest::ReadFile(fs::path(KVR_SOURCE_DIR) / "suite/Comun/idiomaComun.ini");
        // The 9 is the length of "Idioma=es"; with "fr" the line becomes "Idioma=fr". If the
        // source file lost that text, find would give npos and replace would throw
        // std::out_of_range.
        texto.replace(texto.find("Idioma=es"), 9, std::string("Idioma=") + codigo);
        kvrtest::WriteFile(s.Comun() / "idiomaComun.ini", texto);
    }
    kvrtest::TempDir runtime;
    SuiteTemporal s;
};

// Pairs both coordinates so that one EXPECT_EQ compares a whole position.
struct Lugar {
    int left, top;
    friend bool operator==(const Lugar&, const Lugar&) = default;
};
Lugar Donde(TControl* c) { return {c->Left, c->Top}; }

TEST_F(Lanzador, FourButtonsAtTheCornersInSpanish)
{
    auto v = Crear();
    EXPECT_EQ(v->Codigo_Idioma, "es");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Donde(v->BotonVK), (Lugar{16, 177}));
    EXPECT_EQ(Donde(v->BotonTZ), (Lugar{336, 177}));
    EXPECT_EQ(Donde(v->BotonKP), (Lugar{16, 30}));
    EXPECT_EQ(Donde(v->BotonICT), (Lugar{336, 30}));
    EXPECT_TRUE(v->BotonICT->Visible());
    EXPECT_EQ(v->BotonICT->Caption(), "Certavo");
    EXPECT_EQ(v->BotonICT->Width(), 137);
    EXPECT_EQ(v->BotonICT->Height(), 33);
    EXPECT_EQ(v->BotonKP->Height(), 38);
    EXPECT_EQ(v->BotonICT->Glyph->Width(), 24) << "the pictures lie beside the launcher";
    EXPECT_EQ(v->Image2->Picture->Width(), 233);
    v->Show();
    EXPECT_TRUE(GrabToPng(v.get(), (kvrtest::OutputDir("launcher") / "lanzador_es.png").string()));
}

TEST_F(Lanzador, ThreeButtonsInARowInAnyOtherLanguage)
{
    // "ES" shows that the comparison is case-sensitive, and "" covers a key with no value. In
    // these cases BotonKP leaves (16, 30) for (176, 177), midway between the other two, which keep
    // their Spanish places.
    for (const char* codigo : {"en", "ES", ""}) {
        Idioma(codigo);
        auto v = Crear();
        EXPECT_FALSE(v->BotonICT->Visible()) << codigo;
        EXPECT_EQ(Donde(v->BotonVK), (Lugar{16, 177})) << codigo;
        EXPECT_EQ(Donde(v->BotonKP), (Lugar{176, 177})) << codigo;
        EXPECT_EQ(Donde(v->BotonTZ), (Lugar{336, 177})) << codigo;
    }
    kvrtest::WriteFile(s.Comun() / "idiomaComun.ini",
                       kvrtest::ReadFile(fs::path(KVR_SOURCE_DIR) / "suite/Comun/idiomaComun.en.ini"));
    auto v = Crear();
    v->Show();
    EXPECT_TRUE(GrabToPng(v.get(), (kvrtest::OutputDir("launcher") / "lanzador_en.png").string()));
}

TEST_F(Lanzador, MenuTextsFromTheLanguageFile)
{
    auto v = Crear();
    EXPECT_EQ(v->Caption(), "KVR Dalvero");
    EXPECT_EQ(v->Width(), 497);
    EXPECT_EQ(v->Height(), 279);
    EXPECT_EQ(v->Salir->Caption(), "&Salir");
    EXPECT_EQ(v->Config1->Hint(), "Datos de la empresa, del instalador y logotipo de los informes");
    EXPECT_EQ(v->About->Caption(), "&Acerca de KVR Dalvero...");
    EXPECT_EQ(v->Config_->Caption(), "-");
    EXPECT_TRUE(v->web1->Visible());
    for (TMenuItem* w : {v->web2, v->web3, v->web4, v->web5})
        EXPECT_FALSE(w->Visible());
}

TEST_F(Lanzador, MissingLanguageFileLeavesTextsEmptyAndHidesCertavo)
{
    fs::remove(s.Comun() / "idiomaComun.ini");
    auto v = Crear();
    for (TMenuItem* m : {v->Archivo, v->Salir, v->Config1, v->Ayuda, v->web1, v->About}) {
        EXPECT_EQ(m->Caption(), "");
        EXPECT_EQ(m->Hint(), "");
    }
    EXPECT_FALSE(v->BotonICT->Visible());
    // With no language to read, the address is the same one that the unknown code "xx" gets in the
    // next test.
    EXPECT_EQ(v->Direccion_Web(4), "https://www.example.com/kvr-volmark") << "keys without a prefix";
}

TEST_F(Lanzador, WebAddressesByLanguagePrefix)
{
    const struct { const char* codigo; const char* url1; const char* url2; } casos[] = {
        {"es", "https://www.example.com/es/kvr-volmark", "https://www.example.com/es/descargas"},
        {"fr", "https://www.example.com/fr/kvr-volmark", "https://www.example.com/fr/telechargements"},
        {"xx", "https://www.example.com/kvr-volmark", "https://www.example.com/downloads"},
    };
    for (const auto& c : casos) {
        Idioma(c.codigo);
        auto v = Crear();
        EXPECT_EQ(v->Direccion_Web(4), c.url1) << c.codigo;
        EXPECT_EQ(v->Direccion_Web(5), c.url2) << c.codigo;
    }
}

TEST_F(Lanzador, WebItemsOpenOnlyHttpAddresses)
{
    // The second value is a local path, so the click on web5 must add nothing: three clicks leave
    // two recorded addresses.
    s.Escribir("FicheroURL.ini", "[VOLMARK]\nESPurl1=https://www.example.com/a\nESPurl2=/usr/bin/xterm\n");
    std::vector<std::string> abiertos;
    DesktopOpener anterior = SetDesktopOpener([&](const std::string& t) { abiertos.push_back(t); return true; });
    auto v = Crear();
    v->web1->Click();
    v->web4->Click();
    v->web5->Click();
    // The replacement opener holds a reference to abiertos, so the former one must be back before
    // that vector goes out of scope.
    SetDesktopOpener(anterior);
    EXPECT_EQ(abiertos, (std::vector<std::string>{"https://www.kvr.example/", "https://www.example.com/a"}));
}

TEST_F(Lanzador, TheMakersWebWithNothingToShowItIsToldByName)
{
    DesktopOpener anterior = SetDesktopOpener([](const std::string&) { return false; });
    auto v = Crear();
    {
        vcltest::DialogScript script;
        script.MessageContaining("No se puede abrir la página web:\nhttps://www.kvr.example/\nNo hay ningún programa",
                                 IDOK);
        v->web1->Click();
    }
    SetDesktopOpener(anterior);
}

TEST_F(Lanzador, PortTextReadForThePortDialog)
{
    s.Escribir("Configuracion.ini", "[VARIOS]\nPuerto=COM4\n");
    // TextoPuerto outlives the form, so it is cleared first; otherwise a value left by an earlier
    // test could pass for the one read here.
    TextoPuerto = "";
    auto v = Crear();
    EXPECT_EQ(TextoPuerto, "COM4");
}

TEST_F(Lanzador, MissingProgramIsReported)
{
    auto v = Crear();
    // The script must exist before the click, since the message appears during it. Afterwards both
    // controls must be enabled, so a failed launch does not hold the launcher open.
    vcltest::DialogScript script;
    script.Message(FromUtf8(U8(u8"No se encuentra la aplicación")), Application->Title, IDOK);
    v->BotonKP->Click();
    EXPECT_TRUE(v->BotonKP->Enabled());
    EXPECT_TRUE(v->Salir->Enabled());
}

} // namespace

namespace {

// The menus show the shared dialogs modally, each starting from the stored data.
TEST_F(Lanzador, MenusShowTheSharedDialogs)
{
    s.Escribir("Configuracion.ini", "[VARIOS]\nPuerto=COM12\n[DATOS EMPRESA]\nLinea1=Antenas\n");
    auto v = Crear();
    // The dialogs use image lists obtained from v, which is declared first and therefore destroyed
    // after them.
    TVentanaConexion conexion(nullptr, Programa::Principal, v->Imagenes_Conexion(), Fichero_IdiomaComun,
                              Fichero_Configuracion);
    TVentanaConfiguracion configuracion(nullptr, Programa::Principal, v->Imagenes_Configuracion(),
                                        {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
    // The menu handlers reach the dialogs through these globals. They point at local objects,
    // hence the reset to nullptr before the test ends.
    VentanaConexion = &conexion;
    VentanaConfiguracion = &configuracion;
    {
        vcltest::DialogScript script;
        script.Form("Seleccionar puerto serie", [](TForm* f) {
            Application->ProcessMessages();   // the dialog becomes active
            auto* d = static_cast<TVentanaConexion*>(f);
            EXPECT_EQ(d->ComboBox1->Text(), "COM12");
            EXPECT_EQ(d->BotonAceptar->Glyph->Width(), 30) << "glyph from the launcher's list";
            GrabToPng(d, (kvrtest::OutputDir("launcher") / "conexion.png").string());
            d->ComboBox1->ItemIndex = 2;
            // Setting ItemIndex from code does not fire the change event, so the handler is called
            // by hand, as a user's choice would do.
            d->ComboBox1Change(d->ComboBox1);
            d->BotonAceptar->Click();
            return mrNone;
        });
        v->Config2->Click();
        script.Form("Datos personales", [](TForm* f) {
            Application->ProcessMessages();
            auto* d = static_cast<TVentanaConfiguracion*>(f);
            EXPECT_EQ(d->Edit1->Text(), "Antenas");
            d->BitBtn5->Click();
            return mrNone;
        });
        v->Config1->Click();
    }
    VentanaConexion = nullptr;
    VentanaConfiguracion = nullptr;
    // Index 2 is the third entry, so COM12 has become COM3. The comparison covers the whole
    // section, so a stray extra key would fail it too.
    EXPECT_EQ(s.Seccion("Configuracion.ini", "VARIOS"), "Puerto=COM3\n");
}

} // namespace
