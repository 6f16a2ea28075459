// The front ends' own actions, one row each: the key and modifiers that ask for it, whether it
// works while a replay plays, which front ends have it and its words on the help's keys card and
// in its reference. The window's routing, its replay filter and its help, and the page's keys and
// help all read this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace wh::frontkit {

enum class Action : uint8_t {
    help,
    sound,
    stats,
    statusLine,
    saveNow,
    brush,
    fastReplay,
    savesList,
    fit,
    fullscreen,
    screenshot,
    undo,
    redo,
    rewind, // held
    newGame,
    watchMaking, // how the world was made, from its beginning; again: straight to its end
    watchAgain,  // a replay's end card: its three choices
    playOnBeforeEnd,
    closeEndCard,
    none, // a row of the help only: a way of doing something that no key asks for
};

enum class FrontEnd : uint8_t { window = 1, page = 2, both = 3 };

// Where the help's reference tells of an action.
enum class ActionTopic : uint8_t {
    time,   // undo, redo, rewinding, a replay's pace
    worlds, // saves, a new game, files, screenshots, leaving
    window, // the help, sound, the overlays, the brush, the view's size
};

struct ActionRow {
    Action action = Action::none;
    // The key as the browser's KeyboardEvent.code names it ("F1", "Backspace", "KeyZ"); a letter
    // is the letter the layout types, as the window's key codes are. Empty for a help row alone.
    std::string_view key = {};
    bool ctrl = false;     // Ctrl (Cmd on a Mac's page) held
    bool shift = false;    // Shift held; asked of Ctrl's rows only
    bool inReplay = false; // works while a replay plays; the replay's world takes no other key
    FrontEnd where = FrontEnd::both;
    ActionTopic topic = ActionTopic::window;
    std::string_view keys = {};     // the help's column of keys; empty: no help row of its own
    std::string_view card = {};     // its few words on the keys card; empty: not on the card
    std::string_view help = {};     // what the reference says of it
    std::string_view pageHelp = {}; // what the page's reference says, where it differs
    // Asks for a choice on a replay's end card, and only while the card is up: elsewhere the key
    // is the game's or another row's.
    bool endCard = false;
};

std::span<const ActionRow> actionRows();
// Whether the row is one of `frontEnd`'s.
bool inFrontEnd(const ActionRow& row, FrontEnd frontEnd);

// The row a key asks for in `frontEnd`, or null when the key is the game's; while a replay's end
// card is up (`endCard`), the card's rows come first.
const ActionRow* actionFor(FrontEnd frontEnd, std::string_view key, bool ctrl, bool shift,
                           bool endCard = false);

// The action's name, as the page's code knows it ("help", "saveNow", ...).
std::string_view actionName(Action action);

} // namespace wh::frontkit
