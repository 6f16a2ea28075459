// wreckhaul-sim: the game without a window, driven by a file or stdin: a test script of inputs
// and test commands, or a recording (its header on the first line), which only plays.
#include "runner.hpp"
#include "verify.hpp"

#include "session/lines.hpp"
#include "session/numbers.hpp"
#include "session/player.hpp"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitError = 2;
constexpr uint64_t kDefaultSeed = 1;

int usageError(const std::string& what) {
    std::cerr << "wreckhaul-sim: " << what << "\n" << wh::sim::usageText();
    return kExitError;
}

// Reads the next line of `in` into `line`, without its line break; false at the end. A line
// longer than any a file may hold is cut at kMaxLineBytes and `tooLong` set.
bool nextLine(std::istream& in, std::vector<char>& buffer, std::string& line, bool& tooLong) {
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.gcount() == 0 && in.eof()) {
        return false;
    }
    tooLong = in.fail() && !in.eof();
    const bool broken = !in.fail() && !in.eof(); // the line break was read, and counted
    line.assign(buffer.data(), static_cast<size_t>(in.gcount()) - (broken ? 1 : 0));
    return true;
}

int fileError(const std::string& name, long lineNumber, const std::string& what) {
    std::cout.flush();
    std::cerr << name << ":" << lineNumber << ": " << what << "\n";
    return kExitError;
}

// A recording only plays, through the Player as the window plays it: anything it may not hold
// refuses it whole before any of it runs. It starts from its own seed line.
int playRecording(std::istream& in, const std::string& name, std::string head) {
    std::string error;
    std::optional<wh::session::Player> player =
        wh::session::Player::read(in, name, error, std::move(head));
    if (!player) {
        std::cerr << error << "\n";
        return kExitError;
    }
    const auto game = std::make_unique<wh::Game>();
    wh::session::Session session(*game);
    if (player->playOut(session) == wh::session::Player::Step::diverged) {
        std::cerr << player->error() << "\n";
        return kExitError;
    }
    return kExitOk;
}

// A test script runs line by line, each line read whole before any of it runs.
int runScript(std::istream& in, const std::string& name, uint64_t seed) {
    wh::sim::Runner runner(seed, std::cout);
    std::vector<char> buffer(wh::session::kMaxLineBytes + 1);
    std::string text;
    bool tooLong = false;
    long lineNumber = 0;
    bool ended = false;
    while (nextLine(in, buffer, text, tooLong)) {
        ++lineNumber;
        if (tooLong) {
            return fileError(name, lineNumber,
                             "a line may hold at most " +
                                 std::to_string(wh::session::kMaxLineBytes) + " bytes");
        }
        if (lineNumber == 1 && wh::session::commandOf(text) == wh::session::kReplayFormat) {
            return playRecording(in, name, text + "\n");
        }
        // A script's checks of the state after the game ended are still compared.
        if (ended && wh::session::commandOf(text) != "checkpoint") {
            continue;
        }
        try {
            ended = !runner.runLine(text);
        } catch (const wh::sim::ScriptError& e) {
            return fileError(name, lineNumber, e.what());
        }
    }
    std::cout.flush();
    if (in.bad()) {
        std::cerr << name << ": cannot be read\n";
        return kExitError;
    }
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    uint64_t seed = kDefaultSeed;
    std::string script;
    bool haveScript = false;
    bool verify = false;
    wh::session::ProofLimits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--verify") {
            verify = true;
            continue;
        }
        if (arg == "--max-passes") {
            if (i + 1 >= argc) {
                return usageError("--max-passes needs a value");
            }
            int64_t n = 0;
            if (std::string err = wh::session::readInteger("--max-passes", argv[++i], 1,
                                                           wh::session::kMaxFilePasses, n);
                !err.empty()) {
                return usageError(err);
            }
            limits.passes = static_cast<uint64_t>(n);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << wh::sim::usageText();
            return kExitOk;
        }
        if (arg == "--seed" || arg.starts_with("--seed=")) {
            std::string_view value;
            if (arg == "--seed") {
                if (i + 1 >= argc) {
                    return usageError("--seed needs a value");
                }
                value = argv[++i];
            } else {
                value = arg.substr(std::string_view("--seed=").size());
            }
            if (std::string err = wh::session::readSeed(value, seed); !err.empty()) {
                return usageError(err);
            }
            continue;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            return usageError("unknown option " + wh::session::quoted(arg));
        }
        if (haveScript) {
            return usageError("only one SCRIPT may be given");
        }
        script = arg;
        haveScript = true;
    }
    if (verify) {
        if (!haveScript) {
            return usageError("--verify needs a SAVE");
        }
        return wh::sim::verifySave(script, limits, std::cout, std::cerr);
    }
    if (!haveScript) {
        return usageError("SCRIPT is missing");
    }
    if (script == "-") {
        return runScript(std::cin, "<stdin>", seed);
    }
    std::ifstream file(script, std::ios::binary);
    if (!file) {
        std::cerr << "wreckhaul-sim: cannot open " << wh::session::quoted(script) << "\n";
        return kExitError;
    }
    return runScript(file, script, seed);
}
