// The "Rocks" panel's layout as designed, in twips: where the panel rides on the playfield and
// where each of its controls sits on it. Both front ends lay the panel out from this one table.
#pragma once

#include <span>
#include <string>

namespace wh::frontkit {

struct TwipsBox {
    int left, top, width, height;
};

enum class PanelKind { label, list, text, check };

struct PanelControl {
    const char* name; // a field as the session names it, or a label's own name
    PanelKind kind;
    TwipsBox box; // twips, on the panel
    // A label's fixed text; null for a label whose text the game writes (typelbl, subtypelbl)
    // and for every other kind.
    const char* caption;
};

// The panel on the playfield, in twips, and the caption set into its frame's top edge.
inline constexpr TwipsBox kPanelBox{0, 660, 3165, 2835};
inline constexpr const char* kPanelName = "Frame1";
inline constexpr const char* kPanelCaption = "Rocks";

// Every control in tab order, so Tab walks the text boxes as designed, then the labels that never
// take the focus.
std::span<const PanelControl> panelControls();

// The kind as the page's layout text names it.
const char* panelKindName(PanelKind kind);

// The layout as the page reads it: the panel's line, then one line per control in the table's
// order, each "kind\tname\tleft\ttop\twidth\theight\tcaption\n" in whole twips, the panel's kind
// being "panel" and the caption empty where there is none.
std::string panelLayoutText();

} // namespace wh::frontkit
