// What the driver tells the player, as named values: every front end shows an outcome through
// the one table of texts here, so the window and the page say the same words.
#pragma once

#include <cstdint>
#include <string>

namespace wh::session {

enum class Note : uint8_t {
    notWhileReplaying, // a jump in time asked for during a replay
    notWhileRecording, // the same while recording
    undone,
    nothingToUndo,
    redone,
    nothingToRedo,
    newGame,
    newGameOnPicture,
    loaded,        // a save opened in play, an undo step away
    loadedAtStart, // the save the program was started on
    continued,     // the autosave the program was started on
    keptWorld,     // the world the page kept from the last visit
    notLoaded,     // a save refused
    keptWorldUnreadable,
    notOpened, // a file that is neither a save nor a picture the game reads
    notPlayed, // a recording refused
    playing,   // a replay begins
    replayOver,
    replayDiverged, // a checkpoint the game did not reach
    replayLeft,     // the player stopped the replay
    replayFast,
    replayOwnPace,
    rewinding,
    rewoundToReplayStart,
    rewoundToLimit,
};

struct Outcome {
    Note note;
    std::string subject; // the action refused ({subject}), or the file's name ({name}, quoted)
    std::string reason;  // why a file was refused, or where a replay left the game
    uint64_t pass = 0;   // the pass a rewind stands at
};

// The note's text as the player reads it; names are quoted and cut (a file's name is anyone's).
std::string noteText(const Outcome& o);
// Whether the outcome is a refusal or a failure, which a front end also says where errors go.
bool isWarning(Note note);

} // namespace wh::session
