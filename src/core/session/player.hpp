// Plays a recording back one pass at a time, so a front end can show every pass as it comes and
// keep its own pace. The whole recording is checked before anything of it plays: a replay holds
// only the header, the seed, inputs, passes, clock readings and checks, within the caps of a
// file. The player keeps the recording's bytes and reads each line as it plays it.
#pragma once

#include "session/journal.hpp"
#include "session/lines.hpp"
#include "session/session.hpp"

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace wh::session {

// A larger recording is refused rather than read into memory: days of play fit well inside it.
inline constexpr size_t kMaxReplayBytes = size_t{256} << 20;

class Player {
public:
    // Reads `in` whole, after `head`, the bytes of it already read; `name` is what messages call
    // it (NAME:LINE: message). Nothing when it is not a replay, with the reason in `error`.
    static std::optional<Player> read(std::istream& in, const std::string& name, std::string& error,
                                      std::string head = {});
    // The same over a recording's bytes, kept as they are.
    static std::optional<Player> read(std::string text, const std::string& name,
                                      std::string& error);
    // A world's making, which begins from its seed or from the world it holds: its lines are
    // checked as a recording's are, and its world as a save's.
    static std::optional<Player> read(const Making& making, const std::string& name,
                                      std::string& error);

    enum class Step {
        pass,     // the step ran (the work of a pass, or its events and tick)
        finished, // the recording has no more passes; nothing ran
        ended,    // the game ended (Esc) on a line of the recording, or would have (stopBeforeEnd)
        diverged, // a check found the game elsewhere than recorded: see error()
    };

    // Runs the lines before the first pass: the seed starts the game.
    Step begin(Session& s);
    // Runs lines up to and including the work of the next pass.
    Step work(Session& s);
    // Runs the rest of that pass: its inputs and clock readings, then its tick.
    Step tick(Session& s);
    // Plays the whole recording, pass after pass, as fast as it goes (the headless runner's way):
    // finished, ended or diverged.
    Step playOut(Session& s);

    // From now on the line that would end the game (the Esc typed) is not played: the replay stops
    // just before it with Step::ended, the game going on, so a window playing it stays open.
    void stopBeforeEnd() { stopBeforeEnd_ = true; }
    // Back to the recording's first line, to play it again from its seed.
    void restart();

    // NAME:LINE: message, for the step that diverged.
    const std::string& error() const { return error_; }
    // The pass of the check that first found the game elsewhere than recorded; 0 for none.
    uint64_t leftAt() const { return leftAt_; }
    // The passes the whole recording asks for.
    uint64_t passesAsked() const { return passesAsked_; }

    // Where the playback stands between steps; a rewound game seeks back to where the recording
    // stood at the pass it went back to, and plays on from there.
    struct Position {
        size_t offset = 0; // bytes of the recording read
        size_t line = 0;   // lines read, so the next is line + 1
        int64_t pendingPasses = 0;
        bool pendingTick = false;
    };
    Position position() const { return at_; }
    void seek(const Position& p) { at_ = p; }

private:
    struct Numbered {
        size_t number; // 1-based line number in the file
        Line line;
    };

    Player(std::string name, std::string text, uint64_t passesAsked,
           std::shared_ptr<const Origin> origin = nullptr)
        : name_(std::move(name)), text_(std::move(text)), origin_(std::move(origin)),
          passesAsked_(passesAsked) {}
    // The next line that holds a command after `p`, which moves past it; nothing at the end.
    std::optional<Numbered> next(Position& p) const;
    // The next line, taken only when `wanted` says so.
    template <typename Wanted> std::optional<Numbered> nextIf(Wanted wanted);
    // Runs one line; false when it is a check that failed.
    bool runOne(Session& s, const Numbered& n);
    // Runs one line, and when it ended the game the checks after it; false once the game has
    // ended or a check failed.
    bool run(Session& s, const Numbered& n);
    // Runs the checks that come next; false when one failed.
    bool runChecks(Session& s);
    Step stopped(Session& s);

    std::string name_;
    std::string text_; // the recording as read, checked whole
    // A making that begins from a world: where it began; null for a recording from its seed.
    std::shared_ptr<const Origin> origin_;
    uint64_t passesAsked_ = 0;
    uint64_t leftAt_ = 0;
    Position at_; // the next line to run, and what is left of the current `pass N`
    bool diverged_ = false;
    bool stopBeforeEnd_ = false;
    bool stoppedAtEnd_ = false; // stopped before the line that would end the game
    std::string error_;
};

} // namespace wh::session
