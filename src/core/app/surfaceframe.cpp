// Coding the tiles of a frame against the level, sharing those not written since the frame
// before, and painting a frame back where it differs from the pixels.
#include "app/surfaceframe.hpp"

#include "app/pixelruns.hpp"
#include "app/surfacesize.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace wh {

namespace {

// What the heap adds to each block it hands out, about: counted so that the history's limits
// hold its real memory.
constexpr size_t kHeapOverhead = 16;

// Turns a whole surface into a frame of immutable tiles and paints frames back. Each tile row is
// coded as runs against the level, the picture as Cls leaves it. keep recodes only marked rows and
// returns the base's own tile or group pointer when the result is byte-for-byte alike. paint and
// bytesBeyond rely on this, skipping equal pointers. keep, paint and bytesBeyond each drop a frame
// of another level first.
struct TileBox {
    int x0 = 0;
    int y0 = 0;
    int width = 0; // the last column of tiles and the last band are cut short by the surface
    int height = 0;
};

// Tile column 66 starts at x 4224 and is 43 pixels wide; band 37 starts at row 592 and is 9 rows
// high.
TileBox boxOf(int band, int column) {
    TileBox b;
    b.x0 = column * kTileWidth;
    b.y0 = band * kTileHeight;
    b.width = std::min(kTileWidth, kPlayfieldPixelsW - b.x0);
    b.height = std::min(kTileHeight, kPlayfieldPixelsH - b.y0);
    return b;
}

// Columns x0 to x0 + n - 1 of row y as Cls leaves them on the level: the picture at the
// top-left, black beyond it. Points into the picture where it covers them all.
const Colour* clearedRow(const Backdrop& b, int y, int x0, int n, Colour* scratch) {
    // With the 3200 by 600 built-in picture, a tile at x0 3136 gets a pointer into it, one at x0
    // 3200 gets n black pixels, and row 600 is all black.
    int inside = 0;
    if (b.pixels != nullptr && y < std::min(b.height, kPlayfieldPixelsH)) {
        inside = std::clamp(std::min(b.width, kPlayfieldPixelsW) - x0, 0, n);
    }
    if (inside > 0) {
        const Colour* from = b.pixels + static_cast<size_t>(y) * b.width + x0;
        if (inside == n) {
            return from;
        }
        // Partly covered: the covered part is copied into scratch, which must hold n colours, and
        // the rest blackened.
        std::copy_n(from, inside, scratch);
    }
    std::fill(scratch + inside, scratch + n, kBlack);
    return scratch;
}

// Seven bits per byte, lowest first, a set top bit meaning more follow: 0x85 0x01 reads as 5 + 128
// = 133, leaving p past the last byte.
uint64_t readNumber(const uint8_t*& p) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        v |= uint64_t{b & 0x7fu} << shift;
        if ((b & 0x80) == 0) {
            return v;
        }
    }
}

// Past one row's runs of a tile `width` pixels wide.
const uint8_t* skipRow(const uint8_t* p, int width) {
    // Each token covers (token >> 1) + 1 pixels, and an odd token's colour number is skipped too;
    // token 6 covers 4 pixels as the level.
    for (uint64_t done = 0; done < static_cast<uint64_t>(width);) {
        const uint64_t token = readNumber(p);
        if ((token & 1) != 0) {
            readNumber(p);
        }
        done += (token >> 1) + 1;
    }
    return p;
}

// The tile's pixels coded: the rows in `written` again from the pixels, the others as `before`
// has them (null: all as the level). Null when every row is as the level, `before` when coded
// alike.
Shared<const FrameTile> codeTile(const Colour* pixels, const Backdrop& level, int band, int column,
                                 const Shared<const FrameTile>& before, TileRows written) {
    const TileBox box = boxOf(band, column);
    // Reused by every call on this thread, so no buffer is allocated per tile; cleared before use.
    thread_local std::vector<uint8_t> scratchRuns;
    std::vector<uint8_t>& runs = scratchRuns;
    runs.clear();
    // A row all as the level is one run as the level.
    std::array<uint8_t, 10> asLevel;
    // The single even token spanning the width: (64 - 1) << 1 = 126 for a full tile.
    const auto asLevelSize = static_cast<size_t>(
        putNumber(asLevel.data(), static_cast<uint64_t>(box.width - 1) << 1) - asLevel.data());
    std::array<Colour, kTileWidth> scratch;
    const uint8_t* old = before ? before->runs() : nullptr;
    // Without before every row counts as level, so old is never read.
    const TileRows oldLevel = before ? before->levelRows() : kEveryRow;
    TileRows levelRows = 0;
    for (int r = 0; r < kTileHeight; ++r) {
        const auto bit = static_cast<TileRows>(1u << r);
        if (r >= box.height) {
            levelRows |= bit; // below the surface: no row, no runs
            continue;
        }
        const uint8_t* oldRow = old;
        // old passes each row before holds runs for, even one about to be recoded, so it stays
        // aligned with the next row.
        if ((oldLevel & bit) == 0) {
            old = skipRow(old, box.width);
        }
        if ((written & bit) == 0) {
            if ((oldLevel & bit) != 0) {
                levelRows |= bit;
            } else {
                runs.insert(runs.end(), oldRow, old);
            }
            continue;
        }
        const size_t start = runs.size();
        const int y = box.y0 + r;
        RunsAgainstLevel coder(runs);
        coder.add(pixels + static_cast<size_t>(y) * kPlayfieldPixelsW + box.x0,
                  clearedRow(level, y, box.x0, box.width, scratch.data()), box.width);
        coder.finish();
        // A written row that codes to one level run is dropped, leaving only its bit, as for any
        // level row.
        if (runs.size() - start == asLevelSize &&
            std::equal(asLevel.begin(), asLevel.begin() + static_cast<std::ptrdiff_t>(asLevelSize),
                       runs.begin() + static_cast<std::ptrdiff_t>(start))) {
            runs.resize(start);
            levelRows |= bit;
        }
    }
    // Every row level, including rows below the surface: no tile at all.
    if (levelRows == kEveryRow) {
        return {};
    }
    // Coded alike: returning before itself lets callers compare tile pointers.
    if (before && before->levelRows() == levelRows && before->size() == runs.size() &&
        std::equal(runs.begin(), runs.end(), before->runs())) {
        return before;
    }
    return FrameTile::make(levelRows, runs.data(), runs.size());
}

void paintTile(Colour* pixels, const Backdrop& level, int band, int column, const FrameTile* tile) {
    const TileBox box = boxOf(band, column);
    std::array<Colour, kTileWidth> scratch;
    // A null tile paints every row from the level; p is read only for rows without a level bit.
    const uint8_t* p = tile != nullptr ? tile->runs() : nullptr;
    const TileRows levelRows = tile != nullptr ? tile->levelRows() : kEveryRow;
    for (int r = 0; r < box.height; ++r) {
        Colour* row = pixels + static_cast<size_t>(box.y0 + r) * kPlayfieldPixelsW + box.x0;
        const Colour* levelRow = clearedRow(level, box.y0 + r, box.x0, box.width, scratch.data());
        if ((levelRows >> r & 1) != 0) {
            std::copy_n(levelRow, box.width, row);
            continue;
        }
        for (int x = 0; x < box.width;) {
            const uint64_t token = readNumber(p);
            const int n = static_cast<int>((token >> 1) + 1);
            // Odd token: n pixels of the colour read next; even: n pixels copied from the level
            // row.
            if ((token & 1) != 0) {
                std::fill_n(row + x, n, static_cast<Colour>(readNumber(p)));
            } else {
                std::copy_n(levelRow + x, n, row + x);
            }
            x += n;
        }
    }
}

} // namespace

Shared<const FrameTile> FrameTile::make(TileRows levelRows, const uint8_t* runs, size_t size) {
    // One block: the header, then size bytes of runs, which runs() finds at this + 1.
    void* place = ::operator new(sizeof(FrameTile) + size);
    auto* tile = new (place) FrameTile;
    tile->size_ = static_cast<uint16_t>(size);
    tile->levelRows_ = levelRows;
    std::memcpy(tile + 1, runs, size);
    return Shared<const FrameTile>(tile);
}

void FrameTile::destroy(const FrameTile* tile) {
    // Built by placement new in raw operator new memory, so it is destroyed and freed the same
    // way.
    tile->~FrameTile();
    ::operator delete(const_cast<FrameTile*>(tile));
}

std::shared_ptr<const SurfaceFrame> SurfaceFrame::keep(const Colour* pixels,
                                                       const SurfaceLevel& level,
                                                       const SurfaceFrame* base,
                                                       const TileMarks& marks) {
    auto frame = std::make_shared<SurfaceFrame>();
    frame->level_ = level;
    if (base != nullptr && !base->level_.sameAs(level)) {
        base = nullptr; // its tiles mean other pixels
    }
    for (int band = 0; band < kTilesDown; ++band) {
        for (int g = 0; g < kGroupsAcross; ++g) {
            const size_t at = static_cast<size_t>(band * kGroupsAcross + g);
            // A same-level base's group with no marked tile is shared whole.
            if (base != nullptr && !marks.groupMarked(band, g)) {
                frame->groups_[at] = base->groups_[at];
                continue;
            }
            const FrameGroup* old = base != nullptr ? base->groups_[at].get() : nullptr;
            std::array<Shared<const FrameTile>, kGroupTiles> tiles;
            bool changed = false;
            bool any = false;
            // The last group holds only columns 64 to 66, so the loop stops at kTilesAcross.
            for (int k = 0; k < kGroupTiles && g * kGroupTiles + k < kTilesAcross; ++k) {
                const int column = g * kGroupTiles + k;
                const auto i = static_cast<size_t>(k);
                // A static empty pointer lets before be a reference either way.
                static const Shared<const FrameTile> kNone;
                const Shared<const FrameTile>& before = old != nullptr ? old->tiles[i] : kNone;
                // Without a base every row is coded afresh.
                const TileRows written = base != nullptr ? marks.rows(band, column) : kEveryRow;
                tiles[i] = written == 0
                               ? before
                               : codeTile(pixels, level.backdrop, band, column, before, written);
                changed |= !(tiles[i] == before);
                any |= static_cast<bool>(tiles[i]);
            }
            // No tile pointer changed: base's group is shared so group pointers stay equal for
            // paint and bytesBeyond; a group with no tiles stays null.
            if (base != nullptr && !changed) {
                frame->groups_[at] = base->groups_[at];
            } else if (any) {
                auto* group = new FrameGroup;
                group->tiles = std::move(tiles);
                frame->groups_[at] = Shared<const FrameGroup>(group);
            }
        }
    }
    return frame;
}

void SurfaceFrame::paint(Colour* pixels, const SurfaceFrame* now, const TileMarks& marks) const {
    if (now != nullptr && !now->level_.sameAs(level_)) {
        now = nullptr; // the pixels' tiles say nothing about this frame's
    }
    for (int band = 0; band < kTilesDown; ++band) {
        for (int g = 0; g < kGroupsAcross; ++g) {
            const size_t at = static_cast<size_t>(band * kGroupsAcross + g);
            const FrameGroup* mine = groups_[at].get();
            const FrameGroup* theirs = now != nullptr ? now->groups_[at].get() : nullptr;
            // Same group and none of its tiles marked: the pixels already hold it.
            if (now != nullptr && mine == theirs && !marks.groupMarked(band, g)) {
                continue;
            }
            for (int k = 0; k < kGroupTiles && g * kGroupTiles + k < kTilesAcross; ++k) {
                const int column = g * kGroupTiles + k;
                const auto i = static_cast<size_t>(k);
                const FrameTile* tile = mine != nullptr ? mine->tiles[i].get() : nullptr;
                const FrameTile* was = theirs != nullptr ? theirs->tiles[i].get() : nullptr;
                // Same tile, null included, and no row marked: nothing to write; otherwise the
                // whole tile is painted.
                if (now != nullptr && tile == was && marks.rows(band, column) == 0) {
                    continue;
                }
                paintTile(pixels, level_.backdrop, band, column, tile);
            }
        }
    }
}

size_t SurfaceFrame::bytesBeyond(const SurfaceFrame* other) const {
    if (other != nullptr && !other->level_.sameAs(level_)) {
        other = nullptr;
    }
    // A frame differing from other in one tile costs sizeof(SurfaceFrame) + 16, sizeof(FrameGroup)
    // + 16 and the tile's bytes + 16.
    size_t n = sizeof(SurfaceFrame) + kHeapOverhead;
    for (size_t at = 0; at < groups_.size(); ++at) {
        const FrameGroup* mine = groups_[at].get();
        const FrameGroup* theirs = other != nullptr ? other->groups_[at].get() : nullptr;
        // Null groups hold nothing; a group shared by pointer is held by other too.
        if (mine == nullptr || mine == theirs) {
            continue;
        }
        n += sizeof(FrameGroup) + kHeapOverhead;
        for (size_t k = 0; k < mine->tiles.size(); ++k) {
            const FrameTile* tile = mine->tiles[k].get();
            // Tiles other's group holds in the same slot are not counted.
            if (tile != nullptr && (theirs == nullptr || theirs->tiles[k].get() != tile)) {
                n += tile->bytes() + kHeapOverhead;
            }
        }
    }
    return n;
}

} // namespace wh
