// The page's way into the game: one session over one Game, its inputs, passes, view, hash,
// recording and replay, the time machine (undo, redo, rewinding, saves and level pictures as
// bytes), the panel's model, the status line and the sounds, as plain C calls.
#include "app/playfield.hpp"
#include "app/statehash.hpp"
#include "app/view.hpp"
#include "app/window.hpp"
#include "files/savefile.hpp"
#include "front/overlays.hpp"
#include "front/soundscape.hpp"
#include "front/status.hpp"
#include "session/input.hpp"
#include "session/player.hpp"
#include "session/recorder.hpp"
#include "session/rewinder.hpp"
#include "session/session.hpp"
#include "tools/panelfields.hpp"

#include <emscripten/emscripten.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace wh;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u; // the canvas's alpha byte over a colour value

struct Web {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    session::Session session{*game};
    std::vector<uint32_t> view = std::vector<uint32_t>(size_t{kViewPixelsW} * kViewPixelsH);
    std::unique_ptr<std::ostringstream> recordText;
    std::unique_ptr<session::Recorder> recorder;
    std::optional<session::Player> player;
    session::Rewinder rewinder;
    std::vector<uint8_t> file; // the last save handed out
    std::unique_ptr<front::Soundscape> sound;
    std::vector<int16_t> soundFrames;
    std::string text; // the last text handed out; valid until the next call that hands one out
};

Web& web() {
    static Web w;
    return w;
}

const char* handOut(std::string s) {
    web().text = std::move(s);
    return web().text.c_str();
}

void deliver(const session::Input& input) {
    web().session.deliver(input);
}

// What a replay step means to the page: it ran, the recording is over, the game ended on it, or
// it diverged (the message is in wh_replay_error).
constexpr int kCodePass = 0;
constexpr int kCodeFinished = 1;
constexpr int kCodeEnded = 2;
constexpr int kCodeDiverged = 3;

int stepCode(session::Player::Step step) {
    switch (step) {
    case session::Player::Step::pass:
        return kCodePass;
    case session::Player::Step::finished:
        return kCodeFinished;
    case session::Player::Step::ended:
        return kCodeEnded;
    default:
        return kCodeDiverged;
    }
}

std::string replayError;
std::string saveError;

// A new game from the seed on `level`, the world left an undo step away; a replay stops.
void newGame(uint32_t seedLow, uint32_t seedHigh, OwnLevelPtr level) {
    Web& w = web();
    w.session.markUndo();
    w.player.reset();
    w.session.start(uint64_t{seedHigh} << 32 | seedLow, std::move(level));
}

// Runs one step of the replay and drops the replay once it no longer runs: when it is over or
// diverged, and when the game has ended if `endDrops` (a game ended by a work still has its tick).
int replayStep(session::Player::Step (session::Player::*step)(session::Session&), bool endDrops) {
    Web& w = web();
    if (!w.player) {
        return kCodeFinished;
    }
    const int code = stepCode(((*w.player).*step)(w.session));
    if (code == kCodeDiverged) {
        replayError = w.player->error();
    }
    if (code == kCodeFinished || code == kCodeDiverged || (code == kCodeEnded && endDrops)) {
        w.player.reset();
    }
    return code;
}

} // namespace

extern "C" {

// A new game from the seed (two 32-bit halves), as the program's start would make it.
EMSCRIPTEN_KEEPALIVE void wh_start(uint32_t seedLow, uint32_t seedHigh) {
    Web& w = web();
    if (w.session.history() == nullptr) {
        w.session.keepHistory();
    }
    w.player.reset();
    w.session.start(uint64_t{seedHigh} << 32 | seedLow);
}

EMSCRIPTEN_KEEPALIVE void wh_read_clock(uint32_t ms) {
    web().session.readClock(ms);
}
EMSCRIPTEN_KEEPALIVE void wh_work() {
    web().session.work();
}
EMSCRIPTEN_KEEPALIVE void wh_tick() {
    web().session.tick();
}
EMSCRIPTEN_KEEPALIVE int wh_ended() {
    return web().game->ended ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double wh_passes() {
    return static_cast<double>(web().session.passes());
}

EMSCRIPTEN_KEEPALIVE void wh_key_down(int vk) {
    deliver(session::KeyDown{static_cast<int16_t>(vk)});
}
EMSCRIPTEN_KEEPALIVE void wh_key_up(int vk) {
    deliver(session::KeyUp{static_cast<int16_t>(vk)});
}
EMSCRIPTEN_KEEPALIVE void wh_character(int code) {
    deliver(session::Character{static_cast<int16_t>(code)});
}
// Positions in view pixels; the game takes twips.
EMSCRIPTEN_KEEPALIVE void wh_playfield_press(int px, int py, int button) {
    const Game& g = *web().game;
    deliver(session::PlayfieldPress{static_cast<float>(px * kTwipsPerPixel) - g.picground.Left,
                                    static_cast<float>(py * kTwipsPerPixel) - g.picground.Top,
                                    static_cast<int16_t>(button)});
}
EMSCRIPTEN_KEEPALIVE void wh_window_mouse(int phase, int buttons, int px, int py) {
    deliver(session::WindowMouse{
        static_cast<session::MousePhase>(phase), static_cast<int16_t>(buttons),
        static_cast<float>(px * kTwipsPerPixel), static_cast<float>(py * kTwipsPerPixel)});
}
// A brush stroke between two view pixels, taken onto the playfield where it lies now.
EMSCRIPTEN_KEEPALIVE void wh_brush(int px1, int py1, int px2, int py2, int button) {
    const Game& g = *web().game;
    const auto x = [&g](int p) {
        return static_cast<float>(p * kTwipsPerPixel) - g.picground.Left;
    };
    const auto y = [&g](int p) { return static_cast<float>(p * kTwipsPerPixel) - g.picground.Top; };
    deliver(session::BrushStroke{x(px1), y(py1), x(px2), y(py2), static_cast<int16_t>(button)});
}
EMSCRIPTEN_KEEPALIVE void wh_list_select(int list, int position) {
    deliver(session::ListSelect{
        list == 0 ? session::ListId::typelist : session::ListId::subtypelist, position});
}
EMSCRIPTEN_KEEPALIVE void wh_text_edit(const char* field, const char* text) {
    deliver(session::TextEdit{field, text});
}
EMSCRIPTEN_KEEPALIVE void wh_check(const char* field, int ticked) {
    deliver(session::CheckBoxSet{field, ticked != 0});
}

// View pixel (px, py) lies over the playfield as the camera has placed it: a press there spawns.
EMSCRIPTEN_KEEPALIVE int wh_over_playfield(int px, int py) {
    const Game& g = *web().game;
    const float x = static_cast<float>(px * kTwipsPerPixel) - g.picground.Left;
    const float y = static_cast<float>(py * kTwipsPerPixel) - g.picground.Top;
    return x >= 0 && y >= 0 && x < static_cast<float>(kPlayfieldWidthTwips) &&
           y < static_cast<float>(kPlayfieldHeightTwips);
}

// The 800 x 600 view as RGBA bytes, ready for the canvas.
EMSCRIPTEN_KEEPALIVE const uint32_t* wh_view() {
    Web& w = web();
    composeView(*w.game, reinterpret_cast<Colour*>(w.view.data()));
    for (uint32_t& p : w.view) {
        p |= kOpaque;
    }
    return w.view.data();
}

// The state hash as the runner prints it.
EMSCRIPTEN_KEEPALIVE const char* wh_hash() {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, stateHash(*web().game));
    return handOut(buf);
}

// The brush's width in pixels, for the circle the page draws under the pointer in brush mode.
EMSCRIPTEN_KEEPALIVE int wh_brush_width() {
    return web().game->brushwidth;
}

// The panel, as the page lays out its controls.
EMSCRIPTEN_KEEPALIVE int wh_panel_visible() {
    return web().game->panel.visible ? 1 : 0;
}
// The playfield's Left and Top in twips: the panel rides on it.
EMSCRIPTEN_KEEPALIVE float wh_playfield_left() {
    return web().game->picground.Left;
}
EMSCRIPTEN_KEEPALIVE float wh_playfield_top() {
    return web().game->picground.Top;
}
EMSCRIPTEN_KEEPALIVE int wh_list_count(int list) {
    const Panel& p = web().game->panel;
    return static_cast<int>((list == 0 ? p.typelist : p.subtypelist).entries.size());
}
EMSCRIPTEN_KEEPALIVE const char* wh_list_entry(int list, int position) {
    const Panel& p = web().game->panel;
    const ListBox& box = list == 0 ? p.typelist : p.subtypelist;
    if (position < 0 || position >= static_cast<int>(box.entries.size())) {
        return "";
    }
    return box.entries[static_cast<size_t>(position)].c_str();
}
EMSCRIPTEN_KEEPALIVE int wh_list_selected(int list) {
    const Panel& p = web().game->panel;
    return (list == 0 ? p.typelist : p.subtypelist).selected;
}
// A text box's text, a check box's tick, or a code label ("typelbl", "subtypelbl").
EMSCRIPTEN_KEEPALIVE const char* wh_panel_text(const char* field) {
    const Panel& p = web().game->panel;
    const std::string_view name = field;
    if (name == "typelbl") {
        return p.typelbl.c_str();
    }
    if (name == "subtypelbl") {
        return p.subtypelbl.c_str();
    }
    const PanelTextField* f = findPanelTextField(name);
    return f == nullptr ? "" : (p.*(f->text)).c_str();
}
EMSCRIPTEN_KEEPALIVE int wh_panel_ticked(const char* field) {
    const PanelCheckField* f = findPanelCheckField(field);
    return f != nullptr && web().game->panel.*(f->ticked) ? 1 : 0;
}

// The status line's items, one a line; replayPass < 0 when the player is playing.
EMSCRIPTEN_KEEPALIVE const char* wh_status(double replayPass) {
    std::optional<uint64_t> pass;
    if (replayPass >= 0) {
        pass = static_cast<uint64_t>(replayPass);
    }
    std::string out;
    for (const std::string& item : front::statusItems(*web().game, pass)) {
        out += item;
        out += '\n';
    }
    return handOut(out);
}

// The stats overlay's text for the page's own measure of its passes.
EMSCRIPTEN_KEEPALIVE const char* wh_stats(int measured, double perSecond, double meanMs,
                                          double worstMs) {
    front::OverlayFacts facts;
    facts.passes = {measured != 0, perSecond, meanMs, worstMs};
    facts.rockcount = web().game->rocks.rockcount;
    facts.stage = web().game->stage;
    return handOut(front::statsText(facts));
}

// The help's sections for the game's keys, mouse, gamepad, weapons and panel, as lines:
// a form feed and the title open a section (a row's input may be "#"), "input\tmeaning" is a row.
// The window's own keys are the page's.
EMSCRIPTEN_KEEPALIVE const char* wh_help() {
    std::string out;
    for (const front::HelpSection& s : front::helpSections()) {
        if (std::string_view(s.title) == "Window") {
            continue;
        }
        out += '\f';
        out += s.title;
        out += '\n';
        for (const front::HelpRow& r : s.rows) {
            out += r.input;
            out += '\t';
            out += r.meaning;
            out += '\n';
        }
    }
    return handOut(out);
}

// Recording: from a new game on `seed` (the recording's first line after its header), every
// pass and input until wh_record_finish, which hands out the whole text.
EMSCRIPTEN_KEEPALIVE void wh_record_start(uint32_t seedLow, uint32_t seedHigh) {
    Web& w = web();
    w.recorder.reset();
    w.recordText = std::make_unique<std::ostringstream>();
    w.recorder = std::make_unique<session::Recorder>(w.session, *w.recordText);
    wh_start(seedLow, seedHigh);
}
EMSCRIPTEN_KEEPALIVE int wh_recording() {
    return web().recorder ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* wh_record_finish() {
    Web& w = web();
    if (!w.recorder) {
        return handOut("");
    }
    w.recorder->finish();
    w.recorder.reset();
    std::string text = w.recordText->str();
    w.recordText.reset();
    return handOut(std::move(text));
}

// Reads a recording whole and checks it; 1 and the game started from its seed, or 0 with the
// reason in wh_replay_error and the game untouched.
EMSCRIPTEN_KEEPALIVE int wh_replay_open(const char* bytes, int length, const char* name) {
    Web& w = web();
    std::optional<session::Player> p =
        session::Player::read(std::string(bytes, static_cast<size_t>(length)), name, replayError);
    if (!p) {
        return 0;
    }
    w.recorder.reset(); // a replay is not recorded
    w.recordText.reset();
    w.player = std::move(p);
    if (const int code = stepCode(w.player->begin(w.session)); code != kCodePass) {
        if (code == kCodeDiverged) {
            replayError = w.player->error();
        }
        w.player.reset();
        return code == kCodeDiverged ? 0 : 1;
    }
    w.rewinder.markReplay(w.session, *w.player);
    return 1;
}
EMSCRIPTEN_KEEPALIVE int wh_replaying() {
    return web().player ? 1 : 0;
}
// The work of the replay's next pass, and the rest of it; each a step code (see stepCode).
EMSCRIPTEN_KEEPALIVE int wh_replay_work() {
    return replayStep(&session::Player::work, false);
}
EMSCRIPTEN_KEEPALIVE int wh_replay_tick() {
    const int code = replayStep(&session::Player::tick, true);
    if (code == kCodePass && web().player) {
        web().rewinder.markReplay(web().session, *web().player); // a whole pass has run
    }
    return code;
}
EMSCRIPTEN_KEEPALIVE void wh_replay_stop() {
    web().player.reset();
}
EMSCRIPTEN_KEEPALIVE const char* wh_replay_error() {
    return replayError.c_str();
}

// The time machine. Undo and redo: 1 when there was a step to take. The page refuses them (and
// every other jump in time but rewinding) while it records or replays, as the window does.
EMSCRIPTEN_KEEPALIVE int wh_undo() {
    return web().session.undo() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wh_redo() {
    return web().session.redo() ? 1 : 0;
}
// One pass back, in play or in a replay: 0 rewound, 1 back at the replay's start, 2 the past is
// kept no further back.
EMSCRIPTEN_KEEPALIVE int wh_rewind() {
    Web& w = web();
    switch (w.rewinder.stepBack(w.session, w.player ? &*w.player : nullptr)) {
    case session::Rewinder::Back::rewound:
        return 0;
    case session::Rewinder::Back::replayStart:
        return 1;
    default:
        return 2;
    }
}
// After a jump in time: the world's held keys made the player's again.
EMSCRIPTEN_KEEPALIVE void wh_match_held_keys() {
    web().session.matchHeldKeys();
}
// A new game from the seed on the level being played, the world left an undo step away.
EMSCRIPTEN_KEEPALIVE void wh_new_game(uint32_t seedLow, uint32_t seedHigh) {
    newGame(seedLow, seedHigh, web().game->ownLevel);
}

// The world now as a save file, the desktop's own PNG: its bytes stay valid until the next call
// here; wh_save_length gives their number, 0 when it could not be made (the reason is then in
// wh_save_error).
EMSCRIPTEN_KEEPALIVE const uint8_t* wh_save() {
    Web& w = web();
    w.file = files::encodeSave(w.session, saveError);
    return w.file.data();
}
EMSCRIPTEN_KEEPALIVE int wh_save_length() {
    return static_cast<int>(web().file.size());
}
EMSCRIPTEN_KEEPALIVE const char* wh_save_error() {
    return saveError.c_str();
}
// Whether a PNG file's bytes carry a world (a save) rather than being a plain picture.
EMSCRIPTEN_KEEPALIVE int wh_is_save(const uint8_t* bytes, int length) {
    return files::hasSaveChunk({bytes, static_cast<size_t>(length)}) ? 1 : 0;
}
// Plays the saved world from now on, the world left an undo step away when `undoable`: "" when
// loaded, else the reason, and then nothing has changed.
EMSCRIPTEN_KEEPALIVE const char* wh_load(const uint8_t* bytes, int length, int undoable) {
    Web& w = web();
    std::string why =
        files::loadSave({bytes, static_cast<size_t>(length)}, w.session, undoable != 0);
    if (why.empty()) {
        w.session.playOn(); // a save of a game ended by Esc plays on
    }
    return handOut(std::move(why));
}
// A new game from the seed on a picture of the player's own, the world left an undo step away:
// "" when started, else the reason, and then nothing has changed.
EMSCRIPTEN_KEEPALIVE const char* wh_open_level(const uint8_t* bytes, int length, uint32_t seedLow,
                                               uint32_t seedHigh) {
    OwnLevelPtr level;
    std::string why = files::readLevel({bytes, static_cast<size_t>(length)}, level);
    if (why.empty()) {
        newGame(seedLow, seedHigh, std::move(level));
    }
    return handOut(std::move(why));
}

// Sound: the desktop's soundscape at the page's rate, fed each pass's events.
EMSCRIPTEN_KEEPALIVE void wh_sound_open(int sampleRate) {
    web().sound = std::make_unique<front::Soundscape>(sampleRate);
}
// Hears the pass's events (if sound is open) and forgets them, as the window does each pass.
EMSCRIPTEN_KEEPALIVE void wh_sound_hear() {
    Web& w = web();
    Game& g = *w.game;
    if (w.sound) {
        w.sound->hear(g.sounds.events(), g.picground.Left, g.picground.Top);
    }
    g.sounds.clear();
}
// The next `frames` stereo frames, interleaved 16-bit.
EMSCRIPTEN_KEEPALIVE const int16_t* wh_sound_render(int frames) {
    Web& w = web();
    w.soundFrames.assign(static_cast<size_t>(frames) * 2, 0);
    if (w.sound) {
        w.sound->render(w.soundFrames);
    }
    return w.soundFrames.data();
}
// Sounds the mixer has started since the page opened its sound.
EMSCRIPTEN_KEEPALIVE double wh_sound_started() {
    return web().sound ? static_cast<double>(web().sound->mixer().started()) : 0;
}
EMSCRIPTEN_KEEPALIVE void wh_sound_volume(int percent) {
    if (web().sound) {
        web().sound->setVolume(percent);
    }
}
EMSCRIPTEN_KEEPALIVE void wh_sound_muted(int muted) {
    if (web().sound) {
        web().sound->setMuted(muted != 0);
    }
}

} // extern "C"
