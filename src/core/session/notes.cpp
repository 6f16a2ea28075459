// The notes' texts, one row a note: {subject}, {reason} and {pass} stand for the outcome's own.
#include "session/notes.hpp"

#include "session/numbers.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace wh::session {

namespace {

struct NoteRow {
    Note note;
    bool warning;
    std::string_view text;
};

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
};

constexpr bool everyNoteInOrder() {
    for (size_t i = 0; i < kNotes.size(); ++i) {
        if (static_cast<size_t>(kNotes[i].note) != i) {
            return false;
        }
    }
    return true;
}
static_assert(everyNoteInOrder(), "one row a note, in the enum's order");

const NoteRow& rowOf(Note note) {
    return kNotes[static_cast<size_t>(note)];
}

} // namespace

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
        const size_t close = text.find('}', open);
        const std::string_view field = text.substr(open + 1, close - open - 1);
        if (field == "subject") {
            out += o.subject;
        } else if (field == "name") {
            out += quoted(o.subject);
        } else if (field == "reason") {
            out += o.reason;
        } else {
            out += std::to_string(o.pass);
        }
        at = close + 1;
    }
    return out;
}

bool isWarning(Note note) {
    return rowOf(note).warning;
}

} // namespace wh::session
