// Filling and masking a run of pixels in a row: the one store loop every painted span goes through.
#pragma once

#include "app/colour.hpp"

#include <cstdint>

namespace wh {

// n pixels from p take the colour.
void fillPixels(Colour* p, int64_t n, Colour colour);
// n pixels from p keep only the bits of the mask.
void maskPixels(Colour* p, int64_t n, Colour mask);

} // namespace wh
