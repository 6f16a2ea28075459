// The player's settings: written and read back alike, a damaged or unreadable file ignored with
// one line (the defaults apply), the small files read at the start bounded, written atomically,
// and the window keeping what F11 changes.
#include "front/desktopdirs.hpp"
#include "front/settings.hpp"
#include "front/shell.hpp"
#include "front_events.hpp"
#include "scratch.hpp"

#include "session/numbers.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

namespace wh::front {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using wh::testing::fileText;

TEST(Settings, WrittenAndReadBackAlike) {
    const Settings changed{35, true, true, true, false, false};
    for (const Settings& s : {Settings{}, changed}) {
        std::string error;
        const std::optional<Settings> back = readSettings(settingsText(s), error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, s);
    }
    std::string error;
    const auto later = readSettings("# a later version\nvolume = 10\ncolour-blind = on\n", error);
    ASSERT_TRUE(later.has_value()) << "names this version does not know are left alone";
    EXPECT_EQ(later->volume, 10);
    EXPECT_TRUE(later->welcomeCard) << "a file that never said the card was seen shows it";
}

TEST(Settings, ADamagedFileIsRefusedWhole) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"volume = 101\n", "line 1: volume must be 0 to 100, got '101'"},
        {"volume = -1\n", "line 1: volume must be 0 to 100"},
        {"volume = loud\n", "line 1: volume must be a whole number"},
        {"\n# fine\nmuted = yes\n", "line 3: muted cannot be 'yes'"},
        {"scale = 3\n", "line 1: scale cannot be '3'"},
        {"fullscreen\n", "line 1: expected NAME = VALUE, got 'fullscreen'"},
        {"status-line = \x01\n", "line 1: status-line cannot be '\\x01'"},
        {"welcome-card = seen\n", "line 1: welcome-card cannot be 'seen'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readSettings(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(Settings, LoadingGivesTheDefaultsAndOneLineForAnyFileItCannotUse) {
    const wh::testing::ScratchFolder s("wreckhaul-settings");
    std::string warning;
    EXPECT_EQ(loadSettings((s.dir / "none.ini").string(), warning), Settings{});
    EXPECT_EQ(warning, "") << "no file yet is no fault";

    const fs::path damaged = s.dir / "damaged.ini";
    std::ofstream(damaged) << "volume = 20\nmuted = maybe\n";
    EXPECT_EQ(loadSettings(damaged.string(), warning), Settings{});
    EXPECT_NE(
        warning.find("ignoring the settings in " + session::quoted(damaged.string()) + " (line 2"),
        std::string::npos)
        << warning;
}

// The small files the window reads at its start (the settings, the desktop's user-dirs.dirs) go
// through one bounded reader: a file too large, a folder, or a FIFO (which would hold the start
// until something wrote to it) is refused at once with one line, and the game goes on without it.
TEST(Settings, TheSmallFilesReadAtTheStartAreBounded) {
    const wh::testing::ScratchFolder s("wreckhaul-small-files");
    const fs::path huge = s.dir / "huge";
    std::ofstream(huge) << std::string(100000, '#');
    const fs::path folder = s.dir / "folder";
    fs::create_directories(folder);
    const fs::path fifo = s.dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* says;
    };
    const Case cases[] = {
        {huge, "larger than the 65536 bytes"},
        {folder, "is a folder"},
        {fifo, "not a regular file"},
    };
    // Each reader, with what it said when it refused the file: the settings' warning (printed
    // by the window as one line), and the desktop folders' own line on standard error.
    struct Reader {
        const char* name;
        std::function<std::string(const fs::path&)> read;
        long newlines;
    };
    const Reader readers[] = {
        {"settings",
         [](const fs::path& file) {
             std::string warning;
             EXPECT_EQ(loadSettings(file.string(), warning), Settings{});
             return warning;
         },
         0},
        {"user-dirs",
         [](const fs::path& file) {
             ::testing::internal::CaptureStderr();
             EXPECT_FALSE(processEnvironment().fileText(file.string()).has_value());
             return ::testing::internal::GetCapturedStderr();
         },
         1},
    };
    for (const Reader& r : readers) {
        for (const Case& c : cases) {
            auto said = std::async(std::launch::async, r.read, c.file);
            if (said.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                // Waiting on the FIFO: a writer that comes and goes lets the read end.
                ::close(::open(c.file.c_str(), O_WRONLY | O_NONBLOCK));
                ADD_FAILURE() << r.name << " waited on " << c.file;
            }
            const std::string text = said.get();
            EXPECT_NE(text.find(c.says), std::string::npos) << r.name << ": " << text;
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), r.newlines)
                << r.name << ": " << text;
        }
    }
}

// The new file is written beside the old one and renamed over it: when the disk takes only part
// of it, the kept file is untouched and nothing is left beside it.
TEST(Settings, SavedByANewFileRenamedOver) {
    const wh::testing::ScratchFolder s("wreckhaul-settings");
    const std::string path = settingsPath(s.dir.string());
    std::string error;
    ASSERT_TRUE(saveSettings(path, Settings{55, false, true, false, true}, error)) << error;
    std::string warning;
    EXPECT_EQ(loadSettings(path, warning).volume, 55);

    // A file may grow no larger than a few bytes (as on a full disk): the save fails, says why,
    // and the kept file is untouched.
    const std::string before = fileText(path);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = saveSettings(path, Settings{}, error);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(fileText(path), before);
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        EXPECT_EQ(entry.path(), fs::path(path)) << "left beside it";
    }
}

// F11 is kept for the next start; a window whose settings file is damaged still opens.
TEST(Settings, TheWindowKeepsWhatThePlayerChanges) {
    ASSERT_TRUE(kDummyVideo);
    const wh::testing::ScratchFolder s("wreckhaul-settings");
    Options options;
    options.settingsPath = settingsPath(s.dir.string());
    fs::create_directories(fs::path(options.settingsPath).parent_path());
    std::ofstream(options.settingsPath) << "volume = 30\nfullscreen = sideways\n";
    {
        Shell shell(options);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(shell.open());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("ignoring the settings"),
                  std::string::npos);
        EXPECT_EQ(shell.settings(), Settings{});
        shell.startUp(1);
        pushPress(SDLK_F11);
        ASSERT_TRUE(shell.runPass());
        EXPECT_TRUE(shell.settings().fullscreen);
    }
    std::string warning;
    EXPECT_TRUE(loadSettings(options.settingsPath, warning).fullscreen) << warning;
}

} // namespace
} // namespace wh::front
