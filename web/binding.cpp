// The page's way into the game: the game's driver (its passes, the player's inputs, recording,
// replay and the time machine, files as bytes, and the notes it tells), the view, the hash, the
// panel's model, and what the page shares with the window (the status line, the help, the
// actions' table, the panel's layout, the sounds), as plain C calls.
#include "app/playfield.hpp"
#include "app/statehash.hpp"
#include "app/window.hpp"
#include "files/savefile.hpp"
#include "frontkit/actions.hpp"
#include "frontkit/endcard.hpp"
#include "frontkit/overlays.hpp"
#include "frontkit/palette.hpp"
#include "frontkit/panellayout.hpp"
#include "frontkit/playfieldview.hpp"
#include "frontkit/soundscape.hpp"
#include "frontkit/status.hpp"
#include "frontkit/viewchanges.hpp"
#include "frontkit/welcome.hpp"
#include "session/driver.hpp"
#include "session/input.hpp"
#include "tools/panelfields.hpp"

#include <emscripten/emscripten.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

using namespace wh;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u; // the canvas's alpha byte over a colour value

struct Web {
    session::Driver driver{files::worldFiles()};
    Game* game = &driver.game();
    // The view as the page was last handed it, RGBA, kept from the game's view.
    std::vector<uint32_t> view = std::vector<uint32_t>(size_t{kViewPixelsW} * kViewPixelsH);
    frontkit::ViewChanges gameView;
    // Where the view changed when it was last handed out: x, y, w, h each.
    std::vector<int32_t> viewChanges;
    std::unique_ptr<std::ostringstream> recordText;
    std::vector<uint8_t> file; // the last save handed out
    std::unique_ptr<frontkit::Soundscape> sound;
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
    web().driver.deliver(input);
}

uint64_t seedOf(uint32_t low, uint32_t high) {
    return uint64_t{high} << 32 | low;
}

std::string saveError;

} // namespace

extern "C" {

// A new game from the seed (two 32-bit halves), as the program's start would make it.
EMSCRIPTEN_KEEPALIVE void wh_start(uint32_t seedLow, uint32_t seedHigh) {
    web().driver.start(seedOf(seedLow, seedHigh));
}

// A pass as the driver runs it: its work (`waiting` while the help holds the world), the event
// step's clock reading, the inputs of the pass delivered, and its tick.
EMSCRIPTEN_KEEPALIVE void wh_work(uint32_t ms, int waiting) {
    web().driver.work(ms, waiting != 0);
}
EMSCRIPTEN_KEEPALIVE void wh_events(uint32_t ms) {
    web().driver.events(ms);
}
EMSCRIPTEN_KEEPALIVE void wh_tick() {
    web().driver.tick();
}
// What the player should be told since last asked, one note a line.
EMSCRIPTEN_KEEPALIVE const char* wh_news() {
    std::string out;
    for (const session::Outcome& o : web().driver.takeNews()) {
        out += session::noteText(o);
        out += '\n';
    }
    return handOut(std::move(out));
}
EMSCRIPTEN_KEEPALIVE int wh_ended() {
    return web().game->ended ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double wh_passes() {
    return static_cast<double>(web().driver.passes());
}

EMSCRIPTEN_KEEPALIVE void wh_key_down(int vk) {
    deliver(session::KeyDown{static_cast<int16_t>(vk)});
}
EMSCRIPTEN_KEEPALIVE void wh_key_up(int vk) {
    deliver(session::KeyUp{static_cast<int16_t>(vk)});
}
// A character typed; `inPanel` 1 when it was typed into a panel control, where it also ran its
// command (the note says so).
EMSCRIPTEN_KEEPALIVE void wh_character(int code, int inPanel) {
    web().driver.deliver(session::Character{static_cast<int16_t>(code)},
                         inPanel != 0 ? session::Focus::panel : session::Focus::game);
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
    return frontkit::overPlayfield(*web().game, px, py) ? 1 : 0;
}

// The view brought up to what the game shows: the number of rectangles where it changed since it
// was last handed out, which wh_view_changed lists; 0 when the canvas has it all.
EMSCRIPTEN_KEEPALIVE int wh_view_changes() {
    Web& w = web();
    w.viewChanges.clear();
    const Colour* now = w.gameView.view();
    for (const frontkit::ViewRect& r : w.gameView.update(*w.game)) {
        w.viewChanges.insert(w.viewChanges.end(), {r.x, r.y, r.w, r.h});
        for (int y = r.y; y < r.y + r.h; ++y) {
            const size_t row = static_cast<size_t>(y) * kViewPixelsW;
            for (size_t i = row + static_cast<size_t>(r.x);
                 i < row + static_cast<size_t>(r.x + r.w); ++i) {
                w.view[i] = static_cast<uint32_t>(now[i]) | kOpaque;
            }
        }
    }
    return static_cast<int>(w.viewChanges.size() / 4);
}

// The rectangles wh_view_changes found, view pixels: x, y, w, h each.
EMSCRIPTEN_KEEPALIVE const int32_t* wh_view_changed() {
    return web().viewChanges.data();
}

// The 800 x 600 view as RGBA bytes, ready for the canvas, as wh_view_changes last handed it out.
EMSCRIPTEN_KEEPALIVE const uint32_t* wh_view() {
    return web().view.data();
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

// Twips to a pixel: the scale of every position the game gives in twips.
EMSCRIPTEN_KEEPALIVE int wh_twips_per_pixel() {
    return kTwipsPerPixel;
}

// The panel's designed layout, the desktop's own, as lines of text (see
// frontkit::panelLayoutText): the page builds its controls from it.
EMSCRIPTEN_KEEPALIVE const char* wh_panel_layout() {
    return handOut(frontkit::panelLayoutText());
}

// The palette beside the view: one line per entry, "group\tname\tabout\n", in its order.
EMSCRIPTEN_KEEPALIVE const char* wh_palette() {
    std::string text;
    for (const frontkit::PaletteEntry& e : frontkit::paletteEntries()) {
        text.append(frontkit::paletteGroupName(e.group)).append("\t").append(e.name);
        text.append("\t").append(e.about).append("\n");
    }
    return handOut(std::move(text));
}
// The entries' pictures, each kPaletteIconPixels square, one after the other as RGBA bytes.
EMSCRIPTEN_KEEPALIVE const uint32_t* wh_palette_icons() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> all;
        for (const frontkit::PaletteIcon& icon : frontkit::paletteIcons()) {
            for (const Colour c : icon) {
                all.push_back(static_cast<uint32_t>(c) | kOpaque);
            }
        }
        return all;
    }();
    return pixels.data();
}
EMSCRIPTEN_KEEPALIVE int wh_palette_icon_pixels() {
    return frontkit::kPaletteIconPixels;
}
// Entry k chosen: the panel inputs that make the panel hold it, delivered as the player's.
EMSCRIPTEN_KEEPALIVE void wh_palette_choose(int k) {
    const auto entries = frontkit::paletteEntries();
    if (k < 0 || k >= static_cast<int>(entries.size())) {
        return;
    }
    for (const session::Input& in :
         frontkit::paletteChoice(entries[static_cast<size_t>(k)], web().game->panel)) {
        deliver(in);
    }
}
// Which entries the panel holds now, a "1" or "0" each; then a tab and the line heading the
// palette (what a click on the world spawns).
EMSCRIPTEN_KEEPALIVE const char* wh_palette_state() {
    const Panel& panel = web().game->panel;
    std::string text;
    for (const frontkit::PaletteEntry& e : frontkit::paletteEntries()) {
        text.push_back(frontkit::paletteChosen(e, panel) ? '1' : '0');
    }
    text.append("\t").append(frontkit::clickSummary(panel));
    return handOut(std::move(text));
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
    for (const std::string& item : frontkit::statusItems(*web().game, pass)) {
        out += item;
        out += '\n';
    }
    return handOut(out);
}

// The stats overlay's text for the page's own measure of its passes.
EMSCRIPTEN_KEEPALIVE const char* wh_stats(int measured, double perSecond, double meanMs,
                                          double worstMs) {
    frontkit::OverlayFacts facts;
    facts.passes = {measured != 0, perSecond, meanMs, worstMs};
    facts.rockcount = web().game->rocks.rockcount;
    facts.stage = web().game->stage;
    return handOut(frontkit::statsText(facts));
}

// The page's help as lines, page by page: a vertical tab and the title open a page (the keys
// card first, then the reference), a form feed and the title open a section (a row's input may be
// "#"), "input\tmeaning" is a row.
EMSCRIPTEN_KEEPALIVE const char* wh_help() {
    std::string out;
    for (const frontkit::HelpPage& p : frontkit::helpPages(frontkit::FrontEnd::page)) {
        out.append("\v").append(p.title).append("\n");
        for (const frontkit::HelpSection& s : p.sections) {
            out.append("\f").append(s.title).append("\n");
            for (const frontkit::HelpRow& r : s.rows) {
                out.append(r.input).append("\t").append(r.meaning).append("\n");
            }
        }
    }
    return handOut(out);
}

// The first start's card as lines: its title, its steps in order, its foot; `touch` (non-zero)
// for its words on a touch screen.
EMSCRIPTEN_KEEPALIVE const char* wh_welcome(int touch) {
    const frontkit::WelcomeCard& card = frontkit::welcomeCard(touch != 0);
    std::string out = std::string(card.title) + "\n";
    for (const char* step : card.steps) {
        out.append(step).append("\n");
    }
    return handOut(out.append(card.foot).append("\n"));
}

// The page's own action a key asks for (`key` as KeyboardEvent.code names it, a letter as typed):
// "NAME" or "NAME replay" when it also works in a replay; "" when the key is the game's. While a
// replay's end card is up, its keys (Enter, P, Esc) choose on it.
EMSCRIPTEN_KEEPALIVE const char* wh_action(const char* key, int ctrl, int shift) {
    const frontkit::ActionRow* row = frontkit::actionFor(frontkit::FrontEnd::page, key, ctrl != 0,
                                                         shift != 0, web().driver.atReplayEnd());
    if (row == nullptr) {
        return "";
    }
    return handOut(std::string(frontkit::actionName(row->action)) +
                   (row->inReplay ? " replay" : ""));
}

// Recording: from a new game on `seed` (the recording's first line after its header), every
// pass and input until wh_record_finish, which hands out the whole text.
EMSCRIPTEN_KEEPALIVE void wh_record_start(uint32_t seedLow, uint32_t seedHigh) {
    Web& w = web();
    w.driver.finishRecording();
    w.recordText = std::make_unique<std::ostringstream>();
    w.driver.record(*w.recordText);
    w.driver.start(seedOf(seedLow, seedHigh));
}
EMSCRIPTEN_KEEPALIVE int wh_recording() {
    return web().driver.recording() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* wh_record_finish() {
    Web& w = web();
    if (!w.driver.recording()) {
        return handOut("");
    }
    w.driver.finishRecording();
    std::string text = w.recordText->str();
    w.recordText.reset();
    return handOut(std::move(text));
}

// F7: how the world was made plays from its beginning; while it plays, straight to its end.
EMSCRIPTEN_KEEPALIVE int wh_making() {
    return web().driver.makingKey() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wh_watching_making() {
    return web().driver.watchingMaking() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int wh_replaying() {
    return web().driver.replaying() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void wh_replay_stop() {
    web().driver.stopReplay();
}
EMSCRIPTEN_KEEPALIVE void wh_fast_replay() {
    web().driver.toggleFastReplay();
}

// A replay at its end, the world waiting on its card: 0 no card, 1 its last pass played, 2 the
// Esc that ended its game reached.
EMSCRIPTEN_KEEPALIVE int wh_replay_end() {
    return static_cast<int>(web().driver.replayEnd());
}
// The card's words: its title, then a line a choice, "key\twords\taction"; "" when no card.
EMSCRIPTEN_KEEPALIVE const char* wh_end_card() {
    const session::ReplayEnd end = web().driver.replayEnd();
    if (end == session::ReplayEnd::none) {
        return handOut("");
    }
    std::string out = std::string(frontkit::endCardTitle(end)) + "\n";
    for (const frontkit::EndCardChoice& c : frontkit::endCardChoices()) {
        out.append(c.key).append("\t").append(c.words).append("\t");
        out.append(frontkit::actionName(c.action)).append("\n");
    }
    return handOut(std::move(out));
}
// The card's choices, the driver's to make: 1 when made (the card was up).
EMSCRIPTEN_KEEPALIVE int wh_watch_again() {
    return web().driver.watchAgain() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wh_play_on_before_end() {
    return web().driver.playOnBeforeEnd() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wh_close_end_card() {
    return web().driver.closeEndCard() ? 1 : 0;
}

// The time machine, its rules the driver's: each call says what happened in wh_news.
EMSCRIPTEN_KEEPALIVE int wh_undo() {
    return web().driver.undo() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int wh_redo() {
    return web().driver.redo() ? 1 : 0;
}
// Backspace pressed (1) or let go (0): the world runs backwards while it is held.
EMSCRIPTEN_KEEPALIVE void wh_rewind_key(int down) {
    web().driver.rewindKey(down != 0);
}
EMSCRIPTEN_KEEPALIVE int wh_rewinding() {
    return web().driver.rewinding() ? 1 : 0;
}
// A new game from the seed on the level being played, the world left an undo step away: 1 when
// started.
EMSCRIPTEN_KEEPALIVE int wh_new_game(uint32_t seedLow, uint32_t seedHigh) {
    return web().driver.newGame(seedOf(seedLow, seedHigh)) ? 1 : 0;
}

// The world now as a save file, the desktop's own PNG: its bytes stay valid until the next call
// here; wh_save_length gives their number, 0 when it could not be made (the reason is then in
// wh_save_error).
EMSCRIPTEN_KEEPALIVE const uint8_t* wh_save() {
    Web& w = web();
    w.file = files::encodeSave(w.driver.session(), saveError);
    return w.file.data();
}
EMSCRIPTEN_KEEPALIVE int wh_save_length() {
    return static_cast<int>(web().file.size());
}
EMSCRIPTEN_KEEPALIVE const char* wh_save_error() {
    return saveError.c_str();
}
// Bytes the player opened, `name` as the player knows them: what the driver made of them (0
// refused, 1 a save loaded, 2 a new game on the picture, 3 a recording playing).
EMSCRIPTEN_KEEPALIVE int wh_open(const uint8_t* bytes, int length, const char* name,
                                 uint32_t seedLow, uint32_t seedHigh) {
    return static_cast<int>(
        web().driver.open({bytes, static_cast<size_t>(length)}, name, seedOf(seedLow, seedHigh)));
}
// The world kept from the last visit: "" when it plays on, else the reason.
EMSCRIPTEN_KEEPALIVE const char* wh_load_kept(const uint8_t* bytes, int length) {
    return handOut(web().driver.load({bytes, static_cast<size_t>(length)}, "the last visit",
                                     session::Loading::kept));
}

// Sound: the desktop's soundscape at the page's rate, fed each pass's events.
EMSCRIPTEN_KEEPALIVE void wh_sound_open(int sampleRate) {
    web().sound = std::make_unique<frontkit::Soundscape>(sampleRate);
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
