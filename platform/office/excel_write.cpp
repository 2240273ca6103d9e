// The workbook as an .xlsx package: worksheets, chart sheets, their charts and
// the drawings that hold the shapes and pictures on the charts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include "platform/office/excel.h"
#include "platform/office/excel_internal.h"
#include "platform/office/image.h"
#include "platform/office/package.h"

namespace office {

// Works byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or above
// and match none of the four cases. The apostrophe stays as it is, so an attribute holding the
// result must be quoted with double quotes.
std::string XmlEscape(const std::string& s)
{
    std::string o;
    for (char c : s) {
        switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o += c;
        }
    }
    return o;
}

namespace {

// A finite number in %g's fixed form, from its shortest digits and decimal exponent.
std::string FixedText(bool negative, std::string_view digits, int exponent)
{
    // `exponent` is the decimal place of the first digit: "5" with -3 gives "0.005", "12" with 3
    // gives "1200" and "9664" with 2 gives "966.4".
    std::string t = negative ? "-" : "";
    const int q = int(digits.size());
    if (exponent < 0) {
        t += "0.";
        t.append(std::size_t(-exponent - 1), '0');
        t += digits;
    } else if (q <= exponent + 1) {
        t += digits;
        t.append(std::size_t(exponent + 1 - q), '0');
    } else {
        t += digits.substr(0, std::size_t(exponent + 1));
        t += '.';
        t += digits.substr(std::size_t(exponent + 1));
    }
    return t;
}

// The shortest scientific text of v at fifteen significant digits, in buf; empty
// when those fifteen digits overflow (next to the largest double). The
// fifteen-digit rounding without its trailing zeros is the rounded value's
// shortest text: two fifteen-digit decimals never meet in one normal double.
std::string_view FifteenDigits(double v, char (&buf)[64])
{
    // Most numbers have fifteen digits or fewer: their shortest text is the one.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // The position of 'e' less the sign is the mantissa's length, and a mantissa longer than one
    // character holds a point that is no digit. "-9.5e+01" has its 'e' at 4, so the length is 3
    // and the digits are 2.
    const std::size_t mantissa = std::string_view(buf, std::size_t(r.ptr - buf)).find('e') - (buf[0] == '-');
    const std::size_t digits = mantissa > 1 ? mantissa - 1 : mantissa; // "d" or "d.ddd"
    if (digits <= std::size_t(kExcelDigits))
        return {buf, std::size_t(r.ptr - buf)};
    // The precision counts digits after the point, so fourteen make fifteen in all. For 9664 *
    // 0.1, 9.664000000000001e+02 becomes 9.66400000000000e+02; GeneralText drops the zeros.
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kExcelDigits - 1);
    double fifteen = 0;
    // Reading the text back shows whether the rounding went past the largest double:
    // 1.7976931348623157e+308 rounds up to 1.79769313486232e+308, which no double holds.
    if (std::from_chars(buf, r.ptr, fifteen).ec == std::errc::result_out_of_range)
        return {};
    if (std::fabs(v) < std::numeric_limits<double>::min()) {
        // Subnormals hold fewer digits: there the rounded value's own shortest text decides.
        r = std::to_chars(buf, buf + sizeof buf, fifteen, std::chars_format::scientific);
        return {buf, std::size_t(r.ptr - buf)};
    }
    // The view points into the caller's `buf`, so it is good only while that buffer lives and is
    // not written again.
    return {buf, std::size_t(r.ptr - buf)};
}

// A scientific text as %g writes it at the precision that suits it best: the
// shorter of fixed and scientific among the forms some precision from the digit
// count to fifteen allows (%g writes fixed for -4 <= X < precision), fixed on a tie.
std::string GeneralText(std::string_view sci)
{
    // The parsing relies on the form to_chars gives: an optional minus, one digit, perhaps a point
    // and more digits, then 'e' and a signed exponent.
    const bool negative = sci[0] == '-';
    const std::size_t e = sci.find('e');
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a '+' is stepped over: "e+02" is read from
    // "02", "e-05" from "-05".
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    std::string digits;
    for (char c : sci.substr(negative, e - negative))
        if (c != '.')
            digits += c;
    // One digit is always left, so that zero, which arrives as "0e+00", comes out as "0".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string scientific = negative ? "-" : "";
    scientific += digits[0];
    if (digits.size() > 1)
        scientific.append(".").append(digits, 1);
    scientific.append(sci.substr(e));
    // Outside this range %g writes no fixed form at any precision up to fifteen.
    if (exponent < -4 || exponent >= kExcelDigits)
        return scientific;
    std::string fixed = FixedText(negative, digits, exponent);
    // %g turns to scientific once the exponent reaches the precision, and no precision below the
    // digit count is considered, so a smaller exponent leaves only the fixed form. 100000 has one
    // digit, and "1e+05" is shorter, so it wins; 10000 ties with "1e+04" at five characters and
    // stays fixed.
    if (exponent >= int(digits.size()) && scientific.size() < fixed.size())
        return scientific;
    return fixed;
}

} // namespace

std::string Num(double v)
{
    // Excel keeps fifteen significant digits: 9664 * 0.1 is 966.4 there, not
    // 966.4000000000001. The text is the shortest that reads back as the
    // fifteen-digit value, in the form %g gives it at some precision up to 15.
    char buf[64];
    // Infinities and NaN print without the exponent that GeneralText looks for, so they leave
    // here.
    if (!std::isfinite(v)) {
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }
    const std::string_view sci = FifteenDigits(v, buf);
    if (sci.empty()) {
        // Fifteen digits overflow: one digit says as much.
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 1);
        return std::string(buf, r.ptr);
    }
    return GeneralText(sci);
}

// Two decimals give "0.00". Counts above fifteen give fifteen zeros, the longest format that
// NumberFormats declares.
std::string NumberFormat(int decimals)
{
    return decimals <= 0 ? "General" : "0." + std::string(std::size_t(std::min(decimals, kExcelDigits)), '0');
}

namespace {

const char* kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* kNsC = "http://schemas.openxmlformats.org/drawingml/2006/chart";
// A prefix, which is why it ends in a slash: Rels::Add appends the short type, such as
// "worksheet".
const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The common start of the types in the Override entries of SaveAs. The Default entries there do
// not share it and spell their types out.
const char* kCt = "application/vnd.openxmlformats-officedocument.";

std::string Head() { return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"; }

// Escaping comes last, so XmlText works on the raw characters and not on the entities made here.
std::string Text(const AnsiString& s) { return XmlEscape(XmlText(s.str())); }

// The model's colours are 0x00BBGGRR, with red in the low byte, while srgbClr takes red first.
std::string Rgb(int bgr) { return "<a:srgbClr val=\"" + BgrToHex(bgr) + "\"/>"; }

// DrawingML lengths are whole EMU, 12700 to a point; the model keeps points.
std::string Emu(double pt) { return std::to_string(PtToEmu(pt)); }

// The relationships of one part, with ids rId1, rId2 and so on in the order of the Add calls.
// ChartsheetXml and FrameDrawingXml write a literal "rId1", so the relationship they mean must be
// the first one added to its list.
struct Rels {
    std::string body;
    // Last id given and also the count: SaveAs reads zero as no list to write.
    int n = 0;
    std::string Add(const std::string& type, const std::string& target)
    {
        std::string id = "rId" + std::to_string(++n);
        body += "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"/>";
        return id;
    }
    std::string Xml() const
    {
        return Head() + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
               body + "</Relationships>";
    }
};

// ---- worksheet -----------------------------------------------------------------

// Cell style d shows a number with d decimals (0: General).
constexpr int kFirstCustomFormat = 164;

// Declares ids 164 to 178 for one to fifteen decimals; lower ids belong to the built-in formats.
// Two decimals get 164 + 2 - 1 = 165. NumberStyles repeats the same sum, so the two must change
// together.
std::string NumberFormats()
{
    std::string x = "<numFmts count=\"" + std::to_string(kExcelDigits) + "\">";
    for (int d = 1; d <= kExcelDigits; ++d)
        x += "<numFmt numFmtId=\"" + std::to_string(kFirstCustomFormat + d - 1) + "\" formatCode=\"" + NumberFormat(d) +
             "\"/>";
    return x + "</numFmts>";
}

// A cell names its style by its position in this list, so entry d has to be the format with d
// decimals: entry 0 is General and entries 1 to 15 follow. An entry inserted among them would
// shift the decimals that WorksheetXml shows.
std::string NumberStyles()
{
    std::string x = "<cellXfs count=\"" + std::to_string(kExcelDigits + 1) +
                    "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (int d = 1; d <= kExcelDigits; ++d)
        x += "<xf numFmtId=\"" + std::to_string(kFirstCustomFormat + d - 1) +
             "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    return x + "</cellXfs>";
}

std::string WorksheetXml(const ExcelWorksheet& ws, bool selected)
{
    std::string x = Head() + "<worksheet xmlns=\"" + kNsMain + "\" xmlns:r=\"" + kNsR + "\">";
    x += "<sheetViews><sheetView workbookViewId=\"0\"" + std::string(selected ? " tabSelected=\"1\"" : "") +
         "/></sheetViews><sheetData>";
    // Rows count from 1, so 0 means that no row element is open yet. The map is sorted by row and
    // then column, the order the format asks for, so one pass is enough: a new row number closes
    // the open row and starts the next.
    int row = 0;
    for (const auto& [rc, v] : ws.Values()) {
        if (rc.first != row) {
            if (row)
                x += "</row>";
            row = rc.first;
            x += "<row r=\"" + std::to_string(row) + "\">";
        }
        std::string ref = ColumnLetters(rc.second) + std::to_string(rc.first);
        // The cap keeps the style index inside the list of NumberStyles. With 0 the attribute is
        // left out, which means style 0, General.
        const int decimals = std::min(ws.Decimals(rc.first, rc.second), kExcelDigits);
        const std::string style = decimals > 0 ? " s=\"" + std::to_string(decimals) + "\"" : "";
        // Text is stored in the cell itself as an inline string, so the package needs no
        // shared-strings part; xml:space keeps leading and trailing blanks.
        if (const double* d = std::get_if<double>(&v))
            x += "<c r=\"" + ref + "\"" + style + "><v>" + Num(*d) + "</v></c>";
        else
            x += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                 Text(std::get<AnsiString>(v)) + "</t></is></c>";
    }
    if (row)
        x += "</row>";
    return x + "</sheetData></worksheet>";
}

// ---- chart -------------------------------------------------------------------------

std::string LineStyle(int style, int colour)
{
    // 0 and xlLineStyleNone hide the line; 2 and xlDash dash it; xlDot dots it.
    if (style == 0 || style == -4142)
        return "<a:ln><a:noFill/></a:ln>";
    // Styles not named here come out solid, among them the 1 that AxisXml passes for gridlines
    // without a style. The width, 9525 EMU, is 0.75 point.
    std::string dash = style == 2 || style == -4115 ? "dash" : style == -4118 ? "sysDot" : "solid";
    return "<a:ln w=\"9525\"><a:solidFill>" + Rgb(colour) + "</a:solidFill><a:prstDash val=\"" + dash + "\"/></a:ln>";
}

// An axis without a position arrives from AxisXml as 4 and gives "nextTo"; a number not listed
// falls to "low".
std::string TickLabelPos(int v)
{
    switch (v) {
    case -4127: return "high";
    case 4: return "nextTo";
    case -4142: return "none";
    default: return "low"; // 2, as the export passes it, and xlLow
    }
}

// Builds the copy of the cell values kept beside a chart formula. Empty cells are left out but
// keep their place: for B1:B3 with B2 empty the count is 3 and the points have indexes 0 and 2.
// With `text` false, text cells are left out in the same way.
std::string CachedValues(const ExcelRange& r, bool text)
{
    const auto& cells = r.Worksheet().Values();
    int n = r.Rows() * r.Columns();
    std::string pts;
    for (int i = 0; i < n; ++i) {
        // The walk goes down the range's first column, so index and cell agree for a block one
        // column wide.
        auto it = cells.find({r.Row() + i, r.Column()});
        if (it == cells.end())
            continue;
        std::string v;
        if (const double* d = std::get_if<double>(&it->second))
            v = Num(*d);
        else if (text)
            v = Text(std::get<AnsiString>(it->second));
        else
            continue;
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + v + "</c:v></c:pt>";
    }
    return "<c:ptCount val=\"" + std::to_string(n) + "\"/>" + pts;
}

// Tells whether the filled cells are all numbers and gives the most decimals among them: "446.00"
// and "450.5" give 2. A range with no filled cell answers false. Use `decimals` only after true,
// since a text cell can end the loop when it has already been changed.
bool AllNumbers(const ExcelRange& r, int& decimals)
{
    const auto& cells = r.Worksheet().Values();
    bool first = true;
    for (int i = 0; i < r.Rows() * r.Columns(); ++i) {
        auto it = cells.find({r.Row() + i, r.Column()});
        if (it == cells.end())
            continue;
        if (!std::holds_alternative<double>(it->second))
            return false;
        // The first number discards whatever the caller had in `decimals`; later ones can only
        // raise it.
        decimals = std::max(first ? 0 : decimals, r.Worksheet().Decimals(r.Row() + i, r.Column()));
        first = false;
    }
    return !first;
}

// `idx` counts from 0, while the model counts series and points from 1. The schema fixes the order
// of the child elements (name, line, marker, points, categories, values, smoothing), so an
// addition has to go in its proper place.
std::string SeriesXml(const ExcelSeries& s, int idx)
{
    std::string i = std::to_string(idx);
    std::string x = "<c:ser><c:idx val=\"" + i + "\"/><c:order val=\"" + i + "\"/>";
    if (!s.Name().IsEmpty())
        x += "<c:tx><c:v>" + Text(s.Name()) + "</c:v></c:tx>";
    // 19050 EMU is 1.5 points. Without a border colour only the width is given and the program
    // showing the chart picks the colour. The marker "none" holds for the whole series; the points
    // below override it one by one.
    x += "<c:spPr><a:ln w=\"19050\">";
    x += s.BorderColor() ? "<a:solidFill>" + Rgb(*s.BorderColor()) + "</a:solidFill>" : "";
    x += "</a:ln></c:spPr><c:marker><c:symbol val=\"none\"/></c:marker>";
    for (const auto& [n, p] : s.PointFormats()) {
        x += "<c:dPt><c:idx val=\"" + std::to_string(n - 1) + "\"/>";
        // A point with no marker style, or with one other than diamond or triangle, gets no
        // symbol, though its size and colours are still written.
        int style = p.markerStyle.value_or(xlMarkerStyleNone);
        std::string sym = style == xlMarkerStyleDiamond ? "diamond" : style == xlMarkerStyleTriangle ? "triangle" : "none";
        x += "<c:marker><c:symbol val=\"" + sym + "\"/>";
        // The format allows marker sizes from 2 to 72.
        if (p.markerSize)
            x += "<c:size val=\"" + std::to_string(std::clamp(*p.markerSize, 2, 72)) + "\"/>";
        x += "<c:spPr>";
        if (p.markerBackgroundColour)
            x += "<a:solidFill>" + Rgb(*p.markerBackgroundColour) + "</a:solidFill>";
        if (p.markerForegroundColour)
            x += "<a:ln w=\"9525\"><a:solidFill>" + Rgb(*p.markerForegroundColour) + "</a:solidFill></a:ln>";
        x += "</c:spPr></c:marker><c:bubble3D val=\"0\"/>";
        // On a line chart a point's border is the line segment that leads to it.
        if (p.borderColour)
            x += "<c:spPr><a:ln w=\"19050\"><a:solidFill>" + Rgb(*p.borderColour) + "</a:solidFill></a:ln></c:spPr>";
        x += "</c:dPt>";
    }
    // One text cell among the categories turns the whole list into a string cache, where numbers
    // appear as Num writes them, without their cell's decimals: 446.00 is cached as "446".
    if (const auto& cat = s.XValues()) {
        // Categories that are all numbers are cached as numbers, with the most decimals any shows.
        const std::string f = "<c:f>" + XmlEscape(XmlText(cat->Formula())) + "</c:f>";
        int decimals = 0;
        if (AllNumbers(*cat, decimals))
            x += "<c:cat><c:numRef>" + f + "<c:numCache><c:formatCode>" + NumberFormat(decimals) + "</c:formatCode>" +
                 CachedValues(*cat, false) + "</c:numCache></c:numRef></c:cat>";
        else
            x += "<c:cat><c:strRef>" + f + "<c:strCache>" + CachedValues(*cat, true) + "</c:strCache></c:strRef></c:cat>";
    }
    // Text cells among the values are left out of the cache rather than counted as zero, and
    // ChartXml asks for gaps at blank points.
    x += "<c:val><c:numRef><c:f>" + XmlEscape(XmlText(s.Values().Formula())) + "</c:f><c:numCache>" +
         "<c:formatCode>General</c:formatCode>" + CachedValues(s.Values(), false) + "</c:numCache></c:numRef></c:val>";
    return x + "<c:smooth val=\"0\"/></c:ser>";
}

// The format of a chart's category labels when the categories are all numbers,
// else empty: as Excel links them to their cells, the first cell's.
std::string CategoryFormat(const ExcelChart& ch)
{
    // The series are tried in order, and one without categories is passed over. Categories holding
    // a text, or no filled cell, give the empty answer.
    for (int i = 1; i <= ch.SeriesCount(); ++i)
        if (const auto& cat = ch.SeriesCollection(i).XValues()) {
            int decimals = 0;
            if (!AllNumbers(*cat, decimals))
                return "";
            const ExcelWorksheet& ws = cat->Worksheet();
            // The first filled cell decides here, whereas the cache in SeriesXml takes the most
            // decimals: for 446 followed by 450.5 the labels get "General" and the cache "0.0".
            for (int r = cat->Row(); r < cat->Row() + cat->Rows(); ++r)
                if (ws.Values().count({r, cat->Column()}))
                    return NumberFormat(std::min(ws.Decimals(r, cat->Column()), kExcelDigits));
        }
    return "";
}

// categoryFormat: numeric categories' format, for the category axis's labels.
std::string AxisXml(const ExcelAxis& a, bool category, const std::string& categoryFormat = "")
{
    // The two ids must stay in step with each other, as each axis names the other as the one it
    // crosses, and with the pair that ChartXml lists in the line chart.
    std::string id = category ? "500000001" : "500000002";
    std::string cross = category ? "500000002" : "500000001";
    std::string x = category ? "<c:catAx>" : "<c:valAx>";
    x += "<c:axId val=\"" + id + "\"/><c:scaling><c:orientation val=\"minMax\"/>";
    // The schema wants the maximum before the minimum. A limit that is not set is left to the
    // program that opens the book.
    if (a.maximumScale)
        x += "<c:max val=\"" + Num(*a.maximumScale) + "\"/>";
    if (a.minimumScale)
        x += "<c:min val=\"" + Num(*a.minimumScale) + "\"/>";
    x += "</c:scaling><c:delete val=\"0\"/><c:axPos val=\"" + std::string(category ? "b" : "l") + "\"/>";
    if (a.hasMajorGridlines)
        x += "<c:majorGridlines><c:spPr>" + LineStyle(a.gridlineStyle.value_or(1), a.gridlineColour.value_or(0x808080)) +
             "</c:spPr></c:majorGridlines>";
    // For two decimals the category format is a quoted blank, 0.00 and another quoted blank; its
    // quotes must be escaped because the code stands in an attribute. Text categories get no
    // format element.
    if (!category)
        x += "<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/>";
    else if (!categoryFormat.empty())
        // A space each side: Excel centres the label and shows the same; LibreOffice,
        // which picks which labels to draw by their width, leaves room between them.
        x += "<c:numFmt formatCode=\"" + XmlEscape("\" \"" + categoryFormat + "\" \"") + "\" sourceLinked=\"0\"/>";
    x += "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/>";
    x += "<c:tickLblPos val=\"" + TickLabelPos(a.tickLabelPosition.value_or(4)) + "\"/>";
    if (a.borderLineStyle)
        x += "<c:spPr>" + LineStyle(*a.borderLineStyle, 0) + "</c:spPr>";
    x += "<c:crossAx val=\"" + cross + "\"/><c:crosses val=\"autoZero\"/>";
    // Each kind of axis ends with its own elements, in schema order. Label and mark spacings are
    // written only for categories and units only for values, so setting one on the other kind has
    // no effect.
    if (category) {
        x += "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>";
        if (a.tickLabelSpacing)
            x += "<c:tickLblSkip val=\"" + std::to_string(*a.tickLabelSpacing) + "\"/>";
        if (a.tickMarkSpacing)
            x += "<c:tickMarkSkip val=\"" + std::to_string(*a.tickMarkSpacing) + "\"/>";
        x += "<c:noMultiLvlLbl val=\"0\"/></c:catAx>";
    } else {
        // "between" makes the axes cross between categories, so the first point lies half a
        // category in from the edge.
        x += "<c:crossBetween val=\"between\"/>";
        if (a.majorUnit)
            x += "<c:majorUnit val=\"" + Num(*a.majorUnit) + "\"/>";
        if (a.minorUnit)
            x += "<c:minorUnit val=\"" + Num(*a.minorUnit) + "\"/>";
        x += "</c:valAx>";
    }
    return x;
}

// Starts with one empty line, so an empty text still gives a paragraph. Carriage returns are
// dropped: "a\r\nb" gives "a" and "b". A line feed at the end adds an empty last line.
std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> v(1);
    for (char c : s) {
        if (c == '\n')
            v.emplace_back();
        else if (c != '\r')
            v.back() += c;
    }
    return v;
}

std::string TitleXml(const ExcelChart& ch)
{
    const auto& t = ch.ChartTitle();
    // `sz` is in hundredths of a point: 12.5 points become 1250.
    std::string rpr = "<a:rPr lang=\"es-ES\"" + (t.fontSize ? " sz=\"" + std::to_string(int(std::lround(*t.fontSize * 100))) + "\"" : std::string()) +
                      (t.bold ? std::string(" b=\"") + (*t.bold ? "1" : "0") + "\"" : std::string()) + "/>";
    std::string x = "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/>";
    std::size_t longest = 0;
    for (const auto& line : Lines(t.text.str())) {
        longest = std::max(longest, line.size());
        x += "<a:p><a:pPr><a:defRPr/></a:pPr><a:r>" + rpr + "<a:t>" + Text(line) + "</a:t></a:r></a:p>";
    }
    x += "</c:rich></c:tx>";
    // Without a top no layout is written, and the program places the title itself.
    if (t.top) {
        // Excel keeps the title centred; its width is estimated from the text.
        double size = t.fontSize.value_or(18);
        // Takes 0.55 of the font size for each character of the longest line, up to the chart's
        // width. With the default margins the chart is 842 - 50.4 - 50.4 = 741.2 points wide; 40
        // characters at 18 points take 396, so the left edge is at 172.6 and x is about 0.233.
        double w = std::min(ch.ChartWidth(), double(longest) * size * 0.55);
        double left = (ch.ChartWidth() - w) / 2;
        x += "<c:layout><c:manualLayout><c:xMode val=\"edge\"/><c:yMode val=\"edge\"/><c:x val=\"" +
             Num(left / ch.ChartWidth()) + "\"/><c:y val=\"" + Num(std::max(0.0, *t.top) / ch.ChartHeight()) +
             "\"/></c:manualLayout></c:layout>";
    }
    return x + "<c:overlay val=\"0\"/></c:title>";
}

// `userShapesRid` is an id from the chart part's own relationship list, so SaveAs has to add that
// relationship first. It is empty for a chart without shapes, which then gets no userShapes
// element.
std::string ChartXml(const ExcelChart& ch, const std::string& userShapesRid)
{
    const auto& pa = ch.PlotArea();
    double W = ch.ChartWidth(), H = ch.ChartHeight();
    std::string x = Head() + "<c:chartSpace xmlns:c=\"" + kNsC + "\" xmlns:a=\"" + kNsA + "\" xmlns:r=\"" + kNsR + "\">";
    x += "<c:roundedCorners val=\"0\"/><c:chart>";
    if (ch.HasTitle())
        x += TitleXml(ch);
    // With no title and this flag at 0, Excel may make up a title from the name of a single
    // series.
    x += std::string("<c:autoTitleDeleted val=\"") + (ch.HasTitle() ? "0" : "1") + "\"/>";
    // The "inner" target means the rectangle without the axis labels, hence the Inside values. All
    // four are fractions of the chart's size.
    x += "<c:plotArea><c:layout><c:manualLayout><c:layoutTarget val=\"inner\"/><c:xMode val=\"edge\"/>"
         "<c:yMode val=\"edge\"/><c:x val=\"" + Num(pa.InsideLeft() / W) + "\"/><c:y val=\"" + Num(pa.InsideTop() / H) +
         "\"/><c:w val=\"" + Num(pa.InsideWidth() / W) + "\"/><c:h val=\"" + Num(pa.InsideHeight() / H) +
         "\"/></c:manualLayout></c:layout>";
    x += "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>";
    for (int i = 1; i <= ch.SeriesCount(); ++i)
        x += SeriesXml(ch.SeriesCollection(i), i - 1);
    x += "<c:marker val=\"1\"/><c:axId val=\"500000001\"/><c:axId val=\"500000002\"/></c:lineChart>";
    x += AxisXml(ch.Axes(xlCategory), true, CategoryFormat(ch)) + AxisXml(ch.Axes(xlValue), false);
    if (pa.InteriorColor())
        x += "<c:spPr><a:solidFill>" + Rgb(*pa.InteriorColor()) + "</a:solidFill></c:spPr>";
    x += "</c:plotArea>";
    if (ch.HasLegend())
        x += "<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>";
    x += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>";
    const double* m = ch.PageMargins();
    // Print margins are in inches, 72 points each: 54 gives 0.75. The array runs left, top, right,
    // bottom. Paper size 9 is A4, the page that ChartWidth and ChartHeight start from.
    x += "<c:printSettings><c:headerFooter/><c:pageMargins b=\"" + Num(m[3] / 72) + "\" l=\"" + Num(m[0] / 72) +
         "\" r=\"" + Num(m[2] / 72) + "\" t=\"" + Num(m[1] / 72) +
         "\" header=\"0\" footer=\"0\"/><c:pageSetup paperSize=\"9\" orientation=\"landscape\"/></c:printSettings>";
    if (!userShapesRid.empty())
        x += "<c:userShapes r:id=\"" + userShapesRid + "\"/>";
    return x + "</c:chartSpace>";
}

// ---- shapes on the chart ------------------------------------------------------------

std::string Fill(double transparency, int colour)
{
    // Alpha is opacity in thousandths of a percent, so a transparency of 0.25 gives 75000. At 1 or
    // more there is no fill at all; at 0 or less the colour is opaque and needs no alpha.
    if (transparency >= 1)
        return "<a:noFill/>";
    std::string alpha = transparency > 0
                            ? "<a:alpha val=\"" + std::to_string(int(std::lround((1 - transparency) * 100000))) + "\"/>"
                            : "";
    return "<a:solidFill><a:srgbClr val=\"" + BgrToHex(colour) + "\">" + alpha + "</a:srgbClr></a:solidFill>";
}

// Unset fields come out as 10 points, not bold and black. Runs and paragraph end marks take the
// same content, so the element name is a parameter.
std::string RunProps(const ExcelFont& f, const char* element = "a:rPr")
{
    std::string x = "<" + std::string(element) + " lang=\"es-ES\" sz=\"" + std::to_string(int(std::lround(f.size.value_or(10) * 100))) + "\"";
    x += std::string(" b=\"") + (f.bold.value_or(false) ? "1" : "0") + "\">";
    x += "<a:solidFill>" + Rgb(f.colour.value_or(0)) + "</a:solidFill><a:latin typeface=\"Arial\"/></" + element + ">";
    return x;
}

// Compares the optionals themselves: an unset size differs from an explicit 10 although both are
// drawn alike. The only effect is one more run in the text.
bool SameFont(const ExcelFont& a, const ExcelFont& b)
{
    return a.size == b.size && a.colour == b.colour && a.bold == b.bold;
}

// Paragraphs at the line feeds, runs where the format changes.
std::string TextBody(const ExcelShape& s)
{
    std::string algn;
    switch (s.HorizontalAlignment()) {
    case 2:
    case -4108: algn = "ctr"; break;
    case -4152: algn = "r"; break;
    default: algn = "l";
    }
    // The side insets of 12700 EMU are one point each; a negative top margin counts as 0.
    std::string x = "<cdr:txBody><a:bodyPr vertOverflow=\"clip\" wrap=\"square\" lIns=\"12700\" tIns=\"" +
                    Emu(std::max(0.0, s.MarginTop())) + "\" rIns=\"12700\" bIns=\"0\" anchor=\"t\"/><a:lstStyle/>";
    const std::string& t = s.Text().str();
    const auto& fonts = s.Fonts();
    std::size_t i = 0;
    // The body runs at least once because a text body needs a paragraph even when empty. "ab\ncd"
    // is taken as 0 to 2 and 3 to 5, then `i` is 6 and the loop ends. After a final line feed `i`
    // equals the size, which gives the empty last paragraph.
    do {
        x += "<a:p><a:pPr algn=\"" + algn + "\"/>";
        std::size_t end = t.find('\n', i);
        if (end == std::string::npos)
            end = t.size();
        std::size_t j = i;
        while (j < end) {
            std::size_t k = j;
            // `fonts` is indexed with positions of the text, so it must hold an entry for every
            // character, line feeds included.
            while (k < end && SameFont(fonts[k], fonts[j]))
                ++k;
            x += "<a:r>" + RunProps(fonts[j]) + "<a:t>" + Text(t.substr(j, k - j)) + "</a:t></a:r>";
            j = k;
        }
        // The end mark gives an empty line its height. It takes the font of the line feed that
        // ends the paragraph, else that of the paragraph's first character, else the defaults.
        ExcelFont mark = end < fonts.size() ? fonts[end] : (i < fonts.size() ? fonts[i] : ExcelFont{});
        x += RunProps(mark, "a:endParaRPr") + "</a:p>";
        i = end + 1;
    } while (i <= t.size());
    return x + "</cdr:txBody>";
}

// The corners are fractions of the chart's size, so a shape scales with it: a left of 74.12 points
// in a chart 741.2 wide gives 0.1. Xfrm states the same rectangle in EMU, and ShapeXml closes the
// element opened here.
std::string Anchor(const ExcelChart& ch, const ExcelShape& s)
{
    double W = ch.ChartWidth(), H = ch.ChartHeight();
    return "<cdr:relSizeAnchor><cdr:from><cdr:x>" + Num(s.Left() / W) + "</cdr:x><cdr:y>" + Num(s.Top() / H) +
           "</cdr:y></cdr:from><cdr:to><cdr:x>" + Num((s.Left() + s.Width()) / W) + "</cdr:x><cdr:y>" +
           Num((s.Top() + s.Height()) / H) + "</cdr:y></cdr:to>";
}

std::string Xfrm(const ExcelShape& s)
{
    return "<a:xfrm><a:off x=\"" + Emu(s.Left()) + "\" y=\"" + Emu(s.Top()) + "\"/><a:ext cx=\"" + Emu(s.Width()) +
           "\" cy=\"" + Emu(s.Height()) + "\"/></a:xfrm>";
}

// `id` has to be unique within the drawing. `picRid` matters only for a picture, type 0, and names
// its image in the drawing's relationship list.
std::string ShapeXml(const ExcelChart& ch, const ExcelShape& s, int id, const std::string& picRid)
{
    std::string x = Anchor(ch, s);
    std::string sid = std::to_string(id);
    if (s.Type() == 0) {
        x += "<cdr:pic><cdr:nvPicPr><cdr:cNvPr id=\"" + sid + "\" name=\"Picture " + sid +
             "\"/><cdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></cdr:cNvPicPr></cdr:nvPicPr><cdr:blipFill><a:blip r:embed=\"" +
             picRid + "\"/><a:stretch><a:fillRect/></a:stretch></cdr:blipFill><cdr:spPr>" + Xfrm(s) +
             "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></cdr:spPr></cdr:pic>";
    } else {
        // Types other than the rounded rectangle are drawn as a plain one. The outline goes
        // through Fill as well, so a line transparency of 1 removes it.
        const char* geom = s.Type() == msoShapeRoundedRectangle ? "roundRect" : "rect";
        x += "<cdr:sp macro=\"\" textlink=\"\"><cdr:nvSpPr><cdr:cNvPr id=\"" + sid + "\" name=\"Shape " + sid +
             "\"/><cdr:cNvSpPr/></cdr:nvSpPr><cdr:spPr>" + Xfrm(s) + "<a:prstGeom prst=\"" + geom +
             "\"><a:avLst/></a:prstGeom>" + Fill(s.FillTransparency(), s.FillColor()) + "<a:ln w=\"9525\">" +
             Fill(s.LineTransparency(), s.LineColor()) + "</a:ln></cdr:spPr>";
        x += TextBody(s) + "</cdr:sp>";
    }
    return x + "</cdr:relSizeAnchor>";
}

// "rId1" is the frame drawing, the one relationship SaveAs gives a chart sheet. `m` holds points
// in the order left, top, right, bottom.
std::string ChartsheetXml(bool selected, const double* m)
{
    return Head() + "<chartsheet xmlns=\"" + kNsMain + "\" xmlns:r=\"" + kNsR + "\"><sheetPr/><sheetViews><sheetView" +
           (selected ? " tabSelected=\"1\"" : "") + " zoomToFit=\"1\" workbookViewId=\"0\"/></sheetViews>" +
           "<pageMargins left=\"" + Num(m[0] / 72) + "\" right=\"" + Num(m[2] / 72) + "\" top=\"" + Num(m[1] / 72) +
           "\" bottom=\"" + Num(m[3] / 72) + "\" header=\"0\" footer=\"0\"/>" +
           "<pageSetup paperSize=\"9\" orientation=\"landscape\"/><drawing r:id=\"rId1\"/></chartsheet>";
}

// A chart sheet reaches its chart through a drawing with a single frame, anchored at the corner
// and as large as the chart. The frame's own size stays zero because the anchor gives it. "rId1"
// is the chart part.
std::string FrameDrawingXml(const ExcelChart& ch)
{
    return Head() + "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" xmlns:a=\"" +
           kNsA + "\"><xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"" + Emu(ch.ChartWidth()) +
           "\" cy=\"" + Emu(ch.ChartHeight()) +
           "\"/><xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
           "<xdr:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></xdr:cNvGraphicFramePr></xdr:nvGraphicFramePr>"
           "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart xmlns:c=\"" +
           kNsC + "\" xmlns:r=\"" + kNsR +
           "\" r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>";
}

// Compares sheets by address, so a sheet of the same name in another workbook does not pass. The
// formula carries only a sheet name, which in this book would point to a different sheet or to
// none.
void CheckSource(const ExcelWorkbook& book, const ExcelChart& ch)
{
    auto sheets = book.Sheets();
    auto inBook = [&](const ExcelRange& r) {
        return std::find(sheets.begin(), sheets.end(), static_cast<const ExcelSheet*>(&r.Worksheet())) != sheets.end();
    };
    for (int i = 1; i <= ch.SeriesCount(); ++i) {
        const auto& s = ch.SeriesCollection(i);
        if (!inBook(s.Values()) || (s.XValues() && !inBook(*s.XValues())))
            throw EOfficeValue("Chart " + ch.Name() + " takes its data from a sheet of another workbook");
    }
}

} // namespace

// Collects every part in memory and writes once at the end, so an exception from CheckSource
// leaves the target untouched. A new kind of part needs its content, a content type and a
// relationship from the part that uses it, and the three names must agree.
void ExcelWorkbook::SaveAs(const std::string& path) const
{
    Package pkg;
    std::string types = Head() + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                 "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    auto over = [&](const std::string& part, const std::string& type) {
        types += "<Override PartName=\"/" + part + "\" ContentType=\"" + kCt + type + "\"/>";
    };
    over("xl/workbook.xml", "spreadsheetml.sheet.main+xml");
    over("xl/styles.xml", "spreadsheetml.styles+xml");

    Rels root;
    root.Add("officeDocument", "xl/workbook.xml");
    Rels bookRels;
    std::string sheetsXml;
    // Parts are numbered by folder. `drawing` serves both frames and shape drawings, which share
    // one: a first chart with shapes takes drawing1 and drawing2, and the next chart starts at
    // drawing3. `activeTab` counts both kinds of sheet together, from 0.
    int activeTab = 0, ws = 0, cs = 0, drawing = 0, chart = 0, image = 0;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const ExcelSheet& s = *sheets_[i];
        bool selected = &s == active_;
        if (selected)
            activeTab = int(i);
        std::string rid;
        if (!s.IsChart()) {
            std::string part = "xl/worksheets/sheet" + std::to_string(++ws) + ".xml";
            pkg.Put(part, WorksheetXml(static_cast<const ExcelWorksheet&>(s), selected));
            over(part, "spreadsheetml.worksheet+xml");
            // Targets are relative to the folder of xl/workbook.xml, so the leading "xl/" is cut
            // off.
            rid = bookRels.Add("worksheet", part.substr(3));
        } else {
            const auto& ch = static_cast<const ExcelChart&>(s);
            CheckSource(*this, ch);
            std::string part = "xl/chartsheets/sheet" + std::to_string(++cs) + ".xml";
            std::string frame = "xl/drawings/drawing" + std::to_string(++drawing) + ".xml";
            std::string chartPart = "xl/charts/chart" + std::to_string(++chart) + ".xml";
            pkg.Put(part, ChartsheetXml(selected, ch.PageMargins()));
            over(part, "spreadsheetml.chartsheet+xml");
            Rels sheetRels;
            // The target goes up from xl/chartsheets and down into drawings; 12 is the length of
            // "xl/drawings/". The cuts of 10 and 9 further down do the same for "xl/charts/" and
            // "xl/media/".
            sheetRels.Add("drawing", "../drawings/" + frame.substr(12));
            pkg.Put(RelsNameOf(part), sheetRels.Xml());
            pkg.Put(frame, FrameDrawingXml(ch));
            over(frame, "drawing+xml");
            Rels frameRels;
            frameRels.Add("chart", "../charts/" + chartPart.substr(10));
            pkg.Put(RelsNameOf(frame), frameRels.Xml());

            // The shapes come before the chart part because the chart's text has to quote the id
            // found here.
            std::string shapesRid;
            if (!ch.Shapes().empty()) {
                std::string shapes = "xl/drawings/drawing" + std::to_string(++drawing) + ".xml";
                Rels chartRels;
                shapesRid = chartRels.Add("chartUserShapes", "../drawings/" + shapes.substr(12));
                pkg.Put(RelsNameOf(chartPart), chartRels.Xml());
                Rels shapeRels;
                std::string x = Head() + "<c:userShapes xmlns:c=\"" + kNsC + "\" xmlns:a=\"" + kNsA + "\" xmlns:r=\"" +
                                kNsR + "\" xmlns:cdr=\"http://schemas.openxmlformats.org/drawingml/2006/chartDrawing\">";
                int id = 1;
                for (const auto& sh : ch.Shapes()) {
                    std::string picRid;
                    if (sh->Type() == 0) {
                        std::string media = "xl/media/image" + std::to_string(++image) + ".png";
                        pkg.Put(media, sh->Png());
                        picRid = shapeRels.Add("image", "../media/" + media.substr(9));
                    }
                    x += ShapeXml(ch, *sh, ++id, picRid);
                }
                pkg.Put(shapes, x + "</c:userShapes>");
                over(shapes, "drawingml.chartshapes+xml");
                // Only pictures add relationships to a shape drawing; with none there is no list
                // to write.
                if (shapeRels.n)
                    pkg.Put(RelsNameOf(shapes), shapeRels.Xml());
            }
            pkg.Put(chartPart, ChartXml(ch, shapesRid));
            over(chartPart, "drawingml.chart+xml");
            rid = bookRels.Add("chartsheet", part.substr(3));
        }
        // The order of these entries is the tab order, while `rid` ties each tab to its part.
        sheetsXml += "<sheet name=\"" + Text(s.Name()) + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" + rid + "\"/>";
    }
    // The workbook text quotes no id for the styles, which are found by relationship type, so they
    // can be added after the sheets.
    bookRels.Add("styles", "styles.xml");
    pkg.Put("xl/workbook.xml", Head() + "<workbook xmlns=\"" + kNsMain + "\" xmlns:r=\"" + kNsR +
                                   "\"><bookViews><workbookView activeTab=\"" + std::to_string(activeTab) +
                                   "\"/></bookViews><sheets>" + sheetsXml + "</sheets></workbook>");
    pkg.Put("xl/_rels/workbook.xml.rels", bookRels.Xml());
    // Excel keeps the first two fills for "none" and "gray125", so both must be there in this
    // order. The single font and border are the entry 0 that the formats of NumberStyles refer to.
    pkg.Put("xl/styles.xml",
            Head() + "<styleSheet xmlns=\"" + kNsMain + "\">" + NumberFormats() +
                "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>" +
                NumberStyles() +
                "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>");
    pkg.Put("_rels/.rels", root.Xml());
    // The type list is complete only after the loop, as `over` adds to it for each part.
    pkg.Put("[Content_Types].xml", types + "</Types>");
    pkg.Write(path);
}

} // namespace office
