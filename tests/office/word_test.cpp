// The Word layer on a small template: replace-all across runs and stories,
// tables grown by rows and columns, the footer picture, saves and errors.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "office_fixture.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace office;
using kvrtest::U8;

namespace {

struct WordTest : ::testing::Test {
    kvrtest::TempDir tmp;
    fs::path templ = tmp / "Plantilla.docx";
    void SetUp() override { officetest::ZipFixture("template", templ); }

    // Gives the document as python-docx sees it, or an empty object when the module is absent.
    // Callers pass isEmpty to KVR_NEEDS_TOOL, which leaves the test, so checks that work without
    // Python belong before that line.
    QJsonObject Read(const fs::path& docx)
    {
        if (!officetest::HasPythonModule("docx"))
            return {};
        return officetest::ReadWithPython("read_docx.py", docx).object();
    }
};

// Anything that is not a string, a missing key included, comes out as an empty text instead of
// failing.
std::string Str(const QJsonValue& v) { return v.toString().toStdString(); }

// Indexes count from 0 here but from 1 in the Word layer: Tables(2).Rows(1).Cells(9) is read back
// as CellOf(read, 1, 0, 8).
std::string CellOf(const QJsonObject& doc, int table, int row, int col)
{
    return Str(doc["tables"].toArray()[table].toArray()[row].toArray()[col]);
}

fs::path MakeBmp(const fs::path& p)
{
    QImage img(90, 62, QImage::Format_RGB32);
    img.fill(QColor(30, 90, 200));
    img.save(QString::fromStdString(p.string()), "BMP");
    return p;
}

} // namespace

TEST_F(WordTest, ReplaceAllFindsPlaceholdersSplitAcrossRunsAndKeepsTheFirstRunsFormat)
{
    auto doc = WordDocument::Open(templ.string());
    // Body paragraph: once split over runs, a proofing mark and a bookmark, once
    // whole; the one broken by a tab is not the placeholder. Table 1 has one more.
    EXPECT_EQ(doc->ReplaceAll(WordStory::Main, "{Tipo}", "Anal\xF3gico"), 3);
    EXPECT_EQ(doc->ReplaceAll(WordStory::Main, "{Frec}", "479.70"), 1);
    EXPECT_EQ(doc->ReplaceAll(WordStory::Main, "{Canal}", "Mejor Toma\nR3"), 1);
    // The result is the number of replacements, so 0 proves that the first pass left no {Tipo}
    // that it could match, split or whole.
    EXPECT_EQ(doc->ReplaceAll(WordStory::Main, "{Tipo}", "x"), 0);
    fs::path out = tmp / "Informe.docx";
    doc->SaveAs(out.string());

    // The raw part shows what the text read back below cannot: the bold first run took the whole
    // replacement, although the placeholder was spread over several runs.
    auto xml = officetest::PartXml(out, "word/document.xml");
    EXPECT_NE(xml.find(U8(u8"<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Obra: Analógico</w:t>")),
              std::string::npos);
    auto read = Read(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-docx");
    EXPECT_EQ(Str(read["body"].toArray()[0]), U8(u8"Obra: Analógico y Analógico; {Ti\tpo} no es un marcador."));
    EXPECT_EQ(CellOf(read, 0, 1, 0), U8(u8"Analógico"));
    EXPECT_EQ(CellOf(read, 0, 1, 1), "Mejor Toma\nR3");
    EXPECT_EQ(CellOf(read, 0, 1, 2), "479.70");
}

TEST_F(WordTest, ReplacementTextsArriveAsTheyAre)
{
    struct Case {
        std::string replacement;
        std::string paragraph; // as a reader sees it, UTF-8
    } cases[] = {
        {"", " solo va en la cabecera."},
        {" ", "  solo va en la cabecera."},
        {"a{Linea1}b", "a{Linea1}b solo va en la cabecera."}, // not searched again
        {"<5> & \"m\xE1s\"", U8(u8"<5> & \"más\" solo va en la cabecera.")},
        {"1\n2", "1\n2 solo va en la cabecera."},
    };
    // Each case opens the template anew, because a replaced placeholder is gone and the next case
    // would count 0.
    for (const auto& c : cases) {
        auto doc = WordDocument::Open(templ.string());
        EXPECT_EQ(doc->ReplaceAll(WordStory::Main, "{Linea1}", c.replacement), 1) << c.replacement;
        fs::path out = tmp / "Informe.docx";
        doc->SaveAs(out.string());
        auto read = Read(out);
        KVR_NEEDS_TOOL(!read.isEmpty(), "python3-docx");
        EXPECT_EQ(Str(read["body"].toArray()[1]), c.paragraph) << c.replacement;
    }
}

TEST_F(WordTest, EachStoryIsSearchedAlone)
{
    auto doc = WordDocument::Open(templ.string());
    EXPECT_EQ(doc->ReplaceAll(WordStory::PrimaryHeader, "{Linea1}", "Antenas Sur S.L."), 1);
    // Split by proofing marks, and found whatever its case: match case is off.
    EXPECT_EQ(doc->ReplaceAll(WordStory::PrimaryHeader, "{LINEA2}", ""), 1);
    // A story that lacks the text gives 0 and raises nothing; only a missing story is an error.
    EXPECT_EQ(doc->ReplaceAll(WordStory::Main, "{Linea2}", "x"), 0);
    fs::path out = tmp / "Informe.docx";
    doc->SaveAs(out.string());
    auto read = Read(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-docx");
    EXPECT_EQ(Str(read["header"].toArray()[0]), "Antenas Sur S.L.");
    EXPECT_EQ(Str(read["header"].toArray()[1]), "");
    // The same placeholder outside the primary header stays as it was.
    EXPECT_EQ(Str(read["body"].toArray()[1]), "{Linea1} solo va en la cabecera.");
    EXPECT_EQ(Str(read["even_header"].toArray()[0]), "Even pages {Linea1}");
    EXPECT_EQ(Str(read["footer"].toArray()[0]), "Footer text {Linea1}");
}

TEST_F(WordTest, TablesGrowByRowsAndColumnsInTheFormatOfTheLastOnes)
{
    auto doc = WordDocument::Open(templ.string());
    ASSERT_EQ(doc->TableCount(), 2);
    // The handle stays valid while the table grows: RowCount gives 4 through it, two template rows
    // and the two added.
    WordTable amp = doc->Tables(1);
    WordRow grey = amp.AddRow();
    grey.SetShading(wdColorGray25);
    grey.Cells(1).SetText("Digital");
    grey.Cells(3).SetText("586.00");
    WordRow next = amp.AddRow(); // no shade of its own: takes the grey of the row above
    next.Cells(2).SetText("42 UHF");
    EXPECT_EQ(amp.RowCount(), 4);

    WordTable ber = doc->Tables(2);
    // The template has two columns here, so the seven passes for branches 2 to 8 make nine, and
    // branch 8 lands in column 9.
    for (int branch = 2; branch <= 8; ++branch) {
        WordColumn c = ber.AddColumn();
        c.Cells(1).SetText("Ramal " + IntToStr(branch));
        c.Cells(2).SetText("2.3E-8");
    }
    EXPECT_EQ(ber.ColumnCount(), 9);
    EXPECT_EQ(ber.AddRow().CellCount(), 9); // a row appended later spans the new columns
    EXPECT_EQ(doc->TableCount(), 2);
    // Fetched again through the document, which shows that the edits made through ber went into
    // the document and not into a copy.
    EXPECT_EQ(doc->Tables(2).Rows(1).Cells(9).Text(), "Ramal 8");
    doc->Tables(1).AddColumn(); // 4 x 3000 twips is wider than the text
    fs::path out = tmp / "Informe.docx";
    doc->SaveAs(out.string());

    pugi::xml_document x;
    officetest::LoadPart(x, out, "word/document.xml");
    auto tables = x.select_nodes("//w:body/w:tbl");
    ASSERT_EQ(tables.size(), 2u);
    auto rows = tables[0].node().select_nodes("w:tr");
    // Rows count from 0 here, so 2 and 3 are the added ones. Only the first was shaded, and both
    // must carry the fill in every cell.
    for (int r : {2, 3})
        for (auto tc : rows[r].node().select_nodes("w:tc"))
            EXPECT_STREQ(tc.node().select_node("w:tcPr/w:shd").node().attribute("w:fill").value(), "C0C0C0");
    // The template's cell format (centred paragraph, 9 pt text) comes with the row.
    auto first = rows[2].node().child("w:tc").child("w:p");
    EXPECT_STREQ(first.select_node("w:pPr/w:jc").node().attribute("w:val").value(), "center");
    EXPECT_STREQ(first.select_node("w:r/w:rPr/w:sz").node().attribute("w:val").value(), "18");
    // The table grows with its columns, up to the width of the text.
    for (auto t : tables) {
        // The bound is 11906 - 2400 = 9506 twips. Four columns of 3000 would make 12000, so the
        // first table passes only if its columns are made narrower. The 10 twips of tolerance
        // leave room for rounding in the table width.
        long sum = 0;
        for (auto g : t.node().select_nodes("w:tblGrid/w:gridCol"))
            sum += g.node().attribute("w:w").as_int();
        EXPECT_LE(sum, 11906 - 2 * 1200);
        EXPECT_NEAR(t.node().select_node("w:tblPr/w:tblW").node().attribute("w:w").as_int(), sum, 10);
    }
    EXPECT_EQ(tables[1].node().select_nodes("w:tblGrid/w:gridCol").size(), 9u);

    auto read = Read(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-docx");
    EXPECT_EQ(CellOf(read, 0, 2, 0), "Digital");
    EXPECT_EQ(CellOf(read, 0, 2, 1), "");
    EXPECT_EQ(CellOf(read, 0, 3, 1), "42 UHF");
    EXPECT_EQ(CellOf(read, 0, 3, 3), "");
    EXPECT_EQ(CellOf(read, 1, 0, 8), "Ramal 8");
    // The template's own second column keeps its placeholder; the texts set on added columns went
    // to the new cells alone.
    EXPECT_EQ(CellOf(read, 1, 1, 1), "{BER}");
    EXPECT_EQ(CellOf(read, 1, 1, 8), "2.3E-8");
}

TEST_F(WordTest, TheLogoIsEmbeddedAndAnchoredInThePrimaryFooter)
{
    auto doc = WordDocument::Open(templ.string());
    doc->AddPicture(MakeBmp(tmp / "ArchivoLOGO.BMP").string(), 0, -65, 90, 62, WordStory::PrimaryFooter);
    fs::path out = tmp / "Informe.docx";
    doc->SaveAs(out.string());

    pugi::xml_document x;
    officetest::LoadPart(x, out, "word/footer1.xml");
    auto anchors = x.select_nodes("//wp:anchor");
    ASSERT_EQ(anchors.size(), 1u);
    auto a = anchors[0].node();
    EXPECT_STREQ(a.child("wp:positionH").attribute("relativeFrom").value(), "column");
    EXPECT_EQ(a.child("wp:positionH").child("wp:posOffset").text().as_llong(), 0);
    // Offsets and sizes are stored in EMU, 12700 to the point: -65 points become -825500, and the
    // width of 90 becomes 1143000.
    EXPECT_EQ(a.child("wp:positionV").child("wp:posOffset").text().as_llong(), -65 * 12700);
    EXPECT_EQ(a.child("wp:extent").attribute("cx").as_llong(), 90 * 12700);
    EXPECT_EQ(a.child("wp:extent").attribute("cy").as_llong(), 62 * 12700);
    // The picture id only has meaning inside the footer's own relationships, so it is looked up in
    // footer1.xml.rels, and the Target found there is relative to the word folder.
    std::string rid = a.select_node(".//a:blip").node().attribute("r:embed").value();

    pugi::xml_document rels;
    officetest::LoadPart(rels, out, "word/_rels/footer1.xml.rels");
    auto rel = rels.child("Relationships").find_child_by_attribute("Id", rid.c_str());
    ASSERT_TRUE(rel);
    std::string media = officetest::PartXml(out, "word/" + std::string(rel.attribute("Target").value()));
    EXPECT_EQ(media.substr(0, 4), "\x89PNG"); // embedded, converted from the BMP
    EXPECT_EQ(officetest::PartXml(out, "word/document.xml").find("wp:anchor"), std::string::npos);

    auto read = Read(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-docx");
    EXPECT_EQ(read["footer_pictures"].toInt(), 1);
    EXPECT_EQ(Str(read["footer"].toArray()[0]), "Footer text {Linea1}");
}

TEST_F(WordTest, NothingIsWrittenBeforeASaveAndTheTemplateNeverIs)
{
    std::string before = kvrtest::ReadFile(templ);
    fs::path out = tmp / "Informe.docx";
    auto doc = WordDocument::Open(templ.string());
    doc->ReplaceAll(WordStory::Main, "{Tipo}", "Digital");
    doc->Tables(1).AddRow();
    EXPECT_FALSE(fs::exists(out));
    // Open gives the document no name, so Save has nowhere to write until SaveAs has set one; from
    // then on Save and Close(true) go to that file.
    EXPECT_THROW(doc->Save(), EOfficeFile); // no name of its own yet
    doc->SaveAs(out.string());
    doc->ReplaceAll(WordStory::Main, "{BER}", "1.0E-9");
    doc->Save();
    EXPECT_EQ(doc->FullName(), out.string());
    EXPECT_EQ(kvrtest::ReadFile(templ), before);
    EXPECT_NE(officetest::PartXml(out, "word/document.xml").find("1.0E-9"), std::string::npos);
    doc->ReplaceAll(WordStory::Main, "{F_BER}", "586.00");
    // Closing without saving leaves the file as it was but keeps the edit in memory: the later
    // Close(true) on the same object still writes 586.00.
    doc->Close(false);
    EXPECT_EQ(officetest::PartXml(out, "word/document.xml").find("586.00"), std::string::npos);
    doc->Close(true);
    EXPECT_NE(officetest::PartXml(out, "word/document.xml").find("586.00"), std::string::npos);
}

TEST_F(WordTest, AFailedSaveLeavesNoFileBehind)
{
    auto doc = WordDocument::Open(templ.string());
    fs::path folder = tmp / "out";
    // A folder with content cannot be replaced by a file or give way to one here, so the save must
    // fail at the latest when it puts the file in place; the listing below would show a temporary
    // left beside it.
    fs::create_directories(folder / "Informe.docx"); // a folder where the file should go
    EXPECT_THROW(doc->SaveAs((folder / "Informe.docx").string()), EOfficeFile);
    EXPECT_THROW(doc->SaveAs((tmp / "missing" / "Informe.docx").string()), EOfficeFile);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(folder))
        left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"Informe.docx"});
    EXPECT_TRUE(fs::is_directory(folder / "Informe.docx"));
    // Neither failed save may set the name, or a later Save would go to a path that was never
    // written.
    EXPECT_TRUE(doc->FullName().empty());
}

TEST_F(WordTest, WhatTheDocumentLacksRaisesATypedError)
{
    // The indexes are one past the end, or 0, for a template with two tables: the first of two
    // rows and three columns, the second of two by two.
    auto doc = WordDocument::Open(templ.string());
    EXPECT_THROW(doc->Tables(0), EOfficeMissing);
    EXPECT_THROW(doc->Tables(3), EOfficeMissing);
    EXPECT_THROW(doc->Tables(1).Rows(3), EOfficeMissing);
    EXPECT_THROW(doc->Tables(1).Rows(2).Cells(4), EOfficeMissing);
    EXPECT_THROW(doc->Tables(2).Columns(3), EOfficeMissing);
    EXPECT_THROW(doc->Tables(2).Columns(2).Cells(3), EOfficeMissing);
    EXPECT_THROW(doc->AddPicture((tmp / "none.bmp").string(), 0, -65, 90, 62, WordStory::PrimaryFooter),
                 EOfficeValue);
    // The body is refused as a wrong argument, EOfficeValue, whereas a footer the document lacks
    // raises EOfficeMissing further down.
    EXPECT_THROW(doc->AddPicture(MakeBmp(tmp / "l.bmp").string(), 0, -65, 90, 62, WordStory::Main), EOfficeValue);

    // A template without header and footer parts.
    auto pkg = Package::Read(templ.string());
    // Only the references are cut; the header and footer parts stay in the package. A document
    // that does not point to them must count as having none.
    std::string body = pkg.Get("word/document.xml");
    // Each text must match the template's markup exactly: if find gave npos, erase would throw
    // out_of_range and fail the test, so a changed fixture is noticed here.
    for (const char* ref : {"<w:headerReference w:type=\"default\" r:id=\"rId1\"/>",
                            "<w:footerReference w:type=\"default\" r:id=\"rId3\"/>"})
        body.erase(body.find(ref), std::string(ref).size());
    pkg.Put("word/document.xml", body);
    fs::path bare = tmp / "SinCabecera.docx";
    pkg.Write(bare.string());
    auto plain = WordDocument::Open(bare.string());
    EXPECT_THROW(plain->ReplaceAll(WordStory::PrimaryHeader, "{Linea1}", ""), EOfficeMissing);
    EXPECT_THROW(plain->AddPicture(MakeBmp(tmp / "l.bmp").string(), 0, -65, 90, 62, WordStory::PrimaryFooter),
                 EOfficeMissing);

    EXPECT_THROW(WordDocument::Open((tmp / "Plantilla_TDT.docx").string()), EOfficeFile);
    kvrtest::WriteFile(tmp / "texto.docx", "not a zip");
    EXPECT_THROW(WordDocument::Open((tmp / "texto.docx").string()), EOfficeFile);
}

TEST(WordLockFiles, ADocumentIsOpenWhenALockFileStandsBesideIt)
{
    // The lock files are written empty, so their presence and name decide, not their content.
    struct Case {
        const char* lock;
        bool open;
    } cases[] = {
        {nullptr, false},
        {".~lock.Informe.docx#", true}, // LibreOffice
        {"~$Informe.docx", true},       // Word, short names
        {"~$forme.docx", true},         // Word drops the first two characters of longer names
        {".~lock.Otro.docx#", false},
    };
    for (const auto& c : cases) {
        kvrtest::TempDir tmp;
        kvrtest::WriteFile(tmp / "Informe.docx", "x");
        if (c.lock)
            kvrtest::WriteFile(tmp / c.lock, "");
        EXPECT_EQ(IsDocumentOpenElsewhere((tmp / "Informe.docx").string()), c.open) << (c.lock ? c.lock : "none");
    }
}

namespace {

// Polls as the print run does, with a bound so a broken job fails the test.
int WaitStatus(WordDocument& doc)
{
    // 1200 passes of 50 ms make 60 s, more than the 45 s and 10 s of TestPrintSettings together,
    // so a job's own time-out can raise through the status before the loop gives up with 1.
    for (int i = 0; i < 1200; ++i) {
        if (doc.BackgroundPrintingStatus() == 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 1;
}

// The print settings are shared by the whole program. The destructor restores them even when a
// test leaves early through a skip or a failed ASSERT, so keep the guard declared before the
// settings are changed.
struct PrintSettingsGuard {
    WordPrintSettings saved = GetWordPrintSettings();
    ~PrintSettingsGuard() { SetWordPrintSettings(saved); }
};

// Time-outs that keep a test under a minute.
WordPrintSettings TestPrintSettings()
{
    WordPrintSettings s;
    s.convertTimeoutMs = 45000;
    s.printTimeoutMs = 10000;
    return s;
}

} // namespace

TEST_F(WordTest, PrintFailuresRaiseFromThePrintingStatus)
{
    PrintSettingsGuard guard;
    auto doc = WordDocument::Open(templ.string());
    WordPrintSettings s = TestPrintSettings();
    s.officeProgram = "kvr-no-such-office-program";
    SetWordPrintSettings(s);
    // PrintOut stands outside the expectation because it must return normally even for a program
    // that does not exist; the error comes with the status.
    doc->PrintOut();
    EXPECT_THROW(WaitStatus(*doc), EOfficePrint);
    EXPECT_EQ(doc->BackgroundPrintingStatus(), 0); // the failure is reported once

    KVR_NEEDS_TOOL(officetest::HasSoffice(), "LibreOffice");
    s.officeProgram = "soffice";
    // The program false exits with an error, so this time the conversion works and the printing
    // step fails. The same document prints again, so the earlier failure must not stick.
    s.printCommand = {"false"};
    SetWordPrintSettings(s);
    doc->PrintOut();
    EXPECT_THROW(WaitStatus(*doc), EOfficePrint);
}

// Runs LibreOffice once (a few seconds).
TEST_F(WordTest, PrintOutConvertsTheDocumentAsItIsNowAndHandsThePdfToThePrintCommand)
{
    KVR_NEEDS_TOOL(officetest::HasSoffice(), "LibreOffice");
    PrintSettingsGuard guard;
    fs::path spool = tmp / "spool";
    fs::create_directories(spool);
    WordPrintSettings s = TestPrintSettings();
    // With sh -c the first argument after the script is $0, here the target file, and the PDF path
    // that the print layer appends becomes $1.
    s.printCommand = {"/bin/sh", "-c", "cp \"$1\" \"$0\"", (spool / "printed.pdf").string()};
    SetWordPrintSettings(s);
    auto doc = WordDocument::Open(templ.string());
    doc->ReplaceAll(WordStory::Main, "{Tipo}", "Impreso");
    // Nothing has been saved, so the word Impreso can only reach the PDF from the document in
    // memory.
    doc->PrintOut();
    EXPECT_EQ(doc->BackgroundPrintingStatus() + WaitStatus(*doc), 1); // busy at first, then done
    ASSERT_TRUE(fs::exists(spool / "printed.pdf"));
    EXPECT_NE(officetest::PdfText(spool / "printed.pdf").find("Obra: Impreso"), std::string::npos);
}

// Runs LibreOffice once (a few seconds); the page is kept in test-output/office.
TEST_F(WordTest, AFilledReportConvertsToPdf)
{
    KVR_NEEDS_TOOL(officetest::HasSoffice(), "LibreOffice");
    auto doc = WordDocument::Open(templ.string());
    doc->ReplaceAll(WordStory::Main, "{Tipo}", "Anal\xF3gico");
    doc->ReplaceAll(WordStory::Main, "{Canal}", "Mejor Toma\nR3");
    doc->ReplaceAll(WordStory::PrimaryHeader, "{Linea1}", "Antenas Sur S.L.");
    WordRow r = doc->Tables(1).AddRow();
    r.SetShading(wdColorGray25);
    r.Cells(1).SetText("Digital");
    for (int i = 0; i < 3; ++i)
        doc->Tables(2).AddColumn().Cells(2).SetText("2.3E-8");
    doc->AddPicture(MakeBmp(tmp / "logo.bmp").string(), 0, -65, 90, 62, WordStory::PrimaryFooter);
    fs::path out = kvrtest::OutputDir("office") / "Informe_prueba.docx";
    doc->SaveAs(out.string());
    std::string err;
    fs::path pdf = officetest::ConvertToPdf(out, &err);
    ASSERT_FALSE(pdf.empty()) << err;
    std::string text = officetest::PdfText(pdf);
    // Mejor Toma and R3 are looked for apart, because the line break in the replacement splits
    // them in the page text.
    for (std::string s : {U8(u8"Obra: Analógico"), std::string("Antenas Sur S.L."), std::string("Mejor Toma"),
                          std::string("R3"), std::string("2.3E-8"), std::string("Digital")})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}
