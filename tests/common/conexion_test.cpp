/*
 * Tests the serial-port dialog against a temporary suite folder: the port is written to
 * Configuracion.ini, the form is built and activated, a choice is made, and the file is read back.
 * Construction sets NumeroPuerto, activation shows the stored port, and only BotonAceptarClick
 * stores a choice. NumeroPuerto, TextoPuerto and Puerto_Aceptado are globals, so tests that depend
 * on the last two set them before creating the form.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/conexion.h"
#include "common/puerto.h"
#include "common/rutas.h"
#include "platform/vcl/grab.h"
#include "tests/common/suite_fixture.h"

namespace {

using kvrtest::SuiteTemporal;
namespace fs = std::filesystem;

class Conexion : public ::testing::Test {
protected:
    std::unique_ptr<TVentanaConexion> Crear(Programa p = Programa::Principal)
    {
        return std::make_unique<TVentanaConexion>(nullptr, p, ImagenesConexion{}, Fichero_IdiomaComun,
                                                  Fichero_Configuracion);
    }
    // Replaces the whole file, so anything stored earlier in the test is gone.
    void Puerto(const std::string& linea) { s.Escribir("Configuracion.ini", "[VARIOS]\n" + linea + "\n"); }
    std::string Guardado() { return s.Seccion("Configuracion.ini", "VARIOS"); }
    // The user picks an item of the list.
    static void Elegir(TVentanaConexion& v, int indice)
    {
        // The index is set before the handler is called by hand, since the handler acts on the
        // current selection.
        v.ComboBox1->ItemIndex = indice;
        v.ComboBox1Change(v.ComboBox1);
    }
    SuiteTemporal s;
};

TEST_F(Conexion, StoredPortIsSelectedAndWrittenBack)
{
    Puerto("Puerto=COM10");
    TextoPuerto = "COM10";
    auto v = Crear();
    EXPECT_EQ(NumeroPuerto, 10);
    v->FormActivate(v.get());
    EXPECT_EQ(v->ComboBox1->ItemIndex(), 9);
    // Another key is added after the form has read the file; it must survive, so accepting has to
    // update its own key rather than write back an old copy.
    s.Escribir("Configuracion.ini", "[VARIOS]\nPuerto=COM10\nOtra=1\n");
    v->BotonAceptarClick(v->BotonAceptar);
    EXPECT_EQ(Guardado(), "Puerto=COM10\nOtra=1\n");
}

TEST_F(Conexion, UnreadablePortStartsAsCom2AndWritesNothing)
{
    // The empty case runs first, before this test has written a port line; the others replace the
    // file.
    for (const char* linea : {"", "Puerto=", "Puerto=COM", "Puerto=COMx"}) {
        if (*linea)
            Puerto(linea);
        const bool habia = fs::exists(s.Comun() / "Configuracion.ini");
        const std::string antes = habia ? s.Leer("Configuracion.ini") : "";
        // SubString counts from 1 and "Puerto=" has 7 characters, so position 8 starts the value:
        // "Puerto=COMx" gives "COMx".
        TextoPuerto = AnsiString(linea).SubString(8, 10);
        std::unique_ptr<TVentanaConexion> v;
        ASSERT_NO_THROW(v = Crear()) << linea;
        EXPECT_EQ(NumeroPuerto, 2) << linea;
        v->FormActivate(v.get());
        EXPECT_EQ(v->ComboBox1->Text(), "COM2") << linea;
        EXPECT_EQ(fs::exists(s.Comun() / "Configuracion.ini"), habia) << linea;
        if (habia)
            EXPECT_EQ(s.Leer("Configuracion.ini"), antes) << linea;
    }
}

TEST_F(Conexion, NoSelectionNoWrite)
{
    // The list ends at COM16, so COM20 matches no item and accepting must leave it alone.
    Puerto("Puerto=COM20");
    Puerto_Aceptado = false;
    auto v = Crear();
    v->FormActivate(v.get());
    EXPECT_EQ(v->ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(v->ComboBox1->Text(), "");
    v->BotonAceptarClick(v->BotonAceptar);
    EXPECT_EQ(Guardado(), "Puerto=COM20\n");
    EXPECT_FALSE(Puerto_Aceptado);
}

TEST_F(Conexion, ChoiceCountsAtOnceButIsStoredOnlyOnAccept)
{
    Puerto("Puerto=COM3");
    Puerto_Aceptado = false;
    auto v = Crear();
    v->FormActivate(v.get());
    // Index 4 is COM5, as the list starts at COM1.
    Elegir(*v, 4);
    EXPECT_EQ(NumeroPuerto, 5);
    v->Close();
    EXPECT_EQ(Guardado(), "Puerto=COM3\n");
    EXPECT_FALSE(Puerto_Aceptado);
    // Activating again reads the stored COM3 and drops the choice that was closed without
    // accepting.
    v->FormActivate(v.get());
    EXPECT_EQ(NumeroPuerto, 3);
    Elegir(*v, 4);
    v->BotonAceptarClick(v->BotonAceptar);
    EXPECT_EQ(Guardado(), "Puerto=COM5\n");
    EXPECT_TRUE(Puerto_Aceptado);
}

TEST_F(Conexion, CertavoShowsTheStoredPortWithItsOwnTexts)
{
    Puerto("Puerto=COM7");
    auto v = Crear(Programa::Certavo);
    v->FormActivate(v.get());
    EXPECT_EQ(v->ComboBox1->Text(), "COM7");
    EXPECT_EQ(v->Caption(), "Seleccionar puerto serie");
    EXPECT_EQ(v->Memo1->Lines->Count(), 2);
    EXPECT_TRUE(v->BorderIcons().Empty());
}

TEST_F(Conexion, TextsFromTheLanguageFile)
{
    auto v = Crear();
    EXPECT_EQ(v->Caption(), "Seleccionar puerto serie");
    EXPECT_EQ(v->GroupBox1->Caption(), "Seleccione el puerto:");
    EXPECT_EQ(v->BotonAceptar->Caption(), "Aceptar");
    EXPECT_EQ(v->Memo1->Lines->Count(), 1);
    EXPECT_EQ(v->ComboBox1->Items->Count(), 16);
    EXPECT_EQ(v->ComboBox1->Items->Get(15), "COM16");
    v->Show();
    EXPECT_TRUE(GrabToPng(v.get(), (kvrtest::OutputDir("common") / "conexion.png").string()));
}

} // namespace
