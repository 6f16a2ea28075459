// The time machine against the game's own pass: a scene played side by side by a session that
// keeps no history and one that keeps it as the window and the runner do.
#pragma once

#include "passtiming.hpp"

#include <functional>
#include <string>

namespace wh::bench {

// Registers "keyframes/NAME": the scene `build` makes, played `passes` passes at a time from its
// start, pass for pass in both sessions.
void registerKeyframes(const std::string& name, std::function<Episode()> build, int passes);

} // namespace wh::bench
