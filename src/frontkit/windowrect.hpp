// The window's own measures both front ends lay their overlays out in: a rectangle and a size in
// window pixels. Where the view is placed in them is the window's business (front/viewfit.hpp).
#pragma once

namespace wh::frontkit {

// A rectangle in window (or renderer output) pixels.
struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct WindowSize {
    int w = 0;
    int h = 0;
};

} // namespace wh::frontkit
