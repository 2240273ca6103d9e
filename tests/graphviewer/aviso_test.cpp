// The connection notice and the about box.
#include <gtest/gtest.h>

#include "common/version.h"
#include "graphviewer/aviso.h"
#include "graphviewer/globales.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;

namespace {

// The double backslash puts the two characters \n into the file, because an INI value cannot span
// lines. The notice turns each pair into a real line break.
const char* const IdiomaComun =
    "[AVISOTZ-CAPTION]\r\nVentanaCaption=Conexion\r\nBotonAceptar=Aceptar\r\n"
    "Texto=Conecte el medidor.\\nEncienda el medidor.\\nElija el puerto.\r\nCheckBox1=No volver a mostrar\r\n";

bool Contiene(const std::string& texto, const std::string& parte)
{
    return texto.find(parte) != std::string::npos;
}

} // namespace

TEST(VentanaAviso, TheTickedBoxSwitchesTheNoticeOffOnlyThroughTheButton)
{
    struct Caso {
        bool marcado;
        bool conBoton;
        bool escrito;
    };
    // Of the three cases only a ticked box confirmed with the button may write the setting.
    // Closing the window with the box ticked writes nothing, and neither does the button with the
    // box clear.
    for (const Caso c : {Caso{true, true, true}, Caso{true, false, false}, Caso{false, true, false}}) {
        Opciones o;
        o.configuracion = "[VARIOS]\r\nPuerto=COM1\r\n";
        o.idiomaComun = IdiomaComun;
        // The application is built anew for each case from its own settings, so a NO written by
        // the first case does not reach the others.
        Trazeo app(o);
        EXPECT_TRUE(Mostrar_Aviso_Conexion);
        auto* aviso = TForm::Create<TVentanaAviso>(nullptr);
        aviso->Show();
        aviso->CheckBox1->Checked = c.marcado;
        if (c.conBoton)
            aviso->BotonAceptarClick(nullptr);
        else
            aviso->Close();
        EXPECT_EQ(Contiene(app.Configuracion(), "Recordar_Conexion=NO"), c.escrito);
        delete aviso;
    }
}

TEST(VentanaAviso, TextsComeFromTheSuiteLanguageFileWithLineBreaks)
{
    {
        Opciones o;
        o.idiomaComun = IdiomaComun;
        Trazeo app(o);
        auto* aviso = TForm::Create<TVentanaAviso>(nullptr);
        EXPECT_EQ(aviso->Caption, AnsiString("Conexion"));
        // Two breaks in the text give three lines.
        EXPECT_EQ(aviso->Memo1->Lines->Count(), 3);
        EXPECT_EQ(AnsiString(aviso->Memo1->Lines->Strings[1]), AnsiString("Encienda el medidor."));
        aviso->Show();
        GrabToPng(aviso, (kvrtest::OutputDir("graphviewer") / "aviso.png").string());
        delete aviso;
    }

    // Without the file: empty caption and button (the profile call cuts the
    // default's blank), empty memo; it still works.
    Trazeo sin;
    auto* vacio = TForm::Create<TVentanaAviso>(nullptr);
    EXPECT_EQ(vacio->Caption, AnsiString(""));
    EXPECT_EQ(vacio->BotonAceptar->Caption, AnsiString(""));
    EXPECT_EQ(vacio->Memo1->Lines->Count(), 0);
    delete vacio;
}

TEST(AboutBox, ShowsTheProductTheVersionAndTheLanguageTexts)
{
    Trazeo app;
    // Set before the box is created, since the test expects the caption to be there as soon as the
    // constructor returns.
    Texto_Version = "2.03";
    TAboutBox box(nullptr);
    EXPECT_EQ(box.ProductName->Caption, AnsiString("KVR Trazeo"));
    EXPECT_EQ(box.InfoVersion->Caption, AnsiString("2.03"));
    // The caption is converted to UTF-8 before the comparison because of its accented letter.
    EXPECT_EQ(ToUtf8(box.Version->Caption), kvrtest::U8(u8"Versión"));
    EXPECT_EQ(box.ProductName->Left, 18);
    EXPECT_EQ(box.InfoVersion->Left, 64);
    EXPECT_EQ(box.OKButton->ModalResult, mrOk);
}
