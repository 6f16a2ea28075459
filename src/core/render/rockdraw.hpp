// The looks of the rock types: one drawing per type that has a look, and the erasings that paint
// the same shapes over again. world/rocktypes.cpp names which type wears which.
#pragma once

#include "app/playfield.hpp"
#include "app/rng.hpp"
#include "world/rock.hpp"

namespace wh {

// A drawing paints rock r onto the playfield in one to ten dots and lines, leaving the pen width
// at the last value set. It writes nothing else, though the random looks move the generator on.
void drawGas(Playfield& pf, Rng& rng, const Rock& r);
void drawLiquid(Playfield& pf, Rng& rng, const Rock& r);
void drawSolid(Playfield& pf, Rng& rng, const Rock& r);
void drawFire(Playfield& pf, Rng& rng, const Rock& r);
void drawPlasma(Playfield& pf, Rng& rng, const Rock& r);
void drawAlive(Playfield& pf, Rng& rng, const Rock& r);
void drawIce(Playfield& pf, Rng& rng, const Rock& r);
void drawBullet(Playfield& pf, Rng& rng, const Rock& r);
void drawBomb(Playfield& pf, Rng& rng, const Rock& r);
void drawBigbomb(Playfield& pf, Rng& rng, const Rock& r);
void drawBulletbomb(Playfield& pf, Rng& rng, const Rock& r);
void drawMissle(Playfield& pf, Rng& rng, const Rock& r);
void drawMultibomb(Playfield& pf, Rng& rng, const Rock& r);
void drawNuke(Playfield& pf, Rng& rng, const Rock& r);
void drawTimebomb(Playfield& pf, Rng& rng, const Rock& r);
void drawProxbomb(Playfield& pf, Rng& rng, const Rock& r);
void drawHomer(Playfield& pf, Rng& rng, const Rock& r);
// A skeet or a plane by the enemy's subtype; an enemy of any other subtype is invisible.
void drawEnemy(Playfield& pf, Rng& rng, const Rock& r);
// Type code 22 has no name of its own (as an enemy's subtype it is the plane); as a type it
// moves by its displacement alone and looks like a bare white streak.
void drawType22(Playfield& pf, Rng& rng, const Rock& r);
void drawBoulder(Playfield& pf, Rng& rng, const Rock& r);
void drawComet(Playfield& pf, Rng& rng, const Rock& r);

// An erasing paints a drawing's shapes and pen widths again in open air, so that with the fields
// unchanged since drawing it covers exactly the pixels drawing painted, terrain and other rocks
// under it included. Erasings draw no random numbers. They go by shape, each shared by every
// look drawn in that shape.
void eraseDot(Playfield& pf, const Rock& r);        // a common dot at the rock
void eraseBigDot(Playfield& pf, const Rock& r);     // the bigbomb's dot
void eraseBoulder(Playfield& pf, const Rock& r);    // a disc count pixels across
void eraseStreak(Playfield& pf, const Rock& r);     // a common streak back along the last step
void eraseFineStreak(Playfield& pf, const Rock& r); // the bullet's trace
void eraseIce(Playfield& pf, const Rock& r);        // leaves the ice colour behind as terrain
void eraseMissle(Playfield& pf, const Rock& r);
void eraseTimebomb(Playfield& pf, const Rock& r);
void eraseEnemy(Playfield& pf, const Rock& r);
void eraseComet(Playfield& pf, const Rock& r);

} // namespace wh
