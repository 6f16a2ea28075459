// Placement of the view by whole factors or filling the window, and the way back from window
// pixels to view pixels. Integer arithmetic with floor division, so the pixels left and above the
// view map below zero.
#include "front/viewfit.hpp"

#include "app/window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wh::front {

namespace {

// The share of the usable display area the opening window may take, as a fraction, so the
// window's frame and a little of the desktop still show around it.
constexpr int kComfortNumerator = 9;
constexpr int kComfortDenominator = 10;

// Division rounding toward minus infinity, where C++'s / truncates toward zero. Example:
// floorDiv(-1, 800) has q 0, a nonzero remainder and signs that differ, so it gives -1; the pixel
// just left of the view then stays outside instead of landing on view pixel 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

// Example: 1920 x 1080 gives min(1920/800, 1080/600) = min(2, 1) = 1. Any side under 800 x 600
// gives 0, and callers read that as too small for whole factors.
int wholeFactorFitting(int areaW, int areaH) {
    if (areaW <= 0 || areaH <= 0) {
        return 0;
    }
    return std::min(areaW / kViewPixelsW, areaH / kViewPixelsH);
}

ViewRect fitView(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0) {
        return {};
    }
    ViewRect r;
    // Compares the window's shape with 800:600 by cross-multiplying in 64 bits, with no floats.
    // Example: 1000 x 1000 gives 600000 <= 800000, so the width decides and the view is 1000 x 750
    // at y 125.
    if (static_cast<int64_t>(windowW) * kViewPixelsH <=
        static_cast<int64_t>(windowH) * kViewPixelsW) {
        // Narrower than the view's shape: the width decides.
        r.w = windowW;
        // The floor of 1 keeps a sliver of a window from getting a zero-height view, which
        // viewPixelAt would treat as no view at all.
        r.h = std::max(
            1, static_cast<int>(static_cast<int64_t>(windowW) * kViewPixelsH / kViewPixelsW));
    } else {
        r.h = windowH;
        r.w = std::max(
            1, static_cast<int>(static_cast<int64_t>(windowH) * kViewPixelsW / kViewPixelsH));
    }
    r.x = (windowW - r.w) / 2;
    r.y = (windowH - r.h) / 2;
    return r;
}

ViewRect placeView(int windowW, int windowH, int maxFactor) {
    // Example: 1920 x 1200 fits factor 2, and maxFactor 1 holds it to 1, giving 800 x 600 at (560,
    // 300). A window under factor 1 ignores maxFactor and gets the shrunk fitView.
    int factor = wholeFactorFitting(windowW, windowH);
    if (factor < 1) {
        return fitView(windowW, windowH);
    }
    if (maxFactor > 0) {
        factor = std::min(factor, maxFactor);
    }
    ViewRect r;
    r.w = kViewPixelsW * factor;
    r.h = kViewPixelsH * factor;
    r.x = (windowW - r.w) / 2;
    r.y = (windowH - r.h) / 2;
    return r;
}

ViewRect placeView(int windowW, int windowH, Scaling scaling, int maxFactor) {
    return scaling == Scaling::fit ? fitView(windowW, windowH)
                                   : placeView(windowW, windowH, maxFactor);
}

bool isWholeFactor(const ViewRect& place) {
    // The factor comes from the width alone, so both sides are checked against it. A fitted 1000 x
    // 750 gives factor 1, but 800 != 1000, so it is false.
    const int factor = place.w / kViewPixelsW;
    return factor >= 1 && place.w == kViewPixelsW * factor && place.h == kViewPixelsH * factor;
}

int sharpFactor(const ViewRect& place, int maxTextureW, int maxTextureH) {
    // Ceiling divisions, so the frame is at least the place's size each way. Example: 1000 x 750
    // gives 2 and 2, a 1600 x 1200 frame that is then shrunk to the place.
    int factor = std::max({1, (place.w + kViewPixelsW - 1) / kViewPixelsW,
                           (place.h + kViewPixelsH - 1) / kViewPixelsH});
    factor = std::min(factor, kMaxSharpFactor);
    // Steps down while the frame is over the texture limit, but stops at 1 even if 800 x 600 is
    // itself over it. For example, maxTextureW 1024 takes factor 2 down to 1.
    while (factor > 1 && ((maxTextureW > 0 && kViewPixelsW * factor > maxTextureW) ||
                          (maxTextureH > 0 && kViewPixelsH * factor > maxTextureH))) {
        --factor;
    }
    return factor;
}

ViewPixel viewPixelAt(const ViewRect& place, int px, int py) {
    if (place.w <= 0 || place.h <= 0) {
        return {};
    }
    ViewPixel v;
    // Scales the offset from the place's corner by 800 / place.w. Example: a place at x 0 that is
    // 1600 wide, with px 3, gives 2400 / 1600 = 1.5, floored to 1.
    v.x = static_cast<int>(floorDiv(static_cast<int64_t>(px - place.x) * kViewPixelsW, place.w));
    v.y = static_cast<int>(floorDiv(static_cast<int64_t>(py - place.y) * kViewPixelsH, place.h));
    v.inside = v.x >= 0 && v.y >= 0 && v.x < kViewPixelsW && v.y < kViewPixelsH;
    return v;
}

void viewPositionAt(const ViewRect& place, float px, float py, float& vx, float& vy) {
    if (place.w <= 0 || place.h <= 0) {
        // -1 lies left of and above the view, so a caller's range test finds the pointer outside.
        vx = -1;
        vy = -1;
        return;
    }
    vx = (px - static_cast<float>(place.x)) * static_cast<float>(kViewPixelsW) /
         static_cast<float>(place.w);
    vy = (py - static_cast<float>(place.y)) * static_cast<float>(kViewPixelsH) /
         static_cast<float>(place.h);
}

int openingFactor(int usableW, int usableH, int requested) {
    // A request is clamped to what the area holds, and never goes below 1. Example: 3 on 1920 x
    // 1050 gives min(3, max(1, 1)) = 1.
    if (requested > 0) {
        return std::min(requested, std::max(1, wholeFactorFitting(usableW, usableH)));
    }
    // Nine tenths each way, with negative sizes counted as 0. Example: 2560 x 1400 leaves 2304 x
    // 1260, which is factor 2; 1920 x 1050 leaves 1728 x 945, which is factor 1.
    const int64_t roomW =
        static_cast<int64_t>(std::max(usableW, 0)) * kComfortNumerator / kComfortDenominator;
    const int64_t roomH =
        static_cast<int64_t>(std::max(usableH, 0)) * kComfortNumerator / kComfortDenominator;
    return std::max(1, wholeFactorFitting(static_cast<int>(roomW), static_cast<int>(roomH)));
}

WindowSize openingSize(int usableW, int usableH, int requested) {
    // Only a known area below 800 x 600 takes the fitted size; 640 x 480, for example, stays 640 x
    // 480. An area of 0 or less falls through to factor 1 and 800 x 600.
    if (usableW > 0 && usableH > 0 && wholeFactorFitting(usableW, usableH) == 0) {
        const ViewRect fitted = fitView(usableW, usableH);
        return {fitted.w, fitted.h};
    }
    const int factor = openingFactor(usableW, usableH, requested);
    return {kViewPixelsW * factor, kViewPixelsH * factor};
}

namespace {

int scaled(int windowPixels, float pixelRatio) {
    // Ratios under 1 count as 1, and the product is rounded. For example, the 200-pixel strip at
    // ratio 1.5 is 300 output pixels.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(windowPixels) *
                                                    std::max(pixelRatio, 1.0f))));
}

} // namespace

WindowLayout layOutWindow(int windowW, int windowH, Scaling scaling, int maxFactor,
                          float pixelRatio) {
    WindowLayout out;
    if (windowW <= 0 || windowH <= 0) {
        return out;
    }
    out.window = {windowW, windowH};
    out.unit = std::max(pixelRatio, 1.0f);
    const int stripW = std::min(scaled(kPaletteStripW, pixelRatio), windowW);
    const ViewRect alone = placeView(windowW, windowH, scaling, maxFactor);
    const ViewRect rest = placeView(windowW - stripW, windowH, scaling, maxFactor);
    out.palette = {0, 0, stripW, windowH};
    // Docks only when the strip leaves room for an equal view. Example, whole: 1920 x 1200 gives
    // 1600 x 1200 both ways, so the view docks at x 60 + 200 = 260. At 1600 x 1200 the rest is
    // 1400 wide and only factor 1 fits, so the palette becomes a drawer.
    if (rest.w > 0 && rest.w >= alone.w && rest.h >= alone.h) {
        // The strip costs the view nothing: it docks, and the view is centred in the rest.
        out.docked = true;
        out.view = rest;
        out.view.x += stripW;
        return out;
    }
    out.view = alone;
    const int tabH = std::min(scaled(kDrawerTabH, pixelRatio), windowH);
    // The tab is centred on the view's height and clamped to the window's top; drawerTab replaces
    // its x.
    out.tab = {0, std::max(0, alone.y + (alone.h - tabH) / 2),
               std::min(scaled(kDrawerTabW, pixelRatio), windowW), tabH};
    return out;
}

ViewRect drawerTab(const WindowLayout& layout, int drawerRight) {
    ViewRect tab = layout.tab;
    tab.x = drawerRight;
    return tab;
}

WindowSize openingWindowSize(int usableW, int usableH, int requested) {
    WindowSize size = openingSize(usableW, usableH, requested);
    // A usable width of 0 or less always gets the strip. Example: 1920 x 1080 opens the view at
    // 800 x 600, and 1000 <= 1920, so the window is 1000 x 600.
    if (usableW <= 0 || size.w + kPaletteStripW <= usableW) {
        size.w += kPaletteStripW;
    }
    return size;
}

std::string scaleRefusal(int requested, int usableW, int usableH) {
    const WindowSize size = openingSize(usableW, usableH, requested);
    // Judged by the width opened against the width asked for. Example: --scale 3 on 1920 x 1080
    // opens 800 wide, not 2400, so the line ends "opening at 1x". --scale 1 on 640 x 480 ends
    // "opening at 640 x 480".
    if (requested <= 0 || size.w == kViewPixelsW * requested) {
        return {};
    }
    std::string opening = size.w % kViewPixelsW == 0
                              ? std::to_string(size.w / kViewPixelsW) + "x"
                              : std::to_string(size.w) + " x " + std::to_string(size.h);
    return "--scale " + std::to_string(requested) + " does not fit the " + std::to_string(usableW) +
           " x " + std::to_string(usableH) + " desktop; opening at " + opening;
}

} // namespace wh::front
