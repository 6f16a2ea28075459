// The picture's enlargement to its place and the view's changes, with no window: whole factors
// give every picture pixel a square block; between them the place is the picture enlarged by the
// sharp factor, nearest pixel, then shrunk bilinearly, as worked out here independently; a part
// worked out alone is that part of the whole; a change reaches no place pixel outside the reach
// told for it; the view kept is the one the game composes, and its changed tiles cover every
// changed pixel and nothing else.
#include "front/sharpscale.hpp"
#include "frontkit/viewchanges.hpp"

#include "app/playfield.hpp"
#include "app/view.hpp"
#include "app/window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace wh::front {
namespace {

using frontkit::ViewChanges;

constexpr int kW = kViewPixelsW;
constexpr int kH = kViewPixelsH;

// A picture with edges everywhere: blocks of colour and single odd pixels.
std::vector<Colour> testPicture(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Colour> p(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int r = (x / 7 * 37 + y / 5 * 11) & 255;
            const int g = (x * 3 + y / 3 * 29) & 255;
            const int b = (x / 13 * 53 ^ y / 2 * 17) & 255;
            p[static_cast<size_t>(y) * kW + x] = RGB(r, g, b);
        }
    }
    for (int k = 0; k < 2000; ++k) {
        p[rng() % p.size()] = static_cast<Colour>(rng() & 0xFFFFFF);
    }
    return p;
}

std::vector<uint32_t> scaleAll(const SharpScale& s, const std::vector<Colour>& picture,
                               PixelOrder order = PixelOrder::asPicture) {
    std::vector<uint32_t> out(static_cast<size_t>(s.width()) * s.height());
    s.scale(picture.data(), {0, 0, s.width(), s.height()}, out.data(), s.width() * 4, order);
    return out;
}

int channel(uint32_t p, int c) {
    return static_cast<int>((p >> (8 * c)) & 0xFF);
}

// The look the window always had, worked out the slow way: the picture enlarged by the sharp
// factor, nearest pixel, then sampled bilinearly at each place pixel's centre.
double reference(const std::vector<Colour>& picture, int w, int h, int ox, int oy, int c) {
    const int k = sharpFactor({0, 0, w, h}, 0, 0);
    const double u = (ox + 0.5) * k * kW / w - 0.5;
    const double v = (oy + 0.5) * k * kH / h - 0.5;
    const auto at = [&](double i, int size) {
        return std::clamp(static_cast<int>(i), 0, size * k - 1) / k;
    };
    const double u0 = std::max(0.0, std::floor(u));
    const double v0 = std::max(0.0, std::floor(v));
    const double fu = std::max(0.0, u - u0);
    const double fv = std::max(0.0, v - v0);
    const auto pixel = [&](double i, double j) {
        return channel(
            static_cast<uint32_t>(picture[static_cast<size_t>(at(j, kH)) * kW + at(i, kW)]), c);
    };
    const double top = pixel(u0, v0) * (1 - fu) + pixel(u0 + 1, v0) * fu;
    const double bottom = pixel(u0, v0 + 1) * (1 - fu) + pixel(u0 + 1, v0 + 1) * fu;
    return top * (1 - fv) + bottom * fv;
}

TEST(SharpScale, WholeFactorsGiveEveryPixelASquareBlock) {
    const std::vector<Colour> picture = testPicture(1);
    for (const int k : {1, 2, 3}) {
        SharpScale s;
        s.setSize(kW * k, kH * k);
        const std::vector<uint32_t> out = scaleAll(s, picture);
        int wrong = 0;
        for (int y = 0; y < kH * k; ++y) {
            for (int x = 0; x < kW * k; ++x) {
                const auto want =
                    static_cast<uint32_t>(picture[static_cast<size_t>(y / k) * kW + x / k]) |
                    0xFF000000u;
                wrong += out[static_cast<size_t>(y) * kW * k + x] != want;
            }
        }
        EXPECT_EQ(wrong, 0) << "factor " << k;
    }
}

TEST(SharpScale, BetweenFactorsItIsTheSharpEnlargementShrunkSmoothly) {
    const std::vector<Colour> picture = testPicture(2);
    struct Case {
        int w, h;
    };
    // Full HD filled (enlarged by 2), a window between factors, one a pixel past 2 (by 3), 4K
    // (by 4, shrunk from 3200), and a window smaller than the picture (one smooth step down).
    for (const Case c :
         {Case{1440, 1080}, Case{933, 700}, Case{1601, 1201}, Case{2880, 2160}, Case{533, 400}}) {
        SharpScale s;
        s.setSize(c.w, c.h);
        const std::vector<uint32_t> out = scaleAll(s, picture);
        int off = 0;
        int crisp = 0;
        for (int y = 0; y < c.h; y += 3) {
            for (int x = 0; x < c.w; x += 2) {
                const uint32_t got = out[static_cast<size_t>(y) * c.w + x];
                ASSERT_EQ(got >> 24, 0xFFu);
                bool same = true;
                for (int ch = 0; ch < 3; ++ch) {
                    const double want = reference(picture, c.w, c.h, x, y, ch);
                    // Weights of 1/256 and a rounding per step: within a level and a half.
                    off += std::abs(channel(got, ch) - want) > 1.5;
                    same = same && std::abs(channel(got, ch) - want) < 0.01;
                }
                crisp += same;
            }
        }
        EXPECT_EQ(off, 0) << c.w << "x" << c.h;
        EXPECT_GT(crisp, 0) << c.w << "x" << c.h;
    }
}

TEST(SharpScale, RedHighOrderSwapsRedAndBlue) {
    std::vector<Colour> picture(static_cast<size_t>(kW) * kH, RGB(10, 20, 30));
    SharpScale s;
    s.setSize(1440, 1080);
    const std::vector<uint32_t> out = scaleAll(s, picture, PixelOrder::redHigh);
    EXPECT_EQ(out[12345], 0xFF0A141Eu);
    const std::vector<uint32_t> same = scaleAll(s, picture, PixelOrder::asPicture);
    EXPECT_EQ(same[12345], 0xFF1E140Au);
}

// A part worked out on its own is that part of the whole place, wherever it starts (a row that
// reads as the one above it is copied from it, never from above the part).
TEST(SharpScale, APartIsThatPartOfTheWhole) {
    const std::vector<Colour> picture = testPicture(3);
    std::mt19937 rng(3);
    for (const auto& [w, h] : {std::pair{1440, 1080}, std::pair{1600, 1200}, {933, 700}}) {
        SharpScale s;
        s.setSize(w, h);
        const std::vector<uint32_t> whole = scaleAll(s, picture);
        for (int k = 0; k < 40; ++k) {
            const int x = static_cast<int>(rng() % static_cast<unsigned>(w));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(h));
            const ViewRect part{x, y, 1 + static_cast<int>(rng() % static_cast<unsigned>(w - x)),
                                1 + static_cast<int>(rng() % static_cast<unsigned>(h - y))};
            std::vector<uint32_t> out(static_cast<size_t>(part.w) * part.h);
            s.scale(picture.data(), part, out.data(), part.w * 4, PixelOrder::asPicture);
            int wrong = 0;
            for (int j = 0; j < part.h; ++j) {
                for (int i = 0; i < part.w; ++i) {
                    wrong += out[static_cast<size_t>(j) * part.w + i] !=
                             whole[static_cast<size_t>(part.y + j) * w + part.x + i];
                }
            }
            ASSERT_EQ(wrong, 0) << w << "x" << h << " part " << part.x << "," << part.y << " "
                                << part.w << "x" << part.h;
        }
    }
}

// Whatever changes inside a rectangle of the picture changes no place pixel outside its reach.
TEST(SharpScale, AChangeReachesNoFurtherThanItsReach) {
    const std::vector<Colour> before = testPicture(4);
    std::mt19937 rng(4);
    for (const auto& [w, h] :
         {std::pair{1440, 1080}, std::pair{800, 600}, {1700, 1275}, {533, 400}}) {
        SharpScale s;
        s.setSize(w, h);
        const std::vector<uint32_t> was = scaleAll(s, before);
        const ViewRect all = s.reach({0, 0, kW, kH});
        EXPECT_EQ(all.x, 0);
        EXPECT_EQ(all.y, 0);
        EXPECT_EQ(all.w, w);
        EXPECT_EQ(all.h, h);
        for (int k = 0; k < 30; ++k) {
            const int x = static_cast<int>(rng() % kW);
            const int y = static_cast<int>(rng() % kH);
            const ViewRect r{x, y, 1 + static_cast<int>(rng() % static_cast<unsigned>(kW - x) % 40),
                             1 + static_cast<int>(rng() % static_cast<unsigned>(kH - y) % 40)};
            std::vector<Colour> after = before;
            for (int j = r.y; j < r.y + r.h; ++j) {
                for (int i = r.x; i < r.x + r.w; ++i) {
                    after[static_cast<size_t>(j) * kW + i] ^= 0x808080;
                }
            }
            const std::vector<uint32_t> now = scaleAll(s, after);
            const ViewRect reach = s.reach(r);
            int outside = 0;
            int inside = 0;
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    if (now[static_cast<size_t>(j) * w + i] ==
                        was[static_cast<size_t>(j) * w + i]) {
                        continue;
                    }
                    const bool in = i >= reach.x && i < reach.x + reach.w && j >= reach.y &&
                                    j < reach.y + reach.h;
                    (in ? inside : outside)++;
                }
            }
            ASSERT_EQ(outside, 0) << w << "x" << h << " change at " << r.x << "," << r.y;
            if (w >= kW) {
                ASSERT_GT(inside, 0) << w << "x" << h; // an enlargement shows every pixel
            }
        }
    }
}

// A playfield of noise, so that every pixel of the view tells where it came from.
std::unique_ptr<Game> noisyWorld(uint32_t seed) {
    auto g = std::make_unique<Game>();
    std::mt19937 rng(seed);
    for (int y = 0; y < kPlayfieldPixelsH; ++y) {
        for (int x = 0; x < kPlayfieldPixelsW; ++x) {
            g->picground.PSet(x * kTwipsPerPixel, y * kTwipsPerPixel,
                              static_cast<Colour>(rng() & 0xFFFFFF));
        }
    }
    return g;
}

std::vector<Colour> composed(const Game& g) {
    std::vector<Colour> v(static_cast<size_t>(kW) * kH);
    composeView(g, v.data());
    return v;
}

// Wherever the camera stands, on the playfield, past any of its edges or far off it, in whole
// pixels or between them, the view kept is the view the game composes.
TEST(ViewChanges, TheViewIsWhatTheGameComposesWhereverTheCameraStands) {
    const std::unique_ptr<Game> g = noisyWorld(7);
    ViewChanges changes;
    const float px = kTwipsPerPixel;
    const std::pair<float, float> placements[] = {
        {0, 0},
        {-1000 * px, 0},
        {300 * px, 100 * px},                       // the background above and left
        {-(kPlayfieldPixelsW - 800) * px, -px},     // the right edge just reached
        {-(kPlayfieldPixelsW - 100) * px, 50 * px}, // past the right edge, below the top
        {-7.5f, -22.5f},                            // between pixels
        {-2000 * px + 3, -30 * px},                 // the bottom rows past the playfield
        {1e6f, 1e6f},                               // nowhere near it
        {0, 0},                                     // and back
    };
    for (const auto& [left, top] : placements) {
        g->picground.Left = left;
        g->picground.Top = top;
        changes.update(*g);
        const std::vector<Colour> want = composed(*g);
        ASSERT_EQ(std::memcmp(changes.view(), want.data(), want.size() * sizeof(Colour)), 0)
            << "at " << left << ", " << top;
    }
}

// Random drawing on the playfield and a camera that moves now and then: every changed view pixel
// lies in exactly one rectangle, every tile of a rectangle changed, and nothing is told when
// nothing changed. The first update tells all of the view.
TEST(ViewChanges, ChangedTilesCoverEveryChangeAndNoStillTile) {
    const std::unique_ptr<Game> g = noisyWorld(8);
    g->picground.Left = -400 * static_cast<float>(kTwipsPerPixel);
    ViewChanges changes;
    const std::vector<ViewRect> first = changes.update(*g);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].w, kW);
    EXPECT_EQ(first[0].h, kH);
    EXPECT_TRUE(changes.update(*g).empty());
    std::mt19937 rng(8);
    for (int round = 0; round < 60; ++round) {
        const std::vector<Colour> before(changes.view(),
                                         changes.view() + static_cast<size_t>(kW) * kH);
        if (round % 10 == 9) {
            g->picground.Left -= static_cast<float>(rng() % 3) * kTwipsPerPixel;
        }
        const int edits = 1 + static_cast<int>(rng() % 12);
        for (int e = 0; e < edits; ++e) {
            // Corners of the view now and then, else anywhere in it; dots and lines.
            int x = static_cast<int>(rng() % kW);
            int y = static_cast<int>(rng() % kH);
            if (e == 0 && round % 4 == 0) {
                x = round % 8 < 4 ? 0 : kW - 1;
                y = round % 16 < 8 ? 0 : kH - 1;
            }
            const double tx = (x + 0.5) * kTwipsPerPixel - g->picground.Left;
            const double ty = (y + 0.5) * kTwipsPerPixel - g->picground.Top;
            const auto colour = static_cast<Colour>(rng() & 0xFFFFFF);
            if (e % 3 == 0) {
                g->picground.Line(tx, ty, tx + static_cast<double>(rng() % 300) * kTwipsPerPixel,
                                  ty, colour);
            } else {
                g->picground.PSet(tx, ty, colour);
            }
        }
        const std::vector<ViewRect> rects = changes.update(*g);
        const std::vector<Colour> want = composed(*g);
        ASSERT_EQ(std::memcmp(changes.view(), want.data(), want.size() * sizeof(Colour)), 0);
        std::vector<uint8_t> covered(want.size(), 0);
        for (const ViewRect& r : rects) {
            ASSERT_EQ(r.x % ViewChanges::kTileW, 0);
            ASSERT_EQ(r.y % ViewChanges::kTileH, 0);
            ASSERT_LE(r.x + r.w, kW);
            ASSERT_LE(r.y + r.h, kH);
            for (int y = r.y; y < r.y + r.h; ++y) {
                for (int x = r.x; x < r.x + r.w; ++x) {
                    ASSERT_EQ(covered[static_cast<size_t>(y) * kW + x], 0) << "overlap";
                    covered[static_cast<size_t>(y) * kW + x] = 1;
                }
            }
            for (int ty = r.y; ty < r.y + r.h; ty += ViewChanges::kTileH) {
                for (int tx = r.x; tx < r.x + r.w; tx += ViewChanges::kTileW) {
                    bool any = false;
                    for (int y = ty; y < ty + ViewChanges::kTileH; ++y) {
                        for (int x = tx; x < tx + ViewChanges::kTileW; ++x) {
                            const size_t i = static_cast<size_t>(y) * kW + x;
                            any = any || want[i] != before[i];
                        }
                    }
                    ASSERT_TRUE(any) << "a still tile at " << tx << "," << ty;
                }
            }
        }
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_TRUE(want[i] == before[i] || covered[i]) << "missed " << i % kW << "," << i / kW;
        }
        ASSERT_TRUE(changes.update(*g).empty());
    }
}

} // namespace
} // namespace wh::front
