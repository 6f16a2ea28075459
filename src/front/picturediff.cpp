// The picture's changes (see picturediff.hpp): rows compared whole first, since most rows of a
// frame are as they were, and a changed row tile by tile; then each tile row's runs of changed
// tiles, a run that continues one of the tile row above with the same columns making that
// rectangle taller.
#include "front/picturediff.hpp"

#include "app/window.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace wh::front {

namespace {

constexpr int kTilesX = (kViewPixelsW + PictureDiff::kTileW - 1) / PictureDiff::kTileW;
constexpr int kTilesY = (kViewPixelsH + PictureDiff::kTileH - 1) / PictureDiff::kTileH;
constexpr size_t kRowBytes = kViewPixelsW * sizeof(Colour);

} // namespace

PictureDiff::PictureDiff()
    : shown_(static_cast<size_t>(kViewPixelsW) * kViewPixelsH),
      changedTiles_(static_cast<size_t>(kTilesX) * kTilesY) {}

const std::vector<ViewRect>& PictureDiff::take(const Colour* picture) {
    changed_.clear();
    if (!known_) {
        std::memcpy(shown_.data(), picture, shown_.size() * sizeof(Colour));
        known_ = true;
        changed_.push_back({0, 0, kViewPixelsW, kViewPixelsH});
        return changed_;
    }
    std::fill(changedTiles_.begin(), changedTiles_.end(), 0);
    bool any = false;
    for (int y = 0; y < kViewPixelsH; ++y) {
        const Colour* now = picture + static_cast<size_t>(y) * kViewPixelsW;
        Colour* was = shown_.data() + static_cast<size_t>(y) * kViewPixelsW;
        if (std::memcmp(now, was, kRowBytes) == 0) {
            continue;
        }
        uint8_t* tiles = changedTiles_.data() + static_cast<size_t>(y / kTileH) * kTilesX;
        for (int tx = 0; tx < kTilesX; ++tx) {
            const int x = tx * kTileW;
            const auto bytes = static_cast<size_t>(std::min(kTileW, kViewPixelsW - x)) * 4;
            if (std::memcmp(now + x, was + x, bytes) != 0) {
                tiles[tx] = 1;
                any = true;
            }
        }
        std::memcpy(was, now, kRowBytes);
    }
    if (!any) {
        return changed_;
    }
    for (int ty = 0; ty < kTilesY; ++ty) {
        const size_t rowFrom = changed_.size();
        const uint8_t* tiles = changedTiles_.data() + static_cast<size_t>(ty) * kTilesX;
        const int y = ty * kTileH;
        const int h = std::min(kTileH, kViewPixelsH - y);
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
            const int w = std::min(end * kTileW, kViewPixelsW) - x;
            // A rectangle reaching down to this tile row over the same columns grows into it.
            auto grows = std::find_if(
                changed_.begin(), changed_.begin() + static_cast<std::ptrdiff_t>(rowFrom),
                [&](const ViewRect& r) { return r.x == x && r.w == w && r.y + r.h == y; });
            if (grows != changed_.begin() + static_cast<std::ptrdiff_t>(rowFrom)) {
                grows->h += h;
            } else {
                changed_.push_back({x, y, w, h});
            }
            tx = end;
        }
    }
    return changed_;
}

} // namespace wh::front
