// The window's frame, drawn only when something in it changed: the view and the panel at
// 800 x 600 on the screen (see screen.hpp), the brush's outline, then the overlays at the
// window's own resolution; the scaling and fullscreen switches as the player asks for them, and
// the screenshot of the 800 x 600 picture.
#include "front/shell.hpp"

#include "app/numeric.hpp"
#include "app/window.hpp"
#include "front/keymap.hpp"
#include "front/panelview.hpp"
#include "front/routing.hpp"
#include "front/screenshot.hpp"
#include "frontkit/status.hpp"

#include <imgui.h>

#include <algorithm>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace wh::front {

Scaling Shell::scaling() const {
    return screen_ ? screen_->scaling() : windowedScaling_;
}

// Switches the way the view grows for the window as it is, windowed or fullscreen; each keeps
// its own.
void Shell::toggleScaling() {
    const bool windowed = !screen_->fullscreen();
    const Scaling s = screen_->toggleScaling();
    if (windowed) {
        settings_.fit = s == Scaling::fit; // the window's choice is the one kept
        keepSettings();
    }
    overlays_.showNote(s == Scaling::fit ? "View: filling the window"
                                         : "View: whole factors, every pixel square",
                       SDL_GetTicks());
    forcePresent_ = true;
}

void Shell::toggleFullscreen() {
    const bool full = screen_->fullscreen();
    if (const std::string why = screen_->toggleFullscreen(); !why.empty()) {
        overlays_.showNote("Fullscreen failed: " + why, SDL_GetTicks());
    } else {
        settings_.fullscreen = !full;
        keepSettings();
    }
    forcePresent_ = true;
}

void Shell::keepSettings() {
    std::string error;
    if (!options_.settingsPath.empty() && !saveSettings(options_.settingsPath, settings_, error)) {
        std::fprintf(stderr, "wreckhaul: the settings were not kept: %s\n", error.c_str());
        overlays_.showNote("Settings not kept: " + error, SDL_GetTicks());
    }
}

// The SDL backend sizes ImGui's display to the window and reads the pointer in window
// coordinates; the panel lives on the 800 x 600 frame, so both are put back into its terms.
void Shell::fitImGuiToView() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(kViewPixelsW), static_cast<float>(kViewPixelsH));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (ImGui::IsMousePosValid(&io.MousePos)) {
        float vx = 0;
        float vy = 0;
        screen_->viewPositionOf(io.MousePos.x, io.MousePos.y, vx, vy);
        io.MousePos = ImVec2(vx, vy);
    }
    if (palette_ && palette_->hasPointer()) {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); // on the palette, over no part of the panel
    }
    if (driver_.replaying() || driver_.atReplayEnd()) {
        // A replay's panel shows what the recording typed; the player's mouse leaves it alone.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& down : io.MouseDown) {
            down = false;
        }
    }
}

// While the brush is on, a circle of its width under the pointer shows what a stroke will cover.
// It is drawn into the frame after a screenshot is taken, so shots leave it out.
void Shell::drawBrushOutline() {
    const ImGuiIO& io = ImGui::GetIO();
    if (!brushMode_ || driver_.replaying() || !ImGui::IsMousePosValid(&io.MousePos) ||
        io.WantCaptureMouse) {
        return;
    }
    constexpr int kSegments = 32;
    const float radius = std::max(1.0f, static_cast<float>(game().brushwidth) / 2);
    std::array<SDL_FPoint, kSegments + 1> ring{};
    for (const auto& [r, shade] : {std::pair{radius + 1, 0}, std::pair{radius, 255}}) {
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2 * static_cast<float>(M_PI) * static_cast<float>(i) / kSegments;
            ring[static_cast<size_t>(i)] = {io.MousePos.x + r * std::cos(a),
                                            io.MousePos.y + r * std::sin(a)};
        }
        SDL_SetRenderDrawColor(screen_->pictureRenderer(), static_cast<uint8_t>(shade),
                               static_cast<uint8_t>(shade), static_cast<uint8_t>(shade),
                               SDL_ALPHA_OPAQUE);
        SDL_RenderDrawLinesF(screen_->pictureRenderer(), ring.data(),
                             static_cast<int>(ring.size()));
    }
    const float reach = radius + 3; // the outer ring and its pixels' edges
    const auto left = static_cast<int>(std::floor(io.MousePos.x - reach));
    const auto top = static_cast<int>(std::floor(io.MousePos.y - reach));
    const auto across = static_cast<int>(std::ceil(2 * reach)) + 1;
    screen_->drewOnPicture({left, top, across, across});
}

void Shell::takeScreenshot() {
    const uint32_t now = SDL_GetTicks();
    // The picture as it is: colour values r + 256 g + 65536 b.
    std::vector<uint8_t> rgb(static_cast<size_t>(kViewPixelsW) * kViewPixelsH * 3);
    const Colour* picture = screen_->picture();
    for (size_t i = 0; i < static_cast<size_t>(kViewPixelsW) * kViewPixelsH; ++i) {
        const auto c = static_cast<uint32_t>(picture[i]);
        rgb[3 * i] = static_cast<uint8_t>(c);
        rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(c >> 16);
    }
    const std::optional<std::string> folder = picturesFolder(processEnvironment());
    if (!folder) {
        overlays_.showNote("Screenshot failed: no pictures folder (HOME is not set)", now);
        return;
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const SavedShot shot = saveScreenshot(*folder, local, rgb.data(), kViewPixelsW, kViewPixelsH);
    overlays_.showNote(
        shot.ok ? "Screenshot saved: " + shot.path : "Screenshot failed: " + shot.problem, now);
}

void Shell::drawNow(bool whole) {
    if (whole) {
        screen_->redrawWhole();
        forcePresent_ = true;
    }
    present();
}

void Shell::present() {
    const Game& g = game();
    frontkit::OverlayFacts facts{passMeter_.last(), g.rocks.rockcount, g.stage, {}};
    if (overlays_.statusShown()) {
        facts.status = frontkit::statusItems(g, driver_.replaying() || driver_.atReplayEnd()
                                                    ? std::optional<uint64_t>(driver_.passes())
                                                    : std::nullopt);
    }
    const bool overlaysChanged = overlays_.update(facts, SDL_GetTicks());
    // An unchanged picture is not sent again, so a still world costs almost nothing.
    const bool changed = forcePresent_ || panelFrames_ > 0 || overlaysChanged || screenshotDue_ ||
                         driver_.replayEnd() != shownEnd_ ||
                         g.picground.revision() != shownRevision_ ||
                         g.picground.Left != shownLeft_ || g.picground.Top != shownTop_;
    if (!changed) {
        return;
    }
    forcePresent_ = false;
    if (panelFrames_ > 0) {
        --panelFrames_;
    }
    shownRevision_ = g.picground.revision();
    shownEnd_ = driver_.replayEnd();
    shownLeft_ = g.picground.Left;
    shownTop_ = g.picground.Top;
    screen_->refreshPlacement();
    screen_->beginPicture(game());
    if (imgui_) {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        fitImGuiToView();
        ImGui::NewFrame();
        drawPanel(game(), [this](const session::Input& input) { driver_.deliver(input); });
        drawSaveList();
        ImGui::Render();
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        panelDrawn_.take(ImGui::GetDrawData());
        for (const DrawnLayer::Piece& piece : panelDrawn_.pieces()) {
            screen_->drewOnPicture(piece.box);
        }
    }
    if (screenshotDue_) {
        screenshotDue_ = false;
        takeScreenshot(); // the game and its panel, before anything of the window's own
    }
    drawBrushOutline();
    screen_->takePicture();
    // The palette's strip lies under the overlays; its drawer, over the view, lies over them
    // unless the help covers the whole window.
    if (palette_->draw(game(), screen_->layout(), driver_.replaying(), SDL_GetTicks(),
                       [this](const session::Input& in) { driver_.deliver(in); })) {
        forcePresent_ = true; // the drawer still slides, or a choice is yet to show
    }
    const bool paletteOnTop = !screen_->layout().docked && !overlays_.helpShown();
    const WindowSize out = screen_->outputSize();
    frontkit::OverlayScene scene = overlays_.scene();
    scene.welcome = scene.welcome && !driver_.atReplayEnd(); // the end card has the middle
    const frontkit::OverlayLayout overlays =
        frontkit::layoutOverlays(scene, frontkit::helpPages(frontkit::FrontEnd::window),
                                 screen_->place(), out, painter_->unit());
    endCard_ =
        frontkit::layoutEndCard(driver_.replayEnd(), overlays, screen_->place(), painter_->unit());
    painter_->paint(overlays, out.w, out.h, endCard_ ? &*endCard_ : nullptr);
    if (paletteOnTop) {
        screen_->present({painter_.get(), palette_.get()});
    } else {
        screen_->present({palette_.get(), painter_.get()});
    }
}

} // namespace wh::front
