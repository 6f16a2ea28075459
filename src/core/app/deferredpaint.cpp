// Holding big shapes back and painting them latest first, each pixel once: a bit per pixel
// remembers what a later shape already took, and an earlier shape fills only what is left.
#include "app/deferredpaint.hpp"

#include "app/surfacesize.hpp"
#include "app/tilemarks.hpp"

#include <algorithm>
#include <bit>

namespace wh {

namespace {

constexpr int64_t kSurfaceArea = int64_t{kPlayfieldPixelsW} * kPlayfieldPixelsH;

// Reads pay for looking through the held shapes; once they have looked at more shapes than this
// share of the pixels the shapes would paint (a look costs some tens of pixel writes), painting
// them and reading pixels is the cheaper way on.
constexpr int64_t kPixelsPerLook = 32;
constexpr int64_t kFreeLooks = 4096;

// Painting latest first pays for its bookkeeping only where shapes lie many deep; held shapes
// whose boxes add up to less than this many times the box around them all are painted in order.
constexpr int64_t kDeepOverdraw = 6;

// A tile of the surface (app/tilemarks.hpp) is a word of bits on each of its rows.
constexpr int64_t kWordBits = kTileWidth;
constexpr int64_t kWordsPerRow = kTilesAcross;
constexpr int64_t kTileRows = kTileHeight;
static_assert(kWordBits == 64);

// Pixels of the surface in a tile; the last column and row of tiles are cut short by its edges.
int32_t tileArea(int64_t tx, int64_t ty) {
    const int64_t w = std::min(kWordBits, kPlayfieldPixelsW - tx * kWordBits);
    const int64_t h = std::min(kTileRows, kPlayfieldPixelsH - ty * kTileRows);
    return static_cast<int32_t>(w * h);
}

} // namespace

void DeferredPaint::coverAll(Colour colour) {
    clear();
    cover_ = colour;
    heldArea_ = kSurfaceArea;
}

void DeferredPaint::add(const Shape& shape, Colour colour) {
    if (shapes_.empty()) {
        top_ = shape.firstRow;
        bottom_ = shape.lastRow;
        left_ = shape.firstColumn;
        right_ = shape.lastColumn;
    } else {
        top_ = std::min(top_, shape.firstRow);
        bottom_ = std::max(bottom_, shape.lastRow);
        left_ = std::min(left_, shape.firstColumn);
        right_ = std::max(right_, shape.lastColumn);
    }
    heldArea_ += shape.boxArea();
    shapes_.push_back({shape, colour});
}

bool DeferredPaint::overlaps(const Shape& shape) const {
    if (cover_) {
        return true;
    }
    return !shapes_.empty() && shape.firstRow <= bottom_ && shape.lastRow >= top_ &&
           shape.firstColumn <= right_ && shape.lastColumn >= left_;
}

std::optional<Colour> DeferredPaint::colourAt(int64_t x, int64_t y) {
    if (y >= top_ && y <= bottom_ && x >= left_ && x <= right_) {
        for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
            ++readCost_;
            if (it->shape.covers(x, y)) {
                return it->colour;
            }
        }
    }
    return cover_;
}

bool DeferredPaint::readsOutweighPaint() const {
    return readCost_ > heldArea_ / kPixelsPerLook + kFreeLooks;
}

bool DeferredPaint::hidden(const Shape& shape) const {
    for (int64_t ty = shape.firstRow / kTileRows; ty <= shape.lastRow / kTileRows; ++ty) {
        if (tileStamp_[static_cast<size_t>(ty)] != stamp_) {
            return false; // nothing taken in these rows yet
        }
        const int32_t* tiles = tileTaken_.data() + ty * kWordsPerRow;
        for (int64_t tx = shape.firstColumn / kWordBits; tx <= shape.lastColumn / kWordBits; ++tx) {
            if (tiles[tx] != tileArea(tx, ty)) {
                return false;
            }
        }
    }
    return true;
}

void DeferredPaint::paintUntaken(Surface& surface, int64_t j, int64_t x0, int64_t x1,
                                 Colour colour) {
    uint64_t* bits = taken_.data() + j * kWordsPerRow;
    int32_t* tiles = tileTaken_.data() + (j / kTileRows) * kWordsPerRow;
    // Rows and tiles are cleared when first touched in a painting, not all of them each time.
    if (rowStamp_[static_cast<size_t>(j)] != stamp_) {
        rowStamp_[static_cast<size_t>(j)] = stamp_;
        std::fill(bits, bits + kWordsPerRow, uint64_t{0});
        rowTaken_[static_cast<size_t>(j)] = 0;
    }
    if (tileStamp_[static_cast<size_t>(j / kTileRows)] != stamp_) {
        tileStamp_[static_cast<size_t>(j / kTileRows)] = stamp_;
        std::fill(tiles, tiles + kWordsPerRow, 0);
    }
    // Untaken runs are gathered across word boundaries, so a long one is one fill.
    int64_t runFirst = 0;
    int64_t runEnd = -1; // one past the run's last column; -1: no run open
    for (int64_t w = x0 / kWordBits; w <= x1 / kWordBits; ++w) {
        uint64_t range = ~uint64_t{0};
        if (w == x0 / kWordBits) {
            range &= ~uint64_t{0} << (x0 % kWordBits);
        }
        if (w == x1 / kWordBits) {
            range &= ~uint64_t{0} >> (kWordBits - 1 - x1 % kWordBits);
        }
        uint64_t free = range & ~bits[w];
        if (free == 0) {
            continue;
        }
        bits[w] |= free;
        const int64_t base = w * kWordBits;
        int32_t count = 0;
        while (free != 0) {
            const int start = std::countr_zero(free);
            const int length = std::countr_one(free >> start);
            count += length;
            if (base + start != runEnd) {
                if (runEnd >= 0) {
                    surface.fill(j, runFirst, runEnd - 1, colour);
                }
                runFirst = base + start;
            }
            runEnd = base + start + length;
            free = start + length >= kWordBits ? 0 : free & (~uint64_t{0} << (start + length));
        }
        tiles[w] += count;
        rowTaken_[static_cast<size_t>(j)] += count;
    }
    if (runEnd >= 0) {
        surface.fill(j, runFirst, runEnd - 1, colour);
    }
}

void DeferredPaint::paintInto(Surface& surface) {
    if (idle()) {
        return;
    }
    const int64_t boxAround = (bottom_ - top_ + 1) * (right_ - left_ + 1);
    if (!cover_ && heldArea_ < kDeepOverdraw * boxAround) {
        for (const Held& h : shapes_) {
            h.shape.forEachSpan(
                [&](int64_t j, int64_t x0, int64_t x1) { surface.fill(j, x0, x1, h.colour); });
        }
        clear();
        return;
    }
    if (taken_.empty()) {
        taken_.resize(static_cast<size_t>(kWordsPerRow * kPlayfieldPixelsH));
        rowTaken_.resize(kPlayfieldPixelsH);
        rowStamp_.resize(kPlayfieldPixelsH);
        tileTaken_.resize(static_cast<size_t>(kWordsPerRow * kTilesDown));
        tileStamp_.resize(static_cast<size_t>(kTilesDown));
    }
    if (++stamp_ == 0) {
        // Every stamp has been used: start again from rows that all look stale.
        std::fill(rowStamp_.begin(), rowStamp_.end(), 0);
        std::fill(tileStamp_.begin(), tileStamp_.end(), 0);
        stamp_ = 1;
    }
    int64_t wholeRows = 0;
    for (auto it = shapes_.rbegin(); it != shapes_.rend() && wholeRows < kPlayfieldPixelsH; ++it) {
        if (hidden(it->shape)) {
            continue;
        }
        it->shape.forEachSpan([&](int64_t j, int64_t x0, int64_t x1) {
            const auto row = static_cast<size_t>(j);
            if (rowStamp_[row] != stamp_ || rowTaken_[row] < kPlayfieldPixelsW) {
                paintUntaken(surface, j, x0, x1, it->colour);
                wholeRows += rowTaken_[row] == kPlayfieldPixelsW ? 1 : 0;
            }
        });
    }
    if (cover_) {
        for (int64_t j = 0; j < kPlayfieldPixelsH; ++j) {
            const auto row = static_cast<size_t>(j);
            if (rowStamp_[row] != stamp_ || rowTaken_[row] < kPlayfieldPixelsW) {
                paintUntaken(surface, j, 0, kPlayfieldPixelsW - 1, *cover_);
            }
        }
    }
    clear();
}

void DeferredPaint::clear() {
    shapes_.clear();
    cover_.reset();
    top_ = 0;
    bottom_ = -1;
    left_ = 0;
    right_ = -1;
    heldArea_ = 0;
    readCost_ = 0;
}

} // namespace wh
