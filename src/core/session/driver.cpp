// The state machine of play (see driver.hpp): each pass is a work, the event step's clock
// reading and inputs, and a tick, in play, in a replay or going back; each jump in time keeps
// its rules here, once for every front end.
#include "session/driver.hpp"

#include "session/making.hpp"
#include "tools/keyboard.hpp"
#include "vehicle/keys.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace wh::session {

namespace {

// A press the player gives the world: a key (Esc, which only ends the game, aside), a typed
// character, a mouse button, the brush, the panel. Moving the mouse and letting go are not.
bool isPlayersPress(const Input& input) {
    if (const auto* key = std::get_if<KeyDown>(&input)) {
        return key->vk != static_cast<int16_t>(VirtualKey::escape);
    }
    if (const auto* ch = std::get_if<Character>(&input)) {
        return ch->code != kCharEscape;
    }
    if (const auto* mouse = std::get_if<WindowMouse>(&input)) {
        return mouse->phase == MousePhase::down;
    }
    return !std::holds_alternative<KeyUp>(input);
}

} // namespace

Driver::Driver(const WorldFiles& files)
    : files_(files), game_(std::make_unique<Game>()), session_(*game_) {
    session_.keepHistory();
}

void Driver::start(uint64_t seed, OwnLevelPtr level) {
    player_.reset();
    dropEndCard();
    watched_.reset();
    rewinding_ = false;
    fast_ = false;
    played_ = false;
    session_.start(seed, std::move(level));
}

void Driver::record(std::ostream& out) {
    finishRecording();
    recorder_ = std::make_unique<Recorder>(session_, out);
}

void Driver::finishRecording() {
    if (recorder_ != nullptr) {
        recorder_->finish();
        recorder_.reset();
    }
}

bool Driver::mayTravel(const char* what) {
    if (player_) {
        tell({Note::notWhileReplaying, what, {}});
        return false;
    }
    if (recorder_) {
        tell({Note::notWhileRecording, what, {}});
        return false;
    }
    return true;
}

bool Driver::mayLeave(const char* what) {
    if (!mayTravel(what)) {
        return false;
    }
    handOver();
    return true;
}

void Driver::handOver() {
    if (leaving_) {
        leaving_(session_);
    }
}

bool Driver::play(Player player, const std::string& name) {
    return startReplay(std::move(player), name, Outcome{Note::playing, name, {}});
}

bool Driver::startReplay(Player player, const std::string& name, Outcome told) {
    if (recorder_) {
        tell({Note::notWhileRecording, "Playing a recording", {}});
        return false;
    }
    dropEndCard();
    watched_.reset();
    player_ = std::move(player);
    // The Esc that ended the recorded game ends the replay on its card instead: the player, not
    // the recording, decides when the game ends.
    player_->stopBeforeEnd();
    replayName_ = name;
    rewinder_ = Rewinder{};
    rewinding_ = false;
    fast_ = false;
    played_ = false;
    if (const Player::Step step = player_->begin(session_); step != Player::Step::pass) {
        replayStart_ = session_.passes();
        endReplay(step);
        return step != Player::Step::diverged;
    }
    replayStart_ = session_.passes();
    rewinder_.markReplay(session_, *player_);
    tell(std::move(told));
    return true;
}

std::string Driver::load(std::span<const uint8_t> file, const std::string& name, Loading loading) {
    const bool opened = loading == Loading::opened;
    const bool continues = loading == Loading::continued || loading == Loading::kept;
    if (std::string why = files_.loadSave(file, session_, opened, continues); !why.empty()) {
        tell({loading == Loading::kept ? Note::keptWorldUnreadable : Note::notLoaded, name, why});
        return why;
    }
    played_ = false; // the save's world, until the player plays it
    dropEndCard();
    session_.playOn(); // a save of a game ended by Esc plays on
    if (loading == Loading::opened || loading == Loading::kept) {
        session_.matchHeldKeys();
    }
    switch (loading) {
    case Loading::opened:
        tell({Note::loaded, name, {}});
        break;
    case Loading::atStart:
        tell({Note::loadedAtStart, name, {}});
        break;
    case Loading::continued:
        tell({Note::continued, name, {}});
        break;
    case Loading::kept:
        tell({Note::keptWorld, name, {}});
        break;
    }
    return {};
}

Opened Driver::open(std::span<const uint8_t> file, const std::string& name, uint64_t seed) {
    // Each kind is checked before the world left is handed over; a save is checked as it loads,
    // and a refused one changes nothing.
    if (!files_.looksLikePicture(file)) {
        if (!mayTravel("Playing a recording")) {
            return Opened::refused;
        }
        std::string error;
        std::optional<Player> p = Player::read(std::string(file.begin(), file.end()), name, error);
        if (!p) {
            tell({Note::notPlayed, name, error});
            return Opened::refused;
        }
        handOver();
        return play(std::move(*p), name) ? Opened::recording : Opened::refused;
    }
    if (files_.carriesWorld(file)) {
        return mayLeave("Loading") && load(file, name, Loading::opened).empty() ? Opened::save
                                                                                : Opened::refused;
    }
    if (!mayTravel("Opening a picture")) {
        return Opened::refused;
    }
    OwnLevelPtr level;
    if (std::string why = files_.readLevel(file, level); !why.empty()) {
        tell({Note::notOpened, name, why});
        return Opened::refused;
    }
    handOver();
    startOver(seed, std::move(level));
    return Opened::picture;
}

void Driver::work(uint32_t ms, bool waiting) {
    waiting_ = waiting || atReplayEnd(); // the end card holds the world as an overlay does
    back_ = rewinding_ && !waiting_;
    if (back_) {
        stepBack();
        return;
    }
    if (waiting_) {
        return; // no work and no tick: a recording or a replay simply has no passes for it
    }
    if (!replayWork()) {
        session_.readClock(ms);
        session_.work();
    } else if (fast_) {
        // Three more whole passes of the replay before the frame is shown.
        for (int i = 1; i < kFastReplayPasses && player_ && !game_->ended; ++i) {
            replayTick();
            if (!player_ || !replayWork()) {
                break;
            }
        }
    }
    // A replay that reached its end in this pass leaves the rest of it to the card: no clock
    // reading and no tick, so the world stays as the recording left it.
    waiting_ = waiting_ || atReplayEnd();
}

void Driver::events(uint32_t ms) {
    if (!waiting_ && !back_ && !player_) {
        session_.readClock(ms);
    }
}

void Driver::deliver(const Input& input, Focus focus) {
    if (player_ || atReplayEnd() || game_->ended) {
        return;
    }
    played_ = played_ || isPlayersPress(input);
    const InputFacts before = inputFacts(*game_);
    session_.deliver(input);
    if (std::optional<Outcome> o = inputOutcome(input, before, *game_, focus)) {
        tell(std::move(*o));
    }
}

void Driver::tick() {
    if (!waiting_ && !back_ && !game_->ended && !atReplayEnd()) {
        if (player_) {
            replayTick();
        } else {
            session_.tick();
        }
    }
    if (session_.journalRestarts() != journalRestarts_) {
        journalRestarts_ = session_.journalRestarts();
        tell({Note::makingAfresh, {}, {}, session_.passes()});
    }
    if (game_->ended && player_) {
        player_.reset(); // the recording ended the game: nothing of it can play any more
    }
}

bool Driver::replayWork() {
    if (!player_) {
        return false;
    }
    const Player::Step step = player_->work(session_);
    if (step == Player::Step::pass) {
        return true;
    }
    endReplay(step);
    // At the end card the world waits; a replay that left the recorded game leaves the pass to
    // the player.
    return step != Player::Step::diverged;
}

void Driver::replayTick() {
    if (const Player::Step step = player_->tick(session_); step != Player::Step::pass) {
        endReplay(step);
        return;
    }
    rewinder_.markReplay(session_, *player_);
}

void Driver::endReplay(Player::Step step) {
    fast_ = false;
    if (step == Player::Step::diverged) {
        // Where the recording stopped being this game is worth more than a card: the note says
        // which line, and the game is the player's from there.
        tell({Note::replayDiverged, {}, player_->error()});
        player_.reset();
        watched_.reset();
        return;
    }
    replayEnd_ = step == Player::Step::ended ? ReplayEnd::escape : ReplayEnd::lastPass;
    ended_ = std::move(player_);
    player_.reset();
}

void Driver::dropEndCard() {
    replayEnd_ = ReplayEnd::none;
    ended_.reset();
    watched_.reset();
}

bool Driver::watchMaking() {
    if (!mayTravel("Watching how the world was made")) {
        return false;
    }
    const Journal* journal = session_.journal();
    if (journal == nullptr) {
        return false;
    }
    // A save opened shows the making it came with, then what was done since it was opened.
    const std::shared_ptr<const Making>& before = journal->origin().before;
    const Making making = before ? chained(*before, *session_.making()) : *session_.making();
    std::string error;
    std::optional<Player> p = Player::read(making, "its making", error);
    if (!p) {
        tell({Note::makingUnplayable, {}, error});
        return false;
    }
    Watched watched{session_.snapshot(), *session_.journalMark()};
    handOver();
    if (!startReplay(std::move(*p), "how this world was made",
                     Outcome{Note::watchingMaking, {}, beginningText(making.origin)})) {
        return false;
    }
    watched_ = std::move(watched);
    return true;
}

bool Driver::jumpToMakingEnd() {
    if (!watchingMaking() || !player_) {
        return false;
    }
    session_.restore(watched_->world, watched_->journal);
    rewinding_ = false;
    fast_ = false;
    replayEnd_ = ReplayEnd::lastPass;
    ended_ = std::move(player_);
    player_.reset();
    tell({Note::makingEnd, {}, {}});
    return true;
}

bool Driver::watchAgain() {
    if (!atReplayEnd()) {
        return false;
    }
    Player again = std::move(*ended_);
    again.restart();
    std::optional<Watched> watched = std::move(watched_);
    const bool playing = play(std::move(again), replayName_);
    if (playing) {
        watched_ = std::move(watched); // the same making again, to the same end
    }
    return playing;
}

bool Driver::playOnBeforeEnd() {
    if (!atReplayEnd()) {
        return false;
    }
    dropEndCard();
    // Rewinding is exact: the world is the very one the replay showed that many passes ago.
    const uint64_t end = session_.passes();
    const uint64_t earliest = std::max(replayStart_, session_.rewindLimit());
    const uint64_t to =
        end >= earliest + kPlayOnBeforeEndPasses ? end - kPlayOnBeforeEndPasses : earliest;
    if (to < end) {
        session_.rewindTo(to);
    }
    tell({Note::playingOnBeforeEnd, {}, {}, session_.passes()});
    return true;
}

bool Driver::closeEndCard() {
    if (!atReplayEnd()) {
        return false;
    }
    dropEndCard();
    tell({Note::replayOver, {}, {}});
    return true;
}

void Driver::stepBack() {
    switch (rewinder_.stepBack(session_, player_ ? &*player_ : nullptr)) {
    case Rewinder::Back::replayStart:
        tell({Note::rewoundToReplayStart, {}, {}});
        break;
    case Rewinder::Back::limit:
        tell({Note::rewoundToLimit, {}, {}});
        break;
    case Rewinder::Back::rewound:
        tell({Note::rewinding, {}, {}, session_.passes()});
        break;
    }
}

bool Driver::travel(const char* what, bool (Session::*step)(), Note done, Note none) {
    if (!mayTravel(what)) {
        return false;
    }
    const bool taken = (session_.*step)();
    tell({taken ? done : none, {}, {}});
    if (taken) {
        dropEndCard();
        session_.matchHeldKeys();
    }
    return taken;
}

bool Driver::undo() {
    return travel("Undo", &Session::undo, Note::undone, Note::nothingToUndo);
}

bool Driver::redo() {
    return travel("Redo", &Session::redo, Note::redone, Note::nothingToRedo);
}

bool Driver::newGame(uint64_t seed) {
    return newGame(seed, game_->ownLevel);
}

bool Driver::newGame(uint64_t seed, OwnLevelPtr level) {
    if (!mayLeave("New game")) {
        return false;
    }
    startOver(seed, std::move(level));
    return true;
}

void Driver::startOver(uint64_t seed, OwnLevelPtr level) {
    played_ = false;
    dropEndCard();
    session_.markUndo();
    session_.start(seed, std::move(level));
    session_.matchHeldKeys();
    tell({game_->ownLevel ? Note::newGameOnPicture : Note::newGame, {}, {}});
}

void Driver::rewindKey(bool down) {
    if (!down) {
        if (rewinding_ && !player_) {
            session_.matchHeldKeys(); // the past's held keys give way to the player's
        }
        rewinding_ = false;
    } else if (!rewinding_ && !atReplayEnd() && (player_ || mayTravel("Rewind"))) {
        rewinding_ = true;
    }
}

bool Driver::toggleFastReplay() {
    if (!player_) {
        return false;
    }
    fast_ = !fast_;
    tell({fast_ ? Note::replayFast : Note::replayOwnPace, {}, {}});
    return true;
}

void Driver::stopReplay() {
    if (player_) {
        player_.reset();
        watched_.reset();
        fast_ = false;
        tell({Note::replayLeft, {}, {}});
    }
}

std::vector<Outcome> Driver::takeNews() {
    return std::exchange(news_, {});
}

} // namespace wh::session
