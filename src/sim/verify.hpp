// wreckhaul-sim --verify SAVE: plays a save's making from its beginning and says whether it
// leads to the saved world.
#pragma once

#include "session/making.hpp"

#include <ostream>
#include <string>

namespace wh::sim {

// Exit statuses: the making leads to the world; it does not, or the save carries none; the save
// cannot be read at all.
inline constexpr int kVerifyLeads = 0;
inline constexpr int kVerifyFails = 1;
inline constexpr int kVerifyUnreadable = 2;

// One line on `out` when the making leads to the world (the passes played and the time taken),
// one on `err` saying why when it does not.
int verifySave(const std::string& path, const session::ProofLimits& limits, std::ostream& out,
               std::ostream& err);

} // namespace wh::sim
