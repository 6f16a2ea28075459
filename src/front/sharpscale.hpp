// The picture's way from 800 x 600 to its place in the window, worked out on the processor: each
// picture pixel enlarged by a whole factor, nearest pixel, then brought to the place's size by one
// bilinear step that only ever shrinks (see sharpFactor), so every pixel keeps a crisp edge at
// any size. Only the part of the place that a changed part of the picture reaches is worked out
// again. Plain arithmetic, no SDL.
#pragma once

#include "app/colour.hpp"
#include "front/viewfit.hpp"

#include <cstdint>
#include <vector>

namespace wh::front {

// How the place's pixels are laid out in memory: the picture's own r + 256 g + 65536 b words, or
// with red and blue the other way round (the order most windows show), alpha opaque either way.
enum class PixelOrder { asPicture, redHigh };

class SharpScale {
public:
    // The picture (kViewPixelsW x kViewPixelsH) to a place of w x h pixels.
    void setSize(int w, int h);
    int width() const { return x_.size(); }
    int height() const { return y_.size(); }

    // The place's pixels that read any picture pixel of `picture` (picture pixels), place pixels
    // from its top left; w or h 0 when none does.
    ViewRect reach(const ViewRect& picture) const;

    // Works out the place's rectangle `out` from `picture` (kViewPixelsW words a row) into `dst`,
    // which holds that rectangle's top-left pixel, `pitch` bytes from one row to the next.
    void scale(const Colour* picture, const ViewRect& out, uint32_t* dst, int pitch,
               PixelOrder order) const;

private:
    // One axis: every place pixel lies between two picture pixels, with the second's weight.
    struct Axis {
        std::vector<int16_t> first;
        std::vector<int16_t> second;  // first again where the weight is 0
        std::vector<uint16_t> weight; // of second, 0 to 255 of 256
        void build(int picture, int place, int factor);
        int size() const { return static_cast<int>(first.size()); }
        // The place's pixels [lo, hi) that read picture pixels [from, to).
        void reach(int from, int to, int& lo, int& hi) const;
    };
    Axis x_;
    Axis y_;
    mutable std::vector<uint32_t> scratch_; // two picture rows brought across, for scale()
};

} // namespace wh::front
