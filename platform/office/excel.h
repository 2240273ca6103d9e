#pragma once
// The subset of the Excel object model that the graph export makes, producing a
// real .xlsx: worksheets with text and number cells, chart sheets with a line
// chart, and shapes and a picture drawn on the chart. Nothing is written before
// SaveAs, which goes through a temporary file and a rename.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/office/office_error.h"
#include "platform/vcl/ansistring.h"

namespace office {

// Constants as the export passes them.
constexpr int xlLine = 4;
constexpr int xlColumns = 2;
constexpr int xlCategory = 1;
constexpr int xlValue = 2;
constexpr int xlMarkerStyleNone = -4142;
constexpr int xlMarkerStyleDiamond = 2;
constexpr int xlMarkerStyleTriangle = 3;
constexpr int msoShapeRectangle = 1;
constexpr int msoShapeRoundedRectangle = 5;

class ExcelWorkbook;
class ExcelWorksheet;

// A block of cells on a worksheet, as Range("B1:C511") or Cells(r, c) names it.
class ExcelRange {
public:
    int Row() const { return row_; }
    int Column() const { return col_; }
    int Rows() const { return rows_; }
    int Columns() const { return cols_; }
    ExcelWorksheet& Worksheet() const { return *sheet_; }
    // Resize(rows, columns): the block of that size from the same first cell.
    ExcelRange Resize(int rows, int columns) const;
    // Value = a column of values: numbers stay numbers, and a text that reads
    // as a decimal number ("446.00", "-3", "0") becomes that number, shown with
    // the text's decimals, as Excel takes a typed entry. The block must be one
    // column as tall as the values (raises EOfficeValue).
    void SetValues(const std::vector<int>& column) const;
    void SetValues(const std::vector<AnsiString>& column) const;
    void SetValue(double v) const;
    void SetValue(const AnsiString& text) const;
    // The address with sheet, as a chart formula writes it: 'Hoja 1'!$B$1:$B$511.
    std::string Formula() const;

private:
    friend class ExcelWorksheet;
    void Cell(int row, int column, const AnsiString& text) const;
    ExcelRange(ExcelWorksheet* s, int row, int col, int rows, int cols)
        : sheet_(s), row_(row), col_(col), rows_(rows), cols_(cols) {}
    ExcelWorksheet* sheet_;
    int row_, col_, rows_, cols_;
};

// What a worksheet and a chart sheet share: the name and the place in the book.
class ExcelSheet {
public:
    virtual ~ExcelSheet() = default;
    const AnsiString& Name() const { return name_; }
    // Raises EOfficeValue for a name Excel refuses: empty, longer than 31
    // characters, holding : \ / ? * [ ], starting or ending with an apostrophe,
    // "History", or the name of another sheet of the book (case-blind).
    void SetName(const AnsiString& name);
    void Activate();
    virtual bool IsChart() const = 0;

protected:
    ExcelSheet(ExcelWorkbook* book, AnsiString name) : book_(book), name_(std::move(name)) {}
    ExcelWorkbook* book_;
    AnsiString name_;
};

using ExcelCellValue = std::variant<double, AnsiString>;

class ExcelWorksheet : public ExcelSheet {
public:
    bool IsChart() const override { return false; }
    // Range("A1"), Range("B1:C511"); raises EOfficeValue on a bad address.
    ExcelRange Range(const std::string& address);
    ExcelRange Cells(int row, int column); // from 1
    const std::map<std::pair<int, int>, ExcelCellValue>& Values() const { return cells_; }
    // Decimals a number cell is shown with, when a text gave it some.
    int Decimals(int row, int column) const;

private:
    friend class ExcelWorkbook;
    friend class ExcelRange;
    using ExcelSheet::ExcelSheet;
    void Put(int row, int column, ExcelCellValue v, int decimals = 0);
    std::map<std::pair<int, int>, ExcelCellValue> cells_; // (row, column) from 1
    std::map<std::pair<int, int>, int> decimals_;
};

// The number a text reads as when typed into a cell, with its decimals; false
// for any other text.
bool ReadsAsNumber(const AnsiString& text, double& value, int& decimals);

// Character formatting of shape text; unset fields keep the default.
struct ExcelFont {
    std::optional<double> size;
    std::optional<int> colour; // 0x00BBGGRR
    std::optional<bool> bold;
};

class ExcelShape;

// TextFrame.Characters() or Characters(start, length), from 1.
class ExcelCharacters {
public:
    // Text: replaces the characters (all of them for Characters()).
    ExcelCharacters& SetText(const AnsiString& text);
    ExcelCharacters& SetFontSize(double size);
    ExcelCharacters& SetFontColor(int bgrColour);
    ExcelCharacters& SetFontBold(bool bold);

private:
    friend class ExcelShape;
    ExcelCharacters(ExcelShape* s, int start, int length) : shape_(s), start_(start), length_(length) {}
    template <class F>
    void Each(F f);
    ExcelShape* shape_;
    int start_, length_; // length -1: all
};

class ExcelShape {
public:
    int Type() const { return type_; } // 1 rectangle, 5 rounded rectangle, 0 picture
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }

    ExcelCharacters Characters() { return ExcelCharacters(this, 1, -1); }
    ExcelCharacters Characters(int start, int length) { return ExcelCharacters(this, start, length); }
    // TextFrame.HorizontalAlignment: 2 and xlHAlignCenter centre; xlHAlignRight right; else left.
    void SetHorizontalAlignment(int a) { align_ = a; }
    // TextFrame.MarginTop in points (our frames start with none).
    void SetMarginTop(double pt) { marginTop_ = pt; }
    // Fill and Line: Transparency 0 (opaque) to 1 (invisible); ForeColor.RGB.
    void SetFillTransparency(double t) { fillTransparency_ = t; }
    void SetFillColor(int bgrColour) { fillColour_ = bgrColour; }
    void SetLineTransparency(double t) { lineTransparency_ = t; }
    void SetLineColor(int bgrColour) { lineColour_ = bgrColour; }

    const AnsiString& Text() const { return text_; }
    const std::vector<ExcelFont>& Fonts() const { return fonts_; } // one per character
    int HorizontalAlignment() const { return align_; }
    double MarginTop() const { return marginTop_; }
    double FillTransparency() const { return fillTransparency_; }
    int FillColor() const { return fillColour_; }
    double LineTransparency() const { return lineTransparency_; }
    int LineColor() const { return lineColour_; }
    const std::string& Png() const { return png_; }

private:
    friend class ExcelChart;
    friend class ExcelCharacters;
    ExcelShape(int type, double l, double t, double w, double h)
        : type_(type), left_(l), top_(t), width_(w), height_(h) {}
    int type_;
    double left_, top_, width_, height_;
    AnsiString text_;
    std::vector<ExcelFont> fonts_;
    int align_ = 0;
    double marginTop_ = 0;
    // Excel's default frame: white fill, black line.
    double fillTransparency_ = 0;
    int fillColour_ = 0xFFFFFF;
    double lineTransparency_ = 0;
    int lineColour_ = 0;
    std::string png_; // a picture's bytes
};

struct ExcelPoint {
    std::optional<int> markerStyle;
    std::optional<int> markerSize;
    std::optional<int> borderColour;
    std::optional<int> markerBackgroundColour;
    std::optional<int> markerForegroundColour;
    void SetMarkerStyle(int s) { markerStyle = s; }
    void SetMarkerSize(int s) { markerSize = s; }
    void SetBorderColor(int c) { borderColour = c; }
    void SetMarkerBackgroundColor(int c) { markerBackgroundColour = c; }
    void SetMarkerForegroundColor(int c) { markerForegroundColour = c; }
};

class ExcelSeries {
public:
    void SetName(const AnsiString& name) { name_ = name; }
    void SetBorderColor(int bgrColour) { colour_ = bgrColour; }
    void SetXValues(const ExcelRange& categories);
    // Points(n), from 1; raises EOfficeMissing beyond the series' values.
    ExcelPoint& Points(int n);

    const AnsiString& Name() const { return name_; }
    std::optional<int> BorderColor() const { return colour_; }
    const ExcelRange& Values() const { return values_; }
    const std::optional<ExcelRange>& XValues() const { return categories_; }
    const std::map<int, ExcelPoint>& PointFormats() const { return points_; }

private:
    friend class ExcelChart;
    explicit ExcelSeries(ExcelRange values) : values_(values) {}
    ExcelRange values_;
    std::optional<ExcelRange> categories_;
    AnsiString name_;
    std::optional<int> colour_;
    std::map<int, ExcelPoint> points_; // by index from 1
};

struct ExcelAxis {
    std::optional<int> tickLabelPosition; // 2 and xlLow: low; xlHigh; xlNextToAxis; xlNone
    std::optional<int> tickLabelSpacing;
    std::optional<int> tickMarkSpacing;
    std::optional<int> borderLineStyle; // 0 and xlLineStyleNone: no line
    bool hasMajorGridlines = false;
    std::optional<int> gridlineStyle; // 2 and xlDash: dashed
    std::optional<int> gridlineColour;
    std::optional<double> maximumScale, minimumScale, majorUnit, minorUnit;
    void SetTickLabelPosition(int v) { tickLabelPosition = v; }
    void SetTickLabelSpacing(int v) { tickLabelSpacing = v; }
    void SetTickMarkSpacing(int v) { tickMarkSpacing = v; }
    void SetBorderLineStyle(int v) { borderLineStyle = v; }
    void SetHasMajorGridlines(bool v) { hasMajorGridlines = v; }
    void SetMajorGridlinesLineStyle(int v) { gridlineStyle = v; }
    void SetMajorGridlinesColor(int c) { gridlineColour = c; }
    void SetMaximumScale(double v) { maximumScale = v; }
    void SetMinimumScale(double v) { minimumScale = v; }
    void SetMajorUnit(double v) { majorUnit = v; }
    void SetMinorUnit(double v) { minorUnit = v; }
};

struct ExcelChartTitle {
    AnsiString text; // a line feed starts a second line
    std::optional<double> top;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    void SetText(const AnsiString& t) { text = t; }
    void SetTop(double v) { top = v; }
    void SetFontSize(double v) { fontSize = v; }
    void SetFontBold(bool v) { bold = v; }
};

// The plot area, in points from the chart's top-left corner. Setting a value
// moves or sizes the area as far as the chart allows, as Excel does; the inside
// values (without the axis labels) are what the layer then draws.
class ExcelPlotArea {
public:
    void SetTop(double v);
    void SetHeight(double v);
    void SetLeft(double v);
    void SetWidth(double v);
    void SetInteriorColor(int bgrColour) { interior_ = bgrColour; }
    double Top() const;
    double Height() const;
    double Left() const;
    double Width() const;
    double InsideLeft() const;
    double InsideTop() const;
    double InsideWidth() const;
    double InsideHeight() const;
    std::optional<int> InteriorColor() const { return interior_; }

private:
    friend class ExcelChart;
    explicit ExcelPlotArea(const class ExcelChart* c) : chart_(c) {}
    void Defaults() const;
    const ExcelChart* chart_;
    mutable bool placed_ = false;
    mutable double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::optional<int> interior_;
};

class ExcelChart : public ExcelSheet {
public:
    bool IsChart() const override { return true; }
    // The chart fills an A4 landscape page inside its margins.
    static constexpr double kPageWidth = 842;
    static constexpr double kPageHeight = 595;
    double ChartWidth() const { return kPageWidth - margins_[0] - margins_[2]; }
    double ChartHeight() const { return kPageHeight - margins_[1] - margins_[3]; }

    // PageSetup: margins in points (left, top, right, bottom).
    void SetPageMargins(double left, double top, double right, double bottom);
    const double* PageMargins() const { return margins_; }
    ExcelPlotArea& PlotArea() { return plot_; }
    const ExcelPlotArea& PlotArea() const { return plot_; }
    // ChartType: only a line chart (xlLine); raises EOfficeValue otherwise.
    void SetChartType(int type);
    // SetSourceData(range, xlColumns): one series per column of the range.
    void SetSourceData(const ExcelRange& data, int plotBy);
    int SeriesCount() const { return int(series_.size()); }
    ExcelSeries& SeriesCollection(int n); // from 1; raises EOfficeMissing
    const ExcelSeries& SeriesCollection(int n) const;
    ExcelAxis& Axes(int type); // xlCategory or xlValue
    const ExcelAxis& Axes(int type) const;
    void SetHasTitle(bool v) { hasTitle_ = v; }
    bool HasTitle() const { return hasTitle_; }
    ExcelChartTitle& ChartTitle() { return title_; }
    const ExcelChartTitle& ChartTitle() const { return title_; }
    void SetHasLegend(bool v) { hasLegend_ = v; }
    bool HasLegend() const { return hasLegend_; }

    // Shapes.AddShape(type, left, top, width, height): type 1 or 5.
    ExcelShape& AddShape(int type, double left, double top, double width, double height);
    // Shapes.AddPicture(file, link, save, left, top, width, height): the picture
    // is always embedded (a link to a local file would not travel with the book).
    ExcelShape& AddPicture(const std::string& file, bool linkToFile, bool saveWithDocument, double left,
                           double top, double width, double height);
    const std::vector<std::unique_ptr<ExcelShape>>& Shapes() const { return shapes_; }

private:
    friend class ExcelWorkbook;
    ExcelChart(ExcelWorkbook* book, AnsiString name) : ExcelSheet(book, std::move(name)), plot_(this) {}
    double margins_[4] = {50.4, 54, 50.4, 54};
    ExcelPlotArea plot_;
    std::vector<std::unique_ptr<ExcelSeries>> series_;
    ExcelAxis axes_[2];
    bool hasTitle_ = false;
    ExcelChartTitle title_;
    bool hasLegend_ = true;
    std::vector<std::unique_ptr<ExcelShape>> shapes_;
};

class ExcelWorkbook {
public:
    // Workbooks.Add(): three worksheets "Hoja1" to "Hoja3", the first active.
    ExcelWorkbook();
    ExcelWorkbook(const ExcelWorkbook&) = delete;
    ExcelWorkbook& operator=(const ExcelWorkbook&) = delete;

    int WorksheetCount() const;
    ExcelWorksheet& Worksheets(int n); // from 1, in tab order; raises EOfficeMissing
    // Worksheets.Add(, after): a new worksheet after the given one; it becomes active.
    ExcelWorksheet& AddWorksheet(ExcelSheet& after);
    int ChartCount() const;
    ExcelChart& Charts(int n); // from 1, in tab order; raises EOfficeMissing
    // Charts.Add(): a chart sheet before the active sheet; Charts.Add(, after):
    // after the given sheet. The new chart sheet becomes active.
    ExcelChart& AddChart();
    ExcelChart& AddChart(ExcelSheet& after);
    ExcelSheet& ActiveSheet();

    // Every sheet in tab order.
    std::vector<const ExcelSheet*> Sheets() const;
    // Raises EOfficeFile (the target as it was) or EOfficeValue (a chart whose
    // data is not in this book).
    void SaveAs(const std::string& path) const;

private:
    friend class ExcelSheet;
    std::string NewSheetName(const char* stem) const;
    template <class T>
    T& Insert(std::size_t at, T* sheet);
    std::vector<std::unique_ptr<ExcelSheet>> sheets_;
    ExcelSheet* active_ = nullptr;
};

// Why Excel would refuse this sheet name in the book (empty when it is fine).
std::string SheetNameProblem(const ExcelWorkbook& book, const ExcelSheet* self, const AnsiString& name);

} // namespace office
