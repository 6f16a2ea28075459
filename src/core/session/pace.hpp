// The pace of the game's loop, which the session's virtual clock keeps.
#pragma once

#include <cstdint>

namespace wh::session {

// The virtual clock moves on this much a pass where no reading says otherwise: exactly the pace
// of the game's loop.
inline constexpr uint32_t kPassMillis = 16;

} // namespace wh::session
