// The playfield's surface cut into tiles, and a mark on every tile written since the surface was
// last kept or recalled: all a keyframe has to look at again.
#pragma once

#include "app/surfacesize.hpp"

#include <array>
#include <cstdint>

namespace wh {

// A tile is 64 pixels by 16 rows: a pass of idle play writes some hundred of them, so a keyframe
// codes a few percent of the surface, and a rock's dot costs one tile.
inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 16;
inline constexpr int kTilesAcross = (kPlayfieldPixelsW + kTileWidth - 1) / kTileWidth; // 67
inline constexpr int kTilesDown = (kPlayfieldPixelsH + kTileHeight - 1) / kTileHeight; // 38
// A frame holds its tiles in groups of 8 side by side, so a frame that differs from the one
// before in a few tiles has new tables only for their groups.
inline constexpr int kGroupTiles = 8;
inline constexpr int kGroupsAcross = (kTilesAcross + kGroupTiles - 1) / kGroupTiles; // 9
inline constexpr int kGroups = kGroupsAcross * kTilesDown;

// The marks of one band of tiles (16 rows) fit two words.
inline constexpr int kMarkWords = 2;
static_assert(kTilesAcross <= 64 * kMarkWords);
static_assert(64 % kGroupTiles == 0, "a group's marks lie in one word");

class TileMarks {
public:
    // Columns x0 to x1 of row y, all on the surface, were written.
    void mark(int64_t y, int64_t x0, int64_t x1) {
        uint64_t* w = words_.data() + (y / kTileHeight) * kMarkWords;
        const int64_t a = x0 / kTileWidth;
        const int64_t b = x1 / kTileWidth;
        if (b < 64) {
            w[0] |= bits(a, b);
        } else if (a >= 64) {
            w[1] |= bits(a - 64, b - 64);
        } else {
            w[0] |= bits(a, 63);
            w[1] |= bits(0, b - 64);
        }
    }
    void markAll() { words_.fill(~uint64_t{0}); }
    void clear() { words_.fill(0); }
    bool any() const {
        for (const uint64_t w : words_) {
            if (w != 0) {
                return true;
            }
        }
        return false;
    }
    bool marked(int band, int column) const {
        return (words_[static_cast<size_t>(band * kMarkWords + column / 64)] >> (column % 64) &
                1) != 0;
    }
    // Whether any tile of group g (its index across) in the band is marked.
    bool groupMarked(int band, int g) const {
        const int first = g * kGroupTiles;
        return ((words_[static_cast<size_t>(band * kMarkWords + first / 64)] >> (first % 64)) &
                ((uint64_t{1} << kGroupTiles) - 1)) != 0;
    }

private:
    // Bits a to b of a word.
    static uint64_t bits(int64_t a, int64_t b) {
        return (~uint64_t{0} >> (63 - b)) & (~uint64_t{0} << a);
    }

    std::array<uint64_t, static_cast<size_t>(kTilesDown) * kMarkWords> words_{};
};

} // namespace wh
