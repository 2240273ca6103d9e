/*
 * Keeps an Excel-like workbook in memory: worksheets with cells, and chart sheets with series,
 * axes, shapes and a plot area. The workbook owns its sheets in tab order and tracks the active
 * one, which new sheets become and which decides where a chart added without a position goes.
 * Ranges are small handles that write through to their worksheet, and text that reads as a number
 * is stored as one. Charts take their series from ranges, so the cells are addressed by sheet, row
 * and column, counted from 1. Requests that cannot be met throw EOfficeValue for bad arguments or
 * EOfficeMissing for absent items.
 */
#include "platform/office/excel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/office/excel_internal.h"
#include "platform/office/image.h"
#include "platform/vcl/sysutils.h"

namespace office {

namespace {

// "B12" -> (12, 2); false when it is no cell address.
bool ParseCell(const std::string& s, int& row, int& col)
{
    std::size_t i = 0;
    col = 0;
    // Letters are digits 1 to 26 in base 26: "AB" is 1 * 26 + 2 = 28. Stopping once col passes
    // 16384 keeps a long word from overflowing the int.
    while (i < s.size() && std::isalpha((unsigned char)s[i]) && col <= 16384)
        col = col * 26 + (std::toupper((unsigned char)s[i++]) - 'A' + 1);
    if (i == 0 || i == s.size() || col > 16384)
        return false;
    row = 0;
    for (; i < s.size(); ++i) {
        // The row is tested before it is multiplied, so it cannot grow past about ten million and
        // overflow.
        if (!std::isdigit((unsigned char)s[i]) || row > 1048576)
            return false;
        row = row * 10 + (s[i] - '0');
    }
    return row >= 1 && row <= 1048576;
}

// Drops the absolute markers, so "$B$12" reads like "B12".
std::string Unquoted(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '$'), s.end());
    return s;
}

} // namespace

// ---- ranges -----------------------------------------------------------------

ExcelRange ExcelRange::Resize(int rows, int columns) const
{
    // The top-left cell stays and only the size changes; the new range may be larger than this
    // one.
    if (rows < 1 || columns < 1)
        throw EOfficeValue("A range needs at least one row and one column");
    return ExcelRange(sheet_, row_, col_, rows, columns);
}

void ExcelWorksheet::Put(int row, int column, ExcelCellValue v, int decimals)
{
    cells_[{row, column}] = std::move(v);
    // Only cells with decimals have an entry. Erasing it otherwise keeps a rewritten cell from
    // inheriting the count of its old value.
    if (decimals > 0)
        decimals_[{row, column}] = decimals;
    else
        decimals_.erase({row, column});
}

int ExcelWorksheet::Decimals(int row, int column) const
{
    auto it = decimals_.find({row, column});
    return it == decimals_.end() ? 0 : it->second;
}

// Accepts an optional sign, digits and at most one point; spaces, commas and exponents leave the
// text as text. "-12.50" gives -12.5 with 2 decimals. `decimals` is set only on success.
bool ReadsAsNumber(const AnsiString& text, double& value, int& decimals)
{
    const std::string& t = text.str();
    std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
    std::size_t digits = 0, point = std::string::npos;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] == '.' && point == std::string::npos)
            point = k;
        else if (t[k] >= '0' && t[k] <= '9')
            ++digits;
        else
            return false;
    }
    if (digits == 0)
        return false;
    // The digits only, so the locale cannot change what a point means.
    auto r = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), value);
    // A number too large for a double is refused here and stays text.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(value))
        return false;
    decimals = point == std::string::npos ? 0 : int(t.size() - point - 1);
    return true;
}

void ExcelRange::SetValues(const std::vector<int>& column) const
{
    // The range must be one column wide and exactly as long as the list; this is checked before
    // the first cell changes.
    if (cols_ != 1 || rows_ != int(column.size()))
        throw EOfficeValue("The values do not fit the range");
    for (int i = 0; i < rows_; ++i)
        sheet_->Put(row_ + i, col_, double(column[i]));
}

void ExcelRange::SetValues(const std::vector<AnsiString>& column) const
{
    if (cols_ != 1 || rows_ != int(column.size()))
        throw EOfficeValue("The values do not fit the range");
    // Going through Cell lets each text become a number when it reads as one.
    for (int i = 0; i < rows_; ++i)
        Cell(row_ + i, col_, column[i]);
}

// Row and column are sheet positions, not offsets in the range. "1.50" is stored as 1.5 with 2
// decimals, so the trailing zero can still be shown.
void ExcelRange::Cell(int row, int column, const AnsiString& text) const
{
    double v = 0;
    int decimals = 0;
    if (ReadsAsNumber(text, v, decimals))
        sheet_->Put(row, column, v, decimals);
    else
        sheet_->Put(row, column, text);
}

void ExcelRange::SetValue(double v) const
{
    // Refused before the loops, so no cell of the range is changed.
    if (!std::isfinite(v))
        throw EOfficeValue("A cell cannot hold an infinite or undefined number");
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            sheet_->Put(row_ + r, col_ + c, v);
}

void ExcelRange::SetValue(const AnsiString& text) const
{
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            Cell(row_ + r, col_ + c, text);
}

std::string ColumnLetters(int col)
{
    std::string s;
    // There is no zero digit, hence the col - 1: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A",
    // making "AB".
    for (; col > 0; col = (col - 1) / 26)
        s.insert(s.begin(), char('A' + (col - 1) % 26));
    return s;
}

// Builds an absolute reference such as 'Hoja1'!$A$1:$B$3, or one without the colon part for a
// single cell. Apostrophes in the sheet name are doubled because the name itself stands between
// apostrophes.
std::string ExcelRange::Formula() const
{
    std::string name;
    for (char c : sheet_->Name().str()) {
        name += c;
        if (c == '\'')
            name += '\'';
    }
    auto cell = [](int r, int c) { return "$" + ColumnLetters(c) + "$" + std::to_string(r); };
    std::string f = "'" + name + "'!" + cell(row_, col_);
    if (rows_ > 1 || cols_ > 1)
        f += ":" + cell(row_ + rows_ - 1, col_ + cols_ - 1);
    return f;
}

// ---- sheets -------------------------------------------------------------------

std::string SheetNameProblem(const ExcelWorkbook& book, const ExcelSheet* self, const AnsiString& name)
{
    // Returns the reason for refusal, or "" when the name can be used. Names are compared in upper
    // case, and `self` is left out so that a sheet can be renamed to another casing of its own
    // name.
    const std::string& s = name.str();
    if (s.empty())
        return "a sheet name cannot be empty";
    if (s.size() > 31)
        return "a sheet name has at most 31 characters";
    if (s.find_first_of(":\\/?*[]") != std::string::npos)
        return "a sheet name cannot hold : \\ / ? * [ or ]";
    if (s.front() == '\'' || s.back() == '\'')
        return "a sheet name cannot start or end with an apostrophe";
    AnsiString upper = AnsiUpperCase(name);
    if (upper == "HISTORY")
        return "History is a reserved sheet name";
    for (const ExcelSheet* other : book.Sheets())
        if (other != self && AnsiUpperCase(other->Name()) == upper)
            return "another sheet is named " + s;
    return "";
}

void ExcelSheet::SetName(const AnsiString& name)
{
    std::string problem = SheetNameProblem(*book_, this, name);
    // The old name stays in place when the new one is refused.
    if (!problem.empty())
        throw EOfficeValue("Sheet name \"" + name + "\" refused: " + problem);
    name_ = name;
}

void ExcelSheet::Activate() { book_->active_ = this; }

ExcelRange ExcelWorksheet::Range(const std::string& address)
{
    std::string a = Unquoted(address);
    auto colon = a.find(':');
    int r1, c1, r2, c2;
    // Without a colon, substr takes the whole address and the second corner equals the first.
    if (!ParseCell(a.substr(0, colon), r1, c1))
        throw EOfficeValue("Not a cell address: " + address);
    r2 = r1;
    c2 = c1;
    if (colon != std::string::npos && !ParseCell(a.substr(colon + 1), r2, c2))
        throw EOfficeValue("Not a cell address: " + address);
    // The corners may come in any order: "C5:A2" starts at A2 and has 4 rows and 3 columns.
    return ExcelRange(this, std::min(r1, r2), std::min(c1, c2), std::abs(r2 - r1) + 1, std::abs(c2 - c1) + 1);
}

ExcelRange ExcelWorksheet::Cells(int row, int column)
{
    if (row < 1 || column < 1 || row > 1048576 || column > 16384)
        throw EOfficeValue("No such cell: " + std::to_string(row) + ", " + std::to_string(column));
    return ExcelRange(this, row, column, 1, 1);
}

// ---- shape text -----------------------------------------------------------------

template <class F>
void ExcelCharacters::Each(F f)
{
    int n = shape_->text_.Length();
    // Positions count from 1 and a negative length means up to the end. Both ends are cut to the
    // text: start 3, length 4 on five characters covers 3 to 5.
    int from = std::max(1, start_);
    int to = length_ < 0 ? n : std::min(n, start_ + length_ - 1);
    for (int i = from; i <= to; ++i)
        f(shape_->fonts_[i - 1]);
}

ExcelCharacters& ExcelCharacters::SetText(const AnsiString& text)
{
    auto& t = shape_->text_.str();
    auto& fonts = shape_->fonts_;
    // A negative length replaces the whole text and resets its fonts to the default.
    if (length_ < 0) {
        t = text.str();
        fonts.assign(t.size(), ExcelFont{});
        return *this;
    }
    std::size_t from = std::min(t.size(), std::size_t(std::max(1, start_) - 1));
    std::size_t len = std::min(t.size() - from, std::size_t(std::max(0, length_)));
    // The new text takes the font of the first character it replaces, or the default one at the
    // end of the text. It must be read before the erase below.
    ExcelFont f = from < fonts.size() ? fonts[from] : ExcelFont{};
    t.replace(from, len, text.str());
    // fonts_ holds one entry per element of the text, so it is cut and filled alongside it.
    // Putting "XYZ" over 2 characters at position 3 of "abcdef" gives "abXYZef" and 7 fonts.
    fonts.erase(fonts.begin() + from, fonts.begin() + from + len);
    fonts.insert(fonts.begin() + from, text.str().size(), f);
    // Font calls chained after this one then cover the new text, not the old length.
    length_ = int(text.str().size());
    return *this;
}

ExcelCharacters& ExcelCharacters::SetFontSize(double size)
{
    Each([size](ExcelFont& f) { f.size = size; });
    return *this;
}

ExcelCharacters& ExcelCharacters::SetFontColor(int c)
{
    Each([c](ExcelFont& f) { f.colour = c; });
    return *this;
}

ExcelCharacters& ExcelCharacters::SetFontBold(bool b)
{
    Each([b](ExcelFont& f) { f.bold = b; });
    return *this;
}

// ---- series --------------------------------------------------------------------

void ExcelSeries::SetXValues(const ExcelRange& categories) { categories_ = categories; }

ExcelPoint& ExcelSeries::Points(int n)
{
    // Points count from 1 up to the number of cells in the values range.
    if (n < 1 || n > values_.Rows() * values_.Columns())
        throw EOfficeMissing("The series has no point " + std::to_string(n));
    return points_[n];
}

// ---- the workbook ------------------------------------------------------------------

ExcelWorkbook::ExcelWorkbook()
{
    for (int i = 1; i <= 3; ++i)
        sheets_.push_back(std::unique_ptr<ExcelSheet>(new ExcelWorksheet(this, "Hoja" + std::to_string(i))));
    // active_ points at a sheet owned by sheets_. The sheets are held by pointer, so they keep
    // their address when the vector grows or shifts.
    active_ = sheets_.front().get();
}

std::vector<const ExcelSheet*> ExcelWorkbook::Sheets() const
{
    std::vector<const ExcelSheet*> v;
    for (const auto& s : sheets_)
        v.push_back(s.get());
    return v;
}

int ExcelWorkbook::WorksheetCount() const
{
    return int(std::count_if(sheets_.begin(), sheets_.end(), [](const auto& s) { return !s->IsChart(); }));
}

int ExcelWorkbook::ChartCount() const { return int(sheets_.size()) - WorksheetCount(); }

ExcelWorksheet& ExcelWorkbook::Worksheets(int n)
{
    int k = 0;
    // Only worksheets are counted, so with a chart sheet between two worksheets, Worksheets(2) is
    // the third tab. IsChart also decides that the cast fits.
    for (auto& s : sheets_)
        if (!s->IsChart() && ++k == n)
            return static_cast<ExcelWorksheet&>(*s);
    throw EOfficeMissing("The workbook has no worksheet " + std::to_string(n));
}

ExcelChart& ExcelWorkbook::Charts(int n)
{
    int k = 0;
    for (auto& s : sheets_)
        if (s->IsChart() && ++k == n)
            return static_cast<ExcelChart&>(*s);
    throw EOfficeMissing("The workbook has no chart sheet " + std::to_string(n));
}

ExcelSheet& ExcelWorkbook::ActiveSheet() { return *active_; }

std::string ExcelWorkbook::NewSheetName(const char* stem) const
{
    // Takes the lowest free number: a new workbook has Hoja1 to Hoja3, so the next is Hoja4. Upper
    // case is compared, as in SheetNameProblem.
    for (int n = 1;; ++n) {
        std::string name = stem + std::to_string(n);
        bool used = false;
        for (const auto& s : sheets_)
            used = used || AnsiUpperCase(s->Name()) == AnsiUpperCase(name);
        if (!used)
            return name;
    }
}

namespace {

// Finds the sheet by address, not by name; one from another workbook throws.
template <class T>
std::size_t IndexOf(const std::vector<std::unique_ptr<ExcelSheet>>& v, const T* s)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == s)
            return i;
    throw EOfficeMissing("The sheet is not in this workbook");
}

} // namespace

template <class T>
T& ExcelWorkbook::Insert(std::size_t at, T* sheet)
{
    // The workbook takes ownership of the sheet here and makes it the active one.
    sheets_.insert(sheets_.begin() + at, std::unique_ptr<ExcelSheet>(sheet));
    active_ = sheet;
    return *sheet;
}

ExcelWorksheet& ExcelWorkbook::AddWorksheet(ExcelSheet& after)
{
    return Insert(IndexOf(sheets_, &after) + 1, new ExcelWorksheet(this, NewSheetName("Hoja")));
}

ExcelChart& ExcelWorkbook::AddChart()
{
    // Inserting at the active sheet's own index puts the chart before it: with Hoja1 active in a
    // new workbook, the chart becomes the first tab.
    return Insert(IndexOf(sheets_, active_), new ExcelChart(this, NewSheetName("Gráfico")));
}

ExcelChart& ExcelWorkbook::AddChart(ExcelSheet& after)
{
    return Insert(IndexOf(sheets_, &after) + 1, new ExcelChart(this, NewSheetName("Gráfico")));
}

// ---- the chart ----------------------------------------------------------------------

void ExcelChart::SetPageMargins(double left, double top, double right, double bottom)
{
    // All four are tested before one is stored, so a refused call leaves the margins as they were.
    for (double m : {left, top, right, bottom})
        if (m < 0 || m > 200)
            throw EOfficeValue("Page margin out of range");
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
}

void ExcelChart::SetChartType(int type)
{
    // The type is checked but not stored, as line charts are the only kind.
    if (type != xlLine)
        throw EOfficeValue("Only line charts are supported");
}

void ExcelChart::SetSourceData(const ExcelRange& data, int plotBy)
{
    if (plotBy != xlColumns)
        throw EOfficeValue("Series are taken by columns only");
    // The old series are destroyed with their categories and point settings, so references to them
    // end here and SetXValues has to come after this call. Data in B2:D10 gives three series of 9
    // rows.
    series_.clear();
    for (int c = 0; c < data.Columns(); ++c)
        series_.push_back(std::unique_ptr<ExcelSeries>(
            new ExcelSeries(data.Worksheet().Cells(data.Row(), data.Column() + c).Resize(data.Rows(), 1))));
}

ExcelSeries& ExcelChart::SeriesCollection(int n)
{
    if (n < 1 || n > int(series_.size()))
        throw EOfficeMissing("The chart has no series " + std::to_string(n));
    return *series_[n - 1];
}

const ExcelSeries& ExcelChart::SeriesCollection(int n) const
{
    // The shared body changes nothing, so dropping const here only saves a second copy of the
    // check.
    return const_cast<ExcelChart*>(this)->SeriesCollection(n);
}

ExcelAxis& ExcelChart::Axes(int type)
{
    if (type != xlCategory && type != xlValue)
        throw EOfficeMissing("The chart has no axis " + std::to_string(type));
    // The axis constants serve as indexes that start at 1.
    return axes_[type - 1];
}

const ExcelAxis& ExcelChart::Axes(int type) const { return const_cast<ExcelChart*>(this)->Axes(type); }

ExcelShape& ExcelChart::AddShape(int type, double left, double top, double width, double height)
{
    if (type != msoShapeRectangle && type != msoShapeRoundedRectangle)
        throw EOfficeValue("Shape type " + std::to_string(type) + " is not supported");
    if (width < 0 || height < 0)
        throw EOfficeValue("A shape cannot have a negative size");
    // Shapes are held by pointer, so the returned reference stays good when more are added.
    shapes_.push_back(std::unique_ptr<ExcelShape>(new ExcelShape(type, left, top, width, height)));
    return *shapes_.back();
}

ExcelShape& ExcelChart::AddPicture(const std::string& file, bool, bool, double left, double top, double width,
                                   double height)
{
    // Loading comes first, so an exception from it adds no shape. The two unnamed flags have no
    // effect.
    PngPicture png = LoadAsPng(file);
    shapes_.push_back(std::unique_ptr<ExcelShape>(new ExcelShape(0, left, top, width, height)));
    shapes_.back()->png_ = std::move(png.bytes);
    shapes_.back()->lineTransparency_ = 1;
    return *shapes_.back();
}

// ---- plot area layout ---------------------------------------------------------------

namespace {
// Room the axis labels take inside the plot area: value labels on the left,
// category labels below with their tick marks and the half of the lowest value
// label that reaches under the plot.
constexpr double kLabelsLeft = 28, kLabelsBottom = 36, kInsetTop = 4, kInsetRight = 4;
} // namespace

void ExcelPlotArea::Defaults() const
{
    // The layout is worked out at the first read or change and then kept, so later changes of the
    // chart size do not move it. A 600 x 400 chart gives left 18, top 32, width 564 and height
    // 368.
    if (placed_)
        return;
    double W = chart_->ChartWidth(), H = chart_->ChartHeight();
    left_ = 0.03 * W;
    top_ = 0.08 * H;
    width_ = 0.94 * W;
    height_ = 0.92 * H;
    placed_ = true;
}

void ExcelPlotArea::SetTop(double v)
{
    Defaults();
    // The area cannot leave the chart, so shrink it before moving it down: at height 368 of 400,
    // SetTop(60) yields 32, but after SetHeight(300) it yields 60. The inner max keeps the upper
    // bound from falling below the lower one, which clamp requires.
    top_ = std::clamp(v, 0.0, std::max(0.0, chart_->ChartHeight() - height_));
}

void ExcelPlotArea::SetHeight(double v)
{
    Defaults();
    // At least 40, the room for labels and inset, so the inside height never goes below zero.
    height_ = std::clamp(v, kInsetTop + kLabelsBottom, std::max(kInsetTop + kLabelsBottom, chart_->ChartHeight() - top_));
}

void ExcelPlotArea::SetLeft(double v)
{
    Defaults();
    // As with SetTop, the width must shrink before the area can move further right.
    left_ = std::clamp(v, 0.0, std::max(0.0, chart_->ChartWidth() - width_));
}

void ExcelPlotArea::SetWidth(double v)
{
    Defaults();
    // The least width is 32, which leaves an inside width of zero.
    width_ = std::clamp(v, kLabelsLeft + kInsetRight, std::max(kLabelsLeft + kInsetRight, chart_->ChartWidth() - left_));
}

// The comma runs Defaults first, so a getter called before a setter still returns a placed layout.
double ExcelPlotArea::Top() const { return Defaults(), top_; }
double ExcelPlotArea::Height() const { return Defaults(), height_; }
double ExcelPlotArea::Left() const { return Defaults(), left_; }
double ExcelPlotArea::Width() const { return Defaults(), width_; }
double ExcelPlotArea::InsideLeft() const { return Left() + kLabelsLeft; }
double ExcelPlotArea::InsideTop() const { return Top() + kInsetTop; }
// The inside is what remains after labels and insets: a width of 564 leaves 532.
double ExcelPlotArea::InsideWidth() const { return Width() - kLabelsLeft - kInsetRight; }
double ExcelPlotArea::InsideHeight() const { return Height() - kInsetTop - kLabelsBottom; }

} // namespace office
