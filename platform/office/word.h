#pragma once
// The subset of the Word object model that the report makes, on .docx files.
// A document is a package in memory: nothing reaches the disk before SaveAs or
// Save, and a save replaces the target through a temporary file and a rename.
#include <memory>
#include <string>
#include <vector>

#include "platform/office/office_error.h"
#include "platform/vcl/ansistring.h"

namespace pugi {
struct xml_node_struct;
}

namespace office {

// Word's story numbers, as the report passes them to StoryRanges.
enum class WordStory { Main = 1, PrimaryHeader = 7, PrimaryFooter = 9 };

// Word colour numbers the report shades rows with (0x00BBGGRR).
constexpr int wdColorWhite = 16777215;
constexpr int wdColorGray25 = 12632256;

class WordDocument;
struct WordDocumentData;

class WordCell {
public:
    // Range.Text: the cell's text; a line feed becomes a line break.
    void SetText(const AnsiString& text);
    AnsiString Text() const;

private:
    friend class WordRow;
    friend class WordColumn;
    WordCell(WordDocumentData* d, pugi::xml_node_struct* tc) : d_(d), tc_(tc) {}
    WordDocumentData* d_;
    pugi::xml_node_struct* tc_;
};

class WordRow {
public:
    WordCell Cells(int k) const; // from 1; raises EOfficeMissing
    int CellCount() const;
    // Shading.BackgroundPatternColor, a Word colour number.
    void SetShading(int bgrColour);

private:
    friend class WordTable;
    WordRow(WordDocumentData* d, pugi::xml_node_struct* tr) : d_(d), tr_(tr) {}
    WordDocumentData* d_;
    pugi::xml_node_struct* tr_;
};

class WordColumn {
public:
    WordCell Cells(int r) const; // the column's cell in row r, from 1

private:
    friend class WordTable;
    WordColumn(WordDocumentData* d, pugi::xml_node_struct* tbl, int index) : d_(d), tbl_(tbl), index_(index) {}
    WordDocumentData* d_;
    pugi::xml_node_struct* tbl_;
    int index_;
};

class WordTable {
public:
    int RowCount() const;
    int ColumnCount() const; // cells of the last row
    WordRow Rows(int r) const;       // from 1; raises EOfficeMissing
    WordColumn Columns(int c) const; // from 1; raises EOfficeMissing
    // Rows.Add(): a row at the bottom, formatted as the last row, with empty cells.
    WordRow AddRow();
    // Columns.Add(): a column at the right, formatted as the last column, with
    // empty cells; a table that grows wider than the text is scaled to fit it.
    WordColumn AddColumn();

private:
    friend class WordDocument;
    WordTable(WordDocumentData* d, pugi::xml_node_struct* tbl) : d_(d), tbl_(tbl) {}
    WordDocumentData* d_;
    pugi::xml_node_struct* tbl_;
};

// Where PrintOut sends a document: LibreOffice converts it to PDF, then the
// print command (program and arguments; the PDF path is appended) prints it.
// No shell is involved.
struct WordPrintSettings {
    std::string officeProgram = "soffice";
    std::vector<std::string> printCommand = {"lp"};
    int convertTimeoutMs = 120000;
    int printTimeoutMs = 60000;
    int queryTimeoutMs = 5000;
};
void SetWordPrintSettings(const WordPrintSettings& s);
WordPrintSettings GetWordPrintSettings();

// Asked before a print is prepared: when the print command goes to the printing
// system's default destination (lp with no -d) and it has none, the printing
// system's own words for that ("lpstat: no system default destination"); ""
// when there is one, or when it cannot be asked (the print itself then says why).
AnsiString NoDefaultPrinter();

class WordDocument {
public:
    // Documents.Open(path, false, true, false, ""): read-only, the file is never
    // written. Raises EOfficeFile when it is missing or not a Word document.
    static std::unique_ptr<WordDocument> Open(const std::string& path);
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // The document takes the path as its name and is written there.
    void SaveAs(const std::string& path);
    // Writes under the name of the last SaveAs; raises EOfficeFile before one.
    void Save();
    const std::string& FullName() const;
    // Close(-1) saves under the document's name first, Close(0) does not; either
    // waits for a print job. A document never saved has nothing to save to.
    void Close(bool saveChanges);

    int TableCount() const;
    WordTable Tables(int n); // from 1, document order; raises EOfficeMissing

    // Find.Execute(text, 0, 0, 0, 0, 0, true, 0, 0, replacement, 2): every
    // occurrence in the story, case-blind (match case is off), even when Word
    // split the text over several runs. The replacement is literal; a line feed
    // in it becomes a line break. Returns the number replaced; raises
    // EOfficeMissing for a story the document lacks.
    int ReplaceAll(WordStory story, const AnsiString& text, const AnsiString& replacement);

    // Shapes.AddPicture(file, false, true, left, top, width, height, story):
    // the picture (a BMP or any format Qt reads, stored as PNG) embedded and
    // anchored in the story at left/top (points, from the column and the
    // paragraph). Only the primary footer can anchor it.
    void AddPicture(const std::string& file, double left, double top, double width, double height,
                    WordStory anchor);

    // PrintOut(): starts printing the document as it is now; the job runs in the
    // background. BackgroundPrintingStatus is 1 while it runs, then 0; a job that
    // failed raises EOfficePrint from the next BackgroundPrintingStatus.
    void PrintOut();
    int BackgroundPrintingStatus();
    // Waits for a pending print job (bounded by the print settings' time-outs).
    void WaitForPrinting();

private:
    WordDocument();
    std::unique_ptr<WordDocumentData> d_;
};

// "Open in Word": a Word or LibreOffice lock file stands beside the document.
bool IsDocumentOpenElsewhere(const std::string& path);

} // namespace office
