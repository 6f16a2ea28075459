// The notes the player's own inputs give: what each character command did, with its numbers, why
// a command, a click or a drop showed nothing, and a key typed into the panel that ran a command
// too; a replay's inputs tell none, and telling them leaves the world as the inputs made it.
#include "app/statehash.hpp"
#include "files/savefile.hpp"
#include "session/driver.hpp"
#include "session/notes.hpp"
#include "session/session.hpp"
#include "tools/keyboard.hpp"
#include "tools/mouse.hpp"
#include "vehicle/keys.hpp"
#include "vehicle/vehicle.hpp"
#include "world/rock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace wh::session {
namespace {

// The seed every game here starts from, so random places and draws come out the same on each run
// and the live and plain sessions of the replay test draw alike.
constexpr uint64_t kSeed = 77;
// Every "9 rocks" in the expected texts, and the single rock that "-" removes, rests on this
// count.
constexpr int kStartRocks = 9; // the new game's own rocks, a timebomb first

// One pass as the main loop runs it: work and events see the clock first, then the frame's inputs
// arrive, then the world ticks. The clock moves on only afterwards, so the next pass sees a time
// kPassMillis later.
void pass(Driver& d, uint32_t& clock, const std::vector<Input>& inputs = {}) {
    d.work(clock, false);
    d.events(clock);
    for (const Input& in : inputs) {
        d.deliver(in);
    }
    d.tick();
    clock += kPassMillis;
}

// Each case takes a fresh driver, so no note, pause or count from one case leaks into the next.
std::unique_ptr<Driver> newGame() {
    auto d = std::make_unique<Driver>(files::worldFiles());
    d->start(kSeed);
    return d;
}

// The world made ready for a case, through the player's inputs where it can be.
using Setup = std::function<void(Driver&)>;

// Leaves the new game as it started.
void nothing(Driver&) {}

// Types each character as the player would, so earlier commands such as p, t or "==" shape the
// state the case's input meets. The notes they tell are dropped before the input is delivered.
Setup keys(std::string typed) {
    return [typed](Driver& d) {
        for (const char c : typed) {
            d.deliver(Character{c});
        }
    };
}

// Writes the count and the first rock's type straight into the table, since reaching a full table
// by pressing "=" would take many presses. The default type matches the new game's own first rock.
Setup rocks(int count, int16_t firstType = RockType::timebomb) {
    return [count, firstType](Driver& d) {
        d.game().rocks.rockcount = static_cast<int16_t>(count);
        d.game().rocks[1].type = firstType;
    };
}

// Picks a type in the panel's list and fills its number box, which a playfield click then spawns.
// The number "0" asks for no rocks at all.
Setup panelType(int type, std::string number = "1") {
    return [type, number](Driver& d) {
        d.deliver(ListSelect{ListId::typelist, type});
        d.deliver(TextEdit{"number", number});
    };
}

// Runs a, then b, on the same driver.
Setup both(Setup a, Setup b) {
    return [a, b](Driver& d) {
        a(d);
        b(d);
    };
}

struct Case {
    const char* what;
    Setup setup;
    Input input;
    std::optional<Note> note; // none: the input tells nothing
    std::string text;         // the note as the player reads it
};

// A left press inside the playfield, which spawns the panel's chosen type there.
const PlayfieldPress kClick{6000, 3000, 1};
// A left press on the window outside the playfield: a drop of bullets or ice, which tells nothing
// unless the table is full.
const WindowMouse kDrop{MousePhase::down, kButtonLeft, 100, 100};

TEST(CommandNotes, EachInputTellsWhatItDidOrWhyNothingShowed) {
    // The table's capacity, as the full-table texts spell it.
    const std::string full = std::to_string(kLastRockIndex);
    // Setups count their way to each state. "==" adds 10 rocks twice, so 29 rocks let "-" remove
    // 10. Five "," presses narrow a 60-pixel brush to 10, and 44 "." presses widen it to 500.
    // "222" reaches weapon 3, so "1" steps back to weapon 2. kWeaponCount presses of "2" reach the
    // last weapon.
    const std::vector<Case> cases = {
        {"g", nothing, Character{'g'}, Note::everyRockNow, "every rock is now gas (9 rocks)"},
        {"l", nothing, Character{'l'}, Note::everyRockNow, "every rock is now liquid (9 rocks)"},
        {"s", nothing, Character{'s'}, Note::everyRockNow, "every rock is now solid (9 rocks)"},
        {"i", nothing, Character{'i'}, Note::everyRockNow, "every rock is now ice (9 rocks)"},
        {"f", nothing, Character{'f'}, Note::everyRockFire,
         "every rock is now fire (9 rocks); fire burns out"},
        {"a", nothing, Character{'a'}, Note::everyRockAlive,
         "every rock is now alive and shaking (9 rocks)"},
        {"r", nothing, Character{'r'}, Note::everyRockRandom,
         "every rock is now a random material (9 rocks)"},
        {"m", nothing, Character{'m'}, Note::everyRockMoving,
         "every rock now has a random direction and speed (9 rocks)"},
        {"e", nothing, Character{'e'}, Note::rocksScattered, "9 rocks scattered"},
        {"e, one rock", rocks(1), Character{'e'}, Note::rocksScattered, "1 rock scattered"},
        {"g, no rocks", rocks(0), Character{'g'}, Note::noRocks, "no rocks to change: = adds some"},
        {"m, no rocks", rocks(0), Character{'m'}, Note::noRocks, "no rocks to change: = adds some"},
        {"a, no rocks", rocks(0), Character{'a'}, Note::noRocks, "no rocks to change: = adds some"},
        {"g, paused", keys("p"), Character{'g'}, Note::everyRockNow,
         "every rock is now gas (9 rocks); paused: p runs the game on to show it"},
        {"e, paused: drawn at once", keys("p"), Character{'e'}, Note::rocksScattered,
         "9 rocks scattered"},
        {"c, paused", keys("p"), Character{'c'}, Note::levelBack,
         "the level is back as it was drawn; the rocks stay; paused: p runs the game on to show "
         "it"},
        {"p", nothing, Character{'p'}, Note::pausedPanelOpen,
         "paused: the Rocks panel is open (p again runs on)"},
        {"p again", keys("p"), Character{'p'}, Note::runningPanelHidden, "running again"},
        {"t", nothing, Character{'t'}, Note::passThrough,
         "rocks now pass through the ground (t again: they meet it)"},
        {"t again", keys("t"), Character{'t'}, Note::meetGround, "rocks meet the ground again"},
        {"d", nothing, Character{'d'}, Note::darkened,
         "the left of the level darkened (c brings it back)"},
        {"c", nothing, Character{'c'}, Note::levelBack,
         "the level is back as it was drawn; the rocks stay"},
        {"-, nine rocks", nothing, Character{'-'}, Note::rocksRemoved,
         "1 rock removed from the end"},
        {"-, 29 rocks", keys("=="), Character{'-'}, Note::rocksRemoved,
         "10 rocks removed from the end"},
        {"-, the first rock", rocks(1), Character{'-'}, Note::firstRockStays,
         "the first rock stays: - removes only the rocks after it"},
        {"-, no rocks", rocks(0), Character{'-'}, Note::noRocksToRemove, "no rocks to remove"},
        {"=", nothing, Character{'='}, Note::rocksAdded,
         "10 rocks added at random places, copying the first rock (timebomb)"},
        {"=, a proximity bomb first", rocks(9, RockType::proxbomb), Character{'='},
         Note::rocksAdded, "10 rocks added at random places, copying the first rock (proxbomb)"},
        {"=, five slots left", rocks(kLastRockIndex - 5), Character{'='}, Note::rocksAddedTillFull,
         "5 rocks added, copying the first rock (timebomb); now the world holds all it can (" +
             full + ")"},
        {"=, the table full", rocks(kLastRockIndex), Character{'='}, Note::tableFull,
         "no room: the world holds " + full + " rocks at most (- removes some)"},
        {"=, a first rock of no type", rocks(9, RockType::none), Character{'='},
         Note::firstRockNone, "nothing to see: = copies the first rock, which has no type"},
        {"b", nothing, Character{'b'}, Note::dropBullets,
         "a left drag off the playfield now drops bullets"},
        {"v", keys("b"), Character{'v'}, Note::dropIce,
         "a left drag off the playfield now drops ice"},
        {",", nothing, Character{','}, Note::brushWidth, "brush 50 pixels wide"},
        {".", nothing, Character{'.'}, Note::brushWidth, "brush 70 pixels wide"},
        {", at the narrowest", keys(",,,,,"), Character{','}, Note::brushNarrowest,
         "the brush is as narrow as it goes (10 pixels)"},
        {". at the widest", keys(std::string(44, '.')), Character{'.'}, Note::brushWidest,
         "the brush is as wide as it goes (500 pixels)"},
        {"1, no weapon yet", nothing, Character{'1'}, Note::noWeaponYet,
         "no weapon yet (2 picks the first); paint: ground"},
        {"2", nothing, Character{'2'}, Note::weaponOn, "weapon 1: bullet; paint: red"},
        {"2 at weapon 5", keys("22222"), Character{'2'}, Note::weaponOn,
         "weapon 6: big bomb; paint: red"},
        {"2 at the last", keys(std::string(kWeaponCount, '2')), Character{'2'}, Note::lastWeapon,
         "weapon 11: proximity bomb is the last; paint: red"},
        {"1 at weapon 3", keys("222"), Character{'1'}, Note::weaponBack,
         "weapon 2: liquid; paint: ground"},
        {"1 at the first", keys("2"), Character{'1'}, Note::firstWeapon,
         "weapon 1: bullet is the first; paint: ground"},
        {"3", nothing, Character{'3'}, Note::paintAir, "paint: air, which digs"},
        {"a character that is no command", nothing, Character{'x'}, std::nullopt, ""},
        {"Enter", nothing, Character{13}, std::nullopt, ""},
        {"a key held for driving", nothing, KeyDown{VirtualKey::left}, std::nullopt, ""},
        {"a click with the panel's type 0", nothing, kClick, Note::chooseType,
         "choose a type in the palette or the Rocks panel (p) first"},
        {"a click with a type", panelType(RockType::fire), kClick, std::nullopt, ""},
        {"a click whose # asks for none", panelType(RockType::fire, "0"), kClick, Note::noneAsked,
         "the # box asks for no rocks: none spawned"},
        {"a click with the table full", both(panelType(RockType::fire), rocks(kLastRockIndex)),
         kClick, Note::tableFull,
         "no room: the world holds " + full + " rocks at most (- removes some)"},
        {"a click of type 0 with the table full", rocks(kLastRockIndex), kClick, Note::tableFull,
         "no room: the world holds " + full + " rocks at most (- removes some)"},
        {"a click that fills the table",
         both(panelType(RockType::fire, "20"), rocks(kLastRockIndex - 3)), kClick,
         Note::spawnedTillFull, "3 rocks spawned; now the world holds all it can (" + full + ")"},
        {"a drop", nothing, kDrop, std::nullopt, ""},
        {"a drop with the table full", rocks(kLastRockIndex), kDrop, Note::tableFull,
         "no room: the world holds " + full + " rocks at most (- removes some)"},
        {"a paint stroke with the table full", rocks(kLastRockIndex),
         WindowMouse{MousePhase::down, kButtonRight, 100, 100}, std::nullopt, ""},
        {"Esc", nothing, Character{27}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Driver> d = newGame();
        // Guards the start count that the texts' numbers assume.
        ASSERT_EQ(d->game().rocks.rockcount, kStartRocks);
        c.setup(*d);
        // Drops whatever the setup's own inputs told, so only the case's input is judged.
        d->takeNews();
        d->deliver(c.input);
        const std::vector<Outcome> news = d->takeNews();
        if (!c.note) {
            // gtest streams the message only when the check fails, and then news is not empty, so
            // front() has a note to show.
            EXPECT_TRUE(news.empty()) << noteText(news.front());
            continue;
        }
        // Exactly one note per input; it also makes reading news[0] below valid.
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0].note, *c.note);
        EXPECT_EQ(noteText(news[0]), c.text);
        // Every case here reports what the game did, never a failure.
        EXPECT_FALSE(isWarning(news[0].note)) << "a game's fact, not a failure";
    }
}

// A command added to the keyboard without a note would leave the player guessing again: every
// command character tells exactly one, and no other character tells any.
TEST(CommandNotes, EveryCommandCharacterAndNoOtherTellsANote) {
    // One driver for the whole sweep, so counts, pause and brush change as the characters go. Each
    // command character must still tell exactly one note in whatever state it meets.
    std::unique_ptr<Driver> d = newGame();
    // Every character code from 1 to 127.
    for (int16_t c = 1; c < 128; ++c) {
        if (c == kCharEscape) {
            continue; // it ends the game, which says so itself
        }
        SCOPED_TRACE(c);
        d->deliver(Character{c});
        // The news is taken after each delivery, so each count belongs to one character.
        EXPECT_EQ(d->takeNews().size(), isCommandCharacter(c) ? 1u : 0u);
    }
}

// Keys reach the commands whatever has the focus: one typed into a panel box says what it ran.
TEST(CommandNotes, AKeyTypedIntoThePanelSaysWhichCommandItAlsoRan) {
    struct Typed {
        char key;
        // No text means the key typed into the panel tells nothing.
        std::optional<std::string> text;
    };
    const Typed typed[] = {
        {'2', "'2' typed in the panel also works as a key: weapon 1: bullet; paint: red"},
        {'-', "'-' typed in the panel also works as a key: 1 rock removed from the end"},
        {'.', "'.' typed in the panel also works as a key: brush 70 pixels wide"},
        {'5', std::nullopt},
        {'x', std::nullopt},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.key);
        std::unique_ptr<Driver> d = newGame();
        // The key arrives with the panel's box holding the focus, yet it still reaches the
        // commands.
        d->deliver(Character{t.key}, Focus::panel);
        const std::vector<Outcome> news = d->takeNews();
        if (!t.text) {
            EXPECT_TRUE(news.empty());
            continue;
        }
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0].note, Note::typedInPanel);
        EXPECT_EQ(noteText(news[0]), *t.text);
    }
}

// Notes are the player's: the same commands played back from a recording tell none of them, and
// the world a driver told them in is the one a bare session reaches with the same inputs.
TEST(CommandNotes, AReplayTellsNoneAndTellingChangesNothingInTheWorld) {
    // Ten frames of one input each. Only the drop tells no note, so nine notes are expected.
    const std::vector<std::vector<Input>> frames = {
        {Character{'='}}, {kClick},         {Character{'e'}}, {Character{'p'}}, {Character{'g'}},
        {Character{'p'}}, {Character{'-'}}, {kDrop},          {Character{'2'}}, {Character{'.'}},
    };
    std::ostringstream out;
    std::unique_ptr<Driver> live = newGame();
    // Recording begins before the second start from kSeed, so the recorded run and the plain
    // session both begin from that seed.
    live->record(out);
    live->start(kSeed);
    // A bare session on its own Game, with no driver and so no notes, is the world the notes must
    // not change.
    auto bareGame = std::make_unique<Game>();
    Session plain(*bareGame);
    plain.start(kSeed);
    uint32_t clock = 0;
    std::vector<Note> told;
    for (const std::vector<Input>& inputs : frames) {
        pass(*live, clock, inputs);
        // The live pass has already moved the clock on, so the plain session reads the time that
        // pass ran at. It reads it twice, before work and before the inputs, as work and events
        // each did in the pass.
        plain.readClock(clock - kPassMillis);
        plain.work();
        plain.readClock(clock - kPassMillis);
        for (const Input& in : inputs) {
            plain.deliver(in);
        }
        plain.tick();
        // The notes are gathered after every pass, so each one is counted once.
        for (const Outcome& o : live->takeNews()) {
            told.push_back(o.note);
        }
    }
    // Closes the recording so that Player::read can parse all of it.
    live->finishRecording();
    EXPECT_EQ(told.size(), frames.size() - 1) << "every input but the drop tells its note";
    // Equal hashes show that telling the notes left the world exactly as the inputs alone made it.
    EXPECT_EQ(stateHash(live->game()), stateHash(*bareGame));

    std::string error;
    // On failure this returns nothing and fills error, which the assertion below prints.
    std::optional<Player> p = Player::read(out.str(), "notes.sim", error);
    ASSERT_TRUE(p) << error;
    Driver replay(files::worldFiles());
    ASSERT_TRUE(replay.play(std::move(*p), "notes.sim"));
    // The clock keeps running from where the live run stopped. The limit of 100 passes keeps a
    // replay that never ends from hanging the test.
    for (int i = 0; i < 100 && replay.replaying(); ++i) {
        pass(replay, clock);
        for (const Outcome& o : replay.takeNews()) {
            // Any note the player was told live must not be told again by the replay.
            EXPECT_EQ(std::count(told.begin(), told.end(), o.note), 0) << noteText(o);
        }
    }
    EXPECT_FALSE(replay.replaying()) << "the recording played to its end";
}

} // namespace
} // namespace wh::session
