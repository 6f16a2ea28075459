// Whatever the player does, the world reads back: random play through the session's inputs (the
// soak's generator and hostile texts, panel texts of megabytes, list positions in and out of
// range), and after every few passes the world's snapshot, whole and against its level, restores
// to the same state hash; undo and rewinding along the way never meet a world they cannot read.
#include "soak/nasty.hpp"
#include "soak/soakrng.hpp"

#include "app/statehash.hpp"
#include "app/surfacesize.hpp"
#include "session/session.hpp"
#include "session/snapshot.hpp"
#include "tools/mouse.hpp"
#include "tools/panelfields.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wh {
namespace {

using soak::SoakRng;

constexpr uint64_t kSeeds[] = {1, 2, 3};
constexpr int kPasses = 120;
constexpr int kCheckEvery = 20; // passes between read-backs
constexpr int kMostInputsPerPass = 3;
constexpr uint32_t kHugeTextOneIn = 6;                 // of panel texts: megabytes long
constexpr size_t kLongestText = 4u << 20;              // bytes, four times what a box holds
constexpr uint32_t kJumpOneIn = 10;                    // passes that end with an undo or a rewind
constexpr int kListPositionsBeyond = 5;                // positions tried past either end of a list
constexpr char kCommands[] = "glsfpretmadc-=ibv,.123"; // the game's characters, Esc left out
constexpr int16_t kKeys[] = {37, 38, 39, 40, 32, 13, 188, 190, 12, 101};
constexpr int16_t kButtons[] = {kButtonLeft, kButtonRight, kButtonMiddle};
// Characters of one to four bytes, so a cut at the limit can fall inside any of them.
const char* const kCharacters[] = {"7", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x92\xA5", " "};

// A text of megabytes: hostile bits and multi-byte characters, up to four times the limit.
std::string hugeText(SoakRng& rng) {
    const auto size = static_cast<size_t>(
        rng.between(static_cast<int64_t>(kMaxPanelTextBytes) - 8, kLongestText));
    std::string t;
    t.reserve(size + 8);
    while (t.size() < size) {
        t += rng.oneIn(4) ? soak::nastyText(rng) : std::string(rng.pick(kCharacters));
        if (t.size() < size / 2) {
            t.append(size / 2 - t.size(), '1'); // the bulk at once, the end piece by piece
        }
    }
    return t;
}

float placeIn(SoakRng& rng, int extent) {
    return static_cast<float>(rng.unit() * extent * kTwipsPerPixel);
}

session::Input randomInput(SoakRng& rng) {
    using namespace session;
    switch (rng.below(9)) {
    case 0:
        return KeyDown{rng.pick(kKeys)};
    case 1:
        return KeyUp{rng.pick(kKeys)};
    case 2:
        return Character{static_cast<int16_t>(kCommands[rng.below(sizeof kCommands - 1)])};
    case 3:
        return PlayfieldPress{placeIn(rng, kPlayfieldPixelsW), placeIn(rng, kPlayfieldPixelsH),
                              rng.pick(kButtons)};
    case 4:
        return WindowMouse{static_cast<MousePhase>(rng.below(3)), rng.pick(kButtons),
                           placeIn(rng, kPlayfieldPixelsW), placeIn(rng, kPlayfieldPixelsH)};
    case 5:
        return BrushStroke{placeIn(rng, kPlayfieldPixelsW), placeIn(rng, kPlayfieldPixelsH),
                           placeIn(rng, kPlayfieldPixelsW), placeIn(rng, kPlayfieldPixelsH),
                           rng.pick(kButtons)};
    case 6:
        return ListSelect{rng.oneIn(2) ? ListId::typelist : ListId::subtypelist,
                          static_cast<int>(rng.between(-1 - kListPositionsBeyond,
                                                       kRockTypeCount + kListPositionsBeyond))};
    case 7: {
        const PanelTextField& f = rng.pick(kPanelTextFields);
        return TextEdit{std::string(f.name),
                        rng.oneIn(kHugeTextOneIn) ? hugeText(rng) : soak::panelText(rng)};
    }
    default:
        return CheckBoxSet{std::string(rng.pick(kPanelCheckFields).name), rng.oneIn(2)};
    }
}

struct Played {
    Game game;
    session::Session session{game};
};

// The world's snapshot in either coding restores into another game to the same hash.
void expectReadsBack(const Played& p, Played& into) {
    for (const auto coding : {session::PixelCoding::whole, session::PixelCoding::againstLevel}) {
        const std::vector<uint8_t> bytes =
            session::takeSnapshot(p.game, p.session.passes(), coding);
        uint64_t passes = 0;
        ASSERT_NO_THROW(session::restoreSnapshot(bytes, into.game, passes));
        EXPECT_EQ(stateHash(into.game), stateHash(p.game));
        EXPECT_EQ(passes, p.session.passes());
    }
}

TEST(SnapshotProperty, EveryWorldPlayMakesReadsBack) {
    for (const uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        SoakRng rng(seed);
        auto p = std::make_unique<Played>();
        auto into = std::make_unique<Played>();
        p->session.start(rng.next64());
        p->session.keepHistory();
        for (int pass = 1; pass <= kPasses && !HasFatalFailure(); ++pass) {
            p->session.work();
            const auto inputs = rng.below(kMostInputsPerPass + 1);
            for (uint32_t i = 0; i < inputs; ++i) {
                p->session.deliver(randomInput(rng));
            }
            p->session.tick();
            if (rng.oneIn(kJumpOneIn)) {
                const uint64_t back = static_cast<uint64_t>(
                    rng.between(static_cast<int64_t>(p->session.rewindLimit()),
                                static_cast<int64_t>(p->session.passes())));
                ASSERT_NO_THROW(rng.oneIn(2) ? p->session.undo() : p->session.rewindTo(back));
            }
            if (pass % kCheckEvery == 0) {
                SCOPED_TRACE(pass);
                expectReadsBack(*p, *into);
            }
        }
    }
}

} // namespace
} // namespace wh
