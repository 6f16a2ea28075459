// The window's screen (see screen.hpp): the renderer chosen for the machine, the frame drawn at
// 800 x 600 and taken to its place at a whole factor or, between factors, enlarged sharply first.
#include "front/screen.hpp"

#include "app/window.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace wh::front {

namespace {

// The bars around the view: a dark grey-blue that no one takes for the black sky, and a thin
// lighter edge where they meet the view.
constexpr SDL_Color kBarColour{30, 34, 46, SDL_ALPHA_OPAQUE};
constexpr SDL_Color kBarEdgeColour{74, 82, 106, SDL_ALPHA_OPAQUE};

void setDrawColour(SDL_Renderer* renderer, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// True when the kernel offers a GPU to render with: a DRM render node.
bool hasGpuRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

// True when SDL chose OpenGL on its own and the driver behind it is a software rasteriser.
bool rendersThroughSoftwareGl(SDL_Renderer* renderer) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        return false; // the player asked for a renderer: keep it
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "Software") != nullptr);
}

// The frame texture in the format the window shows, when the renderer takes it, so the last copy
// of each frame is a plain one.
uint32_t frameFormat(SDL_Window* window, SDL_Renderer* renderer) {
    const uint32_t windowFormat = SDL_GetWindowPixelFormat(window);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
            if (info.texture_formats[i] == windowFormat) {
                return windowFormat;
            }
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

Screen::~Screen() {
    if (sharp_ != nullptr) {
        SDL_DestroyTexture(sharp_);
    }
    if (frame_ != nullptr) {
        SDL_DestroyTexture(frame_);
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

std::string Screen::open(WindowSize size, bool fullscreen, int scale) {
    scale_ = scale;
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(kWindowCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, flags);
    if (window_ == nullptr) {
        return SDL_GetError();
    }
    SDL_SetWindowMinimumSize(window_, std::min(kMinWindowW, size.w), std::min(kMinWindowH, size.h));
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && !hasGpuRenderNode()) {
        // No GPU at all: SDL's own software renderer from the start. Trying OpenGL first would
        // load Mesa's emulation (LLVM alone is about 55 MB) and keep it resident for nothing.
        if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ != nullptr && rendersThroughSoftwareGl(renderer_)) {
        // OpenGL emulated on the processor costs three times what SDL's own software renderer
        // does for one full-window picture a pass; a machine without a GPU gets the latter.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        return SDL_GetError();
    }
    // Colour values are r + 256 g + 65536 b: exactly SDL's XBGR8888 words.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                                 kViewPixelsW, kViewPixelsH);
    if (texture_ == nullptr) {
        return SDL_GetError();
    }
    if (SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        frame_ = SDL_CreateTexture(renderer_, frameFormat(window_, renderer_),
                                   SDL_TEXTUREACCESS_TARGET, kViewPixelsW, kViewPixelsH);
        maxTextureW_ = info.max_texture_width;
        maxTextureH_ = info.max_texture_height;
    }
    if (frame_ != nullptr) {
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest); // whole factors, crisp pixels
    }
    refreshPlacement();
    return {};
}

bool Screen::fullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Scaling Screen::scaling() const {
    return fullscreen() ? fullscreenScaling_ : windowedScaling_;
}

Scaling Screen::toggleScaling() {
    Scaling& s = fullscreen() ? fullscreenScaling_ : windowedScaling_;
    s = s == Scaling::fit ? Scaling::whole : Scaling::fit;
    refreshPlacement();
    return s;
}

std::string Screen::toggleFullscreen() {
    std::string why;
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        why = SDL_GetError();
    }
    refreshPlacement();
    return why;
}

void Screen::refreshPlacement() {
    if (renderer_ == nullptr || window_ == nullptr) {
        return;
    }
    const WindowSize out = outputSize();
    int winW = 0;
    int winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    outputPerWindowX_ = winW > 0 && out.w > 0 ? static_cast<float>(out.w) / winW : 1;
    outputPerWindowY_ = winH > 0 && out.h > 0 ? static_cast<float>(out.h) / winH : 1;
    // Without frames the view is drawn straight to the window's corner: the palette is a drawer
    // over it, as in a window of the view's own size.
    layout_ = frame_ != nullptr
                  ? layOutWindow(out.w, out.h, scaling(), scale_, outputPerWindowX_)
                  : layOutWindow(kViewPixelsW, kViewPixelsH, Scaling::whole, 1, outputPerWindowX_);
    place_ = layout_.view;
}

WindowSize Screen::outputSize() const {
    WindowSize out;
    SDL_GetRendererOutputSize(renderer_, &out.w, &out.h);
    return out;
}

ViewPixel Screen::viewPixelOf(int windowX, int windowY) const {
    return viewPixelAt(
        place_, static_cast<int>(std::floor(static_cast<float>(windowX) * outputPerWindowX_)),
        static_cast<int>(std::floor(static_cast<float>(windowY) * outputPerWindowY_)));
}

void Screen::viewPositionOf(float windowX, float windowY, float& viewX, float& viewY) const {
    viewPositionAt(place_, windowX * outputPerWindowX_, windowY * outputPerWindowY_, viewX, viewY);
}

void Screen::beginFrame(const std::vector<Colour>& view) {
    SDL_UpdateTexture(texture_, nullptr, view.data(),
                      kViewPixelsW * static_cast<int>(sizeof(Colour)));
    const SDL_Rect frameRect{0, 0, kViewPixelsW, kViewPixelsH};
    if (frame_ != nullptr) {
        SDL_SetRenderTarget(renderer_, frame_);
    } else {
        setDrawColour(renderer_, kBarColour);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &frameRect);
}

// The frame goes to its place in one sharp copy when that is a whole factor; otherwise it is
// first enlarged to the next whole factor above the place, nearest pixel, and that is shrunk to
// the place smoothly, so each view pixel keeps a crisp edge however odd the window's size.
void Screen::showFrame() {
    if (frame_ == nullptr) {
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect dst{place_.x, place_.y, place_.w, place_.h};
    if (place_.x > 0 || place_.y > 0 || place_.w < outW || place_.h < outH) {
        setDrawColour(renderer_, kBarColour);
        SDL_RenderClear(renderer_);
        setDrawColour(renderer_, kBarEdgeColour);
        const SDL_Rect edge{dst.x - 1, dst.y - 1, dst.w + 2, dst.h + 2};
        SDL_RenderDrawRect(renderer_, &edge);
    }
    if (isWholeFactor(place_)) {
        SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
        return;
    }
    const int factor = sharpFactor(place_, maxTextureW_, maxTextureH_);
    if (factor != sharpFactor_ && sharp_ != nullptr) {
        SDL_DestroyTexture(sharp_);
        sharp_ = nullptr;
    }
    if (sharp_ == nullptr && factor > 1) {
        uint32_t format = 0;
        SDL_QueryTexture(frame_, &format, nullptr, nullptr, nullptr);
        sharp_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET,
                                   kViewPixelsW * factor, kViewPixelsH * factor);
        if (sharp_ != nullptr) {
            SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        }
    }
    sharpFactor_ = factor;
    if (factor > 1 && sharp_ != nullptr && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, sharp_, nullptr, &dst);
        return;
    }
    // Smaller than the view, or no room for an enlarged copy: the one smooth step alone.
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
}

} // namespace wh::front
