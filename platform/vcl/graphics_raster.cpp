#include "platform/vcl/graphics_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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

// Bands with fewer middle rows than this are left in device pixels.
constexpr int kPrinterQuadRows = 4;

// Keeps a printer quad's edges off the pixel centres and corners they pass.
constexpr double kQuadInset = 1.0 / 16384;

// The middle rows of the band with corners q (two long edges q0-q1 and q3-q2)
// as a printer quad, when the band runs more down than across and is long and
// wide enough; its rows go to `rows`. The quad's edges stand in from the
// band's so that the squares they touch are those whose centres the band holds,
// a centre on the left or the right edge as leftIn and rightIn say.
bool MiddleQuad(const TPoint* q, bool leftIn, bool rightIn, PrinterQuad& quad, TRect& rows)
{
    const int dx = q[1].x - q[0].x, dy = q[1].y - q[0].y;
    if (std::abs(dy) < std::abs(dx) || dx == 0)
        return false;
    // Rows y0..y1-1 lie wholly between the two ends, q0-q3 and q1-q2.
    const TPoint& upper0 = dy > 0 ? q[0] : q[1];
    const TPoint& upper1 = dy > 0 ? q[3] : q[2];
    const TPoint& lower0 = dy > 0 ? q[1] : q[0];
    const TPoint& lower1 = dy > 0 ? q[2] : q[3];
    const int y0 = std::max(upper0.y, upper1.y) + 1, y1 = std::min(lower0.y, lower1.y);
    if (y1 - y0 < kPrinterQuadRows)
        return false;
    const double m = double(dx) / dy;
    auto at = [m](const TPoint& p, double y) { return p.x + (y - p.y) * m; };
    const double mid = (y0 + y1) / 2.0;
    const bool firstLeft = at(q[0], mid) < at(q[3], mid);
    const TPoint& l = firstLeft ? q[0] : q[3];
    const TPoint& r = firstLeft ? q[3] : q[0];
    const double reach = 0.5 + 0.5 * std::abs(m);   // of a pixel's square across the edge, in x
    if (at(r, mid) - at(l, mid) - 2 * reach < 0.5)
        return false;
    const double top = y0 - 0.5, bottom = y1 - 0.5 - kQuadInset;
    const double inL = leftIn ? -kQuadInset : kQuadInset, inR = rightIn ? kQuadInset : -kQuadInset;
    const double xs[] = {at(l, top) + reach + inL, at(r, top) - reach + inR, at(r, bottom) - reach + inR,
                         at(l, bottom) + reach + inL};
    const double ys[] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = xs[i] + 0.5;   // centres to corners
        quad.y[i] = ys[i] + 0.5;
    }
    rows = TRect(std::numeric_limits<int>::min() / 2, y0, std::numeric_limits<int>::max() / 2, y1);
    return true;
}

TPoint Swapped(const TPoint& p) { return TPoint(p.y, p.x); }

// The straight part of a wide segment: the band from a to b, w/2 to each side;
// given quads, a long slanted band's middle goes there.
void Band(Coverage& out, const TPoint& a, const TPoint& b, int width, std::vector<PrinterQuad>* quads)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0)
        return;
    const double ox = width / 2.0 * dy / len, oy = -width / 2.0 * dx / len;
    const TPoint quad[] = {{Snap(a.x + ox), Snap(a.y + oy)}, {Snap(b.x + ox), Snap(b.y + oy)},
                           {Snap(b.x - ox), Snap(b.y - oy)}, {Snap(a.x - ox), Snap(a.y - oy)}};
    PrinterQuad middle;
    TRect hole;
    if (quads && MiddleQuad(quad, true, false, middle, hole)) {
        quads->push_back(middle);
        FillPolygon(out, quad, 4, &hole);
        return;
    }
    // Running more across than down: the same with rows and columns swapped.
    // A centre on an edge still belongs to the row's run it starts: the upper
    // edge's when the band falls to the right, the lower one's when it rises.
    const TPoint across[] = {Swapped(quad[0]), Swapped(quad[1]), Swapped(quad[2]), Swapped(quad[3])};
    const bool falls = (dx > 0) == (dy > 0);
    if (quads && MiddleQuad(across, !falls, falls, middle, hole)) {
        std::swap(middle.x, middle.y);
        quads->push_back(middle);
        const TRect columns(hole.Top, hole.Left, hole.Bottom, hole.Right);
        FillPolygon(out, quad, 4, &columns);
        return;
    }
    FillPolygon(out, quad, 4);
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

void AddSpan(Coverage& out, int y, const Span& s, const TRect* leaveOut)
{
    if (s.Empty())
        return;
    // Centres x with lo <= x + bias < hi.
    int x0 = int(std::ceil(s.lo - kColBias));
    int x1 = int(std::ceil(s.hi - kColBias));
    if (leaveOut && y >= leaveOut->Top && y < leaveOut->Bottom) {
        out.Add(y, x0, std::min(x1, leaveOut->Left));
        out.Add(y, std::max(x0, leaveOut->Right), x1);
    } else {
        out.Add(y, x0, x1);
    }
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

void FillPolygon(Coverage& out, const TPoint* pts, int count, const TRect* leaveOut)
{
    if (count < 3)
        return;
    int top = pts[0].y, bottom = pts[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, pts[i].y);
        bottom = std::max(bottom, pts[i].y);
    }
    std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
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
            AddSpan(out, y, s, leaveOut);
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
