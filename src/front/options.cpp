// Reading the game's command line. Seeds are read by the same rule as wreckhaul-sim's, so a seed
// written for one program means the same game to the other.
#include "front/options.hpp"

#include "frontkit/soundscape.hpp"
#include "session/numbers.hpp"

#include <string_view>

#ifndef WRECKHAUL_VERSION
// Used when the build gives no version; versionText joins it to its literal at compile time, so it
// must stay a string literal.
#define WRECKHAUL_VERSION "unknown"
#endif

namespace wh::front {

namespace {

// Walks `args` in order: `next` is the index of the first argument not yet read, and `error` holds
// the message of the last failed read, for parseCommandLine to hand on. It keeps a reference to
// the vector, so it must not outlive it.
struct Reader {
    const std::vector<std::string>& args;
    size_t next = 0;
    std::string error;

    // The value of option `name` at args[next - 1], either "--name=VALUE" or the next argument.
    // A file name must not look like another option: a forgotten value is far likelier.
    bool value(std::string_view arg, std::string_view name, bool isFile, std::string& out) {
        // The "--name=VALUE" form: "--scale=3" with name "--scale" (7 characters) has '=' at index
        // 7 and gives "3". "--scale=" gives an empty value, which readInteger or the file check
        // below turns down.
        if (arg.size() > name.size() && arg[name.size()] == '=') {
            out = arg.substr(name.size() + 1);
        } else if (next < args.size() && !(isFile && args[next].starts_with("-"))) {
            // The value is the following argument, which is consumed. For a file option, a
            // following argument starting with "-" is refused, so "--record --mute" reports
            // "--record needs a value" rather than recording to "--mute".
            out = args[next++];
        } else {
            error = std::string(name) + " needs a value";
            return false;
        }
        // Catches both "--load=" and an empty following argument.
        if (isFile && out.empty()) {
            error = std::string(name) + " needs a file name";
            return false;
        }
        return true;
    }

    // The whole number, lo to hi, that option `name` at args[next - 1] gives `what`.
    bool integer(std::string_view arg, std::string_view name, std::string_view what, int64_t lo,
                 int64_t hi, int& out) {
        // Numbers are never file names, so a following argument such as "-3" is taken as the value
        // and left for readInteger to turn down by its range.
        std::string text;
        if (!value(arg, name, false, text)) {
            return false;
        }
        int64_t number = 0;
        // readInteger answers with an empty message on success and otherwise with what is wrong.
        // The range check happens there, before the narrowing below.
        error = session::readInteger(what, text, lo, hi, number);
        if (!error.empty()) {
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
};

// "--name" or "--name=...".
bool isOption(std::string_view arg, std::string_view name) {
    // The character after the name must end the argument or be '=', so "--seedless" is not taken
    // for "--seed".
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

} // namespace

// Arguments are read left to right and the first problem ends the reading. The combination rules
// are checked only after the loop, so the order of options never matters to them.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    Reader reader{args, 0, {}};
    // Returns a copy of `parsed` with the error set. Options read before the failure stay filled
    // in, but callers go by `request`.
    auto fail = [&parsed](std::string what) {
        parsed.request = Request::error;
        parsed.error = std::move(what);
        return parsed;
    };
    while (reader.next < args.size()) {
        const std::string_view arg = args[reader.next++];
        std::string value;
        // Only arguments already read can fail before this: "--bogus --help" is an error, while
        // "--help --bogus" shows the help.
        if (arg == "--help" || arg == "-h") {
            parsed.request = Request::help;
            return parsed;
        }
        if (arg == "--version") {
            parsed.request = Request::version;
            return parsed;
        }
        // The switches must match exactly: "--fullscreen=1" starts with "-" and ends up as an
        // unknown option.
        if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--fit") {
            o.fit = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (isOption(arg, "--volume")) {
            if (!reader.integer(arg, "--volume", "the volume", 0, frontkit::kMaxVolume, o.volume)) {
                return fail(reader.error);
            }
        } else if (isOption(arg, "--scale")) {
            if (!reader.integer(arg, "--scale", "the scale", 1, kMaxScale, o.scale)) {
                return fail(reader.error);
            }
        } else if (isOption(arg, "--seed")) {
            uint64_t seed = 0;
            // The seed is a number, not a file, so "--seed -1" hands "-1" to readSeed, which
            // decides whether a negative seed is read.
            if (!reader.value(arg, "--seed", false, value)) {
                return fail(reader.error);
            }
            if (std::string err = session::readSeed(value, seed); !err.empty()) {
                return fail(err);
            }
            o.seed = seed;
        } else if (isOption(arg, "--record")) {
            if (!reader.value(arg, "--record", true, o.recordPath)) {
                return fail(reader.error);
            }
        } else if (isOption(arg, "--replay")) {
            if (!reader.value(arg, "--replay", true, o.replayPath)) {
                return fail(reader.error);
            }
        } else if (isOption(arg, "--load")) {
            if (!reader.value(arg, "--load", true, o.loadPath)) {
                return fail(reader.error);
            }
        } else if (isOption(arg, "--level")) {
            if (!reader.value(arg, "--level", true, o.levelPath)) {
                return fail(reader.error);
            }
        } else if (arg == "--continue") {
            o.continueGame = true;
        } else if (arg.starts_with("-")) {
            return fail("unknown option " + session::quoted(arg));
        } else {
            // The game takes no positional arguments.
            return fail("unexpected argument " + session::quoted(arg));
        }
    }
    // A replay is a recorded game played again: its script holds its own seed, and recording it
    // once more would only copy the script.
    if (!o.replayPath.empty() && !o.recordPath.empty()) {
        return fail("--record and --replay cannot be used together");
    }
    if (!o.replayPath.empty() && o.seed) {
        return fail("--seed and --replay cannot be used together: a replay starts from the seed "
                    "its script gives");
    }
    // One world to start from; a recording or a replay starts from a seed alone.
    const int starts = (o.loadPath.empty() ? 0 : 1) + (o.continueGame ? 1 : 0) +
                       (o.levelPath.empty() ? 0 : 1) + (o.replayPath.empty() ? 0 : 1);
    if (starts > 1) {
        return fail("only one of --load, --continue, --level and --replay can be used");
    }
    // When a replay is present, the check above has already turned down --record, so this catches
    // --record with --load, --continue or --level.
    if (starts == 1 && o.replayPath.empty() && !o.recordPath.empty()) {
        return fail("--record starts a game from its seed: not with --load, --continue or --level");
    }
    // A seed with --level stays allowed, since a level is a new game.
    if ((!o.loadPath.empty() || o.continueGame) && o.seed) {
        return fail("--seed cannot be used with --load or --continue: a save holds its world");
    }
    return parsed;
}

// The text is a raw literal of static storage, so the pointer stays valid for the whole run.
const char* usageText() {
    return R"(usage: wreckhaul [--scale N] [--fit] [--fullscreen] [--seed N]
                 [--record FILE | --replay FILE] [--volume N] [--mute]
                 [--load FILE | --continue | --level FILE]
       wreckhaul --help | --version

Plays Wreckhaul in a window. No option is needed to play.

  --scale N       draw the view N times its size (1 to 8): the window opens that large, or at
                    the largest whole factor the desktop holds, and the view never grows past N;
                    without it the window opens at the largest size that fits the desktop
                    comfortably and the view grows by whole factors with the window
  --fit           the view fills the window at any size, its shape kept (F10 switches)
  --fullscreen    start in fullscreen, the view filling the screen (F11 switches back and forth)
  --seed N        start the game from seed N (any 64-bit whole number) instead of the clock,
                    so the same play gives the same game
  --record FILE   write the game, every pass and every input, to FILE as a wreckhaul-sim
                    script
  --replay FILE   play back a script written by --record (not with --record or --seed)
  --load FILE     start from a save (F5 makes them; F9 lists them)
  --continue      start from the autosave: the world as the last game left it
  --level FILE    a new game on a PNG picture of at most 4267 x 601 pixels: its colours are
                    the terrain, transparent pixels open air, c brings it back
  --volume N      the sounds at N percent (0 to 100; 80 unless given)
  --mute          start with the sound off (F2 switches it on and off)
  --help          show this text and end
  --version       show the version and end

In the game: F1 help, F2 sound on/off, F3 stats, F4 status line, F5 save, F6 brush, F9 saves,
F10 whole factors or filling, F11 fullscreen, F12 screenshot, Ctrl+Z undo, Ctrl+Y redo,
Backspace held rewinds (F8 speeds a replay up), Ctrl+N new game, Esc ends the game (the world kept as the autosave).

Exit status: 0 when the game ends; 1 when the window, the recording, the replay, the save or
the level cannot be opened; 2 for a bad command line; 3 when the recording could not be written in full.
)";
}

// Adjacent literals are joined at compile time, so the result is one static string ending in a
// newline.
const char* versionText() {
    return "wreckhaul " WRECKHAUL_VERSION "\n";
}

} // namespace wh::front
