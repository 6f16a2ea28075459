// The panel's controls at their designed places and sizes, and the layout written out as text
// for the page, which builds its form controls from it.
#include "frontkit/panellayout.hpp"

#include <iterator>

namespace wh::frontkit {

namespace {

// The table's order is the order panelControls() hands out and panelLayoutText() writes, so moving
// a row changes both the Tab order and the page's line order. Boxes read left, top, width, height
// in twips on the panel.
constexpr PanelControl kControls[] = {
    {"rndfullcount", PanelKind::check, {2820, 1290, 285, 285}, nullptr},
    {"typelist", PanelKind::list, {930, 450, 1125, 255}, nullptr},
    {"subtypelist", PanelKind::list, {930, 720, 1125, 255}, nullptr},
    {"xdis", PanelKind::text, {660, 1020, 615, 285}, nullptr},
    {"ydis", PanelKind::text, {660, 1290, 615, 285}, nullptr},
    {"xt", PanelKind::text, {660, 1590, 615, 285}, nullptr},
    {"yt", PanelKind::text, {660, 1860, 615, 285}, nullptr},
    {"counttext", PanelKind::text, {2190, 1020, 615, 285}, nullptr},
    {"fullcount", PanelKind::text, {2190, 1290, 615, 285}, nullptr},
    {"countstep", PanelKind::text, {2190, 1560, 615, 285}, nullptr},
    {"number", PanelKind::text, {2190, 1860, 615, 285}, nullptr},
    {"rndxdis", PanelKind::check, {1290, 1020, 285, 285}, nullptr},
    {"rndydis", PanelKind::check, {1290, 1290, 285, 285}, nullptr},
    {"rndcount", PanelKind::check, {2820, 1020, 285, 285}, nullptr},
    {"Label1", PanelKind::label, {210, 450, 765, 255}, "Type"},
    {"typelbl", PanelKind::label, {2040, 450, 765, 255}, nullptr},
    {"Label2", PanelKind::label, {210, 720, 765, 255}, "Subtype"},
    {"subtypelbl", PanelKind::label, {2040, 720, 765, 255}, nullptr},
    {"Label5", PanelKind::label, {210, 1020, 525, 285}, "xdis"},
    {"Label9", PanelKind::label, {1740, 1020, 525, 285}, "count"},
    {"Label6", PanelKind::label, {210, 1290, 525, 285}, "ydis"},
    {"Label10", PanelKind::label, {1740, 1290, 525, 285}, "full"},
    {"Label11", PanelKind::label, {1740, 1560, 525, 285}, "step"},
    {"Label7", PanelKind::label, {210, 1590, 525, 285}, "xt"},
    {"Label8", PanelKind::label, {210, 1860, 525, 285}, "yt"},
    {"Label3", PanelKind::label, {1740, 1860, 525, 285}, "#"},
};

// Writes one layout line: six fields each ended by a tab, then the caption and a newline. For
// Label1 this gives "label\tLabel1\t210\t450\t765\t255\tType\n".
void appendLine(std::string& out, const char* kind, const char* name, const TwipsBox& box,
                const char* caption) {
    // The numbers go out as plain decimal whole twips, with no padding.
    for (const std::string& field :
         {std::string(kind), std::string(name), std::to_string(box.left), std::to_string(box.top),
          std::to_string(box.width), std::to_string(box.height)}) {
        out += field;
        out += '\t';
    }
    // A null caption is written as nothing, so the line still ends in a tab and a newline and a
    // reader splitting on tabs always finds a seventh, empty field.
    out += caption == nullptr ? "" : caption;
    out += '\n';
}

} // namespace

std::span<const PanelControl> panelControls() {
    // The span covers the whole static table, so it stays valid for as long as the program runs.
    return {std::begin(kControls), std::end(kControls)};
}

const char* panelKindName(PanelKind kind) {
    switch (kind) {
    case PanelKind::label:
        return "label";
    case PanelKind::list:
        return "list";
    case PanelKind::text:
        return "text";
    case PanelKind::check:
        return "check";
    }
    // Only a value outside the four kinds gets here, and it is written as an empty kind.
    return "";
}

std::string panelLayoutText() {
    std::string out;
    // The panel's own line comes first: "panel\tFrame1\t0\t660\t3165\t2835\tRocks\n".
    appendLine(out, "panel", kPanelName, kPanelBox, kPanelCaption);
    for (const PanelControl& c : kControls) {
        appendLine(out, panelKindName(c.kind), c.name, c.box, c.caption);
    }
    return out;
}

} // namespace wh::frontkit
