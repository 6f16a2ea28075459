// What the game says about text it read from outside (a file's lines and values, a file's name,
// the command line) is quoted by one helper: cut short, and escaped wherever a terminal would act
// on the bytes instead of showing them. And a message about a failure names the real cause.
#include "front/options.hpp"
#include "front/saves.hpp"
#include "front/settings.hpp"
#include "front/shell.hpp"
#include "front_events.hpp"
#include "scratch.hpp"

#include "files/savefile.hpp"
#include "session/numbers.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace wh::front {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Printable ASCII only: the texts these messages quote hold no letters of other scripts, so any
// other byte is one a terminal would act on.
bool safeOnATerminal(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\n') || u >= 0x7F;
    });
}

TEST(Messages, QuotedTextIsShortAndSafeOnATerminal) {
    const std::string x64(64, 'x');
    std::string e64;
    for (int i = 0; i < 64; ++i) {
        e64 += "\xC3\xA9"; // é
    }
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"", "''"},
        {"volume", "'volume'"},
        {"a\x01"
         "b\t",
         "'a\\x01b\\x09'"},
        {"\x1b[2J\x1b]0;title\x07", "'\\x1b[2J\\x1b]0;title\\x07'"},
        {"\x7f", "'\\x7f'"},
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
         "'caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80'"},
        {"\xC2\x9B"
         "31m",
         "'\\xc2\\x9b31m'"}, // U+009B: a terminal's command start
        {"\x9B"
         "31m",
         "'\\x9b31m'"}, // the same as one raw byte
        {"\xE2\x80\xAE"
         "gpj.exe",
         "'\\xe2\\x80\\xaegpj.exe'"},          // text shown backwards
        {"\xE2\x80\xA8", "'\\xe2\\x80\\xa8'"}, // a line separator
        {"\xFF\xFE", "'\\xff\\xfe'"},
        {"ab\xC3", "'ab\\xc3'"},      // cut inside a character
        {"\xC3(", "'\\xc3('"},        // a lead without its continuation
        {"\xC0\xAF", "'\\xc0\\xaf'"}, // "/" written too long
        {"\xE0\x80\xAF", "'\\xe0\\x80\\xaf'"},
        {"\xED\xA0\x80", "'\\xed\\xa0\\x80'"},          // a surrogate
        {"\xF4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"}, // past U+10FFFF
        {x64, "'" + x64 + "'"},
        {x64 + "y", "'" + x64 + "'... (65 bytes in all)"},
        {e64, "'" + e64 + "'"},
        {e64 + "\xC3\xA9", "'" + e64 + "'... (130 bytes in all)"},
        {std::string(63, 'x') + "\x01\x02",
         "'" + std::string(63, 'x') + "\\x01'... (65 bytes in all)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(session::quoted(c.text), c.shown) << c.text;
    }
    // A whole file's line of fifty megabytes shows as its first characters.
    const std::string line(size_t{50} << 20, 'x');
    EXPECT_EQ(session::quoted(line), "'" + x64 + "'... (52428800 bytes in all)");
}

// Messages that show what the player or a file gave: cut short and escaped, in one line.
TEST(Messages, WhatIsReadFromOutsideIsQuoted) {
    ASSERT_TRUE(kDummyVideo);
    const wh::testing::ScratchFolder s("wreckhaul-messages");
    const std::string longLine(10000, 'v');
    const std::string escapes = "\x1b]0;owned\x07\x1b[2J";
    const fs::path settingsFile = s.dir / ("settings\x1b[2J.ini");
    struct Case {
        const char* what;
        std::function<std::string()> say;
    };
    const Case cases[] = {
        {"a settings line far too long",
         [&] {
             std::ofstream(s.dir / "long.ini") << longLine << "\n";
             std::string warning;
             loadSettings((s.dir / "long.ini").string(), warning);
             return warning;
         }},
        {"a settings value that drives the terminal",
         [&] {
             std::ofstream(s.dir / "value.ini") << "muted = " << escapes << "\n";
             std::string warning;
             loadSettings((s.dir / "value.ini").string(), warning);
             return warning;
         }},
        {"a settings file named with escapes",
         [&] {
             std::ofstream(settingsFile) << "muted = maybe\n";
             std::string warning;
             loadSettings(settingsFile.string(), warning);
             return warning;
         }},
        {"a file that cannot be read",
         [&] {
             std::vector<uint8_t> bytes;
             return files::readFile((s.dir / (escapes + longLine)).string(), bytes);
         }},
        {"an unknown option", [&] { return parseCommandLine({"--" + escapes + longLine}).error; }},
        {"a save to load that is not there",
         [&] {
             Options options;
             options.loadPath = (s.dir / (escapes + longLine + ".png")).string();
             Shell shell(options);
             EXPECT_TRUE(shell.open());
             ::testing::internal::CaptureStderr();
             EXPECT_FALSE(shell.startUp(1));
             return ::testing::internal::GetCapturedStderr();
         }},
    };
    for (const Case& c : cases) {
        std::string said = c.say();
        ASSERT_NE(said, "") << c.what;
        if (said.back() == '\n') {
            said.pop_back(); // the one line's end
        }
        EXPECT_TRUE(safeOnATerminal(said)) << c.what << ": " << said;
        EXPECT_LT(said.size(), 400u) << c.what << ": " << said;
    }
}

// A data folder the game may not write into is said to be one, not to be missing.
TEST(Messages, AReadOnlyDataFolderIsSaidToBeOne) {
    ASSERT_TRUE(kDummyVideo);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into any folder";
    }
    const wh::testing::ScratchFolder s("wreckhaul-read-only");
    ASSERT_EQ(::chmod(s.dir.c_str(), 0555), 0);
    Options options;
    options.dataPath = s.dir.string();
    std::string said;
    {
        Shell shell(options);
        ASSERT_TRUE(shell.open());
        shell.startUp(1);
        pushText("d");
        pushPress(SDLK_F5);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(shell.runPass());
        shell.autosave();
        said = ::testing::internal::GetCapturedStderr();
    }
    ::chmod(s.dir.c_str(), 0755);
    EXPECT_NE(said.find("Not saved: "), std::string::npos) << said;
    EXPECT_NE(said.find("the autosave was not kept: "), std::string::npos) << said;
    EXPECT_EQ(said.find(std::strerror(ENOENT)), std::string::npos) << said;
    size_t denied = 0;
    for (size_t at = said.find(std::strerror(EACCES)); at != std::string::npos;
         at = said.find(std::strerror(EACCES), at + 1)) {
        ++denied;
    }
    EXPECT_EQ(denied, 2u) << said;
}

} // namespace
} // namespace wh::front
