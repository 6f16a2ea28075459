// Fuzz target for the PNG codecs, built once over libpng, with the stb codec (the browser's)
// beside it, and once over stb alone: any bytes as a file, and edits of small well-made files of
// every kind the game writes or other programs save, their CRCs and zlib checksums made right
// again so each edit reaches the header, the palette, the transparency and the compressed pixels.
// A file is decoded within small limits or refused with a reason and nothing else; a decoded
// picture is whole and writes and reads back to itself; with both codecs, both accept or both
// refuse, and what they accept is the same picture. A crash, a sanitizer's report, an escaped
// exception or a difference is a fault.
#include "png/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#ifdef WRECKHAUL_PNG_COMPARE
// The stb codec's copy built beside libpng's (wreckhaul_png_stb_beside).
namespace wh::png::stb {
Decoded decode(std::span<const uint8_t> bytes, const Limits& limits);
} // namespace wh::png::stb
#endif

namespace {

using wh::png::Chunk;
using wh::png::Colour;
using Bytes = std::vector<uint8_t>;

constexpr size_t kEditBytes = 4; // an edit: where (2 bytes), how, and the value

void fail() {
    std::abort();
}

void storeBigEndian(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

uint32_t bigEndian(const Bytes& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

Bytes chunk(const char* type, const Bytes& data) {
    Bytes out(12 + data.size());
    storeBigEndian(out.data(), static_cast<uint32_t>(data.size()));
    for (int i = 0; i < 4; ++i) {
        out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(type[i]);
    }
    std::copy(data.begin(), data.end(), out.begin() + 8);
    storeBigEndian(
        out.data() + 8 + data.size(),
        static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(4 + data.size()))));
    return out;
}

Bytes deflated(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
        fail();
    }
    out.resize(size);
    return out;
}

// A file of another program's kind: grey, grey with alpha, RGBA, 16 bits, a small palette with
// transparency, interlaced; the rows as given (each with its filter byte).
Bytes foreign(uint32_t width, uint32_t height, int depth, int type, int interlace,
              const Bytes& rows, const Bytes& palette = {}, const Bytes& alpha = {}) {
    Bytes h(13, 0);
    storeBigEndian(h.data(), width);
    storeBigEndian(h.data() + 4, height);
    h[8] = static_cast<uint8_t>(depth);
    h[9] = static_cast<uint8_t>(type);
    h[12] = static_cast<uint8_t>(interlace);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Bytes& c : {chunk("IHDR", h), palette.empty() ? Bytes{} : chunk("PLTE", palette),
                           alpha.empty() ? Bytes{} : chunk("tRNS", alpha), chunk("whSv", {1, 2, 3}),
                           chunk("IDAT", deflated(rows)), chunk("IEND", {})}) {
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

const std::vector<Bytes>& seeds() {
    static const std::vector<Bytes> s = [] {
        std::vector<Colour> colours;
        for (int i = 0; i < 7 * 5; ++i) {
            colours.push_back(i * 0x050709 + 0x102030);
        }
        Bytes indices(9 * 4);
        for (size_t i = 0; i < indices.size(); ++i) {
            indices[i] = static_cast<uint8_t>(i * 5 % 3);
        }
        const std::vector<Colour> palette = {0, 0x0000FF, 0x00FF00};
        const std::vector<Chunk> chunks = {{"whSv", {9, 8, 7, 6}}, {"abCd", {}}};
        return std::vector<Bytes>{
            wh::png::encodeRgb(colours, 7, 5, chunks).bytes,
            wh::png::encodeIndexed(indices, 9, 4, palette, chunks).bytes,
            foreign(3, 2, 8, 0, 0, {0, 1, 2, 3, 1, 4, 5, 6}),
            foreign(2, 2, 8, 4, 0, {0, 10, 0, 20, 255, 2, 30, 128, 40, 9}),
            foreign(2, 1, 8, 6, 0, {0, 1, 2, 3, 0, 4, 5, 6, 255}),
            foreign(2, 1, 16, 2, 0, {0, 0x12, 0xFF, 0x34, 0, 0xAB, 1, 1, 2, 3, 4, 5, 6}),
            foreign(4, 2, 2, 3, 0, {0, 0b00011011, 1, 0b11100100}, {0, 0, 0, 255, 0, 0, 0, 0, 255},
                    {0, 128}),
            foreign(3, 3, 8, 0, 1, Bytes(16, 7)),
            foreign(2, 2, 1, 0, 0, {0, 0x80, 0, 0x40}, {}, {0, 1}),
        };
    }();
    return s;
}

// The zlib checksum at the end of the first IDAT made right again after an edit of the pixels,
// when they still inflate to a stream's end with exactly its checksum after it.
void fixAdler(Bytes& b) {
    size_t at = 8;
    while (at + 12 <= b.size() && bigEndian(b, at) <= b.size() - at - 12) {
        const size_t length = bigEndian(b, at);
        if (std::equal(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 8), "IDAT") &&
            length > 6) {
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
                fail();
            }
            Bytes out(1 << 16);
            z.next_in = b.data() + at + 10;
            z.avail_in = static_cast<uInt>(length - 2);
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            const int r = inflate(&z, Z_FINISH);
            if (r == Z_STREAM_END && z.avail_in == 4) {
                storeBigEndian(
                    b.data() + at + 8 + length - 4,
                    static_cast<uint32_t>(adler32(1, out.data(), static_cast<uInt>(z.total_out))));
            }
            inflateEnd(&z);
            return;
        }
        at += 12 + length;
    }
}

// Every chunk's CRC made right again after an edit.
void fixCrcs(Bytes& b) {
    size_t at = 8;
    while (at + 12 <= b.size() && bigEndian(b, at) <= b.size() - at - 12) {
        const size_t length = bigEndian(b, at);
        storeBigEndian(
            b.data() + at + 8 + length,
            static_cast<uint32_t>(crc32(0, b.data() + at + 4, static_cast<uInt>(4 + length))));
        at += 12 + length;
    }
}

// Both codecs read the file alike: both refuse it, or both make the same picture of it.
void compare(const Bytes& file, const wh::png::Limits& limits, const wh::png::Decoded& d) {
#ifdef WRECKHAUL_PNG_COMPARE
    const wh::png::Decoded o = wh::png::stb::decode(file, limits);
    const bool same =
        d.error.empty() == o.error.empty() &&
        (!d.error.empty() ||
         (d.picture.width == o.picture.width && d.picture.height == o.picture.height &&
          d.picture.pixels == o.picture.pixels && d.picture.alpha == o.picture.alpha &&
          d.picture.chunks == o.picture.chunks));
    if (!same) {
        std::fprintf(stderr, "the codecs differ: libpng '%s', stb '%s'\n", d.error.c_str(),
                     o.error.c_str());
        fail();
    }
#else
    (void)file;
    (void)limits;
    (void)d;
#endif
}

void check(const Bytes& file) {
    const wh::png::Limits limits{64, 64, 2048};
    const wh::png::Decoded d = wh::png::decode(file, limits);
    compare(file, limits, d);
    if (!d.error.empty()) {
        if (!d.picture.pixels.empty() || !d.picture.chunks.empty()) {
            fail(); // a refusal gives nothing but its reason
        }
        return;
    }
    const wh::png::Picture& p = d.picture;
    if (p.width < 1 || p.height < 1 || p.width > limits.maxWidth || p.height > limits.maxHeight ||
        p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) ||
        (!p.alpha.empty() && p.alpha.size() != p.pixels.size())) {
        fail();
    }
    // What was read writes and reads back to itself: the pixels and the private chunks (those
    // with the reserved bit clear, which are all a writer may make).
    std::vector<Chunk> chunks;
    for (const Chunk& c : p.chunks) {
        if (c.type.size() != 4) {
            fail();
        }
        if (c.type[2] >= 'A' && c.type[2] <= 'Z') {
            chunks.push_back(c);
        }
    }
    const wh::png::Encoded again = wh::png::encodeRgb(p.pixels, p.width, p.height, chunks);
    if (!again.error.empty()) {
        fail();
    }
    const wh::png::Decoded back = wh::png::decode(again.bytes, limits);
    if (!back.error.empty() || back.picture.pixels != p.pixels || back.picture.chunks != chunks) {
        fail();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says what the rest is: one time in eight the file itself, else edits of a
    // seed file, whose CRCs are then made right again but one time in eight (and the pixels'
    // checksum but two times in eight).
    const int mode = data[0] % 8;
    if (mode == 7) {
        check(Bytes(data + 1, data + size));
        return 0;
    }
    Bytes file = seeds()[static_cast<size_t>(data[0] / 8) % seeds().size()];
    for (size_t i = 1; i + kEditBytes <= size; i += kEditBytes) {
        const size_t at = 8 + (size_t{data[i]} << 8 | data[i + 1]) % (file.size() - 8);
        const uint8_t how = data[i + 2];
        const uint8_t value = data[i + 3];
        switch (how % 4) {
        case 0:
            file[at] ^= value;
            break;
        case 1:
            file[at] = value;
            break;
        case 2:
            file.resize(at); // cut short
            break;
        default:
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), value);
            break;
        }
        if (file.size() <= 8) {
            break;
        }
    }
    if (mode != 6) {
        if (mode != 5) {
            fixAdler(file);
        }
        fixCrcs(file);
    }
    check(file);
    return 0;
}
