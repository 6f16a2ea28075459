// Writing runs: a run open at the end of a piece stays open for the next one.
#include "app/pixelruns.hpp"

#include <cstring>

namespace wh {

namespace {

// Pixels compared at once while a run goes on: one cache line of colour values.
constexpr size_t kRunBlock = 16;

// How far from `i` the pixels stay equal to `c`, a block at a time through long runs (the sky,
// the black beyond the level), then pixel by pixel.
size_t sameAs(const Colour* p, size_t i, size_t n, Colour c) {
    while (n - i >= kRunBlock) {
        bool same = true;
        for (size_t k = 0; k < kRunBlock; ++k) {
            same &= p[i + k] == c;
        }
        if (!same) {
            break;
        }
        i += kRunBlock;
    }
    while (i < n && p[i] == c) {
        ++i;
    }
    return i;
}

// The same against the level, pixel for pixel: memcmp compares a block in a few vector
// instructions.
size_t asLevel(const Colour* p, const Colour* level, size_t i, size_t n) {
    while (n - i >= kRunBlock && std::memcmp(p + i, level + i, kRunBlock * sizeof(Colour)) == 0) {
        i += kRunBlock;
    }
    while (i < n && p[i] == level[i]) {
        ++i;
    }
    return i;
}

} // namespace

void ColourRuns::add(const Colour* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        if (length_ == 0 || p[i] != colour_) {
            finish();
            colour_ = p[i];
        }
        const size_t j = sameAs(p, i, n, colour_);
        length_ += j - i;
        i = j;
    }
}

void ColourRuns::finish() {
    if (length_ > 0) {
        appendNumber(out_, length_ - 1);
        appendNumber(out_, static_cast<uint32_t>(colour_));
        length_ = 0;
    }
}

void RunsAgainstLevel::add(const Colour* p, const Colour* level, size_t n) {
    size_t i = 0;
    while (i < n) {
        const bool same = p[i] == level[i];
        if (same) {
            if (open_ != Open::level) {
                finish();
                open_ = Open::level;
            }
            const size_t j = asLevel(p, level, i, n);
            length_ += j - i;
            i = j;
            continue;
        }
        if (open_ != Open::colour || p[i] != colour_) {
            finish();
            open_ = Open::colour;
            colour_ = p[i];
        }
        size_t j = i + 1;
        while (j < n && p[j] == colour_ && p[j] != level[j]) {
            ++j;
        }
        length_ += j - i;
        i = j;
    }
}

void RunsAgainstLevel::finish() {
    if (open_ == Open::none) {
        return;
    }
    if (open_ == Open::level) {
        appendNumber(out_, (length_ - 1) << 1);
    } else {
        appendNumber(out_, ((length_ - 1) << 1) | 1);
        appendNumber(out_, static_cast<uint32_t>(colour_));
    }
    open_ = Open::none;
    length_ = 0;
}

} // namespace wh
