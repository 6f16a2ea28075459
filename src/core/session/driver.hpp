// The one state machine of play that both front ends run: the world's session with its history,
// the recorder, the replay player and the rewinder; live play, recording, a replay (at its pace or
// four times it), rewinding while Backspace is held, the world waiting while an overlay is open or
// on a replay's end card with its choices, and the jumps in time with their rules. A front end
// hands it the clock and what the player does, and shows what it tells (notes, as named outcomes)
// and draws the world it keeps.
#pragma once

#include "app/game.hpp"
#include "session/input.hpp"
#include "session/inputnotes.hpp"
#include "session/notes.hpp"
#include "session/player.hpp"
#include "session/recorder.hpp"
#include "session/rewinder.hpp"
#include "session/session.hpp"
#include "session/worldfiles.hpp"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wh::session {

// F8 in a replay: passes run in the time of one.
inline constexpr int kFastReplayPasses = 4;
// How far before a replay's end the player may take the game from its end card: a few seconds,
// time enough to see what is coming and act.
inline constexpr uint32_t kPlayOnBeforeEndMillis = 3000;
inline constexpr uint64_t kPlayOnBeforeEndPasses = kPlayOnBeforeEndMillis / kPassMillis;

// Where a replay stands once it has played: still going (or none played), or at its end, the
// world waiting on the end card: its last pass played, or the Esc that ended its game reached
// and left out, so the game goes on.
enum class ReplayEnd : uint8_t { none, lastPass, escape };

// How a save reaches the world: the player opening one (an undo step away), or the world a
// program starts on.
enum class Loading : uint8_t { opened, atStart, continued, kept };

// What bytes the player opened were made into.
enum class Opened : uint8_t { refused, save, picture, recording };

class Driver {
public:
    explicit Driver(const WorldFiles& files);
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    const Session& session() const { return session_; }
    uint64_t passes() const { return session_.passes(); }
    bool replaying() const { return player_.has_value(); }
    bool recording() const { return recorder_ != nullptr; }
    bool rewinding() const { return rewinding_; }
    bool fastReplay() const { return fast_; }
    // A replay at its end, the world waiting on the end card for the player's choice.
    ReplayEnd replayEnd() const { return replayEnd_; }
    bool atReplayEnd() const { return replayEnd_ != ReplayEnd::none; }
    // The world is the player's: they have pressed a key, a button or typed into it since it came
    // from anywhere else (a replay, a save, a new game). Only such a world is worth keeping.
    bool played() const { return played_; }

    // ---- beginnings ----

    // A new game from the seed on `level` (null: the built-in one), with nothing to undo: how a
    // program starts. A replay playing stops.
    void start(uint64_t seed, OwnLevelPtr level = nullptr);
    // From now on everything played is written to `out` as a recording (start() gives its seed).
    void record(std::ostream& out);
    // Writes what the recording holds back and stops it; nothing when none is made.
    void finishRecording();
    // Plays a recording read whole and checked (Player::read) from its own seed; false (with a
    // note) when it cannot even begin. Refused while recording.
    bool play(Player player, const std::string& name);
    // A save's world from now on: `loading` says how it came and what the note says; the reason
    // when it is not a save (with a note), and then nothing changed.
    std::string load(std::span<const uint8_t> file, const std::string& name, Loading loading);
    // Bytes the player opened: a save loads, any other picture becomes a new game's level (from
    // `seed`), anything else plays as a recording; refused with a note saying why.
    Opened open(std::span<const uint8_t> file, const std::string& name, uint64_t seed);

    // ---- the pass ----

    // The pass's work: `ms` the clock read as it begins; `waiting` while an overlay (help, a
    // list) holds the world, which then neither works nor ticks. While rewinding the pass goes
    // one back instead; in a replay the recording's pass runs (four at F8's pace).
    void work(uint32_t ms, bool waiting);
    // The event step begins: `ms` the clock read after the frame was shown.
    void events(uint32_t ms);
    // An input of the player's in the event step. A replay plays alone, so it is dropped there.
    // What a command did, or why an input showed nothing, is told as a note; `focus` says
    // whether a key was typed into the panel, where it also ran its command.
    void deliver(const Input& input, Focus focus = Focus::game);
    // The event step ends with the timer's tick (none while waiting or rewinding).
    void tick();

    // ---- the time machine ----

    bool undo();
    bool redo();
    // A new game from the seed on the level being played (or on `level`), the world left an undo
    // step away.
    bool newGame(uint64_t seed);
    bool newGame(uint64_t seed, OwnLevelPtr level);
    // Backspace pressed or let go: the world runs backwards while it is held (a replay's
    // recording following). Letting go gives the world the keys the player holds.
    void rewindKey(bool down);
    // F8 in a replay: four passes a frame, or back to one. False outside a replay.
    bool toggleFastReplay();
    // The player takes the game from a replay where it stands.
    void stopReplay();

    // ---- a replay's end card: the three choices; each false when no card is up ----

    // The same recording again from its beginning.
    bool watchAgain();
    // The world as it was kPlayOnBeforeEndPasses before the end (or where the replay began, when
    // it is shorter), rewound exactly, and the game the player's from there.
    bool playOnBeforeEnd();
    // The card goes, and the game is the player's where the replay ended.
    bool closeEndCard();
    // ---- how the world was made ----

    // The making of the world being played (for a save opened: the making it carried, then what
    // was done since) plays from its beginning as a replay, with all a replay has; letting go of
    // it anywhere plays on from there. False, with a note, when it cannot play.
    bool watchMaking();
    // While a making plays: the world it leads to, as it was when watching began, its making with
    // it, the replay on its end card. False when no making plays.
    bool jumpToMakingEnd();
    // The making's key: watching begins, or while a making plays it goes straight to its end.
    bool makingKey() { return watchingMaking() && player_ ? jumpToMakingEnd() : watchMaking(); }
    // A making is playing (or waits on its end card).
    bool watchingMaking() const { return watched_.has_value() && (player_ || atReplayEnd()); }

    // Called with the world about to give way to another (a new game, a save, a picture, a
    // recording), once the jump is allowed: the window keeps it as the autosave there.
    void onLeaving(std::function<void(const Session&)> keep) { leaving_ = std::move(keep); }

    // What the player should be told since this was last asked, oldest first.
    std::vector<Outcome> takeNews();

private:
    void tell(Outcome o) { news_.push_back(std::move(o)); }
    // Whether the world may jump in time now; otherwise a note says why not.
    bool mayTravel(const char* what);
    // The same for a jump that replaces the world, which is then handed to onLeaving's keeper.
    bool mayLeave(const char* what);
    // The world about to give way to another, to onLeaving's keeper.
    void handOver();
    // A new game from the seed on `level`, the world left an undo step away.
    void startOver(uint64_t seed, OwnLevelPtr level);
    // Undo or redo: the session's step, and the note for a step taken or none there.
    bool travel(const char* what, bool (Session::*step)(), Note done, Note none);
    // play(), telling `told` once the replay has begun.
    bool startReplay(Player player, const std::string& name, Outcome told);
    bool replayWork();
    void replayTick();
    void endReplay(Player::Step step);
    // The replay's end card goes, without a word: a jump has taken the world elsewhere.
    void dropEndCard();
    void stepBack();

    const WorldFiles& files_;
    std::unique_ptr<Game> game_;
    Session session_;
    std::unique_ptr<Recorder> recorder_;
    std::optional<Player> player_;
    // At a replay's end: the recording played, kept to watch again, where it was named, and the
    // pass its playing began at, the earliest playing on from before the end goes back to.
    ReplayEnd replayEnd_ = ReplayEnd::none;
    std::optional<Player> ended_;
    std::string replayName_;
    uint64_t replayStart_ = 0;
    // Watching a making: the world it leads to and that world's journal, as watching began.
    struct Watched {
        std::vector<uint8_t> world;
        Journal::Mark journal;
    };
    std::optional<Watched> watched_;
    uint64_t journalRestarts_ = 0; // the session's, last told
    Rewinder rewinder_;
    bool played_ = false;
    bool rewinding_ = false;
    bool fast_ = false;
    bool waiting_ = false; // this pass: the world waits on an overlay
    bool back_ = false;    // this pass went one back
    std::vector<Outcome> news_;
    std::function<void(const Session&)> leaving_;
};

} // namespace wh::session
