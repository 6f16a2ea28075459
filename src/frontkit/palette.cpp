// The palette's entries, the panel inputs a choice becomes, and the entries' pictures.
#include "frontkit/palette.hpp"

#include "app/playfield.hpp"
#include "app/rng.hpp"
#include "tools/textnumber.hpp"
#include "world/rock.hpp"
#include "world/rocktypes.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace wh::frontkit {

namespace {

using G = PaletteGroup;
using T = RockType;

// Boxes in kPanelTextFields' order: xdis, ydis, xt, yt, count, full, step, #; ticks in
// kPanelCheckFields' order: random xdis, ydis, count, full. A ticked box gives each rock a share
// of the typed value from 0 to it, so a batch fans out from the click instead of sitting on one
// point.
constexpr PanelRecipe kRain{{"200", "-200", "0", "0", "400", "10", "1", "200"},
                            {true, true, true, false}};
constexpr PanelRecipe kBombs{{"300", "-400", "0", "0", "100", "10", "1", "8"},
                             {true, true, false, false}};
constexpr PanelRecipe kNuke{{"0", "0", "0", "0", "100", "10", "1", "1"},
                            {false, false, false, false}};
// A skeet drops fire each time its count, falling a step a pass, lands on 0, then starts again
// from full: random counts spread the swarm's drops.
constexpr PanelRecipe kSkeets{{"50", "-50", "0", "0", "60", "60", "1", "12"},
                              {true, true, true, false}};
constexpr PanelRecipe kPlanes{{"150", "0", "0", "0", "20", "40", "1", "3"},
                              {true, false, true, false}};
constexpr PanelRecipe kComets{{"400", "-300", "0", "0", "100", "10", "1", "20"},
                              {true, true, false, false}};
// A maker makes one rock of its subtype each time its count reaches 0, then counts down again
// from full: here a flame every second pass, thrown up by a random share of ydis.
constexpr PanelRecipe kFountain{{"0", "-400", "0", "0", "1", "2", "1", "1"},
                                {false, false, false, false}};
constexpr PanelRecipe kFirestorm{{"300", "-300", "0", "0", "100", "10", "1", "100"},
                                 {true, true, true, false}};
// A boulder's count is how many pixels across it is drawn.
constexpr PanelRecipe kRockfall{{"150", "0", "0", "0", "12", "10", "1", "6"},
                                {true, false, true, false}};

constexpr int16_t kNoSubtype = -1;

constexpr PaletteEntry kEntries[] = {
    {"gas",
     "drifts without weight and bounces off the ground",
     G::materials,
     T::gas,
     kNoSubtype,
     {}},
    {"liquid",
     "falls, flows off slopes, dries up after its count",
     G::materials,
     T::liquid,
     kNoSubtype,
     {}},
    {"solid", "falls and bounces, and stays", G::materials, T::solid, kNoSubtype, {}},
    {"fire",
     "falls and burns out after its count; red ground burns into craters",
     G::materials,
     T::fire,
     kNoSubtype,
     {}},
    {"plasma",
     "seeks the reactor and bombs green, brown or red ground",
     G::materials,
     T::plasma,
     kNoSubtype,
     {}},
    {"alive", "stirs by itself while the a command runs", G::materials, T::alive, kNoSubtype, {}},
    {"ice", "freezes where it stops and leaves ice behind", G::materials, T::ice, kNoSubtype, {}},
    {"bullet", "flies straight and digs where it hits", G::weapons, T::bullet, kNoSubtype, {}},
    {"bomb", "falls and bursts into fire", G::weapons, T::bomb, kNoSubtype, {}},
    {"big bomb", "falls and blasts a crater", G::weapons, T::bigbomb, kNoSubtype, {}},
    {"bullet bomb", "falls and bursts into bullets", G::weapons, T::bulletbomb, kNoSubtype, {}},
    {"missile", "flies and explodes where it hits", G::weapons, T::missle, kNoSubtype, {}},
    {"explosion", "a blast right where you click", G::weapons, T::explosion, kNoSubtype, {}},
    {"multibomb", "falls and bursts into big bombs", G::weapons, T::multibomb, kNoSubtype, {}},
    {"nuke", "falls and blasts a huge crater", G::weapons, T::nuke, kNoSubtype, {}},
    {"timebomb",
     "counts down, then bursts into multibombs",
     G::weapons,
     T::timebomb,
     kNoSubtype,
     {}},
    {"proximity bomb",
     "waits and bursts when something comes near",
     G::weapons,
     T::proxbomb,
     kNoSubtype,
     {}},
    {"homer", "homes in and explodes", G::weapons, T::homer, kNoSubtype, {}},
    {"maker",
     "a hidden spout of rocks of the Subtype list's kind (liquid here)",
     G::level,
     T::maker,
     T::liquid,
     {}},
    {"skeet", "an enemy that wanders and drops fire", G::level, T::enemy, T::skeet, {}},
    {"plane", "an enemy that crosses the view dropping bombs", G::level, T::enemy, T::plane, {}},
    {"reactor", "hidden; plasma flies to it", G::level, T::reactor, kNoSubtype, {}},
    {"boulder", "rolls down slopes; its count is its size", G::level, T::boulder, kNoSubtype, {}},
    {"comet", "falls from the sky and strikes", G::level, T::comet, kNoSubtype, {}},
    {"rain of liquid", "200 drops thrown up and out", G::recipes, T::liquid, kNoSubtype, kRain},
    {"handful of bombs", "8 bombs tossed up", G::recipes, T::bomb, kNoSubtype, kBombs},
    {"a nuke", "one nuke, dropped", G::recipes, T::nuke, kNoSubtype, kNuke},
    {"firestorm", "100 flames thrown up", G::recipes, T::fire, kNoSubtype, kFirestorm},
    {"swarm of skeets", "12 enemies dropping fire", G::recipes, T::enemy, T::skeet, kSkeets},
    {"plane raid", "3 bombers", G::recipes, T::enemy, T::plane, kPlanes},
    {"comet shower", "20 comets thrown up", G::recipes, T::comet, kNoSubtype, kComets},
    {"fire fountain", "a spout of flames", G::recipes, T::maker, T::fire, kFountain},
    {"rockfall", "6 boulders", G::recipes, T::boulder, kNoSubtype, kRockfall},
};

bool listHolds(const ListBox& list, const std::string& label, int16_t position) {
    return list.selected == position && label == std::to_string(position);
}

} // namespace

std::string_view paletteGroupName(PaletteGroup group) {
    switch (group) {
    case G::materials:
        return "Materials";
    case G::weapons:
        return "Weapons";
    case G::level:
        return "Level";
    case G::recipes:
        return "Recipes";
    }
    return {};
}

std::span<const PaletteEntry> paletteEntries() {
    return kEntries;
}

std::vector<session::Input> paletteChoice(const PaletteEntry& entry, const Panel& panel) {
    std::vector<session::Input> inputs;
    if (!listHolds(panel.typelist, panel.typelbl, entry.type)) {
        inputs.emplace_back(session::ListSelect{session::ListId::typelist, entry.type});
    }
    if (entry.subtype != kNoSubtype &&
        !listHolds(panel.subtypelist, panel.subtypelbl, entry.subtype)) {
        inputs.emplace_back(session::ListSelect{session::ListId::subtypelist, entry.subtype});
    }
    if (entry.recipe) {
        for (size_t k = 0; k < kPanelTextFields.size(); ++k) {
            const PanelTextField& field = kPanelTextFields[k];
            if (panel.*field.text != entry.recipe->texts[k]) {
                inputs.emplace_back(session::TextEdit{std::string(field.name),
                                                      std::string(entry.recipe->texts[k])});
            }
        }
        for (size_t k = 0; k < kPanelCheckFields.size(); ++k) {
            const PanelCheckField& field = kPanelCheckFields[k];
            if (panel.*field.ticked != entry.recipe->ticks[k]) {
                inputs.emplace_back(
                    session::CheckBoxSet{std::string(field.name), entry.recipe->ticks[k]});
            }
        }
    }
    return inputs;
}

bool paletteChosen(const PaletteEntry& entry, const Panel& panel) {
    // The spawner reads the labels, so they decide; a list showing something else is no choice.
    if (panel.typelbl != std::to_string(entry.type)) {
        return false;
    }
    if (entry.subtype != kNoSubtype && panel.subtypelbl != std::to_string(entry.subtype)) {
        return false;
    }
    if (entry.recipe) {
        for (size_t k = 0; k < kPanelTextFields.size(); ++k) {
            if (panel.*kPanelTextFields[k].text != entry.recipe->texts[k]) {
                return false;
            }
        }
        for (size_t k = 0; k < kPanelCheckFields.size(); ++k) {
            if (panel.*kPanelCheckFields[k].ticked != entry.recipe->ticks[k]) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// An entry of no recipe: the palette's own name for a rock of `type` (and `subtype` where the
// entry reads one).
const PaletteEntry* plainEntry(int type, int subtype) {
    for (const PaletteEntry& e : kEntries) {
        if (!e.recipe && e.type == type && (e.subtype == kNoSubtype || e.subtype == subtype)) {
            return &e;
        }
    }
    return nullptr;
}

std::string rockName(int code) {
    if (const PaletteEntry* e = plainEntry(code, kNoSubtype)) {
        return std::string(e->name);
    }
    if (code >= 0 && code < kRockTypeCount) {
        const std::string_view name = kRockTypes[static_cast<size_t>(code)].name;
        if (name != "0") {
            return std::string(name);
        }
    }
    return "rock type " + std::to_string(code);
}

} // namespace

std::string clickSummary(const Panel& panel) {
    const std::string heading = "click the world to make:\n";
    // As the spawner reads the boxes; no batch holds more than the world's table.
    const int count = std::min<int>(readField16(panel.number), kLastRockIndex);
    if (count < 1) {
        return heading + "nothing, the # box is below 1";
    }
    const int type = readField16(panel.typelbl);
    const int subtype = readField16(panel.subtypelbl);
    if (type == T::none) {
        return heading + "nothing yet: choose below"; // its rocks neither show nor do anything
    }
    std::string what;
    if (type == T::maker) {
        what = "maker of " + rockName(subtype);
    } else if (const PaletteEntry* e = plainEntry(type, subtype)) {
        what = e->name;
    } else {
        what = rockName(type);
    }
    return heading + std::to_string(count) + " x " + what;
}

namespace {

constexpr int kIcon = kPaletteIconPixels;
constexpr int kTwips = 15; // to the pixel
// Each picture is drawn in its own cell of the scratch playfield, far enough from the next that
// no drawing reaches over.
constexpr int kCell = 4 * kIcon;

// A rock of `type` at pixel (px, py) of the cell, moving by (xdis, ydis), in the look its type
// is drawn in.
Rock rockAt(int16_t type, int16_t subtype, int px, int py, int16_t xdis, int16_t ydis,
            int16_t count) {
    Rock r;
    r.type = type;
    r.subtype = subtype;
    r.x = px * kTwips + kTwips / 2;
    r.y = py * kTwips + kTwips / 2;
    r.xdis = xdis;
    r.ydis = ydis;
    r.count = count;
    r.fullcount = count;
    r.countstep = 1;
    return r;
}

void drawRock(Playfield& pf, Rng& rng, const Rock& r) {
    const auto& row = kRockTypes[static_cast<size_t>(r.type)];
    if (row.draw != nullptr) {
        row.draw(pf, rng, r);
    }
}

// Where the rocks of a small look stand in a picture, around its centre: a lone dot a pixel
// across would hardly show.
constexpr int kSpots[][2] = {{-4, 3}, {-1, -4}, {3, 1}, {5, -3}, {0, 5}, {-5, -1}};

int litPixels(const Playfield& pf, int cx, int cy) {
    int lit = 0;
    for (int y = cy - kIcon / 2; y < cy + kIcon / 2; ++y) {
        const Colour* row = pf.row(y);
        lit += static_cast<int>(std::count_if(row + cx - kIcon / 2, row + cx + kIcon / 2,
                                              [](Colour c) { return c != kBlack; }));
    }
    return lit;
}

// The picture of one entry, drawn around the cell's centre (cx, cy) in pixels.
void drawEntry(Playfield& pf, Rng& rng, const PaletteEntry& e, int cx, int cy) {
    const int16_t sub = e.subtype == kNoSubtype ? int16_t{0} : e.subtype;
    // A moving look is a streak back along its step: a step up and to the right shows it.
    const int16_t dx = 45, dy = -45;
    switch (e.type) {
    case T::explosion:
        // An explosion is painted by its own step as a disc of fire colours: one is shown.
        pf.setDrawWidth(kIcon - 4);
        pf.PSet(cx * kTwips, cy * kTwips, RGB(255, 140, 0));
        pf.setDrawWidth(kIcon / 3);
        pf.PSet(cx * kTwips, cy * kTwips, RGB(255, 220, 0));
        return;
    case T::maker:
        // A maker is never drawn: what it makes is, thrown up from one point.
        for (int k = -2; k <= 2; ++k) {
            drawRock(pf, rng, rockAt(e.subtype, 0, cx + 2 * k, cy - 3 + k * k, 0, 0, 35));
        }
        return;
    case T::reactor:
        // Neither is a reactor: the plasma homing in on it is.
        for (int k = 0; k < 4; ++k) {
            const int ox = k % 2 == 0 ? -5 : 5, oy = k < 2 ? -5 : 5;
            drawRock(pf, rng,
                     rockAt(T::plasma, 0, cx + ox, cy + oy, static_cast<int16_t>(-ox * 10),
                            static_cast<int16_t>(-oy * 10), 100));
        }
        return;
    case T::boulder:
        drawRock(pf, rng, rockAt(e.type, sub, cx, cy, 0, 0, 10));
        return;
    default:
        break;
    }
    drawRock(pf, rng, rockAt(e.type, sub, cx, cy, dx, dy, 100));
    if (e.recipe || litPixels(pf, cx, cy) < 6) {
        // A small look, or a batch: a few more of its rocks fanned out as they would fly.
        for (const auto& s : kSpots) {
            drawRock(pf, rng, rockAt(e.type, sub, cx + s[0], cy + s[1], dx, dy, 100));
        }
    }
}

} // namespace

std::vector<PaletteIcon> paletteIcons() {
    const auto entries = paletteEntries();
    std::vector<PaletteIcon> icons(entries.size());
    auto pf = std::make_unique<Playfield>();
    Rng rng; // the pictures' own generator: the game's is never touched
    const int perRow = kPlayfieldPixelsW / kCell;
    for (size_t k = 0; k < entries.size(); ++k) {
        const int left = static_cast<int>(k) % perRow * kCell;
        const int top = static_cast<int>(k) / perRow * kCell;
        drawEntry(*pf, rng, entries[k], left + kIcon / 2, top + kIcon / 2);
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        const int left = static_cast<int>(k) % perRow * kCell;
        const int top = static_cast<int>(k) / perRow * kCell;
        for (int y = 0; y < kIcon; ++y) {
            const Colour* row = pf->row(top + y) + left;
            std::copy(row, row + kIcon, icons[k].begin() + y * kIcon);
        }
    }
    return icons;
}

} // namespace wh::frontkit
