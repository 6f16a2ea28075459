// The playfield's pixels behind the only calls that write them: each marks the tiles it writes,
// so keeping the surface as a frame codes only what changed since the frame before, and
// recalling a frame writes only the tiles that differ. No pixel can change unmarked.
#pragma once

#include "app/colour.hpp"
#include "app/surfaceframe.hpp"
#include "app/surfacesize.hpp"
#include "app/tilemarks.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace wh {

class Surface {
public:
    // All black, with every tile marked: it was never kept.
    Surface();

    const Colour* row(int64_t y) const {
        return pixels_.data() + static_cast<size_t>(y) * kPlayfieldPixelsW;
    }
    const std::vector<Colour>& pixels() const { return pixels_; }

    // Columns x0 to x1 of row y, all on the surface, take the colour, or keep only the mask's bits.
    void fill(int64_t y, int64_t x0, int64_t x1, Colour colour);
    void mask(int64_t y, int64_t x0, int64_t x1, Colour mask);
    // The backdrop at the top-left corner, black beyond it: what Cls leaves.
    void clear(const Backdrop& backdrop);

    // The surface as a frame coded against `level`: the tiles written since it was last kept or
    // recalled are coded again, the rest shared with that frame (which it is, when none were).
    std::shared_ptr<const SurfaceFrame> keep(const SurfaceLevel& level);
    // The frame's pixels from now on, writing only the tiles that differ from these.
    void recall(std::shared_ptr<const SurfaceFrame> frame);

private:
    std::vector<Colour> pixels_;
    TileMarks marks_;
    // What the unmarked tiles hold; null until the surface is first kept or recalled.
    std::shared_ptr<const SurfaceFrame> kept_;
};

} // namespace wh
