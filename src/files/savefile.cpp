// Saves and level pictures through the PNG library.
#include "files/savefile.hpp"

#include "app/view.hpp"
#include "app/window.hpp"
#include "png/png.hpp"
#include "session/contenthash.hpp"
#include "session/making.hpp"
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
    // Widened before multiplying, so the pixel cap is computed in 64 bits.
    l.maxPixels = int64_t{kPlayfieldPixelsW} * kPlayfieldPixelsH;
    return l;
}

} // namespace

// Composes the current view into an RGB picture and carries the world snapshot in a save chunk; a
// making chunk follows only when the session has a making and it encodes to non-empty bytes. The
// encoder's message, empty on success, is handed back through error.
std::vector<uint8_t> encodeSave(const session::Session& s, std::string& error) {
    std::vector<Colour> view(static_cast<size_t>(kViewPixelsW) * kViewPixelsH);
    composeView(s.game(), view.data());
    std::vector<png::Chunk> chunks{png::Chunk{std::string(kSaveChunk), s.snapshot()}};
    if (const std::optional<session::Making> making = s.making()) {
        if (std::vector<uint8_t> bytes = session::encodeMaking(*making); !bytes.empty()) {
            chunks.push_back(png::Chunk{std::string(kMakingChunk), std::move(bytes)});
        }
    }
    png::Encoded e = png::encodeRgb(view, kViewPixelsW, kViewPixelsH, chunks);
    error = e.error;
    return std::move(e.bytes);
}

std::string readSaveParts(std::span<const uint8_t> file, SaveParts& parts) {
    if (!looksLikePng(file)) {
        return "not a Wreckhaul save (not a PNG picture)";
    }
    // Decoding under the playfield limits refuses any picture larger than the playfield before its
    // chunks are looked at.
    png::Decoded d = png::decode(file, playfieldLimits());
    if (!d.error.empty()) {
        return "not a Wreckhaul save (" + d.error + ")";
    }
    const png::Chunk* world = nullptr;
    const png::Chunk* making = nullptr;
    for (const png::Chunk& c : d.picture.chunks) {
        // The slot is chosen before the filter below: any type other than the save chunk maps to
        // making, but non-making types are skipped before the slot is used.
        const png::Chunk*& slot = c.type == kSaveChunk ? world : making;
        if (c.type != kSaveChunk && c.type != kMakingChunk) {
            continue;
        }
        // A second chunk of either kind refuses the file rather than picking one of the two.
        if (slot != nullptr) {
            return "not a Wreckhaul save this game reads: it holds two " +
                   std::string(c.type == kSaveChunk ? "worlds" : "makings");
        }
        slot = &c;
    }
    if (world == nullptr) {
        return "a picture, not a Wreckhaul save: it holds no world";
    }
    parts.world = world->data;
    // Without a making chunk parts.making is empty, and loadSave reads an empty making as none.
    parts.making = making != nullptr ? making->data : std::vector<uint8_t>{};
    return {};
}

std::string loadSave(std::span<const uint8_t> file, session::Session& s, bool undoable,
                     bool continues) {
    SaveParts parts;
    if (std::string why = readSaveParts(file, parts); !why.empty()) {
        return why;
    }
    std::shared_ptr<const session::Making> making;
    if (!parts.making.empty()) {
        try {
            // A making that fails to parse returns before the restore is tried.
            making = std::make_shared<const session::Making>(session::readMaking(parts.making));
        } catch (const session::MakingError& e) {
            return std::string("not a Wreckhaul save this game reads: ") + e.what();
        }
    }
    try {
        s.restore(
            parts.world, undoable,
            session::worldOrigin(session::Began::opened, {}, session::contentHash(file), making));
    } catch (const session::SnapshotError& e) {
        return e.what();
    }
    // Making continues only when the caller asks and the save held a making.
    if (continues && making) {
        s.continueMaking(*making);
    }
    return {};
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
    // Alpha entry i belongs to pixel i; any pixel below kOpaqueEnough is painted kBlack, whatever
    // its colour was.
    for (size_t i = 0; i < d.picture.alpha.size(); ++i) {
        if (d.picture.alpha[i] < kOpaqueEnough) {
            own->pixels[i] = kBlack;
        }
    }
    level = std::move(own);
    return {};
}

const session::WorldFiles& worldFiles() {
    // One static table of plain function pointers, returned by reference, so each caller sees the
    // same entries.
    static constexpr session::WorldFiles kFiles{&loadSave, &readLevel, &looksLikePng,
                                                &hasSaveChunk};
    return kFiles;
}

} // namespace wh::files
