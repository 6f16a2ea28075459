// The state hash: equal games hash equal, and changing any one pixel, rock field, variable or
// the generator changes it and is kept by a snapshot. The probe walks the world's description,
// which must name as many fields as each struct has.
#include "app/fields.hpp"
#include "app/game.hpp"
#include "app/mainloop.hpp"
#include "app/statehash.hpp"
#include "session/snapshot.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace wh {
namespace {

// Counts an aggregate's direct fields: the most initializers its braces take.
struct AnyField {
    template <typename T> operator T() const; // only ever named in unevaluated code
};

template <typename T, typename... A> constexpr size_t fieldCount() {
    if constexpr (requires { T{A{}..., AnyField{}}; }) {
        return fieldCount<T, A..., AnyField>();
    } else {
        return sizeof...(A);
    }
}

// Walks the world's description, changing one field at a time to another value its rules allow:
// the hash must change, and a snapshot of the changed world must read back to the same hash. The
// field is put back and the old hash must return.
class Probe {
public:
    explicit Probe(Game& g) : g_(g), base_(stateHash(g)), into_(std::make_unique<Game>()) {}

    template <typename F> void integer(std::string_view name, F&& field, const FieldRules& rules) {
        using T = ValueOf<F>;
        const T old = valueOf(field);
        const T changes[] = {static_cast<T>(old ^ T{1}), static_cast<T>(old + T{1}),
                             static_cast<T>(old - T{1}), static_cast<T>(old ^ T{2})};
        for (const T v : changes) {
            if (v >= lowestOf<T>(rules) && v <= highestOf<T>(rules) &&
                (!rules.odd || (v & T{1}) != 0)) {
                store(field, v);
                check(name);
                store(field, old);
                restored(name);
                return;
            }
        }
        ADD_FAILURE() << name << " has no other value to take";
    }
    template <typename T> void real(std::string_view name, T& field, const FieldRules&) {
        nudged(name, field, static_cast<T>(field + 1));
    }
    void flag(std::string_view name, bool& field, const FieldRules&) {
        nudged(name, field, !field);
    }
    void text(std::string_view name, std::string& field, const FieldRules&) {
        nudged(name, field, field + "x");
    }
    void texts(std::string_view name, std::vector<std::string>& field, const FieldRules& rules) {
        std::vector<std::string> longer = field;
        longer.emplace_back("x");
        nudged(name, field, longer);
        if (!field.empty()) {
            text(std::string(name) + " last entry", field.back(), rules);
        }
    }
    // The surface and the level picture have tests of their own.
    void pixels(Playfield&) {}
    void ownLevel(OwnLevelPtr&) {}
    // The first, second and last slots, far above rockcount.
    template <typename A> void each(std::string_view name, A& array) {
        for (const size_t i : {size_t{0}, size_t{1}, array.size() - 1}) {
            SCOPED_TRACE(testing::Message() << name << " " << i);
            visitFields(*this, array[i]);
        }
    }
    size_t probed() const { return probed_; }

private:
    template <typename T> void nudged(std::string_view name, T& field, const T& other) {
        const T old = field;
        field = other;
        check(name);
        field = old;
        restored(name);
    }
    void check(std::string_view name) {
        ++probed_;
        EXPECT_NE(stateHash(g_), base_) << name << " is not hashed";
        uint64_t passes = 0;
        try {
            session::restoreSnapshot(
                session::takeSnapshot(g_, 0, session::PixelCoding::againstLevel), *into_, passes);
            EXPECT_EQ(stateHash(*into_), stateHash(g_)) << name << " is not kept by the snapshot";
        } catch (const session::SnapshotError& e) {
            ADD_FAILURE() << name << " changed does not read back: " << e.what();
        }
    }
    void restored(std::string_view name) { EXPECT_EQ(stateHash(g_), base_) << name << " restored"; }

    Game& g_;
    uint64_t base_;
    std::unique_ptr<Game> into_;
    size_t probed_ = 0;
};

std::unique_ptr<Game> startedGame(uint64_t seed) {
    auto g = std::make_unique<Game>();
    Form_Load(*g, seed);
    return g;
}

TEST(StateHash, SameSeedSameHashOtherSeedOtherHash) {
    auto a = startedGame(7);
    auto b = startedGame(7);
    auto c = startedGame(8);
    EXPECT_EQ(stateHash(*a), stateHash(*b));
    EXPECT_NE(stateHash(*a), stateHash(*c));
    auto copy = std::make_unique<Game>(*a);
    EXPECT_EQ(stateHash(*copy), stateHash(*a));
}

TEST(StateHash, PaddingBytesDoNotCount) {
    // The same game built in memory full of other bytes hashes the same.
    alignas(Game) static unsigned char dirty[sizeof(Game)];
    std::memset(dirty, 0xAB, sizeof dirty);
    Game* scribbled = new (dirty) Game;
    auto clean = std::make_unique<Game>();
    EXPECT_EQ(stateHash(*scribbled), stateHash(*clean));
    scribbled->~Game();
}

TEST(StateHash, SeesEveryFieldOfEveryPart) {
    auto g = startedGame(3);
    Probe p(*g);
    visitFields(p, *g);
    // Into every part and through the rock table's three slots probed.
    EXPECT_GE(p.probed(), 3 * describedFields(g->rocks[0]) + describedFields(g->vehicle) +
                              describedFields(g->keys) + describedFields(g->panel));
}

// The description names every field of every struct the world is made of, so a field added to
// the game without being described fails here.
TEST(StateHash, TheDescriptionNamesEveryField) {
    const auto g = startedGame(3);
    EXPECT_EQ(describedFields(g->vehicle), fieldCount<Vehicle>());
    EXPECT_EQ(describedFields(g->keys), fieldCount<KeyFlags>());
    EXPECT_EQ(describedFields(g->rocks[1]), fieldCount<Rock>());
    EXPECT_EQ(describedFields(g->rocks), fieldCount<RockTable>());
    EXPECT_EQ(describedFields(g->panel), fieldCount<Panel>());
    EXPECT_EQ(describedFields(g->panel.typelist), fieldCount<ListBox>());
    EXPECT_EQ(describedFields(g->timer2), fieldCount<Timer>());
    EXPECT_EQ(describedFields(g->rng), fieldCount<Rng>());
    constexpr size_t kLeftOut = 1; // sounds: the front end's news of the world
    EXPECT_EQ(describedFields(*g) + kLeftOut, fieldCount<Game>());
}

// The sounds heard are no part of the world: filling or emptying the list leaves the hash.
TEST(StateHash, LeavesTheSoundsOut) {
    auto g = startedGame(3);
    const uint64_t base = stateHash(*g);
    for (int k = 0; k <= SoundEvents::kCapacity; ++k) {
        g->sounds.add(SoundKind::explosion, 500, k, -k);
    }
    ASSERT_EQ(g->sounds.missed(), 1u);
    EXPECT_EQ(stateHash(*g), base);
    g->sounds.clear();
    EXPECT_EQ(stateHash(*g), base);
}

TEST(StateHash, SeesTheSurfaceAndItsPen) {
    auto g = startedGame(3);
    const uint64_t base = stateHash(*g);
    Playfield& pf = g->picground;
    // Corners, the middle and the last pixel of the last row, each in copy mode at width 1.
    const struct {
        int px, py;
    } pixels[] = {{0, 0},
                  {kPlayfieldPixelsW - 1, 0},
                  {2133, 300},
                  {0, kPlayfieldPixelsH - 1},
                  {kPlayfieldPixelsW - 1, kPlayfieldPixelsH - 1}};
    for (const auto& at : pixels) {
        SCOPED_TRACE(testing::Message() << at.px << "," << at.py);
        const double x = at.px * kTwipsPerPixel;
        const double y = at.py * kTwipsPerPixel;
        const Colour old = pf.Point(x, y);
        pf.PSet(x, y, old ^ 1);
        EXPECT_NE(stateHash(*g), base);
        pf.PSet(x, y, old);
        EXPECT_EQ(stateHash(*g), base);
    }
}

TEST(StateHash, TwoPixelsTradingColoursChangeIt) {
    // A sum or xor of the pixels would miss this.
    auto g = std::make_unique<Game>();
    g->picground.PSet(0, 0, RGB(255, 0, 0));
    g->picground.PSet(15, 0, RGB(0, 0, 255));
    const uint64_t before = stateHash(*g);
    g->picground.PSet(0, 0, RGB(0, 0, 255));
    g->picground.PSet(15, 0, RGB(255, 0, 0));
    EXPECT_NE(stateHash(*g), before);
}

} // namespace
} // namespace wh
