// Which parts of the 800 x 600 picture changed since it was last shown: the picture is held
// against a copy of the one shown, tile by tile, and the changed tiles come out as a few
// rectangles. A still world costs a comparison and nothing more. Plain arithmetic, no SDL.
#pragma once

#include "app/colour.hpp"
#include "front/viewfit.hpp"

#include <cstdint>
#include <vector>

namespace wh::front {

class PictureDiff {
public:
    // Tiles of 32 x 8 picture pixels: a moving rock's few pixels cost a tile or two.
    static constexpr int kTileW = 32;
    static constexpr int kTileH = 8;

    PictureDiff();

    // The rectangles (picture pixels, whole tiles, none overlapping) where `picture`
    // (kViewPixelsW x kViewPixelsH) differs from the picture last taken; it is then the one
    // taken. The first picture, and the first after forget(), is new everywhere.
    const std::vector<ViewRect>& take(const Colour* picture);
    // What was shown is no longer known: the next picture is new everywhere.
    void forget() { known_ = false; }
    // The picture last taken.
    const Colour* shown() const { return shown_.data(); }

private:
    std::vector<Colour> shown_;
    std::vector<uint8_t> changedTiles_;
    std::vector<ViewRect> changed_;
    bool known_ = false;
};

} // namespace wh::front
