// A `pass N` line becomes N passes; a `work` line and the lines after it run up to its `tick` as
// one pass. The checks that follow a pass run with it, and a game ended by a line still has the
// checks after that line compared. Lines are checked once, all of them, when the recording is
// read, and read again one by one as they play: nothing is kept per line.
#include "session/player.hpp"

#include "session/numbers.hpp"
#include "session/snapshot.hpp"
#include "tools/keyboard.hpp"

#include <memory>
#include <string_view>

namespace wh::session {

namespace {

constexpr const char* kReplayHolds =
    "a replay holds only its header, the seed, inputs, passes, clock readings and checkpoints";
constexpr size_t kReadChunk = size_t{1} << 16;

bool isPassStart(const Line& l) {
    return std::holds_alternative<PassLine>(l) || std::holds_alternative<WorkLine>(l);
}

// The Esc typed is the one input that ends the game.
bool endsGame(const Line& l) {
    const auto* input = std::get_if<Input>(&l);
    const auto* typed = input != nullptr ? std::get_if<Character>(input) : nullptr;
    return typed != nullptr && typed->code == kCharEscape;
}

// The line that starts at `offset`, without its line break; `offset` moves to the next one.
std::string_view lineAt(const std::string& text, size_t& offset) {
    size_t to = text.find('\n', offset);
    if (to == std::string::npos) {
        to = text.size();
    }
    const std::string_view line(text.data() + offset, to - offset);
    offset = to + 1;
    return line;
}

// The whole recording checked line by line, keeping nothing: empty when it may play. A making that
// begins from a world (`fromWorld`) has no seed line; `passes` is what it asks for.
std::string refusal(const std::string& text, const std::string& name, bool fromWorld,
                    uint64_t& passes) {
    LineBudget budget;
    bool seeded = fromWorld;
    size_t number = 0;
    for (size_t offset = 0; offset < text.size();) {
        const std::string_view raw = lineAt(text, offset);
        ++number;
        const auto at = [&](const std::string& what) {
            return name + ":" + std::to_string(number) + ": " + what;
        };
        if (raw.size() > kMaxLineBytes) {
            return at("a line may hold at most " + std::to_string(kMaxLineBytes) + " bytes");
        }
        const std::string_view command = commandOf(raw);
        if (command.empty()) {
            continue;
        }
        if (!isSessionCommand(command)) {
            return at(quoted(command) + " cannot be in a replay: " + kReplayHolds);
        }
        try {
            const Line line = *readLine(raw);
            if (std::holds_alternative<HeaderLine>(line) && number != 1) {
                return at("the replay's header must be its first line");
            }
            if (std::holds_alternative<SeedLine>(line)) {
                if (fromWorld) {
                    return at("a making that begins from a world holds no seed line");
                }
                seeded = true;
            } else if (!seeded && !std::holds_alternative<HeaderLine>(line)) {
                return at("a replay starts from its seed: a seed line comes first");
            }
            budget.take(line);
        } catch (const LineError& e) {
            return at(e.what());
        }
    }
    if (!seeded) {
        return name + ": holds no seed line, so it is not a recording";
    }
    passes = static_cast<uint64_t>(budget.passes());
    return {};
}

} // namespace

std::optional<Player> Player::read(std::istream& in, const std::string& name, std::string& error,
                                   std::string head) {
    std::string text = std::move(head);
    // A file says how long it is, so its bytes are read into one buffer of that size (and room
    // for the read that finds its end).
    if (const std::streampos start = in.tellg(); start != std::streampos(-1)) {
        if (in.seekg(0, std::ios::end)) {
            const auto size = static_cast<size_t>(in.tellg() - start) + text.size();
            if (size <= kMaxReplayBytes) {
                text.reserve(size + kReadChunk);
            }
        }
        in.clear();
        in.seekg(start);
    }
    while (in && text.size() <= kMaxReplayBytes) {
        const size_t had = text.size();
        text.resize(had + kReadChunk);
        in.read(text.data() + had, static_cast<std::streamsize>(kReadChunk));
        text.resize(had + static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = name + ": cannot be read";
        return std::nullopt;
    }
    return read(std::move(text), name, error);
}

std::optional<Player> Player::read(std::string text, const std::string& name, std::string& error) {
    if (text.size() > kMaxReplayBytes) {
        error = name + ": too large for a replay (more than " +
                std::to_string(kMaxReplayBytes >> 20) + " MiB)";
        return std::nullopt;
    }
    uint64_t passes = 0;
    if (error = refusal(text, name, false, passes); !error.empty()) {
        return std::nullopt;
    }
    return Player(name, std::move(text), passes);
}

std::optional<Player> Player::read(const Making& making, const std::string& name,
                                   std::string& error) {
    const bool fromWorld = making.origin.began != Began::newGame;
    if (fromWorld) {
        if (!making.origin.world) {
            error = name + ": begins from a world it does not hold";
            return std::nullopt;
        }
        try {
            auto scratch = std::make_unique<Game>();
            uint64_t passes = 0;
            restoreSnapshot(*making.origin.world, *scratch, passes);
        } catch (const SnapshotError& e) {
            error = name + ": the world it begins from: " + e.what();
            return std::nullopt;
        }
    }
    if (making.lines.size() > kMaxReplayBytes) {
        error = name + ": too large for a replay (more than " +
                std::to_string(kMaxReplayBytes >> 20) + " MiB)";
        return std::nullopt;
    }
    uint64_t passes = 0;
    if (error = refusal(making.lines, name, fromWorld, passes); !error.empty()) {
        return std::nullopt;
    }
    Origin origin = making.origin;
    origin.before.reset(); // what led to its beginning plays no part in playing it
    return Player(name, making.lines, passes,
                  fromWorld ? std::make_shared<const Origin>(std::move(origin)) : nullptr);
}

std::optional<Player::Numbered> Player::next(Position& p) const {
    while (p.offset < text_.size()) {
        const std::string_view raw = lineAt(text_, p.offset);
        ++p.line;
        // Checked when the recording was read: every line that holds a command reads.
        if (std::optional<Line> line = readLine(raw)) {
            return Numbered{p.line, std::move(*line)};
        }
    }
    p.offset = text_.size();
    return std::nullopt;
}

template <typename Wanted> std::optional<Player::Numbered> Player::nextIf(Wanted wanted) {
    Position p = at_;
    std::optional<Numbered> n = next(p);
    if (!n || !wanted(n->line)) {
        return std::nullopt;
    }
    at_ = p;
    return n;
}

bool Player::runOne(Session& s, const Numbered& n) {
    try {
        runLine(s, n.line);
    } catch (const LineError& e) {
        error_ = name_ + ":" + std::to_string(n.number) + ": " + e.what();
        diverged_ = true;
        if (const auto* check = std::get_if<CheckLine>(&n.line)) {
            leftAt_ = check->pass;
        }
        return false;
    }
    return true;
}

bool Player::run(Session& s, const Numbered& n) {
    if (stopBeforeEnd_ && endsGame(n.line)) {
        stoppedAtEnd_ = true;
        return false;
    }
    if (!runOne(s, n)) {
        return false;
    }
    if (!s.game().ended) {
        return true;
    }
    // The end of the game is recorded with the checks that follow it.
    runChecks(s);
    return false;
}

bool Player::runChecks(Session& s) {
    const auto isCheck = [](const Line& l) { return std::holds_alternative<CheckLine>(l); };
    while (const std::optional<Numbered> n = nextIf(isCheck)) {
        if (!runOne(s, *n)) {
            return false;
        }
    }
    return true;
}

Player::Step Player::stopped(Session& s) {
    at_ = Position{text_.size(), at_.line, 0, false};
    return diverged_                         ? Step::diverged
           : s.game().ended || stoppedAtEnd_ ? Step::ended
                                             : Step::finished;
}

void Player::restart() {
    at_ = Position{};
    diverged_ = false;
    stoppedAtEnd_ = false;
    leftAt_ = 0;
    error_.clear();
}

Player::Step Player::begin(Session& s) {
    if (origin_ && at_.offset == 0) {
        // Checked when read, so it restores; the world it began from, and whose it is, are the
        // session's making's beginning again.
        s.restore(*origin_->world, false, *origin_);
    }
    const auto beforePasses = [](const Line& l) { return !isPassStart(l); };
    while (const std::optional<Numbered> n = nextIf(beforePasses)) {
        if (!run(s, *n)) {
            return stopped(s);
        }
    }
    return Step::pass;
}

Player::Step Player::work(Session& s) {
    if (diverged_ || stoppedAtEnd_ || s.game().ended) {
        return stopped(s);
    }
    if (at_.pendingPasses > 0) {
        --at_.pendingPasses;
        s.work();
        at_.pendingTick = true;
        return Step::pass;
    }
    while (const std::optional<Numbered> n = next(at_)) {
        if (const auto* p = std::get_if<PassLine>(&n->line)) {
            if (p->count == 0) {
                continue;
            }
            at_.pendingPasses = p->count - 1;
            s.work();
            at_.pendingTick = true;
            return Step::pass;
        }
        if (!run(s, *n)) {
            return stopped(s);
        }
        if (std::holds_alternative<WorkLine>(n->line)) {
            return Step::pass;
        }
    }
    return Step::finished;
}

Player::Step Player::tick(Session& s) {
    if (diverged_ || stoppedAtEnd_ || s.game().ended) {
        return stopped(s);
    }
    if (at_.pendingTick) {
        at_.pendingTick = false;
        s.tick();
    } else {
        // The lines of a pass that was written out: up to and including its tick. A recording
        // that ends inside a pass ends with the work alone.
        const auto inPass = [](const Line& l) { return !isPassStart(l); };
        while (const std::optional<Numbered> n = nextIf(inPass)) {
            if (!run(s, *n)) {
                return stopped(s);
            }
            if (std::holds_alternative<TickLine>(n->line)) {
                break;
            }
        }
    }
    if (at_.pendingPasses == 0 && !runChecks(s)) {
        return stopped(s);
    }
    return Step::pass;
}

Player::Step Player::playOut(Session& s) {
    Step step = begin(s);
    while (step == Step::pass && (step = work(s)) == Step::pass) {
        step = tick(s);
    }
    return step;
}

} // namespace wh::session
