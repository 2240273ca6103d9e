/*
 * Checks the XML texts made from the report data, and then the command that asks for two file
 * names and writes those texts. The first tests only compare strings and need no folder or dialog.
 * The later ones share a fixture that gives each test its own temporary folder, save dialog and
 * two-branch data, and they queue the user's answers in a DialogScript before calling
 * ExportarFenitel, which meets them in that order. The full-disk and foreign-target tests call
 * EscribirFicheroSeguro directly, as they concern the writer and not the dialogs.
 */
#include "ictreport/fenitel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/dialogs.h"
#include "tests/ictreport/datos_fixture.h"
#include "tests/support/foreign_targets.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

using namespace ictreport;
using kvrtest::ReadFile;
using kvrtest::U8;
using reporttest::DosRamales;
using reporttest::Fila;

namespace {

// The expected files are read from the source tree, so the test does not depend on the folder it
// is run from.
std::string Golden(const std::string& name)
{
    return ReadFile(std::filesystem::path(KVR_SOURCE_DIR) / "tests/fixtures/report" / name);
}

// The files compared byte for byte: depths, CR LF, element order, CDATA.
TEST(FenitelXml, FilesOfATwoBranchBuildingMatchTheGoldenFiles)
{
    EXPECT_EQ(XmlTerrestre(DosRamales(true)), Golden("fenitel_terrestre_2.xml"));
    // The same function makes both second files; the flag given to DosRamales decides whether the
    // satellite or the FI one comes out.
    EXPECT_EQ(XmlSegundo(DosRamales(true)), Golden("fenitel_satelite_2.xml"));
    EXPECT_EQ(XmlSegundo(DosRamales(false)), Golden("fenitel_fi_2.xml"));
}

TEST(FenitelXml, EmptyListsGiveTheContainersAlone)
{
    DatosInforme d;
    // Three branches but no rows: the branch count alone must not produce any entry.
    d.NumRamales = 3;
    // The indentation is part of the expected text, uneven as it is: TELEVISION_ANALOGICA_A has a
    // tab and TELEVISION_DIGITAL_A none. Tidying it in the generator breaks this comparison.
    EXPECT_EQ(XmlTerrestre(d), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                               "<CAPTACION_Y_DISTRIBUCION_TERRENAL>\r\n"
                               "<SENALESRF>\r\n"
                               "\t<TELEVISION_ANALOGICA_RF>\r\n"
                               "\t</TELEVISION_ANALOGICA_RF>\r\n"
                               "\t<TELEVISION_DIGITAL_RF>\r\n"
                               "\t</TELEVISION_DIGITAL_RF>\r\n"
                               "</SENALESRF>\r\n"
                               "<SENALESUSUARIOA>\r\n"
                               "\t<TELEVISION_ANALOGICA_A>\r\n"
                               "\t</TELEVISION_ANALOGICA_A>\r\n"
                               "<TELEVISION_DIGITAL_A>\r\n"
                               "</TELEVISION_DIGITAL_A>\r\n"
                               "</SENALESUSUARIOA>\r\n"
                               "<BER_TERRENAL>\r\n"
                               "</BER_TERRENAL>\r\n"
                               "</CAPTACION_Y_DISTRIBUCION_TERRENAL>\r\n");
    EXPECT_EQ(XmlSegundo(d), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<SENALESUSUARIOB>\r\n</SENALESUSUARIOB>\r\n");
}

TEST(FenitelXml, TextsAreUtf8AndEscapedOutsideCdata)
{
    DatosInforme d;
    // The last two values go to elements written as CDATA and the first two to plain ones, so one
    // row tries both ways of protecting special characters.
    d.Amplis = {Fila("Digital", {"R&D <1>", "Banda ñ", "Potencia", "600", "a]]>b", "<5"})};
    const std::string x = XmlTerrestre(d);
    EXPECT_NE(x.find("<CANAL>R&amp;D &lt;1&gt;</CANAL>"), std::string::npos) << x;
    EXPECT_NE(x.find(U8(u8"<BANDA>Banda ñ</BANDA>")), std::string::npos) << x;
    // "]]>" would close the CDATA section early, so it is cut between "]]" and ">": "a]]>b"
    // becomes one section with "a]]" and another with ">b", which a parser joins back into the
    // original text.
    EXPECT_NE(x.find("<FC_ENTRADA><![CDATA[a]]]]><![CDATA[>b]]></FC_ENTRADA>"), std::string::npos) << x;
    EXPECT_NE(x.find("<FC_SALIDA><![CDATA[<5]]></FC_SALIDA>"), std::string::npos) << x;
}

// Channels are paired by their own rows, not by position in the list.
TEST(FenitelXml, AnalogueChannelAfterDigitalRowsAndOrphansKeepTheirOwnValues)
{
    DatosInforme d;
    d.NumRamales = 1;
    // The digital row in front moves the analogue pair to positions 1 and 2, so pairing by even
    // and odd positions would join the wrong rows. E30 has only its "Nivel C" row and must not
    // borrow the V/A values of E21.
    d.Tomas = {
        Fila("Digital", {"E45", "UHF", "Potencia", "666.00", "55", "50"}),
        Fila("Analógico", {"E21", "UHF", "Nivel C", "471.25", "70", "65"}),
        Fila("Analógico", {"E21", "UHF", "V/A", "476.75", "12", "11"}),
        Fila("Analógico", {"E30", "UHF", "Nivel C", "543.25", "71", "66"}), // partner deleted
    };
    const std::string x = XmlTerrestre(d);
    const auto at = [&](const char* s) { return x.find(s); };
    EXPECT_NE(at("<PV>471.25</PV>\r\n\t\t\t<PV-PS>476.75</PV-PS>"), std::string::npos) << x;
    // The orphan still gets its PV-PS element, only empty, so the structure is the same as for a
    // complete channel.
    EXPECT_NE(at("<PV>543.25</PV>\r\n\t\t\t<PV-PS></PV-PS>"), std::string::npos) << x;
    EXPECT_NE(at("<VALOR_MEJOR2><![CDATA[]]></VALOR_MEJOR2>"), std::string::npos) << x;
    EXPECT_NE(at("<FC>666.00</FC>"), std::string::npos) << x;
    // Equal first and last positions mean that the tag does not occur twice: analogue rows must
    // not be counted as digital entries.
    EXPECT_EQ(x.find("<SENALAD>"), x.rfind("<SENALAD>")) << "one digital entry only";
}

TEST(FenitelXml, LastCarrierRowOfTheAmplifierListHasEmptyPartnerValues)
{
    DatosInforme d;
    // The carrier is the last row of the list, so there is no next row to take the V/A values
    // from. The generator has to notice the end of the list and write empty elements.
    d.Amplis = {Fila("Analógico", {"E21", "UHF", "Nivel C", "471.25", "80", "100"})};
    const std::string x = XmlTerrestre(d);
    EXPECT_NE(x.find("<FRECUENCIA_PS_EMISOR></FRECUENCIA_PS_EMISOR>"), std::string::npos) << x;
    EXPECT_NE(x.find("<PV-PS_SALIDA><![CDATA[]]></PV-PS_SALIDA>"), std::string::npos) << x;
}

// The command: notices, dialogs and questions in order, as the user meets them.
class FenitelExport : public ::testing::Test {
protected:
    // googletest builds the fixture anew for each test, so a file written by one is not found by
    // the next.
    kvrtest::TempDir dir;
    TSaveDialog dialog{nullptr};
    DatosInforme datos = DosRamales(true);
    // The notices are matched by their full text, line break included, so a change of wording in
    // the command has to be made here too.
    const AnsiString avisoTer = "Por favor introduzca el nombre\ndel fichero xml correspondiente a banda terrestre";
    const AnsiString avisoSat = "Por favor introduzca el nombre\ndel fichero xml correspondiente a banda satélite";
    const AnsiString sustituir = "Ya existe un archivo con ese nombre.\n¿Desea sustituirlo?";
    std::string Ter() const { return (dir / "ter.xml").string(); }
    std::string Sat() const { return (dir / "sat.xml").string(); }
};

TEST_F(FenitelExport, WritesBothFilesAndSaysSo)
{
    vcltest::DialogScript script;
    // Each file takes two steps, a notice and a save dialog. In Seen() they are therefore 0 and 1
    // for the terrestrial file, 2 and 3 for the satellite one, and 4 is the closing message.
    script.Message(avisoTer, "Información", IDOK).SaveFile(Ter());
    script.Message(avisoSat, "Información", IDOK).SaveFile(Sat());
    script.MessageContaining("Finalizada la exportación a XML", IDOK);
    ExportarFenitel(datos, &dialog);
    EXPECT_EQ(ReadFile(Ter()), XmlTerrestre(datos));
    EXPECT_EQ(ReadFile(Sat()), XmlSegundo(datos));
    EXPECT_EQ(script.Seen()[1].Caption, "Nombre del fichero xml correspondiente a la banda terrestre");
    EXPECT_EQ(script.Seen()[3].Caption, "Nombre del fichero xml correspondiente a la banda satélite");
    // Two entries are the two exports; a working file left by the writer would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary left";
}

TEST_F(FenitelExport, CancelFirstWritesNothingAndSaysNothing)
{
    vcltest::DialogScript script;
    // Nothing is queued after the cancel: giving up the first name ends the whole command, with
    // neither the satellite notice nor the closing message.
    script.Message(avisoTer, "Información", IDOK).Cancel(vcl::DialogKind::SaveFile);
    ExportarFenitel(datos, &dialog);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(FenitelExport, CancelSecondKeepsTheFirstAndStillSaysFinished)
{
    vcltest::DialogScript script;
    script.Message(avisoTer, "Información", IDOK).SaveFile(Ter());
    // Unlike the first cancel, this one only skips its own file, and the closing message still
    // comes.
    script.Message(avisoSat, "Información", IDOK).Cancel(vcl::DialogKind::SaveFile);
    script.MessageContaining("Finalizada la exportación a XML", IDOK);
    ExportarFenitel(datos, &dialog);
    EXPECT_TRUE(std::filesystem::exists(Ter()));
}

TEST_F(FenitelExport, NoToOverwriteAsksAgainAndYesReplaces)
{
    kvrtest::WriteFile(Ter(), "old");
    vcltest::DialogScript script;
    // A No goes back to the notice and not just to the save dialog, so the whole sequence is
    // queued twice.
    script.Message(avisoTer, "Información", IDOK).SaveFile(Ter()).Message(sustituir, "Aviso", IDNO);
    script.Message(avisoTer, "Información", IDOK).SaveFile(Ter()).Message(sustituir, "Aviso", IDYES);
    script.Message(avisoSat, "Información", IDOK).Cancel(vcl::DialogKind::SaveFile);
    script.MessageContaining("Finalizada", IDOK);
    ExportarFenitel(datos, &dialog);
    EXPECT_EQ(ReadFile(Ter()), XmlTerrestre(datos));
    // Entry 2 is the first question, after the notice and the dialog. It carries the warning icon,
    // where the Word report asks the same with the information icon.
    EXPECT_EQ(script.Seen()[2].Flags, MB_YESNO | MB_ICONWARNING);
}

TEST_F(FenitelExport, UnwritableFileIsReportedAndEndsTheExport)
{
    // The parent folder does not exist, so the file cannot be created. After the error neither the
    // satellite notice nor the closing message is queued, since the export stops there.
    const std::string bad = (dir / "no-such-folder" / "ter.xml").string();
    vcltest::DialogScript script;
    script.Message(avisoTer, "Información", IDOK).SaveFile(bad);
    script.MessageContaining("No se ha podido escribir el fichero", IDOK);
    ExportarFenitel(datos, &dialog);
    EXPECT_FALSE(std::filesystem::exists(bad));
}

// A replaced file keeps its mode: a private export stays private.
TEST_F(FenitelExport, AReplacedFileKeepsItsMode)
{
    kvrtest::WriteFile(Ter(), "old");
    // 0600 differs from the mode a new file usually gets, so a writer that replaced the file
    // without carrying its mode over would be noticed.
    chmod(Ter().c_str(), 0600);
    vcltest::DialogScript script;
    script.Message(avisoTer, "Información", IDOK).SaveFile(Ter()).Message(sustituir, "Aviso", IDYES);
    script.Message(avisoSat, "Información", IDOK).Cancel(vcl::DialogKind::SaveFile);
    script.MessageContaining("Finalizada", IDOK);
    ExportarFenitel(datos, &dialog);
    EXPECT_EQ(ReadFile(Ter()), XmlTerrestre(datos));
    EXPECT_EQ(std::filesystem::status(Ter()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A disk with no room: the writer says it failed and the old file is whole.
TEST_F(FenitelExport, AFullDiskFailsAndKeepsTheOldFile)
{
    kvrtest::WriteFile(Ter(), "old");
    const std::string xml = XmlTerrestre(datos);
    // Half the size of the text guarantees that the limit is reached in the middle of the write.
    // The function turns the writer's result into a number, 7 for failure and 0 for success, so 7
    // is the expected outcome.
    EXPECT_EQ(kvrtest::RunWithFileLimit(xml.size() / 2, [&] { return EscribirFicheroSeguro(Ter(), xml) ? 0 : 7; }), 7);
    EXPECT_EQ(ReadFile(Ter()), "old");
    // The folder holds the old file alone: the half-written data must be removed as well.
    EXPECT_EQ(kvrtest::Names(dir.path()), std::set<std::string>{"ter.xml"});
}

// A read-only export the user agrees to replace: the writer's message, and the
// file stays as it was.
TEST_F(FenitelExport, AReadOnlyFileIsReportedAndKept)
{
    kvrtest::WriteFile(Ter(), "old");
    // On POSIX a rename can replace a read-only file if the folder is writable, so the file's own
    // mode has to be respected for this export to fail.
    chmod(Ter().c_str(), 0444);
    vcltest::DialogScript script;
    script.Message(avisoTer, "Información", IDOK).SaveFile(Ter()).Message(sustituir, "Aviso", IDYES);
    script.MessageContaining("No se ha podido escribir el fichero", IDOK);
    ExportarFenitel(datos, &dialog);
    EXPECT_EQ(ReadFile(Ter()), "old");
}

TEST_F(FenitelExport, TargetsThatAreSomeoneElsesAreRefused)
{
    const std::string xml = XmlTerrestre(datos);
    // The helper supplies the paths to try; 7 again stands for a refusal by the writer.
    kvrtest::ExpectForeignTargetsRefused("ter.xml", [&](const std::string& path) {
        return EscribirFicheroSeguro(path, xml) ? 0 : 7;
    });
}

} // namespace
