// The window's life and its one loop, for play, recording and replay alike: note the time, run the
// pass, deliver events (present, pump SDL into the handlers, tick the timer), then wait out the
// rest of the 16 ms; while the help is open only the events run. The game reads the real clock; a
// recording keeps what it read, so a replay plays the same game here and in wreckhaul-sim.
#include "front/shell.hpp"

#include "app/mainloop.hpp"
#include "app/numeric.hpp"
#include "app/pacing.hpp"
#include "app/view.hpp"
#include "app/window.hpp"
#include "files/savefile.hpp"
#include "front/endsignals.hpp"
#include "front/keymap.hpp"
#include "front/panelview.hpp"
#include "front/routing.hpp"
#include "front/saves.hpp"
#include "front/screenshot.hpp"
#include "session/numbers.hpp"
#include "tools/keyboard.hpp"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <dlfcn.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>
#include <utility>

namespace wh::front {

namespace {

uint32_t steadyMicros() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The last fraction of a pass's wait goes by in short sleeps rather than a spin of yields: a
// standing game then leaves the processor alone all through its wait, and ends it at most a
// short sleep late (see narrowTimerSlack).
constexpr auto kLastWaitStep = std::chrono::microseconds(50);

struct SystemClock {
    uint32_t micros() const { return steadyMicros(); }
    void sleepMicros(uint32_t us) const {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
    void spin() const { std::this_thread::sleep_for(kLastWaitStep); }
};

// The system may let a sleep run on by its timer slack, 50 microseconds unless told; the pass's
// thread asks for one, so the last steps of a wait end close to when they should.
void narrowTimerSlack() {
    constexpr unsigned long kSlackNanos = 1000;
    prctl(PR_SET_TIMERSLACK, kSlackNanos, 0, 0, 0);
}

// SDL asks every video driver in turn whether it can open a window. Its Wayland driver asks
// libwayland to connect, and libwayland says on standard error why it cannot (with no
// XDG_RUNTIME_DIR, say), even when another driver goes on to open the window, or none does and
// the game says so in its own one line. While SDL starts, the same library (SDL loads it itself)
// is given a log handler that keeps quiet; afterwards it says what it has to say as before.
class QuietWaylandProbe {
public:
    QuietWaylandProbe() {
        void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return; // then SDL cannot load it either, and it prints nothing
        }
        if (auto setHandler =
                reinterpret_cast<SetHandler>(dlsym(library, "wl_log_set_handler_client"))) {
            probing = true;
            setHandler(&say);
        }
    }
    ~QuietWaylandProbe() { probing = false; } // the library stays loaded: SDL may go on using it
    QuietWaylandProbe(const QuietWaylandProbe&) = delete;
    QuietWaylandProbe& operator=(const QuietWaylandProbe&) = delete;

private:
    // wl_log_func_t and wl_log_set_handler_client, as libwayland declares them.
    using Handler = void (*)(const char*, va_list);
    using SetHandler = void (*)(Handler);
    static void say(const char* format, va_list args) {
        if (!probing) {
            std::vfprintf(stderr, format, args);
        }
    }
    static inline bool probing = false;
};

} // namespace

Shell::Shell(Options options) : options_(std::move(options)), driver_(files::worldFiles()) {
    // The world the player leaves for another is kept first, as at the game's end.
    driver_.onLeaving([this](const session::Session&) { autosave(); });
    if (options_.fit) {
        windowedScaling_ = Scaling::fit;
    }
}

Shell::~Shell() {
    closeSaveList();
    palette_.reset(); // its context and pictures, while the renderer is still there
    audio_.reset();
    painter_.reset();
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
    if (imgui_) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    screen_.reset(); // the window and its textures, before SDL goes
    SDL_Quit();
}

bool Shell::open() {
    if (!openSession()) {
        return false;
    }
    // A game killed between writing a file and renaming it left the new file beside the old.
    if (!options_.settingsPath.empty()) {
        files::removeStaleParts(std::filesystem::path(options_.settingsPath).parent_path());
    }
    if (!options_.dataPath.empty()) {
        files::removeStaleParts(
            std::filesystem::path(autosavePath(options_.dataPath)).parent_path());
        files::removeStaleParts(savesFolder(options_.dataPath));
    }
    if (!options_.settingsPath.empty()) {
        std::string warning;
        settings_ = loadSettings(options_.settingsPath, warning);
        if (!warning.empty()) {
            std::fprintf(stderr, "wreckhaul: %s\n", warning.c_str());
        }
    }
    // What the command line asks for wins over what was kept.
    settings_.fullscreen = settings_.fullscreen || options_.fullscreen;
    if (settings_.fit) {
        windowedScaling_ = Scaling::fit;
    }
    if (!settings_.statusLine && overlays_.statusShown()) {
        overlays_.toggleStatus();
    }
    if (settings_.welcomeCard) {
        overlays_.showWelcome(); // a first start: five things to try, until the first key
    }
    // Every signal that ends the game is the game's own to catch, SIGINT and SIGTERM included,
    // so all of them end it alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchEndingSignals();
    if (QuietWaylandProbe quiet; SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "wreckhaul: cannot open the game window: %s\n", SDL_GetError());
        return false;
    }
    if (fellBackToNoDisplay(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        std::fprintf(stderr, "wreckhaul: no display to open the game window on "
                             "(is DISPLAY or WAYLAND_DISPLAY set?)\n");
        return false;
    }
    // A window as large as the desktop comfortably holds, at a whole factor of the view with the
    // palette's strip beside it, and never larger than the desktop, whatever --scale asks.
    const int factor = options_.scale > 0 ? options_.scale : 1;
    WindowSize size{kViewPixelsW * factor + kPaletteStripW, kViewPixelsH * factor};
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = openingWindowSize(usable.w, usable.h, options_.scale);
        if (const std::string refusal = scaleRefusal(options_.scale, usable.w, usable.h);
            !refusal.empty()) {
            std::fprintf(stderr, "wreckhaul: %s\n", refusal.c_str());
        }
    }
    screen_ = std::make_unique<Screen>(windowedScaling_);
    if (const std::string why = screen_->open(size, settings_.fullscreen, options_.scale);
        !why.empty()) {
        std::fprintf(stderr, "wreckhaul: %s\n", why.c_str());
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // nothing is saved
    ImGui_ImplSDL2_InitForSDLRenderer(screen_->window());
    ImGui_ImplSDLRenderer_Init(screen_->pictureRenderer()); // the panel lives on the picture
    stylePanel();
    imgui_ = true;
    palette_ = std::make_unique<PaletteView>(screen_->renderer());
    painter_ = std::make_unique<OverlayPainter>(screen_->renderer());
    // The command line's --mute and --volume win over what was kept.
    audio_ = std::make_unique<Audio>(options_.volume != kDefaultVolume ? options_.volume
                                                                       : settings_.volume,
                                     options_.mute || settings_.muted);
    // Controllers are a comfort: without the subsystem the game plays on the keyboard alone.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_StartTextInput();
    return true;
}

// The files of a recording or a replay are opened before the window, so a bad path costs nothing;
// a replay is read and checked whole, so one that holds anything but play never starts.
bool Shell::openSession() {
    if (!options_.replayPath.empty()) {
        // Through the one bounded reader: a FIFO or a device given as the recording would
        // otherwise hold the game before its window opens.
        std::string text;
        if (std::string why = files::readFile(options_.replayPath, text, session::kMaxReplayBytes);
            !why.empty()) {
            std::fprintf(stderr, "wreckhaul: cannot read the recording: %s\n", why.c_str());
            return false;
        }
        std::string error;
        replay_ = session::Player::read(std::move(text), options_.replayPath, error);
        if (!replay_) {
            std::fprintf(stderr, "wreckhaul: %s\n", error.c_str());
            return false;
        }
    }
    if (!options_.recordPath.empty()) {
        recordFile_.open(options_.recordPath, std::ios::binary | std::ios::trunc);
        if (!recordFile_) {
            std::fprintf(stderr, "wreckhaul: cannot write the recording to %s: %s\n",
                         session::quoted(options_.recordPath).c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool Shell::finishRecording() {
    if (driver_.recording()) {
        driver_.finishRecording();
        recordFile_.close();
        if (recordFile_.fail()) {
            // A full disk or a lost device: the player must not believe the game was kept.
            std::fprintf(stderr, "wreckhaul: the recording %s could not be written in full\n",
                         session::quoted(options_.recordPath).c_str());
            recordLost_ = true;
        }
    }
    return !recordLost_;
}

bool Shell::runPass() {
    const uint32_t startMicros = steadyMicros();
    // The world waits while the player reads the help or the list of saves: no work and no
    // tick, so a recording or a replay simply has no passes for that time. A pass begun before
    // it opened still ticks. While Backspace is held each pass goes one pass back instead, and
    // a pass that began so has no tick even when the key comes up during it.
    driver_.work(SDL_GetTicks(), overlays_.helpShown() || saveList_.shown());
    showNews();
    present();
    driver_.events(SDL_GetTicks());
    deliverEvents();
    quit_ = quit_ || endingSignalCaught();
    if (!quit_) {
        driver_.tick();
    }
    showNews();
    hearSounds();
    if (game().ended || quit_) {
        finishRecording();
        return false;
    }
    const uint32_t workEnd = steadyMicros();
    passMeter_.add(workEnd, workEnd - startMicros);
    SystemClock clock;
    waitPassEnd(startMicros, clock);
    return true;
}

void Shell::run() {
    narrowTimerSlack();
    while (runPass()) {
    }
}

bool Shell::replayLetsThrough(const SDL_Event& e) const {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        // The window's keys that work in a replay, its own among them: Backspace rewinds it, F8
        // speeds it up.
        const frontkit::ActionRow* row = actionOf(e);
        return row != nullptr && row->inReplay;
    }
    return e.type != SDL_TEXTINPUT && e.type != SDL_CONTROLLERBUTTONDOWN &&
           e.type != SDL_CONTROLLERBUTTONUP && e.type != SDL_CONTROLLERAXISMOTION &&
           !isMouseEvent(e);
}

void Shell::deliverEvents() {
    SDL_Event e;
    while (!game().ended && !quit_ && SDL_PollEvent(&e) != 0) {
        endWelcomeAt(e); // whatever then becomes of the event, in a replay too
        if (palette_->takeEscape(e)) {
            forcePresent_ = true; // Esc closes the palette's drawer, in a replay too
            continue;
        }
        if (driver_.atReplayEnd()
                ? handleEndCard(e)
                : std::exchange(cardKeyTyped_, false) && e.type == SDL_TEXTINPUT) {
            continue;
        }
        const bool replaying = driver_.replaying();
        if (replaying && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
            e.key.keysym.sym == SDLK_ESCAPE) {
            if (driver_.watchingMaking()) {
                // Watching how the world was made: Esc lets go of it, and the world is the
                // player's from there.
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                    driver_.stopReplay();
                    showNews();
                }
                continue;
            }
            quit_ = quit_ || e.type == SDL_KEYDOWN; // leaving is the one thing the player decides
            continue;
        }
        if (replaying && (isMouseEvent(e) || e.type == SDL_MOUSEWHEEL)) {
            paletteTakes(e); // the palette may be looked through; the world is the recording's
            continue;
        }
        if (replaying && !replayLetsThrough(e)) {
            continue;
        }
        handle(e);
    }
}

void Shell::showNews() {
    for (const session::Outcome& o : driver_.takeNews()) {
        const std::string text = session::noteText(o);
        if (session::isWarning(o.note)) {
            std::fprintf(stderr, "wreckhaul: %s\n", text.c_str());
        }
        overlays_.showNote(text, SDL_GetTicks());
    }
}

void Shell::hearSounds() {
    Game& g = game();
    if (audio_) {
        audio_->hear(g.sounds, g.picground.Left, g.picground.Top);
    }
    g.sounds.clear();
}

} // namespace wh::front
