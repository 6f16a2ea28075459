// The game's own files: a save (a PNG of the view that any viewer shows, the world in a private
// chunk), a level picture of the player's own, and reading and writing them safely. Every file
// read is untrusted: each function gives one clear message and changes nothing when it is bad.
#pragma once

#include "level/levelpicture.hpp"
#include "session/session.hpp"
#include "session/worldfiles.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wh::files {

// The private chunk holding the world: ancillary, private, safe to copy.
inline constexpr std::string_view kSaveChunk = "whSv";
// The private chunk holding the world's making, when the save carries it.
inline constexpr std::string_view kMakingChunk = "whMk";
// Larger files are refused before they are read: the largest world with its picture fits.
inline constexpr size_t kMaxFileBytes = size_t{96} << 20;

// The whole save file for the session's world now, with its making when the session keeps one
// (and it is not too large to carry); empty with the reason in `error` when it cannot be made.
std::vector<uint8_t> encodeSave(const session::Session& s, std::string& error);

// The session plays the saved world from now on (the world it leaves an undo step when
// `undoable`); the reason when the bytes are not a save this game reads (its making included),
// and then the session is untouched. The world's making begins at the save, which it names by
// its content hash, unless the save `continues` the player's own game: then the making it
// carries goes on.
std::string loadSave(std::span<const uint8_t> file, session::Session& s, bool undoable = false,
                     bool continues = false);

// A save's parts as the file holds them, unread: the world's snapshot, and the making's bytes
// (empty when it carries none). The reason when the bytes are no save.
struct SaveParts {
    std::vector<uint8_t> world;
    std::vector<uint8_t> making;
};
std::string readSaveParts(std::span<const uint8_t> file, SaveParts& parts);

// A picture as a level: its colours are the terrain, transparent pixels (alpha under half) open
// air, at most the playfield's size. The reason when it cannot be one, `level` untouched.
std::string readLevel(std::span<const uint8_t> file, OwnLevelPtr& level);

// True when the bytes begin as a PNG does: what a dropped file is told apart by.
bool looksLikePng(std::span<const uint8_t> file);
// True when a PNG carries the save's chunk (a save, not a plain picture); cheap: no pixels.
bool hasSaveChunk(std::span<const uint8_t> file);

// These readers as the driver takes them.
const session::WorldFiles& worldFiles();

// Reads a whole regular file of at most `cap` bytes; the reason when it cannot (a folder, a FIFO
// or a device is refused at once, never waited on), and then `bytes` is untouched.
std::string readFile(const std::string& path, std::vector<uint8_t>& bytes,
                     size_t cap = kMaxFileBytes);
// The same into a string, for a text file such as a recording.
std::string readFile(const std::string& path, std::string& text, size_t cap);

// Writes the bytes to a new file beside `path` (PATH.PID-N.part, a name of its own) and renames
// it over `path`, so a failed or interrupted write never harms what was there; the reason when
// it fails (a full disk included), and then nothing is left behind.
std::string writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

// Removes the .part files in `folder` that a game killed between writing and renaming left;
// one another game is writing now is left alone.
void removeStaleParts(const std::string& folder);

} // namespace wh::files
