// The window's screen (see screen.hpp): the renderer chosen for the machine, the picture drawn at
// 800 x 600 on the processor and enlarged into the place's texture where it changed, and the
// window drawn again where anything in it changed: where its pixels are kept, only there.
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

// The place's texture in the window's own format where that is one the sharp step can write and
// the renderer takes, so that drawing it into the window is a plain copy; else one SDL converts.
uint32_t placeFormat(SDL_Window* window, SDL_Renderer* renderer, PixelOrder& order) {
    const uint32_t windowFormat = SDL_GetWindowPixelFormat(window);
    const bool redHigh =
        windowFormat == SDL_PIXELFORMAT_ARGB8888 || windowFormat == SDL_PIXELFORMAT_RGB888;
    const bool asPicture =
        windowFormat == SDL_PIXELFORMAT_ABGR8888 || windowFormat == SDL_PIXELFORMAT_BGR888;
    SDL_RendererInfo info{};
    if ((redHigh || asPicture) && SDL_GetRendererInfo(renderer, &info) == 0) {
        for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
            if (info.texture_formats[i] == windowFormat) {
                order = redHigh ? PixelOrder::redHigh : PixelOrder::asPicture;
                return windowFormat;
            }
        }
    }
    order = PixelOrder::redHigh;
    return SDL_PIXELFORMAT_ARGB8888;
}

bool covers(const ViewRect& outer, const ViewRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect sdlRect(const ViewRect& r) {
    return {r.x, r.y, r.w, r.h};
}

} // namespace

Screen::~Screen() {
    if (pictureRenderer_ != nullptr) {
        SDL_DestroyRenderer(pictureRenderer_);
    }
    if (pictureSurface_ != nullptr) {
        SDL_FreeSurface(pictureSurface_);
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
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureW_ = info.max_texture_width;
        maxTextureH_ = info.max_texture_height;
        keepsPixels_ = std::strcmp(info.name, "software") == 0;
    }
    // Colour values are r + 256 g + 65536 b: exactly SDL's XBGR8888 words.
    picture_.assign(static_cast<size_t>(kViewPixelsW) * kViewPixelsH, kWindowBackground);
    pictureSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
        picture_.data(), kViewPixelsW, kViewPixelsH, 32,
        kViewPixelsW * static_cast<int>(sizeof(Colour)), SDL_PIXELFORMAT_XBGR8888);
    if (pictureSurface_ == nullptr) {
        return SDL_GetError();
    }
    pictureRenderer_ = SDL_CreateSoftwareRenderer(pictureSurface_);
    if (pictureRenderer_ == nullptr) {
        return SDL_GetError();
    }
    textureFormat_ = placeFormat(window_, renderer_, order_);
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
    layout_ = layOutWindow(out.w, out.h, scaling(), scale_, outputPerWindowX_);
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

const Colour* Screen::picture() {
    SDL_RenderFlush(pictureRenderer_);
    return picture_.data();
}

void Screen::redrawWhole() {
    whole_ = true;
    rescaleAll_ = true;
    view_.forget(); // the picture is made again from all of the view
}

// The picture is the view wherever its renderer has not drawn: the view's changes are copied in,
// and so is the view under what was drawn last time, which is drawn again if it is still there.
void Screen::beginPicture(const Game& g) {
    const auto copyView = [this](const ViewRect& r) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            const size_t at = static_cast<size_t>(y) * kViewPixelsW + static_cast<size_t>(r.x);
            std::memcpy(picture_.data() + at, view_.view() + at,
                        static_cast<size_t>(r.w) * sizeof(Colour));
        }
        pictureChanges_.push_back(r);
    };
    SDL_RenderFlush(pictureRenderer_);
    for (const ViewRect& r : view_.update(g)) {
        copyView(r);
    }
    drawnOverBefore_.swap(drawnOver_);
    drawnOver_.clear();
    for (const ViewRect& r : drawnOverBefore_) {
        copyView(r);
    }
}

void Screen::drewOnPicture(const ViewRect& part) {
    const ViewRect on = intersection(part, {0, 0, kViewPixelsW, kViewPixelsH});
    if (on.w > 0) {
        drawnOver_.push_back(on);
        pictureChanges_.push_back(on);
    }
}

bool Screen::placeTexture() {
    int w = place_.w;
    int h = place_.h;
    if (maxTextureW_ > 0) {
        w = std::min(w, maxTextureW_);
    }
    if (maxTextureH_ > 0) {
        h = std::min(h, maxTextureH_);
    }
    if (texture_ != nullptr && w == textureW_ && h == textureH_) {
        return true;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    textureW_ = w;
    textureH_ = h;
    redrawWhole();
    if (w <= 0 || h <= 0) {
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_ == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    // Only a renderer whose textures stop short of the place stretches it the rest of the way.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    sharp_.setSize(w, h);
    return true;
}

void Screen::takePicture() {
    if (!placeTexture()) {
        return;
    }
    const Colour* now = picture();
    std::vector<ViewRect> changes;
    changes.swap(pictureChanges_);
    if (rescaleAll_) {
        rescaleAll_ = false;
        changes.assign(1, ViewRect{0, 0, kViewPixelsW, kViewPixelsH});
    }
    for (const ViewRect& changed : changes) {
        const ViewRect out = sharp_.reach(changed);
        if (out.w <= 0 || out.h <= 0) {
            continue;
        }
        const SDL_Rect lock = sdlRect(out);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &lock, &pixels, &pitch) != 0) {
            redrawWhole();
            return;
        }
        sharp_.scale(now, out, static_cast<uint32_t*>(pixels), pitch, order_);
        SDL_UnlockTexture(texture_);
        damage_.push_back({place_.x + out.x, place_.y + out.y, out.w, out.h});
    }
}

void Screen::drawBase(const ViewRect& part) {
    const SDL_Rect area = sdlRect(part);
    if (!covers(place_, part)) {
        SDL_RenderSetClipRect(renderer_, &area);
        setDrawColour(renderer_, kBarColour);
        SDL_RenderFillRect(renderer_, &area);
        setDrawColour(renderer_, kBarEdgeColour);
        const SDL_Rect edge{place_.x - 1, place_.y - 1, place_.w + 2, place_.h + 2};
        SDL_RenderDrawRect(renderer_, &edge);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (texture_ == nullptr) {
        return;
    }
    if (textureW_ != place_.w || textureH_ != place_.h) {
        const SDL_Rect to = sdlRect(place_); // the renderer stretches it the rest of the way
        SDL_RenderCopy(renderer_, texture_, nullptr, &to);
        return;
    }
    const ViewRect shown = intersection(part, place_);
    if (shown.w > 0) {
        const SDL_Rect from{shown.x - place_.x, shown.y - place_.y, shown.w, shown.h};
        const SDL_Rect to = sdlRect(shown);
        SDL_RenderCopy(renderer_, texture_, &from, &to);
    }
}

void Screen::present(std::initializer_list<FrameLayer*> layers) {
    const WindowSize out = outputSize();
    const ViewRect all{0, 0, out.w, out.h};
    if (out.w != shownOutput_.w || out.h != shownOutput_.h || place_.x != shownPlace_.x ||
        place_.y != shownPlace_.y || place_.w != shownPlace_.w || place_.h != shownPlace_.h ||
        textureW_ != place_.w || textureH_ != place_.h) {
        whole_ = true;
    }
    shownOutput_ = out;
    shownPlace_ = place_;
    if (whole_ || !keepsPixels_) {
        whole_ = false;
        damage_.clear();
        drawBase(all);
        for (FrameLayer* layer : layers) {
            layer->render(all);
        }
        SDL_RenderPresent(renderer_);
        return;
    }
    for (const FrameLayer* layer : layers) {
        const std::vector<ViewRect>& changes = layer->drawn().changes();
        damage_.insert(damage_.end(), changes.begin(), changes.end());
    }
    // A layer's piece that anything changed under is drawn again whole, over the bars and view
    // put back under all of it: so each piece is drawn once, however many changes it covers,
    // and nothing see-through is ever drawn twice over itself. A piece taken in may reach
    // another (of a layer above or below), which is then taken in too.
    std::vector<std::vector<bool>> again;
    for (const FrameLayer* layer : layers) {
        again.emplace_back(layer->drawn().pieces().size(), false);
    }
    for (bool grew = true; grew;) {
        grew = false;
        size_t l = 0;
        for (const FrameLayer* layer : layers) {
            const auto& pieces = layer->drawn().pieces();
            for (size_t k = 0; k < pieces.size(); ++k) {
                if (again[l][k]) {
                    continue;
                }
                for (size_t d = 0; d < damage_.size(); ++d) {
                    if (intersection(pieces[k].box, damage_[d]).w > 0) {
                        again[l][k] = true;
                        damage_.push_back(pieces[k].box);
                        grew = true;
                        break;
                    }
                }
            }
            ++l;
        }
    }
    std::vector<SDL_Rect> parts;
    for (const ViewRect& d : damage_) {
        const ViewRect part = intersection(d, all);
        if (part.w > 0) {
            drawBase(part);
            parts.push_back(sdlRect(part));
        }
    }
    damage_.clear();
    if (parts.empty()) {
        return; // the window shows this frame already
    }
    size_t l = 0;
    for (FrameLayer* layer : layers) {
        const auto& pieces = layer->drawn().pieces();
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (again[l][k]) {
                layer->render(pieces[k].box);
            }
        }
        ++l;
    }
    // The renderer drew into the window's own surface: only what changed goes to the screen.
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
}

} // namespace wh::front
