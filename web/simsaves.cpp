// The runner built for node reads and writes no saves and no level pictures: both are PNG files
// with the game's private chunk, and libpng is not to be had for WebAssembly here without a
// download. Its save, load and level lines say so, as an error, and change nothing; the native
// runner's scenarios cover them (tests/scenarios_files).
#include "files/savefile.hpp"

namespace wh::files {

namespace {
constexpr const char* kNoPictures =
    "this build of the runner has no PNG library: saves and level pictures are read and written "
    "by the native wreckhaul-sim";
} // namespace

std::vector<uint8_t> encodeSave(const session::Session&, std::string& error) {
    error = kNoPictures;
    return {};
}

std::string loadSave(std::span<const uint8_t>, session::Session&, bool) {
    return kNoPictures;
}

std::string readLevel(std::span<const uint8_t>, OwnLevelPtr&) {
    return kNoPictures;
}

} // namespace wh::files
