// A kept surface: the playfield's pixels as tiles coded against the level, none of them ever
// changed once made, so every frame that has a tile alike shares it. Keyframes, undo steps, the
// passes kept while rewinding and saves all remember the surface this way.
#pragma once

#include "app/colour.hpp"
#include "app/shared.hpp"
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

// One tile's pixels as runs against the level (app/pixelruns.hpp), a row's runs after another's
// so a keyframe codes again only the rows written and copies the others' bytes. A row all as the
// level has no runs, only its bit in levelRows; a tile all as the level is no tile (null) and
// costs nothing. Made once with its runs right behind it, never changed.
class FrameTile {
public:
    static Shared<const FrameTile> make(TileRows levelRows, const uint8_t* runs, size_t size);
    static void destroy(const FrameTile* tile);

    TileRows levelRows() const { return levelRows_; }
    const uint8_t* runs() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    size_t size() const { return size_; }
    // What it holds, its runs included.
    size_t bytes() const { return sizeof(FrameTile) + size_; }

    mutable uint32_t refs = 0; // the pointers holding it (app/shared.hpp)

private:
    FrameTile() = default;

    uint16_t size_ = 0; // bytes of runs: a tile's 1024 pixels take at most 6 KB
    TileRows levelRows_ = 0;
};
static_assert(sizeof(FrameTile) == 8, "the runs follow the tile's 8 bytes");

struct FrameGroup {
    std::array<Shared<const FrameTile>, kGroupTiles> tiles;
    mutable uint32_t refs = 0; // the pointers holding it (app/shared.hpp)

    static void destroy(const FrameGroup* group) { delete group; }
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
    std::array<Shared<const FrameGroup>, kGroups> groups_;
};

} // namespace wh
