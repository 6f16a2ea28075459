// The benchmark's materials_1000 scene for the browser: built by the bench's own scene code and
// timed pass by pass in the page's engine, so it stands beside the native wreckhaul_bench.
#include "scenes.hpp"

#include "world/rockpass.hpp"

#include <emscripten/emscripten.h>

#include <memory>

namespace {
constexpr int kCoursePasses = 8; // as the native scene: the table as built, and a few passes on
} // namespace

extern "C" {

// The mean milliseconds of a pass over `courses` courses of the scene, each begun from a copy
// of the world as built; the copying is left out of the time.
EMSCRIPTEN_KEEPALIVE double wh_bench_materials_1000(int courses) {
    static const std::unique_ptr<wh::Game> start = wh::bench::materialsWorld(wh::kCrowdLimit);
    auto g = std::make_unique<wh::Game>();
    double total = 0;
    for (int c = 0; c < courses; ++c) {
        *g = *start;
        const double began = emscripten_get_now();
        wh::bench::runPasses(*g, kCoursePasses);
        total += emscripten_get_now() - began;
    }
    return total / (courses * kCoursePasses);
}

// The rocks in the scene's table, to be held against the native scene's.
EMSCRIPTEN_KEEPALIVE int wh_bench_materials_rocks() {
    return wh::bench::materialsWorld(wh::kCrowdLimit)->rocks.rockcount;
}

} // extern "C"
