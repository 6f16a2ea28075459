// The window's time machine: undo and redo, Backspace held rewinding, F5's saves and F9's list
// of them with their pictures, the autosave when the game ends and --continue, Ctrl+N's new
// game, --load, --level and files dropped on the window. The world itself is the session's: here
// are only the keys, the files and what the player is told.
#include "front/shell.hpp"

#include "files/savefile.hpp"
#include "front/saves.hpp"
#include "session/numbers.hpp"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace wh::front {

namespace {

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Said as the game ends with the world kept, and on a later plain start.
constexpr const char* kKeptWorld = "your world is kept: wreckhaul --continue plays on from it";
constexpr const char* kLastWorldKept =
    "your last world is kept: wreckhaul --continue plays on from it";

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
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
    overlays_.start(SDL_GetTicks());
    if (recordFile_.is_open()) {
        driver_.record(recordFile_);
    }
    if (replay_) {
        driver_.play(std::move(*replay_), options_.replayPath);
        replay_.reset();
        showNews();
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
    driver_.start(seed, level);
    if (!savePath.empty()) {
        const session::Loading how =
            options_.continueGame ? session::Loading::continued : session::Loading::atStart;
        if (std::string why = driver_.load(bytes, savePath, how); !why.empty()) {
            driver_.takeNews();
            std::fprintf(stderr, "wreckhaul: %s: %s\n", session::quoted(savePath).c_str(),
                         why.c_str());
            return false;
        }
    }
    showNews();
    if (savePath.empty()) {
        tellKeptWorld();
    }
    present();
    return true;
}

bool Shell::autosave() {
    if (!driver_.played() || options_.dataPath.empty()) {
        return false;
    }
    if (const std::string error = writeSave(driver_.session(), autosavePath(options_.dataPath));
        !error.empty()) {
        std::fprintf(stderr, "wreckhaul: the autosave was not kept: %s\n", error.c_str());
        return false;
    }
    return true;
}

void Shell::keepAtEnd() {
    if (autosave()) {
        std::fprintf(stderr, "wreckhaul: %s\n", kKeptWorld);
    }
}

// F9's list holds the saves folder only, so the way back to the autosave is the command line.
void Shell::tellKeptWorld() {
    std::error_code ec;
    if (!options_.dataPath.empty() &&
        std::filesystem::exists(autosavePath(options_.dataPath), ec)) {
        overlays_.showNote(kLastWorldKept, SDL_GetTicks());
    }
}

void Shell::newGame() {
    driver_.newGame(clockSeed());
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
    if (const std::string error = writeSave(driver_.session(), path); !error.empty()) {
        tell("Not saved: " + error);
        return;
    }
    overlays_.showNote("Saved " + session::quoted(path) + " (F9 lists the saves)", SDL_GetTicks());
}

void Shell::openSaveList() {
    saveList_.open(screen_->pictureRenderer(), options_.dataPath); // drawn with the panel
}

void Shell::closeSaveList() {
    saveList_.close();
    forcePresent_ = true;
}

void Shell::drawSaveList() {
    if (!saveList_.shown()) {
        return;
    }
    panelFrames_ = kPanelSettleFrames; // drawn every frame while it is open
    const SaveList::Choice choice = saveList_.draw(options_.dataPath.empty());
    if (choice.closed) {
        closeSaveList();
    }
    if (!choice.path.empty()) {
        const std::string chosen = choice.path;
        std::vector<uint8_t> bytes;
        if (std::string error = files::readFile(chosen, bytes); !error.empty()) {
            tell("Not loaded: " + error);
        } else {
            openBytes(bytes, chosen);
        }
    }
}

void Shell::openBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    driver_.open(bytes, name, clockSeed());
    showNews();
    forcePresent_ = true;
}

void Shell::openDropped(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::string error = files::readFile(path, bytes); !error.empty()) {
        tell("Not opened: " + error);
        return;
    }
    openBytes(bytes, path);
}

} // namespace wh::front
