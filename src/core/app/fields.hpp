// The world's fields, each named once: one description per struct, in the order the state hash
// and the snapshot take them. The hash, the snapshot's writer and reader, the runner's variables
// and the tests' probes are all visitors walking these descriptions.
#pragma once

#include "app/game.hpp"
#include "tools/panelfields.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace wh {

// The bits of a value of another type of the same size; std::bit_cast is missing from some
// libraries the game builds with.
template <typename To, typename From> To bitsOf(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To bits{};
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Which of the runner's commands may write a field; every field but a hidden one is dumped.
enum class Access : uint8_t { hidden, set, text, check, dumpOnly };

// Where the runner's dump lists a field: section by section, each in the order described. The
// dump keeps the order the game's variables have always been listed in, which is not the hash's.
namespace dump {
enum GameSection : uint8_t { table, clock, globals, placement, pen, vehicle, sound, timer, panel };
enum RockSection : uint8_t { kind, motion, life, target };
} // namespace dump

// What a field may hold and who sees it. The bounds narrow the field's own type where the game
// needs it; the snapshot's reader and the runner's `set` keep the same ones, so every world the
// runner makes can be saved and read back. A fraction is always finite.
struct FieldRules {
    Access access = Access::hidden;
    uint8_t dump = 0;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    std::string_view what = {}; // how a damaged save's message names it, if not by its type
    bool odd = false;           // holds only odd values
    uint8_t since = 1;          // the first save version that holds it
};

// The bounds of a number field: its rules' within its type's.
template <typename T> constexpr T lowestOf(const FieldRules& rules) {
    constexpr T lowest = std::numeric_limits<T>::lowest();
    return rules.lo <= static_cast<double>(lowest) ? lowest : static_cast<T>(rules.lo);
}
template <typename T> constexpr T highestOf(const FieldRules& rules) {
    constexpr T highest = std::numeric_limits<T>::max();
    return rules.hi >= static_cast<double>(highest) ? highest : static_cast<T>(rules.hi);
}

// The playfield's pen width, read and written through the playfield as the game does.
template <typename P> struct PenWidthOf {
    P& playfield;
    int16_t get() const { return playfield.drawWidth(); }
    void set(int32_t width) const { playfield.setDrawWidth(width); }
};

// A field's value, and storing one, whether it is a plain member or reached through its owner.
template <typename F> constexpr auto valueOf(const F& field) {
    if constexpr (requires { field.get(); }) {
        return field.get();
    } else {
        return field;
    }
}
template <typename F, typename T> constexpr void store(F&& field, T v) {
    if constexpr (requires { field.set(v); }) {
        field.set(v);
    } else {
        field = static_cast<std::remove_cvref_t<F>>(v);
    }
}
template <typename F> using ValueOf = std::remove_cvref_t<decltype(valueOf(std::declval<F>()))>;

// The struct `T` is, const or not, so one description serves reading and writing.
template <typename T, typename U>
concept Is = std::is_same_v<std::remove_const_t<T>, U>;

// A part is its own fields unless the visitor takes it whole (the runner shows a few parts as one
// variable); so is every element of an array.
template <typename V, typename T>
constexpr void visitPart(V& v, std::string_view name, T& part, const FieldRules& rules = {}) {
    if constexpr (requires { v.part(name, part, rules); }) {
        v.part(name, part, rules);
    } else {
        visitFields(v, part);
    }
}
template <typename V, typename A> constexpr void visitEach(V& v, std::string_view name, A& array) {
    if constexpr (requires { v.each(name, array); }) {
        v.each(name, array);
    } else {
        for (auto& element : array) {
            visitFields(v, element);
        }
    }
}

// A visitor V has, for a field `name` holding F and its rules:
//   integer(name, F&&, rules)    any whole number, or a PenWidthOf
//   real(name, F&, rules)        float or double
//   flag(name, F&, rules)        bool
//   text(name, F&, rules)        std::string
//   texts(name, F&, rules)       std::vector<std::string>
//   pixels(P&)                   the playfield's surface, each visitor in its own tight loop
//   ownLevel(O&)                 the player's own level picture, or none
// and may take a part or an array whole with part(name, T&, rules) or each(name, A&).

template <typename V, Is<Rock> R> constexpr void visitFields(V& v, R& r) {
    constexpr FieldRules kKind{.access = Access::set, .dump = dump::kind};
    constexpr FieldRules kMotion{.access = Access::set, .dump = dump::motion};
    constexpr FieldRules kLife{.access = Access::set, .dump = dump::life};
    constexpr FieldRules kTarget{.access = Access::set, .dump = dump::target};
    v.integer("xt", r.xt, kTarget);
    v.integer("yt", r.yt, kTarget);
    v.integer("x", r.x, kMotion);
    v.integer("y", r.y, kMotion);
    v.integer("xdis", r.xdis, kMotion);
    v.integer("ydis", r.ydis, kMotion);
    v.integer("type", r.type, kKind);
    v.integer("subtype", r.subtype, kKind);
    v.integer("count", r.count, kLife);
    v.integer("fullcount", r.fullcount, kLife);
    v.integer("countstep", r.countstep, kLife);
}

template <typename V, Is<RockTable> T> constexpr void visitFields(V& v, T& t) {
    v.integer("rockcount", t.rockcount,
              {.access = Access::set,
               .dump = dump::table,
               .lo = 0,
               .hi = kLastRockIndex,
               .what = "rockcount"});
    v.integer("crowdClean", t.crowdClean, {.lo = -1, .hi = kLastRockIndex, .what = "crowd mark"});
    visitEach(v, "rocks", t.rocks);
}

template <typename V, Is<Playfield> P> constexpr void visitFields(V& v, P& p) {
    v.pixels(p);
    v.integer("drawwidth", PenWidthOf<P>{p},
              {.access = Access::set,
               .dump = dump::pen,
               .lo = 1,
               .hi = kMaxPenWidth,
               .what = "pen width"});
    v.integer("drawmode", p.drawMode,
              {.access = Access::set, .dump = dump::pen, .what = "draw mode"});
    // Where the playfield can lie: where play can carry it.
    v.real("left", p.Left,
           {.access = Access::set,
            .dump = dump::placement,
            .lo = -kMaxPlacementTwips,
            .hi = kMaxPlacementTwips,
            .what = "playfield Left"});
    v.real("top", p.Top,
           {.access = Access::set,
            .dump = dump::placement,
            .lo = -kMaxPlacementTwips,
            .hi = kMaxPlacementTwips,
            .what = "playfield Top"});
}

template <typename V, Is<Vehicle> X> constexpr void visitFields(V& v, X& x) {
    constexpr FieldRules kSet{.access = Access::set, .dump = dump::vehicle};
    v.integer("bodyx1", x.bodyx1, kSet);
    v.integer("bodyy1", x.bodyy1, kSet);
    v.integer("bodyx2", x.bodyx2, kSet);
    v.integer("bodyy2", x.bodyy2, kSet);
    v.integer("xspeed", x.xspeed, kSet);
    v.integer("yspeed", x.yspeed, kSet);
    v.integer("bodylength", x.bodylength, kSet);
    v.integer("bodyangle", x.bodyangle, kSet);
    v.integer("bodydy", x.bodydy, kSet);
    v.integer("bodydx", x.bodydx, kSet);
    v.integer("speeddiv", x.speeddiv, kSet);
    v.integer("airborne", x.airborne, kSet);
    v.integer("gunx", x.gunx, kSet);
    v.integer("guny", x.guny, kSet);
    v.integer("guntipx", x.guntipx, kSet);
    v.integer("guntipy", x.guntipy, kSet);
    v.integer("gunlength", x.gunlength, kSet);
    v.integer("gunangle", x.gunangle, kSet);
    v.integer("gundy", x.gundy, kSet);
    v.integer("gundx", x.gundx, kSet);
}

template <typename V, Is<KeyFlags> K> constexpr void visitFields(V& v, K& k) {
    constexpr FieldRules kSet{.access = Access::set, .dump = dump::vehicle};
    v.integer("leftkey", k.leftkey, kSet);
    v.integer("rightkey", k.rightkey, kSet);
    v.integer("gunleftkey", k.gunleftkey, kSet);
    v.integer("gunrightkey", k.gunrightkey, kSet);
    v.integer("firekey", k.firekey, kSet);
    v.integer("trigger", k.trigger, kSet);
}

template <typename V, Is<ListBox> L> constexpr void visitFields(V& v, L& l) {
    v.texts("entries", l.entries, {.what = "list entry"});
    // Read after the entries, so it is checked against as many as the list holds.
    v.integer("selected", l.selected,
              {.lo = -1, .hi = static_cast<double>(l.entries.size()) - 1, .what = "list position"});
}

template <typename V, Is<Panel> P> constexpr void visitFields(V& v, P& p) {
    // The runner shows a list as the position selected in it.
    constexpr FieldRules kShown{.access = Access::dumpOnly, .dump = dump::panel};
    v.flag("frame1", p.visible, {.access = Access::set, .dump = dump::panel});
    visitPart(v, "typelist", p.typelist, kShown);
    visitPart(v, "subtypelist", p.subtypelist, kShown);
    v.text("typelbl", p.typelbl,
           {.access = Access::dumpOnly, .dump = dump::panel, .what = "type caption"});
    v.text("subtypelbl", p.subtypelbl,
           {.access = Access::dumpOnly, .dump = dump::panel, .what = "subtype caption"});
    // The boxes are named and ordered by the panel's own table.
    for (const PanelTextField& f : kPanelTextFields) {
        v.text(f.name, p.*f.text, {.access = Access::text, .dump = dump::panel, .what = f.name});
    }
    for (const PanelCheckField& f : kPanelCheckFields) {
        v.flag(f.name, p.*f.ticked, {.access = Access::check, .dump = dump::panel});
    }
}

template <typename V, Is<Timer> T> constexpr void visitFields(V& v, T& t) {
    v.integer("interval", t.interval, {.what = "timer interval"});
    v.flag("enabled", t.enabled, {});
    v.integer("since", t.since, {.what = "timer reading"});
}

template <typename V, Is<Rng> R> constexpr void visitFields(V& v, R& r) {
    v.integer("state", r.state, {});
    v.integer("inc", r.inc, {.what = "generator", .odd = true});
}

template <typename V, Is<Game> G> constexpr void visitFields(V& v, G& g) {
    constexpr FieldRules kGlobal{.access = Access::set, .dump = dump::globals};
    visitPart(v, "picground", g.picground);
    v.ownLevel(g.ownLevel);
    visitPart(v, "rocks", g.rocks);
    visitPart(v, "vehicle", g.vehicle);
    visitPart(v, "keys", g.keys);
    visitPart(v, "panel", g.panel);
    // The runner shows the timer as `timer2`, switched as the window's Enabled does.
    visitPart(v, "timer2", g.timer2, {.access = Access::set, .dump = dump::timer});
    visitPart(v, "rng", g.rng);
    v.integer("passstart", g.passstart, {.access = Access::dumpOnly, .dump = dump::clock});
    v.integer("aimangle", g.aimangle, kGlobal);
    // The game's pi and degrees-to-radians factor are constants of its start-up; the runner may
    // set them to any finite value, and any finite one keeps the angles' sines finite.
    v.real("pi", g.pi, {.access = Access::set, .dump = dump::globals, .what = "pi"});
    v.real("degtorad", g.degtorad,
           {.access = Access::set, .dump = dump::globals, .what = "degtorad"});
    v.integer("paused", g.paused, kGlobal);
    v.integer("passthrough", g.passthrough, kGlobal);
    v.integer("weapon", g.weapon, kGlobal);
    v.integer("paintmode", g.paintmode, kGlobal);
    v.integer("brushwidth", g.brushwidth, kGlobal);
    v.integer("dropbullets", g.dropbullets, kGlobal);
    v.integer("dropping", g.dropping, kGlobal);
    v.integer("painting", g.painting, kGlobal);
    v.integer("stage", g.stage, kGlobal);
    v.integer("now", g.now, {.access = Access::dumpOnly, .dump = dump::clock, .what = "clock"});
    v.integer("beeps", g.beeps,
              {.access = Access::dumpOnly, .dump = dump::sound, .what = "beep count"});
    v.flag("ended", g.ended, {});
    // g.sounds is left out: it is the front end's news of the world, not the world. It is emptied
    // when the front end has heard it and fills up in the runner, which never does, so hashing it
    // would tell the two apart while they play the very same game.
}

// How many fields a description names directly (a part or an array counts as one).
class FieldCounter {
public:
    template <typename F> constexpr void integer(std::string_view, F&&, const FieldRules&) { ++n_; }
    template <typename F> constexpr void real(std::string_view, F&, const FieldRules&) { ++n_; }
    template <typename F> constexpr void flag(std::string_view, F&, const FieldRules&) { ++n_; }
    template <typename F> constexpr void text(std::string_view, F&, const FieldRules&) { ++n_; }
    template <typename F> constexpr void texts(std::string_view, F&, const FieldRules&) { ++n_; }
    template <typename P> constexpr void pixels(P&) { ++n_; }
    template <typename O> constexpr void ownLevel(O&) { ++n_; }
    template <typename T> constexpr void part(std::string_view, T&, const FieldRules&) { ++n_; }
    template <typename A> constexpr void each(std::string_view, A&) { ++n_; }
    constexpr size_t count() const { return n_; }

private:
    size_t n_ = 0;
};

template <typename T> constexpr size_t describedFields(const T& value) {
    FieldCounter c;
    visitFields(c, value);
    return c.count();
}

} // namespace wh
