// Each command's note from the world before and after it (tools/keyboard.cpp, tools/spawn.cpp and
// tools/mouse.cpp do the work; nothing here changes the world), and the reasons a click, a drop or
// a key showed nothing: no rocks, no room, no type, none asked for.
#include "session/inputnotes.hpp"

#include "tools/keyboard.hpp"
#include "tools/mouse.hpp"
#include "tools/textnumber.hpp"
#include "vehicle/firing.hpp"
#include "world/rocktypes.hpp"

#include <string>
#include <string_view>
#include <variant>

namespace wh::session {

namespace {

// A rock type as the panel's Type list names it; a code with no name there by its number.
std::string typeName(int16_t type) {
    const auto code = static_cast<uint16_t>(type);
    if (code >= kRockTypes.size()) {
        return "type " + std::to_string(type);
    }
    std::string_view name = kRockTypes[code].name;
    if (name == "0") {
        return type == RockType::none ? "no type" : "type " + std::to_string(type);
    }
    while (name.ends_with(' ')) {
        name.remove_suffix(1); // the list's "proxbomb " ends in a blank
    }
    return std::string(name);
}

// A command for every rock: its note with their number, or why nothing changed. `shows` when
// what it did is drawn at once, so a paused world shows it too.
Outcome everyRock(Outcome o, const InputFacts& before, const Game& after, bool shows) {
    if (before.rockcount <= 0) {
        return {Note::noRocks};
    }
    o.count = before.rockcount;
    o.untilRunning = after.paused != 0 && !shows;
    return o;
}

Outcome material(int16_t type, const InputFacts& before, const Game& after) {
    return everyRock({Note::everyRockNow, typeName(type)}, before, after, false);
}

// The last rock is placed anew and up to ten are added after it, each a copy of the first
// rock's type: a first rock of no type makes rocks the pass takes away unseen.
Outcome added(const InputFacts& before, const Game& after) {
    const int count = after.rocks.rockcount - before.rockcount;
    if (count <= 0) {
        return {Note::tableFull};
    }
    if (before.firstType == RockType::none) {
        return {Note::firstRockNone};
    }
    const Note note =
        after.rocks.rockcount >= kLastRockIndex ? Note::rocksAddedTillFull : Note::rocksAdded;
    return {note, typeName(before.firstType), {}, 0, count};
}

Outcome removed(const InputFacts& before, const Game& after) {
    const int count = before.rockcount - after.rocks.rockcount;
    if (count > 0) {
        return {Note::rocksRemoved, {}, {}, 0, count};
    }
    return {before.rockcount == 1 ? Note::firstRockStays : Note::noRocksToRemove};
}

Outcome brush(bool wider, const InputFacts& before, const Game& after) {
    const Note edge = wider ? Note::brushWidest : Note::brushNarrowest;
    return {after.brushwidth == before.brushwidth ? edge : Note::brushWidth,
            {},
            {},
            0,
            after.brushwidth};
}

// 1 and 2 step through the weapons and set the paint to ground or red.
Outcome weapon(bool next, const InputFacts& before, const Game& after) {
    const int16_t w = after.weapon;
    Outcome o{next ? Note::weaponOn : Note::weaponBack, weaponName(w), {}, 0, w};
    if (w == before.weapon) {
        o.note = next ? Note::lastWeapon : w < 1 ? Note::noWeaponYet : Note::firstWeapon;
    }
    return o;
}

Note pauseNote(const Game& after) {
    if (after.paused != 0) {
        return after.panel.visible ? Note::pausedPanelOpen : Note::pausedPanelHidden;
    }
    return after.panel.visible ? Note::runningPanelOpen : Note::runningPanelHidden;
}

// The cases of Form_KeyPress, each told from what it left; Esc and characters that are no
// command have no note.
std::optional<Outcome> commandOutcome(int16_t code, const InputFacts& before, const Game& after) {
    if (!isCommandCharacter(code)) {
        return std::nullopt;
    }
    switch (code) {
    case 'g':
        return material(RockType::gas, before, after);
    case 'l':
        return material(RockType::liquid, before, after);
    case 's':
        return material(RockType::solid, before, after);
    case 'i':
        return material(RockType::ice, before, after);
    case 'f':
        return everyRock({Note::everyRockFire}, before, after, false);
    case 'a':
        return everyRock({Note::everyRockAlive}, before, after, true); // the shaking draws them
    case 'r':
        return everyRock({Note::everyRockRandom}, before, after, false);
    case 'm':
        return everyRock({Note::everyRockMoving}, before, after, false);
    case 'e':
        return everyRock({Note::rocksScattered}, before, after, true);
    case 'p':
        return Outcome{pauseNote(after)};
    case 't':
        return Outcome{after.passthrough != 0 ? Note::passThrough : Note::meetGround};
    case 'd':
        return Outcome{Note::darkened};
    case 'c': {
        // The rocks' pictures go with the rest of what was drawn, until the pass draws them.
        Outcome o{Note::levelBack};
        o.untilRunning = after.paused != 0 && after.rocks.rockcount > 0;
        return o;
    }
    case '-':
        return removed(before, after);
    case '=':
        return added(before, after);
    case 'b':
        return Outcome{Note::dropBullets};
    case 'v':
        return Outcome{Note::dropIce};
    case ',':
        return brush(false, before, after);
    case '.':
        return brush(true, before, after);
    case '1':
        return weapon(false, before, after);
    case '2':
        return weapon(true, before, after);
    case '3':
        return Outcome{Note::paintAir};
    default:
        return std::nullopt;
    }
}

// A click spawns the panel's batch; it is told only when it shows nothing or stops short.
std::optional<Outcome> spawnOutcome(const InputFacts& before, const Game& after) {
    const int count = after.rocks.rockcount - before.rockcount;
    if (count <= 0) {
        return Outcome{before.rockcount >= kLastRockIndex ? Note::tableFull : Note::noneAsked};
    }
    if (readField16(after.panel.typelbl) == RockType::none) {
        return Outcome{Note::chooseType};
    }
    if (after.rocks.rockcount >= kLastRockIndex) {
        return Outcome{Note::spawnedTillFull, {}, {}, 0, count};
    }
    return std::nullopt;
}

} // namespace

InputFacts inputFacts(const Game& g) {
    return {g.rocks.rockcount, g.rocks[1].type, g.weapon, g.brushwidth};
}

std::optional<Outcome> inputOutcome(const Input& input, const InputFacts& before, const Game& after,
                                    Focus focus) {
    if (const auto* c = std::get_if<Character>(&input)) {
        std::optional<Outcome> o = commandOutcome(c->code, before, after);
        if (o && focus == Focus::panel) {
            return Outcome{Note::typedInPanel, std::string(1, static_cast<char>(c->code)),
                           noteText(*o)};
        }
        return o;
    }
    if (std::holds_alternative<PlayfieldPress>(input)) {
        return spawnOutcome(before, after);
    }
    if (const auto* m = std::get_if<WindowMouse>(&input);
        m != nullptr && m->phase == MousePhase::down && m->buttons == kButtonLeft &&
        after.rocks.rockcount == before.rockcount && before.rockcount >= kLastRockIndex) {
        return Outcome{Note::tableFull}; // the drop had no slot to take
    }
    return std::nullopt;
}

} // namespace wh::session
