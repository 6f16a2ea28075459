// The view kept up to date (see viewchanges.hpp). View pixel (x, y) shows playfield pixel
// (x + ox, y + oy), the camera's placement in whole pixels, and the window's background off the
// playfield: the reading composeView makes, done here a tile at a time against the view as it
// stands, so that nothing is written where nothing changed. Then each tile row's runs of changed
// tiles become rectangles, a run under one of the tile row above with the same columns making
// that rectangle taller.
#include "frontkit/viewchanges.hpp"

#include "app/playfield.hpp"
#include "app/window.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace wh::frontkit {

namespace {

static_assert(kViewPixelsW % ViewChanges::kTileW == 0 && kViewPixelsH % ViewChanges::kTileH == 0,
              "the view is whole tiles");
constexpr int kTilesX = kViewPixelsW / ViewChanges::kTileW;
constexpr int kTilesY = kViewPixelsH / ViewChanges::kTileH;
constexpr size_t kTileRowBytes = ViewChanges::kTileW * sizeof(Colour);
constexpr size_t kRowBytes = kViewPixelsW * sizeof(Colour);

// One tile's row of the window's background.
constexpr std::array<Colour, ViewChanges::kTileW> kBackgroundTile = [] {
    std::array<Colour, ViewChanges::kTileW> t{};
    t.fill(kWindowBackground);
    return t;
}();

// True when the first `bytes` (whole tile rows) at a and b are alike. The C library's comparison
// is the quickest natively; WebAssembly's goes byte by byte, so there eight bytes are compared at
// a time, a tile's row at a time, with no way out inside one.
bool alike(const Colour* a, const Colour* b, size_t bytes) {
#ifdef __EMSCRIPTEN__
    for (size_t at = 0; at < bytes; at += kTileRowBytes) {
        uint64_t any = 0;
        for (size_t i = at; i < at + kTileRowBytes; i += sizeof(uint64_t)) {
            uint64_t x = 0;
            uint64_t y = 0;
            std::memcpy(&x, reinterpret_cast<const uint8_t*>(a) + i, sizeof x);
            std::memcpy(&y, reinterpret_cast<const uint8_t*>(b) + i, sizeof y);
            any |= x ^ y;
        }
        if (any != 0) {
            return false;
        }
    }
    return true;
#else
    return std::memcmp(a, b, bytes) == 0;
#endif
}

} // namespace

ViewChanges::ViewChanges()
    : view_(static_cast<size_t>(kViewPixelsW) * kViewPixelsH, kWindowBackground),
      changedTiles_(static_cast<size_t>(kTilesX) * kTilesY) {}

const std::vector<ViewRect>& ViewChanges::update(const Game& g) {
    changed_.clear();
    const Playfield& field = g.picground;
    if (known_ && field.revision() == revision_ && field.Left == left_ && field.Top == top_) {
        return changed_;
    }
    revision_ = field.revision();
    left_ = field.Left;
    top_ = field.Top;
    std::fill(changedTiles_.begin(), changedTiles_.end(), known_ ? 0 : 1);
    const int64_t ox = twipsToPixel(-static_cast<double>(g.picground.Left));
    const int64_t oy = twipsToPixel(-static_cast<double>(g.picground.Top));
    // The view's columns [lo, hi) lie over the playfield, on the rows that do.
    const int64_t lo = std::clamp<int64_t>(-ox, 0, kViewPixelsW);
    const int64_t hi = std::clamp<int64_t>(kPlayfieldPixelsW - ox, 0, kViewPixelsW);
    bool any = !known_;
    for (int y = 0; y < kViewPixelsH; ++y) {
        Colour* row = view_.data() + static_cast<size_t>(y) * kViewPixelsW;
        const int64_t py = y + oy;
        const bool onField = py >= 0 && py < kPlayfieldPixelsH && lo < hi;
        const Colour* field = onField ? g.picground.row(static_cast<int>(py)) : nullptr;
        // The playfield's pixel under view column x, for x in [lo, hi).
        const auto under = [&](int64_t x) { return field + (x + ox); };
        if (onField && lo == 0 && hi == kViewPixelsW && alike(under(0), row, kRowBytes)) {
            continue; // most rows of a frame are as they were
        }
        uint8_t* tiles = changedTiles_.data() + static_cast<size_t>(y / kTileH) * kTilesX;
        for (int tx = 0; tx < kTilesX; ++tx) {
            const int x0 = tx * kTileW;
            const int x1 = x0 + kTileW;
            Colour* at = row + x0;
            bool changed = false;
            if (onField && x0 >= lo && x1 <= hi) {
                if (!alike(under(x0), at, kTileRowBytes)) {
                    std::memcpy(at, under(x0), kTileRowBytes);
                    changed = true;
                }
            } else if (!onField || x1 <= lo || x0 >= hi) {
                if (!alike(kBackgroundTile.data(), at, kTileRowBytes)) {
                    std::memcpy(at, kBackgroundTile.data(), kTileRowBytes);
                    changed = true;
                }
            } else {
                // The playfield's left or right edge runs through this tile.
                for (int x = x0; x < x1; ++x) {
                    const Colour c = x >= lo && x < hi ? *under(x) : kWindowBackground;
                    if (row[x] != c) {
                        row[x] = c;
                        changed = true;
                    }
                }
            }
            if (changed) {
                tiles[tx] = 1;
                any = true;
            }
        }
    }
    known_ = true;
    if (!any) {
        return changed_;
    }
    for (int ty = 0; ty < kTilesY; ++ty) {
        const size_t rowFrom = changed_.size();
        const uint8_t* tiles = changedTiles_.data() + static_cast<size_t>(ty) * kTilesX;
        const int y = ty * kTileH;
        for (int tx = 0; tx < kTilesX;) {
            if (tiles[tx] == 0) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < kTilesX && tiles[end] != 0) {
                ++end;
            }
            const int x = tx * kTileW;
            const int w = (end - tx) * kTileW;
            // A rectangle reaching down to this tile row over the same columns grows into it.
            auto grows = std::find_if(
                changed_.begin(), changed_.begin() + static_cast<std::ptrdiff_t>(rowFrom),
                [&](const ViewRect& r) { return r.x == x && r.w == w && r.y + r.h == y; });
            if (grows != changed_.begin() + static_cast<std::ptrdiff_t>(rowFrom)) {
                grows->h += kTileH;
            } else {
                changed_.push_back({x, y, w, kTileH});
            }
            tx = end;
        }
    }
    return changed_;
}

} // namespace wh::frontkit
