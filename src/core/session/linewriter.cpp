// Quiet passes are gathered into one `pass N` line; a pass with inputs or a clock reading is
// written as `work`, its lines, then `tick`, which is the order the window delivers them in.
#include "session/linewriter.hpp"

#include "app/statehash.hpp"
#include "session/lines.hpp"

namespace wh::session {

std::string recordingHead() {
    return lineText(HeaderLine{kReplayVersion}) +
           "\n# A Wreckhaul session: play it again with wreckhaul --replay FILE, or without a "
           "window with wreckhaul-sim FILE\n";
}

namespace {

void put(const Line& line, std::string& out) {
    out += lineText(line);
    out += '\n';
}

} // namespace

void LineWriter::flushQuiet(std::string& out) {
    if (pending_.quiet > 0) {
        put(PassLine{static_cast<int64_t>(pending_.quiet)}, out);
        pending_.quiet = 0;
    }
}

// A line inside a pass: the pass's work is written first.
void LineWriter::workLineIfDue(std::string& out) {
    flushQuiet(out);
    if (pending_.inPass && !pending_.passWritten) {
        put(WorkLine{}, out);
        pending_.passWritten = true;
    }
}

void LineWriter::started(uint64_t seed, std::string& out) {
    flushQuiet(out);
    pending_.inPass = false;
    pending_.passWritten = false;
    put(SeedLine{seed}, out);
}

void LineWriter::clockRead(uint32_t ms, std::string& out) {
    workLineIfDue(out);
    put(ClockLine{ms}, out);
}

void LineWriter::worked() {
    pending_.inPass = true;
    pending_.passWritten = false;
}

void LineWriter::delivered(const Input& input, std::string& out) {
    workLineIfDue(out);
    put(input, out);
}

bool LineWriter::ticked(uint64_t passes, const Game& g, std::string& out) {
    if (pending_.passWritten) {
        put(TickLine{}, out);
    } else if (pending_.inPass) {
        ++pending_.quiet;
    }
    pending_.inPass = false;
    pending_.passWritten = false;
    if (passes % kCheckEveryPasses == 0) {
        flushQuiet(out);
        put(CheckLine{passes, stateHash(g)}, out);
    }
    if (passes % kFlushEveryPasses == 0) {
        flushQuiet(out);
        return true;
    }
    return false;
}

std::string LineWriter::closing(uint64_t passes, const Game& g) const {
    LineWriter rest = *this;
    std::string out;
    rest.flushQuiet(out);
    if (rest.pending_.inPass && !rest.pending_.passWritten) {
        // The session stands after a pass's work and before its event step (the window closed,
        // a save taken): the work ran, the tick has not.
        put(WorkLine{}, out);
    }
    put(CheckLine{passes, stateHash(g)}, out);
    return out;
}

} // namespace wh::session
