// A world's making as a save carries it (its beginning, the world it began from, its lines), and
// the proof that it leads to the saved world: played from its beginning, as fast as the passes
// go, within limits a server can rely on, checked before anything plays.
#pragma once

#include "session/journal.hpp"
#include "session/lines.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wh::session {

// What a making's first bytes name, and the newest version this build reads.
inline constexpr std::string_view kMakingFormat = "wreckhaul-making";
inline constexpr uint64_t kMakingVersion = 1;
// The most lines a save's making holds: the journal's own size, and room for the pass that took
// it past that. A larger journal (a long recording's) is left out of the save.
inline constexpr size_t kMaxMakingLines = kMaxJournalBytes + (size_t{16} << 20);

class MakingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes a save carries; empty when the making is too large to be carried.
std::vector<uint8_t> encodeMaking(const Making& making);
// Reads them whole, every length and name checked (the lines and the world are checked as a
// recording and a save are when the making plays); throws MakingError with the reason.
Making readMaking(std::span<const uint8_t> bytes);

// How a making's beginning reads to a player: "a new game from seed 7", "the save 3fa9...".
std::string beginningText(const Origin& origin);

struct ProofLimits {
    uint64_t passes = static_cast<uint64_t>(kMaxFilePasses); // at most this many passes played
    size_t bytes = kMaxMakingLines + (size_t{64} << 20);     // the making's lines and world
};

struct Proof {
    enum class Verdict : uint8_t {
        leads,     // played from its beginning, it reaches the saved world exactly
        left,      // a check on the way found the game elsewhere than recorded
        elsewhere, // it plays through, to another world than the one saved
        refused,   // it cannot play: malformed, or past the limits; nothing was played
    };
    Verdict verdict = Verdict::refused;
    uint64_t passes = 0; // passes played
    uint64_t leftAt = 0; // Verdict::left: the pass of the check that failed
    std::string reason;  // what went wrong, for every verdict but leads
};

// Plays `making` from its beginning on a game of its own and compares where it ends with the
// saved world: its state hash and its passes.
Proof proveMaking(const Making& making, uint64_t savedHash, uint64_t savedPasses,
                  const ProofLimits& limits = {});

} // namespace wh::session
