// The stb codec behind png.hpp, for the WebAssembly build, where libpng cannot be had without a
// download: Debian's stb_image decodes the pixels and stb_image_write's deflate packs them. The
// file's structure (signature, chunks and their CRCs, the header, the palette, transparency,
// private chunks) is read and written here, and the decoder is handed only a clean stream of the
// chunks it needs, so a file is refused for the same faults as under libpng. Built natively too,
// so the PNG tests and the fuzz target hold it to the same promises under the sanitizers.
#include "png/png.hpp"
#include "png/rules.hpp"

// Third-party code, built as Debian ships it: only its PNG reader, nothing that reads files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace wh::png {

namespace {

using rules::failed;
using rules::refused;

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12; // length, type, CRC
constexpr size_t kHeaderBytes = 13;
constexpr int kDepth = 8;
constexpr int kTypeGrey = 0;
constexpr int kTypeRgb = 2;
constexpr int kTypePalette = 3;
constexpr int kTypeGreyAlpha = 4;
constexpr int kTypeRgba = 6;
constexpr int kReadChannels = 4;
constexpr int kCompression = 8; // stb_image_write's own default quality
constexpr uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr uint8_t kCaseBit = 0x20; // set in a lower-case ASCII letter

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

// The CRC of a chunk: over its type and its data.
uint32_t crcOf(const uint8_t* bytes, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c = kCrc[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t bigEndian(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t n) {
    putBigEndian(out, static_cast<uint32_t>(n));
    const size_t from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + n);
    putBigEndian(out, crcOf(out.data() + from, out.size() - from));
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

struct FreeWithC {
    void operator()(void* p) const { std::free(p); }
};

// `rowBytes` bytes a row, each row filtered by PNG's "none", deflated into one IDAT; the header,
// the palette (when indexed) and the private chunks before it.
Encoded encode(const std::vector<uint8_t>& packed, int width, int height, size_t rowBytes, int type,
               std::span<const Colour> palette, std::span<const Chunk> chunks) {
    if (std::string why = rules::checkChunks(chunks); !why.empty()) {
        return failed(why);
    }
    const size_t rawBytes = (rowBytes + 1) * static_cast<size_t>(height);
    if (rawBytes > INT_MAX) {
        return failed("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels is too large for this build's encoder");
    }
    std::vector<uint8_t> raw;
    raw.reserve(rawBytes);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), packed.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   packed.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    int deflatedBytes = 0;
    const std::unique_ptr<unsigned char, FreeWithC> deflated(
        stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &deflatedBytes, kCompression));
    if (!deflated || deflatedBytes < 0) {
        return failed("out of memory");
    }
    Encoded e;
    std::vector<uint8_t>& out = e.bytes;
    out.assign(kSignature.begin(), kSignature.end());
    putHeader(out, static_cast<uint32_t>(width), static_cast<uint32_t>(height), kDepth, type, 0);
    if (type == kTypePalette) {
        std::vector<uint8_t> entries(palette.size() * 3);
        for (size_t i = 0; i < palette.size(); ++i) {
            rules::storeRgb(palette[i], entries.data() + i * 3);
        }
        putChunk(out, "PLTE", entries.data(), entries.size());
    }
    for (const Chunk& ch : chunks) {
        putChunk(out, ch.type, ch.data.data(), ch.data.size());
    }
    putChunk(out, "IDAT", deflated.get(), static_cast<size_t>(deflatedBytes));
    putChunk(out, "IEND", nullptr, 0);
    return e;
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

// What the walk over a file's chunks found: the header, the pieces the pixels need, the private
// chunks, or why the file is refused.
struct Walk {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    std::vector<uint8_t> header;  // IHDR's data
    std::vector<uint8_t> palette; // PLTE's data
    std::vector<uint8_t> alpha;   // tRNS's data, when it fits the colour type
    bool transparency = false;
    std::vector<uint8_t> pixels; // every IDAT's data, in order
    std::vector<Chunk> chunks;
    std::string error;
};

std::string chunkName(const uint8_t* type) {
    return std::string(reinterpret_cast<const char*>(type), 4);
}

// The chunk's data checked against what its type allows; the reason when it is refused.
std::string takeChunk(Walk& w, std::string_view type, const uint8_t* data, size_t n,
                      bool& idatEnded, bool& inIdat) {
    const bool first = w.header.empty();
    if (first && type != "IHDR") {
        return "the first chunk is " + std::string(type) + ", not IHDR";
    }
    if (type == "IHDR") {
        if (!first) {
            return "a second IHDR";
        }
        if (n != kHeaderBytes) {
            return "IHDR has " + std::to_string(n) + " bytes, not 13";
        }
        w.header.assign(data, data + n);
        w.width = bigEndian(data);
        w.height = bigEndian(data + 4);
        w.depth = data[8];
        w.type = data[9];
        w.interlace = data[12];
        if (w.width < 1 || w.height < 1 || w.width > rules::kMaxSide ||
            w.height > rules::kMaxSide) {
            return "IHDR: a picture of " + std::to_string(w.width) + " x " +
                   std::to_string(w.height) + " pixels";
        }
        if (!validDepth(w.type, w.depth)) {
            return "IHDR: colour type " + std::to_string(w.type) + " at " +
                   std::to_string(w.depth) + " bits is no PNG picture";
        }
        if (data[10] != 0 || data[11] != 0 || w.interlace > 1) {
            return "IHDR: an unknown compression, filter or interlace method";
        }
        return {};
    }
    if (type == "IDAT") {
        if (idatEnded) {
            return "IDAT chunks lie apart";
        }
        if (w.type == kTypePalette && w.palette.empty()) {
            return "the palette picture has no PLTE before its pixels";
        }
        inIdat = true;
        w.pixels.insert(w.pixels.end(), data, data + n);
        return {};
    }
    if (inIdat) {
        idatEnded = true;
    }
    if (type == "PLTE") {
        if (!w.pixels.empty() || !w.palette.empty()) {
            return "PLTE after the pixels, or a second one";
        }
        if (n == 0 || n % 3 != 0 || n > rules::kMaxPalette * 3) {
            return "PLTE has " + std::to_string(n) + " bytes";
        }
        if (w.type == kTypePalette) {
            w.palette.assign(data, data + n);
        }
        return {}; // a grey or true-colour picture's suggested palette means nothing here
    }
    if (type == "tRNS") {
        // As libpng does: transparency that does not fit the colour type is passed over.
        const bool fits = (w.type == kTypePalette && !w.palette.empty() && w.pixels.empty() &&
                           n <= w.palette.size() / 3) ||
                          (w.type == kTypeGrey && n == 2) || (w.type == kTypeRgb && n == 6);
        if (fits && !w.transparency) {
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
    return {};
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
    bool idatEnded = false;
    bool inIdat = false;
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
        const std::string type = chunkName(c + 4);
        if (crcOf(c + 4, 4 + size_t{length}) != bigEndian(c + 8 + length)) {
            w.error = type + ": CRC error";
            return w;
        }
        if (type == "IEND") {
            break;
        }
        if (std::string why = takeChunk(w, type, c + 8, length, idatEnded, inIdat); !why.empty()) {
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

// The bytes the pixels inflate to: each row of each interlacing pass with its filter byte.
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

// The pixels inflated once into a bounded buffer before stb_image (whose inflating grows without
// end) sees them: a stream that inflates to far more than the picture holds is refused, so a
// small file cannot make the decoder take gigabytes. A little more than the picture is allowed,
// as some programs write it.
std::string checkInflatedSize(const Walk& w) {
    const uint64_t expected = rawBytes(w);
    const uint64_t cap = expected + expected / 4 + 65536;
    if (cap > INT_MAX || w.pixels.size() > INT_MAX) {
        return "the picture is too large for this build's decoder";
    }
    std::vector<char> inflated(cap);
    const int got = stbi_zlib_decode_buffer(inflated.data(), static_cast<int>(cap),
                                            reinterpret_cast<const char*>(w.pixels.data()),
                                            static_cast<int>(w.pixels.size()));
    if (got < 0) {
        return "the pixels are not a deflate stream of the picture's size";
    }
    if (static_cast<uint64_t>(got) < expected) {
        return "the pixels end early: " + std::to_string(got) + " of " + std::to_string(expected) +
               " bytes";
    }
    return {};
}

// The stream stb_image is given: the header, the palette padded to 256 entries (so an index past
// the file's palette reads black rather than whatever memory held), the transparency, the pixels
// as one IDAT, the end.
std::vector<uint8_t> cleanStream(const Walk& w) {
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    putChunk(out, "IHDR", w.header.data(), w.header.size());
    if (w.type == kTypePalette) {
        std::vector<uint8_t> palette = w.palette;
        palette.resize(rules::kMaxPalette * 3, 0);
        putChunk(out, "PLTE", palette.data(), palette.size());
    }
    if (w.transparency) {
        putChunk(out, "tRNS", w.alpha.data(), w.alpha.size());
    }
    putChunk(out, "IDAT", w.pixels.data(), w.pixels.size());
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace

Encoded encodeRgb(std::span<const Colour> pixels, int width, int height,
                  std::span<const Chunk> chunks) {
    if (std::string why = rules::checkShape(pixels.size(), width, height); !why.empty()) {
        return failed(why);
    }
    return encode(rules::rgbBytes(pixels), width, height, static_cast<size_t>(width) * 3, kTypeRgb,
                  {}, chunks);
}

Encoded encodeIndexed(std::span<const uint8_t> indices, int width, int height,
                      std::span<const Colour> palette, std::span<const Chunk> chunks) {
    if (std::string why = rules::checkShape(indices.size(), width, height); !why.empty()) {
        return failed(why);
    }
    if (std::string why = rules::checkPalette(indices, palette); !why.empty()) {
        return failed(why);
    }
    const std::vector<uint8_t> packed(indices.begin(), indices.end());
    return encode(packed, width, height, static_cast<size_t>(width), kTypePalette, palette, chunks);
}

Decoded decode(std::span<const uint8_t> bytes, const Limits& limits) {
    if (bytes.empty()) {
        return refused("the file is empty");
    }
    Walk w = walk(bytes);
    if (!w.error.empty()) {
        return refused(w.error);
    }
    if (std::string why = rules::checkLimits(w.width, w.height, limits); !why.empty()) {
        return refused(why);
    }
    std::vector<uint8_t> stream;
    Decoded d;
    try {
        if (std::string why = checkInflatedSize(w); !why.empty()) {
            return refused(why);
        }
        stream = cleanStream(w);
        d.picture.pixels.resize(size_t{w.width} * w.height);
        if (w.transparency || (w.type & 4) != 0) {
            d.picture.alpha.resize(d.picture.pixels.size());
        }
    } catch (const std::bad_alloc&) {
        return refused("out of memory for a picture of " + std::to_string(w.width) + " x " +
                       std::to_string(w.height) + " pixels");
    }
    if (stream.size() > INT_MAX) {
        return refused("the file is too large for this build's decoder");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, FreeWithC> rgba(stbi_load_from_memory(
        stream.data(), static_cast<int>(stream.size()), &width, &height, &channels, kReadChannels));
    if (!rgba) {
        return refused(std::string("the pixels cannot be read: ") + stbi_failure_reason());
    }
    if (static_cast<uint32_t>(width) != w.width || static_cast<uint32_t>(height) != w.height) {
        return refused("the pixels do not make the picture the header says");
    }
    for (size_t i = 0; i < d.picture.pixels.size(); ++i) {
        d.picture.pixels[i] = rules::colourOf(rgba.get() + i * kReadChannels);
    }
    for (size_t i = 0; i < d.picture.alpha.size(); ++i) {
        d.picture.alpha[i] = rgba.get()[i * kReadChannels + 3];
    }
    d.picture.width = width;
    d.picture.height = height;
    d.picture.chunks = std::move(w.chunks);
    return d;
}

} // namespace wh::png
