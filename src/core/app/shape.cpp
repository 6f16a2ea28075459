// Dots and lines as rows of spans. A dot of odd width is centred on its pixel's centre, one of
// even width on that pixel's top-left corner, so every width is exactly as many pixels across as
// it says; a line is the hull, row by row, of its two end dots and the band swept between them.
#include "app/shape.hpp"

#include "app/playfield.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wh {

namespace {

int64_t isqrt(int64_t v) {
    if (v <= 0) {
        return 0;
    }
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) {
        --r;
    }
    while ((r + 1) * (r + 1) <= v) {
        ++r;
    }
    return r;
}

// Centre of a dot of width w in half-pixel units along one axis.
int64_t dotCentre2(double twips, int w) {
    return 2 * twipsToPixel(twips) + (w % 2);
}

// Clips a row's columns to the surface; false when nothing is left.
bool clipColumns(int64_t& x0, int64_t& x1) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, kPlayfieldPixelsW - 1);
    return x0 <= x1;
}

struct Interval {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    bool empty() const { return lo > hi; }
    void unite(Interval o) {
        if (!o.empty()) {
            lo = std::min(lo, o.lo);
            hi = std::max(hi, o.hi);
        }
    }
    void intersect(double a, double b) {
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }
};

Interval discSlice(double cx, double cy, double r, double y) {
    const double dy = y - cy;
    const double m = r * r - dy * dy;
    if (m < 0) {
        return {};
    }
    const double h = std::sqrt(m);
    return {cx - h, cx + h};
}

// Slice at height y of the band swept by a disc of radius r moving from a to b.
Interval bandSlice(double ax, double ay, double bx, double by, double r, double y) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const double len = std::sqrt(len2);
    const double ry = y - ay;
    Interval s{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    // Along the segment: 0 <= (X - ax) dx + ry dy <= len2.
    if (dx != 0) {
        s.intersect(ax + (0 - ry * dy) / dx, ax + (len2 - ry * dy) / dx);
    } else if (ry * dy < 0 || ry * dy > len2) {
        return {};
    }
    // Across it: |(X - ax) dy - ry dx| <= r len.
    if (dy != 0) {
        s.intersect(ax + (ry * dx - r * len) / dy, ax + (ry * dx + r * len) / dy);
    } else if (std::abs(ry * dx) > r * len) {
        return {};
    }
    return s;
}

bool coversRow(const Shape& s, int64_t j) {
    int64_t x0 = 0;
    int64_t x1 = 0;
    return s.span(j, x0, x1) && x0 == 0 && x1 == kPlayfieldPixelsW - 1;
}

} // namespace

int64_t discHalfWidth(int64_t w, int64_t dy) {
    const int64_t m = w * w - dy * dy;
    int64_t k = m < 0 ? -1 : isqrt(m);
    // Offsets from the centre to a pixel's centre are all even for an odd width, all odd for an
    // even one.
    if (k >= 0 && (k & 1) != (w & 1 ? 0 : 1)) {
        --k;
    }
    return k;
}

Shape discShape(double x, double y, int w) {
    Shape s;
    s.kind = Shape::Kind::disc;
    s.width = w;
    s.cx = dotCentre2(x, w);
    s.cy = dotCentre2(y, w);
    // Rows whose centre (2j + 1) lies within w of cy: cy - w <= 2j + 1 <= cy + w. The shifts
    // divide by two rounding down, negative values included.
    s.firstRow = std::max<int64_t>((s.cy - w) >> 1, 0);
    s.lastRow = std::min<int64_t>((s.cy + w - 1) >> 1, kPlayfieldPixelsH - 1);
    s.firstColumn = std::max<int64_t>((s.cx - w - 1) >> 1, 0);
    s.lastColumn = std::min<int64_t>((s.cx + w - 1) >> 1, kPlayfieldPixelsW - 1);
    return s;
}

Shape bandShape(double x1, double y1, double x2, double y2, int w) {
    Shape s;
    s.kind = Shape::Kind::band;
    s.ax = static_cast<double>(dotCentre2(x1, w));
    s.ay = static_cast<double>(dotCentre2(y1, w));
    s.bx = static_cast<double>(dotCentre2(x2, w));
    s.by = static_cast<double>(dotCentre2(y2, w));
    s.r = w;
    const double top = std::min(s.ay, s.by) - s.r;
    const double bottom = std::max(s.ay, s.by) + s.r;
    s.firstRow = std::max<int64_t>(static_cast<int64_t>(std::floor((top - 1) / 2)), 0);
    s.lastRow =
        std::min<int64_t>(static_cast<int64_t>(std::ceil((bottom - 1) / 2)), kPlayfieldPixelsH - 1);
    // A pixel wider on each side than the rows can reach, whatever the rounding.
    const double left = std::min(s.ax, s.bx) - s.r;
    const double right = std::max(s.ax, s.bx) + s.r;
    s.firstColumn = std::max<int64_t>(static_cast<int64_t>(std::floor((left - 1) / 2)) - 1, 0);
    s.lastColumn = std::min<int64_t>(static_cast<int64_t>(std::ceil((right - 1) / 2)) + 1,
                                     kPlayfieldPixelsW - 1);
    return s;
}

bool Shape::span(int64_t j, int64_t& x0, int64_t& x1) const {
    if (j < firstRow || j > lastRow) {
        return false;
    }
    if (kind == Kind::disc) {
        const int64_t k = discHalfWidth(width, 2 * j + 1 - cy);
        if (k < 0) {
            return false;
        }
        // cx - k - 1 is even, so the divisions are exact whatever the sign.
        x0 = (cx - k - 1) / 2;
        x1 = (cx + k - 1) / 2;
        return clipColumns(x0, x1);
    }
    const double y = static_cast<double>(2 * j + 1);
    Interval slice = discSlice(ax, ay, r, y);
    slice.unite(discSlice(bx, by, r, y));
    if (ax != bx || ay != by) {
        slice.unite(bandSlice(ax, ay, bx, by, r, y));
    }
    if (slice.empty()) {
        return false;
    }
    const double lo = std::max(std::ceil((slice.lo - 1) / 2), -1.0);
    const double hi =
        std::min(std::floor((slice.hi - 1) / 2), static_cast<double>(kPlayfieldPixelsW));
    if (lo > hi) {
        return false;
    }
    x0 = static_cast<int64_t>(lo);
    x1 = static_cast<int64_t>(hi);
    return clipColumns(x0, x1);
}

bool Shape::covers(int64_t x, int64_t y) const {
    if (x < firstColumn || x > lastColumn) {
        return false;
    }
    int64_t x0 = 0;
    int64_t x1 = 0;
    return span(y, x0, x1) && x0 <= x && x <= x1;
}

bool Shape::coversSurface() const {
    if (firstRow != 0 || lastRow != kPlayfieldPixelsH - 1 || firstColumn != 0 ||
        lastColumn != kPlayfieldPixelsW - 1) {
        return false;
    }
    if (kind == Kind::disc) {
        // Pixel centres inside a disc form a convex set: with the four corners in, all are.
        return coversRow(*this, 0) && coversRow(*this, kPlayfieldPixelsH - 1);
    }
    // A band's rows come from floating-point slices, so every row is asked rather than trusting
    // the corners; a line this wide is rare.
    for (int64_t j = 0; j < kPlayfieldPixelsH; ++j) {
        if (!coversRow(*this, j)) {
            return false;
        }
    }
    return true;
}

} // namespace wh
