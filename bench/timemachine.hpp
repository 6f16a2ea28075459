// The time machine's benchmarks: snapshots taken and restored, and frames of rewinding.
#pragma once

namespace wh::bench {

void registerTimeMachine();

} // namespace wh::bench
