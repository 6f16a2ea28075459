// The rock type table and the dispatches read from it.
// Here in world, which already sees render (the pass draws every rock); render sees no world step.
#include "world/rocktypes.hpp"

#include "render/rockdraw.hpp"
#include "world/actors.hpp"
#include "world/explosives.hpp"
#include "world/fireplasma.hpp"
#include "world/materials.hpp"

namespace wh {

namespace {

// Code 22 is the plane as an enemy's subtype; as a type of its own it has no name and no
// behaviour, only a look.
constexpr int16_t kType22 = RockType::plane;

} // namespace

// A name reading "0" is a code the list shows without a name.
constexpr std::array<RockTypeRow, kRockTypeCount> kRockTypes = {{
    {RockType::none, "0", nullptr, nullptr, nullptr},
    {RockType::gas, "gas", gas, drawGas, eraseDot},
    {RockType::liquid, "liquid", liquid, drawLiquid, eraseDot},
    {RockType::solid, "solid", solid, drawSolid, eraseDot},
    {RockType::fire, "fire", fire, drawFire, eraseDot},
    {RockType::plasma, "plasma", plasma, drawPlasma, eraseDot},
    {RockType::alive, "alive", alive, drawAlive, eraseStreak},
    {RockType::ice, "ice", ice, drawIce, eraseIce},
    {RockType::bullet, "bullet", bullet, drawBullet, eraseFineStreak},
    {RockType::bomb, "bomb", bomb, drawBomb, eraseDot},
    {RockType::bigbomb, "bigbomb", bigbomb, drawBigbomb, eraseBigDot},
    {RockType::bulletbomb, "bulletbomb", bulletbomb, drawBulletbomb, eraseDot},
    {RockType::missle, "missle", missle, drawMissle, eraseMissle},
    {RockType::explosion, "explosion", explosion, nullptr, nullptr},
    {RockType::multibomb, "multibomb", multibomb, drawMultibomb, eraseStreak},
    {RockType::nuke, "nuke", nuke, drawNuke, eraseStreak},
    {RockType::timebomb, "timebomb", timebomb, drawTimebomb, eraseTimebomb},
    {RockType::maker, "maker", maker, nullptr, nullptr},
    {RockType::proxbomb, "proxbomb ", proxbomb, drawProxbomb, eraseDot}, // really ends in a blank
    {RockType::homer, "homer", homer, drawHomer, eraseStreak},
    {RockType::enemy, "enemy", enemy, drawEnemy, eraseEnemy},
    {RockType::skeet, "0", nullptr, nullptr, nullptr},
    // Erased like the plane's streak, so a type-22 rock does not litter the terrain with white
    // trails as it moves.
    {kType22, "0", nullptr, drawType22, eraseStreak},
    {RockType::reactor, "reactor", nullptr, nullptr, nullptr},
    {RockType::boulder, "boulder", boulder, drawBoulder, eraseBoulder},
    {RockType::comet, "comet", comet, drawComet, eraseComet},
}};

namespace {

constexpr bool rowsInCodeOrder() {
    for (size_t c = 0; c < kRockTypes.size(); ++c) {
        if (kRockTypes[c].code != static_cast<int16_t>(c) || kRockTypes[c].name == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInCodeOrder(), "each row sits at its type code and has a name");

// The row of a type code, or nullptr for a code outside the table (negative ones included).
const RockTypeRow* rowOf(int16_t type) {
    const auto code = static_cast<uint16_t>(type); // a negative code lands far past the end
    return code < kRockTypes.size() ? &kRockTypes[code] : nullptr;
}

} // namespace

void rockBehaviour(Game& g, int i) {
    const RockTypeRow* row = rowOf(g.rocks[i].type);
    if (row != nullptr && row->step != nullptr) {
        row->step(g, i);
    }
}

void drawrocks(Game& g, int i) {
    if (i < 0 || i > kLastRockIndex) {
        return; // no such slot: nothing to draw
    }
    const Rock& r = g.rocks[i];
    const RockTypeRow* row = rowOf(r.type);
    if (row != nullptr && row->draw != nullptr) {
        row->draw(g.picground, g.rng, r);
    }
}

void eraserocks(Game& g, int i) {
    if (i < 0 || i > kLastRockIndex) {
        return; // no such slot: nothing to erase
    }
    const Rock& r = g.rocks[i];
    const RockTypeRow* row = rowOf(r.type);
    if (row != nullptr && row->erase != nullptr) {
        row->erase(g.picground, r);
    }
}

} // namespace wh
