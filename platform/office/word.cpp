/*
 * Reads a .docx package into memory, hands out tables, rows, columns and cells as light handles,
 * and writes the result back. Each XML part is parsed at its first use into a map that the whole
 * document shares, and edits change those trees directly. The package sees the edits only when
 * Flush serialises the trees, which SaveAs does just before writing. Handles hold raw node
 * pointers into the trees, so they are good only while the document lives and their node stays in
 * it. Positions count from 1, and one out of range raises EOfficeMissing.
 */
#include "platform/office/word.h"

#include <cmath>
#include <cstring>

#include "platform/office/word_internal.h"
#include "platform/vcl/cp1252.h"

namespace office {

namespace {

// Open compares this relationship type exactly to find the main part among the package's root
// relationships.
const char* kOfficeDocumentRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

// Children of w:tcPr that come after w:shd, in schema order.
const char* kAfterShd[] = {"w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign",
                           "w:hideMark", "w:headers", "w:cellIns", "w:cellDel", "w:cellMerge", "w:tcPrChange"};

// The result is a snapshot, so callers may remove or insert siblings while they walk it. A null
// name takes every child, and a null node gives an empty list.
std::vector<pugi::xml_node> Children(pugi::xml_node n, const char* name)
{
    std::vector<pugi::xml_node> v;
    for (auto c : n.children())
        if (!name || std::strcmp(c.name(), name) == 0)
            v.push_back(c);
    return v;
}

// The character format new text should take: that of the first run that has one, else that of the
// paragraph mark, which is where ClearCell leaves it in an emptied cell. The node is null when
// there is neither.
pugi::xml_node FirstRunProps(pugi::xml_node scope)
{
    auto r = scope.select_node(".//w:r/w:rPr").node();
    if (!r)
        r = scope.select_node(".//w:pPr/w:rPr").node();
    return r;
}

// A missing element or attribute counts as 0, so the width sums below need no checks of their own.
long Twips(pugi::xml_node n, const char* attr) { return n.attribute(attr).as_int(0); }

} // namespace

// Later calls return the same tree, so edits made by different methods add up and Flush finds them
// all.
pugi::xml_document& WordDocumentData::Xml(const std::string& part)
{
    auto it = xml.find(part);
    if (it != xml.end())
        return *it->second;
    auto doc = std::make_unique<pugi::xml_document>();
    // The tree enters the map only after parsing, so an exception here leaves no half-read part
    // for Flush to write out.
    ParseXml(*doc, pkg.Get(part), part);
    return *xml.emplace(part, std::move(doc)).first->second;
}

// A part without relationships gets an empty list that lives only in the map until Flush. The test
// looks in the map as well, so a second call finds that list through Xml instead of making
// another.
pugi::xml_document& WordDocumentData::Rels(const std::string& part)
{
    std::string name = RelsNameOf(part);
    if (!pkg.Has(name) && !xml.count(name)) {
        auto doc = std::make_unique<pugi::xml_document>();
        auto root = doc->append_child("Relationships");
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
        return *xml.emplace(name, std::move(doc)).first->second;
    }
    return Xml(name);
}

// Null when the main part lacks the expected elements; Open uses that to reject the file.
pugi::xml_node WordDocumentData::Body()
{
    return Xml(mainPart).child("w:document").child("w:body");
}

// Follows the reference in the first section of the body to its relationship, and from there to
// the part's name. Any story but PrimaryHeader is looked up as a footer, so callers must deal with
// Main themselves.
std::string WordDocumentData::StoryPart(WordStory story)
{
    const char* refName = story == WordStory::PrimaryHeader ? "w:headerReference" : "w:footerReference";
    const char* what = story == WordStory::PrimaryHeader ? "primary page header" : "primary page footer";
    auto sect = Body().select_node(".//w:sectPr").node();
    for (auto ref : sect.children(refName)) {
        if (std::strcmp(ref.attribute("w:type").value(), "default") != 0)
            continue;
        std::string id = ref.attribute("r:id").value();
        auto rel = Rels(mainPart).child("Relationships").find_child_by_attribute("Relationship", "Id", id.c_str());
        // A reference that leads nowhere ends in the same error as no reference at all.
        if (!rel)
            break;
        std::string part = ResolveTarget(mainPart, rel.attribute("Target").value());
        if (!pkg.Has(part))
            break;
        return part;
    }
    throw EOfficeMissing(AnsiString("The document has no ") + what);
}

// Writes back every parsed part, changed or not. The trees stay in the map, so handles survive a
// save and later edits go out with the next one.
void WordDocumentData::Flush()
{
    for (auto& [name, doc] : xml)
        pkg.Put(name, XmlBytes(*doc));
}

// ---- cells -----------------------------------------------------------------

void SetParagraphText(pugi::xml_node p, pugi::xml_node rPr, const std::string& utf8)
{
    // Adds one run after whatever the paragraph holds; clearing it first is the caller's job.
    // "a\r\nb" becomes the text a, a w:br and the text b. An empty line adds no w:t, so "a\n\nb"
    // gives two breaks in a row.
    auto r = p.append_child("w:r");
    if (rPr)
        r.append_copy(rPr);
    std::size_t start = 0;
    for (;;) {
        auto nl = utf8.find('\n', start);
        std::string piece = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        if (!piece.empty()) {
            auto t = r.append_child("w:t");
            // Without this, Word drops spaces at the ends of the text.
            t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.c_str());
        }
        if (nl == std::string::npos)
            break;
        r.append_child("w:br");
        start = nl + 1;
    }
}

// Empties a cell but keeps its w:tcPr and its first paragraph with that paragraph's properties. A
// cell must hold at least one paragraph, so one is added when there is none.
void ClearCell(pugi::xml_node tc)
{
    // A copy in a document of its own: removing the runs below destroys the node that rPr points
    // to.
    pugi::xml_document keep;
    auto rPr = FirstRunProps(tc);
    if (rPr)
        keep.append_copy(rPr);
    auto firstP = tc.child("w:p");
    for (auto c : Children(tc, nullptr))
        if (std::strcmp(c.name(), "w:tcPr") != 0 && c != firstP)
            tc.remove_child(c);
    if (!firstP)
        firstP = tc.append_child("w:p");
    for (auto c : Children(firstP, nullptr))
        if (std::strcmp(c.name(), "w:pPr") != 0)
            firstP.remove_child(c);
    // The paragraph mark keeps the character format, so text set later takes it.
    if (keep.first_child() && !firstP.child("w:pPr").child("w:rPr")) {
        // w:pPr has to be the first child of its paragraph, and inside it w:rPr has to come before
        // w:sectPr.
        auto pPr = firstP.child("w:pPr");
        if (!pPr)
            pPr = firstP.prepend_child("w:pPr");
        auto sect = pPr.child("w:sectPr");
        if (sect)
            pPr.insert_copy_before(keep.first_child(), sect);
        else
            pPr.append_copy(keep.first_child());
    }
}

// The format is copied out before ClearCell destroys the runs, then given to the new run outright,
// since a run does not inherit the format of the paragraph mark.
void WordCell::SetText(const AnsiString& text)
{
    pugi::xml_node tc(tc_);
    pugi::xml_document keep;
    auto rPr = FirstRunProps(tc);
    if (rPr)
        keep.append_copy(rPr);
    ClearCell(tc);
    SetParagraphText(tc.child("w:p"), keep.first_child(), XmlText(text.str()));
}

AnsiString WordCell::Text() const
{
    std::string s;
    bool firstP = true;
    // Only the cell's own paragraphs are read, not those of a nested table. They are joined by
    // line feeds, with none after the last.
    for (auto p : pugi::xml_node(tc_).children("w:p")) {
        if (!firstP)
            s += '\n';
        firstP = false;
        for (auto n : p.select_nodes(".//w:t | .//w:br")) {
            if (std::strcmp(n.node().name(), "w:br") == 0)
                s += '\n';
            else
                s += n.node().text().get();
        }
    }
    return FromUtf8(s);
}

// ---- rows, columns, tables --------------------------------------------------

int WordRow::CellCount() const { return int(Children(pugi::xml_node(tr_), "w:tc").size()); }

// Counts w:tc elements, so a cell that spans several grid columns is one position.
WordCell WordRow::Cells(int k) const
{
    auto cells = Children(pugi::xml_node(tr_), "w:tc");
    if (k < 1 || k > int(cells.size()))
        throw EOfficeMissing("The row has no cell " + IntToStr(k));
    return WordCell(d_, cells[k - 1].internal_object());
}

// Word keeps shading per cell, so each cell of the row gets its own w:shd in place of the old one.
void WordRow::SetShading(int bgrColour)
{
    std::string fill = BgrToHex(bgrColour);
    for (auto tc : pugi::xml_node(tr_).children("w:tc")) {
        auto tcPr = tc.child("w:tcPr");
        if (!tcPr)
            tcPr = tc.prepend_child("w:tcPr");
        tcPr.remove_child("w:shd");
        // Finds the first property that must follow w:shd. With w:tcW and w:vAlign present, the
        // search stops at w:vAlign and w:shd goes between the two; with no such property it goes
        // last.
        pugi::xml_node before;
        for (auto c : tcPr.children()) {
            for (const char* n : kAfterShd)
                if (std::strcmp(c.name(), n) == 0)
                    before = c;
            if (before)
                break;
        }
        auto shd = before ? tcPr.insert_child_before("w:shd", before) : tcPr.append_child("w:shd");
        shd.append_attribute("w:val") = "clear";
        shd.append_attribute("w:color") = "auto";
        shd.append_attribute("w:fill") = fill.c_str();
    }
}

// Rows may differ in length, so the column is checked again in the row asked for, although Columns
// has already checked it against the last row.
WordCell WordColumn::Cells(int r) const
{
    auto rows = Children(pugi::xml_node(tbl_), "w:tr");
    if (r < 1 || r > int(rows.size()))
        throw EOfficeMissing("The column has no cell in row " + IntToStr(r));
    auto cells = Children(rows[r - 1], "w:tc");
    if (index_ > int(cells.size()))
        throw EOfficeMissing("Row " + IntToStr(r) + " has no cell in column " + IntToStr(index_));
    return WordCell(d_, cells[index_ - 1].internal_object());
}

int WordTable::RowCount() const { return int(Children(pugi::xml_node(tbl_), "w:tr").size()); }

int WordTable::ColumnCount() const
{
    auto rows = Children(pugi::xml_node(tbl_), "w:tr");
    return rows.empty() ? 0 : int(Children(rows.back(), "w:tc").size());
}

WordRow WordTable::Rows(int r) const
{
    auto rows = Children(pugi::xml_node(tbl_), "w:tr");
    if (r < 1 || r > int(rows.size()))
        throw EOfficeMissing("The table has no row " + IntToStr(r));
    return WordRow(d_, rows[r - 1].internal_object());
}

WordColumn WordTable::Columns(int c) const
{
    if (c < 1 || c > ColumnCount())
        throw EOfficeMissing("The table has no column " + IntToStr(c));
    return WordColumn(d_, tbl_, c);
}

// The copy is deep and ClearCell spares cell properties, so widths, borders and shading carry
// over. Rows added one after another each copy the one before, so shading set on the last row
// passes to the next unless it is changed.
WordRow WordTable::AddRow()
{
    pugi::xml_node tbl(tbl_);
    auto rows = Children(tbl, "w:tr");
    if (rows.empty())
        throw EOfficeMissing("The table has no row to copy");
    auto row = tbl.insert_copy_after(rows.back(), rows.back());
    for (auto tc : row.children("w:tc"))
        ClearCell(tc);
    return WordRow(d_, row.internal_object());
}

// Copies the last cell of every row and the last grid column, then brings the widths into line.
// The grid, the cell widths and the table width are separate records in the file and have to
// agree.
WordColumn WordTable::AddColumn()
{
    pugi::xml_node tbl(tbl_);
    auto rows = Children(tbl, "w:tr");
    if (rows.empty())
        throw EOfficeMissing("The table has no column to copy");
    for (auto tr : rows) {
        auto cells = Children(tr, "w:tc");
        if (cells.empty())
            throw EOfficeMissing("A row of the table has no cell to copy");
        ClearCell(tr.insert_copy_after(cells.back(), cells.back()));
    }
    auto grid = tbl.child("w:tblGrid");
    auto cols = Children(grid, "w:gridCol");
    if (!cols.empty())
        grid.insert_copy_after(cols.back(), cols.back());

    // Word lets the table grow past the margin; a report reads better fitted.
    auto sect = d_->Body().select_node(".//w:sectPr").node();
    // Page width less the side margins, in twips: 12240 - 1440 - 1440 = 9360. Without section data
    // this is 0, and the scaling below is skipped.
    long text = Twips(sect.child("w:pgSz"), "w:w") - Twips(sect.child("w:pgMar"), "w:left") -
                Twips(sect.child("w:pgMar"), "w:right");
    long sum = 0;
    for (auto g : grid.children("w:gridCol"))
        sum += Twips(g, "w:w");
    auto tblW = tbl.child("w:tblPr").child("w:tblW");
    // Only a width given in twips is kept in step; an automatic or percentage width holds no sum
    // to update.
    bool fixedWidth = std::strcmp(tblW.attribute("w:type").value(), "dxa") == 0;
    if (fixedWidth)
        tblW.attribute("w:w").set_value(sum);
    if (text > 0 && sum > text) {
        // Three columns of 3120 and the copy make 12480 against a text width of 9360, so the
        // factor is 0.75 and each column becomes 2340. Rounding down keeps the total from passing
        // the text width.
        double f = double(text) / double(sum);
        auto scale = [f](pugi::xml_attribute a) { a.set_value((long long)(std::floor(double(a.as_llong()) * f))); };
        for (auto g : grid.children("w:gridCol"))
            scale(g.attribute("w:w"));
        for (auto w : tbl.select_nodes(".//w:tcW[@w:type='dxa']"))
            scale(w.node().attribute("w:w"));
        if (fixedWidth)
            tblW.attribute("w:w").set_value(text);
    }
    return WordColumn(d_, tbl_, ColumnCount());
}

// ---- the document -----------------------------------------------------------

WordDocument::WordDocument() : d_(std::make_unique<WordDocumentData>()) {}

std::unique_ptr<WordDocument> WordDocument::Open(const std::string& path)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WordDocument> doc(new WordDocument());
    auto& d = *doc->d_;
    d.pkg = Package::Read(path);
    if (!d.pkg.Has("_rels/.rels") || !d.pkg.Has("[Content_Types].xml"))
        throw EOfficeFile("Not a Word document: " + path);
    auto rel = d.Xml("_rels/.rels").child("Relationships").find_child_by_attribute("Relationship", "Type",
                                                                                   kOfficeDocumentRel);
    // The main part is found by its relationship, since a package may give it another name than
    // the usual one. fullName stays empty here, so Save refuses to run until SaveAs has named a
    // target.
    d.mainPart = rel ? ResolveTarget("", rel.attribute("Target").value()) : std::string();
    if (d.mainPart.empty() || !d.pkg.Has(d.mainPart) || !d.Body())
        throw EOfficeFile("Not a Word document: " + path);
    return doc;
}

void WordDocument::SaveAs(const std::string& path)
{
    // Flush must come first, or the package would be written without the edits. The name changes
    // last, so a write that throws leaves the document under its former name.
    d_->Flush();
    d_->pkg.Write(path);
    d_->fullName = path;
}

void WordDocument::Save()
{
    if (d_->fullName.empty())
        throw EOfficeFile("The document has no name of its own yet (SaveAs first)");
    SaveAs(d_->fullName);
}

const std::string& WordDocument::FullName() const { return d_->fullName; }

void WordDocument::Close(bool saveChanges)
{
    // Save raises an error without a name; the test lets a document that was never saved close
    // quietly.
    if (saveChanges && !d_->fullName.empty())
        Save();
    WaitForPrinting();
}

// Only tables directly in the body count, here and in Tables; one nested in a cell does not.
int WordDocument::TableCount() const { return int(Children(d_->Body(), "w:tbl").size()); }

WordTable WordDocument::Tables(int n)
{
    auto tables = Children(d_->Body(), "w:tbl");
    if (n < 1 || n > int(tables.size()))
        throw EOfficeMissing("The document has no table " + IntToStr(n));
    return WordTable(d_.get(), tables[n - 1].internal_object());
}

} // namespace office
