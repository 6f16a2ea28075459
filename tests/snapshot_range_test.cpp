// What a world may hold is the same for every input and for the snapshot: a panel text longer
// than a box holds is cut at its input and refused on a script line, the runner sets the
// playfield only where play can carry it, so undo, rewind and saves always read back; a snapshot
// with a fraction out of range (a NaN or infinite playfield position, pi) or a text too long is
// refused with the field named.
#include "worlds.hpp"

#include "app/statehash.hpp"
#include "session/lines.hpp"
#include "session/snapshot.hpp"
#include "tools/mouse.hpp"
#include "tools/panelfields.hpp"
#include "variables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace wh {
namespace {

constexpr size_t kLimit = kMaxPanelTextBytes;

void quietPasses(session::Session& s, int passes) {
    for (int i = 0; i < passes; ++i) {
        s.pass();
    }
}
const std::string kEAcute = "\xC3\xA9"; // two bytes in UTF-8

struct CutCase {
    const char* name;
    std::string typed;
    size_t kept; // bytes the box holds after it
};

std::vector<CutCase> cutCases() {
    return {
        {"at the limit", std::string(kLimit, '7'), kLimit},
        {"a byte over", std::string(kLimit + 1, '7'), kLimit},
        {"megabytes over", std::string(3 * kLimit, '1'), kLimit},
        // The last whole character ends a byte before the limit: its first byte is not kept alone.
        {"a character across the limit", std::string(kLimit - 1, 'a') + kEAcute + "b", kLimit - 1},
        {"a character ending at the limit", std::string(kLimit - 2, 'a') + kEAcute + "b", kLimit},
        {"bytes that are no UTF-8", std::string(kLimit + 9, '\x80'), kLimit},
    };
}

TEST(SnapshotRange, APanelTextIsCutToWhatTheBoxHolds) {
    for (const CutCase& c : cutCases()) {
        SCOPED_TRACE(c.name);
        auto s = startedScene(4);
        s->session.deliver(session::TextEdit{"xdis", c.typed});
        EXPECT_EQ(s->game.panel.xdis, c.typed.substr(0, c.kept));
        // The world with it reads back.
        const uint64_t hash = stateHash(s->game);
        const std::vector<uint8_t> bytes = s->session.snapshot();
        auto other = startedScene(5);
        ASSERT_NO_THROW(other->session.restore(bytes));
        EXPECT_EQ(stateHash(other->game), hash);
    }
}

// A text over the limit typed, then a click: the click's undo step, the keyframes and a save of
// that world all read back, and undo and rewinding (Backspace held) go back over it.
TEST(SnapshotRange, UndoAndRewindGoBackOverAHugeText) {
    constexpr int kPassesBefore = 3;
    constexpr int kPassesAfter = 10;
    uint64_t beforeClick = 0;
    const auto played = [&beforeClick] {
        auto s = startedScene(6);
        session::HistoryLimits limits;
        limits.keyframeEvery = 4;
        s->session.keepHistory(limits);
        quietPasses(s->session, kPassesBefore);
        s->session.deliver(session::TextEdit{"counttext", std::string(2 * kLimit, '5')});
        beforeClick = stateHash(s->game);
        s->session.deliver(session::PlayfieldPress{3000.f, 1500.f, kButtonLeft});
        quietPasses(s->session, kPassesAfter);
        return s;
    };

    auto undone = played();
    const uint64_t now = stateHash(undone->game);
    ASSERT_NO_THROW(EXPECT_TRUE(undone->session.undo()));
    EXPECT_EQ(stateHash(undone->game), beforeClick);
    ASSERT_NO_THROW(EXPECT_TRUE(undone->session.redo()));
    EXPECT_EQ(stateHash(undone->game), now);

    auto rewound = played();
    for (uint64_t p = rewound->session.passes() - 1; p > kPassesBefore; --p) {
        ASSERT_NO_THROW(EXPECT_TRUE(rewound->session.rewindTo(p))) << "pass " << p;
    }

    auto loaded = startedScene(7);
    ASSERT_NO_THROW(loaded->session.restore(undone->session.snapshot()));
    EXPECT_EQ(loaded->game.panel.counttext.size(), kLimit);
}

TEST(SnapshotRange, AScriptLineLongerThanABoxIsRefused) {
    const std::string longest = "text xt " + std::string(kLimit, '9');
    const auto read = session::readLine(longest);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::get<session::TextEdit>(std::get<session::Input>(*read)).text.size(), kLimit);
    try {
        session::readLine("text xt " + std::string(kLimit + 1, '9'));
        FAIL() << "a text longer than a box was read";
    } catch (const session::LineError& e) {
        EXPECT_NE(std::string(e.what()).find("TEXT is 1048577 bytes; a panel box holds at most "
                                             "1048576"),
                  std::string::npos)
            << e.what();
    }
}

// The runner's `set` takes a placement play can make and nothing more, so every world it sets
// can be saved and loaded.
TEST(SnapshotRange, TheRunnersVariablesKeepTheSameLimits) {
    struct Case {
        const char* variable;
        std::string value;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"top", "-2147516416", true},
        {"left", "4294967296", true},
        {"top", "4294967297e3", false},
        {"left", "-1e30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.value);
        auto s = startedScene(8);
        const sim::Variable* v = sim::findVariable(c.variable);
        ASSERT_NE(v, nullptr);
        const std::string err = sim::storeValue(*v, s->game, c.value);
        EXPECT_EQ(err.empty(), c.taken) << err;
        auto loaded = startedScene(9);
        EXPECT_NO_THROW(loaded->session.restore(s->session.snapshot()));
        EXPECT_EQ(stateHash(loaded->game), stateHash(s->game));
    }
}

// A world changed by hand past what play makes, as a damaged or made-up save holds it.
struct DamagedCase {
    const char* field; // as the message names it
    void (*damage)(Game&);
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const DamagedCase kDamaged[] = {
    {"playfield Top", [](Game& g) { g.picground.Top = kNaN; }},
    {"playfield Top", [](Game& g) { g.picground.Top = kInf; }},
    {"playfield Top", [](Game& g) { g.picground.Top = -kInf; }},
    {"playfield Top", [](Game& g) { g.picground.Top = 1e30f; }},
    {"playfield Left", [](Game& g) { g.picground.Left = kNaN; }},
    {"playfield Left", [](Game& g) { g.picground.Left = -kMaxPlacementTwips * 2; }},
    {"pi", [](Game& g) { g.pi = std::nan(""); }},
    {"degtorad", [](Game& g) { g.degtorad = -std::numeric_limits<double>::infinity(); }},
    {"xdis", [](Game& g) { g.panel.xdis.assign(kLimit + 1, '3'); }},
    {"number", [](Game& g) { g.panel.number.assign(kLimit + 1, '3'); }},
    {"type caption", [](Game& g) { g.panel.typelbl.assign(kLimit + 1, '3'); }},
};

TEST(SnapshotRange, AFractionOrTextOutOfRangeIsRefusedByName) {
    auto into = startedScene(10);
    quietPasses(into->session, 5);
    const uint64_t before = stateHash(into->game);
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.field);
        auto s = startedScene(11);
        c.damage(s->game);
        const std::vector<uint8_t> bytes = s->session.snapshot();
        try {
            into->session.restore(bytes);
            ADD_FAILURE() << "the damaged world was read";
        } catch (const session::SnapshotError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(stateHash(into->game), before);
    }
}

TEST(SnapshotRange, ThePlacementsEdgesReadBack) {
    for (const float at : {kMaxPlacementTwips, -kMaxPlacementTwips}) {
        auto s = startedScene(12);
        s->game.picground.Left = at;
        s->game.picground.Top = -at;
        auto loaded = startedScene(13);
        ASSERT_NO_THROW(loaded->session.restore(s->session.snapshot()));
        EXPECT_EQ(stateHash(loaded->game), stateHash(s->game));
    }
}

} // namespace
} // namespace wh
