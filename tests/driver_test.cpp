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

// A recording of a short game with driving, a spawn and a command, and its passes; the world's
// hash after each pass, and where it stood at the recording's end.
struct Recorded {
    std::string text;
    uint64_t passes = 0;
    std::vector<uint64_t> hashAfter; // by passes played, from 0 (the start)
    uint64_t endHash = 0;
};

// `passes` passes; with `esc` the player's Esc ends the game in the last of them, and the world
// at the end is the one just before it was typed.
Recorded record(int passes = 300, bool esc = false) {
    Recorded r;
    std::ostringstream out;
    auto d = std::make_unique<Driver>(files::worldFiles());
    d->record(out);
    d->start(kSeed);
    r.hashAfter.push_back(stateHash(d->game()));
    uint32_t clock = 0;
    for (int i = 0; i < passes; ++i) {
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
        if (esc && i == passes - 1) {
            // As the window sends Esc: its key, then the character that ends the game.
            d->work(clock, false);
            d->events(clock);
            d->deliver(KeyDown{VirtualKey::escape});
            r.endHash = stateHash(d->game());
            d->deliver(Character{27});
            d->tick();
            EXPECT_TRUE(d->game().ended);
            break;
        }
        pass(*d, clock, in);
        r.hashAfter.push_back(stateHash(d->game()));
        r.endHash = r.hashAfter.back();
    }
    d->finishRecording();
    r.text = out.str();
    r.passes = d->passes();
    return r;
}

std::unique_ptr<Driver> playing(const Recorded& rec) {
    auto d = std::make_unique<Driver>(files::worldFiles());
    std::string error;
    std::optional<Player> p = Player::read(rec.text, "game.sim", error);
    EXPECT_TRUE(p) << error;
    if (p) {
        EXPECT_TRUE(d->play(std::move(*p), "game.sim"));
    }
    return d;
}

// Passes as a front end runs them, the player's 'g' among their inputs, until the replay stops
// playing; the notes told on the way.
std::vector<Note> playToEnd(Driver& d, uint32_t& clock) {
    std::vector<Note> seen;
    for (int guard = 0; d.replaying() && guard < 2000; ++guard) {
        pass(d, clock, {Character{'g'}});
        for (const Outcome& o : d.takeNews()) {
            seen.push_back(o.note);
        }
    }
    return seen;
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
        // Over, not stopped: every check of the recording, the last at its end, was met, and the
        // world waits on the end card just as the recording left it.
        EXPECT_EQ(d->replayEnd(), ReplayEnd::lastPass) << c.what;
        for (const Note n : seen) {
            EXPECT_NE(n, Note::replayDiverged) << c.what;
        }
        EXPECT_EQ(d->passes(), rec.passes) << c.what;
        EXPECT_EQ(stateHash(d->game()), rec.endHash) << c.what;
        EXPECT_FALSE(d->played()) << c.what << ": the 'g's of the replay's frames were dropped";
        // Closed, the card says the game is the player's, and the next frame is theirs.
        EXPECT_TRUE(d->closeEndCard());
        EXPECT_EQ(notesOf(*d), std::vector<Note>{Note::replayOver}) << c.what;
        pass(*d, clock, {Character{'g'}});
        EXPECT_EQ(d->passes(), rec.passes + 1) << c.what;
        EXPECT_TRUE(d->played()) << c.what;
        if (c.fast && c.rewindAt < 0) {
            EXPECT_LT(played, 150) << "four passes a frame";
        }
    }
}

// A replay ends on its card, whether it ran out of passes or reached the Esc that ended its game,
// which is left out: the game goes on and waits there. Each choice on the card does what it says.
TEST(Driver, AReplayEndsOnItsCardAndEachChoiceDoesWhatItSays) {
    const Recorded full = record();
    const Recorded escaped = record(260, true);
    const Recorded brief = record(60);
    enum class Choice { again, playOn, close };
    struct Case {
        const char* what;
        const Recorded& rec;
        ReplayEnd end;
        Choice choice;
    };
    const Case cases[] = {
        {"its last pass, watched again", full, ReplayEnd::lastPass, Choice::again},
        {"its last pass, played on from before", full, ReplayEnd::lastPass, Choice::playOn},
        {"its last pass, closed", full, ReplayEnd::lastPass, Choice::close},
        {"its Esc, watched again", escaped, ReplayEnd::escape, Choice::again},
        {"its Esc, played on from before", escaped, ReplayEnd::escape, Choice::playOn},
        {"its Esc, closed", escaped, ReplayEnd::escape, Choice::close},
        {"a replay shorter than the way back, played on", brief, ReplayEnd::lastPass,
         Choice::playOn},
    };
    for (const Case& c : cases) {
        const Recorded& rec = c.rec;
        std::unique_ptr<Driver> d = playing(rec);
        uint32_t clock = 5;
        playToEnd(*d, clock);
        ASSERT_EQ(d->replayEnd(), c.end) << c.what;
        EXPECT_FALSE(d->game().ended) << c.what << ": the recording's Esc was played";
        EXPECT_EQ(stateHash(d->game()), rec.endHash) << c.what;
        // The card holds the world: passes go by, and neither they nor the player's keys, nor
        // Backspace, change it.
        const uint64_t end = d->passes();
        d->rewindKey(true);
        for (int i = 0; i < 20; ++i) {
            pass(*d, clock, {Character{'g'}, KeyDown{VirtualKey::left}});
        }
        d->rewindKey(false);
        EXPECT_EQ(d->passes(), end) << c.what;
        EXPECT_EQ(stateHash(d->game()), rec.endHash) << c.what;
        EXPECT_TRUE(d->atReplayEnd()) << c.what;
        d->takeNews();

        switch (c.choice) {
        case Choice::again:
            ASSERT_TRUE(d->watchAgain()) << c.what;
            EXPECT_TRUE(d->replaying()) << c.what;
            EXPECT_EQ(notesOf(*d), std::vector<Note>{Note::playing}) << c.what;
            playToEnd(*d, clock);
            EXPECT_EQ(d->replayEnd(), c.end) << c.what;
            EXPECT_EQ(d->passes(), end) << c.what;
            EXPECT_EQ(stateHash(d->game()), rec.endHash) << c.what;
            continue; // the card is up again, with its choices
        case Choice::playOn: {
            ASSERT_TRUE(d->playOnBeforeEnd()) << c.what;
            const uint64_t back = end > kPlayOnBeforeEndPasses ? end - kPlayOnBeforeEndPasses : 0;
            EXPECT_EQ(d->passes(), back) << c.what;
            EXPECT_EQ(stateHash(d->game()), rec.hashAfter.at(back)) << c.what;
            EXPECT_EQ(notesOf(*d), std::vector<Note>{Note::playingOnBeforeEnd}) << c.what;
            break;
        }
        case Choice::close:
            ASSERT_TRUE(d->closeEndCard()) << c.what;
            EXPECT_EQ(d->passes(), end) << c.what;
            EXPECT_EQ(stateHash(d->game()), rec.endHash) << c.what;
            EXPECT_EQ(notesOf(*d), std::vector<Note>{Note::replayOver}) << c.what;
            break;
        }
        // The game is the player's: no card, no replay, and their keys drive the vehicle.
        EXPECT_FALSE(d->atReplayEnd()) << c.what;
        EXPECT_FALSE(d->replaying()) << c.what;
        EXPECT_FALSE(d->watchAgain()) << c.what << ": the card's choices went with it";
        const uint64_t from = d->passes();
        pass(*d, clock, {KeyDown{VirtualKey::left}});
        EXPECT_NE(d->game().keys.leftkey, 0) << c.what;
        EXPECT_TRUE(d->played()) << c.what;
        EXPECT_EQ(d->passes(), from + 1) << c.what;
        // Their own Esc ends the game as ever.
        pass(*d, clock, {KeyDown{VirtualKey::escape}, Character{27}});
        EXPECT_TRUE(d->game().ended) << c.what;
    }
}

// A jump away from the card takes the card with it: the world is elsewhere.
TEST(Driver, AJumpFromTheEndCardTakesItAway) {
    const Recorded rec = record(40);
    std::unique_ptr<Driver> d = playing(rec);
    uint32_t clock = 0;
    playToEnd(*d, clock);
    ASSERT_TRUE(d->atReplayEnd());
    ASSERT_TRUE(d->newGame(kSeed + 1));
    EXPECT_FALSE(d->atReplayEnd());
    EXPECT_FALSE(d->closeEndCard());
    pass(*d, clock, {KeyDown{VirtualKey::left}});
    EXPECT_EQ(d->passes(), 1u) << "the new game runs";
}

TEST(Driver, JumpsInTimeAreRefusedWhileRecordingAndSaySo) {
    std::ostringstream out;
    Driver d(files::worldFiles());
    d.record(out);
    d.start(kSeed);
    uint32_t clock = 0;
    pass(d, clock, {PlayfieldPress{6000, 3000, 1}});
    pass(d, clock);
    d.takeNews(); // the click's own note: the panel's type is none yet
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
