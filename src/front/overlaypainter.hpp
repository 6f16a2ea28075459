// The overlays drawn at the window's own resolution, after the frame is in place: a Dear ImGui
// context of their own over the whole renderer output, beside the panel's 800 x 600 one, with
// the built-in font baked at every text scale, so that no text is ever stretched.
#pragma once

#include "front/drawnlayer.hpp"
#include "frontkit/endcard.hpp"
#include "frontkit/overlaylayout.hpp"

#include <SDL.h>

#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace wh::front {

class OverlayPainter : public FrameLayer {
public:
    // Leaves whichever ImGui context was current as it was.
    explicit OverlayPainter(SDL_Renderer* renderer);
    ~OverlayPainter() override;
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    // The font's measures at text scale 1, window pixels.
    frontkit::TextMetrics unit() const { return unit_; }
    // This frame's overlays: `layout` over a window of outW x outH pixels, with a replay's end
    // card (when not null) over the others and under the help; render() draws them.
    void paint(const frontkit::OverlayLayout& layout, int outW, int outH,
               const frontkit::EndCardLayout* endCard = nullptr);
    const DrawnLayer& drawn() const override { return layer_; }
    // Draws this frame's overlays over the renderer's current target, only inside `clip`.
    void render(const ViewRect& clip) override;

private:
    struct BakedFont {
        float scale;
        ImFont* font;
    };

    ImFont* fontAt(float scale) const;
    // An overlay's box and its lines; the status line's box has no edge and lets more through.
    void drawBox(ImDrawList* d, const frontkit::OverlayBox& o, bool status) const;
    // The end card: its box, each choice's button, then every line.
    void drawEndCard(ImDrawList* d, const frontkit::EndCardLayout& card) const;

    ImGuiContext* context_ = nullptr;
    std::vector<BakedFont> fonts_; // the whole scales from 1 up, then the shrunk ones
    frontkit::TextMetrics unit_;
    DrawnLayer layer_;
};

} // namespace wh::front
