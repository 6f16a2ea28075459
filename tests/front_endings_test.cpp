// How a replay and a game end in the window, under SDL's dummy video driver: a replay that reaches
// its end, the recorded Esc included, waits on its card with the window open, and each choice on
// it, by key or by a click on its button, does what it says; the card lies over the view clear of
// the other overlays at any window size. A game ended with its world kept says on the terminal
// how to play on, and the next plain start says so in the window.
#include "front/saves.hpp"
#include "front/shell.hpp"
#include "front_events.hpp"
#include "scratch.hpp"

#include "app/statehash.hpp"
#include "files/savefile.hpp"
#include "frontkit/endcard.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wh::front {
namespace {

namespace fs = std::filesystem;

using namespace testing;
using frontkit::Action;

constexpr uint64_t kSeed = 5150;

void passes(Shell& shell, int n) {
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(shell.runPass());
    }
}

fs::path scratch(const char* name) {
    static const wh::testing::ScratchFolder s("wreckhaul-endings");
    return s.dir / name;
}

// A short game recorded in the window: the vehicle driven right, a command typed, and Esc.
struct Recorded {
    fs::path file;
    uint64_t endPasses = 0;
};

const Recorded& escRecording() {
    static const Recorded r = [] {
        Recorded out;
        out.file = scratch("esc.sim");
        Options options;
        options.recordPath = out.file.string();
        Shell shell(options);
        EXPECT_TRUE(shell.open());
        shell.startUp(kSeed);
        pushKey(SDLK_RIGHT, SDL_KEYDOWN);
        passes(shell, 20);
        pushKey(SDLK_RIGHT, SDL_KEYUP);
        pushText("d");
        passes(shell, 15);
        pushPress(SDLK_ESCAPE);
        EXPECT_FALSE(shell.runPass()) << "Esc ends the recorded game";
        EXPECT_TRUE(shell.finishRecording());
        out.endPasses = shell.passes();
        return out;
    }();
    return r;
}

// The window playing `file` until the replay stops; the card then stands.
void playToTheCard(Shell& shell) {
    ASSERT_TRUE(shell.open());
    ASSERT_TRUE(shell.startUp(1));
    for (int guard = 0; shell.replaying() && guard < 500; ++guard) {
        ASSERT_TRUE(shell.runPass()) << "the window closed during the replay";
    }
    ASSERT_FALSE(shell.replaying());
    ASSERT_TRUE(shell.atReplayEnd());
}

TEST(EndCard, TheWindowsReplayOfAnEscStopsOnTheCardAndEachChoiceWorks) {
    ASSERT_TRUE(kDummyVideo);
    const Recorded& rec = escRecording();
    struct Case {
        const char* what;
        std::function<void(Shell&)> choose;
        bool replaying; // the replay plays again
        bool before;    // the world went back to before the end (here: its start)
    };
    const auto click = [](Action action) {
        return [action](Shell& shell) {
            ASSERT_TRUE(shell.endCard().has_value());
            for (const frontkit::EndCardButton& b : shell.endCard()->buttons) {
                if (b.action == action) {
                    pushClick(static_cast<int>(b.box.x + b.box.w / 2),
                              static_cast<int>(b.box.y + b.box.h / 2), SDL_BUTTON_LEFT);
                }
            }
        };
    };
    const Case cases[] = {
        {"Enter", [](Shell&) { pushPress(SDLK_RETURN); }, true, false},
        {"P, typing its p",
         [](Shell&) {
             pushKey(SDLK_p, SDL_KEYDOWN);
             pushText("p"); // as SDL follows the key with its text
             pushKey(SDLK_p, SDL_KEYUP);
         },
         false, true},
        {"Esc", [](Shell&) { pushPress(SDLK_ESCAPE); }, false, false},
        {"a click on watch again", click(Action::watchAgain), true, false},
        {"a click on play on", click(Action::playOnBeforeEnd), false, true},
        {"a click on close", click(Action::closeEndCard), false, false},
    };
    for (const Case& c : cases) {
        Options options;
        options.replayPath = rec.file.string();
        Shell shell(options);
        playToTheCard(shell);
        EXPECT_FALSE(shell.game().ended) << c.what << ": the recorded Esc was played";
        EXPECT_EQ(shell.passes(), rec.endPasses) << c.what;
        const uint64_t end = stateHash(shell.game());
        // The card holds the world while the window goes on; the world's keys wait.
        pushText("g");
        pushKey(SDLK_LEFT, SDL_KEYDOWN);
        passes(shell, 10);
        EXPECT_EQ(stateHash(shell.game()), end) << c.what;
        ASSERT_TRUE(shell.endCard().has_value()) << c.what << ": the card is drawn";
        EXPECT_EQ(shell.endCard()->buttons.size(), 3u);

        c.choose(shell);
        passes(shell, 1);
        EXPECT_EQ(shell.replaying(), c.replaying) << c.what;
        if (c.replaying) {
            EXPECT_LT(shell.passes(), rec.endPasses) << c.what << ": from its beginning";
            continue;
        }
        EXPECT_FALSE(shell.atReplayEnd()) << c.what;
        EXPECT_FALSE(shell.game().panel.visible) << c.what << ": the card's p paused the game";
        EXPECT_EQ(shell.passes() < rec.endPasses, c.before) << c.what;
        // The game is the player's: it runs, and their keys drive it.
        pushKey(SDLK_LEFT, SDL_KEYDOWN);
        passes(shell, 3);
        EXPECT_NE(shell.game().keys.leftkey, 0) << c.what;
        pushPress(SDLK_ESCAPE);
        EXPECT_FALSE(shell.runPass()) << c.what << ": the player's own Esc ends the game";
    }
}

// The card's layout: inside the view, its buttons inside it and apart, every line inside it, clear
// of the status line, the stats, the note and the hint wherever the view leaves room, and a press
// on each button chooses its action.
TEST(EndCard, LiesOverTheViewClearOfTheOtherOverlaysAndItsButtonsChoose) {
    const frontkit::TextMetrics unit{7, 13};
    frontkit::OverlayScene scene;
    scene.hint = true;
    scene.stats = std::string(frontkit::kStatsColumns, 'x') + "\n" +
                  std::string(frontkit::kStatsColumns, 'y');
    scene.note = "Playing 'game.sim' (Backspace rewinds it, F8 speeds it up)";
    scene.status = {"weapon 2: bomb", "paint: red", "drag drops rocks", "replay pass 1234"};
    struct Size {
        ViewRect view;
        WindowSize window;
        bool roomy; // room for the card between the others
    };
    const Size sizes[] = {
        {{0, 0, 800, 600}, {800, 600}, true},  {{160, 0, 1600, 1200}, {1920, 1200}, true},
        {{0, 0, 400, 300}, {400, 300}, true},  {{10, 20, 3200, 2400}, {3220, 2440}, true},
        {{0, 0, 200, 150}, {200, 150}, false},
    };
    for (const Size& s : sizes) {
        for (const session::ReplayEnd end :
             {session::ReplayEnd::lastPass, session::ReplayEnd::escape}) {
            const std::string what = std::to_string(s.view.w) + " x " + std::to_string(s.view.h) +
                                     (end == session::ReplayEnd::escape ? ", Esc" : "");
            const frontkit::OverlayLayout others = frontkit::layoutOverlays(
                scene, frontkit::helpPages(frontkit::FrontEnd::window), s.view, s.window, unit);
            const std::optional<frontkit::EndCardLayout> card =
                frontkit::layoutEndCard(end, others, s.view, unit);
            ASSERT_TRUE(card.has_value()) << what;
            const frontkit::Box& box = card->card.box;
            const frontkit::Box view{static_cast<float>(s.view.x), static_cast<float>(s.view.y),
                                     static_cast<float>(s.view.w), static_cast<float>(s.view.h)};
            if (s.roomy) {
                EXPECT_TRUE(view.holds(box)) << what;
                for (const auto* other : others.all()) {
                    if (other->has_value()) {
                        EXPECT_FALSE((*other)->box.overlaps(box)) << what;
                    }
                }
            }
            const float advance = unit.advance * card->card.scale;
            for (const frontkit::TextRun& run : card->card.runs) {
                const frontkit::Box line{
                    run.x, run.y, static_cast<float>(frontkit::columnsOf(run.text)) * advance,
                    unit.lineHeight * card->card.scale};
                EXPECT_TRUE(box.holds(line)) << what << ": " << run.text;
            }
            ASSERT_EQ(card->buttons.size(), frontkit::endCardChoices().size()) << what;
            for (size_t i = 0; i < card->buttons.size(); ++i) {
                const frontkit::EndCardButton& b = card->buttons[i];
                EXPECT_EQ(b.action, frontkit::endCardChoices()[i].action) << what;
                EXPECT_TRUE(box.holds(b.box)) << what;
                for (size_t j = i + 1; j < card->buttons.size(); ++j) {
                    EXPECT_FALSE(b.box.overlaps(card->buttons[j].box)) << what;
                }
                EXPECT_EQ(
                    frontkit::endCardChoiceAt(*card, b.box.x + b.box.w / 2, b.box.y + b.box.h / 2),
                    b.action)
                    << what;
            }
            EXPECT_EQ(frontkit::endCardChoiceAt(*card, box.x + 1, box.y + 1), Action::none)
                << what << ": the card's corner is no button";
        }
    }
    // No card without a replay at its end, nor over the help, which covers it.
    const frontkit::OverlayLayout plain = frontkit::layoutOverlays(
        scene, frontkit::helpPages(frontkit::FrontEnd::window), {0, 0, 800, 600}, {800, 600}, unit);
    EXPECT_FALSE(frontkit::layoutEndCard(session::ReplayEnd::none, plain, {0, 0, 800, 600}, unit));
    frontkit::OverlayScene help = scene;
    help.helpPage = 1;
    const frontkit::OverlayLayout covered = frontkit::layoutOverlays(
        help, frontkit::helpPages(frontkit::FrontEnd::window), {0, 0, 800, 600}, {800, 600}, unit);
    EXPECT_FALSE(
        frontkit::layoutEndCard(session::ReplayEnd::lastPass, covered, {0, 0, 800, 600}, unit));
}

// The card's keys are the actions' table's, found only while the card is up, and its words name
// the same seconds the driver goes back.
TEST(EndCard, ItsKeysAreTheTablesAndAnswerOnlyOnTheCard) {
    const std::pair<std::string_view, Action> keys[] = {
        {"Enter", Action::watchAgain},
        {"NumpadEnter", Action::watchAgain},
        {"KeyP", Action::playOnBeforeEnd},
        {"Escape", Action::closeEndCard},
    };
    for (const frontkit::FrontEnd f : {frontkit::FrontEnd::window, frontkit::FrontEnd::page}) {
        for (const auto& [key, action] : keys) {
            const frontkit::ActionRow* row = frontkit::actionFor(f, key, false, false, true);
            ASSERT_NE(row, nullptr) << key;
            EXPECT_EQ(row->action, action) << key;
            EXPECT_EQ(frontkit::actionFor(f, key, false, false), nullptr)
                << key << " is the game's off the card";
        }
        const frontkit::ActionRow* help = frontkit::actionFor(f, "F1", false, false, true);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->action, Action::help) << "the other keys still work on the card";
    }
    const std::string seconds = std::to_string(session::kPlayOnBeforeEndMillis / 1000) + " seconds";
    const frontkit::ActionRow* row =
        frontkit::actionFor(frontkit::FrontEnd::window, "Enter", false, false, true);
    EXPECT_NE(std::string(row->help).find(seconds), std::string::npos) << row->help;
    bool named = false;
    for (const frontkit::EndCardChoice& c : frontkit::endCardChoices()) {
        named = named || std::string(c.words).find(seconds) != std::string::npos;
    }
    EXPECT_TRUE(named) << "the card says how far back play on goes";
    EXPECT_NE(frontkit::endCardTitle(session::ReplayEnd::escape).find("Esc"),
              std::string_view::npos);
}

// A game ended with its world kept says on standard error how to play on from it; one whose
// world was not kept (never played, or no data folder) says nothing of the kind.
TEST(Endings, AGameEndedWithItsWorldKeptSaysHowToPlayOn) {
    ASSERT_TRUE(kDummyVideo);
    struct Case {
        const char* what;
        bool played;
        bool dataFolder;
        bool said;
    };
    const Case cases[] = {
        {"played, then Esc", true, true, true},
        {"Esc alone", false, true, false},
        {"played, with no data folder", true, false, false},
    };
    for (const Case& c : cases) {
        wh::testing::ScratchFolder data("wreckhaul-endings-data");
        Options options;
        options.dataPath = c.dataFolder ? data.dir.string() : "";
        Shell shell(options);
        ASSERT_TRUE(shell.open());
        ASSERT_TRUE(shell.startUp(kSeed));
        if (c.played) {
            pushText("d");
        }
        passes(shell, 3);
        pushPress(SDLK_ESCAPE);
        EXPECT_FALSE(shell.runPass()) << c.what;
        ::testing::internal::CaptureStderr();
        shell.keepAtEnd();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("wreckhaul --continue") != std::string::npos, c.said)
            << c.what << ": " << err;
        EXPECT_EQ(fs::exists(autosavePath(data.dir.string())), c.said) << c.what;
    }
}

// The next plain start says the last world was kept and how to play on from it; a start that
// plays on from it, or loads another save, has its own note.
TEST(Endings, ThePlainStartAfterAKeptWorldSaysHowToPlayOn) {
    ASSERT_TRUE(kDummyVideo);
    wh::testing::ScratchFolder data("wreckhaul-endings-start");
    const std::string other = (data.dir / "other.png").string();
    {
        Game g;
        session::Session s(g);
        s.start(kSeed);
        std::string error;
        ASSERT_EQ(files::writeFileAtomic(other, files::encodeSave(s, error)), "");
    }
    struct Case {
        const char* what;
        bool kept;
        bool continueGame;
        bool load;
        bool said;
    };
    const Case cases[] = {
        {"a plain start with a world kept", true, false, false, true},
        {"a plain start with none", false, false, false, false},
        {"--continue", true, true, false, false},
        {"--load of another save", true, false, true, false},
    };
    for (const Case& c : cases) {
        fs::remove(autosavePath(data.dir.string()));
        if (c.kept) {
            fs::create_directories(fs::path(autosavePath(data.dir.string())).parent_path());
            fs::copy_file(other, autosavePath(data.dir.string()));
        }
        Options options;
        options.dataPath = data.dir.string();
        options.continueGame = c.continueGame;
        options.loadPath = c.load ? other : "";
        Shell shell(options);
        ASSERT_TRUE(shell.open()) << c.what;
        ASSERT_TRUE(shell.startUp(kSeed)) << c.what;
        const std::string& note = shell.overlays().scene().note;
        EXPECT_EQ(note.find("wreckhaul --continue") != std::string::npos, c.said)
            << c.what << ": " << note;
    }
}

} // namespace
} // namespace wh::front
