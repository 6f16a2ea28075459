// The card a first start shows over the view: five things to try, the same words in the window
// and the page, and where the card lies in the view. It holds nothing up: the world runs under
// it, and the first key or click that sends it away still does what it does.
#pragma once

#include "frontkit/overlaylayout.hpp"

#include <optional>
#include <span>

namespace wh::frontkit {

struct WelcomeCard {
    const char* title;
    std::span<const char* const> steps; // in order, numbered from 1 as shown
    const char* foot;
};

// The card's words; `touch` for a touch screen, whose buttons by the view stand for the keys.
const WelcomeCard& welcomeCard(bool touch = false);

// The card centred in `band` (view pixels already clear of the other overlays), at the largest
// of `scale` and the shrunk scales at which it fits; nothing when it fits at none.
std::optional<OverlayBox> layoutWelcome(const Box& band, TextMetrics unit, float scale);

} // namespace wh::frontkit
