// The canvas's pixel rules on small bitmaps.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"
#include "tests/support/test_support.h"

namespace {

// A white bitmap and the pixels that are not white, as a picture of the rows.
struct Pixels {
    TBitmap bmp;
    explicit Pixels(int w, int h) { bmp.SetSize(w, h); }
    TCanvas* c() { return bmp.Canvas(); }
    // Ink is whatever differs from white, so a test has to draw in another colour to be seen here.
    bool Set(int x, int y) { return bmp.Canvas()->GetPixel(x, y) != clWhite; }
    TColor At(int x, int y) { return bmp.Canvas()->GetPixel(x, y); }
    // The smallest box that holds every non-white pixel: left, top, right+1, bottom+1.
    TRect Ink()
    {
        // The box starts inside out, so the first inked pixel sets all four sides. A bitmap
        // without ink returns these start values, which match no box the tests expect.
        TRect r(1 << 20, 1 << 20, -1, -1);
        for (int y = 0; y < bmp.Height; ++y)
            for (int x = 0; x < bmp.Width; ++x)
                if (Set(x, y)) {
                    r.Left = std::min(r.Left, x); r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1); r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r;
    }
};

TEST(Canvas, RectangleAndFillRectStopShortOfRightAndBottom)
{
    Pixels p(20, 20);
    p.c()->Pen->Color = clBlack;
    p.c()->Brush->Color = clRed;
    p.c()->Rectangle(2, 3, 10, 8);
    // The shape covers columns 2..9 and rows 3..7; Ink adds one to the last of each, so the call's
    // own four numbers come back.
    EXPECT_EQ(p.Ink(), TRect(2, 3, 10, 8));
    EXPECT_EQ(p.At(9, 7), clBlack) << "outline on the last pixels inside";
    EXPECT_EQ(p.At(5, 5), clRed) << "filled with the brush";

    Pixels q(20, 20);
    q.c()->Brush->Color = clBlue;
    q.c()->FillRect(Rect(4, 4, 7, 6));
    EXPECT_EQ(q.Ink(), TRect(4, 4, 7, 6));
    EXPECT_EQ(q.At(6, 5), clBlue);

    Pixels none(20, 20);
    none.c()->Brush->Style = bsClear;
    none.c()->Pen->Color = clBlack;
    none.c()->Rectangle(2, 2, 6, 6);
    EXPECT_FALSE(none.Set(3, 3)) << "a clear brush leaves the inside";
    // (5, 5) is the outline's bottom right corner, one short of the 6 passed in, and the clear
    // brush must not take the outline away.
    EXPECT_TRUE(none.Set(5, 5));
}

TEST(Canvas, LineToLeavesOutTheEndPixel)
{
    // The ink box leaves out its right and bottom too: the line up from row 8 to row 2 paints rows
    // 8..3, giving top 3 and bottom 9.
    struct Case { int x0, y0, x1, y1; TRect ink; };
    const Case cases[] = {
        {1, 1, 6, 1, {1, 1, 6, 2}},     // horizontal: 1..5
        {3, 8, 3, 2, {3, 3, 4, 9}},     // upwards: 8..3
        {0, 0, 4, 4, {0, 0, 4, 4}},     // diagonal: (0,0)..(3,3)
    };
    for (const Case& c : cases) {
        Pixels p(12, 12);
        p.c()->MoveTo(c.x0, c.y0);
        p.c()->LineTo(c.x1, c.y1);
        EXPECT_EQ(p.Ink(), c.ink) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_FALSE(p.Set(c.x1, c.y1));
        // The pen still moves to the unpainted end, so a following LineTo starts there and paints
        // it.
        EXPECT_EQ(p.c()->PenPos, TPoint(c.x1, c.y1));
    }
    // A polyline joins its points once each: only the very last point is left out.
    Pixels p(12, 12);
    TPoint pts[] = {{1, 1}, {5, 1}, {5, 5}};
    p.c()->Polyline(pts, 3);
    // (5, 1) ends the first segment, which leaves it out, and starts the second, which paints it.
    EXPECT_TRUE(p.Set(5, 1));
    EXPECT_TRUE(p.Set(5, 4));
    EXPECT_FALSE(p.Set(5, 5));
}

TEST(Canvas, WidePensAreRoundAndSolid)
{
    Pixels p(40, 40);
    p.c()->Pen->Width = 6;
    p.c()->Pen->Style = psDot;     // drawn solid when wider than one pixel
    p.c()->MoveTo(10, 20);
    p.c()->LineTo(30, 20);
    // Column 30 is included here: the round cap covers the end point that a thin line leaves out.
    for (int x = 10; x <= 30; ++x)
        EXPECT_TRUE(p.Set(x, 20)) << x;
    TRect ink = p.Ink();
    EXPECT_NEAR(ink.Height(), 6, 1);
    EXPECT_LE(ink.Left, 8) << "round cap past the start";
    EXPECT_FALSE(p.Set(ink.Left, ink.Top)) << "round, not square, corners";

}

// The graph viewer's frame: a shape control of pen width 2 draws
// Rectangle(1, 1, width, height); the pen fills the control to its corners.
TEST(Canvas, AWidthTwoFrameReachesEveryCornerPixel)
{
    Pixels p(20, 12);
    p.c()->Pen->Width = 2;
    p.c()->Pen->Color = clLime;
    p.c()->Brush->Style = bsClear;
    p.c()->Rectangle(1, 1, 20, 12);
    // A pen two wide centred on coordinate 1 covers pixels 0 and 1. The right side runs at 19, one
    // short of 20, and covers 18 and 19; the bottom runs at 11 and covers 10 and 11.
    EXPECT_EQ(p.Ink(), TRect(0, 0, 20, 12));
    for (const TPoint& corner : {TPoint(0, 0), TPoint(19, 0), TPoint(0, 11), TPoint(19, 11)})
        EXPECT_EQ(p.At(corner.x, corner.y), clLime) << corner.x << "," << corner.y;
    EXPECT_FALSE(p.Set(2, 2)) << "two pixels wide";
}

TEST(Canvas, TextByItsTopLeftWithOpaqueOrClearBackground)
{
    Pixels p(120, 40);
    p.c()->Font->Name = "Arial";
    p.c()->Font->Size = 10;
    p.c()->Font->Color = clBlack;
    p.c()->Brush->Color = clYellow;
    p.c()->TextOut(10, 5, "Hg");
    int w = p.c()->TextWidth("Hg"), h = p.c()->TextHeight("Hg");
    EXPECT_EQ(h, 15) << "10 pt at 96 dpi: 13 px em, ascent 12 and descent 3 as the metric-compatible face gives";
    // The yellow background counts as ink, so this holds only while TextWidth and TextHeight
    // measure the same cell that TextOut fills.
    EXPECT_EQ(p.Ink(), TRect(10, 5, 10 + w, 5 + h)) << "the opaque box is the text's cell";
    EXPECT_EQ(p.At(10, 5), clYellow);
    // The pen moves on by the text's width and stays at its top, where a next piece of text would
    // go on.
    EXPECT_EQ(p.c()->PenPos, TPoint(10 + w, 5));

    Pixels q(120, 40);
    q.c()->Font->Name = "Arial";
    q.c()->Font->Size = 10;
    q.c()->Brush->Style = bsClear;
    q.c()->TextOut(10, 5, "H");
    // With no background painted, the ink is the letter alone, so its place within the cell can be
    // measured.
    TRect ink = q.Ink();
    EXPECT_GE(ink.Top, 5);
    EXPECT_LE(ink.Top, 5 + 4) << "the cap sits just under the cell's top";
    EXPECT_GE(ink.Left, 10);
    EXPECT_FALSE(q.Set(10, 5)) << "a clear brush paints no background";
}

TEST(Canvas, TextRectFillsAndClips)
{
    Pixels p(100, 30);
    p.c()->Brush->Color = RGB(0xB7, 0xB7, 0xB7);
    p.c()->Font->Size = 12;
    // The text starts at row 2, above the rectangle's top of 5, and eight wide letters run past
    // column 30. Ink that ends at the rectangle therefore shows clipping at both the top and the
    // right.
    p.c()->TextRect(Rect(5, 5, 30, 20), 8, 2, "WWWWWWWW");
    EXPECT_EQ(p.Ink(), TRect(5, 5, 30, 20));
    // Column 6 lies left of the text's start at 8, so only the fill can have painted it.
    EXPECT_EQ(p.At(6, 18), RGB(0xB7, 0xB7, 0xB7));
}

TEST(Canvas, ColoursAreBlueGreenRed)
{
    Pixels p(4, 4);
    p.c()->Brush->Color = 0xA3D9F3;
    p.c()->FillRect(Rect(0, 0, 4, 4));
    // Read from the Qt image and not through GetPixel, which speaks in TColor as well and could
    // hide a swap of red and blue. The low byte 0xF3 has to arrive as red and the high byte 0xA3
    // as blue.
    QRgb q = p.bmp.Image().pixel(1, 1);
    EXPECT_EQ(qRed(q), 0xF3);
    EXPECT_EQ(qGreen(q), 0xD9);
    EXPECT_EQ(qBlue(q), 0xA3);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
}

TEST(Image, CanvasMadeAtTheControlsSizeAndPicturesLoad)
{
    TImage img(nullptr);
    // Nothing here sizes the picture itself: it has to take the control's 512 by 288, so the
    // bounds are set before Canvas is first used.
    img.SetBounds(0, 0, 512, 288);
    img.Canvas()->Brush->Color = clBlack;
    img.Canvas()->FillRect(Rect(0, 0, 512, 288));
    EXPECT_EQ(int(img.Picture->Width), 512);
    EXPECT_EQ(int(img.Picture->Height), 288);

    kvrtest::TempDir dir;
    QImage jpeg(8, 6, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    ASSERT_TRUE(jpeg.save(QString::fromStdString((dir / "a.jpg").string()), "JPEG"));
    TJPEGImage j;
    j.LoadFromFile((dir / "a.jpg").string());
    EXPECT_EQ(int(j.Width), 8);
    TBitmap b;
    // A missing file and one with unreadable content raise the same exception, so a caller needs
    // one handler for both.
    EXPECT_THROW(b.LoadFromFile((dir / "missing.bmp").string()), EInvalidGraphic);
    kvrtest::WriteFile(dir / "bad.bmp", "not a picture");
    EXPECT_THROW(b.LoadFromFile((dir / "bad.bmp").string()), EInvalidGraphic);
}

} // namespace
