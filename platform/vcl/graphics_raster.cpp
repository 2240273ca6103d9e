#include "platform/vcl/graphics_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/graphics.h"

namespace vcl::raster {

namespace {

// A hair under each sample, so that an edge through a row of centres keeps
// them on its left side and drops them on its right.
constexpr double kColBias = 1.0 / 4096;

// The platform's round ends are polygons lying a little inside the circle.
constexpr double kNibInset = 0.2;

struct Span {
    double lo = 1e300, hi = -1e300;
    bool Empty() const { return lo > hi; }
    void Join(double a, double b) { lo = std::min(lo, a); hi = std::max(hi, b); }
};

// Where the platform puts a corner of a widened line: on the 1/16-pixel grid,
// then on the nearest whole pixel.
int Snap(double v)
{
    return int(std::floor(std::floor(v * 16 + 0.5) / 16 + 0.5));
}

// Runs of fewer rows than this are left in device pixels.
constexpr int kPrinterQuadRows = 8;

// Keeps a printer quad's edges off the pixel centres and corners they pass.
constexpr double kQuadInset = 1.0 / 16384;

struct Edge {
    double x0, y0, m;   // through (x0, y0), m pixels across a row down
    double At(double y) const { return x0 + (y - y0) * m; }
};

// The rows of a polygon strictly between two of its corners' rows ya and yb
// as a printer quad, when one edge bounds them on the left and one on the
// right and they are many and wide enough. The quad's edges stand in from the
// polygon's by the reach of a pixel's square, so that the squares it touches
// are those whose centres the polygon holds (a centre on its left edge in, on
// its right edge out).
bool RowQuad(const TPoint* pts, int count, int ya, int yb, PrinterQuad& quad)
{
    const int y0 = ya + 1, y1 = yb;   // rows y0..y1-1, no corner within a row's height
    if (y1 - y0 < kPrinterQuadRows)
        return false;
    const double mid = (ya + yb) / 2.0;
    Edge l{}, r{};
    double lx = 1e300, rx = -1e300;
    int crossing = 0;
    for (int i = 0; i < count; ++i) {
        const TPoint& a = pts[i];
        const TPoint& b = pts[(i + 1) % count];
        if (a.y == b.y || std::min(a.y, b.y) > ya || std::max(a.y, b.y) < yb)
            continue;
        const Edge e{double(a.x), double(a.y), double(b.x - a.x) / (b.y - a.y)};
        if (e.At(mid) < lx) {
            lx = e.At(mid);
            l = e;
        }
        if (e.At(mid) > rx) {
            rx = e.At(mid);
            r = e;
        }
        ++crossing;
    }
    // Upright edges are rows of rectangles already, and a printer squares an
    // upright quad off by rounding rather than by the pixels it touches.
    if (crossing != 2 || (l.m == 0 && r.m == 0))
        return false;
    const double reachL = 0.5 + 0.5 * std::abs(l.m), reachR = 0.5 + 0.5 * std::abs(r.m);
    const double top = y0 - 0.5, bottom = y1 - 0.5 - kQuadInset;
    // Between parallel edges any width will do; between converging ones a
    // square must not reach both.
    const double margin = l.m == r.m ? 0.5 : 1 + std::abs(l.m) + std::abs(r.m);
    for (double y : {top, bottom})
        if (r.At(y) - reachR - (l.At(y) + reachL) < margin)
            return false;
    const double xs[] = {l.At(top) + reachL - kQuadInset, r.At(top) - reachR - kQuadInset,
                         r.At(bottom) - reachR - kQuadInset, l.At(bottom) + reachL - kQuadInset};
    const double ys[] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = xs[i] + 0.5;   // centres to corners
        quad.y[i] = ys[i] + 0.5;
    }
    return true;
}

// The straight part of a wide segment: the band from a to b, w/2 to each side.
void Band(Coverage& out, const TPoint& a, const TPoint& b, int width, std::vector<PrinterQuad>* quads)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0)
        return;
    const double ox = width / 2.0 * dy / len, oy = -width / 2.0 * dx / len;
    const TPoint quad[] = {{Snap(a.x + ox), Snap(a.y + oy)}, {Snap(b.x + ox), Snap(b.y + oy)},
                           {Snap(b.x - ox), Snap(b.y - oy)}, {Snap(a.x - ox), Snap(a.y - oy)}};
    FillPolygon(out, quad, 4, quads);
}

// A round end or join at p: the centres strictly inside the nib.
void RoundNib(Coverage& out, const TPoint& p, int width)
{
    const double shift = width % 2 == 0 ? -0.5 : 0.0;
    const double cx = p.x + shift, cy = p.y + shift, r = width / 2.0 - kNibInset;
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y) {
        const double d = y - cy;
        if (d * d >= r * r)
            continue;
        const double h = std::sqrt(r * r - d * d);
        out.Add(y, int(std::floor(cx - h)) + 1, int(std::ceil(cx + h)));
    }
}

void AddSpan(Coverage& out, int y, const Span& s)
{
    if (s.Empty())
        return;
    // Centres x with lo <= x + bias < hi.
    int x0 = int(std::ceil(s.lo - kColBias));
    int x1 = int(std::ceil(s.hi - kColBias));
    if (x1 > x0)
        out.Add(y, x0, x1);
}

} // namespace

void Coverage::Add(int y, int x0, int x1)
{
    if (x1 > x0)
        rows_[y].emplace_back(x0, x1);
}

static std::vector<std::pair<int, int>> Merged(std::vector<std::pair<int, int>> v)
{
    std::sort(v.begin(), v.end());
    std::vector<std::pair<int, int>> m;
    for (const auto& s : v) {
        if (!m.empty() && s.first <= m.back().second)
            m.back().second = std::max(m.back().second, s.second);
        else
            m.push_back(s);
    }
    return m;
}

std::vector<TRect> Coverage::Rects() const
{
    // A run that the row above also has extends that row's rectangle.
    std::vector<TRect> done;
    std::map<std::pair<int, int>, TRect> open, next;
    for (const auto& [y, spans] : rows_) {
        for (const auto& run : Merged(spans)) {
            auto it = open.find(run);
            if (it != open.end() && it->second.Bottom == y) {
                it->second.Bottom = y + 1;
                next.insert(*it);
                open.erase(it);
            } else {
                next.emplace(run, TRect(run.first, y, run.second, y + 1));
            }
        }
        for (const auto& [run, r] : open)
            done.push_back(r);
        open.swap(next);
        next.clear();
    }
    for (const auto& [run, r] : open)
        done.push_back(r);
    return done;
}

int Coverage::Count() const
{
    int n = 0;
    for (const auto& [y, spans] : rows_)
        for (const auto& s : Merged(spans))
            n += s.second - s.first;
    return n;
}

std::vector<int> DashPattern(int style)
{
    switch (style) {
    case psDot: return {3, 3};
    case psDash: return {18, 6};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

void WideStroke(Coverage& out, const TPoint* pts, int count, bool closed, int width,
                std::vector<PrinterQuad>* quads)
{
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i)
        Band(out, pts[i], pts[(i + 1) % count], width, quads);
    for (int i = 0; i < count; ++i)
        RoundNib(out, pts[i], width);
}

void FillPolygon(Coverage& out, const TPoint* pts, int count, std::vector<PrinterQuad>* quads)
{
    if (count < 3)
        return;
    std::vector<int> corners;
    for (int i = 0; i < count; ++i)
        corners.push_back(pts[i].y);
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    // Rows the printer quads take: [first, second).
    std::vector<std::pair<int, int>> quadRows;
    for (std::size_t i = 0; quads && i + 1 < corners.size(); ++i) {
        PrinterQuad q;
        if (RowQuad(pts, count, corners[i], corners[i + 1], q)) {
            quads->push_back(q);
            quadRows.emplace_back(corners[i] + 1, corners[i + 1]);
        }
    }
    std::vector<double> xs;
    std::size_t next = 0;
    for (int y = corners.front(); y < corners.back(); ++y) {
        if (next < quadRows.size() && y == quadRows[next].first)
            y = quadRows[next++].second;
        const double sy = y;   // edges hold [top, bottom) of their rows
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const TPoint& a = pts[i];
            const TPoint& b = pts[(i + 1) % count];
            if ((a.y <= sy) == (b.y <= sy))
                continue;
            xs.push_back(a.x + (sy - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            Span s;
            s.Join(xs[k], xs[k + 1]);
            AddSpan(out, y, s);
        }
    }
}

namespace {

// Each row's run of centres of the box l..r, t..b with elliptic corners.
std::vector<std::pair<int, int>> RoundBoxRuns(int l, int t, int r, int b, double rx, double ry)
{
    rx = std::max(0.0, std::min(rx, (r - l) / 2.0));
    ry = std::max(0.0, std::min(ry, (b - t) / 2.0));
    std::vector<std::pair<int, int>> runs;
    for (int y = t; y < b; ++y) {
        const double sy = y + 0.5;   // the row's middle, so the box stays symmetric
        Span s;
        double d = 0;
        if (ry > 0 && sy < t + ry)
            d = (t + ry - sy) / ry;
        else if (ry > 0 && sy > b - ry)
            d = (sy - (b - ry)) / ry;
        if (d <= 1) {
            double h = rx * std::sqrt(std::max(0.0, 1 - d * d));
            s.Join(l + rx - h, r - rx + h);
        }
        int x0 = s.Empty() ? 0 : int(std::floor(s.lo + 0.5));
        int x1 = s.Empty() ? 0 : int(std::floor(s.hi + 0.5));
        runs.emplace_back(x0, std::max(x0, x1));
    }
    return runs;
}

} // namespace

void FillRoundBox(Coverage& inside, Coverage& rim, int l, int t, int r, int b, double rx, double ry)
{
    // The rim from the runs of the rows around each row.
    const auto runs = RoundBoxRuns(l, t, r, b, rx, ry);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int y = t + int(i);
        const auto [x0, x1] = runs[i];
        if (x1 <= x0)
            continue;
        inside.Add(y, x0, x1);
        if (i == 0 || i + 1 == runs.size()) {
            rim.Add(y, x0, x1);
            continue;
        }
        // Pixels whose upper or lower neighbour is outside, then both ends.
        for (std::size_t j : {i - 1, i + 1}) {
            rim.Add(y, x0, std::min(x1, runs[j].first));
            rim.Add(y, std::max(x0, runs[j].second), x1);
        }
        rim.AddPixel(x0, y);
        rim.AddPixel(x1 - 1, y);
    }
}

void WideRoundBoxRim(Coverage& rim, int l, int t, int r, int b, double rx, double ry, int width)
{
    // Outward floor(w/2) on the left and top, floor((w-1)/2) on the right and
    // bottom, as a wide pen sits about a straight rim.
    const int lo = width / 2, hi = (width - 1) / 2;
    const int ot = t - lo, it = t + hi + 1;
    const auto outer = RoundBoxRuns(l - lo, ot, r + hi, b + hi, rx + (width - 1) / 2.0, ry + (width - 1) / 2.0);
    const auto inner = RoundBoxRuns(l + hi + 1, it, r - 1 - lo, b - 1 - lo, rx - (width + 1) / 2.0,
                                    ry - (width + 1) / 2.0);
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const int y = ot + int(i);
        const auto [x0, x1] = outer[i];
        const std::size_t k = std::size_t(y - it);
        if (y < it || k >= inner.size() || inner[k].second <= inner[k].first) {
            rim.Add(y, x0, x1);
            continue;
        }
        rim.Add(y, x0, std::min(x1, inner[k].first));
        rim.Add(y, std::max(x0, inner[k].second), x1);
    }
}

} // namespace vcl::raster
