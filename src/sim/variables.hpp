// The runner's one table of named game variables, shared by `set`, `text`, `check` and `dump`,
// and the table of rock fields shared by `rock` and the dump's rock entries, both made from the
// world's description (app/fields.hpp).
#pragma once

#include "app/fields.hpp"
#include "app/game.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace wh::sim {

// Fields whose store does more than a plain write.
struct TimerEnabled {
    Timer* timer;
    const uint32_t* now; // the event step's tick count, when the timer starts counting
};
struct PenWidth {
    Playfield* playfield;
};
using Field = std::variant<int16_t*, int32_t*, uint32_t*, float*, double*, bool*, std::string*,
                           TimerEnabled, PenWidth>;

// A field the runner shows; which command may write it is its access (wh::Access).
struct Variable {
    std::string_view name;
    Access access = Access::set;
    FieldRules rules;
    size_t at = 0; // which of the game's shown fields it is, in the order described

    Field field(Game& g) const;
};

// In the order the dump lists them.
std::span<const Variable> variables();
const Variable* findVariable(std::string_view name);

// Writes a value as typed in a script; returns what is wrong, or an empty string when stored.
std::string storeValue(const Variable& v, Game& g, std::string_view value);

using RockField = std::variant<int16_t*, int32_t*>;
struct RockFieldName {
    std::string_view name;
    size_t at = 0; // which of a rock's fields it is, in the order described

    RockField field(Rock& r) const;
    int64_t value(const Rock& r) const;
};
// In the order the dump lists them.
std::span<const RockFieldName> rockFields();

} // namespace wh::sim
