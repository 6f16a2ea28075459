// The front ends' actions: each key asks for the action its row names in the front ends that have
// it, modifiers told apart; only the actions that work in a replay are let through there; the
// window's keys reach the table by the browser's names; every keyed row is in its front end's help.
#include "front/keymap.hpp"
#include "frontkit/actions.hpp"
#include "frontkit/overlays.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace wh::frontkit {
namespace {

struct Asked {
    FrontEnd frontEnd;
    std::string_view key;
    bool ctrl;
    bool shift;
    const char* action; // the action's name, or nullptr for the game's key
};

TEST(Actions, EachKeyAsksForItsRowsAction) {
    constexpr FrontEnd w = FrontEnd::window;
    constexpr FrontEnd p = FrontEnd::page;
    const Asked cases[] = {
        {w, "F1", false, false, "help"},          {p, "F1", false, false, "help"},
        {w, "F5", false, false, "saveNow"},       {p, "F5", false, false, nullptr},
        {w, "F9", false, false, "savesList"},     {p, "F9", false, false, nullptr},
        {w, "F7", false, false, "watchMaking"},   {w, "F1", true, false, nullptr},
        {p, "F7", false, false, "watchMaking"},   {w, "KeyQ", false, false, nullptr},
        {w, "KeyZ", true, false, "undo"},         {w, "KeyZ", true, true, "redo"},
        {p, "KeyY", true, false, "redo"},         {w, "KeyZ", false, false, nullptr},
        {w, "KeyN", true, false, "newGame"},      {p, "KeyN", true, false, nullptr},
        {p, "KeyS", true, false, "saveNow"},      {w, "KeyS", true, false, nullptr},
        {w, "Backspace", false, false, "rewind"}, {p, "Backspace", false, true, "rewind"},
        {w, "Backspace", true, false, nullptr},   {p, "F8", false, false, "fastReplay"},
        {w, "", false, false, nullptr},
    };
    for (const Asked& c : cases) {
        const ActionRow* row = actionFor(c.frontEnd, c.key, c.ctrl, c.shift);
        const std::string what = std::string(c.key) + (c.ctrl ? " with Ctrl" : "") +
                                 (c.shift ? " with Shift" : "") +
                                 (c.frontEnd == w ? " in the window" : " in the page");
        if (c.action == nullptr) {
            EXPECT_EQ(row, nullptr) << what << " asked for " << actionName(row->action);
        } else {
            ASSERT_NE(row, nullptr) << what;
            EXPECT_EQ(actionName(row->action), c.action) << what;
        }
    }
}

TEST(Actions, OnlyTheWindowsOwnKeysAndTheReplaysWorkInAReplay) {
    for (const ActionRow& r : actionRows()) {
        const bool travels = r.action == Action::undo || r.action == Action::redo ||
                             r.action == Action::newGame || r.action == Action::savesList;
        if (!r.key.empty()) {
            EXPECT_EQ(r.inReplay, !travels) << actionName(r.action) << " on " << r.key;
        }
    }
}

TEST(Actions, EveryKeyedRowIsFoundByItsOwnKeyAndShownInItsHelp) {
    for (const FrontEnd f : {FrontEnd::window, FrontEnd::page}) {
        std::vector<HelpRow> help;
        for (const HelpPage& p : helpPages(f)) {
            for (const HelpSection& s : p.sections) {
                help.insert(help.end(), s.rows.begin(), s.rows.end());
            }
        }
        for (const ActionRow& r : actionRows()) {
            if (!inFrontEnd(r, f)) {
                continue;
            }
            if (!r.key.empty()) {
                EXPECT_EQ(actionFor(f, r.key, r.ctrl, r.shift, r.endCard), &r)
                    << r.key << " is shadowed";
            }
            if (!r.keys.empty()) {
                // On the keys card in its few words where it has them, and in the reference.
                int shown = 0;
                for (const HelpRow& h : help) {
                    shown += r.keys == h.input ? 1 : 0;
                }
                EXPECT_EQ(shown, r.card.empty() ? 1 : 2) << r.keys;
            }
        }
    }
}

TEST(Actions, TheWindowsKeysGoByTheBrowsersNames) {
    const std::pair<SDL_Keycode, std::string_view> cases[] = {
        {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},
        {SDLK_a, "KeyA"},
        {SDLK_z, "KeyZ"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_SPACE, ""},
        {SDLK_F13, ""},
        {SDLK_1, ""},
    };
    for (const auto& [sym, name] : cases) {
        EXPECT_EQ(front::keyName(sym), name) << SDL_GetKeyName(sym);
    }
}

} // namespace
} // namespace wh::frontkit
