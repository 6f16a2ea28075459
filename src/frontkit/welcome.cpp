// The first start's card: its words (one text for the window and the page) and its layout, a
// numbered list under a title with a line at its foot saying how it goes, wrapped to the view.
#include "frontkit/welcome.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace wh::frontkit {

namespace {

constexpr const char* kSteps[] = {
    "drive with the arrows, fire with Space",
    "choose a weapon with 1 and 2",
    "pick a rock in the palette beside the view, then click the world",
    "hold Backspace to rewind",
    "F1 for the rest",
};

constexpr WelcomeCard kCard{
    "five things to try",
    kSteps,
    "any key or click puts this card away",
};

// The same five on a touch screen, where the buttons by the view stand for the keys.
constexpr const char* kTouchSteps[] = {
    "drive with the arrow buttons, hold fire to shoot",  "choose a weapon with the weapon buttons",
    "open the palette, pick a rock, then tap the world", "hold rewind to run time back",
    "Help, in the bar or its menu, for the rest",
};

constexpr WelcomeCard kTouchCard{
    "five things to try",
    kTouchSteps,
    "a tap puts this card away",
};

// Measures at text scale 1, pixels; they grow with the scale.
constexpr float kPad = 10;     // inside the card
constexpr float kBlockGap = 6; // between the title, the steps and the foot
constexpr int kMaxColumns = 44;
constexpr int kNumberColumns = 3; // "1  " before each step
constexpr int kMinTextColumns = 12;

size_t longest(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const std::string& l : lines) {
        n = std::max(n, columnsOf(l));
    }
    return n;
}

std::optional<OverlayBox> cardAt(const Box& band, TextMetrics unit, float scale) {
    const TextMetrics m{unit.advance * scale, unit.lineHeight * scale};
    const float pad = kPad * scale;
    const float gap = kBlockGap * scale;
    const int columns =
        std::min(kMaxColumns, static_cast<int>(std::floor((band.w - 2 * pad) / m.advance)));
    if (columns < kNumberColumns + kMinTextColumns) {
        return std::nullopt;
    }
    const std::vector<std::string> title = wrapText(kCard.title, columns);
    const std::vector<std::string> foot = wrapText(kCard.foot, columns);
    std::vector<std::vector<std::string>> steps;
    size_t lines = title.size() + foot.size();
    size_t wide = std::max(longest(title), longest(foot));
    for (const char* step : kCard.steps) {
        steps.push_back(wrapText(step, columns - kNumberColumns));
        lines += steps.back().size();
        wide = std::max(wide, kNumberColumns + longest(steps.back()));
    }
    const float w = static_cast<float>(wide) * m.advance + 2 * pad;
    const float h = static_cast<float>(lines) * m.lineHeight + 2 * gap + 2 * pad;
    if (w > band.w || h > band.h) {
        return std::nullopt;
    }
    OverlayBox card{{band.x + (band.w - w) / 2, band.y + (band.h - h) / 2, w, h}, scale, {}};
    const float left = std::floor(card.box.x + pad);
    float y = card.box.y + pad;
    const auto line = [&](float x, Ink ink, const std::string& text) {
        card.runs.push_back({x, std::floor(y), ink, text});
    };
    for (const std::string& l : title) {
        line(left, Ink::title, l);
        y += m.lineHeight;
    }
    y += gap;
    const float textLeft = std::floor(left + kNumberColumns * m.advance);
    for (size_t i = 0; i < steps.size(); ++i) {
        line(left, Ink::key, std::to_string(i + 1));
        for (const std::string& l : steps[i]) {
            line(textLeft, Ink::text, l);
            y += m.lineHeight;
        }
    }
    y += gap;
    for (const std::string& l : foot) {
        line(left, Ink::text, l);
        y += m.lineHeight;
    }
    return card;
}

} // namespace

const WelcomeCard& welcomeCard(bool touch) {
    return touch ? kTouchCard : kCard;
}

std::optional<OverlayBox> layoutWelcome(const Box& band, TextMetrics unit, float scale) {
    if (auto card = cardAt(band, unit, scale)) {
        return card;
    }
    for (const float smaller : kShrunkTextScales) {
        if (smaller < scale) {
            if (auto card = cardAt(band, unit, smaller)) {
                return card;
            }
        }
    }
    return std::nullopt;
}

} // namespace wh::frontkit
