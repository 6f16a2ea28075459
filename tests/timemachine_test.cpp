// The time machine in the session: snapshots restore a world exactly (same hash, the same play
// after), damaged snapshots change nothing, undo and redo step over what the player did, and
// rewinding rebuilds every recent pass exactly; after a jump the world holds the player's keys.
#include "worlds.hpp"

#include "app/statehash.hpp"
#include "session/snapshot.hpp"
#include "tools/keyboard.hpp"
#include "tools/mouse.hpp"
#include "vehicle/keys.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace wh {
namespace {

using session::BrushStroke;
using session::Character;
using session::PlayfieldPress;
using session::Session;

// Busy play: rocks of several kinds spawned, the world made alive, terrain darkened and painted.
// `at` is called before each pass with the pass's number, so two sessions can play alike.
void busyPass(Session& s, uint64_t pass) {
    switch (pass % 97) {
    case 3:
        s.deliver(session::ListSelect{session::ListId::typelist, 9}); // bomb
        s.deliver(session::TextEdit{"number", "40"});
        s.deliver(PlayfieldPress{3000.f + static_cast<float>(pass), 1500.f, kButtonLeft});
        break;
    case 20:
        s.deliver(Character{'a'});
        break;
    case 41:
        s.deliver(BrushStroke{6000.f, 4000.f, 9000.f, 5000.f, kButtonLeft});
        break;
    case 60:
        s.deliver(session::KeyDown{39}); // drive right
        break;
    case 80:
        s.deliver(session::KeyUp{39});
        s.deliver(Character{'d'});
        break;
    default:
        break;
    }
    s.work();
    s.tick();
}

void play(Session& s, uint64_t passes) {
    for (uint64_t i = 0; i < passes; ++i) {
        busyPass(s, s.passes());
    }
}

void quietPasses(Session& s, uint64_t passes) {
    for (uint64_t i = 0; i < passes; ++i) {
        s.pass();
    }
}

// A picture of the player's own: stripes of the special colours on a green hill.
OwnLevelPtr stripedLevel(int width, int height) {
    auto level = std::make_shared<OwnLevel>();
    level->width = width;
    level->height = height;
    level->pixels.resize(static_cast<size_t>(width) * height, kBlack);
    for (int y = height / 2; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            level->pixels[static_cast<size_t>(y) * width + x] =
                x % 50 < 5 ? RGB(255, 0, 0) : (x % 50 < 10 ? RGB(0, 0, 255) : kGround);
        }
    }
    return level;
}

TEST(Snapshot, RestoresTheWorldExactlyAndPlayGoesOnAlike) {
    for (const bool ownLevel : {false, true}) {
        SCOPED_TRACE(ownLevel ? "own level" : "built-in level");
        auto a = std::make_unique<Scene>();
        a->session.start(11, ownLevel ? stripedLevel(1000, 500) : nullptr);
        play(a->session, 300);
        const std::vector<uint8_t> bytes = a->session.snapshot();

        // Restored into a game that differs in everything: another seed, other play, odd values.
        auto b = startedScene(12);
        play(b->session, 150);
        Game& g = b->game;
        g.pi = 3;
        g.degtorad = 0.5;
        g.timer2.interval = 7;
        g.panel.xdis = "other";
        g.picground.drawMode = kDrawModeMaskNotPen;
        g.picground.Top = 30;
        g.rng.seed(99);
        b->session.restore(bytes);
        EXPECT_EQ(stateHash(b->game), stateHash(a->game));
        EXPECT_EQ(b->session.passes(), a->session.passes());

        play(a->session, 200);
        play(b->session, 200);
        EXPECT_EQ(stateHash(b->game), stateHash(a->game));
        // Cls brings back the level the save was made on.
        b->session.deliver(Character{'c'});
        a->session.deliver(Character{'c'});
        EXPECT_EQ(stateHash(b->game), stateHash(a->game));
    }
}

TEST(Snapshot, DamagedBytesAreRefusedAndChangeNothing) {
    auto a = startedScene(5);
    play(a->session, 120);
    const std::vector<uint8_t> good = a->session.snapshot();
    auto b = startedScene(6);
    play(b->session, 50);
    const uint64_t before = stateHash(b->game);

    std::vector<std::vector<uint8_t>> bad;
    for (const size_t cut :
         {size_t{0}, size_t{5}, size_t{16}, good.size() / 3, good.size() / 2, good.size() - 1}) {
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    bad.push_back(good);
    bad.back().push_back(0); // a byte past the end
    bad.push_back(good);
    bad.back()[0] ^= 0x01; // the format's name
    bad.push_back(good);
    bad.back()[session::kSaveFormat.size() + 1] = 2; // a newer version
    bad.push_back(good);
    bad.back()[session::kSaveFormat.size() + 1] = 0; // no version at all
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(b->session.restore(bad[i]), session::SnapshotError);
        EXPECT_EQ(stateHash(b->game), before);
        EXPECT_EQ(b->session.passes(), 50u);
    }
}

TEST(Snapshot, ANewerVersionIsNamedInTheMessage) {
    auto a = startedScene(5);
    std::vector<uint8_t> bytes = a->session.snapshot();
    bytes[session::kSaveFormat.size() + 1] = 9;
    try {
        a->session.restore(bytes);
        FAIL() << "a newer version was read";
    } catch (const session::SnapshotError& e) {
        EXPECT_STREQ(e.what(), "the save is of version 9; this game reads 1 and older");
    }
}

TEST(Undo, StepsBackOverWhatThePlayerDidAndForwardAgain) {
    auto s = startedScene(21);
    s->session.keepHistory();
    quietPasses(s->session, 30);
    // Each thing the player does, and the world before and after it.
    const std::vector<std::function<void(Session&)>> steps = {
        [](Session& t) { t.deliver(Character{'c'}); },
        [](Session& t) {
            t.deliver(PlayfieldPress{7000.f, 2000.f, kButtonLeft});
        },
        [](Session& t) {
            t.deliver(session::WindowMouse{session::MousePhase::down, 2, 900.f, 600.f});
            t.deliver(session::WindowMouse{session::MousePhase::move, 2, 2400.f, 700.f});
            t.deliver(session::WindowMouse{session::MousePhase::up, 2, 2400.f, 700.f});
        },
        // One stroke of three pieces: one step.
        [](Session& t) {
            t.deliver(BrushStroke{9000.f, 4000.f, 9000.f, 4000.f, kButtonRight});
            t.deliver(BrushStroke{9000.f, 4000.f, 9900.f, 4500.f, kButtonRight});
            t.deliver(BrushStroke{9900.f, 4500.f, 12000.f, 4500.f, kButtonRight});
        },
        [](Session& t) { t.deliver(Character{'d'}); },
    };
    std::vector<uint64_t> hashes = {stateHash(s->game)};
    for (const auto& step : steps) {
        step(s->session);
        s->session.work(); // play goes on between steps
        s->session.tick();
        hashes.push_back(stateHash(s->game));
    }
    // Undo puts back the world just before each step: after the pass that preceded it.
    std::vector<uint64_t> before;
    for (size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(s->session.undo());
        before.push_back(stateHash(s->game));
        EXPECT_EQ(before.back(), hashes[i]) << "undo of step " << i;
    }
    EXPECT_FALSE(s->session.undo()) << "only the steps made are undone";
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(s->session.redo());
    }
    EXPECT_EQ(stateHash(s->game), hashes.back());
    EXPECT_FALSE(s->session.redo());
    // A new step after an undo drops what could have been redone.
    ASSERT_TRUE(s->session.undo());
    s->session.deliver(Character{'e'});
    EXPECT_FALSE(s->session.redo());
}

TEST(Undo, HoldingKeysAndPanelEditsAreNoSteps) {
    auto s = startedScene(21);
    s->session.keepHistory();
    for (const session::Input& in : std::vector<session::Input>{
             session::KeyDown{39}, session::KeyUp{39}, Character{'z'}, Character{'Q'},
             session::TextEdit{"number", "3"}, session::CheckBoxSet{"rndxdis", true}}) {
        s->session.deliver(in);
    }
    EXPECT_FALSE(s->session.undo());
}

TEST(Undo, KeepsOnlyTheNewestStepsWithinItsLimits) {
    auto s = startedScene(22);
    session::HistoryLimits limits;
    limits.undoSteps = 3;
    s->session.keepHistory(limits);
    for (int i = 0; i < 6; ++i) {
        s->session.deliver(Character{'='});
    }
    int undone = 0;
    while (s->session.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(s->game.rocks.rockcount, 9 + 3 * 10) << "three of the six additions stay";
}

// Many steps in one pass (a script's burst of clicks and commands) are kept as what was done
// since the step before, a world every few steps: undo still puts back the world before each one,
// redo comes forward through them again, and the limits keep the newest.
TEST(Undo, ABurstOfStepsInOnePassIsUndoneStepByStep) {
    // Step i, the world's hash just before it in `before` (a clock reading between steps is
    // part of the step before, and is done again with it).
    const auto burst = [](Session& t, int i, std::vector<uint64_t>* before = nullptr) {
        if (i % 3 != 2) {
            t.readClock(t.game().now + 1);
        }
        if (before != nullptr) {
            before->push_back(stateHash(t.game()));
        }
        if (i % 3 == 2) {
            t.deliver(Character{'='});
        } else {
            t.deliver(PlayfieldPress{1000.f + 700.f * static_cast<float>(i), 2000.f, kButtonLeft});
        }
    };
    for (const size_t every : {size_t{1}, size_t{4}, size_t{32}}) {
        SCOPED_TRACE(every);
        auto s = startedScene(24);
        session::HistoryLimits limits;
        limits.rebuiltSteps = every;
        limits.undoSteps = 30;
        s->session.keepHistory(limits);
        quietPasses(s->session, 5);
        std::vector<uint64_t> before;
        for (int i = 0; i < 40; ++i) {
            burst(s->session, i, &before);
        }
        const uint64_t after = stateHash(s->game);
        for (int i = 39; i >= 10; --i) {
            ASSERT_TRUE(s->session.undo()) << "step " << i;
            ASSERT_EQ(stateHash(s->game), before[static_cast<size_t>(i)]) << "undo of step " << i;
        }
        EXPECT_FALSE(s->session.undo()) << "only the newest 30 steps are kept";
        for (int i = 10; i < 40; ++i) {
            ASSERT_TRUE(s->session.redo());
        }
        EXPECT_EQ(stateHash(s->game), after);
        // Undone halfway, a new step drops the rest; the steps before it still undo exactly.
        for (int i = 39; i >= 25; --i) {
            ASSERT_TRUE(s->session.undo());
        }
        std::vector<uint64_t> beforeNew;
        burst(s->session, 1, &beforeNew);
        EXPECT_FALSE(s->session.redo());
        ASSERT_TRUE(s->session.undo());
        EXPECT_EQ(stateHash(s->game), beforeNew[0]);
        ASSERT_TRUE(s->session.undo());
        EXPECT_EQ(stateHash(s->game), before[24]);
    }
}

// A world changed other than through the session (the runner's test commands) is the world the
// past after it is rebuilt from: rewinding and undo keep the change, as if no memory were kept.
TEST(Undo, AChangeFromOutsideIsKeptByRewindingAndUndo) {
    const auto paint = [](Game& g) {
        g.picground.drawMode = kDrawModeCopyPen;
        g.picground.setDrawWidth(40);
        g.picground.PSet(9000.0, 3000.0, RGB(255, 255, 0));
    };
    // Straight through: 20 passes, a click, the change and a command in one pass, 20 passes.
    auto straight = startedScene(25);
    quietPasses(straight->session, 20);
    const uint64_t beforeClick = stateHash(straight->game);
    straight->session.deliver(PlayfieldPress{6000.f, 2000.f, kButtonLeft});
    paint(straight->game);
    const uint64_t beforeCommand = stateHash(straight->game);
    straight->session.deliver(Character{'='});
    std::vector<uint64_t> after; // after pass 21 + i
    for (int i = 0; i < 20; ++i) {
        straight->session.pass();
        after.push_back(stateHash(straight->game));
    }
    auto s = startedScene(25);
    s->session.keepHistory(); // a keyframe every 8 passes: pass 16 is the one before the change
    quietPasses(s->session, 20);
    s->session.deliver(PlayfieldPress{6000.f, 2000.f, kButtonLeft});
    paint(s->game);
    s->session.changedOutside();
    s->session.deliver(Character{'='});
    quietPasses(s->session, 20);
    ASSERT_EQ(stateHash(s->game), after.back());
    ASSERT_TRUE(s->session.rewindTo(22));
    EXPECT_EQ(stateHash(s->game), after[1]) << "rewound to a pass after the change";
    ASSERT_TRUE(s->session.undo());
    EXPECT_EQ(stateHash(s->game), beforeCommand) << "undo of the command keeps the change";
    ASSERT_TRUE(s->session.undo());
    EXPECT_EQ(stateHash(s->game), beforeClick) << "undo of the click goes back before it";
}

// Every character that is no step for undo is one Form_KeyPress leaves alone.
TEST(Undo, TheCommandCharactersAreTheOnesThatDoSomething) {
    auto start = startedGame(4);
    start->rocks[1].type = RockType::gas; // so every material command has something to turn
    const uint64_t before = stateHash(*start);
    auto g = std::make_unique<Game>();
    for (int c = 1; c < 256; ++c) {
        if (c == kCharEscape || isCommandCharacter(static_cast<int16_t>(c))) {
            continue;
        }
        *g = *start;
        Form_KeyPress(*g, static_cast<int16_t>(c));
        EXPECT_EQ(stateHash(*g), before) << "character " << c << " does something but is no step";
    }
}

TEST(Rewind, RebuildsEveryRecentPassExactly) {
    // The same play straight through, its hash after every pass.
    auto straight = startedScene(31);
    std::vector<uint64_t> hashes = {stateHash(straight->game)};
    for (uint64_t i = 0; i < 200; ++i) {
        busyPass(straight->session, i);
        hashes.push_back(stateHash(straight->game));
    }
    for (const uint64_t every : {uint64_t{8}, uint64_t{50}}) {
        SCOPED_TRACE(every);
        auto s = startedScene(31);
        session::HistoryLimits limits;
        limits.keyframeEvery = every;
        s->session.keepHistory(limits);
        play(s->session, 200);
        ASSERT_EQ(stateHash(s->game), hashes[200]);
        EXPECT_EQ(s->session.rewindLimit(), 0u);
        ASSERT_TRUE(s->session.rewindTo(70));
        EXPECT_EQ(stateHash(s->game), hashes[70]);
        EXPECT_EQ(s->session.passes(), 70u);
        // Play on from there is the same play: the future dropped is made again alike.
        play(s->session, 60);
        EXPECT_EQ(stateHash(s->game), hashes[130]);
        // Backwards one pass at a time, as Backspace held does, across a keyframe.
        for (uint64_t p = 129; p >= 95; --p) {
            ASSERT_TRUE(s->session.rewindTo(p));
            ASSERT_EQ(stateHash(s->game), hashes[p]) << "pass " << p;
        }
        EXPECT_FALSE(s->session.rewindTo(96)) << "the future after a rewind is gone";
    }
}

TEST(Rewind, ReachesBackAsFarAsItsLimitAndNoFurther) {
    auto s = startedScene(32);
    session::HistoryLimits limits;
    limits.keyframeEvery = 10;
    limits.rewindPasses = 100;
    s->session.keepHistory(limits);
    play(s->session, 500);
    const uint64_t limit = s->session.rewindLimit();
    EXPECT_LE(limit, 400u);
    EXPECT_GE(limit, 390u);
    EXPECT_FALSE(s->session.rewindTo(limit - 1));
    EXPECT_TRUE(s->session.rewindTo(limit));
}

TEST(Rewind, AnUndoKeepsThePastBeforeItRewindable) {
    auto straight = startedScene(33);
    play(straight->session, 60);
    const uint64_t at40 = [&] {
        auto t = startedScene(33);
        play(t->session, 40);
        return stateHash(t->game);
    }();
    auto s = startedScene(33);
    s->session.keepHistory();
    play(s->session, 60);
    s->session.deliver(Character{'c'});
    play(s->session, 15); // no step of busy play falls in passes 60 to 74
    ASSERT_TRUE(s->session.undo());
    EXPECT_EQ(stateHash(s->game), stateHash(straight->game));
    ASSERT_TRUE(s->session.rewindTo(40));
    EXPECT_EQ(stateHash(s->game), at40);
}

// After a jump the world holds the keys the player holds, not those of the past it went back
// to: a key let go since is let go, one pressed since is pressed, Enter and keypad 5 share the
// trigger, and the keys run again from the past while rewinding are not the player's.
TEST(HeldKeys, AJumpLeavesTheWorldHoldingThePlayersKeys) {
    using session::KeyDown;
    using session::KeyUp;
    auto s = startedScene(34);
    s->session.keepHistory();
    s->session.deliver(KeyDown{VirtualKey::right});
    s->session.deliver(KeyDown{VirtualKey::numpad5});
    quietPasses(s->session, 30);
    s->session.deliver(KeyUp{VirtualKey::right});
    s->session.deliver(KeyUp{VirtualKey::numpad5});
    s->session.deliver(KeyDown{VirtualKey::enter});
    s->session.deliver(KeyDown{VirtualKey::space});
    quietPasses(s->session, 30);
    ASSERT_TRUE(s->session.rewindTo(10)); // back to when right and keypad 5 were held
    EXPECT_TRUE(heldInWorld(s->game, VirtualKey::right));
    EXPECT_FALSE(heldInWorld(s->game, VirtualKey::space));
    EXPECT_FALSE(s->session.playerHolds(VirtualKey::right)) << "the past is not the player's";
    s->session.matchHeldKeys();
    EXPECT_FALSE(heldInWorld(s->game, VirtualKey::right));
    EXPECT_TRUE(heldInWorld(s->game, VirtualKey::space));
    EXPECT_TRUE(heldInWorld(s->game, VirtualKey::enter)) << "Enter, held, keeps the trigger";
    // Matching again changes nothing; neither does a world that already agrees.
    const uint64_t matched = stateHash(s->game);
    s->session.matchHeldKeys();
    EXPECT_EQ(stateHash(s->game), matched);
    s->session.deliver(KeyUp{VirtualKey::enter});
    s->session.deliver(KeyUp{VirtualKey::space});
    s->session.matchHeldKeys();
    EXPECT_FALSE(heldInWorld(s->game, VirtualKey::enter));
    EXPECT_FALSE(heldInWorld(s->game, VirtualKey::space));
}

TEST(OwnLevel, IsPartOfTheHash) {
    auto a = std::make_unique<Scene>();
    a->session.start(3, stripedLevel(200, 100));
    auto b = std::make_unique<Scene>();
    b->session.start(3, stripedLevel(200, 100));
    EXPECT_EQ(stateHash(a->game), stateHash(b->game));
    auto other = std::make_shared<OwnLevel>(*b->game.ownLevel);
    other->pixels[0] = RGB(1, 2, 3); // only the picture behind Cls differs, not the surface
    b->game.ownLevel = other;
    EXPECT_NE(stateHash(a->game), stateHash(b->game));
}

} // namespace
} // namespace wh
