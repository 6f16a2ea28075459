// The palette: a choice sets the panel through its ordinary inputs and a click then spawns what
// the entry names; a recipe's batch is there to be seen; every entry has a picture.
#include "app/statehash.hpp"
#include "app/window.hpp"
#include "files/savefile.hpp"
#include "frontkit/palette.hpp"
#include "session/driver.hpp"
#include "tools/panelfields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh::frontkit {
namespace {

using session::Driver;
using session::Input;

constexpr uint64_t kSeed = 77;
// Open sky over the start of the level, in playfield twips.
constexpr float kSkyX = 6000, kSkyY = 1500;

struct Play {
    std::unique_ptr<Driver> d = std::make_unique<Driver>(files::worldFiles());
    uint32_t clock = 0;
    Play() { d->start(kSeed); }
    // A pass with `inputs` in its event step; `beforeInputs` looks at the world before and after
    // them.
    void pass(const std::vector<Input>& inputs = {},
              const std::function<void(const Game&)>& beforeInputs = {}) {
        d->work(clock, false);
        d->events(clock);
        if (beforeInputs) {
            beforeInputs(d->game());
        }
        for (const Input& in : inputs) {
            d->deliver(in);
        }
        d->tick();
        clock += session::kPassMillis;
    }
    const Panel& panel() const { return d->game().panel; }
};

std::vector<Input> withClick(std::vector<Input> inputs) {
    inputs.emplace_back(session::PlayfieldPress{kSkyX, kSkyY, 1});
    return inputs;
}

TEST(Palette, EveryChoiceSetsThePanelAndTheClickSpawnsIt) {
    for (const PaletteEntry& e : paletteEntries()) {
        SCOPED_TRACE(std::string(e.name));
        Play p;
        // Boxes typed by hand before: a recipe's batch must not depend on them.
        p.pass({session::TextEdit{"number", "3"}, session::CheckBoxSet{"rndxdis", true},
                session::TextEdit{"xdis", "-7"}});
        const std::vector<Input> choice = paletteChoice(e, p.panel());
        ASSERT_FALSE(choice.empty());
        int before = 0;
        p.pass(withClick(choice), [&](const Game& g) { before = g.rocks.rockcount; });
        EXPECT_TRUE(paletteChosen(e, p.panel()));
        EXPECT_TRUE(paletteChoice(e, p.panel()).empty()) << "chosen already: nothing to give";

        const Game& g = p.d->game();
        const int expected = e.recipe ? std::stoi(std::string(e.recipe->texts.back())) : 3;
        ASSERT_EQ(g.rocks.rockcount, before + expected);
        for (int i = before + 1; i <= g.rocks.rockcount; ++i) {
            EXPECT_EQ(g.rocks[i].type, e.type);
            if (e.subtype >= 0) {
                EXPECT_EQ(g.rocks[i].subtype, e.subtype);
            }
        }
    }
}

TEST(Palette, AnotherEntryIsNoLongerShownChosen) {
    const auto entries = paletteEntries();
    Play p;
    p.pass(paletteChoice(entries[0], p.panel()));
    int chosen = 0;
    for (const PaletteEntry& e : entries) {
        chosen += paletteChosen(e, p.panel()) ? 1 : 0;
    }
    EXPECT_EQ(chosen, 1);
    // The same type with other boxes is the type, not a recipe of it.
    const auto rain = std::find_if(entries.begin(), entries.end(), [](const PaletteEntry& e) {
        return e.name == "rain of liquid";
    });
    ASSERT_NE(rain, entries.end());
    const auto liquid = std::find_if(entries.begin(), entries.end(),
                                     [](const PaletteEntry& e) { return e.name == "liquid"; });
    p.pass(paletteChoice(*liquid, p.panel()));
    EXPECT_TRUE(paletteChosen(*liquid, p.panel()));
    EXPECT_FALSE(paletteChosen(*rain, p.panel()));
    p.pass({session::TextEdit{"number", "1"}});
    p.pass(paletteChoice(*rain, p.panel()));
    EXPECT_TRUE(paletteChosen(*rain, p.panel()));
    EXPECT_TRUE(paletteChosen(*liquid, p.panel())) << "a rain of liquid is liquid too";
}

// A player must see something happen: a second after the click, each recipe has changed a good
// number of the view's pixels against the same game with no click.
TEST(Palette, EveryRecipesBatchIsSeen) {
    constexpr int kPasses = 60;
    Play still;
    for (int k = 0; k < kPasses; ++k) {
        still.pass();
    }
    const std::vector<Colour>& quiet = still.d->game().picground.pixels();
    for (const PaletteEntry& e : paletteEntries()) {
        if (!e.recipe) {
            continue;
        }
        SCOPED_TRACE(std::string(e.name));
        Play p;
        p.pass(withClick(paletteChoice(e, p.panel())));
        for (int k = 1; k < kPasses; ++k) {
            p.pass();
        }
        const std::vector<Colour>& px = p.d->game().picground.pixels();
        int changed = 0;
        for (int y = 0; y < kViewPixelsH; ++y) {
            for (int x = 0; x < kViewPixelsW; ++x) {
                const size_t at = static_cast<size_t>(y) * kPlayfieldPixelsW + x;
                changed += px[at] != quiet[at] ? 1 : 0;
            }
        }
        EXPECT_GE(changed, 40);
    }
}

// Undo takes back the click a choice prepared, as it takes back any click: the world is again as
// it stood when the click came, the choice kept.
TEST(Palette, UndoTakesBackTheClick) {
    const auto entries = paletteEntries();
    const auto bombs = std::find_if(entries.begin(), entries.end(), [](const PaletteEntry& e) {
        return e.name == "handful of bombs";
    });
    ASSERT_NE(bombs, entries.end());
    Play p;
    for (int k = 0; k < 5; ++k) {
        p.pass();
    }
    p.pass(paletteChoice(*bombs, p.panel()));
    uint64_t beforeClick = 0;
    p.pass(withClick({}), [&](const Game& g) { beforeClick = stateHash(g); });
    for (int k = 0; k < 30; ++k) {
        p.pass();
    }
    ASSERT_NE(stateHash(p.d->game()), beforeClick);
    ASSERT_TRUE(p.d->undo());
    EXPECT_EQ(stateHash(p.d->game()), beforeClick);
    EXPECT_TRUE(paletteChosen(*bombs, p.panel()));
}

// The palette's first lines say what a click on the world makes now, read as the spawner reads
// the panel's boxes.
TEST(Palette, TheFirstLinesSayWhatAClickMakes) {
    struct Case {
        const char* type;
        const char* subtype;
        const char* number;
        const char* said;
    };
    const Case cases[] = {
        {"0", "0", "1", "nothing yet: choose below"},
        {"9", "0", "8", "8 x bomb"},
        {"10", "0", "1", "1 x big bomb"},
        {"18", "0", "3", "3 x proximity bomb"},
        {"20", "21", "12", "12 x skeet"},
        {"20", "22", "3", "3 x plane"},
        {"17", "4", "1", "1 x maker of fire"},
        {"2", "0", "200.4", "200 x liquid"},
        {"2", "0", "99999", "1500 x liquid"},
        {"21", "0", "2", "2 x rock type 21"},
        {"4", "0", "0", "nothing, the # box is below 1"},
        {"4", "0", "-3", "nothing, the # box is below 1"},
        {"4", "0", "lots", "nothing, the # box is below 1"},
    };
    for (const Case& c : cases) {
        Panel panel;
        panel.typelbl = c.type;
        panel.subtypelbl = c.subtype;
        panel.number = c.number;
        EXPECT_EQ(clickSummary(panel), std::string("click the world to make:\n") + c.said)
            << c.type << " " << c.number;
    }
}

TEST(Palette, EveryEntryHasAPicture) {
    const std::vector<PaletteIcon> icons = paletteIcons();
    ASSERT_EQ(icons.size(), paletteEntries().size());
    for (size_t k = 0; k < icons.size(); ++k) {
        SCOPED_TRACE(std::string(paletteEntries()[k].name));
        const auto lit =
            std::count_if(icons[k].begin(), icons[k].end(), [](Colour c) { return c != kBlack; });
        EXPECT_GE(lit, 2);
    }
    EXPECT_EQ(paletteIcons(), icons) << "the pictures are the same at every start";
}

} // namespace
} // namespace wh::frontkit
