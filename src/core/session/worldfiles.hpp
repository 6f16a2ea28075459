// How worlds are read from files, as the driver needs them: the program that links a picture
// codec (the window, the page) hands these in, so the core itself knows no file format's bytes.
#pragma once

#include "app/game.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace wh::session {

class Session;

struct WorldFiles {
    // The session plays the saved world from now on, the world left an undo step when
    // `undoable`; the reason when the bytes are not a save, and then nothing changed. Its making
    // begins at the save, naming it, unless the save `continues` the player's own game, whose
    // making then goes on as it was saved.
    std::string (*loadSave)(std::span<const uint8_t> file, Session& s, bool undoable,
                            bool continues);
    // A picture as a level of the player's own; the reason when it cannot be one.
    std::string (*readLevel)(std::span<const uint8_t> file, OwnLevelPtr& level);
    // Whether the bytes begin as a picture file does, and whether such a picture carries a world.
    bool (*looksLikePicture)(std::span<const uint8_t> file);
    bool (*carriesWorld)(std::span<const uint8_t> file);
};

} // namespace wh::session
