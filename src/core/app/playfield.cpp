// The playfield's pixels: reads, dots and lines painted span by span (their shapes are in
// shape.hpp), and the choice between painting a shape at once and holding it back.
#include "app/playfield.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace wh {

namespace {

constexpr int64_t kFarAway = int64_t{1} << 40; // beyond any surface, still exact in a double

// Shapes whose bounding box holds fewer pixels than this (a rock's dot, an explosion up to about
// 64 pixels across) are painted at once when nothing held back lies under them: a fill that
// short costs less than working out which of its pixels a later shape covers.
constexpr int64_t kHoldArea = 64 * 64;
// The most shapes held back at once, which bounds what a read looks through.
constexpr size_t kMostHeld = 4096;

} // namespace

int64_t twipsToPixel(double twips) {
    if (std::isnan(twips)) {
        return kFarAway;
    }
    double p = std::floor(twips / kTwipsPerPixel);
    return static_cast<int64_t>(
        std::clamp(p, -static_cast<double>(kFarAway), static_cast<double>(kFarAway)));
}

Playfield::Playfield() = default;

Colour Playfield::Point(double x, double y) const {
    int64_t px = twipsToPixel(x);
    int64_t py = twipsToPixel(y);
    if (px < 0 || py < 0 || px >= kPlayfieldPixelsW || py >= kPlayfieldPixelsH) {
        return kOffSurface;
    }
    if (!deferred_.idle()) {
        if (const std::optional<Colour> held = deferred_.colourAt(px, py)) {
            return *held;
        }
        if (deferred_.readsOutweighPaint()) {
            settle();
        }
    }
    return surface_.row(py)[px];
}

void Playfield::setDrawWidth(int32_t width) {
    drawWidth_ = static_cast<int16_t>(std::clamp<int32_t>(width, 1, kMaxPenWidth));
}

void Playfield::setDeferredPainting(bool on) {
    settle();
    deferring_ = on;
}

void Playfield::settle() const {
    deferred_.paintInto(surface_);
}

void Playfield::fillSpan(int64_t y, int64_t x0, int64_t x1, Colour colour) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, kPlayfieldPixelsW - 1);
    if (x0 > x1) {
        return;
    }
    if (drawMode == kDrawModeMaskNotPen) {
        surface_.mask(y, x0, x1, ~colour);
    } else {
        surface_.fill(y, x0, x1, colour);
    }
}

void Playfield::PSet(double x, double y, Colour colour) {
    ++revision_;
    const int w = drawWidth_;
    if (w == 1 && deferred_.idle()) {
        // The disc of width 1 is the one pixel under the point: the commonest dot of all.
        const int64_t px = twipsToPixel(x);
        const int64_t py = twipsToPixel(y);
        if (py >= 0 && py < kPlayfieldPixelsH) {
            fillSpan(py, px, px, colour);
        }
        return;
    }
    paint(discShape(x, y, w), colour);
}

void Playfield::Line(double x1, double y1, double x2, double y2, Colour colour) {
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) {
        return; // an end with no place would sweep a band across the whole surface
    }
    ++revision_;
    paint(bandShape(x1, y1, x2, y2, drawWidth_), colour);
}

void Playfield::paint(const Shape& shape, Colour colour) {
    if (shape.empty()) {
        return;
    }
    if (drawMode == kDrawModeMaskNotPen || !deferring_) {
        // A mask reads every pixel it covers, so whatever lies under it must be there first.
        settle();
        paintNow(shape, colour);
        return;
    }
    if (shape.boxArea() >= kHoldArea) {
        if (shape.coversSurface()) {
            deferred_.coverAll(colour);
        } else {
            deferred_.add(shape, colour);
        }
    } else if (deferred_.overlaps(shape)) {
        deferred_.add(shape, colour);
    } else {
        paintNow(shape, colour);
        return;
    }
    if (deferred_.size() >= kMostHeld) {
        settle();
    }
}

void Playfield::paintNow(const Shape& shape, Colour colour) {
    shape.forEachSpan([&](int64_t j, int64_t x0, int64_t x1) { fillSpan(j, x0, x1, colour); });
}

void Playfield::Cls() {
    ++revision_;
    deferred_.clear();
    surface_.clear(backdrop_);
}

std::shared_ptr<const SurfaceFrame> Playfield::keep(const SurfaceLevel& level) const {
    settle();
    return surface_.keep(level);
}

void Playfield::recall(std::shared_ptr<const SurfaceFrame> frame) {
    ++revision_;
    deferred_.clear();
    surface_.recall(std::move(frame));
}

void Playfield::swapSurface(Playfield& other) {
    deferred_.clear();
    other.deferred_.clear();
    std::swap(surface_, other.surface_);
    // The count goes with the pixels, so a viewer of either never sees an old count again.
    std::swap(revision_, other.revision_);
    ++revision_;
    ++other.revision_;
}

} // namespace wh
