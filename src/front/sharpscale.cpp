// The sharp enlargement (see sharpscale.hpp): per axis, where each place pixel's centre falls in
// the picture enlarged by the sharp factor, and so which one or two picture pixels it blends;
// then picture rows brought across to the place's width and mixed down it, a place row that reads
// the same as the one above copied.
#include "front/sharpscale.hpp"

#include "app/window.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace wh::front {

namespace {

constexpr uint32_t kOne = 256; // a whole weight

// a and b mixed, b at weight w of kOne, each channel rounded; the fourth byte left 0.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = kOne - w;
    const uint32_t redBlue = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8;
    const uint32_t green = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w + 0x008000u) >> 8;
    return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

template <PixelOrder order> inline uint32_t stored(uint32_t p) {
    if constexpr (order == PixelOrder::redHigh) {
        p = (p & 0x00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
    return p | 0xFF000000u;
}

struct Axes {
    const std::vector<int16_t>& firstX;
    const std::vector<int16_t>& secondX;
    const std::vector<uint16_t>& weightX;
    const std::vector<int16_t>& firstY;
    const std::vector<int16_t>& secondY;
    const std::vector<uint16_t>& weightY;
};

// Picture row `row` brought across to the place's columns [from, from + w), into `to`.
void across(const uint32_t* row, int from, int w, const Axes& axes, uint32_t* to) {
    for (int i = 0; i < w; ++i) {
        const auto ox = static_cast<size_t>(from + i);
        const uint32_t p = row[axes.firstX[ox]];
        const uint32_t wx = axes.weightX[ox];
        to[i] = wx == 0 ? p : mix(p, row[axes.secondX[ox]], wx);
    }
}

// Each place row is one picture row brought across, or two mixed; the two last brought across are
// kept in `scratch` (2 x out.w words), since the rows below mostly read them again, and a place
// row that reads as the one above it is copied from it.
template <PixelOrder order>
void scaleRows(const Colour* picture, const ViewRect& out, uint32_t* dst, int pitch,
               const Axes& axes, uint32_t* scratch) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(picture);
    uint32_t* slot[2] = {scratch, scratch + out.w};
    int held[2] = {-1, -1}; // the picture row in each slot
    const auto broughtAcross = [&](int r, int keep) -> const uint32_t* {
        for (int k = 0; k < 2; ++k) {
            if (held[k] == r) {
                return slot[k];
            }
        }
        const int k = held[0] == keep ? 1 : 0;
        held[k] = r;
        across(pixels + static_cast<size_t>(r) * kViewPixelsW, out.x, out.w, axes, slot[k]);
        return slot[k];
    };
    const uint32_t* above = nullptr;
    for (int j = 0; j < out.h; ++j) {
        const auto oy = static_cast<size_t>(out.y + j);
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                                static_cast<std::ptrdiff_t>(j) * pitch);
        const int r0 = axes.firstY[oy];
        const int r1 = axes.secondY[oy];
        const uint32_t wy = axes.weightY[oy];
        if (above != nullptr && r0 == axes.firstY[oy - 1] && r1 == axes.secondY[oy - 1] &&
            wy == axes.weightY[oy - 1]) {
            std::memcpy(row, above, static_cast<size_t>(out.w) * sizeof(uint32_t));
            above = row;
            continue;
        }
        const uint32_t* a = broughtAcross(r0, -1);
        if (wy == 0) {
            for (int i = 0; i < out.w; ++i) {
                row[i] = stored<order>(a[i]);
            }
        } else {
            const uint32_t* b = broughtAcross(r1, r0);
            for (int i = 0; i < out.w; ++i) {
                row[i] = stored<order>(mix(a[i], b[i], wy));
            }
        }
        above = row;
    }
}

} // namespace

// Place pixel o's centre lies at u = (o + 1/2) K / place - 1/2 in the picture enlarged to K =
// factor x picture pixels (as a bilinear step from K to the place samples it); it blends enlarged
// pixels floor(u) and the one after, which are the same picture pixel except where u crosses from
// one picture pixel's block to the next. In whole numbers: u = n / d with n = (2o + 1) K - place
// and d = 2 place.
void SharpScale::Axis::build(int picture, int place, int factor) {
    const int64_t enlarged = static_cast<int64_t>(factor) * picture;
    const int64_t d = 2 * static_cast<int64_t>(place);
    first.assign(static_cast<size_t>(place), 0);
    second.assign(static_cast<size_t>(place), 0);
    weight.assign(static_cast<size_t>(place), 0);
    for (int o = 0; o < place; ++o) {
        const int64_t n = (2 * static_cast<int64_t>(o) + 1) * enlarged - place;
        int64_t at = 0;
        int64_t w = 0;
        if (n > 0) {
            at = n / d;
            w = ((n % d) * kOne + d / 2) / d;
        }
        int64_t next = std::min(at + 1, enlarged - 1);
        if (at >= enlarged - 1) {
            at = enlarged - 1;
            w = 0;
        }
        if (w >= kOne) {
            at = next;
            w = 0;
        }
        const auto p0 = static_cast<int16_t>(at / factor);
        const auto p1 = static_cast<int16_t>(next / factor);
        const auto i = static_cast<size_t>(o);
        first[i] = p0;
        second[i] = w == 0 || p1 == p0 ? p0 : p1;
        weight[i] = static_cast<uint16_t>(second[i] == p0 ? 0 : w);
    }
}

void SharpScale::Axis::reach(int from, int to, int& lo, int& hi) const {
    // Both tables rise with the place pixel: those reading [from, to) lie in one run.
    lo = static_cast<int>(std::lower_bound(second.begin(), second.end(), from) - second.begin());
    hi = static_cast<int>(std::upper_bound(first.begin(), first.end(), to - 1) - first.begin());
    if (hi < lo) {
        hi = lo;
    }
}

void SharpScale::setSize(int w, int h) {
    if (w == width() && h == height()) {
        return;
    }
    w = std::max(w, 0);
    h = std::max(h, 0);
    const int factor = sharpFactor(ViewRect{0, 0, w, h}, 0, 0);
    x_.build(kViewPixelsW, w, factor);
    y_.build(kViewPixelsH, h, factor);
}

ViewRect SharpScale::reach(const ViewRect& picture) const {
    const int x0 = std::max(picture.x, 0);
    const int y0 = std::max(picture.y, 0);
    const int x1 = std::min(picture.x + picture.w, kViewPixelsW);
    const int y1 = std::min(picture.y + picture.h, kViewPixelsH);
    if (x0 >= x1 || y0 >= y1) {
        return {};
    }
    ViewRect r;
    int hi = 0;
    x_.reach(x0, x1, r.x, hi);
    r.w = hi - r.x;
    y_.reach(y0, y1, r.y, hi);
    r.h = hi - r.y;
    return r.w > 0 && r.h > 0 ? r : ViewRect{};
}

void SharpScale::scale(const Colour* picture, const ViewRect& out, uint32_t* dst, int pitch,
                       PixelOrder order) const {
    if (out.w <= 0 || out.h <= 0 || out.x < 0 || out.y < 0 || out.x + out.w > width() ||
        out.y + out.h > height()) {
        return;
    }
    scratch_.resize(2 * static_cast<size_t>(out.w));
    const Axes axes{x_.first, x_.second, x_.weight, y_.first, y_.second, y_.weight};
    if (order == PixelOrder::redHigh) {
        scaleRows<PixelOrder::redHigh>(picture, out, dst, pitch, axes, scratch_.data());
    } else {
        scaleRows<PixelOrder::asPicture>(picture, out, dst, pitch, axes, scratch_.data());
    }
}

} // namespace wh::front
