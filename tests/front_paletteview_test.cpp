// The palette in the real front end under SDL's dummy video driver: a choice on the strip fills
// the panel through its own inputs, so the next click spawns the entry and the recording replays
// to the same world; presses on the palette never reach the world; the drawer of a narrow window
// opens at its tab and closes at the tab, a choice or Esc; drags from the view go on under it.
#include "front/shell.hpp"
#include "front_events.hpp"
#include "scratch.hpp"

#include "app/statehash.hpp"
#include "frontkit/palette.hpp"
#include "session/player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace wh::front {
namespace {

namespace fs = std::filesystem;

using namespace testing;
using frontkit::paletteChosen;
using frontkit::paletteEntries;

void passes(Shell& shell, int n) {
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(shell.runPass());
    }
}

size_t entryNamed(std::string_view name) {
    const auto entries = paletteEntries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const frontkit::PaletteEntry& e) { return e.name == name; });
    EXPECT_NE(it, entries.end()) << name;
    return static_cast<size_t>(it - entries.begin());
}

// Paused, so only the clicks change the rocks (the panel shows, at the view's top left).
void pause(Shell& shell) {
    pushText("p");
    ASSERT_TRUE(shell.runPass());
    ASSERT_TRUE(shell.game().paused);
}

void pushWheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    SDL_PushEvent(&e);
}

// The entry's row, scrolled into sight with the wheel as a player would.
ViewRect showEntry(Shell& shell, size_t k) {
    const ViewRect& strip = shell.layout().palette;
    pushMove(strip.x + strip.w / 2, strip.y + strip.h / 2);
    for (int turn = 0; turn < 40 && !shell.palette().entryPlace(k); ++turn) {
        pushWheel(-1);
        shell.runPass();
        shell.runPass();
    }
    const std::optional<ViewRect> place = shell.palette().entryPlace(k);
    EXPECT_TRUE(place) << paletteEntries()[k].name << " never scrolled into sight";
    return place.value_or(ViewRect{});
}

// A click on the middle of `r`, and the frames that see it pressed and let go.
void clickOn(Shell& shell, const ViewRect& r) {
    pushMove(r.x + r.w / 2, r.y + r.h / 2);
    pushClick(r.x + r.w / 2, r.y + r.h / 2, SDL_BUTTON_LEFT);
    passes(shell, 3);
}

// Passes until the drawer stands still, open or shut.
void settle(Shell& shell) {
    for (int i = 0; i < 60 && shell.palette().moving(); ++i) {
        ASSERT_TRUE(shell.runPass());
    }
    ASSERT_FALSE(shell.palette().moving());
}

TEST(PaletteWindow, AChoiceThenAClickSpawnsItAndTheRecordingReplaysToTheSameWorld) {
    ASSERT_TRUE(kDummyVideo);
    const wh::testing::ScratchFolder scratch("wreckhaul-palette");
    const fs::path recording = scratch.dir / "palette.sim";
    const size_t bombs = entryNamed("handful of bombs");
    const frontkit::PaletteEntry& entry = paletteEntries()[bombs];
    uint64_t hash = 0;
    {
        Options options;
        options.recordPath = recording.string();
        Shell shell(options);
        ASSERT_TRUE(shell.open());
        shell.startUp(31);
        ASSERT_TRUE(shell.layout().docked) << "the window opens with room for the strip";
        Game& g = shell.game();
        pushKey(SDLK_RIGHT, SDL_KEYDOWN);
        passes(shell, 20);
        pushKey(SDLK_RIGHT, SDL_KEYUP);
        pause(shell);
        ASSERT_FALSE(paletteChosen(entry, g.panel));
        clickOn(shell, showEntry(shell, bombs));
        EXPECT_TRUE(paletteChosen(entry, g.panel));
        EXPECT_EQ(frontkit::clickSummary(g.panel), "click the world to make:\n8 x bomb");

        const int16_t before = g.rocks.rockcount;
        const ViewRect& view = shell.viewPlace();
        pushClick(view.x + 500, view.y + 150, SDL_BUTTON_LEFT);
        passes(shell, 1);
        ASSERT_EQ(g.rocks.rockcount, before + 8);
        for (int i = before + 1; i <= g.rocks.rockcount; ++i) {
            EXPECT_EQ(g.rocks[i].type, RockType::bomb);
        }
        pushText("p"); // on again: the bombs fly
        passes(shell, 1);
        ASSERT_FALSE(g.paused);
        passes(shell, 30);
        ASSERT_TRUE(shell.finishRecording());
        hash = stateHash(g);
    }
    const std::string script = wh::testing::fileText(recording);
    // The choice is in the recording as the panel's own inputs, before the click.
    const size_t chosen = script.find("\nselect typelist 9\n");
    ASSERT_NE(chosen, std::string::npos) << script;
    EXPECT_NE(script.find("\ntext number 8\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\ncheck rndxdis 1\n"), std::string::npos) << script;
    EXPECT_GT(script.find("\nclick "), chosen) << script;

    // Without a window, as wreckhaul-sim plays it.
    std::string error;
    std::optional<session::Player> player =
        session::Player::read(script, recording.string(), error);
    ASSERT_TRUE(player) << error;
    Game game;
    session::Session headless(game);
    EXPECT_EQ(player->playOut(headless), session::Player::Step::finished) << player->error();
    EXPECT_EQ(stateHash(headless.game()), hash);

    // And in the window, where a choice made during the replay is no choice.
    Options options;
    options.replayPath = recording.string();
    Shell shell(options);
    ASSERT_TRUE(shell.open());
    shell.startUp(99);
    ::testing::internal::CaptureStderr();
    const size_t nuke = entryNamed("a nuke");
    const ViewRect nukeRow = showEntry(shell, nuke);
    uint64_t lastReplayed = stateHash(shell.game());
    for (int guard = 0; guard < 1000; ++guard) {
        if (guard == 5) {
            pushMove(nukeRow.x + nukeRow.w / 2, nukeRow.y + nukeRow.h / 2);
            pushClick(nukeRow.x + nukeRow.w / 2, nukeRow.y + nukeRow.h / 2, SDL_BUTTON_LEFT);
        }
        ASSERT_TRUE(shell.runPass());
        if (!shell.replaying()) {
            break;
        }
        lastReplayed = stateHash(shell.game());
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no check found the game elsewhere";
    EXPECT_FALSE(shell.replaying());
    EXPECT_EQ(lastReplayed, hash);
    EXPECT_FALSE(paletteChosen(paletteEntries()[nuke], shell.game().panel));
}

// Neither button on any part of the strip spawns, drops or paints; the strip's choices are its
// only effect, and a right click makes none.
TEST(PaletteWindow, PressesOnTheStripNeverReachTheWorld) {
    Shell shell;
    ASSERT_TRUE(shell.open());
    shell.startUp(1);
    pause(shell);
    ASSERT_TRUE(shell.layout().docked);
    Game& g = shell.game();
    const int16_t before = g.rocks.rockcount;
    const std::string type = g.panel.typelbl;
    const ViewRect& strip = shell.layout().palette;
    for (int y = 4; y < strip.h; y += 37) {
        for (const int x : {2, strip.w / 2, strip.w - 2}) {
            pushClick(x, y, SDL_BUTTON_RIGHT);
            pushClick(x, y, SDL_BUTTON_MIDDLE);
        }
        passes(shell, 3);
    }
    EXPECT_EQ(g.rocks.rockcount, before);
    EXPECT_EQ(g.panel.typelbl, type);
    // The heading and the group titles choose nothing either.
    pushClick(strip.w / 2, 10, SDL_BUTTON_LEFT);
    passes(shell, 3);
    EXPECT_EQ(g.panel.typelbl, type);
    // A left click on an entry chooses it, and still spawns nothing.
    clickOn(shell, showEntry(shell, entryNamed("liquid")));
    EXPECT_EQ(g.panel.typelbl, std::to_string(RockType::liquid));
    EXPECT_EQ(g.rocks.rockcount, before);
    EXPECT_EQ(g.dropping, 0);
    EXPECT_EQ(g.painting, 0);
}

// A window too narrow for the strip: the palette is a drawer behind a tab over the view. The
// tab opens it; the tab, a choice or Esc closes it, and Esc then ends nothing; a press on the
// open drawer spawns nothing, one on the same spot with the drawer shut does.
TEST(PaletteWindow, TheDrawerOpensAtItsTabAndClosesAtTheTabAChoiceOrEsc) {
    Shell shell;
    ASSERT_TRUE(shell.open());
    shell.startUp(1);
    pause(shell);
    SDL_SetWindowSize(shell.window(), 820, 620);
    passes(shell, 2);
    ASSERT_FALSE(shell.layout().docked);
    EXPECT_EQ(shell.viewPlace().x, 10);
    Game& g = shell.game();
    const ViewRect tab = shell.palette().tabPlace();
    ASSERT_GT(tab.w, 0);
    EXPECT_EQ(tab.x, 0);
    EXPECT_FALSE(shell.palette().entryPlace(0));

    // Shut, the drawer's place is the view's: a click there spawns.
    const int spotX = 120;
    const int spotY = 14;
    int16_t rocks = g.rocks.rockcount;
    pushClick(spotX, spotY, SDL_BUTTON_LEFT);
    passes(shell, 1);
    EXPECT_EQ(g.rocks.rockcount, rocks + 1);

    clickOn(shell, tab);
    EXPECT_TRUE(shell.palette().drawerOpen());
    settle(shell);
    EXPECT_EQ(shell.palette().tabPlace().x, shell.layout().palette.w) << "the tab rides out";
    ASSERT_TRUE(shell.palette().entryPlace(0));
    rocks = g.rocks.rockcount;
    pushClick(spotX, spotY, SDL_BUTTON_LEFT); // on the drawer's first line
    passes(shell, 3);
    EXPECT_EQ(g.rocks.rockcount, rocks);
    EXPECT_TRUE(shell.palette().drawerOpen());

    pushPress(SDLK_ESCAPE);
    ASSERT_TRUE(shell.runPass()) << "Esc closed the drawer; it did not end the game";
    EXPECT_FALSE(g.ended);
    EXPECT_FALSE(shell.palette().drawerOpen());
    settle(shell);
    EXPECT_FALSE(shell.palette().entryPlace(0));

    clickOn(shell, shell.palette().tabPlace());
    settle(shell);
    const size_t solid = entryNamed("solid");
    clickOn(shell, showEntry(shell, solid));
    EXPECT_TRUE(paletteChosen(paletteEntries()[solid], g.panel));
    EXPECT_FALSE(shell.palette().drawerOpen()) << "a choice closes the drawer";
    settle(shell);

    clickOn(shell, shell.palette().tabPlace());
    settle(shell);
    ASSERT_TRUE(shell.palette().drawerOpen());
    clickOn(shell, shell.palette().tabPlace());
    EXPECT_FALSE(shell.palette().drawerOpen()) << "the tab closes it again";
    settle(shell);

    pushPress(SDLK_ESCAPE); // shut, Esc is the game's again
    EXPECT_FALSE(shell.runPass());
    EXPECT_TRUE(g.ended);
}

// With the drawer open over the view's left side, the brush's stroke from the view goes on
// under it; a drag that starts on the drawer neither paints nor chooses.
TEST(PaletteWindow, DragsFromTheViewGoOnUnderTheDrawer) {
    Shell shell;
    ASSERT_TRUE(shell.open());
    shell.startUp(1);
    SDL_SetWindowSize(shell.window(), 820, 620);
    passes(shell, 2);
    ASSERT_FALSE(shell.layout().docked);
    clickOn(shell, shell.palette().tabPlace());
    settle(shell);
    ASSERT_TRUE(shell.palette().drawerOpen());
    Game& g = shell.game();
    pushText("1"); // paint colour: ground
    pushPress(SDLK_F6);
    passes(shell, 1);
    ASSERT_TRUE(shell.brushMode());
    const ViewRect& view = shell.viewPlace();
    const auto pointAtView = [&](int vx, int vy) {
        return g.picground.Point(vx * kTwipsPerPixel - g.picground.Left,
                                 vy * kTwipsPerPixel - g.picground.Top);
    };
    const int row = 60; // view pixels down: open sky
    ASSERT_NE(pointAtView(60, row), RGB(100, 100, 0));
    pushMove(view.x + 500, view.y + row);
    pushButton(SDL_MOUSEBUTTONDOWN, view.x + 500, view.y + row, SDL_BUTTON_LEFT);
    pushMove(view.x + 60, view.y + row); // under the drawer
    pushButton(SDL_MOUSEBUTTONUP, view.x + 60, view.y + row, SDL_BUTTON_LEFT);
    passes(shell, 2);
    for (const int vx : {60, 150, 300, 500}) {
        EXPECT_EQ(pointAtView(vx, row), RGB(100, 100, 0)) << "at view x " << vx;
    }

    const std::string type = g.panel.typelbl;
    const int from = 100; // window pixels, on the open drawer
    const int high = 100; // view pixels down for this stroke
    ASSERT_LT(from, shell.layout().palette.w);
    const Colour before = pointAtView(400, high);
    pushMove(from, view.y + high);
    pushButton(SDL_MOUSEBUTTONDOWN, from, view.y + high, SDL_BUTTON_LEFT);
    pushMove(view.x + 400, view.y + high);
    pushButton(SDL_MOUSEBUTTONUP, view.x + 400, view.y + high, SDL_BUTTON_LEFT);
    passes(shell, 3);
    EXPECT_EQ(pointAtView(400, high), before);
    EXPECT_EQ(g.panel.typelbl, type);
}

} // namespace
} // namespace wh::front
