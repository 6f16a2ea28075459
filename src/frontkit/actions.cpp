// The actions' table: one row a key (undo and redo have several), in the order the help lists
// them; rows with no key are the help's words for what is done otherwise (a file dropped).
#include "frontkit/actions.hpp"

#include <array>

namespace wh::frontkit {

namespace {

using enum Action;
constexpr FrontEnd kBoth = FrontEnd::both;
constexpr FrontEnd kWindow = FrontEnd::window;
constexpr FrontEnd kPage = FrontEnd::page;

constexpr std::array kRows{
    ActionRow{help,
              "F1",
              false,
              false,
              true,
              kBoth,
              "F1",
              "this help, the world waiting while it is open; F1 again or a click closes it",
              {}},
    ActionRow{sound, "F2", false, false, true, kBoth, "F2", "sound off / on",
              "sound off / on (the first key or click lets the page play sound)"},
    ActionRow{stats,
              "F3",
              false,
              false,
              true,
              kBoth,
              "F3",
              "stats: passes per second, pass time, rockcount, stage",
              {}},
    ActionRow{statusLine, "F4", false, false, true, kBoth, "F4",
              "the status line on / off: weapon, paint, drag, what the world is doing",
              "the status line on / off"},
    ActionRow{saveNow,
              "F5",
              false,
              false,
              true,
              kWindow,
              "F5",
              "save the world (a PNG of the view) into your saves folder",
              {}},
    ActionRow{brush,
              "F6",
              false,
              false,
              true,
              kBoth,
              "F6",
              "brush on / off: drag on the playfield to paint, right button digs",
              {}},
    ActionRow{savesList,
              "F9",
              false,
              false,
              false,
              kWindow,
              "F9",
              "the saves, newest first, with their pictures: a click loads one",
              {}},
    ActionRow{fit, "F10", false, false, true, kBoth, "F10",
              "the view in whole factors (sharpest) or filling the window",
              "the view in whole factors (sharpest) or filling the page"},
    ActionRow{fullscreen, "F11", false, false, true, kBoth, "F11",
              "fullscreen on / off; fullscreen fills the screen", "fullscreen on / off"},
    ActionRow{screenshot, "F12", false, false, true, kBoth, "F12",
              "screenshot (PNG) into your pictures folder",
              "screenshot: a PNG download of the 800 x 600 view"},
    ActionRow{undo, "KeyZ", true, false, false, kBoth, "Ctrl+Z / Ctrl+Y",
              "undo the last click, drag, command or stroke / redo (also Ctrl+Shift+Z)",
              "undo the last click, drag, command, stroke, load or new game / redo (also "
              "Ctrl+Shift+Z)"},
    ActionRow{redo, "KeyY", true, false, false, kBoth, {}, {}, {}},
    ActionRow{redo, "KeyZ", true, true, false, kBoth, {}, {}, {}},
    ActionRow{rewind, "Backspace", false, false, true, kBoth, "Backspace (held)",
              "the world runs backwards; on release play goes on from there",
              "the world runs backwards, in play or in a replay; on release it goes on from "
              "there"},
    ActionRow{fastReplay,
              "F8",
              false,
              false,
              true,
              kBoth,
              "F8",
              "in a replay: four times the pace, or its own again",
              {}},
    ActionRow{newGame,
              "KeyN",
              true,
              false,
              false,
              kWindow,
              "Ctrl+N",
              "a new game from a fresh seed (the world left is autosaved)",
              {}},
    ActionRow{saveNow,
              "KeyS",
              true,
              false,
              true,
              kPage,
              "Ctrl+S, Save",
              "the world as a save: a PNG of the view holding the world, downloaded",
              {}},
    ActionRow{none,
              {},
              false,
              false,
              false,
              kWindow,
              "a file dropped",
              "a save loads; a picture becomes a new game's level; a recording plays",
              {}},
    ActionRow{none,
              {},
              false,
              false,
              false,
              kPage,
              "Open",
              "a save (it loads), any other picture (a new game on it as the level) or a "
              "recording (it plays); also dropped on the page",
              {}},
    ActionRow{none, {}, false, false, false, kPage, "Record", "a recorded game as a download", {}},
    ActionRow{none,
              {},
              false,
              false,
              false,
              kWindow,
              "Esc, close",
              "the world is kept as the autosave: wreckhaul --continue plays on",
              {}},
    ActionRow{none,
              {},
              false,
              false,
              false,
              kPage,
              "Leaving the page",
              "the world is kept in the browser: the next visit plays on from it (an address "
              "with ?seed starts afresh)",
              {}},
};

constexpr std::array<std::string_view, 16> kNames{
    "help",       "sound",     "stats",   "statusLine", "saveNow",    "brush",
    "fastReplay", "savesList", "fit",     "fullscreen", "screenshot", "undo",
    "redo",       "rewind",    "newGame", "none",
};
static_assert(kNames.size() == static_cast<size_t>(Action::none) + 1, "a name an action");

} // namespace

bool inFrontEnd(const ActionRow& row, FrontEnd frontEnd) {
    return (static_cast<uint8_t>(row.where) & static_cast<uint8_t>(frontEnd)) != 0;
}

std::span<const ActionRow> actionRows() {
    return kRows;
}

const ActionRow* actionFor(FrontEnd frontEnd, std::string_view key, bool ctrl, bool shift) {
    for (const ActionRow& r : kRows) {
        if (!r.key.empty() && r.key == key && inFrontEnd(r, frontEnd) && r.ctrl == ctrl &&
            (!r.ctrl || r.shift == shift)) {
            return &r;
        }
    }
    return nullptr;
}

std::string_view actionName(Action action) {
    return kNames[static_cast<size_t>(action)];
}

} // namespace wh::frontkit
