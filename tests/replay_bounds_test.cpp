// What a replay or a script may ask of the game: the caps on passes, inputs in a pass and line
// length refuse a file at its line, a replay before it plays and a script before the line runs;
// a large replay plays in memory bounded by its size; a run of works keeps a bounded past.
#include "runner.hpp"

#include "app/statehash.hpp"
#include "session/lines.hpp"
#include "session/player.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace wh::sim {
namespace {

using session::kMaxFilePasses;
using session::kMaxLineBytes;
using session::kMaxPassInputs;
using session::Player;

std::string repeated(const std::string& line, int64_t n) {
    std::string s;
    s.reserve(line.size() * static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        s += line;
    }
    return s;
}

// Each file is refused at the line that goes past a cap, naming the cap.
TEST(ReplayBounds, CapsRefuseAReplayAtItsLineBeforeItPlays) {
    const std::string passes = std::to_string(kMaxFilePasses);
    const std::string inputs = std::to_string(kMaxPassInputs);
    const std::string half = std::to_string(kMaxFilePasses / 2 + 1);
    const int64_t full = kMaxPassInputs + 2; // the seed and work lines before the inputs
    struct Case {
        std::string text;
        std::string error; // empty: played
    };
    const Case cases[] = {
        {"seed 1\npass " + std::to_string(kMaxFilePasses + 1) + "\n",
         "r.sim:2: pass: N must be 0 to " + passes},
        {"seed 1\npass " + passes + "\nwork\n",
         "r.sim:3: a file may run at most " + passes + " passes in all"},
        {"seed 1\npass " + half + "\nseed 2\npass " + half + "\n",
         "r.sim:4: a file may run at most " + passes + " passes in all"},
        {"seed 1\nwork\n" + repeated("keyup 39\n", kMaxPassInputs) + "char 101\n",
         "r.sim:" + std::to_string(full + 1) + ": a pass may hold at most " + inputs},
        {"seed 1\nwork\n" + repeated("clock 7\n", kMaxPassInputs + 1),
         "r.sim:" + std::to_string(full + 1) + ": a pass may hold at most " + inputs},
        // A key stroke is two inputs, its press and its release.
        {"seed 1\nwork\n" + repeated("key 39\n", kMaxPassInputs / 2 + 1),
         "r.sim:" + std::to_string(kMaxPassInputs / 2 + 3) + ": a pass may hold at most " + inputs},
        // Each pass has its own count.
        {"seed 1\nwork\n" + repeated("keyup 39\n", kMaxPassInputs) + "tick\nwork\n" +
             repeated("keyup 39\n", kMaxPassInputs) + "tick\n",
         ""},
        {"seed 1\ntext number " + std::string(kMaxLineBytes, '1') + "\n",
         "r.sim:2: a line may hold at most " + std::to_string(kMaxLineBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        const std::optional<Player> p = Player::read(in, "r.sim", error);
        EXPECT_EQ(p.has_value(), c.error.empty()) << c.error;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

// A script asks for the same: the line past a cap is refused, and nothing of it runs.
TEST(ReplayBounds, CapsRefuseAScriptLineBeforeItRuns) {
    std::ostringstream sink;
    Runner ended(3, sink);
    ASSERT_FALSE(ended.runLine("char 27")); // Esc: passes cost nothing from here on
    EXPECT_FALSE(ended.runLine("pass " + std::to_string(kMaxFilePasses)));
    EXPECT_THROW(ended.runLine("work"), ScriptError);

    Runner busy(3, sink);
    for (int64_t i = 0; i < kMaxPassInputs; ++i) {
        ASSERT_TRUE(busy.runLine("keydown 39"));
    }
    const uint64_t before = stateHash(busy.game());
    try {
        busy.runLine("keyup 39");
        ADD_FAILURE() << "the input past the cap ran";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("a pass may hold at most", 0), 0u) << e.what();
    }
    EXPECT_EQ(stateHash(busy.game()), before);
    EXPECT_TRUE(busy.runLine("work"));
    EXPECT_TRUE(busy.runLine("keyup 39")) << "a new pass counts its inputs afresh";

    // The recording's header makes a file a recording, which only plays: a script holds none.
    Runner script(3, sink);
    EXPECT_THROW(script.runLine(std::string(session::kReplayFormat) + " 1"), ScriptError);
}

// Works without their ticks still end passes for the rewind's past: it stays within its reach,
// and a rewound pass is the world that pass left.
TEST(ReplayBounds, ARunOfWorksKeepsTheRewindsPastBounded) {
    constexpr uint64_t kReach = 64;
    constexpr uint64_t kWorks = 1000;
    constexpr uint64_t kBack = 10;
    Game g;
    session::Session s(g);
    s.keepHistory({.rewindPasses = kReach});
    s.start(5);
    for (uint64_t i = 0; i < kWorks; ++i) {
        s.work();
    }
    const session::History& h = *s.history();
    EXPECT_LE(h.events.size(), kReach + 2 * h.limits.keyframeEvery);
    EXPECT_GE(s.rewindLimit() + kReach, kWorks - h.limits.keyframeEvery);

    Game fresh;
    session::Session straight(fresh);
    straight.start(5);
    for (uint64_t i = 0; i < kWorks - kBack; ++i) {
        straight.work();
    }
    ASSERT_TRUE(s.rewindTo(kWorks - kBack));
    EXPECT_EQ(s.passes(), kWorks - kBack);
    EXPECT_EQ(stateHash(g), stateHash(fresh));
}

// The growth of a process's peak resident memory, read from the kernel.
size_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// What the child reports: how far its peak memory grew, and how the replay played.
struct Played {
    size_t growth = 0;
    uint64_t passes = 0;
    int step = -1;
};

// Plays the replay in `file` as the window does (the session keeping its past for rewinding) in
// a child process, so its peak memory is its own.
Played playInChild(const std::string& file) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        Played out;
        const size_t before = peakResidentBytes();
        {
            std::ifstream in(file, std::ios::binary);
            std::string error;
            std::optional<Player> player = Player::read(in, file, error);
            if (player) {
                const auto g = std::make_unique<Game>();
                session::Session s(*g);
                s.keepHistory();
                Player::Step step = player->begin(s);
                while (step == Player::Step::pass &&
                       (step = player->work(s)) == Player::Step::pass) {
                    step = player->tick(s);
                }
                out.passes = s.passes();
                out.step = static_cast<int>(step);
            }
            out.growth = peakResidentBytes() - before;
        }
        const bool sent = write(pipeEnds[1], &out, sizeof out) == sizeof out;
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    Played got;
    const bool read = ::read(pipeEnds[0], &got, sizeof got) == sizeof got;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? got : Played{};
}

// Tens of megabytes of lines that cost the reader and little of the game, and a thousand passes
// of a thousand inputs each: the replay plays to its end within twice its size, the past the
// session keeps for rewinding and a fixed margin.
TEST(ReplayBounds, ALargeReplayPlaysInMemoryBoundedByItsSize) {
    if (kSanitized) {
        GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
    }
    constexpr int64_t kEmptyPasses = 3000000;
    constexpr int64_t kBusyPasses = 1000;
    constexpr int64_t kInputsEach = 1000;
    constexpr size_t kMargin = size_t{32} << 20;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("wreckhaul-large-" + std::to_string(getpid()));
    {
        std::ofstream out(file, std::ios::binary);
        out << session::kReplayFormat << " 1\nseed 7\n";
        const std::string empty = repeated("pass 0\n", kEmptyPasses / 100);
        for (int i = 0; i < 100; ++i) {
            out << empty;
        }
        const std::string busy = "work\n" + repeated("keyup 39\n", kInputsEach) + "tick\n";
        for (int64_t i = 0; i < kBusyPasses; ++i) {
            out << busy;
        }
    }
    const size_t size = std::filesystem::file_size(file);
    const Played p = playInChild(file.string());
    std::filesystem::remove(file);

    EXPECT_EQ(p.step, static_cast<int>(Player::Step::finished));
    EXPECT_EQ(p.passes, static_cast<uint64_t>(kBusyPasses));
    const session::HistoryLimits limits;
    const size_t bound = 2 * size + limits.rewindBytes + limits.undoBytes + kMargin;
    EXPECT_GT(p.growth, 0u);
    EXPECT_LT(p.growth, bound) << "a replay of " << size << " bytes";
    std::printf("a replay of %zu bytes grew the peak memory by %zu bytes\n", size, p.growth);
}

} // namespace
} // namespace wh::sim
