// The signals that end the game from outside (kill, Ctrl+C, Ctrl+\, the terminal closed or the
// user logged out) end it the way closing the window does: the loop stops at the next pass, and
// the autosave and the recording are kept.
#pragma once

namespace wh::front {

// From now on SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the game to end instead of killing it; a
// second one of them, should keeping the world hang, ends the program at once as usual.
// Forgets any signal caught before.
void catchEndingSignals();

// True once one of those signals has come.
bool endingSignalCaught();

} // namespace wh::front
