// Hand-made PNG files for what the game's encoders never write (other programs' picture kinds,
// transparency, damage): chunks with their CRCs, a header, deflated rows, a whole file.
#pragma once

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wh::testing {

using Bytes = std::vector<uint8_t>;

// Writes v into the four bytes at `at`, most significant first, as PNG stores every chunk length,
// size and CRC.
inline void storeBigEndian(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

// Reads back what storeBigEndian writes, so bytes 0, 0, 1, 2 give 258; b must hold four bytes from
// at.
inline uint32_t bigEndian(const Bytes& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

inline Bytes chunk(std::string_view type, const Bytes& data) {
    Bytes out(12 + data.size());
    storeBigEndian(out.data(), static_cast<uint32_t>(data.size()));
    std::copy(type.begin(), type.end(), out.begin() + 4);
    std::copy(data.begin(), data.end(), out.begin() + 8);
    // The CRC covers the type and data but not the length, so it starts at byte 4 and spans 4 +
    // data.size() bytes.
    const uLong crc =
        crc32(crc32(0, nullptr, 0), out.data() + 4, static_cast<uInt>(4 + data.size()));
    storeBigEndian(out.data() + 8 + data.size(), static_cast<uint32_t>(crc));
    return out;
}

// IHDR's 13 bytes: width, height, depth and colour type, then compression and filter left 0, and
// interlace last.
inline Bytes header(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0) {
    Bytes data(13, 0);
    storeBigEndian(data.data(), width);
    storeBigEndian(data.data() + 4, height);
    data[8] = static_cast<uint8_t>(depth);
    data[9] = static_cast<uint8_t>(colourType);
    data[12] = static_cast<uint8_t>(interlace);
    return chunk("IHDR", data);
}

inline Bytes deflated(const Bytes& raw) {
    // compressBound sizes the buffer for the worst case, and resize trims it to what compress
    // wrote: a whole zlib stream with header and Adler checksum.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    out.resize(size);
    return out;
}

inline Bytes file(const std::vector<Bytes>& chunks) {
    // The eight-byte PNG signature comes first; the chunks follow unchecked, in the order given.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Bytes& c : chunks) {
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

} // namespace wh::testing
