// Fill speeds: the disc fill against memset, and memset of the whole surface.
#pragma once

#include <benchmark/benchmark.h>

namespace wh::bench {

void fillRate(benchmark::State& state);
// memset of the whole playfield surface (4267 x 601 colour values): the floor for a pass that
// repaints everything once.
void surfaceMemset(benchmark::State& state);

} // namespace wh::bench
