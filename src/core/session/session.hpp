// How a Game is driven: a new game from its seed, the pass on a clock (its work, then the event
// step with its inputs and the timer's tick) and the inputs between. The window, the runner, the
// tests, the soak and the benchmarks all drive the game through this one class; a recorder
// listens to it.
#pragma once

#include "app/game.hpp"
#include "session/history.hpp"
#include "session/input.hpp"
#include "session/journal.hpp"
#include "session/pace.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace wh::session {

// Hears everything a session does, in order, after it is done.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void started(uint64_t seed) = 0;
    // The tick counter read `ms` where the virtual clock would have read something else.
    virtual void clockRead(uint32_t ms) = 0;
    virtual void worked() = 0;
    virtual void delivered(const Input& input) = 0;
    virtual void ticked() = 0;
};

class Session {
public:
    // Drives `g` as it stands; start() makes it a new game.
    explicit Session(Game& g) : g_(&g) {}

    Game& game() { return *g_; }
    const Game& game() const { return *g_; }
    // Works of passes run since the game started.
    uint64_t passes() const { return passes_; }
    // The seed the game was last started from.
    uint64_t seed() const { return seed_; }

    // A new game from its start-up, as if the program had been started with this seed, the
    // clock reading 0 until told otherwise. It plays on the level the game had.
    void start(uint64_t seed);
    // The same on another level picture: null for the built-in one.
    void start(uint64_t seed, OwnLevelPtr level);
    // The tick counter reads `ms` now: the next work begins there, and the event step that
    // follows a work reads it.
    void readClock(uint32_t ms);
    // The work of a pass: it begins where the clock stands, and the clock moves on one pass.
    void work();
    // The event step that closes a pass: the timer, after any inputs of the pass.
    void tick();
    void pass() {
        work();
        tick();
    }
    // Hands an input to the game. Once the game has ended nothing runs: no input, work or tick.
    void deliver(const Input& input);

    // Whether the player holds a key down: its last key event, delivered from outside (not run
    // again from the past), was a press. Kept apart from the world, so no jump in time changes it.
    bool playerHolds(int16_t keycode) const;
    // After a jump in time (an undo, a load, a rewind let go of) the world may hold keys the
    // player has let go of, or the other way round: delivers the key events that make its held
    // keys the player's again.
    void matchHeldKeys();

    // At most one listener; null for none.
    void setListener(Listener* listener) { listener_ = listener; }
    bool heard() const { return listener_ != nullptr; }

    // The world now, passes included, as a snapshot.
    std::vector<uint8_t> snapshot() const;
    // The world of a snapshot (a save) from now on, the world left an undo step when `undoable`;
    // throws SnapshotError and changes nothing when the bytes are not one. Its making begins
    // there, as `from` says (a save opened with nothing known of it unless told otherwise); the
    // world `from` holds is the snapshot's.
    void restore(std::span<const uint8_t> snapshot, bool undoable = false,
                 Origin from = worldOrigin(Began::opened, {}));
    // A world just restored goes on with the making it was saved with (a game continued where it
    // was left), when that making ends at this very world; false, and nothing changed, if not.
    bool continueMaking(const Making& making);
    // The making of the world now, closed as a save carries it; nothing without a history kept.
    std::optional<Making> making() const;
    // Where the journal stands, to come back to with the world as it is now.
    std::optional<Journal::Mark> journalMark() const;
    // A world put by with restore(), its journal where `making` marks it: the world and its
    // making exactly as they were when both were taken.
    void restore(std::span<const uint8_t> snapshot, const Journal::Mark& making);
    const Journal* journal() const { return journal_.get(); }
    // The journal starts afresh from the world now (its past ending when it grew too large):
    // how many times so far.
    uint64_t journalRestarts() const { return journalRestarts_; }

    // From now on the session remembers: undo steps before each thing the player does, the
    // recent past for rewinding, and the journal of the world's making. The window and the runner
    // do; tests and benchmarks need not.
    void keepHistory(const HistoryLimits& limits = {});
    const History* history() const { return history_.get(); }
    // Puts the world by as an undo step now; the session does so itself before every click,
    // drag, character command and brush stroke.
    void markUndo();
    // The world was changed other than through this session (the runner's test commands, a
    // front end setting a flag): rewinding and undo rebuild the past after it from the world as
    // changed, never by doing again what came before it.
    void changedOutside();
    // A loaded world of a game that was ended (an autosave made by Esc) plays on: the end is
    // taken back, as a change from outside.
    void playOn();
    // Back to the world before the last step, and forward again; false when there is none.
    bool undo();
    bool redo();
    // The earliest pass rewindTo reaches; passes() when there is no past kept.
    uint64_t rewindLimit() const;
    // The world as it was when pass `pass` had ended (its work and tick; 0: the start), rebuilt
    // exactly from the keyframe before it and everything done since; what came after is
    // dropped. False when `pass` is not between rewindLimit() and passes().
    bool rewindTo(uint64_t pass);

private:
    // The world now as the session's own memory keeps it, sharing what it can with the world
    // kept before it.
    WorldPtr remembered() const;
    // Whether the input begins a new thing the player does, rather than carrying one on.
    bool beginsStep(const Input& input) const;
    void remember(Recorded r);
    void keyframeIfDue();
    // A jump in time: the past for rewinding starts again here.
    void restartTimeline();
    void restoreStep(const Step& step);
    // An undo step without a world: the nearest before it that has one, and what was done since.
    void rebuildStep(const Step& step);
    // The world now as an undo or redo step.
    Step worldStep() const;
    // Takes the keyframe a change from outside calls for, before anything more is done.
    void settleOutsideChange();
    // Whether the journal hears what the session does now: not while the past runs again, except
    // while rewinding rebuilds its lines with its world.
    bool journalHears() const { return journal_ && (!rerunning_ || rejournal_); }
    // The journal begins again from the world now, as `began` says, keeping whose it is.
    void journalAfresh();

    Game* g_;
    uint64_t passes_ = 0;
    uint64_t seed_ = 0;
    Listener* listener_ = nullptr;
    std::unique_ptr<History> history_;
    std::unique_ptr<Journal> journal_;
    uint64_t journalRestarts_ = 0;
    bool rejournal_ = false;          // rewinding: the past runs again into the journal
    bool rerunning_ = false;          // running the past again: nothing is remembered or heard
    std::optional<Input> lastInput_;  // for telling a brush stroke's start from its middle
    std::vector<int16_t> playerHeld_; // the keys the player holds down, in the order pressed
    bool outsideChanged_ = false;     // changed from outside since the last keyframe
};

} // namespace wh::session
