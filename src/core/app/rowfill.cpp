// Row fills in blocks of 64 bytes, which the compiler turns into vector stores. Only whole colour
// values are stored, so every build paints the same pixels.
#include "app/rowfill.hpp"

namespace wh {

namespace {

// Spans shorter than a block (a rock's dot) are filled pixel by pixel where they are.
constexpr int64_t kBlock = 16;

// Both take at least one block. The last block is laid flush with the span's end, over pixels
// the loop may already have done: filling twice, or masking twice, leaves the same colour.
void fillRow(Colour* p, Colour* end, Colour colour) {
    for (; end - p >= kBlock; p += kBlock) {
        for (int64_t i = 0; i < kBlock; ++i) {
            p[i] = colour;
        }
    }
    if (p != end) {
        for (int64_t i = -kBlock; i < 0; ++i) {
            end[i] = colour;
        }
    }
}

void maskRow(Colour* p, Colour* end, Colour mask) {
    for (; end - p >= kBlock; p += kBlock) {
        for (int64_t i = 0; i < kBlock; ++i) {
            p[i] &= mask;
        }
    }
    if (p != end) {
        for (int64_t i = -kBlock; i < 0; ++i) {
            end[i] &= mask;
        }
    }
}

} // namespace

void fillPixels(Colour* p, int64_t n, Colour colour) {
    if (n >= kBlock) {
        fillRow(p, p + n, colour);
        return;
    }
    for (Colour* end = p + n; p != end; ++p) {
        *p = colour;
    }
}

void maskPixels(Colour* p, int64_t n, Colour mask) {
    if (n >= kBlock) {
        maskRow(p, p + n, mask);
        return;
    }
    for (Colour* end = p + n; p != end; ++p) {
        *p &= mask;
    }
}

} // namespace wh
