// Writes a session to a file as it is played: the header, the seed, every clock reading, pass and
// input in the order the game received it, and the checks, through the same line writer as the
// session's own journal, so a recording and a journal are one format read by one player.
#pragma once

#include "session/linewriter.hpp"
#include "session/session.hpp"

#include <ostream>
#include <string>

namespace wh::session {

class Recorder : public Listener {
public:
    // Listens to `session` from now on and writes the header; the seed comes with start().
    Recorder(Session& session, std::ostream& out);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void started(uint64_t seed) override;
    void clockRead(uint32_t ms) override;
    void worked() override;
    void delivered(const Input& input) override;
    void ticked() override;

    // Writes what is still held back (quiet passes, a work without its tick), the final check,
    // and flushes; the session is no longer heard. Called again, it does nothing.
    void finish();

private:
    // The lines made so far go out.
    void emit();

    Session* session_;
    std::ostream& out_;
    LineWriter writer_;
    std::string lines_; // made and not yet handed to the stream
    bool finished_ = false;
};

} // namespace wh::session
