// How the game reads what PNG libraries read differently, the same over libpng and over the
// browser's stb: transparency that does not fit its picture, pixels that inflate past it or were
// packed by hand, text chunks, and where a save's chunk may lie.
#include "files/savefile.hpp"
#include "png/png.hpp"

#include "pngbytes.hpp"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wh::png {
namespace {

using testing::Bytes;
using testing::chunk;
using testing::deflated;
using testing::file;
using testing::header;

constexpr Colour rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Decoded decodeBytes(const Bytes& b) {
    return decode(std::span<const uint8_t>(b));
}

// Deflate's bits, first bit lowest; Huffman codes go in highest bit first.
struct BitWriter {
    Bytes out;
    uint32_t pending = 0;
    int count = 0;

    void put(uint32_t value, int bits) {
        pending |= value << count;
        count += bits;
        for (; count >= 8; count -= 8, pending >>= 8) {
            out.push_back(static_cast<uint8_t>(pending));
        }
    }
    void code(std::pair<uint32_t, int> c) {
        for (int i = c.second - 1; i >= 0; --i) {
            put((c.first >> i) & 1u, 1);
        }
    }
    Bytes finish() {
        if (count > 0) {
            out.push_back(static_cast<uint8_t>(pending));
        }
        return out;
    }
};

// Each symbol's canonical Huffman code for these code lengths (0: no code).
std::map<int, std::pair<uint32_t, int>> canonical(const std::vector<int>& lengths) {
    std::map<int, std::pair<uint32_t, int>> codes;
    uint32_t next = 0;
    for (int bits = 1; bits <= 15; ++bits) {
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == bits) {
                codes[static_cast<int>(s)] = {next++, bits};
            }
        }
        next <<= 1;
    }
    return codes;
}

// A zlib stream of one final dynamic deflate block holding `raw` as literals, under a literal and
// length code of these code lengths and one distance code: what a hand-written encoder may make.
Bytes dynamicBlock(const Bytes& raw, const std::vector<int>& lengthCode) {
    constexpr int kEndOfBlock = 256;
    BitWriter w;
    w.put(1, 1); // the final block
    w.put(2, 2); // dynamic codes
    w.put(static_cast<uint32_t>(lengthCode.size() - 257), 5);
    w.put(0, 5);      // one distance code
    w.put(19 - 4, 4); // every code-length code length is given
    // Code lengths 0 to 15 are written plainly with 4 bits each; 16, 17 and 18 are not used.
    const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int symbol : kOrder) {
        w.put(symbol < 16 ? 4 : 0, 3);
    }
    const auto lengthsCode = canonical(std::vector<int>(16, 4));
    for (int length : lengthCode) {
        w.code(lengthsCode.at(length));
    }
    w.code(lengthsCode.at(1)); // the distance code: one code of one bit
    const auto literals = canonical(lengthCode);
    for (uint8_t byte : raw) {
        w.code(literals.at(byte));
    }
    w.code(literals.at(kEndOfBlock));
    Bytes z = {0x78, 0x01};
    const Bytes body = w.finish();
    z.insert(z.end(), body.begin(), body.end());
    const auto sum = static_cast<uint32_t>(
        adler32(adler32(0, nullptr, 0), raw.data(), static_cast<uInt>(raw.size())));
    for (int shift = 24; shift >= 0; shift -= 8) {
        z.push_back(static_cast<uint8_t>(sum >> shift));
    }
    return z;
}

// Where libpng and stb part ways, the game reads a file one way whichever codec does the work:
// a palette longer than the depth can index is cut to what it can, and transparency that does
// not fit the picture names nothing transparent.
TEST(PngReading, TransparencyThatDoesNotFitThePictureIsPassedOver) {
    const Bytes threeEntries = {0, 0, 0, 255, 255, 255, 9, 9, 9};
    const Bytes oneBitRow = {0, 0b01000000}; // two pixels: entry 0, entry 1
    const auto palette1 = [&](const Bytes& trns) {
        return file({header(2, 1, 1, 3), chunk("PLTE", threeEntries), chunk("tRNS", trns),
                     chunk("IDAT", deflated(oneBitRow)), chunk("IEND", {})});
    };
    const auto grey = [](int depth, const Bytes& row, const Bytes& trns) {
        return file({header(2, 1, depth, 0), chunk("tRNS", trns), chunk("IDAT", deflated(row)),
                     chunk("IEND", {})});
    };
    const Colour black = rgb(0, 0, 0);
    const Colour white = rgb(255, 255, 255);
    const struct {
        const char* what;
        Bytes png;
        std::vector<Colour> want;
        Bytes alpha; // empty: no transparency kept
    } kCases[] = {
        {"a 1-bit palette of 3 entries with 3 opacities: the third is past what 1 bit indexes",
         palette1({0, 0, 0}),
         {black, white},
         {}},
        {"a 1-bit palette of 3 entries with 2 opacities",
         palette1({0, 77}),
         {black, white},
         {0, 77}},
        {"an empty tRNS on a palette", palette1({}), {black, white}, {}},
        {"a 1-bit grey key of 3, which no 1-bit pixel can be",
         grey(1, {0, 0b11000000}, {0, 3}),
         {white, white},
         {}},
        {"a 2-bit grey key in range",
         grey(2, {0, 0b10010000}, {0, 2}),
         {rgb(170, 170, 170), rgb(85, 85, 85)},
         {0, 255}},
        {"a 16-bit grey key is matched on all 16 bits",
         grey(16, {0, 0x12, 0x34, 0x12, 0x99}, {0x12, 0x34}),
         {rgb(0x12, 0x12, 0x12), rgb(0x12, 0x12, 0x12)},
         {0, 255}},
        {"an 8-bit RGB key with a red of 256",
         file({header(1, 1, 8, 2), chunk("tRNS", {1, 0, 0, 2, 0, 3}),
               chunk("IDAT", deflated({0, 0, 2, 3})), chunk("IEND", {})}),
         {rgb(0, 2, 3)},
         {}},
        {"a grey key after the pixels",
         file({header(2, 1, 8, 0), chunk("IDAT", deflated({0, 5, 6})), chunk("tRNS", {0, 5}),
               chunk("IEND", {})}),
         {rgb(5, 5, 5), rgb(6, 6, 6)},
         {}},
        {"an index past an 8-bit palette reads opaque black",
         file({header(2, 1, 8, 3), chunk("PLTE", threeEntries), chunk("tRNS", {50}),
               chunk("IDAT", deflated({0, 0, 200})), chunk("IEND", {})}),
         {black, black},
         {50, 255}},
    };
    for (const auto& c : kCases) {
        const Decoded d = decodeBytes(c.png);
        EXPECT_EQ(d.error, "") << c.what;
        EXPECT_EQ(d.picture.pixels, c.want) << c.what;
        EXPECT_EQ(d.picture.alpha, c.alpha) << c.what;
    }
}

// A 4 x 2 grey picture whose IDAT holds `zlib`.
Bytes greyOf(const Bytes& zlib) {
    return file({header(4, 2, 8, 0), chunk("IDAT", zlib), chunk("IEND", {})});
}

// The picture's two rows, then zeros up to `raw` bytes, deflated.
Bytes rowsThenZeros(size_t raw) {
    Bytes rows = {0, 10, 20, 30, 40, 0, 50, 60, 70, 80};
    rows.resize(raw, 0);
    return deflated(rows);
}

// The pixels are inflated once, within a little more than the picture holds, by one inflater
// for both codecs, and the stream must end where its checksum says: a small file cannot make a
// load inflate gigabytes.
TEST(PngReading, PixelsInflateOnlyAsFarAsThePictureNeeds) {
    const Bytes rows = {0, 10, 20, 30, 40, 0, 50, 60, 70, 80};
    std::vector<int> allLengthCodes(256, 9); // 288 length codes, where deflate uses 286
    allLengthCodes.resize(288, 6);
    const Bytes whole = rowsThenZeros(10);
    Bytes badSum = whole;
    badSum.back() ^= 1;
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5});
    Bytes wideWindow = whole;
    wideWindow[0] = 0x88; // a window of 2^16 bytes, which deflate has not
    wideWindow[1] = 0x1C;
    const struct {
        const char* what;
        Bytes png;
        const char* says; // empty: the picture decodes
    } kCases[] = {
        {"16 MB of pixels for a picture of 8", greyOf(rowsThenZeros(size_t{16} << 20)),
         "not one whole zlib stream of the picture's size"},
        {"two bytes past the rows, as some programs write", greyOf(rowsThenZeros(12)), ""},
        {"a quarter more and 64 KB past the rows", greyOf(rowsThenZeros(12 + 65536)), ""},
        {"rows that end early", greyOf(rowsThenZeros(7)), "end early: 7 of 10 bytes"},
        {"a wrong checksum", greyOf(badSum), "not one whole zlib stream"},
        {"bytes after the stream", greyOf(trailing), "not one whole zlib stream"},
        {"no checksum", greyOf(Bytes(whole.begin(), whole.end() - 4)), "not one whole zlib stream"},
        {"a window larger than deflate's", greyOf(wideWindow), "not a zlib stream PNG allows"},
        {"a literal code of 288 codes", greyOf(dynamicBlock(rows, allLengthCodes)), ""},
        {"a literal code that leaves codes unused",
         greyOf(dynamicBlock(rows, std::vector<int>(257, 9))), ""},
    };
    for (const auto& c : kCases) {
        const Decoded d = decodeBytes(c.png);
        if (std::string_view(c.says).empty()) {
            EXPECT_EQ(d.error, "") << c.what;
            EXPECT_EQ(d.picture.pixels[4], rgb(50, 50, 50)) << c.what; // the second row begins
        } else {
            EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
            EXPECT_TRUE(d.picture.pixels.empty()) << c.what;
        }
    }
}

// Text chunks, compressed or not, are passed over unread, however many there are: the world's
// chunk after them still comes back.
TEST(PngReading, ManyTextChunksAreNeverReadAndHideNoChunk) {
    Bytes text = bytesOf(std::string_view("Comment\0\0", 9));
    const Bytes words = deflated(Bytes(4096, ' '));
    text.insert(text.end(), words.begin(), words.end());
    std::vector<Bytes> parts = {header(1, 1, 8, 0)};
    for (int i = 0; i < 1200; ++i) {
        parts.push_back(chunk(i % 2 == 0 ? "zTXt" : "tEXt", text));
    }
    parts.push_back(chunk("whSv", bytesOf("world")));
    parts.push_back(chunk("IDAT", deflated({0, 5})));
    parts.push_back(chunk("IEND", {}));
    const Decoded d = decodeBytes(file(parts));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.picture.chunks, (std::vector<Chunk>{{"whSv", bytesOf("world")}}));
}

// Telling a save from a plain picture asks the same of a file as loading it does: the world's
// chunk anywhere before IEND, before or after the pixels.
TEST(PngReading, ASaveIsToldApartWhereverItsChunkLies) {
    const Bytes head = header(1, 1, 8, 0);
    const Bytes idat = chunk("IDAT", deflated({0, 5}));
    const Bytes world = chunk("whSv", bytesOf("world"));
    const Bytes end = chunk("IEND", {});
    const struct {
        const char* what;
        Bytes png;
        bool save;
    } kCases[] = {
        {"before the pixels", file({head, world, idat, end}), true},
        {"after the pixels", file({head, idat, world, end}), true},
        {"after two IDAT chunks and a text chunk",
         file({head, chunk("IDAT", {}), idat, chunk("tEXt", bytesOf("a\0b")), world, end}), true},
        {"no world", file({head, idat, end}), false},
        {"the name only inside another chunk",
         file({head, chunk("tEXt", bytesOf("whSv")), idat, end}), false},
        {"after IEND", file({head, idat, end, world}), false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(files::hasSaveChunk(c.png), c.save) << c.what;
        const Decoded d = decodeBytes(c.png);
        ASSERT_EQ(d.error, "") << c.what;
        EXPECT_EQ(!d.picture.chunks.empty(), c.save) << c.what;
    }
}

} // namespace
} // namespace wh::png
