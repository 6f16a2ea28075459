// Coding the tiles of a frame against the level, sharing those not written since the frame
// before, and painting a frame back where it differs from the pixels.
#include "app/surfaceframe.hpp"

#include "app/pixelruns.hpp"
#include "app/surfacesize.hpp"

#include <algorithm>

namespace wh {

namespace {

// What the heap and a shared block's count add to each block, about: counted so that the
// history's limits hold its real memory.
constexpr size_t kBlockOverhead = 32;

struct TileBox {
    int x0 = 0;
    int y0 = 0;
    int width = 0; // the last column of tiles and the last band are cut short by the surface
    int height = 0;
};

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
    int inside = 0;
    if (b.pixels != nullptr && y < std::min(b.height, kPlayfieldPixelsH)) {
        inside = std::clamp(std::min(b.width, kPlayfieldPixelsW) - x0, 0, n);
    }
    if (inside > 0) {
        const Colour* from = b.pixels + static_cast<size_t>(y) * b.width + x0;
        if (inside == n) {
            return from;
        }
        std::copy_n(from, inside, scratch);
    }
    std::fill(scratch + inside, scratch + n, kBlack);
    return scratch;
}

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

// The tile's pixels coded, a row's runs after another's: the rows in `written` are coded again
// from the pixels, the others' bytes copied from `before` (null: all as the level). Null when
// every row is as the level, `before` when coded alike.
std::shared_ptr<const FrameTile> codeTile(const Colour* pixels, const Backdrop& level, int band,
                                          int column,
                                          const std::shared_ptr<const FrameTile>& before,
                                          TileRows written) {
    const TileBox box = boxOf(band, column);
    thread_local FrameTile scratchTile;
    FrameTile& made = scratchTile;
    std::vector<uint8_t>& runs = made.runs;
    runs.clear();
    // A row all as the level is one run: its bytes.
    std::array<uint8_t, 10> levelRow;
    const auto levelLength = static_cast<size_t>(
        putNumber(levelRow.data(), static_cast<uint64_t>(box.width - 1) << 1) - levelRow.data());
    std::array<Colour, kTileWidth> scratch;
    bool allLevel = true;
    for (int r = 0; r < box.height; ++r) {
        const size_t start = runs.size();
        made.rows[static_cast<size_t>(r)] = static_cast<uint16_t>(start);
        if ((written >> r & 1) != 0) {
            const int y = box.y0 + r;
            RunsAgainstLevel coder(runs);
            coder.add(pixels + static_cast<size_t>(y) * kPlayfieldPixelsW + box.x0,
                      clearedRow(level, y, box.x0, box.width, scratch.data()), box.width);
            coder.finish();
        } else if (before) {
            const auto* from = before->runs.data();
            runs.insert(runs.end(), from + before->rows[static_cast<size_t>(r)],
                        from + before->rows[static_cast<size_t>(r) + 1]);
        } else {
            runs.insert(runs.end(), levelRow.begin(),
                        levelRow.begin() + static_cast<std::ptrdiff_t>(levelLength));
        }
        allLevel = allLevel && runs.size() - start == levelLength &&
                   std::equal(levelRow.begin(),
                              levelRow.begin() + static_cast<std::ptrdiff_t>(levelLength),
                              runs.begin() + static_cast<std::ptrdiff_t>(start));
    }
    for (size_t r = static_cast<size_t>(box.height); r < made.rows.size(); ++r) {
        made.rows[r] = static_cast<uint16_t>(runs.size());
    }
    if (allLevel) {
        return nullptr;
    }
    // Each row's runs add up to its width, so alike bytes are alike rows.
    if (before && before->runs == runs) {
        return before;
    }
    return std::make_shared<const FrameTile>(made);
}

void paintTile(Colour* pixels, const Backdrop& level, int band, int column, const FrameTile* tile) {
    const TileBox box = boxOf(band, column);
    std::array<Colour, kTileWidth> scratch;
    auto rowAt = [&](int y) {
        return pixels + static_cast<size_t>(box.y0 + y) * kPlayfieldPixelsW + box.x0;
    };
    auto levelAt = [&](int y) {
        return clearedRow(level, box.y0 + y, box.x0, box.width, scratch.data());
    };
    if (tile == nullptr) {
        for (int y = 0; y < box.height; ++y) {
            std::copy_n(levelAt(y), box.width, rowAt(y));
        }
        return;
    }
    const uint8_t* p = tile->runs.data();
    int y = 0;
    int x = 0;
    const Colour* levelRow = levelAt(0);
    while (y < box.height) {
        const uint64_t token = readNumber(p);
        const bool colour = (token & 1) != 0;
        const Colour c = colour ? static_cast<Colour>(readNumber(p)) : kBlack;
        // A run goes on across the tile's rows.
        for (uint64_t left = (token >> 1) + 1; left > 0;) {
            const int n = static_cast<int>(std::min<uint64_t>(left, box.width - x));
            if (colour) {
                std::fill_n(rowAt(y) + x, n, c);
            } else {
                std::copy_n(levelRow + x, n, rowAt(y) + x);
            }
            x += n;
            left -= static_cast<uint64_t>(n);
            if (x == box.width) {
                x = 0;
                if (++y < box.height) {
                    levelRow = levelAt(y);
                }
            }
        }
    }
}

} // namespace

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
            if (base != nullptr && !marks.groupMarked(band, g)) {
                frame->groups_[at] = base->groups_[at];
                continue;
            }
            const FrameGroup* old = base != nullptr ? base->groups_[at].get() : nullptr;
            FrameGroup group;
            bool changed = false;
            bool any = false;
            for (int k = 0; k < kGroupTiles && g * kGroupTiles + k < kTilesAcross; ++k) {
                const int column = g * kGroupTiles + k;
                static const std::shared_ptr<const FrameTile> kNone;
                const std::shared_ptr<const FrameTile>& before =
                    old != nullptr ? old->tiles[static_cast<size_t>(k)] : kNone;
                const TileRows written = base != nullptr ? marks.rows(band, column) : kEveryRow;
                std::shared_ptr<const FrameTile> tile =
                    written == 0 ? before
                                 : codeTile(pixels, level.backdrop, band, column, before, written);
                changed |= tile != before;
                any |= tile != nullptr;
                group.tiles[static_cast<size_t>(k)] = std::move(tile);
            }
            if (base != nullptr && !changed) {
                frame->groups_[at] = base->groups_[at];
            } else if (any) {
                frame->groups_[at] = std::make_shared<const FrameGroup>(std::move(group));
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
            const bool marked = marks.groupMarked(band, g);
            if (now != nullptr && mine == theirs && !marked) {
                continue;
            }
            for (int k = 0; k < kGroupTiles && g * kGroupTiles + k < kTilesAcross; ++k) {
                const int column = g * kGroupTiles + k;
                const auto i = static_cast<size_t>(k);
                const FrameTile* tile = mine != nullptr ? mine->tiles[i].get() : nullptr;
                const FrameTile* was = theirs != nullptr ? theirs->tiles[i].get() : nullptr;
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
    size_t n = sizeof(SurfaceFrame) + kBlockOverhead;
    for (size_t at = 0; at < groups_.size(); ++at) {
        const FrameGroup* mine = groups_[at].get();
        const FrameGroup* theirs = other != nullptr ? other->groups_[at].get() : nullptr;
        if (mine == nullptr || mine == theirs) {
            continue;
        }
        n += sizeof(FrameGroup) + kBlockOverhead;
        for (size_t k = 0; k < mine->tiles.size(); ++k) {
            const FrameTile* tile = mine->tiles[k].get();
            if (tile != nullptr && (theirs == nullptr || theirs->tiles[k].get() != tile)) {
                n += sizeof(FrameTile) + tile->runs.capacity() + 2 * kBlockOverhead;
            }
        }
    }
    return n;
}

} // namespace wh
