// The palette beside the view: every rock type by name and look, the enemies by kind, and named
// recipes that fill the "Rocks" panel for a batch worth seeing. A choice reaches the game as the
// panel inputs a player could give by hand, so it records, replays and undoes like them.
#pragma once

#include "app/colour.hpp"
#include "session/input.hpp"
#include "tools/panel.hpp"
#include "tools/panelfields.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wh::frontkit {

enum class PaletteGroup : uint8_t { materials, weapons, level, recipes };

// A recipe's settings for every box and check box of the panel, in the panel's field tables'
// order, so a batch never depends on what was typed before.
struct PanelRecipe {
    std::array<std::string_view, kPanelTextFields.size()> texts;
    std::array<bool, kPanelCheckFields.size()> ticks;
};

struct PaletteEntry {
    std::string_view name;  // as the palette shows it
    std::string_view about; // one line: what it is or what a click makes
    PaletteGroup group;
    int16_t type;    // the type list's position
    int16_t subtype; // the subtype list's position; -1 where the type reads none
    std::optional<PanelRecipe> recipe;
};

// The groups' headings, in the order the palette shows them.
std::string_view paletteGroupName(PaletteGroup group);

// Every entry, grouped, in the order the palette shows them.
std::span<const PaletteEntry> paletteEntries();

// The inputs that make the panel hold `entry`'s choice, only those that change something: the
// lists' selections, then the text boxes, then the check boxes. None when it is already chosen.
std::vector<session::Input> paletteChoice(const PaletteEntry& entry, const Panel& panel);

// Whether the panel holds `entry`'s choice now (its type, subtype where it reads one, and for a
// recipe every box and tick), so the palette can show it chosen.
bool paletteChosen(const PaletteEntry& entry, const Panel& panel);

// The palette's first lines: what a click on the world makes with the panel as it is now, read
// as the spawner reads its boxes, or why it makes nothing.
std::string clickSummary(const Panel& panel);

// An entry's picture, kPaletteIconPixels game pixels square (a front end shows it enlarged),
// drawn by the game's own drawing of its rocks on black.
inline constexpr int kPaletteIconPixels = 16;
using PaletteIcon = std::array<Colour, kPaletteIconPixels * kPaletteIconPixels>;

// Every entry's picture, in paletteEntries()'s order. Drawn on a scratch playfield, so it costs
// a few milliseconds: a front end draws them once.
std::vector<PaletteIcon> paletteIcons();

} // namespace wh::frontkit
