// The view pixel taken to twips on the playfield; the pixel is made a float before it is scaled,
// so no position a pointer can report overflows on the way.
#include "frontkit/playfieldview.hpp"

#include "app/playfield.hpp"

namespace wh::frontkit {

bool overPlayfield(const Game& g, int px, int py) {
    const float x = static_cast<float>(px) * kTwipsPerPixel - g.picground.Left;
    const float y = static_cast<float>(py) * kTwipsPerPixel - g.picground.Top;
    return x >= 0 && y >= 0 && x < static_cast<float>(Playfield::Width) &&
           y < static_cast<float>(Playfield::Height);
}

} // namespace wh::frontkit
