// The session's memory of the past: undo and redo steps (the world just before each thing the
// player did), and for rewinding, keyframes of the world with every clock reading, work, input
// and tick since, so any recent pass can be rebuilt exactly by running them again.
#pragma once

#include "session/input.hpp"
#include "session/journal.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace wh::session {

struct RememberedWorld; // session/snapshot.hpp
// A remembered world, shared by whatever keeps it and never changed.
using WorldPtr = std::shared_ptr<const RememberedWorld>;

struct HistoryLimits {
    size_t undoSteps = 100;                // steps kept for undo, and as many for redo
    size_t undoBytes = size_t{20} << 20;   // worlds of undo and redo together
    uint64_t keyframeEvery = 8;            // passes between keyframes
    uint64_t rewindPasses = 64000 / 16;    // how far back rewinding reaches: 64 seconds
    size_t rewindBytes = size_t{48} << 20; // keyframes and the rewound pass's neighbours
    // Steps taken in one pass with no work between (a script's many clicks) are kept as what was
    // done since the step before, not as worlds: this many in a row before a world is kept again.
    size_t rebuiltSteps = 32;
    // The journal of the world's making starts afresh from the world now once its lines grow
    // past this: hours of busy play.
    size_t journalBytes = kMaxJournalBytes;
};

// One thing the session did, kept to be done again.
struct Recorded {
    enum class Kind : uint8_t { clock, work, tick, input };
    Kind kind;
    uint32_t ms = 0; // clock: what the tick counter read
    Input input{};   // input: what was handed over
};

// A world put by for undo or redo.
struct Step {
    WorldPtr world; // null for a step rebuilt from the step before it
    uint64_t passes = 0;
    uint64_t event = 0;    // how much of the timeline had happened when it was taken
    uint64_t timeline = 0; // the timeline it belongs to
    // A step without a world: the clock readings and inputs since the step before it, done again
    // on that step's world to make this one.
    std::vector<Recorded> since;
    // False for a step kept only as the world the steps after it are rebuilt from.
    bool undoable = true;
    uint64_t outsideChanges = 0; // History::outsideChanges when it was taken
    Journal::Mark journal;       // the making of its world
};

struct Keyframe {
    uint64_t passes = 0;
    uint64_t event = 0; // the first event after it
    WorldPtr world;
    Journal::Mark journal; // the making of its world
};

// The plain records; the session does the taking, restoring and running again.
struct History {
    HistoryLimits limits;
    std::deque<Step> undo;
    std::deque<Step> redo;
    // A timeline runs from a jump (start, load, undo, redo) on; rewinding never crosses one.
    uint64_t timeline = 0;
    std::deque<Keyframe> keyframes;
    std::deque<Recorded> events;
    uint64_t firstEvent = 0; // the index of events.front()
    // Passes rebuilt while rewinding, by pass: the next frames back come straight from here.
    std::map<uint64_t, Keyframe> rebuilt;
    // How often the world was changed other than by the session (the runner's test commands):
    // nothing done before such a change can be done again across it.
    uint64_t outsideChanges = 0;

    uint64_t endEvent() const { return firstEvent + events.size(); }
    // The bytes each limit holds: a world counts what it does not share with the world before it
    // in its list (session/snapshot.hpp's bytesBeyond), so a tile kept by many counts once.
    size_t undoBytes() const;
    // What was done since the newest undo step, when that step can make the next one: it was
    // taken in this pass of this timeline, nothing was worked or changed from outside since, and
    // fewer than limits.rebuiltSteps steps in a row are rebuilt already. Nothing otherwise.
    std::optional<std::vector<Recorded>> sinceLastStep(uint64_t passes) const;
    size_t rewindBytes() const;
    // The whole past forgotten: a new timeline starts at a keyframe of the world now.
    void restartTimeline(WorldPtr world, uint64_t passes, Journal::Mark journal);
    // Drops what falls outside the limits, oldest first; a step that later steps are rebuilt
    // from stays, no longer undoable, as long as they do.
    void trimUndo();
    void trimRewind();
    // Forgets everything from event `event` on (the dropped future), and every keyframe taken
    // after it.
    void truncate(uint64_t event);
};

} // namespace wh::session
