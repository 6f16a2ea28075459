// The playfield surface `picground`: the persistent picture every rock and the vehicle draw
// into and read back. One pixel holds one colour value; coordinates arrive in twips.
#pragma once

#include "app/colour.hpp"
#include "app/deferredpaint.hpp"
#include "app/shape.hpp"
#include "app/surface.hpp"
#include "app/surfacesize.hpp"

#include <cstdint>
#include <vector>

namespace wh {

inline constexpr int32_t kPlayfieldWidthTwips = kPlayfieldPixelsW * kTwipsPerPixel;  // 64005
inline constexpr int32_t kPlayfieldHeightTwips = kPlayfieldPixelsH * kTwipsPerPixel; // 9015

inline constexpr int16_t kDrawModeCopyPen = 13;   // the pen colour replaces each pixel
inline constexpr int16_t kDrawModeMaskNotPen = 3; // each pixel becomes pixel AND NOT pen
inline constexpr int16_t kMaxPenWidth = 32767;
// How far from 0 the playfield's Left and Top can lie, in twips. The camera moves the playfield
// by the vehicle's speed (16-bit) only while the vehicle's end (x 32-bit, y 16-bit) lies past a
// share of the window, so play keeps both within 2^31 + 2^15 of 0; a save beyond is damaged.
inline constexpr float kMaxPlacementTwips = 4294967296.0f; // 2^32

// Pixel column or row holding a twip coordinate: floor(twips / 15), negatives included.
int64_t twipsToPixel(double twips);

class Playfield {
public:
    Playfield();

    // Colour of the pixel under (x, y) twips, or -1 off the surface.
    Colour Point(double x, double y) const;
    // A dot: one pixel at pen width 1, otherwise a filled disc DrawWidth pixels across.
    void PSet(double x, double y, Colour colour);
    // A segment DrawWidth pixels thick with round ends; both end points are painted.
    void Line(double x1, double y1, double x2, double y2, Colour colour);
    // Removes everything drawn: the backdrop again, black beyond it.
    void Cls();

    void setBackdrop(Backdrop backdrop) { backdrop_ = backdrop; }

    // Pen width in pixels, 1 to 32767; a wider or narrower request is clamped.
    void setDrawWidth(int32_t width);
    int16_t drawWidth() const { return drawWidth_; }
    int16_t drawMode = kDrawModeCopyPen; // 13 or 3

    // Position of the playfield in the window's client area, twips, within kMaxPlacementTwips
    // of 0.
    float Left = 0;
    float Top = 0;
    static constexpr int32_t Width = kPlayfieldWidthTwips;
    static constexpr int32_t Height = kPlayfieldHeightTwips;

    // The surface as immediate painting would have left it.
    const Colour* row(int y) const {
        settle();
        return surface_.row(y);
    }
    const std::vector<Colour>& pixels() const {
        settle();
        return surface_.pixels();
    }
    // Counts drawing calls, so a viewer can tell that nothing has changed since it last looked.
    uint64_t revision() const { return revision_; }

    // Big shapes are held back and painted when something needs the pixels, each pixel once (on
    // by default); a read, the pixels or the end of a pass see exactly what painting each shape
    // at once would have left. Off paints every shape as it comes, for comparisons.
    void setDeferredPainting(bool on);
    // Paints whatever is held back.
    void settle() const;

    // The surface as a frame coded against `level`, sharing every tile not written since the
    // surface was last kept or recalled (see app/surface.hpp).
    std::shared_ptr<const SurfaceFrame> keep(const SurfaceLevel& level) const;
    // The frame's pixels from now on; anything held back is dropped, as it belonged to the
    // surface replaced. Only the tiles that differ are written.
    void recall(std::shared_ptr<const SurfaceFrame> frame);
    // The two playfields trade surfaces (their pixels and drawing counts, nothing else),
    // dropping what either held back: a world read aside takes the pixels of the one it
    // replaces, whose frame it recalls.
    void swapSurface(Playfield& other);

private:
    void paint(const Shape& shape, Colour colour);
    void paintNow(const Shape& shape, Colour colour);
    void fillSpan(int64_t y, int64_t x0, int64_t x1, Colour colour);

    // What is held back is a cache of paint: reading the surface paints it, even through const.
    // Keeping it as a frame changes no pixel, only what it remembers of the frame before.
    mutable Surface surface_;
    mutable DeferredPaint deferred_;
    bool deferring_ = true;
    Backdrop backdrop_;
    int16_t drawWidth_ = 1;
    uint64_t revision_ = 0;
};

} // namespace wh
