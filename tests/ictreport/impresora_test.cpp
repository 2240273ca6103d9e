// Printing asks the printing system for a printer before it builds the report:
// without one the user is told at once, in Spanish, with the system's words.
#include <gtest/gtest.h>

#include <filesystem>

#include "ictreport/informe_word.h"
#include "platform/office/word.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/dialogs.h"
#include "tests/ictreport/datos_fixture.h"
#include "tests/support/test_support.h"

using namespace ictreport;
namespace fs = std::filesystem;

namespace {

const AnsiString kSinImpresora = "No se puede imprimir el informe Word®: no hay ninguna impresora configurada.";

// A printing system of its own: lp copies the job into impresora/, lpstat
// answers as told, and a stand-in office program writes the PDF and leaves a
// mark that the report was converted.
class Impresora : public ::testing::Test {
protected:
    void SetUp() override
    {
        antes = office::GetWordPrintSettings();
        rutas.CarpetaPrograma = KVR_SOURCE_DIR "/suite/KVR_CRTV/";
        rutas.Configuracion = (dir / "Configuracion.ini").string();
        rutas.Logo = (dir / "ArchivoLOGO.BMP").string();
        opciones.PausaInicio = opciones.PausaPlantilla = opciones.PausaFinal = opciones.PausaImpresion = 0;
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "impresora");
        Guion("lp", "for f; do :; done\ncp \"$f\" '" + (dir / "impresora").string() + "/'\n");
        Guion("soffice", "b=$(basename \"$8\" .docx)\necho '%PDF-1.4' > \"$7/$b.pdf\"\ntouch '" +
                             (dir / "convertido").string() + "'\n");
    }
    void TearDown() override { office::SetWordPrintSettings(antes); }

    void Guion(const std::string& nombre, const std::string& cuerpo)
    {
        const fs::path p = dir / "bin" / nombre;
        kvrtest::WriteFile(p, "#!/bin/sh\n" + cuerpo);
        fs::permissions(p, fs::perms::owner_all);
    }
    // Prints as the measurement window does; the message shown, or "" when
    // none was to come.
    AnsiString Imprimir(const std::vector<std::string>& argumentos, bool aviso)
    {
        office::WordPrintSettings s = antes;
        s.officeProgram = (dir / "bin/soffice").string();
        s.printCommand = {(dir / "bin/lp").string()};
        s.printCommand.insert(s.printCommand.end(), argumentos.begin(), argumentos.end());
        office::SetWordPrintSettings(s);
        vcltest::DialogScript script;
        if (aviso)
            script.MessageContaining(kSinImpresora, IDOK);
        ImprimirInformeWord(reporttest::Completo(0, false, 1), rutas, &principal, opciones);
        return script.Seen().empty() ? AnsiString() : script.Seen().back().Text;
    }

    kvrtest::TempDir dir;
    RutasInforme rutas;
    OpcionesInforme opciones;
    TForm principal{nullptr};
    office::WordPrintSettings antes;
};

TEST_F(Impresora, WithoutAPrinterTheUserIsToldBeforeAnythingIsBuilt)
{
    struct Caso {
        const char* que;
        const char* lpstat;  // its script
        AnsiString razon;    // the second line
    } casos[] = {
        {"no default printer", "echo 'no system default destination'", "lpstat: no system default destination"},
        {"LPDEST names no printer",
         "echo 'lpstat: error - LPDEST environment variable names non-existent destination \"x\".'",
         "lpstat: error - LPDEST environment variable names non-existent destination \"x\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Guion("lpstat", std::string(c.lpstat) + "\n");
        EXPECT_EQ(Imprimir({}, true), kSinImpresora + "\n" + c.razon);
        EXPECT_FALSE(fs::exists(dir / "convertido")) << "nothing was converted";
        EXPECT_TRUE(fs::is_empty(dir / "impresora"));
        EXPECT_TRUE(principal.Enabled);
    }
}

TEST_F(Impresora, WithAPrinterOrNoOneToAskTheReportIsPrinted)
{
    struct Caso {
        const char* que;
        const char* lpstat;  // its script; null: there is none
        std::vector<std::string> argumentos;
    } casos[] = {
        {"a default printer", "echo 'system default destination: PDF'", {}},
        // The answer is read in the tool's own words, whatever the user's language.
        {"a default printer, the user's language",
         "[ \"$LC_ALL\" = C ] && echo 'system default destination: PDF' || echo 'destino: PDF'", {}},
        {"a printer named on the command", "echo 'no system default destination'", {"-d", "PDF"}},
        {"no lpstat beside lp", nullptr, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        fs::remove(dir / "bin/lpstat");
        if (c.lpstat)
            Guion("lpstat", std::string(c.lpstat) + "\n");
        EXPECT_EQ(Imprimir(c.argumentos, false), "");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "impresora"), {}), 1);
        fs::remove_all(dir / "impresora");
        fs::create_directory(dir / "impresora");
    }
}

} // namespace
