// Writes that mark their tiles, and the surface kept and recalled a tile at a time.
#include "app/surface.hpp"

#include "app/rowfill.hpp"

#include <algorithm>

namespace wh {

// Holds the playfield's pixels together with tile marks that every write updates. fill, mask and
// clear mark what they touch. keep codes the pixels into a frame, redoing only the marked tiles.
// recall paints a frame back. Both reset the marks, so kept_ names the frame the unmarked tiles
// still match.
Surface::Surface() : pixels_(static_cast<size_t>(kPlayfieldPixelsW) * kPlayfieldPixelsH, kBlack) {
    marks_.markAll();
}

void Surface::fill(int64_t y, int64_t x0, int64_t x1, Colour colour) {
    marks_.mark(y, x0, x1);
    // x1 is inclusive: x0 10 and x1 12 write 3 pixels.
    fillPixels(pixels_.data() + static_cast<size_t>(y) * kPlayfieldPixelsW + x0, x1 - x0 + 1,
               colour);
}

void Surface::mask(int64_t y, int64_t x0, int64_t x1, Colour mask) {
    marks_.mark(y, x0, x1);
    maskPixels(pixels_.data() + static_cast<size_t>(y) * kPlayfieldPixelsW + x0, x1 - x0 + 1, mask);
}

void Surface::clear(const Backdrop& backdrop) {
    // Every tile is rewritten, so all are marked, with or without a backdrop.
    marks_.markAll();
    std::fill(pixels_.begin(), pixels_.end(), kBlack);
    if (backdrop.pixels == nullptr) {
        return;
    }
    // A backdrop bigger than the surface is cropped; its rows are read at its own width.
    const int w = std::min(backdrop.width, kPlayfieldPixelsW);
    const int h = std::min(backdrop.height, kPlayfieldPixelsH);
    for (int y = 0; y < h; ++y) {
        const Colour* src = backdrop.pixels + static_cast<size_t>(y) * backdrop.width;
        std::copy(src, src + w, pixels_.data() + static_cast<size_t>(y) * kPlayfieldPixelsW);
    }
}

std::shared_ptr<const SurfaceFrame> Surface::keep(const SurfaceLevel& level) {
    // Nothing written since and the same level: the existing frame is shared, not rebuilt.
    if (kept_ && kept_->level().sameAs(level) && !marks_.any()) {
        return kept_;
    }
    // kept_ as base lets unmarked tiles be shared. The marks are cleared only afterwards, because
    // keep reads them.
    kept_ = SurfaceFrame::keep(pixels_.data(), level, kept_.get(), marks_);
    marks_.clear();
    return kept_;
}

void Surface::recall(std::shared_ptr<const SurfaceFrame> frame) {
    // paint reads kept_ and the marks as they describe the current pixels, so both are replaced
    // only afterwards.
    frame->paint(pixels_.data(), kept_.get(), marks_);
    marks_.clear();
    kept_ = std::move(frame);
}

} // namespace wh
