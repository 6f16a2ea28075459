// The window's time machine through the real front end under SDL's dummy video driver: Ctrl+Z
// and Ctrl+Y over a command, Backspace held running the world back pass by pass, F5's save and
// the autosave read back by --load and --continue, files dropped on the window, which worlds the
// autosave keeps and when (signals included), and files a killed game left half written.
#include "front/saves.hpp"
#include "front/settings.hpp"
#include "front/shell.hpp"
#include "front_events.hpp"
#include "scratch.hpp"

#include "app/statehash.hpp"
#include "files/savefile.hpp"
#include "level/levelpicture.hpp"
#include "png/png.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh::front {
namespace {

namespace fs = std::filesystem;

using namespace testing;

constexpr uint64_t kSeed = 777;

void passes(Shell& shell, int n) {
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(shell.runPass());
    }
}

void pushCtrl(SDL_Keycode sym, uint16_t mod = KMOD_LCTRL) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

void pushDrop(const std::string& path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path.c_str());
    SDL_PushEvent(&e);
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// The file's bytes, or "(none)" when there is no such file.
std::string bytesOf(const fs::path& file) {
    return fs::exists(file) ? wh::testing::fileText(file) : "(none)";
}

// Pixels of the level's part of the surface that the level picture does not have there.
int changedFromLevel(const Game& g) {
    int n = 0;
    for (int y = 0; y < kLevelPixelsH; ++y) {
        const Colour* row = g.picground.row(y);
        for (int x = 0; x < kLevelPixelsW; ++x) {
            n += row[x] != levelPicture()[static_cast<size_t>(y) * kLevelPixelsW + x] ? 1 : 0;
        }
    }
    return n;
}

TEST(WindowTime, UndoAndRedoTakeBackACommandAndGiveItAgain) {
    ASSERT_TRUE(kDummyVideo);
    Shell shell;
    ASSERT_TRUE(shell.open());
    shell.startUp(kSeed);
    passes(shell, 20);
    const int before = changedFromLevel(shell.game());
    pushText("d"); // darken: the left of the level changes colour
    passes(shell, 1);
    const int darkened = changedFromLevel(shell.game());
    ASSERT_GT(darkened, before + 100000);
    pushCtrl(SDLK_z);
    passes(shell, 1);
    EXPECT_LT(changedFromLevel(shell.game()), before + 1000) << "the darkening is taken back";
    pushCtrl(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT); // redo, the other way
    passes(shell, 1);
    EXPECT_GT(changedFromLevel(shell.game()), darkened - 1000) << "and given again";
}

TEST(WindowTime, BackspaceHeldRunsTheWorldBackPassByPass) {
    ASSERT_TRUE(kDummyVideo);
    Shell shell;
    ASSERT_TRUE(shell.open());
    shell.startUp(kSeed);
    passes(shell, 100);
    const uint64_t before = shell.passes();
    pushKey(SDLK_BACKSPACE, SDL_KEYDOWN);
    passes(shell, 1); // the key arrives during this pass's events: the pass is played whole
    ASSERT_EQ(shell.passes(), before + 1);
    passes(shell, 30);
    EXPECT_TRUE(shell.rewinding());
    EXPECT_EQ(shell.passes(), before + 1 - 30) << "one pass back a frame";
    pushKey(SDLK_BACKSPACE, SDL_KEYUP);
    passes(shell, 1); // one more pass back; the key comes up during it
    EXPECT_FALSE(shell.rewinding());
    passes(shell, 1);
    EXPECT_EQ(shell.passes(), before + 1 - 31 + 1) << "play goes on from there";
}

TEST(WindowTime, SavesAndTheAutosaveComeBackAsTheyWere) {
    ASSERT_TRUE(kDummyVideo);
    wh::testing::ScratchFolder scratch("wreckhaul-window-saves");
    Options options;
    options.dataPath = scratch.dir.string();
    // The worlds saved and left; a game started from a file reads the window's clock at once, so
    // only `now` may differ.
    auto savedWorld = std::make_unique<Game>();
    auto leftWorld = std::make_unique<Game>();
    auto same = [](const Game& a, Game b) {
        b.now = a.now;
        b.ended = a.ended;
        return stateHash(a) == stateHash(b);
    };
    {
        Shell shell(options);
        ASSERT_TRUE(shell.open());
        shell.startUp(kSeed);
        passes(shell, 40);
        pushPress(SDLK_F5);
        passes(shell, 1);
        const std::vector<SaveEntry> saves = listSaves(savesFolder(scratch.dir.string()), 5);
        ASSERT_EQ(saves.size(), 1u);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(files::readFile(saves[0].path, bytes), "");
        ASSERT_TRUE(files::hasSaveChunk(bytes));
        session::Session reader(*savedWorld);
        ASSERT_EQ(files::loadSave(bytes, reader), "");
        pushKey(SDLK_RIGHT, SDL_KEYDOWN); // the player drives: the world is theirs
        passes(shell, 10);
        pushPress(SDLK_ESCAPE);
        EXPECT_FALSE(shell.runPass());
        shell.autosave();
        *leftWorld = shell.game();
    }
    {
        Options cont = options;
        cont.continueGame = true;
        Shell shell(cont);
        ASSERT_TRUE(shell.open());
        ASSERT_TRUE(shell.startUp(1));
        EXPECT_TRUE(same(*leftWorld, shell.game()));
        EXPECT_FALSE(shell.game().ended) << "a continued game plays on";
    }
    {
        Options load = options;
        load.loadPath = listSaves(savesFolder(scratch.dir.string()), 5)[0].path;
        Shell shell(load);
        ASSERT_TRUE(shell.open());
        ASSERT_TRUE(shell.startUp(1));
        EXPECT_TRUE(same(*savedWorld, shell.game()));
    }
}

TEST(WindowTime, ADroppedSaveLoadsAndADroppedPictureBecomesTheLevel) {
    ASSERT_TRUE(kDummyVideo);
    wh::testing::ScratchFolder scratch("wreckhaul-window-drops");
    Shell shell;
    ASSERT_TRUE(shell.open());
    shell.startUp(kSeed);
    passes(shell, 5);
    // A picture of the whole playfield now, with a white mark painted in: dropped, it is the level.
    Game marked = shell.game();
    marked.picground.setDrawWidth(20);
    marked.picground.PSet(30000, 3000, kWhite);
    const png::Encoded picture =
        png::encodeRgb(marked.picground.pixels(), kPlayfieldPixelsW, kPlayfieldPixelsH);
    const std::string picturePath = (scratch.dir / "level.png").string();
    ASSERT_EQ(files::writeFileAtomic(picturePath, picture.bytes), "");
    pushDrop(picturePath);
    passes(shell, 1);
    ASSERT_TRUE(shell.game().ownLevel);
    EXPECT_EQ(shell.game().picground.Point(30000, 3000), kWhite);

    // A save of another game, dropped, loads it; a file that is neither changes nothing.
    Game other;
    session::Session otherSession(other);
    otherSession.start(kSeed + 1);
    std::string error;
    const std::vector<uint8_t> save = files::encodeSave(otherSession, error);
    const std::string savePath = (scratch.dir / "other.png").string();
    ASSERT_EQ(files::writeFileAtomic(savePath, save), "");
    pushDrop(savePath);
    passes(shell, 1);
    EXPECT_FALSE(shell.game().ownLevel);
    const std::string textPath = (scratch.dir / "notes.txt").string();
    ASSERT_EQ(files::writeFileAtomic(textPath, std::vector<uint8_t>{'h', 'i'}), "");
    const uint64_t passesBefore = shell.passes();
    pushDrop(textPath);
    passes(shell, 1);
    EXPECT_EQ(shell.passes(), passesBefore + 1) << "the game went on as it was";
}

// The autosave holds the player's own last game; a world they did not play never takes its place.
TEST(WindowTime, OnlyAWorldThePlayerPlayedReplacesTheAutosave) {
    ASSERT_TRUE(kDummyVideo);
    wh::testing::ScratchFolder scratch("wreckhaul-window-autosave");
    // A short game recorded, and a save of another game, to start worlds from.
    const std::string recording = (scratch.dir / "game.sim").string();
    {
        Options rec;
        rec.recordPath = recording;
        Shell shell(rec);
        ASSERT_TRUE(shell.open());
        shell.startUp(kSeed);
        pushText("d");
        passes(shell, 20);
        ASSERT_TRUE(shell.finishRecording());
    }
    const std::string savePath = (scratch.dir / "other.png").string();
    {
        Game other;
        session::Session otherSession(other);
        otherSession.start(kSeed + 1);
        std::string error;
        ASSERT_EQ(files::writeFileAtomic(savePath, files::encodeSave(otherSession, error)), "");
    }
    enum class From { replay, load, fresh };
    struct Case {
        const char* what;
        From from;
        std::function<void(Shell&)> then; // after the replay is over, or the world started
        bool replaced;
    };
    const Case cases[] = {
        {"a replay watched to its end, then closed", From::replay, [](Shell&) {}, false},
        {"a replay over, rewound, then closed", From::replay,
         [](Shell& shell) {
             pushKey(SDLK_BACKSPACE, SDL_KEYDOWN);
             passes(shell, 5);
             pushKey(SDLK_BACKSPACE, SDL_KEYUP);
         },
         false},
        {"a replay over, then saved with F5 and undone", From::replay,
         [](Shell&) {
             pushPress(SDLK_F5);
             pushCtrl(SDLK_z);
         },
         false},
        {"a replay over, then a key typed", From::replay, [](Shell&) { pushText("d"); }, true},
        {"a save loaded, then closed", From::load, [](Shell&) {}, false},
        {"a save loaded, then a click on the playfield", From::load,
         [](Shell&) { pushClick(500, 320, SDL_BUTTON_LEFT); }, true},
        {"a new game with no input but the mouse moved to close it", From::fresh,
         [](Shell&) { pushMove(500, 320); }, false},
        {"a new game ended by Esc alone", From::fresh, [](Shell&) { pushPress(SDLK_ESCAPE); },
         false},
        {"a new game driven", From::fresh, [](Shell&) { pushKey(SDLK_LEFT, SDL_KEYDOWN); }, true},
    };
    const fs::path autosave = autosavePath(scratch.dir.string());
    const std::string earlier = "the player's earlier game";
    for (const Case& c : cases) {
        fs::create_directories(autosave.parent_path());
        ASSERT_EQ(files::writeFileAtomic(autosave.string(),
                                         std::vector<uint8_t>(earlier.begin(), earlier.end())),
                  "");
        Options options;
        options.dataPath = scratch.dir.string();
        options.replayPath = c.from == From::replay ? recording : "";
        options.loadPath = c.from == From::load ? savePath : "";
        Shell shell(options);
        ASSERT_TRUE(shell.open()) << c.what;
        ASSERT_TRUE(shell.startUp(kSeed)) << c.what;
        for (int i = 0; i < 100 && shell.replaying(); ++i) {
            ASSERT_TRUE(shell.runPass()) << c.what;
        }
        ASSERT_FALSE(shell.replaying()) << c.what;
        if (c.from == From::replay) {
            ASSERT_TRUE(shell.atReplayEnd()) << c.what;
            pushPress(SDLK_ESCAPE); // the end card goes; the game is the player's
            passes(shell, 1);
            ASSERT_FALSE(shell.atReplayEnd()) << c.what;
        }
        c.then(shell);
        for (int i = 0; i < 10 && shell.runPass(); ++i) {
        }
        pushQuit();
        while (shell.runPass()) {
        }
        shell.autosave();
        const std::string now = bytesOf(autosave);
        if (c.replaced) {
            std::vector<uint8_t> bytes(now.begin(), now.end());
            EXPECT_TRUE(files::hasSaveChunk(bytes)) << c.what << ": the world was not kept";
        } else {
            EXPECT_TRUE(now == earlier) << c.what << ": the player's own game was replaced";
        }
    }
}

// Closing the terminal, logging out, kill, Ctrl+C and Ctrl+\ end the game as closing the window
// does: the loop ends and the world is kept as the autosave.
TEST(WindowTime, EverySignalThatEndsTheGameKeepsTheAutosave) {
    ASSERT_TRUE(kDummyVideo);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        wh::testing::ScratchFolder scratch("wreckhaul-window-signal");
        Options options;
        options.dataPath = scratch.dir.string();
        Shell shell(options);
        ASSERT_TRUE(shell.open());
        shell.startUp(kSeed);
        pushText("d");
        passes(shell, 3);
        ASSERT_EQ(std::raise(sig), 0);
        EXPECT_FALSE(shell.runPass()) << strsignal(sig) << " did not end the game";
        shell.autosave();
        std::vector<uint8_t> bytes;
        ASSERT_EQ(files::readFile(autosavePath(scratch.dir.string()), bytes), "") << strsignal(sig);
        Game kept;
        session::Session reader(kept);
        EXPECT_EQ(files::loadSave(bytes, reader), "") << strsignal(sig);
    }
}

// A game killed between writing a file and renaming it over the old one leaves the new file
// beside it; the next start clears such files away, but not one another game is writing now.
TEST(WindowTime, FilesLeftHalfWrittenByAKilledGameAreClearedAtTheStart) {
    ASSERT_TRUE(kDummyVideo);
    wh::testing::ScratchFolder scratch("wreckhaul-window-parts");
    Options options;
    options.dataPath = (scratch.dir / "data").string();
    options.settingsPath = settingsPath((scratch.dir / "config").string());
    const fs::path saves = savesFolder(options.dataPath);
    const fs::path kept = fs::path(autosavePath(options.dataPath)).parent_path();
    const fs::path settings = fs::path(options.settingsPath).parent_path();
    fs::create_directories(saves);
    fs::create_directories(settings);
    auto touch = [](const fs::path& p) { std::ofstream(p) << "half a file"; };
    const fs::path left[] = {kept / "autosave.png.part", kept / "autosave.png.a1B2c3.part",
                             saves / "2024-01-01-120000.png.x9Y8z7.part",
                             settings / "settings.ini.part"};
    const fs::path untouched[] = {kept / "autosave.png", saves / "2024-01-01-120000.png",
                                  saves / "notes.part.txt"};
    for (const fs::path& p : left) {
        touch(p);
    }
    for (const fs::path& p : untouched) {
        touch(p);
    }
    // One being written by another game now: its writer holds it locked.
    const fs::path writing = saves / "2024-01-02-120000.png.q1W2e3.part";
    touch(writing);
    const int writer = ::open(writing.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    {
        Shell shell(options);
        ASSERT_TRUE(shell.open());
    }
    ::close(writer);
    for (const fs::path& p : left) {
        EXPECT_FALSE(fs::exists(p)) << p << " was left";
    }
    for (const fs::path& p : untouched) {
        EXPECT_TRUE(fs::exists(p)) << p << " was removed";
    }
    EXPECT_TRUE(fs::exists(writing)) << "a file another game is writing was removed";
}

} // namespace
} // namespace wh::front
