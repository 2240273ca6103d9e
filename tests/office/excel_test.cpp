// The Excel layer: sheets in the order the export adds them, the sheet-name
// rules, column writes, and a chart sheet as the export draws it.
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "office_fixture.h"
#include "platform/office/excel.h"
#include "platform/vcl/cp1252.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace office;
using kvrtest::U8;

namespace {

// Returns an empty object when openpyxl is absent, so the tests hand isEmpty() to KVR_NEEDS_TOOL
// before they look at a key: QJsonObject answers a missing key with an undefined value, and the
// checks would then fail on values that mean nothing.
QJsonObject ReadBook(const fs::path& xlsx)
{
    if (!officetest::HasPythonModule("openpyxl"))
        return {};
    return officetest::ReadWithPython("read_xlsx.py", xlsx).object();
}

// The names in tab order, with worksheets and chart sheets in one list, so that a comparison
// checks how the two kinds are interleaved as well as the names.
std::vector<std::string> SheetNames(const ExcelWorkbook& book)
{
    std::vector<std::string> v;
    for (auto* s : book.Sheets())
        v.push_back(s->Name().str());
    return v;
}

// One graph's worksheet as the export fills it: 512 levels, frequency texts, hold levels.
void FillGraphSheet(ExcelWorksheet& ws, bool hold)
{
    // The levels run from -90 to -51 in a scattered order: 37 and 40 share no factor, so all 40
    // values come up before one repeats (i = 0 gives -90, i = 1 gives -53, i = 511 gives -63). The
    // hold is 5 above, at most -46, so both traces stay inside the value axis of -98 to -38 that
    // DrawGraphChart sets.
    std::vector<int> levels(512), holds(512);
    std::vector<AnsiString> freqs(512);
    for (int i = 0; i < 512; ++i) {
        levels[i] = -90 + (i * 37) % 40;
        holds[i] = levels[i] + 5;
        // The first ten texts are a bare "0" and the others have two decimals: i = 10 gives 472.50
        // and i = 511 gives 597.75. The mix matters to the tests, which expect a cell format of
        // General for the first kind and 0.00 for the second.
        freqs[i] = i < 10 ? AnsiString("0") : FormatFloat("0.00", 470 + i * 0.25);
    }
    // The resized range must have as many rows as the vector has values; a difference raises
    // EOfficeValue, as ColumnWritesKeepNumbersAsNumbers checks with 511 rows for 512 values.
    ws.Range("B1").Resize(512, 1).SetValues(levels);
    ws.Range("A1").Resize(512, 1).SetValues(freqs);
    if (hold)
        ws.Range("C1").Resize(512, 1).SetValues(holds);
    // Cells takes the row first and then the column, both from 1, so these three go to D1, D256
    // and D511. They are written as doubles, not as texts like column A.
    ws.Cells(1, 4).SetValue(0.0);
    ws.Cells(256, 4).SetValue(534.0);
    ws.Cells(511, 4).SetValue(597.75);
}

// Colours have blue in the high byte and red in the low one, the reverse of the RRGGBB that the
// XML holds: kNavy 0x800000 is saved as 000080 and kOrange 0x0080FF as FF8000. Magenta reads the
// same both ways, so it can't reveal a swapped order; the others can.
constexpr int kNavy = 0x800000, kMagenta = 0xFF00FF, kYellow = 0x00E8E8, kOrange = 0x0080FF, kBlue = 0xFF0000;

// A chart sheet drawn as the export draws one (trace, axes, title, header, band, boxes, bars, symbols).
ExcelChart& DrawGraphChart(ExcelWorkbook& book, ExcelWorksheet& ws, bool hold, const fs::path& logo)
{
    // The first chart sheet is added with no position and lands before the worksheets. Each later
    // one is put after the last chart, Charts(n), counted from 1, which keeps the charts together
    // at the front in the order of the export.
    int n = book.ChartCount();
    ExcelChart& ch = n == 0 ? book.AddChart() : book.AddChart(book.Charts(n));
    ch.SetPageMargins(0, 0, 0, 0);
    // 300 plus 450 is more than the height of the page, so the top that results is not the one
    // asked for. Code that needs the real position must read it back from the plot area, as the
    // marker bar does further down.
    ch.PlotArea().SetTop(300);
    ch.PlotArea().SetHeight(450);
    ch.PlotArea().SetLeft(22);
    // The width of one of 512 steps across the inside of the plot area, in points, with the inside
    // width first cut to a whole number. It is read once the area has its place and is used below
    // to turn a point's index into a distance from the left edge.
    double s = int(ch.PlotArea().InsideWidth()) * (1.0 / 512);
    ch.PlotArea().SetInteriorColor(0xFFFFFF);
    ch.SetChartType(xlLine);
    // The sheet must have its final name by now, as the chart's name is built from it. The prefix
    // takes 6 of the 31 characters a sheet name may have, which leaves 25 for the worksheet's own.
    ch.SetName("GRAPH_" + ws.Name());
    // By columns, so B becomes series 1 and C series 2; without the hold there is no series 2 to
    // ask for. Only 511 of the 512 rows are charted, which makes 511 the last valid point number.
    ch.SetSourceData(ws.Range(hold ? "B1:C511" : "B1:B511"), xlColumns);
    ExcelSeries& main = ch.SeriesCollection(1);
    main.SetBorderColor(kNavy);
    main.SetXValues(ws.Range("A1:A511"));
    ExcelAxis& cat = ch.Axes(xlCategory);
    // Position 2 is saved as "low", border style 0 as an axis line without fill, and gridline
    // style 2 as "dash". The XML test names all three, so a change to these numbers has to be made
    // there too.
    cat.SetTickLabelPosition(2);
    cat.SetTickLabelSpacing(64);
    cat.SetTickMarkSpacing(64);
    cat.SetBorderLineStyle(0);
    cat.SetHasMajorGridlines(true);
    cat.SetMajorGridlinesLineStyle(2);
    cat.SetMajorGridlinesColor(0xC0C0C0);
    ExcelAxis& val = ch.Axes(xlValue);
    // The span of 60 with steps of 20 puts the gridlines at -98, -78, -58 and -38, so both ends of
    // the scale fall on a line.
    val.SetMaximumScale(-38);
    val.SetMinimumScale(-98);
    val.SetMajorUnit(20);
    val.SetMinorUnit(1);
    val.SetHasMajorGridlines(true);
    val.SetMajorGridlinesLineStyle(2);
    val.SetMajorGridlinesColor(0xC0C0C0);
    main.SetName("Main");
    ch.SetHasTitle(true);
    // The line break splits the title into two paragraphs in the saved chart. The literal is UTF-8
    // and is converted first, because AnsiString texts here are CP1252, where the accented letter
    // is a single byte.
    ch.ChartTitle().SetText(FromUtf8(U8(u8"Gráfica AB2\nLOG LOG1")));
    ch.ChartTitle().SetTop(0);
    ch.ChartTitle().SetFontSize(14);
    ch.ChartTitle().SetFontBold(true);
    // This must stay the first shape added: the XML test takes anchor 0 to be this frame. Full
    // transparency leaves it without fill, so it doesn't hide the title it surrounds.
    ch.AddShape(msoShapeRectangle, 185, 0, 425, 47.5).SetFillTransparency(1);
    if (hold) {
        ch.SeriesCollection(2).SetName("Hold");
        ch.SeriesCollection(2).SetBorderColor(kMagenta);
    }
    ch.AddShape(msoShapeRectangle, 0, 0, 64, 47.5);
    ch.AddPicture(logo.string(), true, true, 1, 1, 64, 45.5);
    ch.AddShape(msoShapeRectangle, 64, 0, 121, 47.5);
    // Five lines of 9 points from a top of 1: they start at 1, 10, 19, 28 and 37 and the last ends
    // at 46, inside the frame's 47.5. The left edge of 66 plus 119 ends at 185, exactly where the
    // title frame begins.
    for (int k = 1; k <= 5; ++k) {
        ExcelShape& line = ch.AddShape(msoShapeRectangle, 66, 1 + 9 * (k - 1), 119, 9);
        line.Characters().SetText("Empresa linea " + IntToStr(k));
        line.Characters().SetFontSize(8).SetFontColor(0x808080);
        line.SetHorizontalAlignment(2);
        line.SetLineTransparency(1);
    }
    // Added before the boxes because shapes are saved in the order they are added and later ones
    // lie on top. The band is opaque, so adding it after the boxes would cover their texts. It
    // spans 480 to 550, and the boxes, 60 high from 484 or 485, end inside it.
    ExcelShape& band = ch.AddShape(msoShapeRectangle, 0, 480, 795, 70);
    band.SetFillColor(0xC0C0C0);
    band.SetFillTransparency(0);
    // The explicit reference return matters: the callers go on formatting the shape that belongs
    // to the chart, and a plain auto would return a copy by value. The box itself has neither
    // border nor fill, so the band shows through.
    auto box = [&](int type, double left, double top, const AnsiString& text) -> ExcelShape& {
        ExcelShape& b = ch.AddShape(type, left, top, 130, 60);
        b.Characters().SetText(text);
        b.Characters().SetFontSize(10);
        b.SetLineTransparency(1);
        b.SetFillTransparency(1);
        return b;
    };
    box(msoShapeRoundedRectangle, 5, 484, "Banda: Terrestre\nFrecuencia: 586.00 MHz\nInicio: 470.00 MHz\nFin: 597.75 MHz");
    AnsiString l1 = "Marcador:", l2 = "Frecuencia: 534.00 MHz", l3 = "Nivel: 62.50 dBuV", l4 = "Hold: 65.00 dBuV";
    ExcelShape& marker = box(msoShapeRoundedRectangle, 475, 484, l1 + "\n" + l2 + "\n" + l3 + "\n" + l4);
    // Positions count from 1 and each line break takes one. The lines have 9, 22, 17 and 16
    // characters, so the first range is 1 to 33 (two lines with their breaks), the hold level's
    // range starts at 52 and the level's at 34. Taking the break into the range keeps each
    // paragraph in one run, which the XML test expects.
    marker.Characters(1, l1.Length() + l2.Length() + 2).SetFontBold(true).SetFontColor(kOrange);
    marker.Characters(l1.Length() + l2.Length() + 3, l3.Length() + 1).SetFontBold(true).SetFontColor(kNavy);
    marker.Characters(l1.Length() + l2.Length() + l3.Length() + 4, l4.Length() + 1).SetFontColor(kMagenta).SetFontBold(true);
    ExcelShape& level = box(msoShapeRectangle, 330, 485, "Pw. Dig\n62.5dBuV");
    level.Characters().SetFontBold(true).SetFontColor(kYellow);
    level.SetHorizontalAlignment(2);
    // Three points come out as 38100 in the file, at 12700 units to the point; boxes that don't
    // set a margin are saved with 0.
    level.SetMarginTop(3);
    // The bar stands at point 256 of 512, half the inside width from the inner left edge. Its top
    // and height are those of the inside too, so it covers the drawn lines and not the axis
    // labels.
    int m = 256;
    ExcelShape& bar = ch.AddShape(msoShapeRectangle, float(ch.PlotArea().InsideLeft() + m * s), ch.PlotArea().InsideTop(), 1,
                                  ch.PlotArea().InsideHeight());
    bar.SetLineColor(kOrange);
    bar.SetFillColor(kOrange);
    bar.SetFillTransparency(0);
    // Both branches are lvalues, so this binds to the chart's own series and the markers set below
    // reach it. They go on the hold trace when there is one.
    ExcelSeries& sym = hold ? ch.SeriesCollection(2) : main;
    // The indices here count from 0 and Points counts from 1, hence p + 1: index 256 is
    // Points(257) and is saved with idx 256 again. The background 0x00FFFF becomes FFFF00, yellow.
    for (auto [p, style, back] : {std::tuple{256, xlMarkerStyleDiamond, 0x00FFFF}, std::tuple{300, xlMarkerStyleTriangle, kBlue}}) {
        ExcelPoint& pt = sym.Points(p + 1);
        pt.SetMarkerStyle(style);
        pt.SetMarkerSize(10);
        pt.SetBorderColor(0);
        pt.SetMarkerBackgroundColor(back);
        pt.SetMarkerForegroundColor(0);
    }
    ch.SetHasLegend(false);
    return ch;
}

// Must have run before the chart is drawn, since AddPicture raises EOfficeValue for a file that
// isn't there. The image is written as BMP while the saved workbook is expected to hold a PNG, so
// the conversion is exercised as well. The path is returned to allow the call inside an argument
// list.
fs::path MakeLogo(const fs::path& p)
{
    QImage img(64, 45, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    img.save(QString::fromStdString(p.string()), "BMP");
    return p;
}

// Five graphs as the export walks them: the new book's three worksheets, then new
// ones after the last; each chart sheet after the previous one.
void ExportFive(ExcelWorkbook& book, const fs::path& logo)
{
    // First used at k = 3, when the third pass has already set it, so it isn't dereferenced while
    // null. It is kept across AddChart and AddWorksheet, so the workbook must not move its sheets
    // when it gains one.
    ExcelWorksheet* prev = nullptr;
    for (int k = 0; k < 5; ++k) {
        ExcelWorksheet& ws = k < 3 ? book.Worksheets(k + 1) : book.AddWorksheet(*prev);
        // The name comes before the drawing because the chart's name is derived from it. An even k
        // has a hold trace, which means sheets G1, G3 and G5; tests that count from 1 look for the
        // odd ones.
        ws.SetName("LOG1_G" + IntToStr(k + 1));
        FillGraphSheet(ws, k % 2 == 0);
        DrawGraphChart(book, ws, k % 2 == 0, logo);
        prev = &ws;
    }
    book.Charts(1).Activate();
}


// One graph exported into a new book, on the worksheet LOG1_AB2.
struct OneChart {
    // The order of the members is the order of construction: ws refers into book, and out is a
    // path under tmp. A copy would still refer to the first object's workbook, so use the fixture
    // where it is built. Being first, tmp is also destroyed last, after the workbook.
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    ExcelWorksheet& ws = book.Worksheets(1);
    ExcelChart* chart = nullptr;
    fs::path out = tmp / "Grafica.xlsx";
    OneChart()
    {
        ws.SetName("LOG1_AB2");
        FillGraphSheet(ws, true);
        chart = &DrawGraphChart(book, ws, true, MakeLogo(tmp / "logo.bmp"));
    }
};

// Numbers in the XML are locale-free; pugixml's as_double follows the C locale.
double Dbl(const char* s)
{
    // from_chars leaves v alone when it can't read a number, so the empty value of a missing
    // attribute gives 0.
    double v = 0;
    std::from_chars(s, s + std::strlen(s), v);
    return v;
}
double Dbl(pugi::xml_attribute a) { return Dbl(a.value()); }

} // namespace

TEST(Excel, SheetsStandInTheOrderTheExportAddsThem)
{
    // The checks on the workbook in memory come before the one for openpyxl, so they run even
    // where only the reading back of the file has to be given up.
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    EXPECT_EQ(SheetNames(book), (std::vector<std::string>{"Hoja1", "Hoja2", "Hoja3"}));
    ExportFive(book, MakeLogo(tmp / "logo.bmp"));
    std::vector<std::string> expected = {"GRAPH_LOG1_G1", "GRAPH_LOG1_G2", "GRAPH_LOG1_G3", "GRAPH_LOG1_G4",
                                         "GRAPH_LOG1_G5", "LOG1_G1",       "LOG1_G2",       "LOG1_G3",
                                         "LOG1_G4",       "LOG1_G5"};
    EXPECT_EQ(SheetNames(book), expected);
    EXPECT_EQ(book.ChartCount(), 5);
    EXPECT_EQ(book.WorksheetCount(), 5);
    EXPECT_EQ(&book.ActiveSheet(), &book.Charts(1));
    // Charts and worksheets are numbered separately, each from 1, so with five of each 6 is the
    // first number missing in both, although the book has ten sheets.
    EXPECT_THROW(book.Charts(6), EOfficeMissing);
    EXPECT_THROW(book.Worksheets(6), EOfficeMissing);

    fs::path out = tmp / "Graficas.xlsx";
    book.SaveAs(out.string());
    auto read = ReadBook(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-openpyxl");
    std::vector<std::string> names;
    for (auto s : read["sheets"].toArray()) {
        names.push_back(s.toObject()["name"].toString().toStdString());
        // rfind with start 0 can only match at the beginning, so this is a starts-with test: the
        // chart flag must be true for the GRAPH_ names and false for the others.
        EXPECT_EQ(s.toObject()["chart"].toBool(), names.back().rfind("GRAPH_", 0) == 0) << names.back();
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(read["active"].toString().toStdString(), "GRAPH_LOG1_G1");
}

TEST(Excel, ChartSheetsReadBackWithAnIndependentChartReader)
{
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    ExportFive(book, MakeLogo(tmp / "logo.bmp"));
    fs::path out = tmp / "Graficas.xlsx";
    book.SaveAs(out.string());
    auto read = ReadBook(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-openpyxl");
    auto charts = read["charts"].toObject();
    ASSERT_EQ(charts.size(), 5);
    for (int k = 1; k <= 5; ++k) {
        std::string sheet = "LOG1_G" + std::to_string(k);
        auto c = charts[QString::fromStdString("GRAPH_" + sheet)].toObject();
        SCOPED_TRACE(sheet);
        EXPECT_EQ(c["type"].toString(), "LineChart");
        // k counts from 1 here, so the odd sheets are the ones ExportFive gave a hold column.
        // Those have two series with the symbols on the second; the others have one that carries
        // them itself.
        bool hold = k % 2 == 1;
        auto series = c["series"].toArray();
        ASSERT_EQ(series.size(), hold ? 2 : 1);
        auto main = series[0].toObject();
        EXPECT_EQ(main["name"].toString(), "Main");
        EXPECT_EQ(main["values"].toString().toStdString(), "'" + sheet + "'!$B$1:$B$511");
        EXPECT_EQ(main["categories"].toString().toStdString(), "'" + sheet + "'!$A$1:$A$511");
        auto symbols = (hold ? series[1] : series[0]).toObject()["points"].toArray();
        ASSERT_EQ(symbols.size(), 2);
        EXPECT_EQ(symbols[0].toArray()[0].toInt(), 256);
        EXPECT_EQ(symbols[0].toArray()[1].toString(), "diamond");
        EXPECT_EQ(symbols[1].toArray()[1].toString(), "triangle");
        EXPECT_EQ(symbols[1].toArray()[2].toDouble(), 10);
        if (hold) {
            EXPECT_EQ(series[1].toObject()["name"].toString(), "Hold");
            EXPECT_EQ(series[1].toObject()["values"].toString().toStdString(), "'" + sheet + "'!$C$1:$C$511");
        }
        // The script's order for the value axis is minimum, maximum, major unit, minor unit; for
        // the category axis it is label spacing, tick mark spacing, label position.
        EXPECT_EQ(c["y"].toArray(), (QJsonArray{-98, -38, 20, 1}));
        EXPECT_EQ(c["x"].toArray(), (QJsonArray{64, 64, "low"}));
        EXPECT_FALSE(c["legend"].toBool());
        EXPECT_EQ(c["title"].toArray()[1].toString(), "LOG LOG1");
        EXPECT_EQ(c["inner"].toArray()[0].toString(), "inner");
    }
}

TEST(Excel, SheetNamesExcelWouldRefuseRaise)
{
    ExcelWorkbook book;
    ExcelWorksheet& ws = book.Worksheets(1);
    // Gives the book a chart sheet whose name the last case repeats in lower case: worksheets and
    // chart sheets share one set of names, compared without regard to case.
    book.AddChart().SetName("GRAPH_LOG1");
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"LOG1_AB2", true},
        {std::string(31, 'x'), true},
        {"A\xF1o 26\xBA", true}, // CP1252 text
        {"HOJA1", true},         // its own name in other case
        {"", false},
        {std::string(32, 'x'), false},
        {"LOG1:A", false},
        {"LOG1?", false},
        {"x/y", false},
        {"a\\b", false},
        {"a*b", false},
        {"[1]", false},
        {"'quoted", false},
        {"quoted'", false},
        {"History", false},
        {"hoja2", false},      // another worksheet, case-blind
        {"graph_log1", false}, // a chart sheet's name
    };
    for (const auto& c : cases) {
        // A refused name must leave the old one in place, so it is noted before the attempt. After
        // an accepted name the sheet goes back to Hoja1, so each case starts from the same state
        // and "HOJA1" really is tried against the sheet's own name.
        AnsiString before = ws.Name();
        if (c.ok) {
            EXPECT_NO_THROW(ws.SetName(c.name)) << c.name;
            EXPECT_EQ(ws.Name(), c.name);
            ws.SetName("Hoja1");
        } else {
            EXPECT_THROW(ws.SetName(c.name), EOfficeValue) << c.name;
            EXPECT_EQ(ws.Name(), before);
        }
    }
}

TEST(Excel, ChartFormulasQuoteTheSheetName)
{
    struct Case {
        const char* sheet;
        const char* formula;
    } cases[] = {
        {"LOG1_AB2", "'LOG1_AB2'!$B$1:$C$511"},
        {"Obra 2", "'Obra 2'!$B$1:$C$511"},
        {"O'Neill", "'O''Neill'!$B$1:$C$511"},
    };
    for (const auto& c : cases) {
        ExcelWorkbook book;
        ExcelWorksheet& ws = book.Worksheets(1);
        ws.SetName(c.sheet);
        // The name is put in quotes even when it has no need of them, and an apostrophe inside is
        // doubled. Corners given in reverse, C511:B1, yield the same formula with the top left
        // cell first.
        EXPECT_EQ(ws.Range("B1:C511").Formula(), c.formula);
        EXPECT_EQ(ws.Range("C511:B1").Formula(), c.formula);
    }
    ExcelWorkbook book;
    // A single cell has no colon part. Resize takes rows and then columns from the top left cell,
    // so AA3 with 2 by 2 covers rows 3 and 4 and columns AA and AB.
    EXPECT_EQ(book.Worksheets(1).Cells(256, 4).Formula(), "'Hoja1'!$D$256");
    EXPECT_EQ(book.Worksheets(1).Range("AA3").Resize(2, 2).Formula(), "'Hoja1'!$AA$3:$AB$4");
}

TEST(Excel, ColumnWritesKeepNumbersAsNumbers)
{
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    ExcelWorksheet& ws = book.Worksheets(1);
    FillGraphSheet(ws, true);
    ws.Cells(2, 5).SetValue("Anal\xF3gico");
    ExcelWorksheet& noHold = book.Worksheets(2);
    FillGraphSheet(noHold, false);
    // Three refusals: fewer rows than values, a range two columns wide for a list, and NaN, which
    // a number cell can't hold. The malformed references that follow include one with four column
    // letters, beyond Excel's last column, XFD.
    EXPECT_THROW(ws.Range("B1").Resize(511, 1).SetValues(std::vector<int>(512)), EOfficeValue);
    EXPECT_THROW(ws.Range("B1:C2").SetValues(std::vector<int>(2)), EOfficeValue);
    EXPECT_THROW(ws.Cells(1, 6).SetValue(std::nan("")), EOfficeValue);
    for (const char* bad : {"", "1B", "B", "B0", "B1:", "A1:ZZZZ1"})
        EXPECT_THROW(ws.Range(bad), EOfficeValue) << bad;

    fs::path out = tmp / "Datos.xlsx";
    book.SaveAs(out.string());
    auto read = ReadBook(out);
    KVR_NEEDS_TOOL(!read.isEmpty(), "python3-openpyxl");
    auto cells = read["cells"].toObject()["Hoja1"].toObject();
    auto cell = [&](const char* ref) { return cells[ref].toArray(); };
    EXPECT_EQ(cell("B1")[0].toString(), "int");
    EXPECT_EQ(cell("B1")[1].toInt(), -90);
    // For i = 511, 511 * 37 is 18907, whose remainder by 40 is 27, so B512 holds -63 and C512
    // holds -58.
    EXPECT_EQ(cell("B512")[1].toInt(), -90 + (511 * 37) % 40);
    EXPECT_EQ(cell("C512")[1].toInt(), -90 + (511 * 37) % 40 + 5);
    // Frequency texts are taken as Excel takes them: numbers, shown as written.
    EXPECT_EQ(cell("A1")[0].toString(), "int");
    EXPECT_EQ(cell("A1")[1].toInt(), 0);
    EXPECT_EQ(cell("A1")[2].toString(), "General");
    EXPECT_EQ(cell("A512")[0].toString(), "float");
    EXPECT_EQ(cell("A512")[1].toDouble(), 597.75);
    EXPECT_EQ(cell("A512")[2].toString(), "0.00");
    EXPECT_EQ(cell("D256")[1].toDouble(), 534.0);
    EXPECT_EQ(cell("D511")[1].toDouble(), 597.75);
    // Written as CP1252, where the accented letter is the byte F3, and read back as UTF-8, so the
    // text has to be converted on saving.
    EXPECT_EQ(cell("E2")[1].toString().toStdString(), U8(u8"Analógico"));
    // Three full columns of 512, three cells in D and the text in E2 make 1540. The exact count
    // also shows that the refused NaN left no cell behind in F1.
    EXPECT_EQ(cells.size(), 512 * 3 + 3 + 1);
    EXPECT_FALSE(read["cells"].toObject()["Hoja2"].toObject().contains("C1"));
}

TEST(Excel, ThePlotAreaIsPlacedAsFarAsTheChartAllowsAndItsInsideIsWhatIsDrawn)
{
    OneChart f;
    const ExcelChart& ch = *f.chart;
    const ExcelPlotArea& pa = ch.PlotArea();
    // Top 300 with height 450 does not fit the page: the area stays as low as it can.
    EXPECT_DOUBLE_EQ(pa.Height(), 450);
    // Left and height are kept as asked; only the top gives way to the page. The limits below are
    // inequalities because the exact place depends on the page and the room for labels.
    EXPECT_DOUBLE_EQ(pa.Left(), 22);
    EXPECT_LE(pa.Top() + pa.Height(), ch.ChartHeight());
    EXPECT_GE(pa.Top(), 47.5); // below the header frames
    // The value labels at the bottom line and the category labels under it stay
    // above the information band, which lies over the chart.
    EXPECT_LE(pa.InsideTop() + pa.InsideHeight() + 14, 480);
    EXPECT_GT(pa.InsideLeft(), pa.Left());
    EXPECT_LT(pa.InsideLeft() + pa.InsideWidth(), pa.Left() + pa.Width());

    f.book.SaveAs(f.out.string());
    pugi::xml_document chart;
    officetest::LoadPart(chart, f.out, "xl/charts/chart1.xml");
    auto ml = chart.select_node("//c:plotArea/c:layout/c:manualLayout").node();
    // With the target "inner" the four fractions describe the area inside the axis labels. That is
    // why they are compared with the Inside values; Left, Top, Width and Height would include the
    // labels.
    EXPECT_STREQ(ml.child("c:layoutTarget").attribute("val").value(), "inner");
    double W = ch.ChartWidth(), H = ch.ChartHeight();
    EXPECT_NEAR(Dbl(ml.child("c:x").attribute("val")) * W, pa.InsideLeft(), 1e-9);
    EXPECT_NEAR(Dbl(ml.child("c:y").attribute("val")) * H, pa.InsideTop(), 1e-9);
    EXPECT_NEAR(Dbl(ml.child("c:w").attribute("val")) * W, pa.InsideWidth(), 1e-9);
    EXPECT_NEAR(Dbl(ml.child("c:h").attribute("val")) * H, pa.InsideHeight(), 1e-9);
}

TEST(Excel, TheChartXmlHoldsSeriesMarkersAxesTitleAndShapes)
{
    OneChart f;
    ExcelChart& ch = *f.chart;
    fs::path out = f.out;
    // The refused calls come before the save on purpose: the count of two marked points further
    // down also shows that asking for point 512 added none.
    EXPECT_THROW(ch.SeriesCollection(2).Points(512), EOfficeMissing); // 511 points
    EXPECT_THROW(ch.SeriesCollection(3), EOfficeMissing);
    EXPECT_THROW(ch.AddShape(7, 0, 0, 1, 1), EOfficeValue);
    EXPECT_THROW(ch.AddPicture((f.tmp / "none.bmp").string(), true, true, 1, 1, 64, 45.5), EOfficeValue);
    f.book.SaveAs(out.string());

    pugi::xml_document chart;
    officetest::LoadPart(chart, out, "xl/charts/chart1.xml");
    auto sers = chart.select_nodes("//c:lineChart/c:ser");
    ASSERT_EQ(sers.size(), 2u);
    auto ser = [&](int i) { return sers[i].node(); };
    EXPECT_STREQ(ser(0).select_node("c:tx/c:v").node().text().get(), "Main");
    EXPECT_STREQ(ser(1).select_node("c:tx/c:v").node().text().get(), "Hold");
    EXPECT_STREQ(ser(0).select_node("c:spPr/a:ln/a:solidFill/a:srgbClr").node().attribute("val").value(), "000080");
    EXPECT_STREQ(ser(1).select_node("c:spPr/a:ln/a:solidFill/a:srgbClr").node().attribute("val").value(), "FF00FF");
    // The frequencies are numbers: the categories are cached as numbers in their format.
    EXPECT_STREQ(ser(0).select_node("c:cat/c:numRef/c:f").node().text().get(), "'LOG1_AB2'!$A$1:$A$511");
    EXPECT_STREQ(ser(0).select_node("c:cat/c:numRef/c:numCache/c:formatCode").node().text().get(), "0.00");
    // Index 510 is row 511, 470 + 510 * 0.25 = 597.5. The cache holds the bare number without the
    // text's trailing zero; the two decimals live only in the format code, which is 0.00 although
    // A1 itself is General.
    EXPECT_STREQ(ser(0).select_node("c:cat/c:numRef/c:numCache/c:pt[@idx='510']/c:v").node().text().get(), "597.5");
    EXPECT_STREQ(ser(0).select_node("c:val/c:numRef/c:f").node().text().get(), "'LOG1_AB2'!$B$1:$B$511");
    EXPECT_STREQ(ser(1).select_node("c:val/c:numRef/c:f").node().text().get(), "'LOG1_AB2'!$C$1:$C$511");
    EXPECT_STREQ(ser(0).select_node("c:marker/c:symbol").node().attribute("val").value(), "none");
    EXPECT_TRUE(ser(0).select_nodes("c:dPt").empty());

    // Symbols sit on the hold series at the given points.
    auto dpts = ser(1).select_nodes("c:dPt");
    ASSERT_EQ(dpts.size(), 2u);
    struct { int idx; const char* symbol; const char* fill; } symbols[] = {{256, "diamond", "FFFF00"}, {300, "triangle", "0000FF"}};
    for (int i = 0; i < 2; ++i) {
        auto d = dpts[i].node();
        EXPECT_EQ(d.child("c:idx").attribute("val").as_int(), symbols[i].idx);
        EXPECT_STREQ(d.select_node("c:marker/c:symbol").node().attribute("val").value(), symbols[i].symbol);
        EXPECT_EQ(d.select_node("c:marker/c:size").node().attribute("val").as_int(), 10);
        EXPECT_STREQ(d.select_node("c:marker/c:spPr/a:solidFill/a:srgbClr").node().attribute("val").value(), symbols[i].fill);
        EXPECT_STREQ(d.select_node("c:marker/c:spPr/a:ln/a:solidFill/a:srgbClr").node().attribute("val").value(), "000000");
    }

    auto cat = chart.select_node("//c:catAx").node();
    EXPECT_EQ(cat.child("c:tickLblSkip").attribute("val").as_int(), 64);
    EXPECT_EQ(cat.child("c:tickMarkSkip").attribute("val").as_int(), 64);
    EXPECT_STREQ(cat.child("c:tickLblPos").attribute("val").value(), "low");
    EXPECT_TRUE(cat.select_node("c:spPr/a:ln/a:noFill")); // axis line hidden
    // The labels in the first category's format ("0" here) with a space each side:
    // Excel centres them as before, LibreOffice leaves room between those it draws.
    // The schema wants the format before the tick marks.
    auto format = cat.child("c:numFmt");
    EXPECT_STREQ(format.attribute("formatCode").value(), "\" \"General\" \"");
    EXPECT_STREQ(format.attribute("sourceLinked").value(), "0");
    EXPECT_STREQ(format.next_sibling().name(), "c:majorTickMark");
    for (auto ax : {cat, chart.select_node("//c:valAx").node()}) {
        auto grid = ax.select_node("c:majorGridlines/c:spPr/a:ln").node();
        EXPECT_STREQ(grid.select_node("a:solidFill/a:srgbClr").node().attribute("val").value(), "C0C0C0");
        EXPECT_STREQ(grid.child("a:prstDash").attribute("val").value(), "dash");
    }
    auto val = chart.select_node("//c:valAx").node();
    EXPECT_EQ(Dbl(val.select_node("c:scaling/c:max").node().attribute("val")), -38);
    EXPECT_EQ(Dbl(val.select_node("c:scaling/c:min").node().attribute("val")), -98);
    EXPECT_EQ(Dbl(val.child("c:majorUnit").attribute("val")), 20);
    EXPECT_EQ(Dbl(val.child("c:minorUnit").attribute("val")), 1);

    auto title = chart.select_nodes("//c:title/c:tx/c:rich/a:p");
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(std::string(title[0].node().select_node("a:r/a:t").node().text().get()), U8(u8"Gráfica AB2"));
    EXPECT_STREQ(title[1].node().select_node("a:r/a:t").node().text().get(), "LOG LOG1");
    // Font sizes are saved in hundredths of a point, so 14 becomes 1400 here and the marker box's
    // 10 becomes 1000.
    EXPECT_EQ(title[0].node().select_node("a:r/a:rPr").node().attribute("sz").as_int(), 1400);
    EXPECT_STREQ(title[0].node().select_node("a:r/a:rPr").node().attribute("b").value(), "1");
    EXPECT_EQ(Dbl(chart.select_node("//c:title/c:layout/c:manualLayout/c:y").node().attribute("val")), 0);
    EXPECT_FALSE(chart.select_node("//c:legend"));
    EXPECT_STREQ(chart.select_node("//c:plotArea/c:spPr/a:solidFill/a:srgbClr").node().attribute("val").value(), "FFFFFF");

    // Shapes: a chart drawing with anchors in fractions of the chart.
    std::string rid = chart.select_node("//c:userShapes").node().attribute("r:id").value();
    pugi::xml_document rels;
    officetest::LoadPart(rels, out, "xl/charts/_rels/chart1.xml.rels");
    std::string target = rels.child("Relationships").find_child_by_attribute("Id", rid.c_str()).attribute("Target").value();
    fs::path shapesPart = fs::path("xl/charts") / target;
    pugi::xml_document shapes;
    officetest::LoadPart(shapes, out, shapesPart.lexically_normal().generic_string());
    auto anchors = shapes.select_nodes("//cdr:relSizeAnchor");
    ASSERT_EQ(anchors.size(), ch.Shapes().size());
    double W = ch.ChartWidth(), H = ch.ChartHeight();
    // Reads one coordinate of an anchor's start or end corner. It is a fraction of the chart, so
    // the callers multiply by the chart's width or height to get back to points.
    auto frac = [](pugi::xml_node a, const char* end, const char* axis) {
        return Dbl(a.child(end).child(axis).text().get());
    };
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        auto a = anchors[i].node();
        // Anchors and shapes are paired by index, so this checks that the file keeps the order of
        // adding, pictures included, as well as each position.
        const ExcelShape& s = *ch.Shapes()[i];
        EXPECT_NEAR(frac(a, "cdr:from", "cdr:x") * W, s.Left(), 1e-6) << i;
        EXPECT_NEAR(frac(a, "cdr:from", "cdr:y") * H, s.Top(), 1e-6) << i;
        EXPECT_NEAR(frac(a, "cdr:to", "cdr:x") * W, s.Left() + s.Width(), 1e-6) << i;
        EXPECT_NEAR(frac(a, "cdr:to", "cdr:y") * H, s.Top() + s.Height(), 1e-6) << i;
    }
    auto a0 = anchors[0].node(); // the title frame: 185, 0, 425, 47.5, no fill
    EXPECT_NEAR(frac(a0, "cdr:from", "cdr:x") * W, 185, 1e-6);
    EXPECT_NEAR(frac(a0, "cdr:to", "cdr:y") * H, 47.5, 1e-6);
    EXPECT_TRUE(a0.select_node("cdr:sp/cdr:spPr/a:noFill"));
    EXPECT_STREQ(a0.select_node("cdr:sp/cdr:spPr/a:prstGeom").node().attribute("prst").value(), "rect");

    auto pic = shapes.select_node("//cdr:pic").node();
    ASSERT_TRUE(pic);
    // The same path once more for the picture, from the blip's id through the drawing's own .rels
    // part. The first four bytes of the PNG signature tell that the BMP logo was stored as PNG.
    std::string picRid = pic.select_node(".//a:blip").node().attribute("r:embed").value();
    pugi::xml_document shapeRels;
    officetest::LoadPart(shapeRels, out, "xl/drawings/_rels/" + shapesPart.filename().string() + ".rels");
    std::string media = shapeRels.child("Relationships").find_child_by_attribute("Id", picRid.c_str()).attribute("Target").value();
    EXPECT_EQ(officetest::PartXml(out, (fs::path("xl/drawings") / media).lexically_normal().generic_string()).substr(0, 4), "\x89PNG");

    // The marker box: a rounded rectangle, four paragraphs coloured and bold as set.
    pugi::xml_node markerBox;
    // A shape is recognised by its first text. Frames without text are harmless here, because
    // pugixml gives an empty string for a missing node.
    for (auto sp : shapes.select_nodes("//cdr:sp"))
        if (std::string(sp.node().select_node(".//a:t").node().text().get()) == "Marcador:")
            markerBox = sp.node();
    ASSERT_TRUE(markerBox);
    EXPECT_STREQ(markerBox.select_node("cdr:spPr/a:prstGeom").node().attribute("prst").value(), "roundRect");
    auto paras = markerBox.select_nodes("cdr:txBody/a:p");
    ASSERT_EQ(paras.size(), 4u);
    const char* colours[] = {"FF8000", "FF8000", "000080", "FF00FF"};
    for (int i = 0; i < 4; ++i) {
        auto runs = paras[i].node().select_nodes("a:r");
        ASSERT_EQ(runs.size(), 1u) << i;
        auto rPr = runs[0].node().child("a:rPr");
        EXPECT_EQ(rPr.attribute("sz").as_int(), 1000);
        EXPECT_STREQ(rPr.attribute("b").value(), "1");
        EXPECT_STREQ(rPr.select_node("a:solidFill/a:srgbClr").node().attribute("val").value(), colours[i]) << i;
    }
    EXPECT_TRUE(markerBox.select_node("cdr:spPr/a:ln/a:noFill"));
    // Text margins at the top: none unless set (the level box's 3 points).
    EXPECT_STREQ(markerBox.select_node("cdr:txBody/a:bodyPr").node().attribute("tIns").value(), "0");
    for (auto sp : shapes.select_nodes("//cdr:sp"))
        if (std::string(sp.node().select_node(".//a:t").node().text().get()) == "Pw. Dig")
            EXPECT_STREQ(sp.node().select_node("cdr:txBody/a:bodyPr").node().attribute("tIns").value(), "38100");

    // The workbook's parts are where its relationships say, with their content types.
    std::string types = officetest::PartXml(out, "[Content_Types].xml");
    for (const char* t : {"chartsheet+xml", "drawingml.chart+xml", "drawingml.chartshapes+xml", "worksheet+xml"})
        EXPECT_NE(types.find(t), std::string::npos) << t;
}

TEST(Excel, AFailedSaveLeavesNoFileBehind)
{
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    FillGraphSheet(book.Worksheets(1), false);
    // A directory occupies the target's name, so the workbook can't be put there. Whatever else is
    // left in the folder afterwards would be a remnant of the attempt, such as a temporary file,
    // and the count must be 0.
    fs::create_directories(tmp / "Graficas.xlsx");
    EXPECT_THROW(book.SaveAs((tmp / "Graficas.xlsx").string()), EOfficeFile);
    std::size_t entries = 0;
    for (auto& e : fs::directory_iterator(tmp.path()))
        entries += e.path().filename() != "Graficas.xlsx";
    EXPECT_EQ(entries, 0u);
}

// Runs LibreOffice once (a few seconds); the chart page is kept in test-output/office.
TEST(Excel, AnExportedWorkbookConvertsToPdf)
{
    KVR_NEEDS_TOOL(officetest::HasSoffice(), "LibreOffice");
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    ExportFive(book, MakeLogo(tmp / "logo.bmp"));
    // Saved outside the temporary folder, so that the workbook outlives the test and can be looked
    // at.
    fs::path out = kvrtest::OutputDir("office") / "Graficas_prueba.xlsx";
    book.SaveAs(out.string());
    std::string err;
    fs::path pdf = officetest::ConvertToPdf(out, &err);
    ASSERT_FALSE(pdf.empty()) << err;
    std::string text = officetest::PdfText(pdf);
    EXPECT_NE(text.find("LOG LOG1"), std::string::npos);
}

TEST(Excel, NumbersAreWrittenAsExcelKeepsThem)
{
    // A text is a number when it reads as one, with the decimals it shows.
    struct Case { const char* text; bool number; double value; int decimals; };
    const Case cases[] = {
        {"446.00", true, 446, 2}, {"0", true, 0, 0}, {"-3.5", true, -3.5, 1}, {"+7", true, 7, 0},
        {".25", true, 0.25, 2}, {"12.", true, 12, 0}, {"", false, 0, 0}, {"-", false, 0, 0},
        {"1e5", false, 0, 0}, {" 1", false, 0, 0}, {"1.2.3", false, 0, 0}, {"450 MHz", false, 0, 0},
        {"1,5", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1, which no accepted case expects, so an output that was never written
        // shows up as a mismatch. For refused texts the outputs are not looked at.
        double v = -1;
        int d = -1;
        EXPECT_EQ(ReadsAsNumber(c.text, v, d), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(d, c.decimals) << c.text;
        }
    }

    // Each number as the shortest text with Excel's fifteen-digit value: the
    // tenth that 9664 * 0.1 stands for, not its binary noise.
    kvrtest::TempDir tmp;
    ExcelWorkbook book;
    ExcelWorksheet& ws = book.Worksheets(1);
    const std::pair<double, const char*> numbers[] = {
        {9664 * 0.1, "966.4"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {-454, "-454"},
        {1e300, "1e+300"}, {123456789012345.0, "123456789012345"}, {0.0, "0"}};
    int row = 1;
    for (auto [v, text] : numbers)
        ws.Cells(row++, 4).SetValue(v);
    // Seven numbers have moved row on to 8, so this text goes to A8. The loop after the save
    // counts up from 1 again and ends on the same row, which is how the cell is found later.
    ws.Cells(row, 1).SetValue("446.10");
    fs::path out = tmp / "Numeros.xlsx";
    book.SaveAs(out.string());
    pugi::xml_document sheet;
    officetest::LoadPart(sheet, out, "xl/worksheets/sheet1.xml");
    row = 1;
    for (auto [v, text] : numbers) {
        std::string ref = "D" + std::to_string(row++);
        // Matching by local-name() finds the cell whatever namespace prefix the sheet uses.
        auto c = sheet.select_node(("//*[local-name()='c'][@r='" + ref + "']").c_str()).node();
        EXPECT_STREQ(c.child_value("v"), text) << v;
        EXPECT_FALSE(c.attribute("t")) << "a number cell";
    }
    auto a = sheet.select_node(("//*[local-name()='c'][@r='A" + std::to_string(row) + "']").c_str()).node();
    EXPECT_STREQ(a.child_value("v"), "446.1");
    pugi::xml_document styles;
    officetest::LoadPart(styles, out, "xl/styles.xml");
    const int style = a.attribute("s").as_int();
    // The cell's s attribute is an index from 0 into cellXfs, and that entry's numFmtId leads to
    // the numFmt with the format text. The check needs a numFmt element in the file: a built-in
    // format number with no element of its own would find nothing.
    auto xf = styles.select_nodes("//*[local-name()='cellXfs']/*[local-name()='xf']")[std::size_t(style)].node();
    auto fmt = styles.select_node(("//*[local-name()='numFmt'][@numFmtId='" +
                                   std::string(xf.attribute("numFmtId").value()) + "']").c_str()).node();
    EXPECT_STREQ(fmt.attribute("formatCode").value(), "0.00") << "shown with the text's two decimals";
}
