// The 800 x 600 view as the game composes it (app/view.hpp), kept up to date from the playfield
// itself: each time it is asked, every view row is held against what it shows of the playfield,
// tile by tile, and only tiles that differ are written again and told, as a few rectangles, so
// that a front end sends on only those. A still world costs one reading of what the view shows.
#pragma once

#include "app/colour.hpp"
#include "app/game.hpp"
#include "frontkit/windowrect.hpp"

#include <cstdint>
#include <vector>

namespace wh::frontkit {

class ViewChanges {
public:
    // Tiles of 16 x 8 view pixels: a moving rock's few pixels cost a tile or two.
    static constexpr int kTileW = 16;
    static constexpr int kTileH = 8;

    ViewChanges();

    // Brings the view up to what `g` shows now, pixel for pixel what composeView makes; the
    // rectangles (view pixels, whole tiles, none overlapping) where it changed since the last
    // call. The first call, and the first after forget(), changes all of it. A playfield neither
    // drawn on nor moved since (what the game knows) is not read at all.
    const std::vector<ViewRect>& update(const Game& g);
    // The view's contents are no longer known to the one it is sent to: the next update tells
    // all of it.
    void forget() { known_ = false; }
    // The view as the last update left it, kViewPixelsW x kViewPixelsH colour values row by row.
    const Colour* view() const { return view_.data(); }

private:
    std::vector<Colour> view_;
    std::vector<uint8_t> changedTiles_;
    std::vector<ViewRect> changed_;
    bool known_ = false;
    uint64_t revision_ = 0; // the playfield's drawing calls, and its place, when last read
    float left_ = 0;
    float top_ = 0;
};

} // namespace wh::frontkit
