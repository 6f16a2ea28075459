// Saves and level pictures through the PNG library.
#include "files/savefile.hpp"

#include "app/view.hpp"
#include "app/window.hpp"
#include "png/png.hpp"
#include "session/snapshot.hpp"

#include <memory>

namespace wh::files {

namespace {

constexpr uint8_t kOpaqueEnough = 128; // alpha at or above this is terrain, below it open air

// No picture the game reads is larger than its playfield.
png::Limits playfieldLimits() {
    png::Limits l;
    l.maxWidth = kPlayfieldPixelsW;
    l.maxHeight = kPlayfieldPixelsH;
    l.maxPixels = int64_t{kPlayfieldPixelsW} * kPlayfieldPixelsH;
    return l;
}

} // namespace

std::vector<uint8_t> encodeSave(const session::Session& s, std::string& error) {
    std::vector<Colour> view(static_cast<size_t>(kViewPixelsW) * kViewPixelsH);
    composeView(s.game(), view.data());
    const png::Chunk chunk{std::string(kSaveChunk), s.snapshot()};
    png::Encoded e = png::encodeRgb(view, kViewPixelsW, kViewPixelsH, {&chunk, 1});
    error = e.error;
    return std::move(e.bytes);
}

std::string loadSave(std::span<const uint8_t> file, session::Session& s, bool undoable) {
    if (!looksLikePng(file)) {
        return "not a Wreckhaul save (not a PNG picture)";
    }
    png::Decoded d = png::decode(file, playfieldLimits());
    if (!d.error.empty()) {
        return "not a Wreckhaul save (" + d.error + ")";
    }
    for (const png::Chunk& c : d.picture.chunks) {
        if (c.type == kSaveChunk) {
            try {
                s.restore(c.data, undoable);
            } catch (const session::SnapshotError& e) {
                return e.what();
            }
            return {};
        }
    }
    return "a picture, not a Wreckhaul save: it holds no world";
}

std::string readLevel(std::span<const uint8_t> file, OwnLevelPtr& level) {
    if (!looksLikePng(file)) {
        return "a level is a PNG picture; this file is not one";
    }
    png::Decoded d = png::decode(file, playfieldLimits());
    if (!d.error.empty()) {
        return "not a level picture: " + d.error;
    }
    auto own = std::make_shared<OwnLevel>();
    own->width = d.picture.width;
    own->height = d.picture.height;
    own->pixels = std::move(d.picture.pixels);
    for (size_t i = 0; i < d.picture.alpha.size(); ++i) {
        if (d.picture.alpha[i] < kOpaqueEnough) {
            own->pixels[i] = kBlack;
        }
    }
    level = std::move(own);
    return {};
}

const session::WorldFiles& worldFiles() {
    static constexpr session::WorldFiles kFiles{&loadSave, &readLevel, &looksLikePng,
                                                &hasSaveChunk};
    return kFiles;
}

} // namespace wh::files
