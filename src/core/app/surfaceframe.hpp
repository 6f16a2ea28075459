// A kept surface: the playfield's pixels as tiles coded against the level, none of them ever
// changed once made, so every frame that has a tile alike shares it. Keyframes, undo steps, the
// passes kept while rewinding and saves all remember the surface this way.
#pragma once

#include "app/colour.hpp"
#include "app/tilemarks.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wh {

// A picture the playfield's Cls brings back: colour values, row by row, at the top-left corner.
struct Backdrop {
    const Colour* pixels = nullptr; // nullptr: an all-black playfield
    int width = 0;                  // pixels
    int height = 0;                 // pixels
};

// The picture a frame's tiles are coded against, as Cls leaves it. `owner` keeps a picture of
// the player's own alive as long as a frame coded against it, so two frames that are alive are
// coded against the same picture exactly when they name the same pixels.
struct SurfaceLevel {
    Backdrop backdrop;
    std::shared_ptr<const void> owner; // null for the built-in picture, which outlives every frame

    bool sameAs(const SurfaceLevel& other) const {
        return backdrop.pixels == other.backdrop.pixels && backdrop.width == other.backdrop.width &&
               backdrop.height == other.backdrop.height;
    }
};

// One tile's pixels as runs against the level (app/pixelruns.hpp), each row's runs on their own,
// so a keyframe codes again only the rows written and copies the others' bytes. A tile all as
// the level is no tile at all (null), and costs nothing.
struct FrameTile {
    std::vector<uint8_t> runs;
    // Where each row's runs begin in `runs`, and after the last row where they end.
    std::array<uint16_t, kTileHeight + 1> rows{};
};

struct FrameGroup {
    std::array<std::shared_ptr<const FrameTile>, kGroupTiles> tiles;
};

class SurfaceFrame {
public:
    // `pixels`, a whole surface, coded against `level`. With a `base` coded against the same
    // level, only the rows `marks` names are coded again, and tiles none of whose rows are named
    // are `base`'s own; a tile coded again alike is still `base`'s.
    static std::shared_ptr<const SurfaceFrame> keep(const Colour* pixels, const SurfaceLevel& level,
                                                    const SurfaceFrame* base,
                                                    const TileMarks& marks);

    const SurfaceLevel& level() const { return level_; }

    // Writes the frame into a whole surface's pixels. `now` is the frame those pixels were last
    // kept as or recalled from, with `marks` on the tiles written since: then only tiles that
    // differ from it, or are marked, are written. Null writes every tile.
    void paint(Colour* pixels, const SurfaceFrame* now, const TileMarks& marks) const;

    // The bytes the frame holds beyond what it shares with `other` (null: all it holds), the
    // heap's own bookkeeping included.
    size_t bytesBeyond(const SurfaceFrame* other) const;

private:
    SurfaceLevel level_;
    // Row of groups after row: group g of band b at b * kGroupsAcross + g. Null: every tile of
    // the group as the level.
    std::array<std::shared_ptr<const FrameGroup>, kGroups> groups_;
};

} // namespace wh
