// The game's files: a save is a PNG of the view holding the world, loaded back to the same hash;
// anything else offered as a save or a level is refused with its reason and changes nothing; a
// picture becomes a level with its colours, transparency as open air, at the top-left on black.
#include "files/savefile.hpp"

#include "pngbytes.hpp"
#include "scratch.hpp"
#include "worlds.hpp"

#include "app/statehash.hpp"
#include "app/view.hpp"
#include "app/window.hpp"
#include "png/png.hpp"
#include "session/snapshot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wh {
namespace {

using testing::Bytes;

void busy(session::Session& s) {
    s.deliver(session::ListSelect{session::ListId::typelist, 10}); // bigbomb
    s.deliver(session::PlayfieldPress{4000.f, 1000.f, 1});
    for (int i = 0; i < 120; ++i) {
        s.pass();
    }
}

TEST(SaveFile, IsAPictureOfTheViewThatLoadsBackToTheSameWorld) {
    auto a = startedScene(41);
    busy(a->session);
    std::string error;
    const Bytes save = files::encodeSave(a->session, error);
    ASSERT_EQ(error, "");

    // Any viewer shows the view.
    const png::Decoded d = png::decode(save);
    ASSERT_EQ(d.error, "");
    std::vector<Colour> view(static_cast<size_t>(kViewPixelsW) * kViewPixelsH);
    composeView(a->game, view.data());
    EXPECT_EQ(d.picture.pixels, view);
    EXPECT_TRUE(files::hasSaveChunk(save));

    auto b = startedScene(42);
    EXPECT_EQ(files::loadSave(save, b->session), "");
    EXPECT_EQ(stateHash(b->game), stateHash(a->game));
    for (int i = 0; i < 60; ++i) {
        a->session.pass();
        b->session.pass();
    }
    EXPECT_EQ(stateHash(b->game), stateHash(a->game));
}

TEST(SaveFile, AnythingElseIsRefusedWithItsReasonAndChangesNothing) {
    auto a = startedScene(43);
    std::string error;
    const Bytes save = files::encodeSave(a->session, error);
    const Bytes world = a->session.snapshot();
    std::vector<Colour> grey(4 * 3, RGB(9, 9, 9));
    const png::Encoded plain = png::encodeRgb(grey, 4, 3);

    // The world cut short inside a well-made PNG, and one of a newer version.
    const Bytes cut(world.begin(), world.begin() + static_cast<std::ptrdiff_t>(world.size() / 2));
    Bytes newer = world;
    newer[session::kSaveFormat.size() + 1] = 7;
    auto saveHolding = [&](const Bytes& inside) {
        const png::Chunk c{std::string(files::kSaveChunk), inside};
        return png::encodeRgb(grey, 4, 3, {&c, 1}).bytes;
    };
    Bytes flipped = save;
    flipped[save.size() / 2] ^= 0x10;

    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } kCases[] = {
        {"empty", {}, "not a Wreckhaul save (not a PNG picture)"},
        {"text", Bytes{'s', 'e', 'e', 'd', ' ', '1'}, "not a Wreckhaul save (not a PNG picture)"},
        {"a plain picture", plain.bytes, "a picture, not a Wreckhaul save: it holds no world"},
        {"cut in half",
         Bytes(save.begin(), save.begin() + static_cast<std::ptrdiff_t>(save.size() / 2)),
         "not a Wreckhaul save ("},
        {"a bit flipped", flipped, "not a Wreckhaul save ("},
        {"the world cut short", saveHolding(cut), "the save is cut short"},
        {"a newer world", saveHolding(newer), "the save is of version 7"},
        {"no world in the chunk", saveHolding({}), "not a Wreckhaul save"},
    };
    auto b = startedScene(44);
    busy(b->session);
    const uint64_t before = stateHash(b->game);
    for (const auto& c : kCases) {
        const std::string reason = files::loadSave(c.bytes, b->session);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.what << " gave: " << reason;
        EXPECT_EQ(stateHash(b->game), before) << c.what;
        EXPECT_EQ(b->session.passes(), 120u) << c.what;
    }
}

TEST(OwnLevelPicture, ColoursAreTerrainAndTransparencyIsOpenAir) {
    using namespace testing;
    // 3 x 2 RGBA: red, blue, half-transparent green; opaque grey, clear white, nearly opaque teal.
    const Bytes rows = {0, 255, 0,  0,  255, 0,   0,   255, 255, 0, 200, 0,   100,
                        0, 90,  90, 90, 255, 255, 255, 255, 0,   0, 128, 128, 128};
    const Bytes picture =
        file({header(3, 2, 8, 6), chunk("IDAT", deflated(rows)), chunk("IEND", {})});
    OwnLevelPtr level;
    ASSERT_EQ(files::readLevel(picture, level), "");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->width, 3);
    EXPECT_EQ(level->height, 2);
    EXPECT_EQ(level->pixels, (std::vector<Colour>{RGB(255, 0, 0), RGB(0, 0, 255), kBlack,
                                                  RGB(90, 90, 90), kBlack, RGB(0, 128, 128)}));

    // Played on: the picture at the top-left, black beyond, and c brings it back.
    auto s = std::make_unique<Scene>();
    s->session.start(5, level);
    Playfield& p = s->game.picground;
    p.setDrawWidth(40);
    p.PSet(15, 15, RGB(1, 1, 1));
    s->session.deliver(session::Character{'c'});
    EXPECT_EQ(p.Point(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(p.Point(15, 0), RGB(0, 0, 255));
    EXPECT_EQ(p.Point(30, 15), RGB(0, 128, 128));
    EXPECT_EQ(p.Point(45, 0), kBlack);
    EXPECT_EQ(p.Point(0, 30), kBlack);
}

TEST(OwnLevelPicture, PicturesLargerThanThePlayfieldOrDamagedAreRefused) {
    // Rows are never read: the size is refused from the header.
    const Bytes idat = testing::chunk("IDAT", testing::deflated(Bytes(1 + 3, 0)));
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } kCases[] = {
        {"too wide",
         testing::file(
             {testing::header(kPlayfieldPixelsW + 1, 1, 8, 0), idat, testing::chunk("IEND", {})}),
         "not a level picture: the picture is 4268 x 1 pixels, more than the 4267 x 601"},
        {"too tall",
         testing::file(
             {testing::header(1, kPlayfieldPixelsH + 1, 8, 0), idat, testing::chunk("IEND", {})}),
         "not a level picture: the picture is 1 x 602 pixels"},
        {"not a picture", Bytes{'G', 'I', 'F', '8'}, "a level is a PNG picture; this file is not"},
        {"no pixels", testing::file({testing::header(3, 1, 8, 0), testing::chunk("IEND", {})}),
         "not a level picture: "},
    };
    OwnLevelPtr level;
    for (const auto& c : kCases) {
        const std::string reason = files::readLevel(c.bytes, level);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.what << " gave: " << reason;
        EXPECT_FALSE(level) << c.what;
    }
}

TEST(AtomicWrite, ReplacesTheFileWholeOrLeavesItAlone) {
    testing::ScratchFolder scratch("wreckhaul-atomic");
    const std::string path = (scratch.dir / "a.png").string();
    EXPECT_EQ(files::writeFileAtomic(path, Bytes{1, 2, 3}), "");
    EXPECT_EQ(files::writeFileAtomic(path, Bytes{4, 5}), "");
    EXPECT_EQ(testing::fileText(path), std::string("\x04\x05", 2));
    // A folder cannot be replaced: the error names it, and no part file is left behind.
    const std::string folder = (scratch.dir / "sub").string();
    std::filesystem::create_directories(folder + "/inside");
    EXPECT_NE(files::writeFileAtomic(folder, Bytes{1}), "");
    for (const auto& entry : std::filesystem::directory_iterator(scratch.dir)) {
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
    }
    // Nowhere to write: said, and the old file stays.
    EXPECT_NE(files::writeFileAtomic((scratch.dir / "missing" / "x.png").string(), Bytes{1}), "");
    EXPECT_EQ(testing::fileText(path), std::string("\x04\x05", 2));
}

} // namespace
} // namespace wh
