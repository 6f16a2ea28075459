// Running the world backwards a pass at a time (Backspace held), in play and in a replay alike:
// a replay's recording is sought back with the world to where it stood at that pass, so letting
// go plays the recording on from there.
#pragma once

#include "session/player.hpp"
#include "session/session.hpp"

#include <cstdint>
#include <deque>
#include <utility>

namespace wh::session {

class Rewinder {
public:
    enum class Back {
        rewound,     // the world (and the replay) stand one pass earlier
        replayStart, // a replay is back where its playing began: nothing changed
        limit,       // the past is kept no further back: nothing changed
    };

    // After each pass of a replay: where its recording stands now that the pass has ended.
    void markReplay(const Session& s, const Player& p);
    // One pass back; `player` is the replay playing, or null in play.
    Back stepBack(Session& s, Player* player);

private:
    // Where the replay stood after each pass still within the rewind's reach, oldest first.
    std::deque<std::pair<uint64_t, Player::Position>> marks_;
};

} // namespace wh::session
