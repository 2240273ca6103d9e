/*
 * Runs small text functions over tables of inputs and expected results: line breaks, language
 * prefixes, version numbers, port names and shared paths. The table loops print the failing input,
 * so a row can be added without touching the checks. The last test differs, as it reads versions
 * from program files on disk and so depends on how the test program was built.
 */
#include <gtest/gtest.h>

#include "common/puerto.h"
#include "common/rutas.h"
#include "common/textos.h"
#include "common/version.h"
#include "platform/win/sys.h"

namespace {

TEST(ExpandirSaltos, ReplacesOnlyBackslashN)
{
    // In the fourth row the input is two backslashes and an n: the first backslash is kept and the
    // second joins the n to become the line break.
    const struct { const char* entrada; const char* salida; } casos[] = {
        {"", ""},
        {"uno\\ndos", "uno\ndos"},
        {"al final\\", "al final\\"},
        {"\\\\n", "\\\n"},
        {"\\t y \\N", "\\t y \\N"},
        {"\\n\\n", "\n\n"},
        {"n\\", "n\\"},
    };
    for (const auto& c : casos) {
        AnsiString entrada = c.entrada;
        EXPECT_EQ(Expandir_Saltos(entrada), c.salida) << c.entrada;
        EXPECT_EQ(entrada, c.entrada) << "the argument is left alone";
    }
}

TEST(PrefijoIdioma, ExactCodesOnly)
{
    // Only the exact lower-case code counts: a capital, a trailing space or a longer word gives an
    // empty prefix and is not corrected.
    const struct { const char* codigo; const char* prefijo; } casos[] = {
        {"es", "ESP"}, {"en", "ING"}, {"it", "ITA"}, {"po", "POR"}, {"al", "ALE"}, {"fr", "FRA"},
        {"ES", ""}, {"", ""}, {"es ", ""}, {"de", ""}, {"esp", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Prefijo_Idioma(c.codigo), c.prefijo) << "'" << c.codigo << "'";
}

TEST(FormatearVersion, PartsRunTogether)
{
    const struct { const char* entrada; const char* salida; } casos[] = {
        {"2.0.3.0", "2.03"},
        {"2.0.3.12", "2.03.00012"},
        {"1.2.10.345", "1.210.00345"},
        {"1.0.0.123456", "1.00.123456"},
        {"1.10.2.0", "1.102"},
        {"1.2.3.4.5", "1.23.004.5"},   // everything after the third dot is the fourth part
        {"2.0.3", "2.0.3"},             // not a four-part version: shown as it is
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Formatear_Version(c.entrada), c.salida) << c.entrada;
}

TEST(Puerto, MalformedSettingReadsAsCom2)
{
    const struct { const char* texto; int numero; } casos[] = {
        {"COM1", 1}, {"COM10", 10}, {"COM16", 16},
        {"", 2}, {"COM", 2}, {"CO", 2}, {"COMx", 2}, {"COM1a", 2},
        {"COM20", 20},   // well formed, out of the list's range: the dialog selects nothing
    };
    for (const auto& c : casos)
        EXPECT_EQ(Numero_De_Puerto(c.texto), c.numero) << "'" << c.texto << "'";
}

TEST(Puerto, OnlyListedPortsHaveAText)
{
    EXPECT_EQ(Texto_De_Puerto(1), "COM1");
    EXPECT_EQ(Texto_De_Puerto(16), "COM16");
    // 0 and 17 lie just outside the list. Reading and writing are not mirror images: a setting
    // above 16 still gives its number, but that number has no text.
    EXPECT_EQ(Texto_De_Puerto(0), "");
    EXPECT_EQ(Texto_De_Puerto(17), "");
}

TEST(Rutas, SharedFolderBesideOrAboveTheProgram)
{
    RutasComun p = Rutas_Comun(Programa::Principal, "/opt/suite/");
    EXPECT_EQ(p.IdiomaComun, "/opt/suite/Comun/idiomaComun.ini");
    EXPECT_EQ(p.Configuracion, "/opt/suite/Comun/Configuracion.ini");
    EXPECT_EQ(p.Logo, "/opt/suite/Comun/ArchivoLOGO.BMP");
    EXPECT_EQ(p.URL, "/opt/suite/Comun/FicheroURL.ini");
    for (Programa prog : {Programa::Certavo, Programa::Trazeo}) {
        // This folder comes without a final separator, and Comun/ is expected beside KVR_TZ, not
        // inside it.
        RutasComun r = Rutas_Comun(prog, "/opt/suite/KVR_TZ");
        EXPECT_EQ(r.Configuracion, "/opt/suite/Comun/Configuracion.ini");
        EXPECT_EQ(r.Logo, "/opt/suite/Comun/ArchivoLOGO.BMP");
    }
}

} // namespace

namespace {

TEST(LeerVersionArchivo, TheRunningProgramCarriesTheSuiteVersion)
{
    // The test program itself has to carry the version for this to hold. Another key, or a file
    // without a version, gives an empty string.
    EXPECT_EQ(Leer_Version_Archivo(ProgramFile(), "FileVersion"), "2.03");
    EXPECT_EQ(Leer_Version_Archivo(ProgramFile(), "ProductName"), "");
    EXPECT_EQ(Leer_Version_Archivo("/bin/sh", "FileVersion"), "");
}

} // namespace
