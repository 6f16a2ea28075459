// Where the playfield lies in the 800 x 600 view as the camera has placed it (at its Left and
// Top): the one test both front ends make before a press may spawn or paint.
#pragma once

#include "app/game.hpp"

namespace wh::frontkit {

// View pixel (px, py) lies over the playfield as the camera has placed it.
bool overPlayfield(const Game& g, int px, int py);

} // namespace wh::frontkit
