// Pens, rectangles and polygons pixel by pixel, on a bitmap and on a PDF page
// rendered back at the printer's resolution: the same pixels on both.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "platform/vcl/printers.h"
#include "tests/support/test_support.h"

namespace {

constexpr TColor kPen = clBlack;
constexpr TColor kBrush = clRed;

// '#' pen colour, 'o' brush colour, '.' untouched white.
struct Case {
    const char* name;
    std::function<void(TCanvas*)> draw;
    std::vector<std::string> rows;
};

void Line(TCanvas* c, int x0, int y0, int x1, int y1)
{
    c->MoveTo(x0, y0);
    c->LineTo(x1, y1);
}

void Dotted(TCanvas* c, TPenStyle st, bool opaque)
{
    c->Pen->Style = st;
    c->Brush->Style = opaque ? bsSolid : bsClear;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"dotted: 3 on 3 off, on from one LineTo to the next",
         [](TCanvas* c) { Dotted(c, psDot, false); Line(c, 0, 1, 8, 1); c->LineTo(14, 1); },
         {"................", "###...###...##..", "................"}},
        {"dotted, opaque: the gaps in the brush's colour",
         [](TCanvas* c) { Dotted(c, psDot, true); Line(c, 0, 1, 8, 1); c->LineTo(14, 1); },
         {"................", "###ooo###ooo##..", "................"}},
        {"dotted: MoveTo starts the pattern again",
         [](TCanvas* c) { Dotted(c, psDot, false); Line(c, 0, 0, 5, 0); Line(c, 1, 1, 5, 1); },
         {"###...", ".###..", "......"}},
        {"dotted polyline: the pattern turns the corner",
         [](TCanvas* c) {
             Dotted(c, psDot, false);
             TPoint pts[] = {{0, 0}, {4, 0}, {4, 6}};
             c->Polyline(pts, 3);
         },
         {"###...", "......", "....#.", "....#.", "....#.", "......", "......"}},
        {"dash 18-6",
         [](TCanvas* c) { Dotted(c, psDash, false); Line(c, 0, 0, 30, 0); },
         {"##################......######.."}},
        {"dash-dot 9-6-3-6",
         [](TCanvas* c) { Dotted(c, psDashDot, false); Line(c, 0, 0, 30, 0); },
         {"#########......###......######.."}},
        {"dash-dot-dot 9-3-3-3-3-3",
         [](TCanvas* c) { Dotted(c, psDashDotDot, false); Line(c, 0, 0, 30, 0); },
         {"#########...###...###...######.."}},
        {"a line halfway between two rows lights the upper one, either way",
         [](TCanvas* c) { Line(c, 0, 0, 4, 1); Line(c, 4, 3, 0, 2); },
         {"###...", "...#..", ".##...", "...##."}},
        {"rectangle without a pen: one pixel short of the right and bottom",
         [](TCanvas* c) { c->Pen->Style = psClear; c->Rectangle(1, 1, 5, 5); },
         {"......", ".ooo..", ".ooo..", ".ooo..", "......", "......"}},
        {"rectangle with a pen: outline on its last pixels inside",
         [](TCanvas* c) { c->Rectangle(1, 1, 5, 5); },
         {"......", ".####.", ".#oo#.", ".#oo#.", ".####.", "......"}},
        {"round rectangle without a pen: as small as the plain one",
         [](TCanvas* c) { c->Pen->Style = psClear; c->RoundRect(1, 1, 5, 5, 0, 0); },
         {"......", ".ooo..", ".ooo..", ".ooo..", "......", "......"}},
        {"round rectangle: corners cut, outline on its rim",
         [](TCanvas* c) { c->RoundRect(0, 0, 8, 7, 4, 4); },
         {".######.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".######."}},
        {"filled polygon: every corner pixel under the pen",
         [](TCanvas* c) {
             TPoint pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
             c->Polygon(pts, 4);
         },
         {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
        {"filled polygon without a pen: left and top edges in, right and bottom out",
         [](TCanvas* c) {
             c->Pen->Style = psClear;
             TPoint pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
             c->Polygon(pts, 4);
         },
         {"......", ".oooo.", ".oooo.", ".oooo.", ".oooo.", "......"}},
        {"width 2 across: two rows centred on the line, round ends",
         [](TCanvas* c) { c->Pen->Width = 2; Line(c, 2, 3, 8, 3); },
         {"...........", "...........", "..#######..", ".########..", "...........", "..........."}},
        {"width 2 on a slope: three pixels a row, the round ends one pixel",
         [](TCanvas* c) { c->Pen->Width = 2; Line(c, 2, 2, 8, 8); },
         {"..........", "..#.......", ".###......", "..###.....", "...###....", "....###...",
          ".....###..", "......###.", ".......##.", "..........", ".........."}},
        {"width 3: three rows centred on the line",
         [](TCanvas* c) { c->Pen->Width = 3; Line(c, 2, 2, 7, 2); },
         {"..........", ".########.", ".########.", ".########."}},
    };
    return cases;
}

// The picture as rows of '#', 'o' and '.', by the colour each pixel is nearest to.
std::vector<std::string> Rows(const QImage& img, int w, int h)
{
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            QRgb q = img.pixel(x, y);
            int r = qRed(q), g = qGreen(q), b = qBlue(q);
            row += r < 96 && g < 96 && b < 96 ? '#' : r > 160 && g < 96 && b < 96 ? 'o' : g > 160 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Picture(const std::vector<std::string>& rows)
{
    std::string s;
    for (const auto& r : rows)
        s += "\n  " + r;
    return s;
}

void Defaults(TCanvas* c)
{
    c->Pen->Color = kPen;
    c->Pen->Width = 1;
    c->Pen->Style = psSolid;
    c->Brush->Color = kBrush;
    c->Brush->Style = bsSolid;
    c->MoveTo(0, 0);
}

TEST(PenRules, OnABitmap)
{
    for (const Case& k : Cases()) {
        const int w = int(k.rows[0].size()), h = int(k.rows.size());
        TBitmap bmp;
        bmp.SetSize(w, h);
        Defaults(bmp.Canvas());
        k.draw(bmp.Canvas());
        EXPECT_EQ(Picture(Rows(bmp.Image(), w, h)), Picture(k.rows)) << k.name;
    }
}

TEST(PenRules, OnAPdfPageInDevicePixels)
{
    KVR_NEEDS_PROGRAM("pdftoppm");
    auto dir = kvrtest::OutputDir("vcl");
    auto pdf = dir / "pen_rules.pdf";
    TPrinter* p = Printer();
    p->SetOutputFile(pdf.string());
    p->BeginDoc();
    const int dpi = GetDeviceCaps(p->Handle, LOGPIXELSX);
    const int ox = GetDeviceCaps(p->Handle, PHYSICALOFFSETX), oy = GetDeviceCaps(p->Handle, PHYSICALOFFSETY);
    // One case a page, drawn at the printable area's top-left corner.
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        if (i > 0)
            p->NewPage();
        Defaults(p->Canvas());
        Cases()[i].draw(p->Canvas());
    }
    p->EndDoc();

    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const Case& k = Cases()[i];
        const int w = int(k.rows[0].size()), h = int(k.rows.size());
        auto png = dir / ("pen_rules_" + std::to_string(i + 1));
        QString page = QString::number(i + 1);
        int rc = QProcess::execute("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", page, "-l", page,
                                                "-x", QString::number(ox), "-y", QString::number(oy), "-W",
                                                QString::number(w), "-H", QString::number(h), "-aa", "no",
                                                "-aaVector", "no", "-singlefile", QString::fromStdString(pdf.string()),
                                                QString::fromStdString(png.string())});
        ASSERT_EQ(rc, 0);
        QImage img(QString::fromStdString(png.string() + ".png"));
        ASSERT_EQ(img.width(), w) << k.name;
        EXPECT_EQ(Picture(Rows(img, w, h)), Picture(k.rows)) << k.name << " (page " << i + 1 << ")";
    }
}

} // namespace
