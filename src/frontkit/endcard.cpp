// The replay's end card: its words and its layout, a title over three buttons, each a key and what
// it does, wrapped to the room the view leaves between the other overlays.
#include "frontkit/endcard.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace wh::frontkit {

namespace {

// Measures at text scale 1, pixels; they grow with the scale.
constexpr float kMargin = 8;    // from the view's edge
constexpr float kGap = 6;       // from the other overlays, and under the title
constexpr float kPad = 10;      // inside the card
constexpr float kButtonPad = 4; // inside a button
constexpr float kButtonGap = 5; // between two buttons
constexpr int kMaxColumns = 50;
constexpr int kKeyColumns = 7; // "Enter" and the gap after it
constexpr int kMinWordColumns = 14;

// Built once and kept for the program's life, because the card's choices hold only a string_view
// of these words; the number comes from the driver's play-on offset in whole seconds.
const std::string& playOnWords() {
    static const std::string words = "play on from " +
                                     std::to_string(session::kPlayOnBeforeEndMillis / 1000) +
                                     " seconds before the end";
    return words;
}

size_t longest(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const std::string& l : lines) {
        n = std::max(n, columnsOf(l));
    }
    return n;
}

// The card at one scale in the middle of `band`; nothing when it does not fit there, unless
// `anyway`.
std::optional<EndCardLayout> cardAt(session::ReplayEnd end, const Box& band, TextMetrics unit,
                                    float scale, bool anyway) {
    const TextMetrics m{unit.advance * scale, unit.lineHeight * scale};
    const float pad = kPad * scale;
    const float buttonPad = kButtonPad * scale;
    // The columns a button's text can use inside the card's and the button's padding; for example
    // a 400-pixel band at scale 1 with an 8-pixel advance gives floor((400 - 20 - 8) / 8) = 46
    // columns, so 39 for the words.
    const int room = static_cast<int>(std::floor((band.w - 2 * pad - 2 * buttonPad) / m.advance));
    const int columns = std::min(kMaxColumns, room);
    // A card narrower than the key column plus the least word width (21 columns) is refused,
    // unless `anyway`.
    if (columns < kKeyColumns + kMinWordColumns && !anyway) {
        return std::nullopt;
    }
    // With `anyway` the words keep at least 14 columns even where the band is narrower, so the
    // card may spill over the band.
    const int wordColumns = std::max(columns - kKeyColumns, kMinWordColumns);
    const std::vector<std::string> title =
        wrapText(std::string(endCardTitle(end)), kKeyColumns + wordColumns);
    std::vector<std::vector<std::string>> words;
    size_t wide = longest(title);
    for (const EndCardChoice& c : endCardChoices()) {
        words.push_back(wrapText(std::string(c.words), wordColumns));
        // Every button is as wide as the widest of them, key column included, so the three line up
        // in one column.
        wide = std::max(wide, kKeyColumns + longest(words.back()));
    }
    const float buttonW = static_cast<float>(wide) * m.advance + 2 * buttonPad;
    const float w = buttonW + 2 * pad;
    float h = 2 * pad + static_cast<float>(title.size()) * m.lineHeight + kGap * scale;
    for (const std::vector<std::string>& lines : words) {
        h += static_cast<float>(lines.size()) * m.lineHeight + 2 * buttonPad;
    }
    // There are always three choices, so words.size() - 1 cannot wrap; it counts the gaps between
    // buttons only.
    h += static_cast<float>(words.size() - 1) * kButtonGap * scale;
    if ((w > band.w || h > band.h) && !anyway) {
        return std::nullopt;
    }
    // Centred in the band, with its corner floored to whole pixels.
    EndCardLayout out{
        {{std::floor(band.x + (band.w - w) / 2), std::floor(band.y + (band.h - h) / 2), w, h},
         scale,
         {}},
        {}};
    const float left = out.card.box.x + pad;
    float y = out.card.box.y + pad;
    for (const std::string& l : title) {
        out.card.runs.push_back({left, std::floor(y), Ink::title, l});
        y += m.lineHeight;
    }
    y += kGap * scale;
    for (size_t i = 0; i < words.size(); ++i) {
        // The words were wrapped in the same order as the choices, so index i pairs each choice
        // with its own lines.
        const EndCardChoice& c = endCardChoices()[i];
        const float buttonH = static_cast<float>(words[i].size()) * m.lineHeight + 2 * buttonPad;
        // A button spans the card's inner width from the text's left edge, and its box is the area
        // that endCardChoiceAt tests.
        out.buttons.push_back({c.action, {left, y, buttonW, buttonH}});
        const float textTop = y + buttonPad;
        out.card.runs.push_back(
            {std::floor(left + buttonPad), std::floor(textTop), Ink::key, std::string(c.key)});
        for (size_t j = 0; j < words[i].size(); ++j) {
            out.card.runs.push_back({std::floor(left + buttonPad + kKeyColumns * m.advance),
                                     std::floor(textTop + static_cast<float>(j) * m.lineHeight),
                                     Ink::text, words[i][j]});
        }
        // After the last button this leaves an extra gap that the card's height does not count.
        y += buttonH + kButtonGap * scale;
    }
    return out;
}

} // namespace

std::string_view endCardTitle(session::ReplayEnd end) {
    switch (end) {
    case session::ReplayEnd::lastPass:
        return "the replay is over; the world waits for you";
    case session::ReplayEnd::escape:
        return "the replay is over: its game ended here with Esc, which is left out, so the world "
               "waits for you";
    case session::ReplayEnd::none:
        break;
    }
    // ReplayEnd::none has no title: an empty view.
    return {};
}

std::span<const EndCardChoice> endCardChoices() {
    static const std::array<EndCardChoice, 3> choices{{
        {Action::watchAgain, "Enter", "watch it again from the start"},
        {Action::playOnBeforeEnd, "P", playOnWords()},
        {Action::closeEndCard, "Esc", "close this card and play on from here"},
    }};
    return choices;
}

std::optional<EndCardLayout> layoutEndCard(session::ReplayEnd end, const OverlayLayout& others,
                                           const ViewRect& view, TextMetrics unit) {
    // While the help covers the window the card waits, and a view or font with no size gives
    // nothing to lay out.
    if (end == session::ReplayEnd::none || others.help || view.w <= 0 || view.h <= 0 ||
        unit.advance <= 0 || unit.lineHeight <= 0) {
        return std::nullopt;
    }
    // The card's largest scale follows the view's height, not the window's.
    const auto viewScale = static_cast<float>(textScale(view.h));
    const float margin = kMargin * viewScale;
    const float gap = kGap * viewScale;
    const Box whole{static_cast<float>(view.x) + margin, static_cast<float>(view.y) + margin,
                    static_cast<float>(view.w) - 2 * margin,
                    static_cast<float>(view.h) - 2 * margin};
    // The room between the stats above and the status line, the note and the hint below.
    float top = whole.y;
    float bottom = whole.bottom();
    if (others.stats) {
        top = std::max(top, others.stats->box.bottom() + gap);
    }
    // The bottom edge keeps above the highest of the status line, the note and the hint that are
    // shown.
    for (const std::optional<OverlayBox>* below : {&others.status, &others.note, &others.hint}) {
        if (*below) {
            bottom = std::min(bottom, (*below)->box.y - gap);
        }
    }
    std::vector<float> scales;
    for (float s = viewScale; s >= 1; --s) {
        scales.push_back(s);
    }
    // Scales are tried from the view's own down to 1, then the shrunk scales in their listed
    // order; the last of them serves the fallback.
    scales.insert(scales.end(), std::begin(kShrunkTextScales), std::end(kShrunkTextScales));
    // Every scale is tried in the room between the overlays before any scale over the whole view,
    // so a smaller card clear of the overlays is preferred to a larger one over them.
    for (const Box& band : {Box{whole.x, top, whole.w, bottom - top}, whole}) {
        for (const float scale : scales) {
            if (band.w > 0 && band.h > 0) {
                if (auto card = cardAt(end, band, unit, scale, false)) {
                    return card;
                }
            }
        }
    }
    // A window too small for it still shows the card: the world waits on it.
    const Box all{static_cast<float>(view.x), static_cast<float>(view.y),
                  static_cast<float>(view.w), static_cast<float>(view.h)};
    // The fallback always gives a card: centred on the whole view without margins, at the last
    // scale, with `anyway` letting it overflow.
    return cardAt(end, all, unit, scales.back(), true);
}

Action endCardChoiceAt(const EndCardLayout& card, float x, float y) {
    for (const EndCardButton& b : card.buttons) {
        // Boxes are half-open, and the first button in card order that holds the point wins.
        if (x >= b.box.x && x < b.box.right() && y >= b.box.y && y < b.box.bottom()) {
            return b.action;
        }
    }
    return Action::none;
}

} // namespace wh::frontkit
