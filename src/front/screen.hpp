// The window's screen: the SDL window and its renderer; the 800 x 600 picture (the view, the panel
// and the brush's ring) drawn on the processor; where the picture lies in the window (a whole
// factor or filling it, windowed and fullscreen each with its own choice), enlarged there sharply
// by the game's own code into a texture of the place's size, only where it changed; and the
// window drawn again only where the picture or a layer over it (the palette, the overlays)
// changed, over bars that cannot be taken for the sky.
#pragma once

#include "app/colour.hpp"
#include "app/game.hpp"
#include "app/window.hpp"
#include "front/drawnlayer.hpp"
#include "front/sharpscale.hpp"
#include "front/viewfit.hpp"
#include "frontkit/viewchanges.hpp"

#include <SDL.h>

#include <initializer_list>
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

    // Opens the window at `size` (fullscreen when asked), its renderer, the picture and its
    // renderer; `scale` is the command line's --scale (0 for none). The reason when any cannot be
    // had.
    std::string open(WindowSize size, bool fullscreen, int scale);

    SDL_Window* window() const { return window_; }
    // The window's renderer: the palette and the overlays draw with it.
    SDL_Renderer* renderer() const { return renderer_; }
    // The picture's renderer, a software one over picture(): the panel and the brush's ring.
    SDL_Renderer* pictureRenderer() const { return pictureRenderer_; }
    // The picture, kViewPixelsW x kViewPixelsH colour values row by row: the view, and what the
    // picture's renderer drew over it. Flushed: what was drawn is in it.
    const Colour* picture();
    // True when the window's pixels stay as drawn from one frame to the next (SDL's software
    // renderer draws into the window's own surface), so a frame draws only what changed.
    bool keepsPixels() const { return keepsPixels_; }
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

    // A new picture: the view brought up to what `g` shows, and put back wherever the picture's
    // renderer drew over it last time; the panel and the ring may then be drawn over it.
    void beginPicture(const Game& g);
    // The picture's renderer drew over `part` of it (picture pixels) since beginPicture.
    void drewOnPicture(const ViewRect& part);
    // The picture goes to its place: what changed in it is enlarged again into the place's
    // texture, and the window will be drawn again there.
    void takePicture();
    // The frame to the window: the bars, the place's texture and `layers` over it in their order
    // (each after its drawing for this frame was made, none null), only where the picture or a
    // layer changed, or everywhere when the window's pixels are not kept; nothing at all when
    // nothing changed.
    void present(std::initializer_list<FrameLayer*> layers);
    // The whole window is drawn again at the next frame, the picture enlarged anew: the system
    // lost the window's pixels (it was uncovered) or the renderer its textures.
    void redrawWhole();

private:
    // The place's texture at the place's size (or the renderer's largest), made anew when that
    // changes; false when there is none.
    bool placeTexture();
    // The bars and the view, inside `part`: what the layers are drawn over.
    void drawBase(const ViewRect& part);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    frontkit::ViewChanges view_;
    std::vector<Colour> picture_;
    SDL_Surface* pictureSurface_ = nullptr;
    SDL_Renderer* pictureRenderer_ = nullptr;
    // Where the picture changed since it was last taken, and where its renderer drew over the
    // view, this time and the time before, picture pixels.
    std::vector<ViewRect> pictureChanges_;
    std::vector<ViewRect> drawnOver_;
    std::vector<ViewRect> drawnOverBefore_;
    SharpScale sharp_;
    // The picture at the place's size (streaming), in the window's pixel order where it can be.
    SDL_Texture* texture_ = nullptr;
    uint32_t textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    PixelOrder order_ = PixelOrder::redHigh;
    int textureW_ = 0;
    int textureH_ = 0;
    int maxTextureW_ = 0; // the renderer's largest texture; 0 for no limit
    int maxTextureH_ = 0;
    bool keepsPixels_ = false;
    // What the window shows, in output pixels: where a frame must draw again, or all of it.
    std::vector<ViewRect> damage_;
    bool whole_ = true;
    bool rescaleAll_ = true; // the place's texture holds nothing of the picture
    ViewRect shownPlace_;
    WindowSize shownOutput_;
    int scale_ = 0; // --scale
    Scaling windowedScaling_ = Scaling::whole;
    Scaling fullscreenScaling_ = Scaling::fit;
    ViewRect place_{0, 0, kViewPixelsW, kViewPixelsH}; // renderer output pixels
    WindowLayout layout_;
    float outputPerWindowX_ = 1; // renderer output pixels per window coordinate (high-DPI)
    float outputPerWindowY_ = 1;
};

} // namespace wh::front
