// The pixels a dot or a line covers, as one span per row: the single definition that painting,
// deferred painting and reading back through pending paint all walk.
#pragma once

#include "app/surfacesize.hpp"

#include <algorithm>
#include <cstdint>

namespace wh {

// A disc's half-width on the row whose centre lies dy half pixels from the disc's centre, in
// half-pixel units of the right parity, or -1 for a row the disc misses.
int64_t discHalfWidth(int64_t w, int64_t dy);

// A filled disc or a round-ended band, in half-pixel units: a pixel's centre sits at an odd
// coordinate, and a pixel belongs to the shape when its centre does.
struct Shape {
    enum class Kind : uint8_t { disc, band };
    Kind kind = Kind::disc;
    // Rows and columns the shape may touch, clipped to the surface; rows > lastRow when it
    // touches none.
    int64_t firstRow = 0;
    int64_t lastRow = -1;
    int64_t firstColumn = 0;
    int64_t lastColumn = -1;
    // A disc: its centre and its width, which is the radius in half pixels.
    int64_t cx = 0;
    int64_t cy = 0;
    int64_t width = 0;
    // A band: the two end discs' centres and their radius.
    double ax = 0, ay = 0, bx = 0, by = 0, r = 0;

    bool empty() const { return firstRow > lastRow || firstColumn > lastColumn; }
    // Pixels in the bounding box, which is what painting the shape costs at most.
    int64_t boxArea() const {
        return empty() ? 0 : (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
    }
    // The columns of row j the shape covers, clipped to the surface; false when it covers none.
    bool span(int64_t j, int64_t& x0, int64_t& x1) const;
    // Calls f(j, x0, x1) for every row j the shape covers, with its columns clipped to the
    // surface as span() gives them. A disc's rows are walked outward from its centre, each
    // half-width found from the one before it instead of by a square root.
    template <typename F> void forEachSpan(F&& f) const;
    // Whether it covers pixel (x, y).
    bool covers(int64_t x, int64_t y) const;
    // Whether it covers every pixel of the surface.
    bool coversSurface() const;
};

template <typename F> void Shape::forEachSpan(F&& f) const {
    if (empty()) {
        return;
    }
    if (kind == Kind::band) {
        int64_t x0 = 0;
        int64_t x1 = 0;
        for (int64_t j = firstRow; j <= lastRow; ++j) {
            if (span(j, x0, x1)) {
                f(j, x0, x1);
            }
        }
        return;
    }
    // Rows from `from` to `to` a step at a time, the distance to the centre growing all the way:
    // the half-width only shrinks, and once the disc misses a row it misses the rest.
    auto sweep = [&](int64_t from, int64_t to, int64_t step) {
        if ((to - from) * step < 0) {
            return;
        }
        const int64_t w2 = width * width;
        int64_t k = discHalfWidth(width, 2 * from + 1 - cy);
        for (int64_t j = from;; j += step) {
            const int64_t dy = 2 * j + 1 - cy;
            const int64_t m = w2 - dy * dy;
            while (k >= 0 && k * k > m) {
                k -= 2; // keeps the parity of a pixel centre's offset
            }
            if (k < 0) {
                return;
            }
            const int64_t x0 = std::max<int64_t>((cx - k - 1) / 2, 0);
            const int64_t x1 = std::min<int64_t>((cx + k - 1) / 2, kPlayfieldPixelsW - 1);
            if (x0 <= x1) {
                f(j, x0, x1);
            }
            if (j == to) {
                return;
            }
        }
    };
    const int64_t middle = cy >> 1; // the first row whose centre is not above the disc's
    sweep(std::max(middle, firstRow), lastRow, 1);
    sweep(std::min(middle - 1, lastRow), firstRow, -1);
}

// A dot of pen width w (at least 1) at (x, y) twips.
Shape discShape(double x, double y, int w);
// A segment from (x1, y1) to (x2, y2) twips, w pixels thick with round ends. No coordinate may
// be NaN.
Shape bandShape(double x1, double y1, double x2, double y2, int w);

} // namespace wh
