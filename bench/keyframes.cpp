// What remembering costs a pass. The scene's course is played from its start again and again,
// by turns through a session that keeps no history, timing the game's own pass, and through one
// keeping history with the game's limits (a keyframe every 8 passes, the remembered events, the
// limits trimmed), as the window and the runner play. Play is exact, so the same pass of the
// course does the same work both ways: the difference, pass by pass, is the time machine's, and
// on the passes that take a keyframe it is the keyframe's. One world plays at a time, as in the
// game, so neither finds the memory the other has just used.
//
// Counters: pass_us (the game's pass), machine_us and machine_pct (the time machine, a pass on
// average, and its share of the game's pass), keyframe_us and keyframe_pct (one keyframe, and
// that spread over the passes between keyframes as a share of the game's pass), history_KB a
// keyframe (what the rewind limit counts at the end of a course, a keyframe's worth).
#include "keyframes.hpp"

#include "app/statehash.hpp"
#include "session/session.hpp"
#include "session/snapshot.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace wh::bench {

namespace {

constexpr double kMicrosPerSecond = 1e6;

// The scene's world and the session playing it.
struct Played {
    Played(const Game& start, bool keep) : game(start) {
        if (keep) {
            session.keepHistory();
        }
    }
    Game game;
    session::Session session{game};
};

double timedPass(session::Session& s) {
    const auto begin = std::chrono::steady_clock::now();
    s.work();
    s.tick();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The scene once, its surface kept once already, so every course starts as play goes on: the
// first keyframe shares the whole surface instead of coding it all.
const Episode& scene(const std::string& name, const std::function<Episode()>& build) {
    static std::map<std::string, Episode> scenes;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto it = scenes.find(name);
    if (it == scenes.end()) {
        Episode e = build();
        if (e.start) {
            session::rememberWorld(*e.start, 0);
        }
        it = scenes.emplace(name, std::move(e)).first;
    }
    return it->second;
}

void timeKeyframes(benchmark::State& state, const Episode& e, int passes) {
    if (!e.error.empty() || !e.start) {
        state.SkipWithError(e.error.empty() ? "the scene could not be built" : e.error.c_str());
        return;
    }
    // Seconds spent on each pass of the course, and how often it was timed, both ways.
    const auto n = static_cast<size_t>(passes);
    std::vector<double> plainSeconds(n, 0.0);
    std::vector<double> keptSeconds(n, 0.0);
    std::vector<int64_t> plainTimed(n, 0);
    std::vector<int64_t> keptTimed(n, 0);
    std::vector<bool> keyframePass(n, false);
    double historyBytes = 0;
    int64_t keptCourses = 0;
    uint64_t plainHash = 0;
    bool keeping = false;
    auto p = std::make_unique<Played>(*e.start, keeping);
    size_t place = 0;
    for (auto _ : state) {
        if (place == n) {
            state.PauseTiming();
            const uint64_t hash = stateHash(p->game);
            if (keeping) {
                const session::History& h = *p->session.history();
                historyBytes += static_cast<double>(h.rewindBytes()) /
                                static_cast<double>(std::max<size_t>(h.keyframes.size(), 1));
                ++keptCourses;
                if (hash != plainHash) {
                    state.SkipWithError("the world kept in history played differently");
                    return;
                }
            } else {
                plainHash = hash;
            }
            keeping = !keeping;
            p = std::make_unique<Played>(*e.start, keeping);
            place = 0;
            state.ResumeTiming();
        }
        const uint64_t lastKeyframe =
            keeping ? p->session.history()->keyframes.back().passes : uint64_t{0};
        const double seconds = timedPass(p->session);
        state.SetIterationTime(seconds);
        if (keeping) {
            keptSeconds[place] += seconds;
            ++keptTimed[place];
            keyframePass[place] = p->session.history()->keyframes.back().passes != lastKeyframe;
        } else {
            plainSeconds[place] += seconds;
            ++plainTimed[place];
        }
        ++place;
    }
    // Passes timed both ways: their means, and the difference.
    double plain = 0;
    double machine = 0;
    double keyframe = 0;
    int both = 0;
    int keyframes = 0;
    for (size_t i = 0; i < n; ++i) {
        if (plainTimed[i] == 0 || keptTimed[i] == 0) {
            continue;
        }
        const double a = plainSeconds[i] / static_cast<double>(plainTimed[i]);
        const double b = keptSeconds[i] / static_cast<double>(keptTimed[i]);
        plain += a;
        machine += b - a;
        ++both;
        if (keyframePass[i]) {
            keyframe += b - a;
            ++keyframes;
        }
    }
    if (both == 0) {
        return;
    }
    const double pass = plain / both * kMicrosPerSecond;
    state.counters["pass_us"] = pass;
    state.counters["machine_us"] = machine / both * kMicrosPerSecond;
    state.counters["machine_pct"] = machine / plain * 100;
    if (keyframes > 0) {
        const double one = keyframe / keyframes * kMicrosPerSecond;
        const auto every = static_cast<double>(session::HistoryLimits{}.keyframeEvery);
        state.counters["keyframe_us"] = one;
        state.counters["keyframe_pct"] = one / every / pass * 100;
    }
    if (keptCourses > 0) {
        state.counters["history_KB"] = historyBytes / static_cast<double>(keptCourses) / 1024;
    }
    for (const auto& [name, value] : e.facts) {
        state.counters[name] = value;
    }
}

} // namespace

void registerKeyframes(const std::string& name, std::function<Episode()> build, int passes) {
    const std::string label = "keyframes/" + name;
    benchmark::RegisterBenchmark(label.c_str(),
                                 [label, build, passes](benchmark::State& state) {
                                     timeKeyframes(state, scene(label, build), passes);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace wh::bench
