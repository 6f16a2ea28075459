// The pass on a clock, defined once: `now` is the game's tick counter, the work of a pass starts
// where it stands and moves it on one pass, and a reading from the platform overrides it; and the
// keys the player holds, kept apart from the world.
#include "session/session.hpp"

#include "app/mainloop.hpp"
#include "app/numeric.hpp"
#include "session/snapshot.hpp"
#include "vehicle/keys.hpp"

#include <algorithm>
#include <variant>

namespace wh::session {

void Session::start(uint64_t seed) {
    start(seed, g_->ownLevel);
}

void Session::start(uint64_t seed, OwnLevelPtr level) {
    *g_ = Game{};
    g_->ownLevel = std::move(level);
    Form_Load(*g_, seed);
    passes_ = 0;
    seed_ = seed;
    lastInput_.reset();
    if (journal_) {
        if (g_->ownLevel) {
            journal_->begin(worldOrigin(Began::picture, takeSnapshot(*g_, passes_)));
        } else {
            journal_->begin(newGameOrigin(seed));
        }
    }
    if (history_) {
        restartTimeline();
    }
    if (listener_ != nullptr) {
        listener_->started(seed);
    }
}

void Session::readClock(uint32_t ms) {
    if (ms == g_->now) {
        return;
    }
    settleOutsideChange();
    g_->now = ms;
    remember(Recorded{Recorded::Kind::clock, ms});
    if (journalHears()) {
        journal_->clockRead(ms);
    }
    if (listener_ != nullptr && !rerunning_) {
        listener_->clockRead(ms);
    }
}

void Session::work() {
    Game& g = *g_;
    if (g.ended) {
        return; // the program has ended: nothing runs any more
    }
    settleOutsideChange();
    // A pass left without its tick (a script's work lines) ends here: the past is kept from it
    // as from a tick, so the remembered events of a run of works stay within the rewind's reach.
    keyframeIfDue();
    g.passstart = wrap32(g.now);
    mainpass(g);
    ++passes_;
    g.now += kPassMillis;
    remember(Recorded{Recorded::Kind::work});
    if (journalHears()) {
        journal_->worked();
    }
    if (listener_ != nullptr && !rerunning_) {
        listener_->worked();
    }
}

void Session::tick() {
    if (g_->ended) {
        return;
    }
    settleOutsideChange();
    eventstep(*g_);
    remember(Recorded{Recorded::Kind::tick});
    if (journalHears()) {
        journal_->ticked(passes_, *g_);
        // A recording being written needs the whole of its game; otherwise the journal keeps
        // to its size.
        if (!rerunning_ && listener_ == nullptr &&
            journal_->bytes() > history_->limits.journalBytes) {
            journalAfresh();
            ++journalRestarts_;
        }
    }
    keyframeIfDue();
    if (listener_ != nullptr && !rerunning_) {
        listener_->ticked();
    }
}

void Session::deliver(const Input& input) {
    if (!rerunning_) {
        if (const auto* down = std::get_if<KeyDown>(&input)) {
            if (!playerHolds(down->vk)) {
                playerHeld_.push_back(down->vk);
            }
        } else if (const auto* up = std::get_if<KeyUp>(&input)) {
            std::erase(playerHeld_, up->vk);
        }
    }
    if (g_->ended) {
        return;
    }
    settleOutsideChange();
    if (history_ && !rerunning_ && beginsStep(input)) {
        markUndo();
    }
    lastInput_ = input;
    remember(Recorded{Recorded::Kind::input, 0, input});
    // Heard first: a handler that ends the game still leaves its input written.
    if (journalHears()) {
        journal_->delivered(input);
    }
    if (listener_ != nullptr && !rerunning_) {
        listener_->delivered(input);
    }
    session::deliver(*g_, input);
}

bool Session::playerHolds(int16_t keycode) const {
    return std::find(playerHeld_.begin(), playerHeld_.end(), keycode) != playerHeld_.end();
}

void Session::matchHeldKeys() {
    for (const auto& group : kHeldKeyGroups) {
        const bool world = heldInWorld(*g_, group[0]);
        const int16_t held = playerHolds(group[0])   ? group[0]
                             : playerHolds(group[1]) ? group[1]
                                                     : int16_t{0};
        if (world && held == 0) {
            deliver(KeyUp{group[0]});
        } else if (!world && held != 0) {
            deliver(KeyDown{held});
        }
    }
}

} // namespace wh::session
