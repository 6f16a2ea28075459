// Remembered worlds and snapshots: the whole world (everything the state hash covers, and a
// level picture of the player's own) as the session remembers it for undo and rewinding, and as
// a save's compact bytes, which are written from a remembered world and read into one.
#pragma once

#include "app/game.hpp"
#include "app/surfaceframe.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace wh::session {

// What a snapshot's first bytes name, and the newest version this build reads; every older one
// stays readable.
inline constexpr std::string_view kSaveFormat = "wreckhaul-save";
inline constexpr uint64_t kSaveVersion = 1;
// A larger snapshot is refused before anything of it is read: a whole playfield of noise fits.
inline constexpr size_t kMaxSnapshotBytes = size_t{64} << 20;

// Why bytes are not a snapshot this build reads; the game they were meant for is untouched.
class SnapshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A world, and how many passes its session had worked.
struct World {
    Game game;
    uint64_t passes = 0;
};

// How a save's surface is written. Files hold it whole, so a later version with another
// built-in level still reads them; against the level it holds only where the pixels differ from
// the level picture.
enum class PixelCoding : uint8_t { whole = 0, againstLevel = 1 };

// A world as the session remembers it (undo steps, keyframes, the passes kept while rewinding)
// and as a save is written from and read into. Its surface is a frame sharing every tile alike
// with the frames kept before it; its level picture is the game's own, shared.
struct RememberedWorld {
    RememberedWorld();

    uint64_t version = kSaveVersion; // the layout of `fields`: a save read back may be older
    uint64_t passes = 0;
    OwnLevelPtr level; // null: the built-in picture
    std::shared_ptr<const SurfaceFrame> surface;
    // Every other field, in the order and coding of a save, where they follow the surface.
    std::vector<uint8_t> fields;
    // Tells worlds apart for as long as the program runs, for the history's counting below.
    uint64_t serial;
    // What bytesBeyond last found, and for which world (by serial; 0: none).
    mutable uint64_t bytesAgainst = UINT64_MAX;
    mutable size_t bytes = 0;
};

// The world now; keeping its surface codes only the tiles written since it was last kept.
RememberedWorld rememberWorld(const Game& g, uint64_t passes);
// The remembered world into `into` (a game that may be in use), only the tiles of the surface
// that differ written again. Throws SnapshotError, leaving `into` as it was, when its fields do
// not read, as a save's might not.
void recallWorld(const RememberedWorld& w, Game& into, uint64_t& passes);
// The bytes the history counts for `w` while `other` is kept too: what the two do not share.
// Charging each world of a list for what it does not share with the one before it counts every
// tile at least once, however many worlds share it, so the limits hold the real memory.
size_t bytesBeyond(const RememberedWorld& w, const RememberedWorld* other);

// A save's bytes, and back: reading throws SnapshotError with the reason when the bytes are not
// a save this build reads (the fields are checked when the world is recalled). `pixels`, when
// given, are the surface's frame already painted (a game's whose surface was just kept as it):
// then the frame need not be painted again.
std::vector<uint8_t> writeSnapshot(const RememberedWorld& w,
                                   PixelCoding coding = PixelCoding::whole,
                                   const Colour* pixels = nullptr);
RememberedWorld readSnapshot(std::span<const uint8_t> bytes);

std::vector<uint8_t> takeSnapshot(const Game& g, uint64_t passes,
                                  PixelCoding coding = PixelCoding::whole);

// Reads the bytes whole into `into` (a game that may be in use), leaving it as it was unless
// every byte reads: throws SnapshotError with the reason.
void restoreSnapshot(std::span<const uint8_t> bytes, Game& into, uint64_t& passes);

} // namespace wh::session
