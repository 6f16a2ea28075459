// The one reading of a PNG file's structure that both codecs share: the signature, every chunk
// and its CRC, the header, the palette and transparency as the game settles them, the private
// chunks, the one bounded inflate of the pixels, and the clean stream a codec's library decodes.
// Neither library ever sees a text chunk, a colour profile or anything after the pixels, so a
// file means the same picture on the desktop and in the browser.
#pragma once

#include "png/png.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wh::png::chunks {

inline constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// IHDR's colour types.
inline constexpr int kTypeGrey = 0;
inline constexpr int kTypeRgb = 2;
inline constexpr int kTypePalette = 3;
inline constexpr int kTypeGreyAlpha = 4;
inline constexpr int kTypeRgba = 6;
inline constexpr int kAlphaBit = 4; // set in the colour types that carry an alpha channel

// The CRC of a chunk, over its type and data.
uint32_t crcOf(const uint8_t* bytes, size_t n);
// The Adler-32 checksum that ends a zlib stream, over the bytes it inflates to.
uint32_t adler32(const uint8_t* bytes, size_t n);

// One chunk appended whole: length, type, data, CRC.
void putChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t n);
// The IHDR chunk of a non-interlaced or interlaced picture, deflate and adaptive filtering.
void putHeader(std::vector<uint8_t>& out, uint32_t width, uint32_t height, int depth, int type,
               int interlace);

// What the walk over a file's chunks found: the header, the pieces the pixels need, the private
// chunks, or why the file is refused.
struct Walk {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    std::vector<uint8_t> header;  // IHDR's data
    std::vector<uint8_t> palette; // PLTE's data, at most 1 << depth entries
    std::vector<uint8_t> alpha;   // tRNS's data, when it fits the picture
    bool transparency = false;
    std::vector<uint8_t> pixels; // every IDAT's data, in order
    std::vector<Chunk> chunks;   // the private ancillary chunks, in file order
    std::string error;

    // Whether the picture says anything of opacity: an alpha channel or kept transparency.
    bool hasAlpha() const { return transparency || (type & kAlphaBit) != 0; }
};

// Every chunk from the signature to IEND, each CRC checked; nothing is inflated. The game's rules
// where libraries part ways: a palette longer than the depth can index is cut to 1 << depth
// entries; transparency is kept only when it fits the picture (before the pixels, one entry at
// most per kept palette entry, grey and RGB keys of the depth's own range), else passed over.
Walk walk(std::span<const uint8_t> bytes);

// The bytes the rows inflate to: each row of each interlacing pass with its filter byte.
uint64_t rawBytes(const Walk& w);

// The stream a codec's library is given, in `stream`: the header, the palette padded to all that
// the depth can index (an index past the file's palette reads black), the kept transparency, and
// the rows exactly as the picture needs them, stored uncompressed in one IDAT, then IEND. The
// pixels are inflated once, here, for both codecs, into at most a little more than the picture
// holds (some programs write a few bytes past the rows); the reason when they are not a whole
// zlib stream within that bound, or end before the rows do. Throws std::bad_alloc.
std::string cleanStream(const Walk& w, std::vector<uint8_t>& stream);

} // namespace wh::png::chunks
