// The making of a world: the journal the session keeps is, after every way the world can move
// (play, undo, redo, rewinding, a load, a new game, a change from outside), exactly the making of
// the world shown; saves carry it and name the save they began from; the proof finds a changed
// input at the check after it; damaged making bytes are refused; watching plays it to the world.
#include "runner.hpp"
#include "scratch.hpp"
#include "verify.hpp"

#include "app/statehash.hpp"
#include "files/savefile.hpp"
#include "png/png.hpp"
#include "session/contenthash.hpp"
#include "session/driver.hpp"
#include "session/making.hpp"
#include "vehicle/keys.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wh::session {
namespace {

using testing::ScratchFolder;

// Every runner and driver here starts from this seed. The opened-save test expects its news to
// name "seed 77", and the changed-input test rewrites "seed 77" to "seed 78", so those strings
// must follow this value.
constexpr uint64_t kSeed = 77;

// The world's making played from its beginning, against the world as it is now.
Proof proofOf(const Session& s) {
    // proveMaking replays the making from its beginning and compares the result with the hash of
    // the game shown after s.passes() passes. A session without a making is recorded as a failure
    // here, and an empty Proof is returned instead of dereferencing the missing optional.
    const std::optional<Making> m = s.making();
    EXPECT_TRUE(m.has_value());
    return m ? proveMaking(*m, stateHash(s.game()), s.passes()) : Proof{};
}

// Each line is handed to the runner in order, exactly as typed. getline stops at the script's
// final newline, so no empty command is run after the last line.
void runScript(sim::Runner& r, const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        r.runLine(line);
    }
}

// readFile reports failure as a non-empty string. A failure is recorded here and whatever bytes
// were read are still returned, so callers compare against possibly empty bytes rather than crash.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(files::readFile(path, bytes), "");
    return bytes;
}

// Play with every kind of input: driving, a spawn, a command, the panel, a drag, the brush.
constexpr const char* kBusyPlay = R"(pass 20
keydown 39
pass 30
keyup 39
char 'p'
select typelist 3
text number 12
click 20000 3000
pass 15
char 'p'
mousedown 2 300 600
mousemove 2 1800 645
mouseup 2 1800 645
brush 20000 3000 23000 3600 1
pass 40
)";

TEST(Making, EveryWayTheWorldMovesLeavesTheMakingOfTheWorldShown) {
    ScratchFolder scratch("wh-making");
    const std::string save = (scratch.dir / "a.png").string();
    // began is the origin the journal must name once the script has run. Most cases expect
    // newGame, the outside "rock" edit expects the journal restarted afresh, and loading a save
    // expects opened.
    struct Case {
        const char* what;
        std::string script;
        Began began;
    };
    const Case cases[] = {
        {"play", kBusyPlay, Began::newGame},
        {"an undo", std::string(kBusyPlay) + "click 30000 2500\npass 5\nundo\npass 5\n",
         Began::newGame},
        {"undo and redo", std::string(kBusyPlay) + "click 30000 2500\npass 5\nundo\nredo\npass 3\n",
         Began::newGame},
        // Passes run after the undo, then the undone future comes back: its making with it.
        {"redo after passes", std::string(kBusyPlay) + "char 'e'\npass 5\nundo\npass 9\nredo\n",
         Began::newGame},
        {"many clicks in a pass, undone",
         std::string(kBusyPlay) + "click 1000 2000\nclick 1200 2000\nclick 1400 2000\nundo\nundo\n",
         Began::newGame},
        {"a rewind", std::string(kBusyPlay) + "pass 100\nchar 'g'\npass 60\nrewind 70\npass 12\n",
         Began::newGame},
        {"a rewind to a pass left without its tick",
         std::string(kBusyPlay) + "work\nchar 'm'\nwork\nwork\nrewind 2\npass 4\n", Began::newGame},
        {"a new game", std::string(kBusyPlay) + "seed 9\npass 30\nchar 'e'\n", Began::newGame},
        {"a change from outside", std::string(kBusyPlay) + "rock 1 type=5 x=9000\npass 20\n",
         Began::afresh},
        {"a save opened",
         std::string(kBusyPlay) + "save " + save + "\npass 10\nload " + save +
             "\nchar 'g'\npass 25\n",
         Began::opened},
        {"a game past its first checks",
         std::string(kBusyPlay) + "pass 700\nchar 'r'\npass 700\nkey 32\npass 10\n",
         Began::newGame},
    };
    // Each case gets a new runner on the same seed, so no case inherits another's journal, undo
    // history or saves.
    for (const Case& c : cases) {
        std::ostringstream out;
        sim::Runner r(kSeed, out);
        runScript(r, c.script);
        // The proof must lead to the world shown whatever path the script took, and the reason is
        // printed so a failing case says where the replay went wrong.
        const Proof proof = proofOf(r.session());
        EXPECT_EQ(proof.verdict, Proof::Verdict::leads) << c.what << ": " << proof.reason;
        EXPECT_EQ(r.session().journal()->origin().began, c.began) << c.what;
    }
}

// Undo, redo and rewinding give back each world's own making: the clicks undone are gone from
// it, and a redone one is back.
TEST(Making, TheUndoneAndRewoundFutureIsDroppedFromTheMaking) {
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    runScript(r, std::string(kBusyPlay) + "click 31111 2500\npass 3\n");
    // The click is sought by its exact text in the making's lines, which proves the making is
    // written as the same commands the runner reads.
    EXPECT_NE(r.session().making()->lines.find("click 31111 2500"), std::string::npos);
    // Undo must take the click out of the making, and redo must put it back.
    r.runLine("undo");
    EXPECT_EQ(r.session().making()->lines.find("click 31111 2500"), std::string::npos);
    r.runLine("redo");
    EXPECT_NE(r.session().making()->lines.find("click 31111 2500"), std::string::npos);
    // The 'g' goes in and is then followed by 20 passes, so it lies 20 passes before the end.
    runScript(r, "pass 20\nchar 'g'\npass 20\n");
    const std::string before = r.session().making()->lines;
    r.runLine("rewind 15");
    const std::string after = r.session().making()->lines;
    // Rewinding 15 passes stays 5 passes after the 'g', so the 'g' keeps its place in the text.
    // 103 is the character code of 'g', and the making writes characters as numbers.
    EXPECT_EQ(before.find("char 103"), after.find("char 103")) << "the 'g' came 20 passes back";
    EXPECT_NE(before.find("char 103"), std::string::npos);
    // 15 + 10 = 25 passes back lands before the pass the 'g' came in, so it must be gone. The
    // proof must still lead to the world as it now stands.
    r.runLine("rewind 10");
    EXPECT_EQ(r.session().making()->lines.find("char 103"), std::string::npos);
    EXPECT_EQ(proofOf(r.session()).verdict, Proof::Verdict::leads);
}

// A driver's game, recorded: the recording and the session's own making are the same lines.
TEST(Making, ARecordingIsTheSessionsMaking) {
    std::ostringstream out;
    Driver d(files::worldFiles());
    d.record(out);
    d.start(kSeed);
    uint32_t clock = 0;
    for (int i = 0; i < 700; ++i) {
        d.work(clock, false);
        // On every fifth pass the events see a clock only 3 ms on instead of a whole pass. The
        // recording must match the making even though event times drift from the passes.
        d.events(clock + (i % 5 == 0 ? 3 : kPassMillis)); // a clock that wanders
        if (i == 40) {
            d.deliver(KeyDown{VirtualKey::right});
        } else if (i == 90) {
            d.deliver(KeyUp{VirtualKey::right});
        } else if (i == 300) {
            d.deliver(PlayfieldPress{9000, 3000, 1});
        }
        d.tick();
        clock += kPassMillis;
    }
    // The making is taken before finishRecording, and the stream only after it. Any closing lines
    // written at the finish would therefore make the two differ.
    const std::string making = d.session().making()->lines;
    d.finishRecording();
    EXPECT_EQ(out.str(), making);
}

// The same seed and play as the other tests, but ended after a different number of passes. It is
// used as a true making of some other world.
Making playedMaking(int passes) {
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    runScript(r, std::string(kBusyPlay) + "pass " + std::to_string(passes) + "\n");
    return *r.session().making();
}

TEST(Making, AChangedInputIsFoundAtTheFirstCheckAfterIt) {
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    // kBusyPlay runs 20 + 30 + 15 + 40 = 105 passes. With 1300 more, the game ends at pass 1405,
    // and the making's last check is named by that number.
    runScript(r, std::string(kBusyPlay) + "pass 1300\n");
    const Making m = *r.session().making();
    const uint64_t hash = stateHash(r.game());
    // The unchanged making must lead, or the failures below would prove nothing.
    ASSERT_EQ(proveMaking(m, hash, r.passes()).verdict, Proof::Verdict::leads);
    struct Case {
        const char* what;
        std::string from, to;
        Proof::Verdict verdict;
        uint64_t leftAt;
    };
    // Each change sits in kBusyPlay's opening inputs, before the first check. The replay should
    // leave the recording exactly at kCheckEveryPasses and no earlier.
    const Case cases[] = {
        {"driving left, not right", "keydown 39", "keydown 37", Proof::Verdict::left,
         kCheckEveryPasses},
        {"a click a pixel away", "click 20000 3000", "click 20015 3000", Proof::Verdict::left,
         kCheckEveryPasses},
        {"another seed", "seed 77", "seed 78", Proof::Verdict::left, kCheckEveryPasses},
    };
    for (const Case& c : cases) {
        // Each case starts again from a copy of m, so only one change is ever in play.
        Making changed = m;
        const size_t at = changed.lines.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        changed.lines.replace(at, c.from.size(), c.to);
        const Proof p = proveMaking(changed, hash, r.passes());
        EXPECT_EQ(p.verdict, c.verdict) << c.what << ": " << p.reason;
        EXPECT_EQ(p.leftAt, c.leftAt) << c.what;
    }
    // The end's own check, one digit of its hash changed.
    {
        Making changed = m;
        // rfind picks the last "checkpoint 1405 " line, the end's own check, whose hash digits
        // follow the prefix.
        const size_t at = changed.lines.rfind("checkpoint 1405 ");
        ASSERT_NE(at, std::string::npos);
        char& digit = changed.lines[at + std::string_view("checkpoint 1405 ").size()];
        // A '0' becomes '1' and any other digit becomes '0', so the digit always changes.
        digit = digit == '0' ? '1' : '0';
        const Proof p = proveMaking(changed, hash, r.passes());
        EXPECT_EQ(p.verdict, Proof::Verdict::left) << p.reason;
        EXPECT_EQ(p.leftAt, 1405u);
    }
    // A making that is true of another world.
    const Proof other = proveMaking(playedMaking(10), hash, r.passes());
    EXPECT_EQ(other.verdict, Proof::Verdict::elsewhere) << other.reason;
    // Limits are held before anything plays.
    ProofLimits few;
    // 1000 passes is fewer than the 1405 the making claims, so the proof must refuse before
    // replaying.
    few.passes = 1000;
    EXPECT_EQ(proveMaking(m, hash, r.passes(), few).verdict, Proof::Verdict::refused);
    // The pass limit is reset so that only the 100-byte limit is tight in the second refusal.
    few = ProofLimits{};
    few.bytes = 100;
    EXPECT_EQ(proveMaking(m, hash, r.passes(), few).verdict, Proof::Verdict::refused);
}

TEST(Making, ItsBytesReadBackAndDamagedOnesAreRefused) {
    ScratchFolder scratch("wh-making-bytes");
    const std::string save = (scratch.dir / "a.png").string();
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    // Saving and loading again makes the journal's origin "opened", with a parent and a world, so
    // every field of the origin is exercised in the round trip.
    runScript(r, std::string(kBusyPlay) + "save " + save + "\nload " + save + "\npass 3\n");
    const Making m = *r.session().making();
    const std::vector<uint8_t> bytes = encodeMaking(m);
    const Making back = readMaking(bytes);
    EXPECT_EQ(back.lines, m.lines);
    EXPECT_EQ(back.origin.began, Began::opened);
    // The parent is the content hash of the save file's bytes as they lie on disk.
    EXPECT_EQ(back.origin.parent, contentHash(fileBytes(save)));
    ASSERT_TRUE(back.origin.world);
    EXPECT_EQ(*back.origin.world, *m.origin.world);

    // The encoding is text, which is why edits can be made with string search. Each edit below
    // changes only the first occurrence of its text.
    const std::string text(bytes.begin(), bytes.end());
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return std::vector<uint8_t>(t.begin(), t.end());
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each damaged form must throw MakingError with a reason containing the given words, not
    // merely fail somehow.
    const Case cases[] = {
        {"empty", {}, "cut short"},
        {"cut in its lines", std::vector<uint8_t>(bytes.begin(), bytes.end() - 10), "cut short"},
        {"cut in its head", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30), "cut short"},
        {"a newer version", edited("wreckhaul-making 1", "wreckhaul-making 2"), "newer Wreckhaul"},
        {"another format", edited("wreckhaul-making", "wreckhaul-mocking"), "missing"},
        {"an unknown beginning", edited("began opened", "began dreamt"), "no way"},
        {"a parent that is no hash", edited("parent ", "parent x"), "no content hash"},
        {"a world too large", edited("world ", "world 99999999999"), "not a number"},
        {"bytes after its lines",
         [&] {
             // A single trailing newline already counts as bytes after the lines.
             std::vector<uint8_t> b = bytes;
             b.push_back('\n');
             return b;
         }(),
         "bytes follow"},
        {"a new game with a world", edited("began opened", "began new-game"), "holds no world"},
    };
    // A readMaking that returns normally is a failure of the case. Only the reason's words are
    // then compared.
    for (const Case& c : cases) {
        try {
            readMaking(c.bytes);
            ADD_FAILURE() << c.what << " was read";
        } catch (const MakingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// The save rebuilt with its making's lines changed, or without a making at all.
std::vector<uint8_t> resaved(const std::vector<uint8_t>& save, const std::string& from,
                             const std::string& to, bool withMaking = true) {
    // The save's private chunks are kept in their order. Only the making chunk is rewritten or
    // left out, and the pixels are encoded again at the same size.
    png::Decoded d = png::decode(save);
    EXPECT_EQ(d.error, "");
    std::vector<png::Chunk> chunks;
    for (png::Chunk c : d.picture.chunks) {
        if (c.type == files::kMakingChunk) {
            if (!withMaking) {
                continue;
            }
            Making m = readMaking(c.data);
            // The first occurrence of from is replaced, and the making is re-encoded, so the chunk
            // still reads but tells a different story.
            m.lines.replace(m.lines.find(from), from.size(), to);
            c.data = encodeMaking(m);
        }
        chunks.push_back(c);
    }
    return png::encodeRgb(d.picture.pixels, d.picture.width, d.picture.height, chunks).bytes;
}

TEST(Making, SavesCarryTheirMakingAndTheVerifierPlaysIt) {
    ScratchFolder scratch("wh-making-saves");
    const std::string first = (scratch.dir / "first.png").string();
    const std::string second = (scratch.dir / "second.png").string();
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    // The first save comes after undo, redo and a rewind: 105 + 50 - 20 = 135 passes. The second
    // comes after loading the first and playing 30 more passes.
    runScript(r, std::string(kBusyPlay) + "undo\nredo\npass 50\nrewind 20\nsave " + first +
                     "\nload " + first + "\nchar 'g'\nclick 25000 2500\npass 30\nsave " + second +
                     "\n");
    const std::vector<uint8_t> secondBytes = fileBytes(second);
    files::SaveParts parts;
    ASSERT_EQ(files::readSaveParts(secondBytes, parts), "");
    const Making m = readMaking(parts.making);
    EXPECT_EQ(m.origin.began, Began::opened);
    // The second save's making began at the first save, and names it by its content hash.
    EXPECT_EQ(m.origin.parent, contentHash(fileBytes(first))) << "names the save it began from";

    const std::string damaged = (scratch.dir / "damaged.png").string();
    const std::string older = (scratch.dir / "older.png").string();
    // 'g' (103) becomes 'l' (108) in the second save's making, so it still reads but no longer
    // leads to its world.
    ASSERT_EQ(files::writeFileAtomic(damaged, resaved(secondBytes, "char 103", "char 108")), "");
    // No making chunk at all, as in a save from before saves carried one.
    ASSERT_EQ(files::writeFileAtomic(older, resaved(secondBytes, "", "", false)), "");
    struct Case {
        const std::string* file;
        int status;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {&first, sim::kVerifyLeads, "leads to the saved world: 135 passes played", ""},
        {&second, sim::kVerifyLeads, "leads to the saved world: 30 passes played", ""},
        {&damaged, sim::kVerifyFails, "", "the replay left the recorded game at pass 165"},
        {&older, sim::kVerifyFails, "", "holds no making"},
    };
    for (const Case& c : cases) {
        std::ostringstream o, e;
        // The status, standard output and error output are each checked. An empty expected text
        // matches any output.
        EXPECT_EQ(sim::verifySave(*c.file, {}, o, e), c.status) << *c.file << e.str();
        EXPECT_NE(o.str().find(c.out), std::string::npos) << o.str();
        EXPECT_NE(e.str().find(c.err), std::string::npos) << e.str();
    }
    // A save made before saves carried their making still loads; its making begins at it.
    Driver d(files::worldFiles());
    // An older save opened alone begins its own making. Its parent is its own hash, and there is
    // no earlier making before it.
    ASSERT_EQ(d.load(fileBytes(older), "older.png", Loading::opened), "");
    EXPECT_EQ(d.session().journal()->origin().parent, contentHash(fileBytes(older)));
    EXPECT_FALSE(d.session().journal()->origin().before);
}

// `n` passes as the window runs them, the clock 16 ms a pass, with the inputs `at` gives each.
void runPasses(Driver& d, uint32_t& clock, int n,
               const std::function<std::vector<Input>(int)>& at = nullptr) {
    // Each pass follows the same order: work at the clock, events at the same clock, inputs, then
    // the tick. The clock then moves on by one pass. Without `at`, the passes get no inputs.
    for (int i = 0; i < n; ++i) {
        d.work(clock, false);
        d.events(clock);
        for (const Input& input : at ? at(i) : std::vector<Input>{}) {
            d.deliver(input);
        }
        d.tick();
        clock += kPassMillis;
    }
}

// The player's own game, continued from its autosave, goes on with the making it had.
TEST(Making, AContinuedGameGoesOnWithItsMaking) {
    ScratchFolder scratch("wh-making-continued");
    const std::string save = (scratch.dir / "auto.png").string();
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    runScript(r, std::string(kBusyPlay) + "save " + save + "\n");
    Driver d(files::worldFiles());
    // A continued game keeps the origin it had, a new game from kSeed, rather than becoming a save
    // opened.
    ASSERT_EQ(d.load(fileBytes(save), "auto.png", Loading::continued), "");
    EXPECT_EQ(d.session().journal()->origin().began, Began::newGame);
    EXPECT_EQ(d.session().journal()->origin().seed, kSeed);
    uint32_t clock = 0;
    runPasses(d, clock, 20, [](int i) {
        return i == 5 ? std::vector<Input>{Character{'e'}} : std::vector<Input>{};
    });
    EXPECT_EQ(proofOf(d.session()).verdict, Proof::Verdict::leads);
    // The proof's pass count equals the driver's, so the replay starts from the new game, not from
    // the autosave.
    EXPECT_EQ(proofOf(d.session()).passes, d.passes()) << "from the very start";
}

// Passes as the window runs them until the replay stops playing.
void playOut(Driver& d, uint32_t& clock) {
    // The guard caps the loop at 5000 passes, so a replay that never ends fails the test instead
    // of hanging it.
    for (int guard = 0; d.replaying() && guard < 5000; ++guard) {
        runPasses(d, clock, 1);
    }
}

std::unique_ptr<Driver> playedDriver(uint32_t& clock) {
    auto d = std::make_unique<Driver>(files::worldFiles());
    d->start(kSeed);
    // This is the 400-pass play. Drive right at passes 30 to 80, click at 100 and 150 (offset by
    // the pass so the two clicks differ), and press 'g' at 200.
    const auto play = [](int i) -> std::vector<Input> {
        switch (i) {
        case 30:
            return {KeyDown{VirtualKey::right}};
        case 80:
            return {KeyUp{VirtualKey::right}};
        case 100:
        case 150:
            return {PlayfieldPress{12000.f + static_cast<float>(i), 3000, 1}};
        case 200:
            return {Character{'g'}};
        default:
            return {};
        }
    };
    // 161 passes take in the click at 150. The undo then drops it.
    runPasses(*d, clock, 161, play);
    d->undo(); // the second click is not part of the world's making
    // The index is offset by 161 so play still sees whole-game pass numbers. The 'g' therefore
    // falls at the 39th of these passes, pass 200.
    runPasses(*d, clock, 239, [&](int i) { return play(i + 161); });
    return d;
}

TEST(Making, WatchingPlaysTheMakingToTheWorldShown) {
    uint32_t clock = 0;
    std::unique_ptr<Driver> d = playedDriver(clock);
    const uint64_t world = stateHash(d->game());
    const uint64_t passes = d->passes();
    // Old news is cleared, so the first news item after watching is the one watching gave.
    d->takeNews();

    ASSERT_TRUE(d->watchMaking());
    EXPECT_EQ(d->takeNews().front().note, Note::watchingMaking);
    EXPECT_TRUE(d->replaying());
    // Watching restarts the world at pass 0 and plays the making forward.
    EXPECT_EQ(d->passes(), 0u);
    playOut(*d, clock);
    EXPECT_EQ(d->replayEnd(), ReplayEnd::lastPass);
    // Played out, the replay must reach the same world and pass count as before watching.
    EXPECT_EQ(stateHash(d->game()), world);
    EXPECT_EQ(d->passes(), passes);

    // Again, straight to its end this time, and the world's making is as it was.
    ASSERT_TRUE(d->watchAgain());
    // 50 passes into the replay, makingKey skips to its end, which must still be the world left
    // before watching.
    runPasses(*d, clock, 50);
    ASSERT_TRUE(d->makingKey());
    EXPECT_EQ(d->replayEnd(), ReplayEnd::lastPass);
    EXPECT_EQ(stateHash(d->game()), world);
    EXPECT_EQ(proofOf(d->session()).verdict, Proof::Verdict::leads);

    // Let go halfway: a branch, whose making is the making up to there.
    ASSERT_TRUE(d->closeEndCard());
    ASSERT_TRUE(d->watchMaking());
    // Watching is stopped 120 passes in, and one pass with an 'e' follows. The new branch is 121
    // passes long and its making must prove on its own.
    runPasses(*d, clock, 120);
    d->stopReplay();
    EXPECT_FALSE(d->watchingMaking());
    runPasses(*d, clock, 1, [](int) { return std::vector<Input>{Character{'e'}}; });
    EXPECT_EQ(d->passes(), 121u);
    const Proof branch = proofOf(d->session());
    EXPECT_EQ(branch.verdict, Proof::Verdict::leads) << branch.reason;
}

// A save opened shows the making it came with, then what was done since it was opened.
TEST(Making, ASaveOpenedShowsTheMakingItCameWithThenWhatFollowed) {
    ScratchFolder scratch("wh-making-opened");
    const std::string save = (scratch.dir / "a.png").string();
    std::ostringstream out;
    sim::Runner r(kSeed, out);
    runScript(r, std::string(kBusyPlay) + "save " + save + "\n");

    Driver d(files::worldFiles());
    // The driver first starts a game from seed 3, so loading must replace it. The news must then
    // name the saved making's seed, 77.
    d.start(3);
    ASSERT_EQ(d.load(fileBytes(save), "a.png", Loading::opened), "");
    uint32_t clock = 0;
    runPasses(d, clock, 40, [](int i) {
        return i == 10 ? std::vector<Input>{Character{'g'}} : std::vector<Input>{};
    });
    const uint64_t world = stateHash(d.game());
    ASSERT_TRUE(d.watchMaking());
    const std::vector<Outcome> news = d.takeNews();
    ASSERT_FALSE(news.empty());
    // The reason on the last news item tells where the making began.
    EXPECT_NE(news.back().reason.find("a new game from seed 77"), std::string::npos);
    playOut(d, clock);
    EXPECT_EQ(d.replayEnd(), ReplayEnd::lastPass);
    // Watching shows the saved making and then the 40 passes since opening, ending on the world as
    // it was before watching.
    EXPECT_EQ(stateHash(d.game()), world);
}

TEST(Making, AJournalPastItsSizeStartsAfreshFromTheWorldNow) {
    auto game = std::make_unique<Game>();
    Session s(*game);
    HistoryLimits limits;
    // A 4000-byte journal fills within a few hundred passes of mouse moves.
    limits.journalBytes = 4000;
    s.keepHistory(limits);
    s.start(kSeed);
    // The loop stops at the first restart, or after 400 passes, when the check below fails.
    for (int i = 0; i < 400 && s.journalRestarts() == 0; ++i) {
        s.work();
        s.deliver(WindowMouse{MousePhase::move, 0, static_cast<float>(i * 3), 600});
        s.tick();
    }
    EXPECT_EQ(s.journalRestarts(), 1u);
    EXPECT_EQ(s.journal()->origin().began, Began::afresh);
    // After the restart, the journal begins afresh from the world at that pass and fits within its
    // limit again.
    EXPECT_LE(s.journal()->bytes(), limits.journalBytes);
    // The proof is made 20 passes after the restart, so the new journal must carry those passes
    // too.
    for (int i = 0; i < 20; ++i) {
        s.pass();
    }
    EXPECT_EQ(proofOf(s).verdict, Proof::Verdict::leads);
}

TEST(ContentHash, IsSha256) {
    const auto hashOf = [](std::string_view text) {
        return contentHash({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    };
    EXPECT_EQ(hashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hashOf(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // The check passes a 64-character hash and refuses 8 characters. It also refuses 64 'G's, so
    // it looks at the characters, not only the length.
    EXPECT_TRUE(isContentHash(hashOf("abc")));
    EXPECT_FALSE(isContentHash("ba7816bf"));
    EXPECT_FALSE(isContentHash(std::string(64, 'G')));
}

} // namespace
} // namespace wh::session
