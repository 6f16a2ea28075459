// The runner's PNG pictures in the WebAssembly build, through stb_image_write from Debian's
// libstb-dev: libpng is not to be had for WebAssembly here without a download. Only the picture
// itself matters to the runner's checks, not how its bytes are compressed.
#include "png.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// Third-party code, built as Debian ships it.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma clang diagnostic pop

namespace wh::sim {

namespace {
constexpr int kChannels = 3;
constexpr int kByteBits = 8;
constexpr uint32_t kByteMask = 0xFF;
} // namespace

bool writePng(const std::string& path, const Colour* pixels, int width, int height) {
    if (width < 1 || height < 1) {
        return false;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> rgb(count * kChannels);
    for (size_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint32_t>(pixels[i]);
        for (int c = 0; c < kChannels; ++c) {
            rgb[i * kChannels + static_cast<size_t>(c)] =
                static_cast<uint8_t>((v >> (kByteBits * c)) & kByteMask);
        }
    }
    return stbi_write_png(path.c_str(), width, height, kChannels, rgb.data(), width * kChannels) !=
           0;
}

} // namespace wh::sim
