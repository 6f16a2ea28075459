// One row per rock type code: its name in the panel's list, its step, its drawing and its
// erasing; and the three dispatches the rest of the game reaches a type through.
#pragma once

#include "app/game.hpp"

#include <array>

namespace wh {

// A row points at the type's own procedures; nullptr where the type has none.
struct RockTypeRow {
    int16_t code = 0;                       // the row's place in kRockTypes
    const char* name = nullptr;             // the panel's type list entry
    void (*step)(Game& g, int i) = nullptr; // the type's behaviour, see below
    void (*draw)(Playfield& pf, Rng& rng, const Rock& r) = nullptr; // render/rockdraw.hpp
    void (*erase)(Playfield& pf, const Rock& r) = nullptr;          // render/rockdraw.hpp
};

// Indexed by type code, 0 to 25. A code outside it has no row: it has no name, no behaviour and
// no look.
extern const std::array<RockTypeRow, kRockTypeCount> kRockTypes;

// Runs the behaviour of rock i's type. A none entry is not a behaviour: the pass removes it.
// Codes with no behaviour (21, 22, the reactor and anything outside 0 to 25) only move and obey
// the common rules of the pass.
void rockBehaviour(Game& g, int i);

// Paints rock i onto the playfield in the look of its type: one to ten dots and lines, leaving
// the pen width at the last value set. Writes nothing else, though the random looks move the
// generator on. Types without a look leave the playfield and the pen width alone.
void drawrocks(Game& g, int i);

// Paints rock i's shapes again in open air (an ice rock in its own colour), so that with the
// fields unchanged since drawing it covers exactly the pixels drawing painted. Draws no random
// numbers.
void eraserocks(Game& g, int i);

} // namespace wh
