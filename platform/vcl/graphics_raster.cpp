#include "platform/vcl/graphics_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/graphics.h"

namespace vcl::raster {

namespace {

// Where a row's sample line sits: just below the centres, so that an edge
// through a row of centres keeps them when it is the shape's top edge.
constexpr double kRowBias = 1.0 / 4096;
constexpr double kColBias = 1.0 / 4096;

struct Span {
    double lo = 1e300, hi = -1e300;
    bool Empty() const { return lo > hi; }
    void Join(double a, double b) { lo = std::min(lo, a); hi = std::max(hi, b); }
};

// Keeps the part of `s` where lo <= a*x + b <= hi.
void Clip(Span& s, double a, double b, double lo, double hi)
{
    if (s.Empty())
        return;
    if (std::fabs(a) < 1e-12) {
        if (b < lo || b > hi)
            s = Span{};
        return;
    }
    double x0 = (lo - b) / a, x1 = (hi - b) / a;
    if (x0 > x1)
        std::swap(x0, x1);
    s.lo = std::max(s.lo, x0);
    s.hi = std::min(s.hi, x1);
}

void JoinDisk(Span& s, double cx, double cy, double r, double y)
{
    double d = y - cy;
    if (std::fabs(d) < r) {
        double h = std::sqrt(r * r - d * d);
        s.Join(cx - h, cx + h);
    }
}

// The row cross-section of the segment a-b swept by a disk of radius r.
Span Capsule(const TPoint& a, const TPoint& b, double r, double y)
{
    Span s;
    JoinDisk(s, a.x, a.y, r, y);
    JoinDisk(s, b.x, b.y, r, y);
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len > 0) {
        double tx = dx / len, ty = dy / len;
        Span band{-1e300, 1e300};
        // along: 0 <= (p - a).t <= len; across: |(p - a).n| <= r, n = (-ty, tx)
        Clip(band, tx, (y - a.y) * ty - a.x * tx, 0, len);
        Clip(band, -ty, (y - a.y) * tx + a.x * ty, -r, r);
        if (!band.Empty())
            s.Join(band.lo, band.hi);
    }
    return s;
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
    // Rows with the same runs as the row above extend its rectangles.
    std::vector<TRect> done;
    std::vector<TRect> open;
    int lastY = 0;
    bool first = true;
    for (const auto& [y, spans] : rows_) {
        auto runs = Merged(spans);
        bool same = !first && y == lastY + 1 && runs.size() == open.size();
        for (std::size_t i = 0; same && i < runs.size(); ++i)
            same = runs[i].first == open[i].Left && runs[i].second == open[i].Right;
        if (same) {
            for (TRect& r : open)
                r.Bottom = y + 1;
        } else {
            done.insert(done.end(), open.begin(), open.end());
            open.clear();
            for (const auto& s : runs)
                open.emplace_back(s.first, y, s.second, y + 1);
        }
        lastY = y;
        first = false;
    }
    done.insert(done.end(), open.begin(), open.end());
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

void WideStroke(Coverage& out, const TPoint* pts, int count, bool closed, double width)
{
    if (count < 2)
        return;
    const double r = width / 2;
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const TPoint& a = pts[i];
        const TPoint& b = pts[(i + 1) % count];
        if (a.x == b.x && a.y == b.y && segments > 1)
            continue;
        int top = int(std::floor(std::min(a.y, b.y) - r)) - 1;
        int bottom = int(std::ceil(std::max(a.y, b.y) + r)) + 1;
        for (int y = top; y <= bottom; ++y)
            AddSpan(out, y, Capsule(a, b, r, y + kRowBias));
    }
}

void FillPolygon(Coverage& out, const TPoint* pts, int count)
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
            AddSpan(out, y, s);
        }
    }
}

void FillRoundBox(Coverage& inside, Coverage& rim, int l, int t, int r, int b, double rx, double ry)
{
    rx = std::min(rx, (r - l) / 2.0);
    ry = std::min(ry, (b - t) / 2.0);
    // Each row's run of centres, then the rim from the runs of the rows around it.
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

} // namespace vcl::raster
