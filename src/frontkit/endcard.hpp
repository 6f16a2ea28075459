// The card a replay ends on: its words (one text for the window and the page), the three choices
// with their keys, and where the card and each choice's button lie over the view, so a click on
// a button chooses it. The choices themselves are the driver's (session::Driver::watchAgain,
// playOnBeforeEnd, closeEndCard); their keys are rows of the actions' table.
#pragma once

#include "frontkit/actions.hpp"
#include "frontkit/overlaylayout.hpp"
#include "session/driver.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace wh::frontkit {

struct EndCardChoice {
    Action action;
    std::string_view key;   // the key as the card shows it
    std::string_view words; // what choosing it does
};

// The card's top line: how the replay ended (none for ReplayEnd::none).
std::string_view endCardTitle(session::ReplayEnd end);
// The choices in the order the card shows them.
std::span<const EndCardChoice> endCardChoices();

struct EndCardButton {
    Action action;
    Box box; // a press inside it chooses the action
};

struct EndCardLayout {
    OverlayBox card; // the card's box and every line on it, the buttons' included
    std::vector<EndCardButton> buttons;
};

// The card over `view` in window pixels, `unit` being the font at scale 1, in the middle of the
// room the other overlays (`others`) leave, at the largest scale up to the view's own at which it
// fits; where nothing leaves it room, over the middle of the view at the smallest scale. Nothing
// when the replay is not at its end, and while the help covers the window.
std::optional<EndCardLayout> layoutEndCard(session::ReplayEnd end, const OverlayLayout& others,
                                           const ViewRect& view, TextMetrics unit);

// The choice whose button holds the point, Action::none for none.
Action endCardChoiceAt(const EndCardLayout& card, float x, float y);

} // namespace wh::frontkit
