// The browser build's PNG codec where it differs from libpng's way: stb_image inflates without a
// bound, so the codec inflates once within the picture's size first; a small file that inflates
// to far more is refused before stb sees it, while a little extra, as some programs write, reads.
#include "png/png.hpp"

#include "pngbytes.hpp"

#include <gtest/gtest.h>

namespace wh::png {
namespace {

using testing::Bytes;
using testing::chunk;
using testing::deflated;
using testing::file;
using testing::header;

// A 4 x 2 grey picture whose pixels inflate to `raw` bytes: its two rows, then zeros.
Bytes greyWithRaw(size_t raw) {
    Bytes rows = {0, 10, 20, 30, 40, 0, 50, 60, 70, 80};
    rows.resize(raw, 0);
    return file({header(4, 2, 8, 0), chunk("IDAT", deflated(rows)), chunk("IEND", {})});
}

TEST(StbCodec, InflatingFarPastThePictureIsRefusedAndALittleExtraReads) {
    const Bytes bomb = greyWithRaw(size_t{16} << 20); // 16 MB of pixels for a picture of 8
    ASSERT_LT(bomb.size(), size_t{1} << 20);
    const Decoded refused = decode(bomb);
    EXPECT_NE(refused.error.find("deflate stream of the picture's size"), std::string::npos)
        << refused.error;
    EXPECT_TRUE(refused.picture.pixels.empty());

    const Decoded extra = decode(greyWithRaw(12)); // two bytes past the rows
    ASSERT_EQ(extra.error, "");
    EXPECT_EQ(extra.picture.pixels[4], 50 + 256 * 50 + 65536 * 50); // the second row begins

    const Decoded shortRows = decode(greyWithRaw(7));
    EXPECT_NE(shortRows.error.find("end early: 7 of 10 bytes"), std::string::npos)
        << shortRows.error;
}

} // namespace
} // namespace wh::png
