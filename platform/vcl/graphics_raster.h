#pragma once
// Private to the form library: which device pixels a line, a wide stroke or a
// filled polygon covers under the platform's drawing rules. Pixel centres sit
// on integer coordinates; an edge passing exactly through a centre keeps the
// pixel on its left and top sides and drops it on its right and bottom sides.
#include <map>
#include <vector>

#include "platform/vcl/classes.h"

namespace vcl::raster {

// A set of device pixels, handed back as few rectangles as the shape allows.
class Coverage {
public:
    void Add(int y, int x0, int x1);   // pixels x0..x1-1 of row y
    void AddPixel(int x, int y) { Add(y, x, x + 1); }
    bool Empty() const { return rows_.empty(); }
    // Disjoint rectangles (right and bottom exclusive) that together are the set.
    std::vector<TRect> Rects() const;
    int Count() const;
private:
    std::map<int, std::vector<std::pair<int, int>>> rows_;
};

// The pixels of a one-pixel line from (x0,y0) towards (x1,y1), the start
// pixel in and the end pixel out; a line passing halfway between two pixels
// lights the left or the upper one.
template <class F>
void LinePixels(int x0, int y0, int x1, int y1, F&& plot);

// The dash pattern of a one-pixel pen, in pixels on and off; empty for solid.
std::vector<int> DashPattern(int style);

// Rows of a shape for a printer: a quadrilateral in device coordinates (pixel
// corners on whole numbers) that lights exactly the shape's pixels there when
// filled by the PDF rule, every pixel whose square it touches.
struct PrinterQuad {
    double x[4], y[4];
};

// The pixels a pen of the given width (above one) covers along the points, as
// the platform widens it: each segment a band whose corners, taken on the
// 1/16-pixel grid, go to the nearest whole pixel; each point a round end or
// join centred on the middle of the pen's span (half a pixel up and left for
// even widths). closed joins the last point back to the first. Given quads,
// long runs of a band's rows go there instead, a few numbers in place of a run
// a row.
void WideStroke(Coverage& out, const TPoint* pts, int count, bool closed, int width,
                std::vector<PrinterQuad>* quads = nullptr);

// The pixels inside a polygon, odd crossings counting as inside. Given quads,
// long runs of rows between two corners that two edges bound go there instead.
void FillPolygon(Coverage& out, const TPoint* pts, int count, std::vector<PrinterQuad>* quads = nullptr);

// The pixels of the box l..r, t..b (right and bottom out) with elliptic
// corners of radii rx, ry: all of them in `inside`, those with a side
// neighbour outside the box also in `rim`.
void FillRoundBox(Coverage& inside, Coverage& rim, int l, int t, int r, int b, double rx, double ry);

// The pixels a pen of the given width (above one) covers along the rim of that
// box: from floor(w/2) outside to floor((w-1)/2) inside the rim pixels.
void WideRoundBoxRim(Coverage& rim, int l, int t, int r, int b, double rx, double ry, int width);

// ---- inline ------------------------------------------------------------------

// n / d rounded to the nearest integer, halves going down (d > 0).
inline int RoundHalfDown(long long n, long long d)
{
    long long a = 2 * n - d, b = 2 * d;    // ceil(a / b)
    long long q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return int(q);
}

template <class F>
void LinePixels(int x0, int y0, int x1, int y1, F&& plot)
{
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx >= ady) {
        const int sx = dx < 0 ? -1 : 1;
        for (long long i = 0; i < adx; ++i)
            plot(int(x0 + i * sx), y0 + RoundHalfDown(i * dy, adx));
    } else {
        const int sy = dy < 0 ? -1 : 1;
        for (long long i = 0; i < ady; ++i)
            plot(x0 + RoundHalfDown(i * dx, ady), int(y0 + i * sy));
    }
}

} // namespace vcl::raster
