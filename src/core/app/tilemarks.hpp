// The playfield's surface cut into tiles, and a mark on every row of a tile written since the
// surface was last kept or recalled: all a keyframe has to look at again.
#pragma once

#include "app/surfacesize.hpp"

#include <array>
#include <cstdint>

namespace wh {

// A tile is 64 pixels by 16 rows: a pass of idle play writes some hundred of them, and a
// keyframe codes again only the rows of them that were written.
inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 16;
inline constexpr int kTilesAcross = (kPlayfieldPixelsW + kTileWidth - 1) / kTileWidth; // 67
inline constexpr int kTilesDown = (kPlayfieldPixelsH + kTileHeight - 1) / kTileHeight; // 38
inline constexpr int kTiles = kTilesAcross * kTilesDown;
// A frame holds its tiles in groups of 8 side by side, so a frame that differs from the one
// before in a few tiles has new tables only for their groups.
inline constexpr int kGroupTiles = 8;
inline constexpr int kGroupsAcross = (kTilesAcross + kGroupTiles - 1) / kGroupTiles; // 9
inline constexpr int kGroups = kGroupsAcross * kTilesDown;

// A bit per row of a tile.
using TileRows = uint16_t;
static_assert(kTileHeight == 16);
inline constexpr TileRows kEveryRow = 0xffff;

class TileMarks {
public:
    // Columns x0 to x1 of row y, all on the surface, were written.
    void mark(int64_t y, int64_t x0, int64_t x1) {
        TileRows* band = rows_.data() + (y / kTileHeight) * kTilesAcross;
        const auto bit = static_cast<TileRows>(1u << (y % kTileHeight));
        for (int64_t t = x0 / kTileWidth; t <= x1 / kTileWidth; ++t) {
            band[t] |= bit;
        }
        any_ = true;
    }
    void markAll() {
        rows_.fill(kEveryRow);
        any_ = true;
    }
    void clear() {
        if (any_) {
            rows_.fill(0);
            any_ = false;
        }
    }
    bool any() const { return any_; }
    // The rows of the tile written, a bit each (bit r: row r of the tile).
    TileRows rows(int band, int column) const {
        return rows_[static_cast<size_t>(band * kTilesAcross + column)];
    }
    // Whether any tile of group g (its index across) in the band is marked.
    bool groupMarked(int band, int g) const {
        const int first = g * kGroupTiles;
        const int end = first + kGroupTiles < kTilesAcross ? first + kGroupTiles : kTilesAcross;
        TileRows all = 0;
        for (int column = first; column < end; ++column) {
            all |= rows(band, column);
        }
        return all != 0;
    }

private:
    std::array<TileRows, static_cast<size_t>(kTiles)> rows_{};
    bool any_ = false;
};

} // namespace wh
