// The panel's type and subtype lists: their entries, and the labels that record the choice.
#pragma once

#include "app/game.hpp"

namespace wh {

// Position in either list is the code; the type list holds the names of world/rocktypes.cpp.
void liststuff(Game& g);
void typelist_Click(Game& g);
void subtypelist_Click(Game& g);

} // namespace wh
