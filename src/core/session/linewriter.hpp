// The one way a session is written as lines, for a recording written to a file and for the
// journal the session keeps alike: quiet passes gathered into one `pass N` line, a pass with
// inputs or a clock reading as `work`, its lines, then `tick`, and the state hash every ten
// seconds of passes and at the end, so a replay reaches the very same state and says where it
// no longer does.
#pragma once

#include "app/game.hpp"
#include "session/input.hpp"
#include "session/pace.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace wh::session {

// Ten seconds of passes between checks of the state hash.
inline constexpr uint64_t kCheckEveryPasses = 10000 / kPassMillis;
// Quiet passes are written out at least this often, so a recording of a game that dies loses at
// most a second.
inline constexpr uint64_t kFlushEveryPasses = 1000 / kPassMillis;

// The lines a recording opens with: its header, and what it is.
std::string recordingHead();

class LineWriter {
public:
    // What is held back between lines: a few numbers, so a place in the writing is cheap to keep
    // and to go back to.
    struct Pending {
        uint64_t quiet = 0;       // whole passes without a line of their own, not yet written
        bool inPass = false;      // between a work and its tick
        bool passWritten = false; // this pass's `work` line is out
    };

    // Each takes what the session did and appends the lines it makes to `out`.
    void started(uint64_t seed, std::string& out);
    void clockRead(uint32_t ms, std::string& out);
    void worked();
    void delivered(const Input& input, std::string& out);
    // `passes` and `g` as the tick left them: a check is written every kCheckEveryPasses. True
    // when the writing has reached a second's flush, for a file to be flushed.
    bool ticked(uint64_t passes, const Game& g, std::string& out);
    // What is still held back (quiet passes, a work without its tick) and the final check,
    // without changing what is held: how the writing so far ends if it ends now.
    std::string closing(uint64_t passes, const Game& g) const;

    const Pending& pending() const { return pending_; }
    void setPending(const Pending& p) { pending_ = p; }

private:
    void flushQuiet(std::string& out);
    void workLineIfDue(std::string& out);

    Pending pending_;
};

} // namespace wh::session
