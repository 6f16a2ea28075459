// The time machine's costs: taking and restoring a snapshot of a busy world (its size as a
// counter), a save file made and loaded, and one frame of rewinding held down: the pass before,
// rebuilt from the keyframes and the remembered inputs. Budgets: a save or load under 30 ms, a
// rewound frame under 8 ms.
#include "timemachine.hpp"

#include "scenes.hpp"

#include "files/savefile.hpp"
#include "session/session.hpp"
#include "session/snapshot.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <memory>
#include <string>
#include <vector>

namespace wh::bench {

namespace {

constexpr int kBusyRocks = 1000;   // a full table of every kind, as the busiest play has
constexpr int kPlayedPasses = 640; // ten seconds of that table at play before the clock starts
constexpr int kRewoundFrames = 64; // a second of Backspace held, in each timing

struct Played {
    Game game;
    session::Session session{game};
};

// A session over the mixed world, its history kept, played on for a while.
std::unique_ptr<Played> busySession() {
    auto p = std::make_unique<Played>();
    p->game = *mixedWorld(kBusyRocks);
    p->session.keepHistory();
    for (int i = 0; i < kPlayedPasses; ++i) {
        p->session.pass();
    }
    return p;
}

void snapshotTake(benchmark::State& state) {
    const auto p = busySession();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> s = p->session.snapshot();
        bytes = s.size();
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["kilobytes"] = static_cast<double>(bytes) / 1024;
}

void snapshotRestore(benchmark::State& state) {
    const auto p = busySession();
    const std::vector<uint8_t> s = p->session.snapshot();
    for (auto _ : state) {
        p->session.restore(s);
    }
}

// What F5 costs before the file is written: the view's picture and the world in its chunk.
void saveFile(benchmark::State& state) {
    const auto p = busySession();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        const std::vector<uint8_t> file = files::encodeSave(p->session, error);
        bytes = file.size();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        }
    }
    state.counters["kilobytes"] = static_cast<double>(bytes) / 1024;
}

// What loading a save read from disk costs: the PNG read, the world restored, the keyframe taken.
void loadFile(benchmark::State& state) {
    const auto p = busySession();
    std::string error;
    const std::vector<uint8_t> file = files::encodeSave(p->session, error);
    for (auto _ : state) {
        if (const std::string why = files::loadSave(file, p->session); !why.empty()) {
            state.SkipWithError(why.c_str());
        }
    }
}

// Each iteration is one frame of rewinding: the world one pass further back. The session is
// played forward again (untimed) whenever it runs out of past.
void rewoundFrame(benchmark::State& state) {
    auto p = busySession();
    double worst = 0; // seconds, the slowest frame: the one that rebuilds from a keyframe
    for (auto _ : state) {
        if (p->session.passes() <= p->session.rewindLimit() ||
            p->session.passes() + kRewoundFrames < kPlayedPasses) {
            state.PauseTiming();
            p = busySession();
            state.ResumeTiming();
        }
        const auto begin = std::chrono::steady_clock::now();
        p->session.rewindTo(p->session.passes() - 1);
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["worst_ms"] = worst * 1000;
    const session::History* h = p->session.history();
    state.counters["history_MB"] =
        static_cast<double>(h->rewindBytes() + h->undoBytes()) / (1024 * 1024);
}

} // namespace

void registerTimeMachine() {
    benchmark::RegisterBenchmark("snapshot/take", snapshotTake)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("snapshot/restore", snapshotRestore)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save/file", saveFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load/file", loadFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rewind/frame", rewoundFrame)->Unit(benchmark::kMillisecond);
}

} // namespace wh::bench
