// The chunk walk, the bounded inflate and the clean stream both PNG codecs share (see chunks.hpp).
#include "png/chunks.hpp"

#include "png/rules.hpp"

// Third-party code, built as Debian ships it: stb_image's inflater (and its PNG reader, which the
// stb codec uses), nothing that reads files. Both codecs inflate the pixels with it: zlib, which
// libpng uses, refuses streams stb reads (a Huffman code that leaves codes unused, 288 length
// codes), and the browser has no zlib, so one inflater keeps one rule.
#define STB_IMAGE_IMPLEMENTATION
#include "png/stbconfig.hpp"

#include <algorithm>
#include <climits>
#include <memory>

namespace wh::png::chunks {

namespace {

constexpr size_t kChunkFrame = 12; // length, type, CRC
constexpr size_t kHeaderBytes = 13;
constexpr uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr uint8_t kCaseBit = 0x20; // set in a lower-case ASCII letter
constexpr int kSixteenBits = 16;

// Adler-32: sums modulo the largest prime below 2^16, folded every kAdlerRun bytes (the most that
// cannot overflow 32 bits).
constexpr uint32_t kAdlerBase = 65521;
constexpr size_t kAdlerRun = 5552;

// The zlib wrapper: two bytes before the deflate data, four (the Adler-32) after it.
constexpr size_t kZlibHead = 2;
constexpr size_t kZlibTail = 4;
constexpr uint8_t kZlibDeflate = 8;     // the compression method, CMF's low four bits
constexpr int kZlibLargestWindow = 7;   // CMF's high four bits: a window of 2^(8 + 7) bytes
constexpr uint8_t kZlibPresetDict = 32; // FLG's bit for a preset dictionary, which PNG forbids
constexpr unsigned kZlibHeadCheck = 31; // CMF * 256 + FLG is a multiple of this
// The wrapper of the clean stream: deflate, the largest window, no dictionary.
constexpr std::array<uint8_t, kZlibHead> kStoredHead = {0x78, 0x01};
constexpr size_t kStoredBlock = 0xFFFF; // the most a stored deflate block holds

// How much a stream may inflate to past the rows before it is refused: a quarter more, and a
// little besides for the smallest pictures.
constexpr uint64_t kExtraShare = 4;
constexpr uint64_t kExtraBytes = 65536;

constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? kCrcPolynomial ^ (c >> 1) : c >> 1;
        }
        t[n] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> kCrc = crcTable();

uint32_t bigEndian(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

bool isLetter(uint8_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Whether a colour type and bit depth make a picture PNG defines.
bool validDepth(int type, int depth) {
    switch (type) {
    case kTypeGrey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kTypePalette:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kTypeRgb:
    case kTypeGreyAlpha:
    case kTypeRgba:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

int channelsOf(int type) {
    switch (type) {
    case kTypeRgb:
        return 3;
    case kTypeGreyAlpha:
        return 2;
    case kTypeRgba:
        return 4;
    default:
        return 1; // grey, palette
    }
}

// Whether every two-byte sample of a grey or RGB transparency key is one a pixel of this depth
// can hold. A key outside that range can equal no pixel, and the libraries read it differently
// (one masks it to the depth, the other scales its low byte), so it is passed over as naming
// nothing transparent.
bool keyInRange(const uint8_t* data, size_t n, int depth) {
    if (depth == kSixteenBits) {
        return true;
    }
    const uint32_t top = (1u << depth) - 1;
    for (size_t i = 0; i + 1 < n; i += 2) {
        if ((uint32_t{data[i]} << 8 | data[i + 1]) > top) {
            return false;
        }
    }
    return true;
}

// Whether a tRNS chunk's data fits the picture as walked so far.
bool transparencyFits(const Walk& w, size_t n, const uint8_t* data) {
    switch (w.type) {
    case kTypePalette:
        // At most one entry a kept palette entry; none at all says nothing.
        return !w.palette.empty() && n >= 1 && n <= w.palette.size() / 3;
    case kTypeGrey:
        return n == 2 && keyInRange(data, n, w.depth);
    case kTypeRgb:
        return n == 6 && keyInRange(data, n, w.depth);
    default:
        return false; // an alpha channel says it all
    }
}

std::string takeHeader(Walk& w, const uint8_t* data, size_t n) {
    if (n != kHeaderBytes) {
        return "IHDR has " + std::to_string(n) + " bytes, not 13";
    }
    w.header.assign(data, data + n);
    w.width = bigEndian(data);
    w.height = bigEndian(data + 4);
    w.depth = data[8];
    w.type = data[9];
    w.interlace = data[12];
    if (w.width < 1 || w.height < 1 || w.width > rules::kMaxSide || w.height > rules::kMaxSide) {
        return "IHDR: a picture of " + std::to_string(w.width) + " x " + std::to_string(w.height) +
               " pixels";
    }
    if (!validDepth(w.type, w.depth)) {
        return "IHDR: colour type " + std::to_string(w.type) + " at " + std::to_string(w.depth) +
               " bits is no PNG picture";
    }
    if (data[10] != 0 || data[11] != 0 || w.interlace > 1) {
        return "IHDR: an unknown compression, filter or interlace method";
    }
    return {};
}

// Where the walk is among the pixels: none seen yet, among them, or past them.
struct Place {
    bool inIdat = false;
    bool idatEnded = false;
};

// The chunk's data checked against what its type allows; the reason when it is refused.
std::string takeChunk(Walk& w, std::string_view type, const uint8_t* data, size_t n, Place& at) {
    const bool first = w.header.empty();
    if (first && type != "IHDR") {
        return "the first chunk is " + std::string(type) + ", not IHDR";
    }
    if (type == "IHDR") {
        return first ? takeHeader(w, data, n) : "a second IHDR";
    }
    if (type == "IDAT") {
        if (at.idatEnded) {
            return "IDAT chunks lie apart";
        }
        if (w.type == kTypePalette && w.palette.empty()) {
            return "the palette picture has no PLTE before its pixels";
        }
        at.inIdat = true;
        w.pixels.insert(w.pixels.end(), data, data + n);
        return {};
    }
    const bool pixelsBegun = at.inIdat;
    if (at.inIdat) {
        at.idatEnded = true;
    }
    if (type == "PLTE") {
        if (pixelsBegun || !w.palette.empty()) {
            return "PLTE after the pixels, or a second one";
        }
        if (n == 0 || n % 3 != 0 || n > rules::kMaxPalette * 3) {
            return "PLTE has " + std::to_string(n) + " bytes";
        }
        if (w.type == kTypePalette) {
            // Entries past what the depth can index are never shown; libpng drops them, and so
            // does the game, so a later tRNS is measured against the entries that remain.
            const size_t kept = std::min(n, size_t{3} << w.depth);
            w.palette.assign(data, data + kept);
        }
        return {}; // a grey or true-colour picture's suggested palette means nothing here
    }
    if (type == "tRNS") {
        // Transparency that does not fit the picture, comes after its pixels or again is
        // passed over.
        if (!pixelsBegun && !w.transparency && transparencyFits(w, n, data)) {
            w.alpha.assign(data, data + n);
            w.transparency = true;
        }
        return {};
    }
    if ((type[0] & kCaseBit) == 0) {
        return "an unknown critical chunk " + std::string(type);
    }
    if ((type[1] & kCaseBit) != 0) {
        w.chunks.push_back(Chunk{std::string(type), std::vector<uint8_t>(data, data + n)});
    }
    return {}; // a public ancillary chunk (text, gamma, a colour profile) is never read
}

// Why the pixels' first two bytes are no zlib wrapper PNG allows; empty when they are. Checked
// here, once, so both inflaters take the same streams.
std::string checkZlibHead(const std::vector<uint8_t>& z) {
    if (z.size() < kZlibHead + kZlibTail) {
        return "the pixels are too short for a zlib stream";
    }
    const unsigned cmf = z[0];
    const unsigned flg = z[1];
    if ((cmf & 0x0Fu) != kZlibDeflate || static_cast<int>(cmf >> 4) > kZlibLargestWindow ||
        (cmf * 256 + flg) % kZlibHeadCheck != 0 || (flg & kZlibPresetDict) != 0) {
        return "the pixels are not a zlib stream PNG allows";
    }
    return {};
}

// Starts a chunk of unknown length at the end of `out`; finishChunk fills it in.
size_t beginChunk(std::vector<uint8_t>& out, std::string_view type) {
    const size_t from = out.size();
    putBigEndian(out, 0);
    out.insert(out.end(), type.begin(), type.end());
    return from;
}

void finishChunk(std::vector<uint8_t>& out, size_t from) {
    const size_t length = out.size() - from - 8;
    out[from] = static_cast<uint8_t>(length >> 24);
    out[from + 1] = static_cast<uint8_t>(length >> 16);
    out[from + 2] = static_cast<uint8_t>(length >> 8);
    out[from + 3] = static_cast<uint8_t>(length);
    putBigEndian(out, crcOf(out.data() + from + 4, 4 + length));
}

// The rows as a zlib stream of stored blocks: nothing for a library to inflate but the rows.
void putStored(std::vector<uint8_t>& out, const uint8_t* rows, size_t n) {
    out.insert(out.end(), kStoredHead.begin(), kStoredHead.end());
    size_t done = 0;
    do {
        const size_t block = std::min(kStoredBlock, n - done);
        const bool last = done + block == n;
        out.push_back(last ? 1 : 0); // BFINAL, and BTYPE 00: stored
        out.push_back(static_cast<uint8_t>(block));
        out.push_back(static_cast<uint8_t>(block >> 8));
        out.push_back(static_cast<uint8_t>(~block));
        out.push_back(static_cast<uint8_t>(~block >> 8));
        out.insert(out.end(), rows + done, rows + done + block);
        done += block;
    } while (done < n);
    putBigEndian(out, adler32(rows, n));
}

} // namespace

uint32_t crcOf(const uint8_t* bytes, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c = kCrc[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const uint8_t* bytes, size_t n) {
    uint32_t a = 1;
    uint32_t b = 0;
    while (n > 0) {
        const size_t run = std::min(n, kAdlerRun);
        for (size_t i = 0; i < run; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kAdlerBase;
        b %= kAdlerBase;
        bytes += run;
        n -= run;
    }
    return (b << 16) | a;
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t n) {
    const size_t from = beginChunk(out, type);
    out.insert(out.end(), data, data + n);
    finishChunk(out, from);
}

void putHeader(std::vector<uint8_t>& out, uint32_t width, uint32_t height, int depth, int type,
               int interlace) {
    std::vector<uint8_t> h;
    putBigEndian(h, width);
    putBigEndian(h, height);
    h.push_back(static_cast<uint8_t>(depth));
    h.push_back(static_cast<uint8_t>(type));
    h.push_back(0); // deflate
    h.push_back(0); // adaptive filtering
    h.push_back(static_cast<uint8_t>(interlace));
    putChunk(out, "IHDR", h.data(), h.size());
}

Walk walk(std::span<const uint8_t> bytes) {
    Walk w;
    if (bytes.size() < kSignature.size()) {
        w.error = std::equal(bytes.begin(), bytes.end(), kSignature.begin()) ? "the file ends early"
                                                                             : "not a PNG file";
        return w;
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        w.error = "not a PNG file";
        return w;
    }
    size_t at = kSignature.size();
    Place place;
    for (;;) {
        if (bytes.size() - at < kChunkFrame) {
            w.error = "the file ends early";
            return w;
        }
        const uint8_t* c = bytes.data() + at;
        const uint32_t length = bigEndian(c);
        if (length > rules::kMaxSide || length > bytes.size() - at - kChunkFrame) {
            w.error = length > rules::kMaxSide
                          ? "a chunk claims " + std::to_string(length) + " bytes"
                          : "the file ends early";
            return w;
        }
        if (!isLetter(c[4]) || !isLetter(c[5]) || !isLetter(c[6]) || !isLetter(c[7])) {
            w.error = "a chunk of no valid type";
            return w;
        }
        const std::string type(reinterpret_cast<const char*>(c + 4), 4);
        if (crcOf(c + 4, 4 + size_t{length}) != bigEndian(c + 8 + length)) {
            w.error = type + ": CRC error";
            return w;
        }
        if (type == "IEND") {
            break;
        }
        if (std::string why = takeChunk(w, type, c + 8, length, place); !why.empty()) {
            w.error = why;
            return w;
        }
        at += kChunkFrame + length;
    }
    if (w.header.empty()) {
        w.error = "the file has no IHDR";
    } else if (w.pixels.empty()) {
        w.error = "the file has no pixels (no IDAT)";
    }
    return w;
}

uint64_t rawBytes(const Walk& w) {
    struct Pass {
        uint32_t x, y, dx, dy;
    };
    static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
    static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const uint64_t bits = uint64_t(w.depth) * uint64_t(channelsOf(w.type));
    uint64_t total = 0;
    for (const Pass& p : w.interlace == 0 ? std::span<const Pass>(kWhole) : kAdam7) {
        const uint64_t width = w.width > p.x ? (w.width - p.x + p.dx - 1) / p.dx : 0;
        const uint64_t height = w.height > p.y ? (w.height - p.y + p.dy - 1) / p.dy : 0;
        if (width > 0 && height > 0) {
            total += height * (1 + (width * bits + 7) / 8);
        }
    }
    return total;
}

std::string cleanStream(const Walk& w, std::vector<uint8_t>& stream) {
    const uint64_t expected = rawBytes(w);
    const uint64_t cap = expected + expected / kExtraShare + kExtraBytes;
    // stb_image counts in int.
    if (cap > INT_MAX || w.pixels.size() > INT_MAX) {
        return "the picture is too large for this build's decoder";
    }
    if (std::string why = checkZlibHead(w.pixels); !why.empty()) {
        return why;
    }
    // Left uninitialised: only what the stream inflates to is touched.
    const std::unique_ptr<uint8_t[]> rows(new uint8_t[cap]);
    // stb_image's inflater stops at the final block and checks no checksum; the checksum is
    // checked here, where it closes the stream, so a stream cut short, followed by anything else
    // or damaged is refused.
    const int got =
        stbi_zlib_decode_noheader_buffer(reinterpret_cast<char*>(rows.get()), static_cast<int>(cap),
                                         reinterpret_cast<const char*>(w.pixels.data() + kZlibHead),
                                         static_cast<int>(w.pixels.size() - kZlibHead));
    if (got < 0 || adler32(rows.get(), static_cast<size_t>(got)) !=
                       bigEndian(w.pixels.data() + w.pixels.size() - kZlibTail)) {
        return "the pixels are not one whole zlib stream of the picture's size";
    }
    if (static_cast<uint64_t>(got) < expected) {
        return "the pixels end early: " + std::to_string(got) + " of " + std::to_string(expected) +
               " bytes";
    }
    stream.assign(kSignature.begin(), kSignature.end());
    stream.reserve(expected + expected / kStoredBlock * 5 + 1024);
    putChunk(stream, "IHDR", w.header.data(), w.header.size());
    if (w.type == kTypePalette) {
        std::vector<uint8_t> palette = w.palette;
        palette.resize(size_t{3} << w.depth, 0);
        putChunk(stream, "PLTE", palette.data(), palette.size());
    }
    if (w.transparency) {
        putChunk(stream, "tRNS", w.alpha.data(), w.alpha.size());
    }
    const size_t idat = beginChunk(stream, "IDAT");
    putStored(stream, rows.get(), static_cast<size_t>(expected));
    finishChunk(stream, idat);
    putChunk(stream, "IEND", nullptr, 0);
    return {};
}

} // namespace wh::png::chunks
