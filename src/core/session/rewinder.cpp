// One pass back, the replay's recording following (see rewinder.hpp).
#include "session/rewinder.hpp"

namespace wh::session {

void Rewinder::markReplay(const Session& s, const Player& p) {
    marks_.emplace_back(s.passes(), p.position());
    while (!marks_.empty() && marks_.front().first < s.rewindLimit()) {
        marks_.pop_front();
    }
}

Rewinder::Back Rewinder::stepBack(Session& s, Player* player) {
    const uint64_t now = s.passes();
    const uint64_t to = now - 1;
    if (player != nullptr) {
        // The recording must be able to stand where the world goes back to.
        while (!marks_.empty() && marks_.back().first > to) {
            marks_.pop_back();
        }
        if (marks_.empty() || marks_.back().first != to) {
            return Back::replayStart;
        }
    }
    if (now <= s.rewindLimit() || !s.rewindTo(to)) {
        return Back::limit;
    }
    if (player != nullptr) {
        player->seek(marks_.back().second);
    }
    s.game().sounds.clear(); // the past is seen again, not heard
    return Back::rewound;
}

} // namespace wh::session
