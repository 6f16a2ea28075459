// The window's time machine through the real front end under SDL's dummy video driver: Ctrl+Z
// and Ctrl+Y over a command, Backspace held running the world back pass by pass, F5's save and
// the autosave read back by --load and --continue, and files dropped on the window.
#include "front/saves.hpp"
#include "front/shell.hpp"
#include "front_events.hpp"
#include "scratch.hpp"

#include "app/statehash.hpp"
#include "files/savefile.hpp"
#include "level/levelpicture.hpp"
#include "png/png.hpp"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
} // namespace wh::front
