// Catching the signals that end the game: the handler only notes that one came; the loop reads
// the note between passes, where ending is safe.
#include "front/endsignals.hpp"

#include <csignal>

namespace wh::front {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t endingSignal = 0;

extern "C" void noteEndingSignal(int signal) {
    endingSignal = signal;
}

} // namespace

void catchEndingSignals() {
    endingSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteEndingSignal;
    sigemptyset(&action.sa_mask);
    // Caught once: the handler gives way to the default, so a second signal still ends a game
    // that could not end by itself.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int s : kEndingSignals) {
        sigaction(s, &action, nullptr);
    }
}

bool endingSignalCaught() {
    return endingSignal != 0;
}

} // namespace wh::front
