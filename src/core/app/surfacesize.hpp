// How big the playfield's surface is, in pixels, and how many twips make a pixel.
#pragma once

namespace wh {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kPlayfieldPixelsW = 4267;
inline constexpr int kPlayfieldPixelsH = 601;

} // namespace wh
