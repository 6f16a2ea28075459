// Holding paint back changes nothing anyone can see: random scenes of dots and lines of every
// width, both pen modes, on and off every edge, with reads in between, drawn by a playfield that
// holds big shapes back and by one that paints each shape at once, agree at every read and
// whenever the whole surface is looked at; and heavy scenes of the game reach the same world
// after every pass either way.
#include "app/playfield.hpp"
#include "app/rng.hpp"
#include "app/statehash.hpp"
#include "session/session.hpp"
#include "tools/mouse.hpp"
#include "worlds.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {
namespace {

constexpr int kW = kPlayfieldPixelsW;
constexpr int kH = kPlayfieldPixelsH;
constexpr double kPx = kTwipsPerPixel;

// A backdrop where neighbouring pixels differ, so paint that lands a pixel off shows.
std::vector<Colour> patterned() {
    std::vector<Colour> s(static_cast<size_t>(kW) * kH);
    uint32_t v = 777;
    for (Colour& c : s) {
        v = v * 1664525u + 1013904223u;
        c = static_cast<Colour>(v >> 8);
    }
    return s;
}

// The two playfields of a scene: `held` as the game runs it, `plain` painting every shape at
// once, both starting from the same surface.
struct Pair {
    std::unique_ptr<Playfield> held = std::make_unique<Playfield>();
    std::unique_ptr<Playfield> plain = std::make_unique<Playfield>();
    std::vector<Colour> backdrop = patterned();

    Pair() {
        plain->setDeferredPainting(false);
        for (Playfield* p : {held.get(), plain.get()}) {
            p->setBackdrop({backdrop.data(), kW, kH});
            p->Cls();
        }
    }
    template <typename F> void both(F&& f) {
        f(*held);
        f(*plain);
    }
};

// A uniform number in [lo, hi].
int64_t between(Rng& rng, int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(rng.next32() % static_cast<uint32_t>(hi - lo + 1));
}

// Pen widths from a pixel to far wider than the surface, most of them big enough to be held.
int32_t randomWidth(Rng& rng) {
    static constexpr std::array<int32_t, 12> kWidths = {1,   2,   3,    17,   64,    65,
                                                        200, 501, 1200, 4300, 30000, 32767};
    return rng.next32() % 4 == 0 ? static_cast<int32_t>(between(rng, 1, 3000))
                                 : kWidths[rng.next32() % kWidths.size()];
}

// A coordinate in twips on the surface, just off an edge or far beyond one.
double randomPlace(Rng& rng, int pixels) {
    switch (rng.next32() % 6) {
    case 0:
        return -between(rng, 1, 40) * kPx;
    case 1:
        return (pixels + between(rng, 0, 40)) * kPx;
    case 2:
        return static_cast<double>(between(rng, -200000, 200000));
    default:
        return static_cast<double>(between(rng, 0, pixels * kTwipsPerPixel - 1));
    }
}

// A few pixels read through Point on both and compared: corners, edges, random places, and the
// middle of the shape painted last, where held paint is most likely to be asked for.
void compareReads(Pair& pair, Rng& rng, double lastX, double lastY, const std::string& where) {
    std::vector<std::pair<double, double>> spots = {{0, 0},
                                                    {(kW - 1) * kPx, 0},
                                                    {0, (kH - 1) * kPx},
                                                    {(kW - 1) * kPx, (kH - 1) * kPx},
                                                    {lastX, lastY},
                                                    {lastX + kPx, lastY - kPx}};
    for (int k = 0; k < 6; ++k) {
        spots.emplace_back(static_cast<double>(between(rng, -30, (kW + 30) * kTwipsPerPixel)),
                           static_cast<double>(between(rng, -30, (kH + 30) * kTwipsPerPixel)));
    }
    for (const auto& [x, y] : spots) {
        ASSERT_EQ(pair.held->Point(x, y), pair.plain->Point(x, y))
            << where << " reading (" << x << ", " << y << ")";
    }
}

void compareSurfaces(const Pair& pair, const std::string& where) {
    const std::vector<Colour>& a = pair.held->pixels();
    const std::vector<Colour>& b = pair.plain->pixels();
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], b[i]) << where << " at pixel (" << i % kW << ", " << i / kW << ")";
    }
}

TEST(DeferredPaint, RandomScenesReadAndLookTheSameAsPaintingAtOnce) {
    constexpr int kScenes = 24;
    constexpr int kCallsPerScene = 120;
    for (int scene = 0; scene < kScenes; ++scene) {
        Pair pair;
        Rng rng;
        rng.seed(static_cast<uint64_t>(scene) + 1);
        for (int call = 0; call < kCallsPerScene; ++call) {
            const std::string where =
                "scene " + std::to_string(scene) + ", call " + std::to_string(call);
            const int32_t width = randomWidth(rng);
            const int16_t mode = rng.next32() % 8 == 0 ? kDrawModeMaskNotPen : kDrawModeCopyPen;
            const auto colour = static_cast<Colour>(rng.next32() & 0xffffff);
            const double x1 = randomPlace(rng, kW);
            const double y1 = randomPlace(rng, kH);
            const uint32_t what = rng.next32() % 40;
            if (what == 0) {
                pair.both([](Playfield& p) { p.Cls(); });
            } else if (what < 20) {
                pair.both([&](Playfield& p) {
                    p.setDrawWidth(width);
                    p.drawMode = mode;
                    p.PSet(x1, y1, colour);
                });
            } else {
                // Mostly short strokes near the first end, sometimes right across the surface.
                const bool near = rng.next32() % 3 != 0;
                const double x2 = near ? x1 + static_cast<double>(between(rng, -3000, 3000))
                                       : randomPlace(rng, kW);
                const double y2 = near ? y1 + static_cast<double>(between(rng, -3000, 3000))
                                       : randomPlace(rng, kH);
                pair.both([&](Playfield& p) {
                    p.setDrawWidth(width);
                    p.drawMode = mode;
                    p.Line(x1, y1, x2, y2, colour);
                });
            }
            pair.both([](Playfield& p) { p.drawMode = kDrawModeCopyPen; });
            compareReads(pair, rng, x1, y1, where);
            if (rng.next32() % 16 == 0) {
                compareSurfaces(pair, where);
            }
            if (HasFatalFailure()) {
                return;
            }
        }
        compareSurfaces(pair, "scene " + std::to_string(scene) + " at its end");
    }
}

// Long runs of big discs with nothing read in between, the case holding back is for: every shape
// is held, and the surface is only looked at once the run is over.
TEST(DeferredPaint, LongRunsOfOverlappingDiscsEndAsPaintingAtOnce) {
    for (const int32_t width : {70, 250, 1000, 5000}) {
        Pair pair;
        Rng rng;
        rng.seed(static_cast<uint64_t>(width));
        for (int k = 0; k < 300; ++k) {
            const double x = static_cast<double>(between(rng, -2000, kW * kTwipsPerPixel + 2000));
            const double y = static_cast<double>(between(rng, -2000, kH * kTwipsPerPixel + 2000));
            const auto colour = static_cast<Colour>(rng.next32() & 0xffffff);
            pair.both([&](Playfield& p) {
                p.setDrawWidth(width);
                p.PSet(x, y, colour);
            });
        }
        compareSurfaces(pair, "discs " + std::to_string(width) + " wide");
    }
}

// The game's heavy scenes, clicked in through the panel, played pass by pass both ways.
struct Heavy {
    const char* name;
    int type;
    const char* count;
    const char* fullcount;
    const char* countstep;
    int rocks;
    int warmPasses; // played before the comparison starts
    int passes;     // compared after each
};

std::unique_ptr<Scene> heavyScene(const Heavy& h, bool holding) {
    auto s = startedScene(9);
    s->game.picground.setDeferredPainting(holding);
    s->session.deliver(session::ListSelect{session::ListId::typelist, h.type});
    for (const auto& [field, text] :
         {std::pair{"xdis", "0"}, std::pair{"ydis", "0"}, std::pair{"counttext", h.count},
          std::pair{"fullcount", h.fullcount}, std::pair{"countstep", h.countstep},
          std::pair{"number", "1"}}) {
        s->session.deliver(session::TextEdit{field, text});
    }
    // Boulders roll off at random; explosions stay where they are clicked.
    s->session.deliver(session::CheckBoxSet{"rndxdis", h.type == RockType::boulder});
    Rng places;
    places.seed(3);
    for (int k = 0; k < h.rocks; ++k) {
        const auto x = static_cast<float>(between(places, 0, 3199 * kTwipsPerPixel));
        const auto y = static_cast<float>(between(places, 0, 599 * kTwipsPerPixel));
        s->session.deliver(session::PlayfieldPress{x, y, kButtonLeft});
    }
    for (int p = 0; p < h.warmPasses; ++p) {
        s->session.pass();
    }
    return s;
}

TEST(DeferredPaint, HeavyScenesReachTheSameWorldAfterEveryPass) {
    constexpr int kExplosion = RockType::explosion;
    constexpr int kBoulder = RockType::boulder;
    const Heavy scenes[] = {
        {"missile blasts", kExplosion, "200", "200", "20", 400, 0, 10},
        {"nuke blasts", kExplosion, "500", "500", "50", 300, 0, 10},
        {"blasts wider than the view", kExplosion, "4000", "4000", "10", 60, 100, 3},
        {"boulders 500 across", kBoulder, "500", "0", "0", 40, 0, 12},
        {"boulders over the whole playfield", kBoulder, "30000", "0", "0", 12, 0, 3},
    };
    for (const Heavy& h : scenes) {
        auto held = heavyScene(h, true);
        auto plain = heavyScene(h, false);
        ASSERT_EQ(stateHash(held->game), stateHash(plain->game)) << h.name << " as built";
        for (int p = 1; p <= h.passes; ++p) {
            held->session.pass();
            plain->session.pass();
            ASSERT_EQ(stateHash(held->game), stateHash(plain->game)) << h.name << ", pass " << p;
        }
    }
}

} // namespace
} // namespace wh
