// The recorder hands the writer's lines to its stream as they come and flushes it every second of
// passes.
#include "session/recorder.hpp"

namespace wh::session {

Recorder::Recorder(Session& session, std::ostream& out) : session_(&session), out_(out) {
    out_ << recordingHead();
    session_->setListener(this);
}

Recorder::~Recorder() {
    finish();
}

void Recorder::emit() {
    out_ << lines_;
    lines_.clear();
}

void Recorder::started(uint64_t seed) {
    writer_.started(seed, lines_);
    emit();
}

void Recorder::clockRead(uint32_t ms) {
    writer_.clockRead(ms, lines_);
    emit();
}

void Recorder::worked() {
    writer_.worked();
}

void Recorder::delivered(const Input& input) {
    writer_.delivered(input, lines_);
    emit();
}

void Recorder::ticked() {
    const bool flush = writer_.ticked(session_->passes(), session_->game(), lines_);
    emit();
    if (flush) {
        out_.flush();
    }
}

void Recorder::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    session_->setListener(nullptr);
    out_ << writer_.closing(session_->passes(), session_->game());
    out_.flush();
}

} // namespace wh::session
