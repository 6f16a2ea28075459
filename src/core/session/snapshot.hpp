// Snapshots: the whole world (everything the state hash covers, and a level picture of the
// player's own) as compact bytes, and back. Saves, undo and rewind all keep a world this way.
#pragma once

#include "app/game.hpp"

#include <cstddef>
#include <cstdint>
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

// How the surface's pixels are written. Files hold them whole, so a later version with another
// built-in level still reads them; the session's own memory (undo, rewind) holds only where they
// differ from the level picture, far smaller and quicker in a world mostly as the level was.
enum class PixelCoding : uint8_t { whole = 0, againstLevel = 1 };

std::vector<uint8_t> takeSnapshot(const Game& g, uint64_t passes,
                                  PixelCoding coding = PixelCoding::whole);

// Reads the bytes whole into `into` (a game that may be in use), leaving it as it was unless
// every byte reads: throws SnapshotError with the reason.
void restoreSnapshot(std::span<const uint8_t> bytes, Game& into, uint64_t& passes);

} // namespace wh::session
