// Pixels as runs, the one way surfaces are written as bytes: runs of one colour, or runs where
// the pixels are as the level left them and runs of one colour where they are not. A save writes
// its whole surface this way, the session's memory each tile of it. The pixels come a piece at a
// time (a row, a tile's row) and runs go on across pieces, so the bytes do not depend on how the
// pixels were cut up.
#pragma once

#include "app/colour.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wh {

// A whole number in 7-bit groups, the lowest first, the top bit of each byte set when more
// follow: written at `out` (10 bytes at most), giving the byte after it.
inline uint8_t* putNumber(uint8_t* out, uint64_t v) {
    while (v >= 0x80) {
        *out++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *out++ = static_cast<uint8_t>(v);
    return out;
}

// The same number at the end of `out`, a byte at a time (quicker than through putNumber).
inline void appendNumber(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Runs of one colour: the run's length less one, then the colour.
class ColourRuns {
public:
    explicit ColourRuns(std::vector<uint8_t>& out) : out_(out) {}
    void add(const Colour* p, size_t n);
    // Writes the run still open; nothing more may be added.
    void finish();

private:
    std::vector<uint8_t>& out_;
    Colour colour_ = 0;
    size_t length_ = 0; // 0: no run open
};

// Runs where the pixels are as `level` has them, and runs of one colour where they are not: the
// length less one, doubled, plus 1 for a colour run, whose colour follows.
class RunsAgainstLevel {
public:
    explicit RunsAgainstLevel(std::vector<uint8_t>& out) : out_(out) {}
    void add(const Colour* p, const Colour* level, size_t n);
    void finish();

private:
    enum class Open : uint8_t { none, level, colour };

    std::vector<uint8_t>& out_;
    Open open_ = Open::none;
    Colour colour_ = 0;
    size_t length_ = 0;
};

} // namespace wh
