// Row fills in blocks of 64 bytes, built for the widest vector stores the processor has and chosen
// once when the program starts. Only whole colour values are stored, so every build paints the
// same pixels.
#include "app/rowfill.hpp"

namespace wh {

namespace {

// Spans shorter than a block (a rock's dot) are filled pixel by pixel where they are.
constexpr int64_t kBlock = 16;

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define WH_ROW_FILL __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
#endif
#ifndef WH_ROW_FILL
#define WH_ROW_FILL
#endif

// Both take at least one block. The last block is laid flush with the span's end, over pixels
// the loop may already have done: filling twice, or masking twice, leaves the same colour.
WH_ROW_FILL void fillRow(Colour* p, Colour* end, Colour colour) {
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

WH_ROW_FILL void maskRow(Colour* p, Colour* end, Colour mask) {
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
