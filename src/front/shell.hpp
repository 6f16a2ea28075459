// The SDL2 shell around the game's driver: it opens the window, turns SDL events into the
// driver's inputs and the front end's own actions at the event step, shows the frame on its
// screen with the overlays and status line at the window's own resolution, plays what the world
// made heard and paces the passes. Its parts: the screen (screen.hpp), the saves list
// (savelist.hpp), events in (shell_input.cpp), the frame (shell_frame.cpp), files and time
// (shell_time.cpp).
#pragma once

#include "app/game.hpp"
#include "app/window.hpp"
#include "front/audio.hpp"
#include "front/gamepad.hpp"
#include "front/options.hpp"
#include "front/overlaypainter.hpp"
#include "front/paletteview.hpp"
#include "front/savelist.hpp"
#include "front/screen.hpp"
#include "front/settings.hpp"
#include "front/viewfit.hpp"
#include "frontkit/actions.hpp"
#include "frontkit/endcard.hpp"
#include "frontkit/overlays.hpp"

#include "session/driver.hpp"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace wh::front {

class Shell {
public:
    explicit Shell(Options options = {});
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Opens the window and its renderer, and the recording or the replay asked for; false (with
    // one line printed saying why) when any cannot be had.
    bool open();
    // The load handler's set-up (a replay's own seed when one is played), or the save, the
    // autosave or the level picture asked for; the window is already shown. False (with one line
    // printed saying why) when the file asked for cannot be played.
    bool startUp(uint64_t seed);
    // Keeps the world as the autosave (the game is ending, or another world takes its place);
    // says so on standard error when it cannot be written. Only a world the player played is
    // kept (the driver's played()); otherwise, or without a data folder, the autosave stays as it
    // was. True when the world was kept.
    bool autosave();
    // The game is ending: the world is kept as the autosave, and when it was, one line on
    // standard error says how to play on from it.
    void keepAtEnd();
    // The file dropped on the window: a save loads, a picture starts a new game on it, a
    // recording plays.
    void openDropped(const std::string& path);
    // True while Backspace is held and the world runs backwards.
    bool rewinding() const { return driver_.rewinding(); }
    bool saveListShown() const { return saveList_.shown(); }
    // One whole pass: the work, the event step, the wait. False once the program should end.
    bool runPass();
    void run();

    Game& game() { return driver_.game(); }
    SDL_Window* window() const { return screen_ ? screen_->window() : nullptr; }
    const Options& options() const { return options_; }
    const Settings& settings() const { return settings_; }
    const frontkit::Overlays& overlays() const { return overlays_; }
    // Where the view lies in the window's pixels now, and how it got there.
    const ViewRect& viewPlace() const { return screen_->place(); }
    // The view and the palette beside it or in its drawer, and the palette itself, from open() on.
    const WindowLayout& layout() const { return screen_->layout(); }
    const PaletteView& palette() const { return *palette_; }
    bool brushMode() const { return brushMode_; }
    // The sound device, open or silent, from open() on.
    const Audio& audio() const { return *audio_; }
    Scaling scaling() const;
    // Passes the world has run since its start; none run while the help is open (the first
    // start's card holds nothing up).
    uint64_t passes() const { return driver_.passes(); }
    // True while a recorded session is still being played back.
    bool replaying() const { return driver_.replaying(); }
    // A replay at its end, the world waiting on its card (Enter, P, Esc or a click choose).
    bool atReplayEnd() const { return driver_.atReplayEnd(); }
    // The end card's buttons as last drawn, window output pixels; nothing when it is not up.
    const std::optional<frontkit::EndCardLayout>& endCard() const { return endCard_; }
    // Draws the frame now, as a pass does: only what changed since the frame before, or (`whole`)
    // all of the window, as when it is uncovered. Either way the window then shows the same.
    void drawNow(bool whole);
    // Ends the recording now (as leaving the program does): what is held back is written. False
    // (with one line printed) when the file could not take all of it.
    bool finishRecording();

private:
    bool openSession();
    void deliverEvents();
    // What the driver has to tell, shown as notes; refusals and failures also on standard error.
    void showNews();
    // During a replay the window's own keys, closing and resizing still work; the game's input
    // waits until the replay is over.
    bool replayLetsThrough(const SDL_Event& e) const;
    // The pass's sounds go to the device, and the list is emptied for the next pass.
    void hearSounds();
    void handle(const SDL_Event& e);
    void handleGame(const SDL_Event& e);
    void handleMouse(const SDL_Event& e);
    void handleController(const SDL_Event& e);
    void act(const PadActions& actions);
    void present();
    // While a replay's end card is up: its keys and a press on its buttons choose, and what the
    // world would take waits (the window's own keys still work). True when `e` was taken.
    bool handleEndCard(const SDL_Event& e);
    // On a plain start, a note that the last world was kept and how to play on from it.
    void tellKeptWorld();
    // The first start's card goes at the first key, click or controller button, which still
    // does what it does, and is kept gone for every later start.
    void endWelcomeAt(const SDL_Event& e);
    // The front end's own actions (see frontkit/actions.hpp): the row a key event asks for,
    // null when it is the game's; handleAction runs it, true when e was one.
    static const frontkit::ActionRow* actionOf(const SDL_Event& e);
    bool handleAction(const SDL_Event& e);
    void doAction(frontkit::Action action);
    // The brush's stroke from where it was last seen to (x, y), playfield twips.
    void brushTo(float x, float y);
    void drawBrushOutline();
    void toggleFullscreen();
    // Keeps what the player changed for the next start (when the game has a settings file).
    void keepSettings();
    void toggleScaling();
    ViewPixel viewPixelOf(int windowX, int windowY) const {
        return screen_->viewPixelOf(windowX, windowY);
    }
    bool panelHoldsMouse(int viewX, int viewY) const;
    // A mouse event the palette takes for itself (see PaletteView::takeMouse): it never reaches
    // the panel or the world, save that a press on the palette closes the help over it and
    // takes the focus off the panel's boxes.
    bool paletteTakes(const SDL_Event& e);
    void fitImGuiToView();
    void takeScreenshot();
    // Ctrl+N: a new game from a fresh seed on the level played, the world left autosaved.
    void newGame();
    void saveNow();
    void openSaveList();
    void closeSaveList();
    void drawSaveList();
    // Opens a file's bytes as the driver reads them (a save, a picture, a recording); the world
    // left is autosaved first and stays an undo step away.
    void openBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    // A note on screen and the same line on standard error.
    void tell(const std::string& text);

    Options options_;
    Settings settings_;                        // as read at the start, changed by the player since
    Scaling windowedScaling_ = Scaling::whole; // as asked for, until the screen opens
    std::unique_ptr<Screen> screen_;           // the window and its picture, from open() on
    frontkit::Overlays overlays_;
    std::unique_ptr<OverlayPainter> painter_;
    std::unique_ptr<PaletteView> palette_; // from open() on
    DrawnLayer panelDrawn_; // what the panel's context drew over the picture in the last frame
    frontkit::PassMeter passMeter_;
    bool screenshotDue_ = false;
    std::unique_ptr<Audio> audio_;
    bool formCapture_ = false; // a press on the window surface keeps the moves until release
    std::vector<SDL_GameController*> controllers_; // every one plugged in drives the same vehicle
    GamepadMap pad_;
    bool brushMode_ = false;  // F6: a drag on the playfield paints instead of spawning
    int16_t brushButton_ = 0; // the button of the brush stroke going on, 0 for none
    float brushX_ = 0;        // playfield twips where the stroke was last seen
    float brushY_ = 0;
    bool quit_ = false;
    // A replay's end card as last drawn (for presses on its buttons), and how the replay ended
    // then, so the frame is drawn again when that changes.
    std::optional<frontkit::EndCardLayout> endCard_;
    session::ReplayEnd shownEnd_ = session::ReplayEnd::none;
    bool cardKeyTyped_ = false; // a card's key was pressed: the text it types is not the game's
    bool imgui_ = false;
    bool forcePresent_ = true;
    static constexpr int kPanelSettleFrames = 3;
    int panelFrames_ = kPanelSettleFrames; // frames still to draw after the last input
    // Every input and pass reaches the game through the driver, the one state machine of play.
    session::Driver driver_;
    std::ofstream recordFile_;
    bool recordLost_ = false;               // writing the recording failed
    std::optional<session::Player> replay_; // read before the window opens, played at start-up
    SaveList saveList_;                     // F9's list of saves while it is open
    uint64_t shownRevision_ = 0;
    float shownLeft_ = 0;
    float shownTop_ = 0;
};

} // namespace wh::front
