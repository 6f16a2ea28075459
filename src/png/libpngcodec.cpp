// The libpng codec behind png.hpp, for every native build. libpng reports an error by a longjmp
// back to the last setjmp; every setjmp here sits in a small function that holds nothing with a
// destructor, and the callbacks hold none either when they raise an error, so a jump never skips
// C++ clean-up. A file is read by the walk both codecs share (chunks.hpp): libpng decodes only
// its clean stream, after the pixels were inflated once within the picture's bounds, and never
// sees a text chunk, a colour profile or anything after the pixels.
#include "png/chunks.hpp"
#include "png/png.hpp"
#include "png/rules.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace wh::png {

namespace {

using rules::failed;
using rules::refused;

constexpr size_t kMessageSize = 200;
constexpr int kChannels = 3;     // written: RGB
constexpr int kReadChannels = 4; // read: RGBA, opaque where the file has no transparency
constexpr png_byte kOpaque = 0xFF;
constexpr int kBitDepth = 8;

// What libpng's callbacks reach through its pointers; plain data only, see the file's comment.
struct Channel {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* in = nullptr; // reading: the whole file, and how far libpng has read
    size_t inSize = 0;
    size_t at = 0;
    std::vector<uint8_t>* out = nullptr; // writing: the file so far
    char message[kMessageSize] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* c = static_cast<Channel*>(png_get_error_ptr(png));
    std::snprintf(c->message, sizeof c->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are things libpng could read past (a bad gamma, a damaged text chunk); the picture
// still decodes, and a library has no business printing them.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, size_t length) {
    auto* c = static_cast<Channel*>(png_get_io_ptr(png));
    if (length > c->inSize - c->at) {
        png_error(png, "the file ends early");
    }
    std::memcpy(data, c->in + c->at, length);
    c->at += length;
}

void writeBytes(png_structp png, png_bytep data, size_t length) {
    auto* c = static_cast<Channel*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        c->out->insert(c->out->end(), data, data + length);
    } catch (...) {
        stored = false;
    }
    if (!stored) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

struct WriteStruct {
    Channel c;
    ~WriteStruct() { png_destroy_write_struct(&c.png, &c.info); }
};

// Everything one file needs, as plain pointers into the caller's storage.
struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    const png_color* palette = nullptr;
    int paletteSize = 0;
    png_unknown_chunk* chunks = nullptr;
    int chunkCount = 0;
    png_bytepp rows = nullptr;
};

bool writeAll(Channel& c, const Layout& l) {
    if (setjmp(png_jmpbuf(c.png)) != 0) {
        return false;
    }
    png_set_IHDR(c.png, c.info, l.width, l.height, kBitDepth, l.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (l.palette != nullptr) {
        png_set_PLTE(c.png, c.info, l.palette, l.paletteSize);
    }
    if (l.chunkCount > 0) {
        // Without this libpng would drop a chunk whose type says it is unsafe to copy.
        png_set_keep_unknown_chunks(c.png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
        png_set_unknown_chunks(c.png, c.info, l.chunks, l.chunkCount);
    }
    png_write_info(c.png, c.info);
    png_write_image(c.png, l.rows);
    png_write_end(c.png, nullptr);
    return true;
}

// Shared by both encoders: the chunks checked and laid out, then the rows written.
Encoded encode(Layout l, std::span<const Chunk> chunks) {
    if (std::string why = rules::checkChunks(chunks); !why.empty()) {
        return failed(why);
    }
    std::vector<png_unknown_chunk> unknown;
    for (const Chunk& ch : chunks) {
        png_unknown_chunk u{};
        std::memcpy(u.name, ch.type.c_str(), 5);
        u.data = const_cast<png_byte*>(ch.data.data()); // libpng copies it, never writes it
        u.size = ch.data.size();
        u.location = PNG_HAVE_PLTE; // before the pixels: a reader finds it without inflating them
        unknown.push_back(u);
    }
    l.chunks = unknown.data();
    l.chunkCount = static_cast<int>(unknown.size());

    WriteStruct w;
    std::vector<uint8_t> bytes;
    w.c.out = &bytes;
    w.c.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.c, onError, onWarning);
    if (w.c.png == nullptr) {
        return failed("libpng cannot start");
    }
    w.c.info = png_create_info_struct(w.c.png);
    if (w.c.info == nullptr) {
        return failed("libpng cannot start");
    }
    png_set_write_fn(w.c.png, &w.c, writeBytes, flushNothing);
    if (!writeAll(w.c, l)) {
        return failed(w.c.message);
    }
    Encoded e;
    e.bytes = std::move(bytes);
    return e;
}

struct ReadStruct {
    Channel c;
    ~ReadStruct() { png_destroy_read_struct(&c.png, &c.info, nullptr); }
};

// The clean stream's header, palette and transparency.
bool readInfo(Channel& c) {
    if (setjmp(png_jmpbuf(c.png)) != 0) {
        return false;
    }
    png_read_info(c.png, c.info);
    return true;
}

// Any colour type and depth becomes 8-bit RGBA rows, opaque where the file has no alpha.
void askForRgba8(png_structp png, png_infop info) {
    const png_byte type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if ((type & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    png_set_filler(png, kOpaque, PNG_FILLER_AFTER); // no effect where there is alpha already
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool readPixels(Channel& c, png_bytepp rows) {
    if (setjmp(png_jmpbuf(c.png)) != 0) {
        return false;
    }
    askForRgba8(c.png, c.info);
    if (png_get_channels(c.png, c.info) != kReadChannels ||
        png_get_bit_depth(c.png, c.info) != kBitDepth ||
        png_get_rowbytes(c.png, c.info) !=
            size_t{kReadChannels} * png_get_image_width(c.png, c.info)) {
        png_error(c.png, "the picture's rows do not come out as 8-bit RGBA");
    }
    png_read_image(c.png, rows);
    png_read_end(c.png, c.info);
    return true;
}

} // namespace

Encoded encodeRgb(std::span<const Colour> pixels, int width, int height,
                  std::span<const Chunk> chunks) {
    if (std::string why = rules::checkShape(pixels.size(), width, height); !why.empty()) {
        return failed(why);
    }
    std::vector<png_byte> rgb = rules::rgbBytes(pixels);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = rgb.data() + y * static_cast<size_t>(width) * kChannels;
    }
    Layout l;
    l.width = static_cast<png_uint_32>(width);
    l.height = static_cast<png_uint_32>(height);
    l.colourType = PNG_COLOR_TYPE_RGB;
    l.rows = rows.data();
    return encode(l, chunks);
}

Encoded encodeIndexed(std::span<const uint8_t> indices, int width, int height,
                      std::span<const Colour> palette, std::span<const Chunk> chunks) {
    if (std::string why = rules::checkShape(indices.size(), width, height); !why.empty()) {
        return failed(why);
    }
    if (std::string why = rules::checkPalette(indices, palette); !why.empty()) {
        return failed(why);
    }
    std::vector<png_color> entries;
    for (Colour v : palette) {
        png_byte c[3];
        rules::storeRgb(v, c);
        entries.push_back({c[0], c[1], c[2]});
    }
    // libpng takes rows as writable pointers but only reads them.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(indices.data() + y * static_cast<size_t>(width));
    }
    Layout l;
    l.width = static_cast<png_uint_32>(width);
    l.height = static_cast<png_uint_32>(height);
    l.colourType = PNG_COLOR_TYPE_PALETTE;
    l.palette = entries.data();
    l.paletteSize = static_cast<int>(entries.size());
    l.rows = rows.data();
    return encode(l, chunks);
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
    const size_t rowBytes = size_t{kReadChannels} * w.width;
    std::vector<uint8_t> stream;
    std::vector<png_byte> rgb;
    std::vector<png_bytep> rows;
    Decoded d;
    try {
        if (std::string why = chunks::cleanStream(w, stream); !why.empty()) {
            return refused(why);
        }
        rgb.resize(rowBytes * w.height);
        rows.resize(w.height);
        d.picture.pixels.resize(size_t{w.width} * w.height);
        if (w.hasAlpha()) {
            d.picture.alpha.resize(d.picture.pixels.size());
        }
    } catch (const std::bad_alloc&) {
        return refused("out of memory for a picture of " + std::to_string(w.width) + " x " +
                       std::to_string(w.height) + " pixels");
    }
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = rgb.data() + y * rowBytes;
    }

    ReadStruct r;
    r.c.in = stream.data();
    r.c.inSize = stream.size();
    r.c.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.c, onError, onWarning);
    if (r.c.png == nullptr) {
        return refused("libpng cannot start");
    }
    r.c.info = png_create_info_struct(r.c.png);
    if (r.c.info == nullptr) {
        return refused("libpng cannot start");
    }
    png_set_read_fn(r.c.png, &r.c, readBytes);
    // The walk has checked the picture against the limits; libpng's own would only differ.
    png_set_chunk_malloc_max(r.c.png, stream.size());
    png_set_user_limits(r.c.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    if (!readInfo(r.c) || !readPixels(r.c, rows.data())) {
        return refused(r.c.message);
    }
    if (png_get_image_width(r.c.png, r.c.info) != w.width ||
        png_get_image_height(r.c.png, r.c.info) != w.height) {
        return refused("the pixels do not make the picture the header says");
    }

    d.picture.width = static_cast<int>(w.width);
    d.picture.height = static_cast<int>(w.height);
    for (size_t i = 0; i < d.picture.pixels.size(); ++i) {
        d.picture.pixels[i] = rules::colourOf(rgb.data() + i * kReadChannels);
    }
    for (size_t i = 0; i < d.picture.alpha.size(); ++i) {
        d.picture.alpha[i] = rgb[i * kReadChannels + 3];
    }
    d.picture.chunks = std::move(w.chunks);
    return d;
}

} // namespace wh::png
