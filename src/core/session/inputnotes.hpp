// What the player's own input did, as a note: each character command, and the click, drop or
// key that showed nothing, worked out from the world before and after it.
#pragma once

#include "app/game.hpp"
#include "session/input.hpp"
#include "session/notes.hpp"

#include <cstdint>
#include <optional>

namespace wh::session {

// Where the player's keys went besides the game: keys reach the game's commands first whatever
// has the focus, so a key typed into a panel control also runs its command, and the note says so.
enum class Focus : uint8_t { game, panel };

// What an input's note compares the world after it with, read just before it is delivered.
struct InputFacts {
    int rockcount = 0;
    int16_t firstType = 0; // rock 1's type, which = copies
    int16_t weapon = 0;
    int16_t brushwidth = 0;
};

InputFacts inputFacts(const Game& g);

// The note for the player's input, given the facts before it and the world after it; none for
// an input that shows what it did by itself (driving, a spawn, a drag, the panel's boxes). A key
// typed into the panel (`focus`) that ran a command says so.
std::optional<Outcome> inputOutcome(const Input& input, const InputFacts& before, const Game& after,
                                    Focus focus = Focus::game);

} // namespace wh::session
