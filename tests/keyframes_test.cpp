// Keyframes keep only the tiles written since the one before and share the rest, so every write
// to the surface must mark its tile or a remembered world would hold a stale one. Frames recall
// exactly the pixels they were kept from, whatever drew them; every kind of change play, the
// runner's commands, loads and new games make is remembered exactly by rewinding, undo and
// saves; and tiles shared by many remembered worlds count once against the history's limits.
#include "worlds.hpp"

#include "app/playfield.hpp"
#include "app/rng.hpp"
#include "app/statehash.hpp"
#include "runner.hpp"
#include "scratch.hpp"
#include "session/snapshot.hpp"
#include "tools/mouse.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace wh {
namespace {

constexpr int kW = kPlayfieldPixelsW;
constexpr int kH = kPlayfieldPixelsH;
constexpr double kPx = kTwipsPerPixel;

// A picture where neighbouring pixels differ, so a tile coded or painted a pixel off shows.
std::shared_ptr<const std::vector<Colour>> patterned(uint32_t seed, int width, int height) {
    auto s = std::make_shared<std::vector<Colour>>(static_cast<size_t>(width) * height);
    uint32_t v = seed;
    for (Colour& c : *s) {
        v = v * 1664525u + 1013904223u;
        c = static_cast<Colour>(v >> 8);
    }
    return s;
}

int64_t between(Rng& rng, int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(rng.next32() % static_cast<uint32_t>(hi - lo + 1));
}

// Somewhere on the surface mostly, sometimes off an edge or far beyond it, in twips.
double randomPlace(Rng& rng, int pixels) {
    if (rng.next32() % 8 == 0) {
        return static_cast<double>(between(rng, -100000, 100000));
    }
    return static_cast<double>(between(rng, 0, pixels * kTwipsPerPixel - 1));
}

// Dots and lines of every width in both pen modes, painted at once or held back, and now and
// then a Cls; between them the surface is kept as a frame (its pixels copied aside), or an
// earlier frame is recalled. A frame recalled into the playfield that kept it, whatever it holds
// by then, or into a new one, gives exactly the pixels copied aside. A write that left its tile
// unmarked would leave the frames after it with the tile as it was before.
TEST(SurfaceFrames, RecallGivesExactlyThePixelsKept) {
    // Two levels to code against: the playfield's own backdrop, and a smaller picture.
    const auto big = patterned(777, 3000, 500);
    const auto small = patterned(4242, 700, 90);
    const std::array<SurfaceLevel, 2> levels = {SurfaceLevel{{big->data(), 3000, 500}, big},
                                                SurfaceLevel{{small->data(), 700, 90}, small}};
    static constexpr std::array<int32_t, 9> kWidths = {1, 1, 2, 5, 40, 70, 300, 4300, 32767};
    for (int scene = 0; scene < 4; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Rng rng;
        rng.seed(static_cast<uint64_t>(scene) + 11);
        auto p = std::make_unique<Playfield>();
        p->setBackdrop(levels[0].backdrop);
        p->Cls();
        std::vector<std::pair<std::shared_ptr<const SurfaceFrame>, std::vector<Colour>>> kept;
        for (int call = 0; call < 240; ++call) {
            SCOPED_TRACE("call " + std::to_string(call));
            const uint32_t what = rng.next32() % 24;
            if (what < 14) {
                p->setDrawWidth(kWidths[rng.next32() % kWidths.size()]);
                p->drawMode = rng.next32() % 6 == 0 ? kDrawModeMaskNotPen : kDrawModeCopyPen;
                const auto colour = static_cast<Colour>(rng.next32() & 0xffffff);
                const double x = randomPlace(rng, kW);
                const double y = randomPlace(rng, kH);
                if (what < 9) {
                    p->PSet(x, y, colour);
                } else {
                    p->Line(x, y, x + static_cast<double>(between(rng, -9000, 9000)),
                            y + static_cast<double>(between(rng, -3000, 3000)), colour);
                }
            } else if (what == 14) {
                p->setBackdrop(levels[rng.next32() % 2].backdrop);
                p->Cls();
            } else if (what == 15) {
                p->setDeferredPainting(rng.next32() % 2 == 0);
            } else if (what < 20) {
                const SurfaceLevel& level = levels[rng.next32() % 4 == 0 ? 1 : 0];
                kept.emplace_back(p->keep(level), p->pixels());
                auto other = std::make_unique<Playfield>();
                other->recall(kept.back().first);
                ASSERT_TRUE(other->pixels() == kept.back().second) << "recalled into another";
            } else if (!kept.empty()) {
                const auto& [frame, pixels] = kept[rng.next32() % kept.size()];
                p->recall(frame);
                ASSERT_TRUE(p->pixels() == pixels) << "recalled into the one that kept it";
            }
        }
    }
}

// A kind of change to the world made between passes, through the runner as a script would.
struct SurfaceChange {
    const char* name;
    std::function<void(sim::Runner&)> make;
    bool undoable = false; // steps the player can take back
    bool jump = false;     // starts the past again: rewinding goes back no further than it
    std::vector<std::string> setup = {}; // the panel set up for it just before: no step
};

void run(sim::Runner& r, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        ASSERT_TRUE(r.runLine(line)) << line;
    }
}

// The panel set to spawn one rock of a type, with its counters, at a click.
std::vector<std::string> panel(int type, const char* count, const char* fullcount,
                               const char* countstep) {
    return {"select typelist " + std::to_string(type),
            std::string("text counttext ") + count,
            std::string("text fullcount ") + fullcount,
            std::string("text countstep ") + countstep,
            "text number 1",
            "text xdis 0",
            "text ydis 0"};
}

// Clicks at places along the level.
std::function<void(sim::Runner&)> clicks(int rocks) {
    return [=](sim::Runner& r) {
        for (int k = 0; k < rocks; ++k) {
            run(r, {"click " + std::to_string(2000 + 4700 * k) + " 4000"});
        }
    };
}

std::vector<SurfaceChange> surfaceChanges(const std::string& save) {
    auto lines = [](std::vector<std::string> l) { return [l](sim::Runner& r) { run(r, l); }; };
    return {
        {"the runner's dot, one pixel", lines({"dot 9000 3000 1 255 255 0"})},
        {"the runner's dot, a disc painted at once", lines({"dot 9000 3000 30 255 0 255"})},
        {"the runner's dot, a disc held back", lines({"dot 20000 4000 300 0 255 0"})},
        {"the runner's line across the surface", lines({"line 0 100 64000 8900 40 10 20 30"})},
        {"the runner's dot over the whole surface", lines({"dot 30000 4500 32767 1 2 3"})},
        {"the runner's cls", lines({"cls"})},
        {"the clear command", lines({"char 'c'"}), true},
        {"the darken command", lines({"char 'd'"}), true},
        {"a brush stroke", lines({"brush 6000 4000 9000 5000 1"}), true},
        {"explosions clicked in", clicks(12), true, false,
         panel(RockType::explosion, "200", "200", "20")},
        {"nukes clicked in", clicks(3), true, false, panel(RockType::nuke, "100", "10", "1")},
        {"boulders wider than the surface", clicks(2), true, false,
         panel(RockType::boulder, "30000", "0", "0")},
        {"a save loaded", lines({"load " + save}), false, true},
        {"a new game on a level of the player's own",
         [](sim::Runner& r) {
             auto level = std::make_shared<OwnLevel>();
             level->width = 2000;
             level->height = 400;
             const auto pixels = patterned(99, 2000, 400);
             level->pixels = *pixels;
             r.session().start(r.session().seed(), level);
         },
         false, true},
    };
}

constexpr uint64_t kSeed = 5;
constexpr uint64_t kSavedAt = 5;   // the pass of the script whose world is saved, to load later
constexpr uint64_t kChangeAt = 17; // the pass after which the change is made
constexpr uint64_t kEnd = 28;

// The session's passes and the world's hash after a pass of the script.
struct Played {
    uint64_t passes;
    uint64_t hash;
};

// Plays the script: passes, a save after pass kSavedAt, the change after pass kChangeAt, and
// passes to kEnd. When asked, gives what each pass left (the change's pass with the change
// made) and the hash just before the change.
void playWith(sim::Runner& r, const SurfaceChange& c, const std::string& save,
              std::vector<Played>* played = nullptr, uint64_t* before = nullptr) {
    for (uint64_t pass = 1; pass <= kEnd; ++pass) {
        run(r, {"pass"});
        if (pass == kSavedAt) {
            run(r, {"save " + save});
        }
        if (pass == kChangeAt) {
            run(r, c.setup);
            if (before != nullptr) {
                *before = stateHash(r.game());
            }
            c.make(r);
        }
        if (played != nullptr) {
            played->push_back({r.passes(), stateHash(r.game())});
        }
    }
}

TEST(Keyframes, EveryKindOfSurfaceChangeIsRememberedExactly) {
    testing::ScratchFolder scratch("wreckhaul-keyframes");
    const std::string save = (scratch.dir / "world.save").string();
    for (const SurfaceChange& c : surfaceChanges(save)) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        uint64_t beforeChange = 0;
        std::vector<Played> straight;
        {
            sim::Runner r(kSeed, out);
            playWith(r, c, save, &straight, &beforeChange);
        }
        const uint64_t end = straight.back().hash;
        // A save of the world at the end is the same world, and so is one written from the
        // world as remembered, its surface painted from the frame.
        {
            sim::Runner r(kSeed, out);
            playWith(r, c, save);
            const std::vector<uint8_t> bytes = r.session().snapshot();
            auto loaded = std::make_unique<Scene>();
            loaded->session.restore(bytes);
            EXPECT_EQ(stateHash(loaded->game), end) << "a save at the end";
            const session::RememberedWorld w = session::rememberWorld(r.game(), r.passes());
            EXPECT_TRUE(session::writeSnapshot(w) == bytes) << "a save from the frame";
        }
        // Backwards a pass at a time, as Backspace held does: every pass after the change, and
        // back before it where the past reaches.
        {
            sim::Runner r(kSeed, out);
            playWith(r, c, save);
            ASSERT_EQ(stateHash(r.game()), end);
            for (uint64_t pass = kEnd - 1; pass >= (c.jump ? kChangeAt : kSavedAt); --pass) {
                if (pass == kChangeAt && !c.jump) {
                    continue; // the pass the change was made after: both worlds are its
                }
                const Played& then = straight[pass - 1];
                ASSERT_TRUE(r.session().rewindTo(then.passes)) << "pass " << pass;
                ASSERT_EQ(stateHash(r.game()), then.hash) << "rewound to pass " << pass;
            }
        }
        // Undo takes the change back to the world just before it, redo brings back the end.
        if (c.undoable) {
            sim::Runner r(kSeed, out);
            playWith(r, c, save);
            while (r.session().undo()) {
            }
            EXPECT_EQ(stateHash(r.game()), beforeChange) << "undone";
            while (r.session().redo()) {
            }
            EXPECT_EQ(stateHash(r.game()), end) << "redone";
        }
    }
}

// A quiet world's keyframes share nearly all their tiles: each counts only what it adds, so
// the whole past weighs little more than one world, and the limits, counted so, hold.
TEST(Keyframes, SharedTilesCountOnceAndTheLimitsHold) {
    auto s = startedScene(7);
    s->session.keepHistory();
    s->session.deliver(session::Character{'d'}); // every tile unlike the level, so none is free
    for (int i = 0; i < 400; ++i) {
        s->session.pass();
    }
    const session::History& h = *s->session.history();
    ASSERT_GE(h.keyframes.size(), 40u);
    const session::RememberedWorld& last = *h.keyframes.back().world;
    const session::RememberedWorld& before = *h.keyframes[h.keyframes.size() - 2].world;
    const size_t alone = session::bytesBeyond(last, nullptr);
    EXPECT_LT(session::bytesBeyond(last, &before), alone / 2)
        << "a keyframe shares most of its surface with the one before";
    EXPECT_GE(h.rewindBytes(), alone) << "the past holds at least one world";
    EXPECT_LT(h.rewindBytes(), h.keyframes.size() * alone / 2) << "shared tiles count once";

    // Busy play under small limits: they hold after every pass and every step.
    session::HistoryLimits limits;
    limits.rewindBytes = size_t{1} << 20;
    limits.undoBytes = size_t{1} << 19;
    auto busy = startedScene(8);
    busy->session.keepHistory(limits);
    busy->session.deliver(session::ListSelect{session::ListId::typelist, RockType::liquid});
    for (int i = 0; i < 300; ++i) {
        busy->session.deliver(session::PlayfieldPress{static_cast<float>(1000 + (i * 977) % 45000),
                                                      static_cast<float>(1000 + (i * 331) % 7000),
                                                      kButtonLeft});
        if (i % 5 == 0) {
            busy->session.deliver(session::Character{'='});
        }
        busy->session.pass();
        const session::History& b = *busy->session.history();
        ASSERT_TRUE(b.rewindBytes() <= limits.rewindBytes || b.keyframes.size() == 1)
            << "pass " << i;
        ASSERT_TRUE(b.undoBytes() <= limits.undoBytes || (b.undo.empty() && b.redo.empty()))
            << "pass " << i;
    }
}

} // namespace
} // namespace wh
