// The actions' table: one row a key (undo and redo have several), in the order the help lists
// them; rows with no key are the help's words for what is done otherwise (a file dropped).
#include "frontkit/actions.hpp"

#include <array>

namespace wh::frontkit {

namespace {

using enum Action;
// Short names for the three front ends keep each row's .where brief. inFrontEnd tests them with a
// bitwise and, not with equality.
constexpr FrontEnd kBoth = FrontEnd::both;
constexpr FrontEnd kWindow = FrontEnd::window;
constexpr FrontEnd kPage = FrontEnd::page;

// Designated, so a row says what each of its words is; a field left out is empty or false.
constexpr std::array kRows{
    ActionRow{.action = help,
              .key = "F1",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F1",
              .card = "this help; again: the next page",
              .help = "this help: the keys, then the reference page by page (F1 turns the "
                      "pages); a click closes it; the world waits while it is open"},
    ActionRow{.action = sound,
              .key = "F2",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F2",
              .card = "sound off / on",
              .help = "sound off / on; kept for the next start",
              .pageHelp = "sound off / on; a page may play sound only after your first key or "
                          "click"},
    ActionRow{.action = stats,
              .key = "F3",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F3",
              .card = "numbers: speed, rocks, stage",
              .help = "numbers in the top corner: passes a second (62.5 is full speed), the time "
                      "a pass takes, how many rocks there are, the level's stage (0 to 3: it "
                      "goes up as you drive on and the level sends reactors and makers)"},
    ActionRow{.action = statusLine,
              .key = "F4",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F4",
              .card = "the status line on / off",
              .help = "the status line along the bottom on / off: the weapon, the paint colour "
                      "and brush width, what a left drag drops, and what the world is doing "
                      "(paused, pass-through, shaking, a replay's pass, the view off the level)"},
    ActionRow{.action = saveNow,
              .key = "F5",
              .inReplay = true,
              .where = kWindow,
              .topic = ActionTopic::worlds,
              .keys = "F5",
              .card = "save the world",
              .help = "save the world into your saves folder, as a PNG picture of the view that "
                      "holds the whole world; a note says where it went"},
    ActionRow{.action = brush,
              .key = "F6",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F6",
              .card = "the paint brush on / off",
              .help = "the paint brush on / off: while it is on, a drag on the world paints "
                      "under the pointer in the paint colour (1, 2, 3) at the brush's width (, "
                      "and .), the right button digs, and a click no longer makes rocks"},
    ActionRow{.action = savesList,
              .key = "F9",
              .where = kWindow,
              .topic = ActionTopic::worlds,
              .keys = "F9",
              .card = "your saves: a click loads one",
              .help = "your saves, newest first, each with its picture: a click loads one "
                      "(Ctrl+Z goes back), F9 or Esc closes the list; the world waits meanwhile"},
    ActionRow{.action = fit,
              .key = "F10",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F10",
              .card = "the view sharp or filling",
              .help = "the view at whole sizes (the sharpest pixels) or filling the window",
              .pageHelp = "the view at whole sizes (the sharpest pixels) or filling the page"},
    ActionRow{.action = fullscreen,
              .key = "F11",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::window,
              .keys = "F11",
              .card = "fullscreen on / off",
              .help = "fullscreen on / off; kept for the next start",
              .pageHelp = "fullscreen on / off"},
    ActionRow{.action = screenshot,
              .key = "F12",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::worlds,
              .keys = "F12",
              .card = "a screenshot",
              .help = "a screenshot of the 800 x 600 view (a PNG) into your pictures folder",
              .pageHelp = "a screenshot of the 800 x 600 view, as a PNG download"},
    ActionRow{.action = undo,
              .key = "KeyZ",
              .ctrl = true,
              .where = kBoth,
              .topic = ActionTopic::time,
              .keys = "Ctrl+Z / Ctrl+Y",
              .card = "undo / redo",
              .help = "undo your last click, drag, rock command, brush stroke, load or new game "
                      "/ redo it (Ctrl+Shift+Z too)"},
    ActionRow{.action = redo, .key = "KeyY", .ctrl = true, .where = kBoth},
    ActionRow{.action = redo, .key = "KeyZ", .ctrl = true, .shift = true, .where = kBoth},
    ActionRow{.action = rewind,
              .key = "Backspace",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::time,
              .keys = "Backspace (held)",
              .card = "rewind: the world runs backwards",
              .help = "the world runs backwards, about a minute back; let go and play goes on from "
                      "there, in a replay too"},
    ActionRow{.action = fastReplay,
              .key = "F8",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::time,
              .keys = "F8",
              .card = "a replay four times faster",
              .help = "while a replay plays: four times its pace, or its own pace again"},
    ActionRow{.action = watchMaking,
              .key = "F7",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::time,
              .keys = "F7",
              .card = "watch how this world was made",
              .help = "watch how this world was made; again: straight to its end"},
    ActionRow{.action = newGame,
              .key = "KeyN",
              .ctrl = true,
              .where = kWindow,
              .topic = ActionTopic::worlds,
              .keys = "Ctrl+N",
              .card = "a new game",
              .help = "a new game on the same level from a fresh start; the world you leave is "
                      "autosaved and one Ctrl+Z away"},
    ActionRow{.action = saveNow,
              .key = "KeyS",
              .ctrl = true,
              .inReplay = true,
              .where = kPage,
              .topic = ActionTopic::worlds,
              .keys = "Ctrl+S, Save",
              .card = "save the world",
              .help = "the world as a save: a PNG picture of the view that holds the whole "
                      "world, downloaded"},
    ActionRow{.action = watchAgain,
              .key = "Enter",
              .inReplay = true,
              .where = kBoth,
              .topic = ActionTopic::time,
              .keys = "Enter / P / Esc",
              .card = "at a replay's end: again / play on / close",
              .help = "on a replay's end card: again from the start / play on from 3 seconds "
                      "before the end / close it and play on",
              .endCard = true},
    ActionRow{.action = watchAgain,
              .key = "NumpadEnter",
              .inReplay = true,
              .where = kBoth,
              .endCard = true},
    ActionRow{.action = playOnBeforeEnd,
              .key = "KeyP",
              .inReplay = true,
              .where = kBoth,
              .endCard = true},
    ActionRow{
        .action = closeEndCard, .key = "Escape", .inReplay = true, .where = kBoth, .endCard = true},
    ActionRow{.action = none,
              .where = kWindow,
              .topic = ActionTopic::worlds,
              .keys = "a file dropped",
              .help = "a save loads; any other picture becomes the level of a new game; a "
                      "recording plays"},
    ActionRow{.action = none,
              .where = kPage,
              .topic = ActionTopic::worlds,
              .keys = "Open",
              .help = "a save (it loads), any other picture (a new game with it as the level) "
                      "or a recording (it plays); a file dropped on the page does the same"},
    ActionRow{.action = none,
              .where = kPage,
              .topic = ActionTopic::worlds,
              .keys = "Record",
              .help = "a new game, recorded until you press it again: then a download that "
                      "plays back"},
    ActionRow{.action = none,
              .where = kPage,
              .topic = ActionTopic::worlds,
              .keys = "New game",
              .help = "a new game on the same level from a fresh start, one Ctrl+Z away"},
    ActionRow{.action = none,
              .where = kWindow,
              .topic = ActionTopic::worlds,
              .keys = "Esc, or closing",
              .help = "the game ends and the world is kept: wreckhaul --continue plays on from "
                      "it"},
    ActionRow{.action = none,
              .where = kPage,
              .topic = ActionTopic::worlds,
              .keys = "leaving the page",
              .help = "the world is kept in the browser: your next visit plays on from it (an "
                      "address with ?seed starts afresh)"},
};

// actionName reads these with an action's numeric value as the index, so the names follow the
// enum's declared order, not the order of the rows above. Here fastReplay comes before savesList,
// while in kRows it comes after. A new action needs its name at its enum position, and the array's
// 20 must grow with it.
constexpr std::array<std::string_view, 20> kNames{
    "help",         "sound",     "stats",   "statusLine",  "saveNow",    "brush",
    "fastReplay",   "savesList", "fit",     "fullscreen",  "screenshot", "undo",
    "redo",         "rewind",    "newGame", "watchMaking", "watchAgain", "playOnBeforeEnd",
    "closeEndCard", "none",
};
// Ties the count to none being the last value: an action added before none raises none's value,
// and the build stops until kNames grows too. Two names swapped would still pass.
static_assert(kNames.size() == static_cast<size_t>(Action::none) + 1, "a name an action");

} // namespace

// A row counts for frontEnd when the two values share at least one bit, so a value that covers
// several front ends matches each of them.
bool inFrontEnd(const ActionRow& row, FrontEnd frontEnd) {
    return (static_cast<uint8_t>(row.where) & static_cast<uint8_t>(frontEnd)) != 0;
}

// The whole static table, in order. It includes the key-less help rows and the rows that only add
// a key and carry no help: the second and third redo, and the end card's NumpadEnter, P and Esc.
// The span stays valid for the whole run.
std::span<const ActionRow> actionRows() {
    return kRows;
}

// Returns the first row, in table order, bound to this key with these modifiers in this front end,
// or nullptr. The pointer points into kRows. inReplay plays no part in the match. saveNow is bound
// to F5 in a window row and to Ctrl+S in a page row.
const ActionRow* actionFor(FrontEnd frontEnd, std::string_view key, bool ctrl, bool shift,
                           bool endCard) {
    // A row matches on the key name, the front end and Ctrl exactly. Shift counts only on Ctrl
    // rows, so Shift+F1 still finds help, while Ctrl+Shift+Z skips undo (shift false) and reaches
    // the third redo row. The empty-key test keeps key-less help rows out even when key itself is
    // empty.
    const auto asks = [&](const ActionRow& r) {
        return !r.key.empty() && r.key == key && inFrontEnd(r, frontEnd) && r.ctrl == ctrl &&
               (!r.ctrl || r.shift == shift);
    };
    // On the end card its own rows are tried first, so Enter means watchAgain there and Escape
    // means closeEndCard. No other row names Enter, NumpadEnter, KeyP or Escape, so off the card
    // those keys find nothing here.
    if (endCard) {
        for (const ActionRow& r : kRows) {
            if (r.endCard && asks(r)) {
                return &r;
            }
        }
    }
    // Card or not, the ordinary rows come next, so the F keys, the Ctrl keys and Backspace that
    // the front end has still work while the end card is up.
    for (const ActionRow& r : kRows) {
        if (!r.endCard && asks(r)) {
            return &r;
        }
    }
    // Nothing is bound to the key, as with Escape off the end card, so the caller gets nullptr.
    return nullptr;
}

std::string_view actionName(Action action) {
    // The name at the action's numeric value. The assert above ties none to the last index, so
    // Action::none gives "none".
    return kNames[static_cast<size_t>(action)];
}

} // namespace wh::frontkit
