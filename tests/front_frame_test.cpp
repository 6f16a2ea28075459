// The window's frame in the real front end under SDL's dummy video driver: a frame draws only
// what changed, and the window then shows just what drawing all of it shows, through play that
// changes the view, the panel, the brush's ring, the overlays and the palette, at a whole factor,
// between factors, with the palette's strip and with its drawer; the view in it is the picture
// enlarged sharply.
#include "front/sharpscale.hpp"
#include "front/shell.hpp"
#include "front_events.hpp"

#include "app/view.hpp"
#include "app/window.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wh::front {
namespace {

using namespace testing;

// The window's pixels as its renderer drew them, 0xAARRGGBB.
std::vector<uint32_t> windowPixels(const Shell& shell) {
    SDL_Renderer* r = SDL_GetRenderer(shell.window());
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0);
    for (uint32_t& p : px) {
        p |= 0xFF000000u;
    }
    return px;
}

// Window pixel of view pixel (vx, vy) where the view lies now.
int windowX(const Shell& shell, int vx) {
    const ViewRect& p = shell.viewPlace();
    return p.x + (2 * vx + 1) * p.w / (2 * kViewPixelsW);
}
int windowY(const Shell& shell, int vy) {
    const ViewRect& p = shell.viewPlace();
    return p.y + (2 * vy + 1) * p.h / (2 * kViewPixelsH);
}

TEST(Frame, DrawingOnlyWhatChangedShowsWhatDrawingAllShows) {
    ASSERT_TRUE(kDummyVideo);
    struct Case {
        const char* name;
        int w, h;
        bool fit;
    };
    const Case cases[] = {
        {"the view at 1x beside the strip", 1000, 600, false},
        {"at 2x", 1800, 1300, false},
        {"filling a window, the palette a drawer", 1000, 700, true},
        {"filling a wide window beside the strip", 1500, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.fit = c.fit;
        Shell shell(o);
        ASSERT_TRUE(shell.open());
        shell.startUp(1);
        SDL_SetWindowSize(shell.window(), c.w, c.h);
        ASSERT_TRUE(shell.runPass());
        ASSERT_TRUE(shell.runPass());
        const WindowLayout layout = shell.layout();
        const ViewRect tab = shell.palette().tabPlace();
        const ViewRect& strip = layout.palette;
        // What the player does before each pass: a world that goes on by itself in between.
        const std::vector<std::pair<int, std::function<void()>>> steps = {
            {3, [&] { pushClick(windowX(shell, 400), windowY(shell, 200), SDL_BUTTON_LEFT); }},
            {5, [] { pushPress(SDLK_F3); }}, // the stats: the rocks' count changes every pass
            {8, [&] { pushClick(windowX(shell, 700), windowY(shell, 500), SDL_BUTTON_LEFT); }},
            {10, [] { pushPress(SDLK_F4); }}, // the status line goes, a note comes
            {12,
             [&] {
                 if (layout.docked) {
                     pushMove(strip.x + strip.w / 2, strip.y + strip.h / 3); // a row lights up
                 } else {
                     pushClick(tab.x + tab.w / 2, tab.y + tab.h / 2, SDL_BUTTON_LEFT);
                 }
             }},
            {15, [&] { pushMove(windowX(shell, 400), windowY(shell, 300)); }},
            {18, [] { pushPress(SDLK_F1); }}, // the help over everything
            {20, [] { pushPress(SDLK_F1); }},
            {22, [&] { pushClick(windowX(shell, 400), windowY(shell, 300), SDL_BUTTON_LEFT); }},
            {24, [] { pushPress(SDLK_F4); }},
            {26, [] { pushText("p"); }}, // paused: the panel shows on the picture
            {28, [&] { pushMove(windowX(shell, 60), windowY(shell, 60)); }},
            {30, [] { pushText("p"); }},
            {32, [] { pushPress(SDLK_F6); }}, // the brush: its ring follows the pointer
            {33, [&] { pushMove(windowX(shell, 300), windowY(shell, 250)); }},
            {35, [&] { pushMove(windowX(shell, 330), windowY(shell, 240)); }},
            {37, [] { pushPress(SDLK_F6); }},
        };
        for (int pass = 0; pass < 39; ++pass) {
            for (const auto& [when, step] : steps) {
                if (when == pass) {
                    step();
                }
            }
            ASSERT_TRUE(shell.runPass());
            // What the pass's events changed after its frame; twice, as a tooltip takes a frame
            // to find its size before it shows, and on while the drawer slides with the clock.
            shell.drawNow(false);
            shell.drawNow(false);
            while (shell.palette().moving()) {
                shell.drawNow(false);
            }
            const std::vector<uint32_t> drawn = windowPixels(shell);
            shell.drawNow(true);
            const std::vector<uint32_t> whole = windowPixels(shell);
            ASSERT_EQ(drawn.size(), whole.size());
            int differing = 0;
            int first = -1;
            for (size_t i = 0; i < drawn.size(); ++i) {
                if (drawn[i] != whole[i]) {
                    first = first < 0 ? static_cast<int>(i) : first;
                    ++differing;
                }
            }
            if (differing) {
                for (auto [nm, v] :
                     {std::pair{"/tmp/h-fr/drawn.ppm", &drawn}, {"/tmp/h-fr/whole.ppm", &whole}}) {
                    FILE* f = fopen(nm, "wb");
                    fprintf(f, "P6 %d %zu 255\n", c.w, v->size() / c.w);
                    for (uint32_t q : *v) {
                        unsigned char b[3] = {(unsigned char)(q >> 16), (unsigned char)(q >> 8),
                                              (unsigned char)q};
                        fwrite(b, 3, 1, f);
                    }
                    fclose(f);
                }
            }
            ASSERT_EQ(differing, 0)
                << "after pass " << pass << ", first at " << first % c.w << "," << first / c.w;
        }
    }
}

// The view in the window is the picture the game composes, enlarged sharply: at 2x each view
// pixel is a square of four; filling a 1400 x 750 window beside the strip, each window pixel is
// the sharp step's; red and blue where they belong. The top half of the view holds no overlay.
TEST(Frame, TheViewIsThePictureEnlargedSharply) {
    struct Case {
        int w, h;
        bool fit;
    };
    for (const Case c : {Case{1800, 1300, false}, Case{1400, 750, true}}) {
        Options o;
        o.fit = c.fit;
        Shell shell(o);
        ASSERT_TRUE(shell.open());
        shell.startUp(1);
        SDL_SetWindowSize(shell.window(), c.w, c.h);
        pushClick(windowX(shell, 400), windowY(shell, 100), SDL_BUTTON_LEFT);
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(shell.runPass());
        }
        const ViewRect place = shell.viewPlace();
        std::vector<Colour> view(static_cast<size_t>(kViewPixelsW) * kViewPixelsH);
        composeView(shell.game(), view.data());
        SharpScale sharp;
        sharp.setSize(place.w, place.h);
        std::vector<uint32_t> want(static_cast<size_t>(place.w) * place.h);
        sharp.scale(view.data(), {0, 0, place.w, place.h}, want.data(), place.w * 4,
                    PixelOrder::redHigh);
        const std::vector<uint32_t> got = windowPixels(shell);
        int w = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(shell.window()), &w, nullptr);
        int differing = 0;
        for (int y = 0; y < place.h / 2; ++y) {
            for (int x = 0; x < place.w; ++x) {
                differing += got[static_cast<size_t>(place.y + y) * w + place.x + x] !=
                             want[static_cast<size_t>(y) * place.w + x];
            }
        }
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h;
        if (!c.fit) {
            // A whole factor: the window pixel is the view pixel itself, red in the low byte.
            const Colour v = view[static_cast<size_t>(50) * kViewPixelsW + 300];
            const uint32_t p = got[static_cast<size_t>(place.y + 101) * w + place.x + 601];
            EXPECT_EQ(p & 0xFF0000u, static_cast<uint32_t>(v & 0xFF) << 16);
            EXPECT_EQ(p & 0xFFu, static_cast<uint32_t>(v >> 16 & 0xFF));
        }
    }
}

} // namespace
} // namespace wh::front
