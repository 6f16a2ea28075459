// The window's screen: the SDL window and its renderer, the view's texture and the 800 x 600
// frame it is drawn into with the panel, where that frame lies in the window (a whole factor or
// filling it, windowed and fullscreen each with its own choice), and the frame's last copy to
// its place over bars that cannot be taken for the sky.
#pragma once

#include "app/colour.hpp"
#include "app/window.hpp"
#include "front/viewfit.hpp"

#include <SDL.h>

#include <string>
#include <vector>

namespace wh::front {

class Screen {
public:
    // `windowed`: how the view grows in a window; fullscreen it fills the screen at its shape.
    explicit Screen(Scaling windowed) : windowedScaling_(windowed) {}
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Opens the window at `size` (fullscreen when asked), its renderer and textures; `scale` is
    // the command line's --scale (0 for none). The reason when any cannot be had.
    std::string open(WindowSize size, bool fullscreen, int scale);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool fullscreen() const;
    Scaling scaling() const;
    // Switches how the view grows for the window as it is (windowed or fullscreen); the new way.
    Scaling toggleScaling();
    // Into fullscreen or out of it; the reason when the system refused.
    std::string toggleFullscreen();
    // Where the view lies now, asked again at every frame: the renderer's output can change size
    // without an event reaching us first (fullscreen, a display change).
    void refreshPlacement();
    const ViewRect& place() const { return place_; }
    // The view and the palette beside it or in its drawer, as refreshPlacement found them.
    const WindowLayout& layout() const { return layout_; }
    // Renderer output pixels per window coordinate, across and down (above 1 on high DPI).
    float outputPerWindowX() const { return outputPerWindowX_; }
    float outputPerWindowY() const { return outputPerWindowY_; }
    // The renderer's output in pixels (larger than the window's coordinates on a high-DPI screen).
    WindowSize outputSize() const;
    // The view pixel under a window coordinate, and a window position in the view's terms.
    ViewPixel viewPixelOf(int windowX, int windowY) const;
    void viewPositionOf(float windowX, float windowY, float& viewX, float& viewY) const;

    // A new frame: the view's 800 x 600 colour values drawn into it, the frame the renderer's
    // target until showFrame.
    void beginFrame(const std::vector<Colour>& view);
    // The frame into the window at its place (when the renderer has frames: else the view was
    // drawn straight into the window).
    void showFrame();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The 800 x 600 frame (view and panel), copied scaled into the window; none where the
    // renderer cannot draw into textures, and then the frame goes straight to the window.
    SDL_Texture* frame_ = nullptr;
    // The frame enlarged by sharpFactor_ on its way to a place that is not a whole factor.
    SDL_Texture* sharp_ = nullptr;
    int sharpFactor_ = 0;
    int maxTextureW_ = 0; // the renderer's largest texture; 0 for no limit
    int maxTextureH_ = 0;
    int scale_ = 0; // --scale
    Scaling windowedScaling_ = Scaling::whole;
    Scaling fullscreenScaling_ = Scaling::fit;
    ViewRect place_{0, 0, kViewPixelsW, kViewPixelsH}; // renderer output pixels
    WindowLayout layout_;
    float outputPerWindowX_ = 1; // renderer output pixels per window coordinate (high-DPI)
    float outputPerWindowY_ = 1;
};

} // namespace wh::front
