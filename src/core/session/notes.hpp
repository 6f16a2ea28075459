// What the driver tells the player, as named values: every front end shows an outcome through
// the one table of texts here, so the window and the page say the same words. Besides the jumps
// in time, the player's own commands are told: what each did, and why one showed nothing.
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
    playingOnBeforeEnd, // chosen on a replay's end card: {pass} where the player takes the game
    watchingMaking,     // the world's making plays from its beginning: {reason} where it began
    makingUnplayable,   // it cannot: {reason}
    makingEnd,          // straight to the end of the making being watched
    makingAfresh,       // the journal grew too large: it begins again at {pass}

    // ---- the character commands and the clicks (session/inputnotes.cpp works out which) ----
    everyRockNow, // g, l, s, i: {subject} the material
    everyRockFire,
    everyRockAlive,
    everyRockRandom, // r
    everyRockMoving, // m
    rocksScattered,  // e
    noRocks,         // a command for every rock, with none there
    pausedPanelOpen, // p, by where the pause and the panel stand after it
    pausedPanelHidden,
    runningPanelHidden,
    runningPanelOpen,
    passThrough, // t
    meetGround,
    darkened,     // d
    levelBack,    // c
    rocksRemoved, // -
    firstRockStays,
    noRocksToRemove,
    rocksAdded, // =: {subject} the first rock's type, which the new ones copy
    rocksAddedTillFull,
    firstRockNone,
    tableFull,   // =, a click or a drop with every slot taken
    dropBullets, // b
    dropIce,     // v
    brushWidth,  // , and .
    brushNarrowest,
    brushWidest,
    weaponBack, // 1: {subject} the weapon's name
    firstWeapon,
    noWeaponYet,
    weaponOn, // 2
    lastWeapon,
    paintAir,        // 3
    chooseType,      // a click spawning the panel's type 0, which the pass takes away unseen
    noneAsked,       // a click whose # box asks for no rocks
    spawnedTillFull, // a click that filled the table before its batch was done
    typedInPanel,    // a key typed into a panel control also ran its command: {reason} says what
};

struct Outcome {
    Note note;
    // The action refused ({subject}), the file's name or the key typed ({name}, quoted), a
    // material, rock type or weapon named ({subject}).
    std::string subject{};
    // Why a file was refused, where a replay left the game, what a key typed into the panel did.
    std::string reason{};
    uint64_t pass = 0; // the pass a rewind stands at
    int count = 0;     // rocks changed, added or removed ({rocks}), a weapon or width ({count})
    // The world is paused, so what the command did shows only once it runs again: the note
    // says so.
    bool untilRunning = false;
};

// The note's text as the player reads it; names are quoted and cut (a file's name is anyone's).
std::string noteText(const Outcome& o);
// Whether the outcome is a refusal or a failure, which a front end also says where errors go.
bool isWarning(Note note);

} // namespace wh::session
