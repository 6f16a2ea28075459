// The driver as both front ends run it: a replay (at its pace, at four times it, rewound and
// played on) reaches the recorded world; jumps in time keep their rules and say why they are
// refused; opened bytes are told apart; each outcome has its note.
#include "app/statehash.hpp"
#include "files/savefile.hpp"
#include "png/png.hpp"
#include "session/driver.hpp"
#include "session/notes.hpp"
#include "vehicle/keys.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wh::session {
namespace {

constexpr uint64_t kSeed = 2024;

std::vector<Note> notesOf(Driver& d) {
    std::vector<Note> notes;
    for (const Outcome& o : d.takeNews()) {
        notes.push_back(o.note);
    }
    return notes;
}

// A pass as a front end runs it, the clock 16 ms a pass, with the inputs of its event step.
void pass(Driver& d, uint32_t& clock, const std::vector<Input>& inputs = {}, bool waiting = false) {
    d.work(clock, waiting);
    d.events(clock);
    for (const Input& in : inputs) {
        d.deliver(in);
    }
    d.tick();
    clock += kPassMillis;
}

// A recording of a short game with driving, a spawn and a command, and its passes.
struct Recorded {
    std::string text;
    uint64_t passes = 0;
};

Recorded record() {
    Recorded r;
    std::ostringstream out;
    auto d = std::make_unique<Driver>(files::worldFiles());
    d->record(out);
    d->start(kSeed);
    uint32_t clock = 0;
    for (int i = 0; i < 300; ++i) {
        std::vector<Input> in;
        if (i == 10) {
            in.push_back(KeyDown{VirtualKey::right});
        } else if (i == 90) {
            in.push_back(KeyUp{VirtualKey::right});
        } else if (i == 120) {
            in.push_back(PlayfieldPress{6000, 3000, 1});
        } else if (i == 200) {
            in.push_back(Character{'g'});
        }
        pass(*d, clock, in);
    }
    d->finishRecording();
    r.text = out.str();
    r.passes = d->passes();
    return r;
}

TEST(Driver, AReplayReachesTheRecordedWorldAtAnyPaceAndRewoundOnTheWay) {
    const Recorded rec = record();
    struct Case {
        const char* what;
        bool fast;
        int rewindAt; // passes played before Backspace is held for 40 passes; -1 for none
    };
    for (const Case c :
         {Case{"its own pace", false, -1}, Case{"four times the pace", true, -1},
          Case{"rewound halfway", false, 150}, Case{"rewound, then fast", true, 150}}) {
        auto d = std::make_unique<Driver>(files::worldFiles());
        std::string error;
        std::optional<Player> p = Player::read(rec.text, "game.sim", error);
        ASSERT_TRUE(p) << error;
        ASSERT_TRUE(d->play(std::move(*p), "game.sim")) << c.what;
        EXPECT_EQ(notesOf(*d), std::vector<Note>{Note::playing}) << c.what;
        uint32_t clock = 99; // the window's clock means nothing to a replay
        if (c.fast && c.rewindAt < 0) {
            EXPECT_TRUE(d->toggleFastReplay());
        }
        int played = 0;
        std::vector<Note> seen;
        // The player's own inputs are dropped while it plays (a 'g' would turn every rock to gas,
        // and the recording's checks would fail): a replay plays alone.
        while (d->replaying() && played < 2000) {
            if (played == c.rewindAt) {
                d->rewindKey(true);
                for (int i = 0; i < 40; ++i) {
                    pass(*d, clock, {Character{'g'}});
                }
                EXPECT_EQ(d->passes(), static_cast<uint64_t>(c.rewindAt - 40)) << c.what;
                d->rewindKey(false);
                if (c.fast) {
                    EXPECT_TRUE(d->toggleFastReplay());
                }
            }
            pass(*d, clock, {Character{'g'}});
            ++played;
            if (played == 1) {
                EXPECT_FALSE(d->played()) << c.what << ": a replay's world is not the player's";
            }
            for (const Outcome& o : d->takeNews()) {
                seen.push_back(o.note);
            }
        }
        // Over, not stopped: every check of the recording, the last at its end, was met.
        ASSERT_FALSE(seen.empty()) << c.what;
        EXPECT_EQ(seen.back(), Note::replayOver) << c.what;
        // The frame the recording ran out in is the player's own, their 'g' included; at its own
        // pace that frame's work is theirs too.
        if (!c.fast) {
            EXPECT_EQ(d->passes(), rec.passes + 1) << c.what;
        }
        EXPECT_TRUE(d->played()) << c.what;
        if (c.fast && c.rewindAt < 0) {
            EXPECT_LT(played, 150) << "four passes a frame";
        }
    }
}

TEST(Driver, JumpsInTimeAreRefusedWhileRecordingAndSaySo) {
    std::ostringstream out;
    Driver d(files::worldFiles());
    d.record(out);
    d.start(kSeed);
    uint32_t clock = 0;
    pass(d, clock, {PlayfieldPress{6000, 3000, 1}});
    pass(d, clock);
    const uint64_t before = stateHash(d.game());
    EXPECT_FALSE(d.undo());
    EXPECT_FALSE(d.newGame(7));
    d.rewindKey(true);
    EXPECT_FALSE(d.rewinding());
    const std::vector<Outcome> news = d.takeNews();
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(noteText(news[0]), "Undo: not while recording (a recording holds only play)");
    EXPECT_EQ(noteText(news[1]), "New game: not while recording (a recording holds only play)");
    EXPECT_EQ(noteText(news[2]), "Rewind: not while recording (a recording holds only play)");
    EXPECT_TRUE(isWarning(news[0].note));
    EXPECT_EQ(stateHash(d.game()), before);

    d.finishRecording();
    EXPECT_TRUE(d.undo()) << "once the recording is done the past is the player's";
    EXPECT_EQ(notesOf(d), std::vector<Note>{Note::undone});
}

TEST(Driver, RewindingGoesBackAPassAFrameAndLettingGoPlaysOnWithTheHeldKeys) {
    Driver d(files::worldFiles());
    d.start(kSeed);
    uint32_t clock = 0;
    for (int i = 0; i < 60; ++i) {
        pass(d, clock,
             i == 5 ? std::vector<Input>{KeyDown{VirtualKey::right}} : std::vector<Input>{});
    }
    EXPECT_NE(d.game().keys.rightkey, 0);
    pass(d, clock, {KeyUp{VirtualKey::right}});
    d.takeNews();
    d.rewindKey(true);
    for (int i = 0; i < 20; ++i) {
        pass(d, clock);
    }
    EXPECT_EQ(d.passes(), 41u);
    const std::vector<Outcome> news = d.takeNews();
    ASSERT_EQ(news.size(), 20u);
    EXPECT_EQ(noteText(news.back()),
              "Rewinding: pass 41 (let go of Backspace to play on from here)");
    EXPECT_NE(d.game().keys.rightkey, 0) << "the past held the key";
    d.rewindKey(false);
    EXPECT_EQ(d.game().keys.rightkey, 0) << "the player let it go";
    pass(d, clock);
    EXPECT_EQ(d.passes(), 42u);
}

TEST(Driver, OpenedBytesAreASaveAPictureOrARecordingAndAnythingElseIsRefused) {
    Driver source(files::worldFiles());
    source.start(kSeed);
    uint32_t clock = 0;
    for (int i = 0; i < 30; ++i) {
        pass(source, clock,
             i == 3 ? std::vector<Input>{PlayfieldPress{6000, 3000, 1}} : std::vector<Input>{});
    }
    std::string error;
    const std::vector<uint8_t> save = files::encodeSave(source.session(), error);
    ASSERT_EQ(error, "");
    const std::vector<Colour> pixels(64 * 32, RGB(120, 80, 40));
    const std::vector<uint8_t> picture = png::encodeRgb(pixels, 64, 32).bytes;
    const std::string text = "wreckhaul-replay 1\nseed 5\npass 3\n";
    const std::vector<uint8_t> recording(text.begin(), text.end());
    const std::string script = "wreckhaul-replay 1\nseed 5\ndump\n";
    std::vector<uint8_t> damaged = picture;
    damaged.resize(damaged.size() / 2);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Opened opened;
        Note note;
    };
    const std::vector<Case> cases = {
        {"a save", save, Opened::save, Note::loaded},
        {"a picture", picture, Opened::picture, Note::newGameOnPicture},
        {"a recording", recording, Opened::recording, Note::playing},
        {"a script", {script.begin(), script.end()}, Opened::refused, Note::notPlayed},
        {"a damaged picture", damaged, Opened::refused, Note::notOpened},
    };
    for (const Case& c : cases) {
        Driver d(files::worldFiles());
        d.start(1);
        uint32_t t = 0;
        pass(d, t);
        d.takeNews();
        const uint64_t before = stateHash(d.game());
        EXPECT_EQ(d.open(c.bytes, "file.x", 9), c.opened) << c.what;
        EXPECT_EQ(notesOf(d).back(), c.note) << c.what;
        if (c.opened == Opened::refused) {
            EXPECT_EQ(stateHash(d.game()), before) << c.what << " changed the world";
        }
        if (c.opened == Opened::save) {
            EXPECT_EQ(stateHash(d.game()), stateHash(source.game()));
            EXPECT_TRUE(d.undo()) << "a load is an undo step away";
            EXPECT_EQ(stateHash(d.game()), before);
        }
    }
}

TEST(Driver, ALoadedEndedGamePlaysOnAndOnlyThePlayersPressesMakeItTheirs) {
    Driver source(files::worldFiles());
    source.start(kSeed);
    uint32_t clock = 0;
    pass(source, clock, {KeyDown{VirtualKey::escape}, Character{27}});
    ASSERT_TRUE(source.game().ended);
    EXPECT_FALSE(source.played()) << "Esc only ends the game";
    std::string error;
    const std::vector<uint8_t> save = files::encodeSave(source.session(), error);
    ASSERT_EQ(error, "");

    Driver d(files::worldFiles());
    d.start(1);
    ASSERT_EQ(d.load(save, "/saves/a.png", Loading::atStart), "");
    EXPECT_FALSE(d.game().ended);
    EXPECT_EQ(noteText(d.takeNews().back()), "Loaded '/saves/a.png'");
    EXPECT_FALSE(d.played());
    pass(d, clock, {WindowMouse{MousePhase::move, 0, 100, 100}, KeyUp{VirtualKey::left}});
    EXPECT_FALSE(d.played()) << "moving the mouse and letting go are not play";
    pass(d, clock, {Character{'g'}});
    EXPECT_TRUE(d.played());
    EXPECT_EQ(d.passes(), source.passes() + 2) << "it plays on";
}

// The world left for another is handed over once, before it goes, and only when the jump is made.
TEST(Driver, TheWorldLeftIsHandedOverOnceBeforeAJumpReplacesIt) {
    Driver d(files::worldFiles());
    d.start(kSeed);
    uint32_t clock = 0;
    pass(d, clock, {PlayfieldPress{6000, 3000, 1}});
    std::vector<uint64_t> left;
    d.onLeaving([&left](const Session& s) { left.push_back(stateHash(s.game())); });
    const std::vector<Colour> pixels(64 * 32, RGB(120, 80, 40));
    const std::vector<uint8_t> picture = png::encodeRgb(pixels, 64, 32).bytes;
    const std::string script = "wreckhaul-replay 1\nseed 5\ndump\n";
    const std::vector<uint8_t> refused(script.begin(), script.end());

    const uint64_t first = stateHash(d.game());
    EXPECT_TRUE(d.undo());
    EXPECT_TRUE(d.redo());
    EXPECT_TRUE(left.empty()) << "undo and redo keep the world's making";
    EXPECT_EQ(d.open(refused, "bad.sim", 3), Opened::refused);
    EXPECT_TRUE(left.empty()) << "a refused recording replaces nothing";
    ASSERT_TRUE(d.newGame(7));
    ASSERT_EQ(left, std::vector<uint64_t>{first});
    const uint64_t second = stateHash(d.game());
    ASSERT_EQ(d.open(picture, "level.png", 8), Opened::picture);
    EXPECT_EQ(left, (std::vector<uint64_t>{first, second})) << "once for a picture's new game";
}

TEST(Driver, TheWorldWaitsWhileAnOverlayIsOpen) {
    Driver d(files::worldFiles());
    d.start(kSeed);
    uint32_t clock = 0;
    pass(d, clock);
    const uint64_t before = stateHash(d.game());
    for (int i = 0; i < 10; ++i) {
        pass(d, clock, {}, true);
    }
    EXPECT_EQ(d.passes(), 1u);
    EXPECT_EQ(stateHash(d.game()), before);
}

} // namespace
} // namespace wh::session
