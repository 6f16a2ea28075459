// The stb codec behind png.hpp, for the WebAssembly build, where libpng cannot be had without a
// download: Debian's stb_image decodes the pixels and stb_image_write's deflate packs them. The
// file's structure is read by the walk both codecs share (chunks.hpp), and stb_image is handed
// only its clean stream, so a file means the same picture as under libpng. Built natively too, so
// the PNG tests and the fuzz targets hold it to the same promises under the sanitizers; the fuzz
// target that sets the two codecs side by side builds a second copy into wh::png::stb.
#include "png/chunks.hpp"
#include "png/png.hpp"
#include "png/rules.hpp"

// Third-party code, built as Debian ships it: stb_image's PNG reader (its implementation is
// built with the shared walk, chunks.cpp) and stb_image_write's deflate, nothing that touches
// files.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "png/stbconfig.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

// Where the codec's functions live: wh::png, or beside libpng's in the comparing fuzz target.
#ifdef WRECKHAUL_PNG_STB_BESIDE
namespace wh::png::stb {
#else
namespace wh::png {
#endif

namespace {

using rules::failed;
using rules::refused;

using chunks::kTypePalette;
using chunks::kTypeRgb;

constexpr int kDepth = 8;
constexpr int kReadChannels = 4;
constexpr int kCompression = 8; // stb_image_write's own default quality

struct FreeWithC {
    void operator()(void* p) const { std::free(p); }
};

// `rowBytes` bytes a row, each row filtered by PNG's "none", deflated into one IDAT; the header,
// the palette (when indexed) and the private chunks before it.
Encoded encode(const std::vector<uint8_t>& packed, int width, int height, size_t rowBytes, int type,
               std::span<const Colour> palette, std::span<const Chunk> privateChunks) {
    if (std::string why = rules::checkChunks(privateChunks); !why.empty()) {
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
    out.assign(chunks::kSignature.begin(), chunks::kSignature.end());
    chunks::putHeader(out, static_cast<uint32_t>(width), static_cast<uint32_t>(height), kDepth,
                      type, 0);
    if (type == kTypePalette) {
        std::vector<uint8_t> entries(palette.size() * 3);
        for (size_t i = 0; i < palette.size(); ++i) {
            rules::storeRgb(palette[i], entries.data() + i * 3);
        }
        chunks::putChunk(out, "PLTE", entries.data(), entries.size());
    }
    for (const Chunk& ch : privateChunks) {
        chunks::putChunk(out, ch.type, ch.data.data(), ch.data.size());
    }
    chunks::putChunk(out, "IDAT", deflated.get(), static_cast<size_t>(deflatedBytes));
    chunks::putChunk(out, "IEND", nullptr, 0);
    return e;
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
    chunks::Walk w = chunks::walk(bytes);
    if (!w.error.empty()) {
        return refused(w.error);
    }
    if (std::string why = rules::checkLimits(w.width, w.height, limits); !why.empty()) {
        return refused(why);
    }
    std::vector<uint8_t> stream;
    Decoded d;
    try {
        if (std::string why = chunks::cleanStream(w, stream); !why.empty()) {
            return refused(why);
        }
        d.picture.pixels.resize(size_t{w.width} * w.height);
        if (w.hasAlpha()) {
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

} // namespace wh::png or wh::png::stb
