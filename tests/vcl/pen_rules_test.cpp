// Pens, rectangles and polygons pixel by pixel, on a bitmap and on a PDF page
// rendered back at the printer's resolution: the same pixels on both.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "platform/vcl/printers.h"
#include "tests/support/test_support.h"
#include "tests/vcl/printed_pixels_fixture.h"

namespace {

// Rows tells these two colours and white apart by fixed thresholds, so a replacement must still
// fall in its own class: black gives '#', red 'o', white '.'.
constexpr TColor kPen = clBlack;
constexpr TColor kBrush = clRed;

// '#' pen colour, 'o' brush colour, '.' untouched white.
struct Case {
    const char* name;
    // Runs once on a bitmap and once on a printed page, with Defaults called just before it each
    // time, so it may change pen and brush without putting them back.
    std::function<void(TCanvas*)> draw;
    // The size of the drawing comes from here: the first row's length is the width and the number
    // of rows the height. There must be at least one row, and all must be equally long.
    std::vector<std::string> rows;
};

// The end point itself is not drawn, and the pen stays there. A LineTo straight after this carries
// the dash pattern on: 0 to 8 and then to 14 lights pixels 0 to 13 as one run of 3 on, 3 off.
void Line(TCanvas* c, int x0, int y0, int x1, int y1)
{
    c->MoveTo(x0, y0);
    c->LineTo(x1, y1);
}

// Serves the dash styles as well as psDot. The brush decides the gaps: solid paints them in its
// colour, clear leaves what was there.
void Dotted(TCanvas* c, TPenStyle st, bool opaque)
{
    c->Pen->Style = st;
    c->Brush->Style = opaque ? bsSolid : bsClear;
}

// Built on the first call and kept for the whole run, so references to its elements stay valid and
// an index means the same case on every call.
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
             // Ten pixels along the path: three on at the top left, then (3,0), (4,0) and (4,1)
             // off, (4,2) to (4,4) on, and (4,5) off. The corner does not restart the count, and
             // the end (4,6) is left out.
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
             // The outline runs through the points themselves, so it covers 1 to 5 both ways, five
             // pixels, where Rectangle(1, 1, 5, 5) stops at 4. Polygon draws the closing side from
             // the last point to the first.
             TPoint pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
             c->Polygon(pts, 4);
         },
         {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
        {"filled polygon without a pen: left and top edges in, right and bottom out",
         [](TCanvas* c) {
             // Without the outline the fill covers 1 to 4 both ways, four pixels a side; Rectangle
             // with the same corners and no pen fills only 1 to 3.
             c->Pen->Style = psClear;
             TPoint pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
             c->Polygon(pts, 4);
         },
         {"......", ".oooo.", ".oooo.", ".oooo.", ".oooo.", "......"}},
        {"width 2 across: the row above the line and its own, each end a two-pixel square",
         [](TCanvas* c) { c->Pen->Width = 2; Line(c, 2, 3, 8, 3); },
         {"...........", "...........", ".########..", ".########..", "...........", "..........."}},
        {"width 2 on a slope: the band's corners on whole pixels make it four pixels a row",
         [](TCanvas* c) { c->Pen->Width = 2; Line(c, 2, 2, 8, 8); },
         {"..........", ".##.......", ".###......", ".####.....", "..####....", "...####...",
          "....####..", ".....####.", "......###.", "..........", ".........."}},
        {"width 3: three rows centred on the line, the ends rounded",
         [](TCanvas* c) { c->Pen->Width = 3; Line(c, 2, 2, 7, 2); },
         {"..........", "..######..", ".########.", "..######.."}},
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
            // A colour between the classes, such as a mid grey of 128 from smoothed edges, becomes
            // '?'. No expected picture contains one, so blended pixels fail a case instead of
            // being rounded to the nearest colour.
            row += r < 96 && g < 96 && b < 96 ? '#' : r > 160 && g < 96 && b < 96 ? 'o' : g > 160 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Each row goes on a line of its own, so a failed comparison of two pictures shows them as
// drawings in the test's output.
std::string Picture(const std::vector<std::string>& rows)
{
    std::string s;
    for (const auto& r : rows)
        s += "\n  " + r;
    return s;
}

void Defaults(TCanvas* c) { vcltest::StartCanvas(c, kPen, kBrush); }

TEST(PenRules, OnABitmap)
{
    for (const Case& k : Cases()) {
        // The bitmap is exactly as large as the expected picture, so anything drawn beyond it is
        // cut off and goes unchecked. The empty rows and columns around a shape are what catch a
        // pixel too many.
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
    // One case a page, drawn at the printable area's top-left corner.
    std::vector<vcltest::PrintedDrawing> drawings;
    for (const Case& k : Cases())
        drawings.push_back({[&k](TCanvas* c) { Defaults(c); k.draw(c); }, int(k.rows[0].size()), int(k.rows.size())});
    const std::vector<QImage> pages =
        vcltest::PrintAndReadBack(kvrtest::OutputDir("vcl") / "pen_rules.pdf", drawings);
    // Drawings were queued in the order of Cases(), so page i holds case i.
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const Case& k = Cases()[i];
        const int w = int(k.rows[0].size()), h = int(k.rows.size());
        // Checked before the pixels are read, since Rows asks for w pixels a row. A mismatch ends
        // the whole test, while a wrong picture lets the remaining cases run.
        ASSERT_EQ(pages[i].width(), w) << k.name;
        EXPECT_EQ(Picture(Rows(pages[i], w, h)), Picture(k.rows)) << k.name << " (page " << i + 1 << ")";
    }
}

// Shapes with no picture to hold them to: whatever pixels the bitmap gets, the
// printed page gets too. Long slanted wide lines reach the printer as outlines.
TEST(PenRules, TheSamePixelsOnABitmapAndAPrintedPage)
{
    KVR_NEEDS_PROGRAM("pdftoppm");
    struct Drawing {
        const char* name;
        std::function<void(TCanvas*)> draw;
    };
    auto star = [](int width) {
        // The width is captured by value because the returned function runs long after this call's
        // parameter is gone.
        return [width](TCanvas* c) {
            c->Pen->Width = width;
            // Spokes from the centre in all directions, from nearly flat (45 across, 4 up, to
            // 30,71) to nearly upright (5 across, 72 up, to 70,3).
            const TPoint ends[] = {{150, 20}, {150, 130}, {110, 140}, {20, 112}, {30, 71}, {140, 43}, {70, 3}, {97, 139}};
            for (const TPoint& e : ends)
                Line(c, 75, 75, e.x, e.y);
        };
    };
    const std::vector<Drawing> drawings = {
        {"long lines of width 2 every way", star(2)},
        {"long lines of width 3 every way", star(3)},
        {"long lines of width 6 every way", star(6)},
        {"a trace of width 6",
         [](TCanvas* c) {
             c->Pen->Width = 6;
             std::vector<TPoint> pts;
             // Every third point swings four times as far, mixing steep and shallow segments: the
             // first heights are 15, 72, 84 and 27. All stay between 15 and 90, and x ends at 148,
             // inside the drawing even with the wide pen.
             for (int i = 0; i < 15; ++i)
                 pts.emplace_back(8 + 10 * i, 75 + ((i * 37) % 11 - 5) * (i % 3 == 0 ? 12 : 3));
             c->Polyline(pts);
         }},
        {"round rectangles and ellipses of wide pens",
         [](TCanvas* c) {
             c->Pen->Width = 4;
             c->RoundRect(5, 5, 70, 60, 20, 14);
             c->Ellipse(80, 5, 150, 70);
             c->Pen->Width = 7;
             c->Brush->Style = bsClear;
             c->RoundRect(5, 80, 70, 145, 30, 30);
             c->Ellipse(85, 85, 145, 140);
         }},
        {"filled polygons and a wide one",
         [](TCanvas* c) {
             const TPoint tri[] = {{10, 10}, {140, 40}, {30, 100}};
             c->Polygon(tri, 3);
             c->Pen->Width = 5;
             // Its first corner lies inside the triangle, so the two overlap and the order of
             // drawing shows in the pixels.
             const TPoint quad[] = {{60, 60}, {150, 90}, {120, 150}, {70, 140}};
             c->Polygon(quad, 4);
         }},
    };
    // Coordinates above reach 150, which leaves room for half of the widest pen.
    constexpr int kSize = 160;
    // These functions refer to the elements of drawings, which must therefore outlive the printing
    // and not be resized before it.
    std::vector<vcltest::PrintedDrawing> printed;
    for (const Drawing& d : drawings)
        printed.push_back({[&d](TCanvas* c) { Defaults(c); d.draw(c); }, kSize, kSize});
    const std::vector<QImage> pages =
        vcltest::PrintAndReadBack(kvrtest::OutputDir("vcl") / "pen_rules_same.pdf", printed);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        TBitmap bmp;
        bmp.SetSize(kSize, kSize);
        Defaults(bmp.Canvas());
        drawings[i].draw(bmp.Canvas());
        ASSERT_EQ(pages[i].width(), kSize) << drawings[i].name;
        // The bitmap sets the standard here, so a change that alters both outputs alike passes;
        // only the pictures in Cases() pin down the actual shapes.
        const std::vector<std::string> want = Rows(bmp.Image(), kSize, kSize), got = Rows(pages[i], kSize, kSize);
        int differing = 0;
        // Counts pixels instead of comparing strings, so a failure gives the extent of the
        // difference and prints just the page's picture.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                differing += want[y][x] != got[y][x];
        EXPECT_EQ(differing, 0) << drawings[i].name << " (page " << i + 1 << ")" << Picture(got);
    }
}

// A trace printed with wide pens at the printer's resolution: long slanted
// bands go out as outlines, so the page stays near what vector strokes took.
TEST(PenRules, APrintedTraceStaysSmall)
{
    const auto pdf = kvrtest::OutputDir("vcl") / "pen_rules_trace.pdf";
    TPrinter printer;
    printer.SetOutputFile(pdf.string());
    printer.BeginDoc();
    TCanvas* c = printer.Canvas();
    Defaults(c);
    // The width also sets the height of the trace: width 6 spans 5400 to 6899 and width 2 spans
    // 3800 to 5299, so the two never cross.
    for (int width : {6, 2}) {
        c->Pen->Width = width;
        std::vector<TPoint> trace;
        // Each step goes 17 right and either 419 down or 1081 up (heights 0, 419, 838, 1257, 176
        // and so on), which makes every segment long, steep and slanted.
        for (int i = 0; i < 512; ++i)
            trace.emplace_back(200 + 17 * i, 3000 + width * 400 + (i * 7919) % 1500);
        c->Polyline(trace);
    }
    // The document has to be ended before its size is measured.
    printer.EndDoc();
    const auto bytes = std::filesystem::file_size(pdf);
    std::printf("a page of two 512-point traces: %ju bytes of PDF\n", std::uintmax_t(bytes));
    EXPECT_LT(bytes, 64u * 1024) << "a run a row would take several hundred KB";
}

} // namespace
