// The checks and helpers both PNG codecs share (see rules.hpp).
#include "png/rules.hpp"

#include <cstdio>

namespace wh::png::rules {

namespace {

bool isUpper(char ch) {
    return ch >= 'A' && ch <= 'Z';
}

bool isLower(char ch) {
    return ch >= 'a' && ch <= 'z';
}

} // namespace

// Sides below 1 or above kMaxWrittenSide are refused first, so the product is taken only for sides
// in range; a 3 x 2 picture needs exactly 6 values.
std::string checkShape(size_t given, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxWrittenSide || height > kMaxWrittenSide) {
        return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels cannot be written";
    }
    if (given != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels but " + std::to_string(given) + " were given";
    }
    return {};
}

// An empty palette is refused, and the first pixel whose index reaches the palette's size is
// named; with 4 entries, index 4 is refused.
std::string checkPalette(std::span<const uint8_t> indices, std::span<const Colour> palette) {
    if (palette.empty() || palette.size() > kMaxPalette) {
        return "a palette has 1 to 256 entries, not " + std::to_string(palette.size());
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= palette.size()) {
            return "pixel " + std::to_string(i) + " has index " + std::to_string(indices[i]) +
                   ", past the palette's " + std::to_string(palette.size()) + " entries";
        }
    }
    return {};
}

// Returns the reason for the first chunk that fails, so later chunks go unchecked.
std::string checkChunks(std::span<const Chunk> chunks) {
    for (const Chunk& ch : chunks) {
        if (!isPrivateType(ch.type)) {
            return "'" + ch.type + "' is not a private ancillary chunk type";
        }
        if (ch.data.size() > static_cast<size_t>(kMaxSide)) {
            return "chunk '" + ch.type + "' is too large for a PNG";
        }
    }
    return {};
}

Encoded failed(std::string why) {
    Encoded e;
    e.error = std::move(why);
    return e;
}

Decoded refused(std::string why) {
    Decoded d;
    d.error = std::move(why);
    return d;
}

// Three bytes for each colour value, at offset 3 i, filled by storeRgb.
std::vector<uint8_t> rgbBytes(std::span<const Colour> pixels) {
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        storeRgb(pixels[i], rgb.data() + i * 3);
    }
    return rgb;
}

// The fourth letter may be either case: "whSv" passes, while "WhSv" and "whsv" do not.
bool isPrivateType(std::string_view t) {
    return t.size() == 4 && isLower(t[0]) && isLower(t[1]) && isUpper(t[2]) &&
           (isLower(t[3]) || isUpper(t[3]));
}

std::string checkLimits(int64_t width, int64_t height, const Limits& limits) {
    // The product is reached only when both sides are within their int limits, so it cannot
    // overflow int64. With the defaults, 16384 x 16384 passes the side checks but its 2^28 pixels
    // exceed the 2^24 allowed.
    if (width > limits.maxWidth || height > limits.maxHeight || width * height > limits.maxPixels) {
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than the " + std::to_string(limits.maxWidth) + " x " +
               std::to_string(limits.maxHeight) + " (at most " + std::to_string(limits.maxPixels) +
               " pixels) allowed";
    }
    return {};
}

} // namespace wh::png::rules

namespace wh::png {

bool writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    // The write count is taken before closing, and fclose's result counts too, since buffered
    // bytes may fail only when they are flushed on close.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace wh::png
