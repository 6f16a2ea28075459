// The window's time machine: undo and redo, Backspace held rewinding, F5's saves and F9's list
// of them with their pictures, the autosave when the game ends and --continue, Ctrl+N's new
// game, --load, --level and files dropped on the window. The world itself is the session's: here
// are only the keys, the files and what the player is told.
#include "front/shell.hpp"

#include "files/savefile.hpp"
#include "front/saves.hpp"
#include "png/png.hpp"
#include "session/numbers.hpp"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace wh::front {

namespace {

constexpr size_t kListedSaves = 12; // the newest saves F9 shows
constexpr int kThumbStep = 5;       // a save's picture shown at a fifth of the view's size
constexpr int kThumbW = kViewPixelsW / kThumbStep;
constexpr int kThumbH = kViewPixelsH / kThumbStep;
constexpr int kThumbsPerRow = 3;

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

bool ctrlHeld(const SDL_Event& e) {
    return (e.key.keysym.mod & KMOD_CTRL) != 0;
}

// Makes the folder a file is written into; the reason when it cannot be made, from the call that
// failed (a read-only data folder says so, not that the file's folder is missing).
std::string makeFolderFor(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return "cannot make the folder " + session::quoted(folder.string()) + ": " + ec.message();
    }
    return {};
}

// The world as a save file at `path`, made whole or not at all; the reason when it is not.
std::string writeSave(const session::Session& s, const std::string& path) {
    std::string error = makeFolderFor(path);
    std::vector<uint8_t> bytes;
    if (error.empty()) {
        bytes = files::encodeSave(s, error);
    }
    if (error.empty()) {
        error = files::writeFileAtomic(path, bytes);
    }
    return error;
}

} // namespace

void Shell::tell(const std::string& text) {
    std::fprintf(stderr, "wreckhaul: %s\n", text.c_str());
    overlays_.showNote(text, SDL_GetTicks());
}

bool Shell::startUp(uint64_t seed) {
    played_ = false; // whatever world this is, the player has not played it yet
    overlays_.start(SDL_GetTicks());
    session_.keepHistory();
    if (recordFile_.is_open()) {
        recorder_ = std::make_unique<session::Recorder>(session_, recordFile_);
    }
    if (player_) {
        if (const auto step = player_->begin(session_); step != session::Player::Step::pass) {
            endReplay(step);
        } else {
            markReplay();
        }
        present();
        return true;
    }
    const std::string& savePath = options_.continueGame && !options_.dataPath.empty()
                                      ? autosavePath(options_.dataPath)
                                      : options_.loadPath;
    if (options_.continueGame && options_.dataPath.empty()) {
        std::fprintf(stderr, "wreckhaul: --continue: there is no data folder to keep an autosave "
                             "in (HOME and XDG_DATA_HOME are unset)\n");
        return false;
    }
    std::vector<uint8_t> bytes;
    OwnLevelPtr level;
    std::string error;
    if (options_.continueGame && !std::filesystem::exists(savePath)) {
        std::fprintf(stderr,
                     "wreckhaul: --continue: there is no autosave yet (%s is kept when a game "
                     "ends)\n",
                     session::quoted(savePath).c_str());
        return false;
    }
    if (!savePath.empty() || !options_.levelPath.empty()) {
        const std::string& path = savePath.empty() ? options_.levelPath : savePath;
        error = files::readFile(path, bytes);
        if (error.empty() && savePath.empty()) {
            error = files::readLevel(bytes, level);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "wreckhaul: %s: %s\n", session::quoted(path).c_str(),
                         error.c_str());
            return false;
        }
    }
    session_.start(seed, level);
    if (!savePath.empty()) {
        if (std::string why = files::loadSave(bytes, session_); !why.empty()) {
            std::fprintf(stderr, "wreckhaul: %s: %s\n", session::quoted(savePath).c_str(),
                         why.c_str());
            return false;
        }
        session_.playOn(); // the autosave of a game ended by Esc plays on
        overlays_.showNote(options_.continueGame ? "Continued from the autosave"
                                                 : "Loaded " + session::quoted(savePath),
                           SDL_GetTicks());
    }
    session_.readClock(SDL_GetTicks());
    present();
    return true;
}

void Shell::autosave() {
    if (!played_ || options_.dataPath.empty()) {
        return;
    }
    if (const std::string error = writeSave(session_, autosavePath(options_.dataPath));
        !error.empty()) {
        std::fprintf(stderr, "wreckhaul: the autosave was not kept: %s\n", error.c_str());
    }
}

bool Shell::mayTravel(const char* what) {
    if (player_) {
        tell(std::string(what) + ": not while a replay plays");
        return false;
    }
    if (recorder_) {
        tell(std::string(what) + ": not while recording (a recording holds only play)");
        return false;
    }
    return true;
}

bool Shell::handleTimeKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) {
        return false;
    }
    const SDL_Keycode key = e.key.keysym.sym;
    const bool down = e.type == SDL_KEYDOWN;
    const bool typing = imgui_ && ImGui::GetIO().WantTextInput;
    if (key == SDLK_BACKSPACE && !typing) {
        // A replay rewinds too: the recording seeks back with the world.
        if (!down) {
            if (rewinding_ && !player_) {
                session_.matchHeldKeys(); // the past's held keys give way to the player's
            }
            rewinding_ = false;
        } else if (e.key.repeat == 0 && (player_ || mayTravel("Rewind"))) {
            rewinding_ = true;
        }
        return true;
    }
    if (key == SDLK_F8 && player_) {
        if (down && e.key.repeat == 0) {
            replayFast_ = !replayFast_;
            overlays_.showNote(replayFast_ ? "Replay at four times the pace (F8: back to one)"
                                           : "Replay at its own pace",
                               SDL_GetTicks());
        }
        return true;
    }
    if (saveList_ && key == SDLK_ESCAPE) {
        if (down) {
            closeSaveList(); // Esc closes the list; it does not end the game
        }
        return true;
    }
    const bool ctrl = ctrlHeld(e);
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    const bool undoKey = ctrl && key == SDLK_z && !shift;
    const bool redoKey = ctrl && (key == SDLK_y || (key == SDLK_z && shift));
    const bool newKey = ctrl && key == SDLK_n;
    if (!undoKey && !redoKey && !newKey && key != SDLK_F5 && key != SDLK_F9) {
        return false;
    }
    if (!down || e.key.repeat != 0) {
        return true;
    }
    if (undoKey && mayTravel("Undo")) {
        const bool undone = session_.undo();
        overlays_.showNote(undone ? "Undone (Ctrl+Y goes forward again)" : "Nothing to undo",
                           SDL_GetTicks());
        if (undone) {
            session_.matchHeldKeys();
        }
    } else if (redoKey && mayTravel("Redo")) {
        const bool redone = session_.redo();
        overlays_.showNote(redone ? "Redone" : "Nothing to redo", SDL_GetTicks());
        if (redone) {
            session_.matchHeldKeys();
        }
    } else if (newKey && mayTravel("New game")) {
        newGame(game_->ownLevel);
    } else if (key == SDLK_F5) {
        saveNow();
    } else if (key == SDLK_F9) {
        if (saveList_) {
            closeSaveList();
        } else if (mayTravel("Loading")) {
            openSaveList();
        }
    }
    forcePresent_ = true;
    return true;
}

void Shell::markReplay() {
    rewinder_.markReplay(session_, *player_);
}

void Shell::rewindPass() {
    switch (rewinder_.stepBack(session_, player_ ? &*player_ : nullptr)) {
    case session::Rewinder::Back::replayStart:
        overlays_.showNote("Rewound to the replay's start", SDL_GetTicks());
        break;
    case session::Rewinder::Back::limit:
        overlays_.showNote("Rewound as far as the past is kept", SDL_GetTicks());
        break;
    case session::Rewinder::Back::rewound:
        overlays_.showNote("Rewinding: pass " + std::to_string(session_.passes()) +
                               " (let go of Backspace to play on from here)",
                           SDL_GetTicks());
        break;
    }
}

void Shell::saveNow() {
    if (options_.dataPath.empty()) {
        tell("Not saved: there is no data folder (HOME and XDG_DATA_HOME are unset)");
        return;
    }
    namespace fs = std::filesystem;
    const std::string folder = savesFolder(options_.dataPath);
    std::error_code ec;
    std::string name = saveName(localNow());
    for (int n = 2; fs::exists(folder + "/" + name, ec); ++n) {
        name = name.substr(0, name.find_first_of(".-", 17)) + "-" + std::to_string(n) + ".png";
    }
    const std::string path = folder + "/" + name;
    if (const std::string error = writeSave(session_, path); !error.empty()) {
        tell("Not saved: " + error);
        return;
    }
    overlays_.showNote("Saved " + session::quoted(path) + " (F9 lists the saves)", SDL_GetTicks());
}

void Shell::openSaveList() {
    std::vector<SaveThumb> list;
    if (!options_.dataPath.empty()) {
        for (const SaveEntry& s : listSaves(savesFolder(options_.dataPath), kListedSaves)) {
            SaveThumb t{s.path, s.name, nullptr};
            std::vector<uint8_t> bytes;
            png::Decoded d;
            if (files::readFile(s.path, bytes).empty()) {
                d = png::decode(bytes, png::Limits{kViewPixelsW, kViewPixelsH,
                                                   int64_t{kViewPixelsW} * kViewPixelsH});
            }
            if (d.error.empty() && d.picture.width == kViewPixelsW &&
                d.picture.height == kViewPixelsH) {
                std::vector<Colour> small(static_cast<size_t>(kThumbW) * kThumbH);
                for (int y = 0; y < kThumbH; ++y) {
                    for (int x = 0; x < kThumbW; ++x) {
                        small[static_cast<size_t>(y) * kThumbW + x] =
                            d.picture.pixels[static_cast<size_t>(y * kThumbStep) * kViewPixelsW +
                                             static_cast<size_t>(x * kThumbStep)] |
                            static_cast<Colour>(0xFF000000u);
                    }
                }
                t.picture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                              SDL_TEXTUREACCESS_STATIC, kThumbW, kThumbH);
                if (t.picture != nullptr) {
                    SDL_UpdateTexture(t.picture, nullptr, small.data(),
                                      kThumbW * static_cast<int>(sizeof(Colour)));
                }
            }
            list.push_back(std::move(t));
        }
    }
    saveList_ = std::move(list);
}

void Shell::closeSaveList() {
    if (saveList_) {
        for (SaveThumb& t : *saveList_) {
            if (t.picture != nullptr) {
                SDL_DestroyTexture(t.picture);
            }
        }
    }
    saveList_.reset();
    forcePresent_ = true;
}

void Shell::drawSaveList() {
    if (!saveList_) {
        return;
    }
    panelFrames_ = kPanelSettleFrames; // drawn every frame while it is open
    ImGui::SetNextWindowPos(ImVec2(kViewPixelsW / 2.0f, kViewPixelsH / 2.0f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(200, 80),
                                        ImVec2(kViewPixelsW - 40.0f, kViewPixelsH - 40.0f));
    bool open = true;
    ImGui::Begin("Saves (F9, Esc: close)", &open,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoMove);
    std::string chosen;
    if (saveList_->empty()) {
        ImGui::TextUnformatted(options_.dataPath.empty()
                                   ? "There is no data folder to keep saves in."
                                   : "No saves yet: F5 saves the world.");
    }
    int shown = 0;
    for (const SaveThumb& t : *saveList_) {
        if (shown++ % kThumbsPerRow != 0) {
            ImGui::SameLine();
        }
        ImGui::BeginGroup();
        ImGui::PushID(t.path.c_str());
        if (t.picture != nullptr) {
            if (ImGui::ImageButton(reinterpret_cast<ImTextureID>(t.picture),
                                   ImVec2(kThumbW, kThumbH))) {
                chosen = t.path;
            }
        } else if (ImGui::Button("(no picture)", ImVec2(kThumbW, kThumbH))) {
            chosen = t.path;
        }
        ImGui::TextUnformatted(t.name.c_str());
        ImGui::PopID();
        ImGui::EndGroup();
    }
    ImGui::End();
    if (!open) {
        closeSaveList();
    } else if (!chosen.empty()) {
        closeSaveList();
        std::vector<uint8_t> bytes;
        if (std::string error = files::readFile(chosen, bytes); !error.empty()) {
            tell("Not loaded: " + error);
        } else {
            loadSave(bytes, chosen);
        }
    }
}

bool Shell::loadSave(const std::vector<uint8_t>& bytes, const std::string& name) {
    autosave(); // the world left is kept first, as a new game keeps it
    if (std::string why = files::loadSave(bytes, session_, true); !why.empty()) {
        tell("Not loaded: " + session::quoted(name) + ": " + why);
        return false;
    }
    played_ = false; // the save's world, until the player plays it
    session_.playOn();
    session_.matchHeldKeys();
    overlays_.showNote("Loaded " + session::quoted(name) + " (Ctrl+Z goes back)", SDL_GetTicks());
    forcePresent_ = true;
    return true;
}

void Shell::newGame(OwnLevelPtr level) {
    autosave();
    played_ = false;
    session_.markUndo();
    session_.start(clockSeed(), std::move(level));
    session_.readClock(SDL_GetTicks());
    session_.matchHeldKeys();
    overlays_.showNote(game_->ownLevel ? "A new game on the picture (Ctrl+Z goes back)"
                                       : "A new game (Ctrl+Z goes back)",
                       SDL_GetTicks());
    forcePresent_ = true;
}

void Shell::openDropped(const std::string& path) {
    if (!mayTravel("Opening a dropped file")) {
        return;
    }
    std::vector<uint8_t> bytes;
    if (std::string error = files::readFile(path, bytes); !error.empty()) {
        tell("Not opened: " + error);
        return;
    }
    if (files::hasSaveChunk(bytes)) {
        loadSave(bytes, path);
        return;
    }
    OwnLevelPtr level;
    if (std::string why = files::readLevel(bytes, level); !why.empty()) {
        tell("Not opened: " + session::quoted(path) + ": " + why);
        return;
    }
    newGame(std::move(level));
}

} // namespace wh::front
