// The rock type table as the rest of the game reaches it: the panel's names, and the codes that
// have no behaviour, out-of-range ones included.
#include "tools/lists.hpp"
#include "world/rocktypes.hpp"
#include "worlds.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace wh {
namespace {

// The names the panel has always listed, by code; saves and recordings keep positions in it. A
// new type adds its name here.
constexpr const char* kListedNames[] = {
    "0",         "gas",    "liquid",   "solid",   "fire",       "plasma", "alive",
    "ice",       "bullet", "bomb",     "bigbomb", "bulletbomb", "missle", "explosion",
    "multibomb", "nuke",   "timebomb", "maker",   "proxbomb ",  "homer",  "enemy",
    "0",         "0",      "reactor",  "boulder", "comet"};
static_assert(std::size(kListedNames) == kRockTypeCount);

TEST(RockTypes, TheTypeListNamesEveryCodeAsItAlwaysHas) {
    auto g = bareWorld();
    liststuff(*g);
    ASSERT_EQ(g->panel.typelist.entries.size(), std::size(kListedNames));
    for (size_t code = 0; code < std::size(kListedNames); ++code) {
        EXPECT_EQ(g->panel.typelist.entries[code], kListedNames[code]) << "code " << code;
    }
}

// A moving rock sunk in ground, with its counters running, next to a second rock, at y 4500 or
// just above the playfield's top edge: whatever a behaviour reads, one of the two gives it
// something to act on.
constexpr int32_t kPlaces[] = {4500, -15};

std::unique_ptr<Game> rockInGround(int16_t type, int16_t subtype, int32_t y) {
    auto g = bareWorld();
    paintAll(g->picground, kGround);
    Rock& r = placeRock(*g, type, 30000, y, 45, -30);
    r.subtype = subtype;
    r.count = 3;
    r.fullcount = 5;
    r.countstep = 1;
    placeRock(*g, RockType::gas, 30150, y);
    g->rng.seed(7);
    return g;
}

bool sameWorld(const Game& a, const Game& b) {
    if (a.rocks.rockcount != b.rocks.rockcount || a.rng.state != b.rng.state ||
        a.picground.pixels() != b.picground.pixels()) {
        return false;
    }
    for (int j = 0; j <= kLastRockIndex; ++j) {
        if (!(a.rocks[j] == b.rocks[j])) {
            return false;
        }
    }
    return true;
}

TEST(RockTypes, CodesWithoutABehaviourLeaveTheWorldAlone) {
    const std::vector<int16_t> inert = {
        RockType::none, RockType::skeet, RockType::plane, RockType::reactor, kRockTypeCount, -1,
        1000,           32767,           -32768};
    for (int16_t type : inert) {
        for (int32_t y : kPlaces) {
            SCOPED_TRACE(testing::Message() << "type " << type << " y " << y);
            // Subtype plane, so a stray enemy step would fly it.
            auto g = rockInGround(type, RockType::plane, y);
            auto untouched = rockInGround(type, RockType::plane, y);
            rockBehaviour(*g, 1);
            EXPECT_TRUE(sameWorld(*g, *untouched));
        }
    }
}

// The same worlds are no still life: every code with a behaviour changes something in one of
// them, so the test above would see a stray step.
TEST(RockTypes, EveryCodeWithABehaviourActsInThatWorld) {
    for (int16_t type = 0; type < kRockTypeCount; ++type) {
        if (kRockTypes[static_cast<size_t>(type)].step == nullptr) {
            continue;
        }
        const int16_t subtype = type == RockType::enemy ? int16_t{RockType::skeet} : int16_t{0};
        SCOPED_TRACE(testing::Message() << "type " << type);
        bool acted = false;
        for (int32_t y : kPlaces) {
            if (!acted) {
                auto g = rockInGround(type, subtype, y);
                auto untouched = rockInGround(type, subtype, y);
                rockBehaviour(*g, 1);
                acted = !sameWorld(*g, *untouched);
            }
        }
        EXPECT_TRUE(acted);
    }
}

} // namespace
} // namespace wh
