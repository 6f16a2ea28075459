// What every PNG codec of the game agrees on, whichever library does the work: the checks of a
// picture to be written, the private chunk types, the size limit's message, colour values as
// bytes, and writing a file.
#pragma once

#include "png/png.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wh::png::rules {

// PNG's own bounds on a side (2^31 - 1).
inline constexpr int64_t kMaxSide = 0x7FFFFFFF;
inline constexpr size_t kMaxPalette = 256;
// The widest and tallest picture the game writes (libpng's own default limit).
inline constexpr int kMaxWrittenSide = 1000000;

// Why `given` pixels cannot be a width x height picture; empty when they can.
std::string checkShape(size_t given, int width, int height);
// Why a palette and its indices cannot be written; empty when they can.
std::string checkPalette(std::span<const uint8_t> indices, std::span<const Colour> palette);
// Why these chunks cannot go into a file: a type that is not private and ancillary, or too much
// data for one chunk; empty when they can.
std::string checkChunks(std::span<const Chunk> chunks);

// Four letters: ancillary and private (the first two lower case), the reserved bit clear (the
// third upper case), either case for the last (safe or unsafe to copy).
bool isPrivateType(std::string_view type);

// Why a width x height picture is past `limits`; empty when it is within them.
std::string checkLimits(int64_t width, int64_t height, const Limits& limits);

// An encoding that failed, or a decoding refused, for this reason.
Encoded failed(std::string why);
Decoded refused(std::string why);

// The pixels as three bytes each, red, green and blue, row by row.
std::vector<uint8_t> rgbBytes(std::span<const Colour> pixels);

// A colour value's red, green and blue bytes, in that order.
inline void storeRgb(Colour c, uint8_t* out) {
    const auto v = static_cast<uint32_t>(c);
    out[0] = static_cast<uint8_t>(v & 0xFFu);
    out[1] = static_cast<uint8_t>((v >> 8) & 0xFFu);
    out[2] = static_cast<uint8_t>((v >> 16) & 0xFFu);
}

inline Colour colourOf(const uint8_t* rgb) {
    return rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
}

} // namespace wh::png::rules
