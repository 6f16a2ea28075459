// What a Dear ImGui context drew over the frame at the window's resolution (the palette, the
// overlays), kept from one frame to the next, so that a frame draws it again only where it drew
// something else than the frame before or where what lies beneath it changed.
#pragma once

#include "front/viewfit.hpp"

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace wh::front {

class DrawnLayer {
public:
    // What ImGui::Render just made in the context current now (which owns `data`); changes()
    // then tells where this drawing and the last one differ.
    void take(ImDrawData* data);
    // Where the drawing just taken differs from the one before (output pixels): the places of
    // its pieces that were not drawn so before, and of those before that are not drawn so now;
    // empty when the layer looks as it did.
    const std::vector<ViewRect>& changes() const { return changes_; }
    // A part of the drawing: triangles drawn one over or beside the other (an overlay's box and
    // its text, the palette's strip and all on it), what they draw hashed. The pieces of one
    // drawing never overlap, so drawing it inside one piece's box draws that piece alone.
    struct Piece {
        ViewRect box; // output pixels
        uint64_t print = 0;
        bool operator==(const Piece& o) const {
            return print == o.print && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w &&
                   box.h == o.box.h;
        }
    };
    // The pieces of the drawing just taken.
    const std::vector<Piece>& pieces() const { return pieces_; }
    // Draws what was taken, through the current context's renderer backend, only inside `clip`.
    void render(const ViewRect& clip) const;

private:
    ImDrawData* data_ = nullptr;
    std::vector<Piece> pieces_;
    std::vector<Piece> shown_;
    bool taken_ = false;
    std::vector<ViewRect> changes_;
};

// A layer of the frame over the view, drawn again by its owner (with its own context current)
// inside a part of the window.
class FrameLayer {
public:
    virtual ~FrameLayer() = default;
    virtual const DrawnLayer& drawn() const = 0;
    virtual void render(const ViewRect& clip) = 0;
};

// The rectangle both `a` and `b` cover; w or h 0 when they do not meet.
ViewRect intersection(const ViewRect& a, const ViewRect& b);

} // namespace wh::front
