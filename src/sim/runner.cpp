// The script commands: the session's lines (seed, passes, clock readings, inputs, checks) and
// the runner's own test commands. Each reads its whole line first (numbers within the range of
// the field they reach, no word left over), and only then changes the game.
#include "runner.hpp"

#include "json.hpp"
#include "png.hpp"
#include "variables.hpp"

#include "files/savefile.hpp"

#include "app/statehash.hpp"
#include "app/view.hpp"
#include "app/window.hpp"
#include "session/lines.hpp"
#include "session/numbers.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <vector>

namespace wh::sim {

using session::quoted;
using session::readInteger;
using session::Words;

namespace {

// The 16-bit and 32-bit bounds give each number its field's range: coordinates are read within
// int32_t, and rock fields are read within int16_t or int32_t depending on which one the
// assignment reaches.
constexpr int64_t kMin16 = std::numeric_limits<int16_t>::min();
constexpr int64_t kMax16 = std::numeric_limits<int16_t>::max();
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
// Each of R, G and B is a single byte, so 0 to 255.
constexpr int64_t kMaxChannel = 255;
constexpr const char* kHeaderInScript =
    "a recording's header belongs on the first line of a recording, which only plays, and never "
    "in a test script";

// Writes one named variable's value into the dump by its kind. A float is written with 9 digits
// and a double with 17. The two non-pointer kinds are read live: TimerEnabled gives the timer's
// enabled flag, and PenWidth gives the playfield's drawWidth().
void writeField(JsonWriter& w, const Field& f) {
    struct Write {
        JsonWriter& w;
        void operator()(const int16_t* v) const { w.integer(*v); }
        void operator()(const int32_t* v) const { w.integer(*v); }
        void operator()(const uint32_t* v) const { w.integer(*v); }
        void operator()(const float* v) const { w.real(*v, 9); }
        void operator()(const double* v) const { w.real(*v, 17); }
        void operator()(const bool* v) const { w.boolean(*v); }
        void operator()(const std::string* v) const { w.string(*v); }
        void operator()(TimerEnabled t) const { w.boolean(t.timer->enabled); }
        void operator()(PenWidth p) const { w.integer(p.playfield->drawWidth()); }
    };
    std::visit(Write{w}, f);
}

} // namespace

// session_ is built on *own_, so own_ must come before session_ in the class's declaration order.
// History is turned on before the seeded start, because undo, redo and rewind all work from the
// session's history.
Runner::Runner(uint64_t seed, std::ostream& out)
    : own_(std::make_unique<Game>()), session_(*own_), out_(out) {
    session_.keepHistory();
    session_.start(seed);
}

// Drives a game owned elsewhere: own_ stays empty, and the game is neither seeded nor restarted,
// so the runner takes it as it stands.
Runner::Runner(Game& game, std::ostream& out) : session_(game), out_(out) {}

// Runs one script line and returns whether the game is still going: true for a line splitLine
// finds no command in, and false once game().ended is set. A session line goes to
// session::runLine, and any other line is looked up in the runner's own table. A refused line is
// reported by throwing ScriptError, which main prints as NAME:LINE.
bool Runner::runLine(std::string_view text) {
    const auto parts = session::splitLine(text);
    if (!parts) {
        return true;
    }
    const std::string_view command = parts->first;
    if (session::isSessionCommand(command)) {
        const session::Line line = *session::readLine(text);
        // main plays a recording whose header is the first line, so a header reaching this point
        // is in a test script and is refused.
        if (std::holds_alternative<session::HeaderLine>(line)) {
            throw ScriptError(std::string(command) + ": " + kHeaderInScript);
        }
        // The line is charged against the file's budget before it runs.
        budget_.take(line);
        session::runLine(session_, line);
        return !game().ended;
    }
    Words w(command, parts->second);

    using Command = void (Runner::*)(Words&);
    // changesWorld is set only for commands that write the game directly rather than through the
    // session. load, level, undo, redo and rewind go through session_ themselves and leave it
    // false.
    struct Entry {
        std::string_view name;
        Command run;
        bool changesWorld = false; // the world changed behind the session's back
    };
    // The lookup is a linear scan of 16 entries; a command name missing here falls through to the
    // ScriptError below.
    static constexpr std::array kCommands = {
        Entry{"set", &Runner::set, true}, Entry{"rock", &Runner::rock, true},
        Entry{"dot", &Runner::dot, true}, Entry{"line", &Runner::line, true},
        Entry{"cls", &Runner::cls, true}, Entry{"dump", &Runner::dump},
        Entry{"point", &Runner::point},   Entry{"png", &Runner::png},
        Entry{"hash", &Runner::hash},     Entry{"view", &Runner::view},
        Entry{"save", &Runner::save},     Entry{"load", &Runner::load},
        Entry{"level", &Runner::level},   Entry{"undo", &Runner::undo},
        Entry{"redo", &Runner::redo},     Entry{"rewind", &Runner::rewind},
    };
    for (const Entry& e : kCommands) {
        if (e.name == command) {
            (this->*e.run)(w);
            if (e.changesWorld) {
                // Rewinding and undo rebuild what follows from the world as the line left it.
                session_.changedOutside();
            }
            return !game().ended;
        }
    }
    throw ScriptError("unknown command " + quoted(command));
}

// The lookup, the access check and the read of VALUE, with no extra word allowed, all come before
// storeValue. Any refusal therefore leaves the game as it was.
void Runner::set(Words& w) {
    const std::string_view name = w.word("NAME");
    const Variable* v = findVariable(name);
    if (v == nullptr) {
        w.fail("unknown variable " + quoted(name));
    }
    if (v->access != Access::set) {
        w.fail(std::string(name) + " cannot be set");
    }
    const std::string_view value = w.word("VALUE");
    w.end();
    // The value is read in full before anything is stored, so a refused one changes nothing.
    if (std::string err = storeValue(*v, game(), value); !err.empty()) {
        w.fail(err);
    }
}

// The rock is edited as a copy r and stored back only after every FIELD=VALUE has been read. A bad
// third assignment in "rock 3 x=10 y=-5 q=1" therefore leaves rock 3 untouched. When the same
// field is named twice, the later value wins.
void Runner::rock(Words& w) {
    const auto index = static_cast<int>(w.integer("I", 0, kLastRockIndex));
    Rock r = game().rocks[index];
    if (w.done()) {
        w.fail("FIELD=VALUE is missing");
    }
    while (!w.done()) {
        const std::string_view assignment = w.word("FIELD=VALUE");
        const size_t eq = assignment.find('=');
        if (eq == std::string_view::npos) {
            w.fail("expected FIELD=VALUE, got " + quoted(assignment));
        }
        const std::string_view name = assignment.substr(0, eq);
        const std::string_view value = assignment.substr(eq + 1);
        const RockFieldName* field = nullptr;
        // The scan does not stop at a match, so if two entries shared a name the last one would be
        // used.
        for (const RockFieldName& f : rockFields()) {
            if (f.name == name) {
                field = &f;
            }
        }
        if (field == nullptr) {
            w.fail("unknown rock field " + quoted(name));
        }
        // The field's own type picks the range. An int16_t field refuses 40000, which an int32_t
        // field would take.
        const RockField at = field->field(r);
        int16_t* const* p16 = std::get_if<int16_t*>(&at);
        int64_t n = 0;
        if (std::string err = p16 != nullptr ? readInteger(name, value, kMin16, kMax16, n)
                                             : readInteger(name, value, kMin32, kMax32, n);
            !err.empty()) {
            w.fail(err);
        }
        if (p16 != nullptr) {
            **p16 = static_cast<int16_t>(n);
        } else {
            *std::get<int32_t*>(at) = static_cast<int32_t>(n);
        }
    }
    game().rocks[index] = r;
}

// The pen is set to copy mode and width W before PSet. Both settings remain on the playfield after
// the command, for whatever draws next.
void Runner::dot(Words& w) {
    const int64_t x = w.integer("X", kMin32, kMax32);
    const int64_t y = w.integer("Y", kMin32, kMax32);
    const int64_t width = w.integer("W", 1, kMaxPenWidth);
    const int64_t r = w.integer("R", 0, kMaxChannel);
    const int64_t gr = w.integer("G", 0, kMaxChannel);
    const int64_t b = w.integer("B", 0, kMaxChannel);
    w.end();
    Playfield& p = game().picground;
    p.drawMode = kDrawModeCopyPen;
    p.setDrawWidth(static_cast<int32_t>(width));
    p.PSet(static_cast<double>(x), static_cast<double>(y),
           RGB(static_cast<int32_t>(r), static_cast<int32_t>(gr), static_cast<int32_t>(b)));
}

// This follows dot's steps but calls Line from (X1, Y1) to (X2, Y2). The copy mode and pen width
// it sets likewise stay on the playfield.
void Runner::line(Words& w) {
    const int64_t x1 = w.integer("X1", kMin32, kMax32);
    const int64_t y1 = w.integer("Y1", kMin32, kMax32);
    const int64_t x2 = w.integer("X2", kMin32, kMax32);
    const int64_t y2 = w.integer("Y2", kMin32, kMax32);
    const int64_t width = w.integer("W", 1, kMaxPenWidth);
    const int64_t r = w.integer("R", 0, kMaxChannel);
    const int64_t gr = w.integer("G", 0, kMaxChannel);
    const int64_t b = w.integer("B", 0, kMaxChannel);
    w.end();
    Playfield& p = game().picground;
    p.drawMode = kDrawModeCopyPen;
    p.setDrawWidth(static_cast<int32_t>(width));
    p.Line(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
           static_cast<double>(y2),
           RGB(static_cast<int32_t>(r), static_cast<int32_t>(gr), static_cast<int32_t>(b)));
}

// Even a command with no arguments calls w.end(), so a trailing word is refused.
void Runner::cls(Words& w) {
    w.end();
    game().picground.Cls();
}

// The dump is one JSON line: the pass count, rockcount, the rocks and then every named variable.
// rockcount is written once up front and skipped in the variable loop.
void Runner::dump(Words& w) {
    w.end();
    Game& g = game();
    JsonWriter j;
    j.beginObject();
    j.key("pass");
    j.integer(static_cast<int64_t>(session_.passes()));
    j.key("rockcount");
    j.integer(g.rocks.rockcount);
    j.key("rocks");
    j.beginArray();
    // A negative rockcount lists no rocks, and a value past kLastRockIndex is capped there. Rock 0
    // is never listed, since the loop starts at 1.
    const int last = std::clamp<int>(g.rocks.rockcount, 0, kLastRockIndex);
    for (int i = 1; i <= last; ++i) {
        const Rock& r = g.rocks[i];
        j.beginObject();
        j.key("i");
        j.integer(i);
        for (const RockFieldName& f : rockFields()) {
            j.key(f.name);
            j.integer(f.value(r));
        }
        j.endObject();
    }
    j.endArray();
    for (const Variable& v : variables()) {
        if (v.name != "rockcount") {
            j.key(v.name);
            writeField(j, v.field(g));
        }
    }
    j.endObject();
    out_ << j.str() << '\n';
}

// Prints the colour value Point returns at twips (X, Y) as a plain decimal number.
void Runner::point(Words& w) {
    const int64_t x = w.integer("X", kMin32, kMax32);
    const int64_t y = w.integer("Y", kMin32, kMax32);
    w.end();
    out_ << game().picground.Point(static_cast<double>(x), static_cast<double>(y)) << '\n';
}

// Writes the whole playfield surface, kPlayfieldPixelsW by kPlayfieldPixelsH, straight from its
// pixel buffer.
void Runner::png(Words& w) {
    const std::string file(w.word("FILE"));
    w.end();
    if (!writePng(file, game().picground.pixels().data(), kPlayfieldPixelsW, kPlayfieldPixelsH)) {
        w.fail("cannot write " + quoted(file));
    }
}

void Runner::hash(Words& w) {
    w.end();
    // The buffer holds the 16 hex digits and the terminating NUL. %016 pads with zeros, so a hash
    // of 0x1f prints as 000000000000001f.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, stateHash(game()));
    out_ << buf << '\n';
}

// The window view is composed into a buffer of its own and then written; the playfield surface
// itself is not written.
void Runner::view(Words& w) {
    const std::string file(w.word("FILE"));
    w.end();
    std::vector<Colour> pixels(static_cast<size_t>(kViewPixelsW) * kViewPixelsH);
    composeView(game(), pixels.data());
    if (!writePng(file, pixels.data(), kViewPixelsW, kViewPixelsH)) {
        w.fail("cannot write " + quoted(file));
    }
}

// When encodeSave reports an error the file write is skipped. Otherwise writeFileAtomic's error,
// if any, is the one reported.
void Runner::save(Words& w) {
    const std::string file(w.word("FILE"));
    w.end();
    std::string error;
    const std::vector<uint8_t> bytes = files::encodeSave(session_, error);
    if (error.empty()) {
        error = files::writeFileAtomic(file, bytes);
    }
    if (!error.empty()) {
        w.fail(error);
    }
}

// Reading and loading share one error string. The file name is put in front, so a damaged save
// reads as "FILE: reason".
void Runner::load(Words& w) {
    const std::string file(w.word("FILE"));
    w.end();
    std::vector<uint8_t> bytes;
    std::string error = files::readFile(file, bytes);
    if (error.empty()) {
        error = files::loadSave(bytes, session_);
    }
    if (!error.empty()) {
        w.fail(file + ": " + error);
    }
}

// The picture is read and checked before the restart, so a refused file keeps the current game. An
// accepted one starts a new game from the session's last seed on that picture.
void Runner::level(Words& w) {
    const std::string file(w.word("FILE"));
    w.end();
    std::vector<uint8_t> bytes;
    OwnLevelPtr picture;
    std::string error = files::readFile(file, bytes);
    if (error.empty()) {
        error = files::readLevel(bytes, picture);
    }
    if (!error.empty()) {
        w.fail(file + ": " + error);
    }
    session_.start(session_.seed(), std::move(picture));
}

void Runner::undo(Words& w) {
    w.end();
    if (!session_.undo()) {
        w.fail("there is nothing to undo");
    }
}

void Runner::redo(Words& w) {
    w.end();
    if (!session_.redo()) {
        w.fail("there is nothing to redo");
    }
}

// N may reach back only to the session's rewind limit. With 5000 passes and a limit of 1000, reach
// is 4000, and "rewind 300" goes to pass 4700.
void Runner::rewind(Words& w) {
    const uint64_t reach = session_.passes() - session_.rewindLimit();
    const int64_t n = w.integer("N", 0, static_cast<int64_t>(reach));
    w.end();
    session_.rewindTo(session_.passes() - static_cast<uint64_t>(n));
}

// main prints this text for --help and after each usage error.
const char* usageText() {
    return R"(usage: wreckhaul-sim [--seed N] SCRIPT
       wreckhaul-sim --verify [--max-passes N] SAVE
       wreckhaul-sim --help

Runs the game without a window: start-up with the generator seeded from N (default 1), then
SCRIPT (a file, or - for standard input) line by line. Every pass takes exactly 16 ms of a
virtual clock unless a clock line says otherwise. A recording made by wreckhaul --record (its
first line its header) only plays, from its own seed, as the window plays it: it is checked
whole first, and refused if it holds anything but its header, the seed, passes, clock readings,
inputs and checkpoints. Exit status 0 when the script ends or Esc ends the game (only checkpoint
lines run after that); 2 for a usage error, a script error or a checkpoint the game does not
reach (SCRIPT:LINE: message on standard error; nothing of that line or later runs). A file may
ask for a day of play's passes at most, and a bounded number of inputs and clock readings in a
pass: the message that refuses a line says how many.

--verify plays the making a save carries (where its world began and every input since) from its
beginning, as fast as the passes go, and compares where it ends with the saved world. Exit status
0 when it leads there exactly (one line says the passes played and the time taken); 1 when it
leaves the recorded game (the message names the pass), ends in another world, asks for more than
N passes (--max-passes, default a day of play's) or the save holds no making; 2 when the file is
no save this game reads.

One command per line; blank lines and lines starting with # are ignored. Numbers are decimal
integers (negative allowed) unless said otherwise.

  seed N                    start a new game, its generator seeded from N (any 64-bit value)
  pass [N]                  run N passes (default 1), each a work then a tick
  work                      the work of one pass; the clock moves on 16 ms
  tick                      the event step that closes a pass (the timer); events between a
                              work and its tick arrive in that pass before the timer
  clock MS                  the tick counter reads MS (0 to 4294967295) from here on: the next
                              work begins there, the next tick reads it
  checkpoint PASS HASH      stop with an error unless PASS works have run since the seed and
                              the state hash is HASH (16 hex digits): a recording's check
  wreckhaul-replay V        a recording's header, its first line: refused when V is newer than
                              this build reads, and anywhere in a script
  keydown VK | keyup VK     the window's key-down / key-up event, virtual-key code VK
  key VK                    key-down then key-up
  char C                    the character event: a code, or one character in quotes ('e')
  click X Y [BUTTON]        press on the playfield at playfield twips (button 1, 2 or 4);
                              X and Y take fractions
  mousedown B X Y           the window's own mouse events at window twips (fractions taken);
  mousemove B X Y             B is one button for a press or release, the buttons held (0 to
                              7) for a move
  mouseup B X Y
  brush X1 Y1 X2 Y2 B       brush mode's stroke from (X1, Y1) to (X2, Y2), playfield twips:
                              B 1 paints in the paint colour, 2 digs; the brush's width
  select typelist N         select position N of a list (-1 for none), raising its click
  select subtypelist N
  text FIELD TEXT           set a panel text box to the rest of the line after one blank:
                              xdis ydis xt yt counttext fullcount countstep number
  check FIELD 0|1           untick or tick rndxdis rndydis rndcount rndfullcount
  set NAME VALUE            set a named variable (any name the dump shows, except passstart,
                              now, beeps, the lists, labels, text and check boxes); left, top,
                              pi and degtorad take fractions; timer2 and frame1 take 0 or 1
  rock I FIELD=VALUE ...    write fields of rock I (0 to 1500): type subtype x y xdis ydis
                              count fullcount countstep xt yt; rockcount is not changed
  dot X Y W R G B           PSet at twips (X, Y), pen width W, colour (R, G, B), copy mode
  line X1 Y1 X2 Y2 W R G B  Line likewise
  cls                       the playfield's Cls
  dump                      one line of JSON: pass, rockcount, rocks 1 to rockcount, and
                              every named variable
  point X Y                 the colour value Point reads at twips (X, Y)
  png FILE                  write the whole playfield surface (4267 x 601) as a PNG
  view FILE                 write the 800 x 600 window view as a PNG
  hash                      a 64-bit hash of the whole state, 16 hex digits
  save FILE                 write the world as a save: a PNG of the view with the world in
                              its private chunk (a new file renamed over FILE)
  load FILE                 play on from a save; a damaged or foreign file is an error
  level FILE                a new game (the last seed) on a PNG picture of at most 4267 x 601
                              pixels: its colours are the terrain, transparent pixels open air
  undo | redo               the world back to before the last click, drag, character command
                              or brush stroke, or forward again
  rewind N                  the world as it was N passes ago, rebuilt exactly from the
                              remembered past (the last 64 seconds); what came after is dropped
)";
}

} // namespace wh::sim
