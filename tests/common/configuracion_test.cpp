/*
 * Drives the personal-data dialog through its own controls and handlers, against a temporary suite
 * folder, and checks what ends up in Configuracion.ini and ArchivoLOGO.BMP. A test writes its
 * files first, then Crear builds the dialog and activates it, which loads them; after the edits,
 * BitBtn3Click accepts or BitBtn5Click cancels. Activating again drops whatever was not accepted.
 * Answers to the picture chooser and to messages are scripted before the click that asks for them.
 * The tests at the end use real window activation and keyboard focus instead of calling
 * FormActivate alone.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "common/configuracion.h"
#include "common/rutas.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/grab.h"
#include "tests/common/suite_fixture.h"

namespace {

using kvrtest::Bitmap;
using kvrtest::SuiteTemporal;
using kvrtest::U8;
namespace fs = std::filesystem;

// Sends key presses to the Qt widget, so the text arrives as typing does, length limit included.
// It adds to what was loaded: " B" typed in Edit2 gives "Calle Mayor 1 B".
void Teclear(TEdit* edit, const std::string& utf8)
{
    QTest::keyClicks(edit->Widget(), QString::fromUtf8(utf8.c_str()));
}

class Configuracion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Edit1 to Edit5 take the company lines and Edit6 to Edit8 the installer lines. Linea3 to
        // Linea5 of the company are left out on purpose: the tests tell a rewritten group by the
        // empty lines it gains.
        s.Escribir("Configuracion.ini",
                   U8(u8"[DATOS EMPRESA]\nLinea1=Antenas Núñez\nLinea2=Calle Mayor 1\n"
                      u8"[DATOS INSTALADOR]\nLinea1=Ana\nLinea2=Reg. 123\nLinea3=\n"));
    }
    std::unique_ptr<TVentanaConfiguracion> Crear(Programa p = Programa::Principal)
    {
        auto v = std::make_unique<TVentanaConfiguracion>(
            nullptr, p, ImagenesConfiguracion{},
            FicherosConfiguracion{Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
        // The window is not shown here, so the activation that loads the files is called by hand.
        // Files a test needs at loading must be written before Crear.
        v->FormActivate(v.get());
        return v;
    }
    fs::path Logo() const { return s.Comun() / "ArchivoLOGO.BMP"; }
    // The user picks this file in the picture chooser.
    static void Elegir(TVentanaConfiguracion& v, const fs::path& fichero)
    {
        // The chooser opens inside the click, so its answer has to be scripted first.
        vcltest::DialogScript script;
        script.OpenPicture(fichero.string());
        v.BotonLogoClick(v.BotonLogo);
    }
    SuiteTemporal s;
};

TEST_F(Configuracion, LinesAndTextsFromTheFiles)
{
    auto v = Crear();
    EXPECT_EQ(v->Edit1->Text(), FromUtf8(U8(u8"Antenas Núñez")));
    EXPECT_EQ(v->Edit3->Text(), "");
    EXPECT_EQ(v->Edit7->Text(), "Reg. 123");
    EXPECT_EQ(v->Caption(), "Datos personales");
    EXPECT_EQ(v->BitBtn3->Caption(), "Aceptar");
    EXPECT_EQ(v->BotonLogo->Hint(), "Elija un mapa de bits (.bmp)");
    EXPECT_EQ(v->Memo1->Lines->Count(), 1);
    EXPECT_EQ(v->PaginaEmpresa->ActivePage(), v->PaginaInstalador);
    // Only a group the user edited is written on accepting, so filling the boxes from the file
    // must leave them unmodified.
    for (TEdit* e : {v->Edit1, v->Edit5, v->Edit6, v->Edit8})
        EXPECT_FALSE(e->Modified()) << "loading is no edit";
}

TEST_F(Configuracion, EditingOneInstallerLineWritesThatGroupOnly)
{
    // The stored group has two lines. Had the company group been written too, it would have gained
    // empty Linea3 to Linea5 and the comparison below would fail.
    const std::string empresa = s.Seccion("Configuracion.ini", "DATOS EMPRESA");
    auto v = Crear();
    Teclear(v->Edit8, "Tel. 600");
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_EQ(s.Seccion("Configuracion.ini", "DATOS EMPRESA"), empresa);
    EXPECT_EQ(s.Seccion("Configuracion.ini", "DATOS INSTALADOR"), "Linea1=Ana\nLinea2=Reg. 123\nLinea3=Tel. 600\n");
}

TEST_F(Configuracion, AnEditedGroupIsWrittenWholeWithItsEmptyLines)
{
    auto v = Crear();
    Teclear(v->Edit2, " B");
    v->BitBtn3Click(v->BitBtn3);
    // Seccion returns the bytes as stored, in CP1252, so the expected text is converted before
    // comparing. The three lines the file lacked now stand there empty.
    EXPECT_EQ(s.Seccion("Configuracion.ini", "DATOS EMPRESA"),
              Utf8ToCp1252(U8(u8"Linea1=Antenas Núñez\nLinea2=Calle Mayor 1 B\nLinea3=\nLinea4=\nLinea5=\n")));
}

TEST_F(Configuracion, CancelWritesNothing)
{
    const std::string antes = s.Leer("Configuracion.ini");
    auto v = Crear();
    Teclear(v->Edit1, "X");
    v->BitBtn5Click(v->BitBtn5);
    EXPECT_EQ(s.Leer("Configuracion.ini"), antes);
}

TEST_F(Configuracion, LinesTakeFiftyCharactersAtMost)
{
    auto v = Crear();
    // Edit6 already holds "Ana", so 47 of the 60 characters fit and the rest are dropped.
    Teclear(v->Edit6, std::string(60, 'x'));
    EXPECT_EQ(v->Edit6->Text().Length(), 50);
}

TEST_F(Configuracion, NoLogoBoxDeletesTheLogo)
{
    kvrtest::WriteFile(Logo(), Bitmap(4, 4, '\x10'));
    auto v = Crear();
    EXPECT_FALSE(v->CheckBox1->Checked());
    EXPECT_TRUE(v->Image1->Visible());
    // Setting the box disables the chooser and hides the picture at once; the file is checked
    // after accepting.
    v->CheckBox1->Checked = true;
    EXPECT_FALSE(v->BotonLogo->Enabled());
    EXPECT_FALSE(v->Image1->Visible());
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_FALSE(fs::exists(Logo()));
    // Loading again finds no logo file, so the box comes up set by itself.
    v->FormActivate(v.get());
    EXPECT_TRUE(v->CheckBox1->Checked());
    EXPECT_FALSE(v->Image1->Visible());
}

TEST_F(Configuracion, ClearingTheBoxWithoutChoosingKeepsTheLogo)
{
    auto v = Crear();
    EXPECT_TRUE(v->CheckBox1->Checked()) << "no logo file";
    // Clearing the box enables the chooser, but with no picture chosen accepting has nothing to
    // copy and creates no logo file.
    v->CheckBox1->Checked = false;
    EXPECT_TRUE(v->BotonLogo->Enabled());
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_FALSE(fs::exists(Logo()));
}

TEST_F(Configuracion, ChosenBitmapIsCopiedByteForByte)
{
    kvrtest::WriteFile(Logo(), Bitmap(4, 4, '\x10'));
    const fs::path elegido = s.Raiz() / "mi logo.bmp";   // lower-case extension
    // The two bitmaps differ in size and in fill byte, so the width tells which one is previewed
    // and the bytes tell which one is stored.
    kvrtest::WriteFile(elegido, Bitmap(6, 3, '\x20'));
    auto v = Crear();
    Elegir(*v, elegido);
    EXPECT_TRUE(v->Logo_Cambiado);
    EXPECT_EQ(v->Image1->Picture->Width(), 6);
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_EQ(kvrtest::ReadFile(Logo()), Bitmap(6, 3, '\x20'));
}

TEST_F(Configuracion, OtherExtensionOrCancelledChooserChangesNothing)
{
    kvrtest::WriteFile(Logo(), Bitmap(4, 4, '\x10'));
    // The content is a valid bitmap, so only the extension can be the reason for refusing it.
    kvrtest::WriteFile(s.Raiz() / "foto.jpg", Bitmap(6, 3, '\x20'));
    auto v = Crear();
    {
        vcltest::DialogScript script;
        script.OpenPicture((s.Raiz() / "foto.jpg").string());
        // The two answers are used in order: the first click gets the .jpg, the second a cancelled
        // chooser.
        script.Cancel(vcl::DialogKind::OpenPicture);
        v->BotonLogoClick(v->BotonLogo);
        v->BotonLogoClick(v->BotonLogo);
    }
    EXPECT_FALSE(v->Logo_Cambiado);
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_EQ(kvrtest::ReadFile(Logo()), Bitmap(4, 4, '\x10'));
}

TEST_F(Configuracion, AcceptCopiesTheFileThatPassedTheCheck)
{
    // A valid choice, then a confirmed name with another extension: the valid one is copied.
    kvrtest::WriteFile(s.Raiz() / "bueno.bmp", Bitmap(6, 3, '\x20'));
    kvrtest::WriteFile(s.Raiz() / "malo.txt", "texto");
    auto v = Crear();
    v->CheckBox1->Checked = false;   // no logo yet: the chooser waits for the box to be cleared
    {
        vcltest::DialogScript script;
        script.OpenPicture((s.Raiz() / "bueno.bmp").string());
        script.OpenPicture((s.Raiz() / "malo.txt").string());
        v->BotonLogoClick(v->BotonLogo);
        // Refusing the second file must not clear or replace the earlier choice, which is still
        // the one to copy.
        v->BotonLogoClick(v->BotonLogo);
    }
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_EQ(kvrtest::ReadFile(Logo()), Bitmap(6, 3, '\x20'));
}

TEST_F(Configuracion, UnreadableBitmapIsRefused)
{
    // The extension passes, in capitals too, so the refusal comes from reading the content. It
    // leaves the click handler as an exception and no choice is recorded.
    kvrtest::WriteFile(s.Raiz() / "falso.BMP", "no es un mapa de bits");
    auto v = Crear();
    v->CheckBox1->Checked = false;
    EXPECT_THROW(Elegir(*v, s.Raiz() / "falso.BMP"), Exception);
    EXPECT_FALSE(v->Logo_Cambiado);
}

// A huge file with a bitmap's start is refused unread, as an unreadable one is.
TEST_F(Configuracion, AHugeBitmapIsRefusedUnread)
{
    kvrtest::WriteFile(s.Raiz() / "enorme.BMP", Bitmap(2, 2, '\x7f'));
    // Growing the file keeps its valid start, so its size alone must get it refused. The shift is
    // done in uintmax_t because 8 << 30, which is 8 GiB, does not fit in a 32-bit int.
    fs::resize_file(s.Raiz() / "enorme.BMP", std::uintmax_t(8) << 30);
    auto v = Crear();
    v->CheckBox1->Checked = false;
    EXPECT_THROW(Elegir(*v, s.Raiz() / "enorme.BMP"), EInvalidGraphic);
    EXPECT_FALSE(v->Logo_Cambiado);
}

TEST_F(Configuracion, ChoiceOfACancelledShowingIsForgotten)
{
    kvrtest::WriteFile(Logo(), Bitmap(4, 4, '\x10'));
    kvrtest::WriteFile(s.Raiz() / "nuevo.bmp", Bitmap(6, 3, '\x20'));
    auto v = Crear();
    Elegir(*v, s.Raiz() / "nuevo.bmp");
    v->BitBtn5Click(v->BitBtn5);
    // Activation has to forget the cancelled choice; otherwise the accept below would copy
    // nuevo.bmp over the stored logo.
    v->FormActivate(v.get());
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_EQ(kvrtest::ReadFile(Logo()), Bitmap(4, 4, '\x10'));
}

TEST_F(Configuracion, FailedCopyKeepsTheOldLogoAndSaysSo)
{
    kvrtest::WriteFile(Logo(), Bitmap(4, 4, '\x10'));
    kvrtest::WriteFile(s.Raiz() / "nuevo.bmp", Bitmap(6, 3, '\x20'));
    auto v = Crear();
    Elegir(*v, s.Raiz() / "nuevo.bmp");
    // The copy is made from the chosen path at the time of accepting, so a file that disappears
    // after the choice makes it fail, although its picture was already loaded.
    fs::remove(s.Raiz() / "nuevo.bmp");
    vcltest::DialogScript script;
    script.MessageContaining("No se ha podido copiar", IDOK);
    v->BitBtn3Click(v->BitBtn3);
    EXPECT_EQ(kvrtest::ReadFile(Logo()), Bitmap(4, 4, '\x10'));
}

// A stored logo goes only when the user sets the box: "Aceptar" after editing an
// installer line keeps one that cannot be shown, and the dialog says it cannot.
TEST_F(Configuracion, AcceptKeepsAStoredLogoTheUserDidNotRemove)
{
    const struct { const char* caso; std::string bytes; bool mostrado; } casos[] = {
        {"unreadable", "roto", false},
        {"56-byte header", Bitmap(4, 4, '\x10', 56), true},
    };
    for (const auto& c : casos) {
        kvrtest::WriteFile(Logo(), c.bytes);
        std::unique_ptr<TVentanaConfiguracion> v;
        {
            // The message comes while Crear loads the logo, so the script must be in place before
            // it. For the case that can be shown the script stays empty, and a message would fail
            // the test.
            vcltest::DialogScript script;
            if (!c.mostrado)
                script.MessageContaining("No se puede mostrar el logotipo", IDOK);
            ASSERT_NO_THROW(v = Crear()) << c.caso;
        }
        // The box tells whether a logo file exists, not whether it can be shown. If it came up set
        // for the unreadable file, accepting would delete that file.
        EXPECT_FALSE(v->CheckBox1->Checked()) << c.caso;
        EXPECT_TRUE(v->BotonLogo->Enabled()) << c.caso;
        EXPECT_EQ(v->Image1->Visible(), c.mostrado) << c.caso;
        Teclear(v->Edit8, "Tel. 600");
        v->BitBtn3Click(v->BitBtn3);
        EXPECT_EQ(kvrtest::ReadFile(Logo()), c.bytes) << c.caso;
        // The second case loads the Linea3 the first one stored and adds to it, giving "Tel.
        // 600Tel. 600", so the search asks only for the start of the line.
        EXPECT_NE(s.Seccion("Configuracion.ini", "DATOS INSTALADOR").find("Linea3=Tel. 600"), std::string::npos)
            << c.caso;
    }
}

TEST_F(Configuracion, CertavoKeepsItsOwnTexts)
{
    // This replaces the shipped language file. Certavo must ignore its BitBtn3 text, yet still
    // take Memo1 from the connection section.
    s.Escribir("idiomaComun.ini", "[CONEXION-CAPTION]\nMemo1=Aviso comun\n[CONFIGURACION-CAPTION]\nBitBtn3=OK\n");
    auto v = Crear(Programa::Certavo);
    EXPECT_EQ(v->BitBtn3->Caption(), "Aceptar");
    EXPECT_EQ(v->Label2->Caption(), FromUtf8(U8(u8"(max. 5 líneas de 50 caracteres)")));
    EXPECT_EQ(v->Label4->Caption(), FromUtf8(U8(u8"(max. 3 líneas de 50 caracteres)")));
    EXPECT_EQ(v->Memo1->Lines->Get(0), "Aviso comun");
    EXPECT_EQ(v->PaginaEmpresa->ActivePage(), v->Logo);
    EXPECT_NE(v->FormStyle(), fsStayOnTop);
    EXPECT_FALSE(v->Image2->Visible());
}

TEST_F(Configuracion, LooksRight)
{
    s.Copiar_Del_Proyecto("Comun/ArchivoLOGO.BMP");
    TImageList paginas(nullptr);
    Cargar_Lista(&paginas, KVR_SOURCE_DIR "/suite/root/Imagenes/ImageList1");
    TImageList aceptar(nullptr), cancelar(nullptr);
    aceptar.Width = 30;
    aceptar.Height = 20;
    cancelar.Width = 20;
    cancelar.Height = 20;
    Cargar_Lista(&aceptar, KVR_SOURCE_DIR "/suite/root/Imagenes/Lista_Aceptar");
    Cargar_Lista(&cancelar, KVR_SOURCE_DIR "/suite/root/Imagenes/Lista_Cancelar");
    // The structure holds pointers to the lists, so they are declared before the dialog and
    // outlive it.
    ImagenesConfiguracion imagenes{&paginas, 5, 6, 7, {&paginas, 10}, {&aceptar, 0}, {&cancelar, 0}};
    TVentanaConfiguracion v(nullptr, Programa::Principal, imagenes,
                            {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
    v.Show();
    // Each page is brought to the front before its picture is taken, and its index goes into the
    // file name so that the three do not overwrite each other.
    for (TTabSheet* pagina : {v.TabSheet1, v.PaginaInstalador, v.Logo}) {
        v.PaginaEmpresa->ActivePage = pagina;
        const std::string nombre = "configuracion_" + std::to_string(pagina->PageIndex()) + ".png";
        EXPECT_TRUE(GrabToPng(&v, (kvrtest::OutputDir("common") / nombre).string()));
    }
    EXPECT_FALSE(v.CheckBox1->Checked());
}

} // namespace

#include <QApplication>
#include <QWidget>

namespace {

void Activar(QWidget* w)
{
    // activateWindow is only a request to the window system, so Qt is also told directly.
    // Processing the messages delivers the activation before the caller checks its effect.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    Application->ProcessMessages();
}

// Coming back from a window that is no form of the program (the picture chooser,
// a message box, another program) keeps what the user chose and typed; coming from
// another form starts again from the stored data.
TEST_F(Configuracion, OnlyAnotherFormReactivatesTheDialog)
{
    kvrtest::WriteFile(Logo(), Bitmap(4, 4, '\x10'));
    kvrtest::WriteFile(s.Raiz() / "nuevo.bmp", Bitmap(6, 3, '\x20'));
    TVentanaConfiguracion v(nullptr, Programa::Trazeo, ImagenesConfiguracion{},
                            {Fichero_IdiomaComun, Fichero_Configuracion, Fichero_Logo});
    v.Show();
    // The first activation loads the stored data, so the choice and the typing must come after it.
    Activar(v.Widget()->window());
    Elegir(v, s.Raiz() / "nuevo.bmp");
    Teclear(v.Edit2, " B");

    // A bare QWidget is a window but no TForm, so coming back from it must not load again.
    QWidget ajena;
    ajena.show();
    Activar(&ajena);
    Activar(v.Widget()->window());
    EXPECT_TRUE(v.Logo_Cambiado);
    EXPECT_EQ(v.Edit2->Text(), "Calle Mayor 1 B");

    TForm otra(nullptr);
    otra.Show();
    Activar(otra.Widget()->window());
    Activar(v.Widget()->window());
    // Loading again dropped both the chosen picture and the typed " B".
    EXPECT_FALSE(v.Logo_Cambiado);
    EXPECT_EQ(v.Edit2->Text(), "Calle Mayor 1");
}

} // namespace

namespace {

TEST_F(Configuracion, EnterMovesToTheNextLineOfItsGroup)
{
    auto v = Crear();
    // Focus needs a window that is shown and active, which Crear alone does not give.
    v->Show();
    Activar(v->Widget()->window());
    const struct { TEdit* desde; TEdit* hasta; } casos[] = {
        {v->Edit1, v->Edit2}, {v->Edit4, v->Edit5}, {v->Edit6, v->Edit7}, {v->Edit7, v->Edit8},
        {v->Edit5, v->Edit5}, {v->Edit8, v->Edit8},   // the last line of a group keeps the focus
    };
    int caso = 0;
    for (const auto& c : casos) {
        ++caso;
        // A box on a hidden page cannot take the focus, so the page holding the starting box is
        // selected first.
        v->PaginaEmpresa->ActivePage = c.desde == v->Edit1 || c.desde == v->Edit4 || c.desde == v->Edit5
                                           ? v->TabSheet1 : v->PaginaInstalador;
        c.desde->SetFocus();
        Application->ProcessMessages();
        QTest::keyClick(c.desde->Widget(), Qt::Key_Return);
        Application->ProcessMessages();
        EXPECT_TRUE(c.hasta->Focused()) << "case " << caso;
    }
}

} // namespace
