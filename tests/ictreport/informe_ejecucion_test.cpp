// The report and print commands as the user meets them: dialogs, messages,
// what is written and what is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "ictreport/informe_word.h"
#include "platform/office/word.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/grab.h"
#include "tests/ictreport/datos_fixture.h"
#include "tests/office/office_fixture.h"
#include "tests/support/test_support.h"

using namespace ictreport;
using reporttest::Completo;
namespace fs = std::filesystem;

namespace {

// Texts are compared whole where Message is used, so they must match the program's to the letter.
// kError is also the first line of a failed print, with the reason on the line below.
const AnsiString kGenerado = "Se ha generado el informe en Word®";
const AnsiString kError = "Se ha producido un error en la generación del informe Word®";
const AnsiString kSustituir = "Ya existe un archivo con ese nombre.\n¿Desea sustituirlo?";
const AnsiString kAbierto = "No se puede dar a un archivo el nombre de un archivo ya abierto.\nPor favor, introduzca otro nombre";

// Holds what a run needs: the real templates of the source tree, and a temporary folder for the
// settings, the logo and the report. Neither the settings file nor the logo exists unless a test
// makes it, so most runs go without them.
class EjecucionInforme : public ::testing::Test {
protected:
    EjecucionInforme()
    {
        rutas.CarpetaPrograma = KVR_SOURCE_DIR "/suite/KVR_CRTV/";
        rutas.Configuracion = (dir / "Configuracion.ini").string();
        rutas.Logo = (dir / "ArchivoLOGO.BMP").string();
        opciones.PausaInicio = opciones.PausaPlantilla = opciones.PausaFinal = opciones.PausaImpresion = 0;
        // Stands in for opening the report. It notes the path and whether the main window was
        // enabled at that moment, which can only be seen while the run is still going on.
        opciones.Mostrar = [this](const std::string& p) {
            mostrados.push_back(p);
            principalActivo = principal.Enabled;
            return true;
        };
    }
    // Paths and options are read from the fixture at the time of the call, so a test changes them
    // before calling this.
    void Generar(const DatosInforme& d) { GenerarInformeWord(d, rutas, &dialogo, &principal, opciones); }
    std::string Destino() const { return (dir / "Obra.docx").string(); }

    kvrtest::TempDir dir;
    RutasInforme rutas;
    OpcionesInforme opciones;
    TSaveDialog dialogo{nullptr};
    TForm principal{nullptr};
    std::vector<std::string> mostrados;
    // Starts as true so that a false can only come from Mostrar, called with the window disabled.
    bool principalActivo = true;
};

TEST_F(EjecucionInforme, WritesTheReportAndShowsIt)
{
    vcltest::DialogScript script;
    script.SaveFile(Destino()).Message(kGenerado, Application->Title, IDOK);
    Generar(Completo(0, true, 2));
    ASSERT_TRUE(fs::exists(Destino()));
    // Opening the result as a Word document and counting rows proves more than the existence of
    // the file, which an empty one would also satisfy.
    EXPECT_EQ(office::WordDocument::Open(Destino())->Tables(1).RowCount(), 5);
    EXPECT_EQ(mostrados, std::vector<std::string>{Destino()});
    EXPECT_FALSE(principalActivo) << "the main window takes no input during a run";
    EXPECT_TRUE(principal.Enabled);
    const vcl::DialogRequest& guardar = script.Seen()[0];
    EXPECT_EQ(guardar.Caption, "¿Dónde desea guardar el fichero generado?");
    EXPECT_EQ(guardar.DefaultExt, "docx");
    EXPECT_EQ(guardar.Filter, "Documento Word (*.docx)|*.DOCX");
}

TEST_F(EjecucionInforme, WithoutAProgramToShowItTheUserIsToldTheReportIsSaved)
{
    // Replaces the constructor's version. False means that nothing could open the report, which
    // leads to a second message after the usual one; the report itself stays on disk.
    opciones.Mostrar = [this](const std::string& p) {
        mostrados.push_back(p);
        return false;
    };
    vcltest::DialogScript script;
    script.SaveFile(Destino()).Message(kGenerado, Application->Title, IDOK);
    script.MessageContaining("no hay ningún programa instalado que pueda abrirlo", IDOK);
    Generar(Completo(0, true, 2));
    // Confirms that the second message did come and was not left waiting in the script.
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(fs::exists(Destino()));
    EXPECT_EQ(mostrados, std::vector<std::string>{Destino()});
}

TEST_F(EjecucionInforme, CancelDoesNothing)
{
    vcltest::DialogScript script;
    script.Cancel(vcl::DialogKind::SaveFile);
    Generar(Completo(0, false, 1));
    // An empty folder also rules out working files made before the user was asked.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(mostrados.empty());
}

TEST_F(EjecucionInforme, ExistingTargetIsReplacedOnlyOnYes)
{
    kvrtest::WriteFile(Destino(), "viejo");
    vcltest::DialogScript script;
    // After a No the save dialog comes straight back, with no notice in between as the XML export
    // has.
    script.SaveFile(Destino()).Message(kSustituir, "Aviso", IDNO);
    script.SaveFile(Destino()).Message(kSustituir, "Aviso", IDYES);
    script.Message(kGenerado, Application->Title, IDOK);
    Generar(Completo(0, false, 1));
    EXPECT_NE(kvrtest::ReadFile(Destino()), "viejo");
    EXPECT_EQ(script.Seen()[1].Flags, MB_YESNO | MB_ICONINFORMATION);
}

// A document open elsewhere, or one of the templates themselves, is refused
// whatever the button; the dialog comes again.
TEST_F(EjecucionInforme, OpenDocumentOrTemplateIsRefused)
{
    kvrtest::WriteFile(Destino(), "abierto");
    // LibreOffice keeps a file of this name beside a document while it is open: for Obra.docx it
    // is ".~lock.Obra.docx#". Its presence is what makes the target count as open, although no
    // program is running.
    kvrtest::WriteFile(dir / ".~lock.Obra.docx#", "x");
    fs::create_directory(dir / "programa");
    // The template is a copy in the temporary folder, so if the refusal ever failed, the one in
    // the source tree would not be overwritten.
    fs::copy_file(rutas.CarpetaPrograma + "Plantilla_ICT_Ter.docx", dir / "programa/Plantilla_ICT_Ter.docx");
    rutas.CarpetaPrograma = (dir / "programa").string() + "/";
    vcltest::DialogScript script;
    // Both files exist, yet the message is kAbierto and not the question about replacing. Cancel
    // and Yes are answered in turn to show that neither lets the name through; only the cancel of
    // the third dialog ends the command.
    script.SaveFile(Destino()).Message(kAbierto, "Aviso", IDCANCEL);
    script.SaveFile((dir / "programa/Plantilla_ICT_Ter.docx").string()).Message(kAbierto, "Aviso", IDYES);
    script.Cancel(vcl::DialogKind::SaveFile);
    Generar(Completo(0, false, 1));
    EXPECT_EQ(kvrtest::ReadFile(Destino()), "abierto");
}

// A run that fails keeps the user's file as it was and leaves nothing behind.
TEST_F(EjecucionInforme, FailedRunWritesNothing)
{
    // Each case breaks either the data, the paths or the target just before the run. The first two
    // touch the copies d and r, made anew in each turn, so the damage does not reach the next
    // case; the read-only mode is on the file itself and has to be undone.
    struct Caso { const char* que; std::function<void(DatosInforme&, RutasInforme&)> rompe; } casos[] = {
        {"empty amplifier list", [](DatosInforme& d, RutasInforme&) { d.Amplis.clear(); }},
        {"V/A frequency not a number", [](DatosInforme& d, RutasInforme&) { d.Amplis[2].SubItems[3] = "abc"; }},
        {"template missing", [this](DatosInforme&, RutasInforme& r) { r.CarpetaPrograma = dir.path().string() + "/"; }},
        {"report made read-only", [this](DatosInforme&, RutasInforme&) { chmod(Destino().c_str(), 0444); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        kvrtest::WriteFile(Destino(), "viejo");
        DatosInforme d = Completo(0, false, 1);
        RutasInforme r = rutas;
        c.rompe(d, r);
        vcltest::DialogScript script;
        // The errors come to light after the dialog: even with the template missing, the user has
        // chosen a name and agreed to replace the file before kError appears.
        script.SaveFile(Destino()).Message(kSustituir, "Aviso", IDYES).Message(kError, Application->Title, IDOK);
        GenerarInformeWord(d, r, &dialogo, &principal, opciones);
        EXPECT_EQ(kvrtest::ReadFile(Destino()), "viejo");
        // The one entry is Obra.docx itself, so a failed run may not leave its working files
        // there.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
        EXPECT_TRUE(principal.Enabled);
        // The last case leaves the report read-only; write permission is given back so that the
        // file could be written again by a further case.
        chmod(Destino().c_str(), 0644);
    }
    EXPECT_TRUE(mostrados.empty());
}

// Adds to the fixture a folder that plays the printer. The print settings belong to the whole
// process, so they are saved before a test changes them and put back in TearDown; otherwise later
// tests would print with a fake command.
class ImpresionInforme : public EjecucionInforme {
protected:
    void SetUp() override
    {
        KVR_NEEDS_TOOL(officetest::HasSoffice(), "LibreOffice");
        antes = office::GetWordPrintSettings();
        fs::create_directory(dir / "impresora");
    }
    void TearDown() override { office::SetWordPrintSettings(antes); }
    office::WordPrintSettings antes;
};

// Printing asks nothing; the print command gets the report as a PDF. (Runs
// LibreOffice: some seconds.)
TEST_F(ImpresionInforme, PrintsWithoutAskingAndKeepsNothing)
{
    office::WordPrintSettings s = antes;
    // The PDF's path is added at the end of the command, where cp would expect the destination; -t
    // names the folder first, so the job ends up in impresora.
    s.printCommand = {"cp", "-t", (dir / "impresora").string()};
    office::SetWordPrintSettings(s);
    // The script is left empty because printing is expected to open no dialog at all.
    vcltest::DialogScript script;
    ImprimirInformeWord(Completo(0, true, 2), rutas, &principal, opciones);
    std::vector<fs::path> pdfs;
    for (const auto& e : fs::directory_iterator(dir / "impresora"))
        pdfs.push_back(e.path());
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string texto = officetest::PdfText(pdfs[0]);
    EXPECT_NE(texto.find("E50 UHF"), std::string::npos) << texto;
    // The working copy for printing must not stay in the program folder, here the source tree.
    EXPECT_FALSE(fs::exists(rutas.CarpetaPrograma + "PlantillaImprimir.docx"));
    EXPECT_TRUE(principal.Enabled);
}

// A failed print keeps the message and adds the printing system's own reason
// on a line of its own. (Runs LibreOffice once a case: some seconds.)
TEST_F(ImpresionInforme, FailedPrintSaysWhyInThePrintingSystemsWords)
{
    // An lp that answers as CUPS does without a default printer.
    const fs::path lp = dir / "bin" / "lp";
    fs::create_directories(lp.parent_path());
    // The reason is written to the error output and the exit code is 1; the message shown to the
    // user must pick up that text.
    kvrtest::WriteFile(lp, "#!/bin/sh\necho 'lp: Error - No default destination.' >&2\nexit 1\n");
    fs::permissions(lp, fs::perms::owner_all);
    // Where the command says nothing, as "false" does, the reason is made from its name and exit
    // code. In the case without an office program the print command itself would work, so the
    // failure has to come from the conversion. The real lp words its error by system and language,
    // so only its start, "lp: ", is compared.
    struct Caso {
        const char* que;
        std::vector<std::string> imprimir;
        std::string oficina;
        AnsiString razon;  // the whole second line, or its start
        bool inicio;
    } casos[] = {
        {"no default printer", {lp.string()}, "soffice", "lp: Error - No default destination.", false},
        {"silent failure", {"false"}, "soffice", "false: ha terminado con el código 1", false},
        {"no print command installed", {"kvr-no-such-lp"}, "soffice", "kvr-no-such-lp: no está instalado", false},
        {"no office program", {"cp", "-t", (dir / "impresora").string()}, "kvr-no-such-office",
         "kvr-no-such-office: no está instalado", false},
        {"the real lp, an unknown queue", {"lp", "-d", "kvr-no-such-queue"}, "soffice", "lp: ", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Only the case with the bare name "lp" needs the installed tool; the fake one is given by
        // its full path and does not match. Where lp is missing, the other cases still run.
        if (c.imprimir[0] == "lp" && kvrtest::ToolMissing(kvrtest::OnPath("lp"), "lp (cups-client)"))
            continue;
        office::WordPrintSettings s = antes;
        s.printCommand = c.imprimir;
        s.officeProgram = c.oficina;
        office::SetWordPrintSettings(s);
        AnsiString visto;
        {
            vcltest::DialogScript script;
            script.MessageContaining(kError, IDOK);
            ImprimirInformeWord(Completo(0, false, 1), rutas, &principal, opciones);
            // The text is copied out before the script goes at the end of the block. The check is
            // needed because back() on an empty list is undefined; without a message, visto stays
            // empty and the comparison below fails.
            if (!script.Seen().empty())
                visto = script.Seen().back().Text;
        }
        const AnsiString esperado = AnsiString(kError) + "\n" + c.razon;
        // Pos counts from 1 and gives 0 when nothing is found, so 1 means that the message begins
        // with the expected text.
        if (c.inicio)
            EXPECT_EQ(visto.Pos(esperado), 1) << visto.c_str();
        else
            EXPECT_EQ(visto, esperado);
        EXPECT_TRUE(principal.Enabled);
        // The folder is shared by the cases and not emptied between them, so this holds only if no
        // failed print delivered anything.
        EXPECT_TRUE(fs::is_empty(dir / "impresora"));
    }
}

// A report as a person sees it: LibreOffice's PDF, its text and page 1 as PNG
// in test-output/office. (Runs LibreOffice: some seconds.)
TEST_F(ImpresionInforme, ReportRendersWithItsValues)
{
    // The settings and the logo are put where rutas points before the run, so this report carries
    // a company line that is looked for in the PDF.
    kvrtest::WriteFile(rutas.Configuracion, "[DATOS EMPRESA]\r\nLinea1=Antenas Norte, S.L.\r\n");
    fs::copy_file(KVR_SOURCE_DIR "/suite/KVR_CRTV/About.bmp", rutas.Logo);
    const std::string destino = (dir / "informe_ict_sat_6.docx").string();
    vcltest::DialogScript script;
    script.SaveFile(destino).Message(kGenerado, Application->Title, IDOK);
    Generar(Completo(0, true, 6));
    std::string error;
    const fs::path pdf = officetest::ConvertToPdf(destino, &error);
    // An empty path means that the conversion failed; the test stops here with the reason, since
    // there would be no text to search.
    ASSERT_FALSE(pdf.empty()) << error;
    const std::string texto = officetest::PdfText(pdf);
    for (const char* t : {"Antenas Norte, S.L.", "E21 UHF", "Pv-Ps", "476.75", "11001", "S6.1"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

} // namespace
