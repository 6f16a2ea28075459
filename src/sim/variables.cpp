// The named variables and rock fields: the world's description walked for what the runner shows,
// under the game's own names, in the order the dump lists them.
#include "variables.hpp"

#include "session/numbers.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace wh::sim {

using session::readInteger;
using session::readReal;

namespace {

// Where a shown field of a game lies, in the one form the runner reads and writes it through.
template <typename F> Field fieldOf(F&& field) {
    // A field with a `playfield` member is shown as its pen width, so its store goes through
    // setDrawWidth rather than a plain write. This test comes first, so such a field never takes
    // the pointer branch.
    if constexpr (requires { field.playfield; }) {
        return PenWidth{&field.playfield};
    } else if constexpr (std::is_constructible_v<Field, std::remove_reference_t<F>*>) {
        return &field;
    } else {
        // Any other field type still compiles, but reaching it while walking a game throws at run
        // time rather than failing the build.
        throw std::logic_error("the runner has no way to show this field");
    }
}

// Walks a game's description and hands every field the runner shows to `take`, in the order
// described. The rocks are the `rock` command's; a list is shown as the position selected in it
// and the timer as whether it is on.
template <typename Take> class ShownFields {
public:
    // The game is kept so that the timer's entry can point at the game's tick count.
    ShownFields(Game& g, Take take) : game_(g), take_(take) {}

    // Integers, reals, flags, texts and lists of texts all take the same path; Field's
    // alternatives decide which of them can be carried.
    template <typename F> void integer(std::string_view name, F&& f, const FieldRules& rules) {
        shown(name, rules, f);
    }
    template <typename F> void real(std::string_view name, F& f, const FieldRules& rules) {
        shown(name, rules, f);
    }
    template <typename F> void flag(std::string_view name, F& f, const FieldRules& rules) {
        shown(name, rules, f);
    }
    template <typename F> void text(std::string_view name, F& f, const FieldRules& rules) {
        shown(name, rules, f);
    }
    template <typename F> void texts(std::string_view name, F& f, const FieldRules& rules) {
        shown(name, rules, f);
    }
    // A list box is shown as its selected position, so a store writes which entry is chosen and
    // leaves the list itself alone.
    void part(std::string_view name, ListBox& l, const FieldRules& rules) {
        shown(name, rules, l.selected);
    }
    // The timer carries a pointer to the game's `now` so that turning it on through storeValue
    // starts its count from the current tick.
    void part(std::string_view name, Timer& t, const FieldRules& rules) {
        if (rules.access != Access::hidden) {
            take_(name, rules, Field{TimerEnabled{&t, &game_.now}});
        }
    }
    // Nested collections, the playfield's pixels and the level's own data are passed over, so they
    // never become a Variable and never shift the `at` numbering.
    template <typename A> void each(std::string_view, A&) {}
    void pixels(Playfield&) {}
    void ownLevel(OwnLevelPtr&) {}

private:
    // Hidden fields are skipped before `take_` is called, so they are not counted either. `at`
    // indexes shown fields only, and Variable::field must walk with this same visitor for the
    // numbers to match.
    template <typename F> void shown(std::string_view name, const FieldRules& rules, F&& f) {
        if (rules.access != Access::hidden) {
            take_(name, rules, fieldOf(std::forward<F>(f)));
        }
    }

    Game& game_;
    Take take_;
};

// shownVariables uses this walk to name the fields and Variable::field uses it to find one, so
// both see the fields in the same order.
template <typename Take> void eachShownField(Game& g, Take take) {
    ShownFields<Take> shown(g, take);
    visitFields(shown, g);
}

// The dump's order: section by section, each in the order described.
template <typename T> void inDumpOrder(std::vector<T>& all) {
    // stable_sort keeps the described order within a dump section. For example, fields described
    // as (section 1, a), (section 0, b), (section 1, c) are listed b, a, c.
    std::stable_sort(all.begin(), all.end(),
                     [](const T& a, const T& b) { return a.rules.dump < b.rules.dump; });
}

std::vector<Variable> shownVariables() {
    std::vector<Variable> all;
    // A fresh default game supplies only the names, the rules and the order of the shown fields;
    // its values are never read.
    const auto g = std::make_unique<Game>();
    eachShownField(*g, [&](std::string_view name, const FieldRules& rules, const Field&) {
        // `at` records the position before sorting, which Variable::field later uses to find the
        // same field in another game.
        all.push_back(Variable{name, rules.access, rules, all.size()});
    });
    inDumpOrder(all);
    return all;
}

const std::vector<Variable>& allVariables() {
    // Built once, on the first call; C++ makes that initialisation happen only once even with
    // concurrent callers.
    static const std::vector<Variable> all = shownVariables();
    return all;
}

// A rock's fields, every one shown and written by `rock`.
template <typename Take> class RockFields {
public:
    // Every rock field handed to `integer` is taken. Unlike ShownFields, there is no access check
    // here.
    explicit RockFields(Take take) : take_(take) {}
    template <typename F> void integer(std::string_view name, F& f, const FieldRules& rules) {
        take_(name, rules, f);
    }

private:
    Take take_;
};

// R may be const or not: value() walks a const rock and reads its fields, while field() walks a
// mutable one to take their addresses.
template <typename R, typename Take> void eachRockField(R& r, Take take) {
    RockFields<Take> fields(take);
    visitFields(fields, r);
}

struct RockFieldEntry {
    RockFieldName field;
    FieldRules rules;
};

std::vector<RockFieldName> shownRockFields() {
    std::vector<RockFieldEntry> all;
    const Rock r;
    eachRockField(r, [&](std::string_view name, const FieldRules& rules, const auto&) {
        // `at` is the position in the described order, kept through the sort below.
        all.push_back(RockFieldEntry{RockFieldName{name, all.size()}, rules});
    });
    inDumpOrder(all);
    std::vector<RockFieldName> names;
    for (const RockFieldEntry& e : all) {
        names.push_back(e.field);
    }
    return names;
}

// The bounds come from lowestOf and highestOf for T under the variable's rules. The field is
// written only when readInteger reports no error, so a rejected value leaves it unchanged.
template <typename T>
std::string storeInteger(const Variable& v, T* field, std::string_view value) {
    const int64_t lo = lowestOf<T>(v.rules);
    const int64_t hi = highestOf<T>(v.rules);
    int64_t n = 0;
    std::string err = readInteger(v.name, value, lo, hi, n);
    if (err.empty()) {
        *field = static_cast<T>(n);
    }
    return err;
}

// Exactly four spellings are accepted, compared case-sensitively, so "TRUE" or " 1" is rejected
// with a message and `out` is left untouched.
std::string readFlag(std::string_view name, std::string_view value, bool& out) {
    if (value == "1" || value == "true") {
        out = true;
    } else if (value == "0" || value == "false") {
        out = false;
    } else {
        return std::string(name) + " must be 0 or 1, got '" + std::string(value) + "'";
    }
    return {};
}

} // namespace

// This walks the whole of g rather than stopping at the match, so each lookup costs one full walk
// of the game's shown fields.
Field Variable::field(Game& g) const {
    Field found;
    size_t next = 0;
    eachShownField(g, [&](std::string_view, const FieldRules&, const Field& f) {
        if (next++ == at) {
            found = f;
        }
    });
    return found;
}

std::span<const Variable> variables() {
    return allVariables();
}

// This is a linear search by name over the dump-ordered table, and the first match wins.
const Variable* findVariable(std::string_view name) {
    for (const Variable& v : allVariables()) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

// Each Field alternative has its own store. Integers and the pen width are bounded by the rules,
// and reals by their highest value. A text is taken as typed, with no check.
std::string storeValue(const Variable& v, Game& g, std::string_view value) {
    struct Store {
        const Variable& v;
        std::string_view value;
        std::string operator()(int16_t* f) const { return storeInteger(v, f, value); }
        std::string operator()(int32_t* f) const { return storeInteger(v, f, value); }
        std::string operator()(uint32_t* f) const { return storeInteger(v, f, value); }
        // The value is read as a double against the float limit and narrowed only after it has
        // passed that limit.
        std::string operator()(float* f) const {
            const double limit = highestOf<float>(v.rules);
            double d = 0;
            std::string err = readReal(v.name, value, limit, d);
            if (err.empty()) {
                *f = static_cast<float>(d);
            }
            return err;
        }
        std::string operator()(double* f) const {
            return readReal(v.name, value, highestOf<double>(v.rules), *f);
        }
        std::string operator()(bool* f) const { return readFlag(v.name, value, *f); }
        std::string operator()(std::string* f) const {
            *f = value;
            return {};
        }
        // Switching goes through setEnabled with the current tick, so the timer's starting point
        // is set as well as its on/off state.
        std::string operator()(TimerEnabled t) const {
            bool on = false;
            std::string err = readFlag(v.name, value, on);
            if (err.empty()) {
                t.timer->setEnabled(on, *t.now);
            }
            return err;
        }
        // The width is checked as an int32_t under the rules before setDrawWidth sees it.
        std::string operator()(PenWidth p) const {
            int32_t width = 0;
            std::string err = storeInteger(v, &width, value);
            if (err.empty()) {
                p.playfield->setDrawWidth(width);
            }
            return err;
        }
    };
    // v.field(g) finds the field in this particular game, so the same Variable can be used on any
    // Game.
    return std::visit(Store{v, value}, v.field(g));
}

// The address of the matching field becomes the variant alternative for its type, int16_t* or
// int32_t*.
RockField RockFieldName::field(Rock& r) const {
    RockField found;
    size_t next = 0;
    eachRockField(r, [&](std::string_view, const FieldRules&, auto& f) {
        if (next++ == at) {
            found = &f;
        }
    });
    return found;
}

// Either width is widened to int64_t, so `rock` and the dump can read both kinds of field the same
// way.
int64_t RockFieldName::value(const Rock& r) const {
    int64_t found = 0;
    size_t next = 0;
    eachRockField(r, [&](std::string_view, const FieldRules&, const auto& f) {
        if (next++ == at) {
            found = f;
        }
    });
    return found;
}

// Like the variables table, this is built once, on the first call.
std::span<const RockFieldName> rockFields() {
    static const std::vector<RockFieldName> all = shownRockFields();
    return all;
}

} // namespace wh::sim
