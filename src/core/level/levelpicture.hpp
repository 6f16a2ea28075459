// The level picture: the whole terrain at the start of play, built into the program from
// assets/level.png and expanded once into colour values.
#pragma once

#include "app/colour.hpp"
#include "app/playfield.hpp"

#include <memory>
#include <vector>

namespace wh {

inline constexpr int kLevelPixelsW = 3200;
inline constexpr int kLevelPixelsH = 600;

// Row by row from the top-left pixel, kLevelPixelsW x kLevelPixelsH colour values. Expanded on
// first use; the same vector for the rest of the run.
const std::vector<Colour>& levelPicture();

// The picture as the playfield's backdrop: setBackdrop, then Cls, puts it at the top-left corner.
Backdrop levelBackdrop();

// A picture of the player's own standing in for the built-in one: at most the playfield's size,
// held at its top-left corner with black beyond, brought back by Cls like the built-in one.
struct OwnLevel {
    int width = 0;              // pixels, 1 to kPlayfieldPixelsW
    int height = 0;             // pixels, 1 to kPlayfieldPixelsH
    std::vector<Colour> pixels; // row by row, width x height colour values

    bool operator==(const OwnLevel&) const = default;
};

// Every copy of a game shares its level picture; nothing ever changes one once it is made.
using OwnLevelPtr = std::shared_ptr<const OwnLevel>;

Backdrop backdropOf(const OwnLevel& level);

} // namespace wh
