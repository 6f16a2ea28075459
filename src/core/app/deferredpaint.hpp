// Paint the playfield holds back: big copy-pen shapes kept as shapes until something needs the
// pixels, so a run of them writes each pixel once, in the colour the last of them gives it.
#pragma once

#include "app/colour.hpp"
#include "app/shape.hpp"
#include "app/surface.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace wh {

class DeferredPaint {
public:
    // Nothing held back: the surface's pixels are what immediate painting would have left.
    bool idle() const { return shapes_.empty() && !cover_; }
    // Everything held back is hidden under a shape that covers the whole surface.
    void coverAll(Colour colour);
    // Holds a shape back, painted over whatever was held back before it.
    void add(const Shape& shape, Colour colour);
    // Whether a shape could touch anything held back: outside that box it may be painted at once.
    bool overlaps(const Shape& shape) const;
    // The colour held back for pixel (x, y) on the surface, or nothing when the pixel below is
    // still the answer.
    std::optional<Colour> colourAt(int64_t x, int64_t y);
    // Whether reads have by now cost more than painting what is held back would.
    bool readsOutweighPaint() const;
    size_t size() const { return shapes_.size(); }
    // Paints what is held back into the surface and holds nothing any more.
    void paintInto(Surface& surface);
    // Forgets what is held back, for a surface painted over by other means.
    void clear();

private:
    struct Held {
        Shape shape;
        Colour colour;
    };

    // Paints the columns x0 to x1 of row j that no later shape took, and marks them taken.
    void paintUntaken(Surface& surface, int64_t j, int64_t x0, int64_t x1, Colour colour);
    // Whether every tile under the shape's box is taken: then it is hidden and costs no row.
    bool hidden(const Shape& shape) const;

    std::vector<Held> shapes_;    // oldest first
    std::optional<Colour> cover_; // a colour under all of shapes_ that fills the whole surface
    int64_t top_ = 0, bottom_ = -1, left_ = 0, right_ = -1; // box around shapes_
    int64_t heldArea_ = 0; // the shapes' box areas: what painting them at once would have cost
    int64_t readCost_ = 0; // shapes looked at by reads since the last painting

    // While painting, latest shape first: a bit per pixel already given its final colour, the
    // count of such pixels per row, and per tile of 16 rows by 64 columns (a word of bits).
    // A row's or a tile row's entries count only when its stamp is this painting's.
    std::vector<uint64_t> taken_;
    std::vector<int32_t> rowTaken_;
    std::vector<int32_t> tileTaken_;
    std::vector<uint32_t> rowStamp_;
    std::vector<uint32_t> tileStamp_;
    uint32_t stamp_ = 0;
};

} // namespace wh
