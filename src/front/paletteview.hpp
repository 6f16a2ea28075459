// The palette in the window: frontkit's entries as pictures and names down a strip left of the
// view, or in a drawer over the view's left side when the window has no room for the strip. It
// draws with a Dear ImGui context of its own at the window's resolution (the panel's lives on the
// 800 x 600 frame) and hands a choice to the driver as the panel inputs it is made of.
#pragma once

#include "app/game.hpp"
#include "front/drawnlayer.hpp"
#include "front/panelview.hpp"
#include "front/viewfit.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ImGuiContext;

namespace wh::front {

class PaletteView : public FrameLayer {
public:
    // Its own Dear ImGui context and the entries' pictures, drawn once into a texture of
    // `renderer`; the context current before stays current.
    explicit PaletteView(SDL_Renderer* renderer);
    ~PaletteView() override;
    PaletteView(const PaletteView&) = delete;
    PaletteView& operator=(const PaletteView&) = delete;

    // A mouse event (window coordinates; a wheel included) that is the palette's: a press on
    // it, everything until that press's buttons are all up, and a move or a wheel over it while
    // no press from the view is held. The pointer is followed either way, out of the window
    // too. `layout` and the ratios are the screen's now; while the palette is `covered` (by the
    // help) it takes its events as ever but chooses nothing.
    bool takeMouse(const SDL_Event& e, const WindowLayout& layout, float perWindowX,
                   float perWindowY, bool covered);
    // Esc while the drawer is open closes it, and its key-up goes with it: true when the key was
    // the palette's, so it never reaches the game.
    bool takeEscape(const SDL_Event& e);
    // The pointer is over the palette, or a press on it is held: the panel leaves it alone.
    bool hasPointer() const;
    bool drawerOpen() const { return open_; }
    // The drawer is sliding: frames must go on being drawn until it stands.
    bool moving() const;

    // This frame's palette, over the bars and the view (render() draws it); an entry chosen is
    // handed to `deliver` as its inputs. In a replay it is greyed and chooses nothing. `nowMs` is
    // the clock the drawer slides by. True when another frame must follow (the drawer slides, or
    // a choice is still to be shown).
    bool draw(const Game& g, const WindowLayout& layout, bool replaying, uint32_t nowMs,
              const PanelDelivery& deliver);
    const DrawnLayer& drawn() const override { return layer_; }
    // Draws this frame's palette into the renderer's target (the window), only inside `clip`.
    void render(const ViewRect& clip) override;

    // Where entry k's row was last drawn, output pixels, when it could be seen whole; none when
    // it was scrolled away or the drawer was shut.
    std::optional<ViewRect> entryPlace(size_t k) const;
    // The drawer's tab as last drawn; none when the palette is docked.
    ViewRect tabPlace() const { return tabShown_; }

private:
    enum class Owner : uint8_t { none, palette, world };
    // The strip, or the drawer where it stands now in its slide.
    ViewRect shownArea(const WindowLayout& layout) const;
    bool over(const WindowLayout& layout, int x, int y) const;
    void drawTab(const ViewRect& tab);
    void drawEntries(const Game& g, bool replaying, const PanelDelivery& deliver);

    ImGuiContext* context_ = nullptr;
    SDL_Texture* icons_ = nullptr; // every entry's picture, one below the other
    int iconCount_ = 0;
    // The mouse as the palette's context is told it, output pixels.
    float pointerX_ = 0;
    float pointerY_ = 0;
    bool pointerValid_ = false;
    std::array<bool, 3> held_{};    // left, right, middle, held on the palette
    std::array<bool, 3> pressed_{}; // pressed since the last frame, so a quick click is seen
    float wheel_ = 0;
    uint32_t buttons_ = 0; // every button held, wherever it was pressed
    Owner owner_ = Owner::none;
    bool overNow_ = false; // the pointer was last over the palette
    bool escapeHeld_ = false;
    bool open_ = false;   // the drawer is open or opening
    float shown_ = 0;     // how far out the drawer is, 0 to 1
    uint32_t lastMs_ = 0; // the clock at the last frame drawn
    bool drawn_ = false;
    bool chose_ = false; // an entry was chosen in the frame being drawn
    // What the pointer is over: an entry's position, or one of these.
    static constexpr int kNothingHovered = -1;
    static constexpr int kTabHovered = -2;
    int hoveredNow_ = kNothingHovered; // in the frame being drawn
    int hovered_ = kNothingHovered;    // at the last frame
    int settleFrames_ = 0;
    WindowLayout lastLayout_;
    ViewRect tabShown_;
    std::vector<std::optional<ViewRect>> entryPlaces_;
    DrawnLayer layer_;
};

} // namespace wh::front
