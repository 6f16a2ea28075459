// The notes' texts, one row a note: {subject}, {name}, {reason}, {pass}, {count} and {rocks} stand
// for the outcome's own, {most} for the most rocks the world holds.
#include "session/notes.hpp"

#include "session/numbers.hpp"
#include "world/rock.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace wh::session {

namespace {

// One row per Note. isWarning reads `warning`, and noteText fills the text's {fields} from an
// Outcome.
struct NoteRow {
    Note note;
    bool warning;
    std::string_view text;
};

// A row's place must equal its Note's value, because rowOf indexes by that value. A new Note needs
// its row at the same position.
constexpr std::array kNotes{
    NoteRow{Note::notWhileReplaying, true, "{subject}: not while a replay plays"},
    NoteRow{Note::notWhileRecording, true,
            "{subject}: not while recording (a recording holds only play)"},
    NoteRow{Note::undone, false, "Undone (Ctrl+Y goes forward again)"},
    NoteRow{Note::nothingToUndo, false, "Nothing to undo"},
    NoteRow{Note::redone, false, "Redone"},
    NoteRow{Note::nothingToRedo, false, "Nothing to redo"},
    NoteRow{Note::newGame, false, "A new game (Ctrl+Z goes back)"},
    NoteRow{Note::newGameOnPicture, false, "A new game on the picture (Ctrl+Z goes back)"},
    NoteRow{Note::loaded, false, "Loaded {name} (Ctrl+Z goes back)"},
    NoteRow{Note::loadedAtStart, false, "Loaded {name}"},
    NoteRow{Note::continued, false, "Continued from the autosave"},
    NoteRow{Note::keptWorld, false, "Playing on from your last visit (New game starts afresh)"},
    NoteRow{Note::notLoaded, true, "Not loaded: {name}: {reason}"},
    NoteRow{Note::keptWorldUnreadable, true,
            "The world kept from the last visit could not be read: {reason}"},
    NoteRow{Note::notOpened, true, "Not opened: {name}: {reason}"},
    NoteRow{Note::notPlayed, true, "Not played: {reason}"},
    NoteRow{Note::playing, false, "Playing {name} (Backspace rewinds it, F8 speeds it up)"},
    NoteRow{Note::replayOver, false, "Replay over: the game is yours"},
    NoteRow{Note::replayDiverged, true, "Replay stopped: {reason}"},
    NoteRow{Note::replayLeft, false, "Replay stopped: the game is yours"},
    NoteRow{Note::replayFast, false, "Replay at four times the pace (F8: back to one)"},
    NoteRow{Note::replayOwnPace, false, "Replay at its own pace"},
    NoteRow{Note::rewinding, false,
            "Rewinding: pass {pass} (let go of Backspace to play on from here)"},
    NoteRow{Note::rewoundToReplayStart, false, "Rewound to the replay's start"},
    NoteRow{Note::rewoundToLimit, false, "Rewound as far as the past is kept"},
    NoteRow{Note::playingOnBeforeEnd, false,
            "the game is yours from a moment before the replay's end (pass {pass})"},
    NoteRow{Note::watchingMaking, false,
            "Watching how this world was made, from {reason} (F7 again: straight to its end)"},
    NoteRow{Note::makingUnplayable, true, "How this world was made cannot be played: {reason}"},
    NoteRow{Note::makingEnd, false, "At the end of its making: the world as it was"},
    NoteRow{Note::makingAfresh, false,
            "The world's making grew long: it is kept from pass {pass} on"},
    NoteRow{Note::everyRockNow, false, "every rock is now {subject} ({rocks})"},
    NoteRow{Note::everyRockFire, false, "every rock is now fire ({rocks}); fire burns out"},
    NoteRow{Note::everyRockAlive, false, "every rock is now alive and shaking ({rocks})"},
    NoteRow{Note::everyRockRandom, false, "every rock is now a random material ({rocks})"},
    NoteRow{Note::everyRockMoving, false,
            "every rock now has a random direction and speed ({rocks})"},
    NoteRow{Note::rocksScattered, false, "{rocks} scattered"},
    NoteRow{Note::noRocks, false, "no rocks to change: = adds some"},
    NoteRow{Note::pausedPanelOpen, false, "paused: the Rocks panel is open (p again runs on)"},
    NoteRow{Note::pausedPanelHidden, false, "paused (p again runs on and shows the Rocks panel)"},
    NoteRow{Note::runningPanelHidden, false, "running again"},
    NoteRow{Note::runningPanelOpen, false, "running again, with the Rocks panel open"},
    NoteRow{Note::passThrough, false, "rocks now pass through the ground (t again: they meet it)"},
    NoteRow{Note::meetGround, false, "rocks meet the ground again"},
    NoteRow{Note::darkened, false, "the left of the level darkened (c brings it back)"},
    NoteRow{Note::levelBack, false, "the level is back as it was drawn; the rocks stay"},
    NoteRow{Note::rocksRemoved, false, "{rocks} removed from the end"},
    NoteRow{Note::firstRockStays, false, "the first rock stays: - removes only the rocks after it"},
    NoteRow{Note::noRocksToRemove, false, "no rocks to remove"},
    NoteRow{Note::rocksAdded, false,
            "{rocks} added at random places, copying the first rock ({subject})"},
    NoteRow{Note::rocksAddedTillFull, false,
            "{rocks} added, copying the first rock ({subject}); now the world holds all it can "
            "({most})"},
    NoteRow{Note::firstRockNone, false,
            "nothing to see: = copies the first rock, which has no type"},
    NoteRow{Note::tableFull, false,
            "no room: the world holds {most} rocks at most (- removes some)"},
    NoteRow{Note::dropBullets, false, "a left drag off the playfield now drops bullets"},
    NoteRow{Note::dropIce, false, "a left drag off the playfield now drops ice"},
    NoteRow{Note::brushWidth, false, "brush {count} pixels wide"},
    NoteRow{Note::brushNarrowest, false, "the brush is as narrow as it goes ({count} pixels)"},
    NoteRow{Note::brushWidest, false, "the brush is as wide as it goes ({count} pixels)"},
    NoteRow{Note::weaponBack, false, "weapon {count}: {subject}; paint: ground"},
    NoteRow{Note::firstWeapon, false, "weapon {count}: {subject} is the first; paint: ground"},
    NoteRow{Note::noWeaponYet, false, "no weapon yet (2 picks the first); paint: ground"},
    NoteRow{Note::weaponOn, false, "weapon {count}: {subject}; paint: red"},
    NoteRow{Note::lastWeapon, false, "weapon {count}: {subject} is the last; paint: red"},
    NoteRow{Note::paintAir, false, "paint: air, which digs"},
    NoteRow{Note::chooseType, false, "choose a type in the palette or the Rocks panel (p) first"},
    NoteRow{Note::noneAsked, false, "the # box asks for no rocks: none spawned"},
    NoteRow{Note::spawnedTillFull, false,
            "{rocks} spawned; now the world holds all it can ({most})"},
    NoteRow{Note::typedInPanel, false, "{name} typed in the panel also works as a key: {reason}"},
};

// Said after a command's note while the world is paused and what it did cannot show yet.
constexpr std::string_view kUntilRunning = "; paused: p runs the game on to show it";

// Runs at compile time. A row moved, or one left out in the middle, shifts the later rows and
// fails the build.
constexpr bool everyNoteInOrder() {
    for (size_t i = 0; i < kNotes.size(); ++i) {
        if (static_cast<size_t>(kNotes[i].note) != i) {
            return false;
        }
    }
    return true;
}
static_assert(everyNoteInOrder(), "one row a note, in the enum's order");

// Looks up the row directly by index with no search, relying on the order checked above.
const NoteRow& rowOf(Note note) {
    return kNotes[static_cast<size_t>(note)];
}

} // namespace

// Copies the text between fields and replaces each {field} with the outcome's value. For example,
// rocksRemoved with count 1 gives "1 rock removed from the end", and with count 3 gives "3 rocks
// removed from the end".
std::string noteText(const Outcome& o) {
    const std::string_view text = rowOf(o.note).text;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        // The field name is whatever lies between this brace and the next closing one. Reading
        // resumes just after the closing brace.
        const size_t close = text.find('}', open);
        const std::string_view field = text.substr(open + 1, close - open - 1);
        if (field == "subject") {
            out += o.subject;
        } else if (field == "name") {
            // {name} shows the same subject as {subject}, passed through quoted(). For notLoaded,
            // the reason follows after a colon.
            out += quoted(o.subject);
        } else if (field == "reason") {
            out += o.reason;
        } else if (field == "count") {
            out += std::to_string(o.count);
        } else if (field == "rocks") {
            // {rocks} chooses "rock" or "rocks" by the count, while {count} gives the bare number,
            // as in "brush 5 pixels wide".
            out += std::to_string(o.count) + (o.count == 1 ? " rock" : " rocks");
        } else if (field == "most") {
            // {most} is the same for every outcome: kLastRockIndex, with no field of the outcome
            // used.
            out += std::to_string(kLastRockIndex);
        } else {
            // Any other field name falls here, and in this table that is only {pass}, filled from
            // o.pass as in the rewinding note.
            out += std::to_string(o.pass);
        }
        at = close + 1;
    }
    // Added after the whole text, so it follows any filled field, as in "3 rocks removed from the
    // end; paused: p runs the game on to show it".
    if (o.untilRunning) {
        out += kUntilRunning;
    }
    return out;
}

// Read from the same row as the text, so a note's text and its warning flag cannot disagree about
// which Note they belong to.
bool isWarning(Note note) {
    return rowOf(note).warning;
}

} // namespace wh::session
