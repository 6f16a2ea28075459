// The settings file: a handful of lines, read strictly (each value checked, the file no larger
// than a settings file can be) and written atomically.
#include "front/settings.hpp"

#include "files/savefile.hpp"
#include "session/numbers.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

namespace wh::front {

namespace {

// Passed as the size limit to files::readFile in loadSettings; a larger file is refused there, so
// the player gets one warning line and the defaults.
constexpr size_t kMaxFileBytes = 64 * 1024; // a settings file is a few hundred bytes
constexpr int64_t kMaxVolume = 100;

// Strips spaces, tabs and carriage returns from both ends, so a file saved with CRLF line ends
// still reads: " on\r" gives "on". A line of only blanks gives an empty view, which readSettings
// then skips.
std::string_view trimmed(std::string_view s) {
    const size_t start = s.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        return {};
    }
    const size_t end = s.find_last_not_of(" \t\r");
    return s.substr(start, end - start + 1);
}

// Only the exact words "on" and "off" are taken; anything else, "On" included, leaves `out` as it
// was and returns false.
bool readFlag(std::string_view value, bool& out) {
    if (value == "on") {
        out = true;
    } else if (value == "off") {
        out = false;
    } else {
        return false;
    }
    return true;
}

const char* flag(bool on) {
    return on ? "on" : "off";
}

} // namespace

// Writes the names and words that readSettings reads back, so text written here and read again
// gives equal Settings.
std::string settingsText(const Settings& s) {
    std::string t = "# Wreckhaul's settings, written by the game when you change them.\n";
    t += "volume = " + std::to_string(s.volume) + "\n";
    t += std::string("muted = ") + flag(s.muted) + "\n";
    t += std::string("scale = ") + (s.fit ? "fit" : "whole") + "\n";
    t += std::string("fullscreen = ") + flag(s.fullscreen) + "\n";
    t += std::string("status-line = ") + flag(s.statusLine) + "\n";
    t += std::string("welcome-card = ") + flag(s.welcomeCard) + "\n";
    return t;
}

// Takes one line per turn from the front of `text`. `number` counts every line, blank and comment
// lines included, so the line number in `error` matches the file. A name given twice keeps its
// last value, and an unknown name leaves `ok` true and is passed over.
std::optional<Settings> readSettings(std::string_view text, std::string& error) {
    Settings s;
    size_t number = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        // A last line without a newline uses up the rest of the text, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            return fail("expected NAME = VALUE, got " + session::quoted(line));
        }
        const std::string_view name = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        bool ok = true;
        if (name == "volume") {
            int64_t v = 0;
            if (std::string err = session::readInteger("volume", value, 0, kMaxVolume, v);
                !err.empty()) {
                return fail(err);
            }
            s.volume = static_cast<int>(v);
        } else if (name == "muted") {
            ok = readFlag(value, s.muted);
        } else if (name == "scale") {
            ok = value == "fit" || value == "whole";
            // `fit` is set even for a bad value, but `ok` is then false and the whole file is
            // refused.
            s.fit = value == "fit";
        } else if (name == "fullscreen") {
            ok = readFlag(value, s.fullscreen);
        } else if (name == "status-line") {
            ok = readFlag(value, s.statusLine);
        } else if (name == "welcome-card") {
            ok = readFlag(value, s.welcomeCard);
        }
        if (!ok) {
            return fail(std::string(name) + " cannot be " + session::quoted(value));
        }
    }
    return s;
}

// For example, "/home/u/.config" gives "/home/u/.config/wreckhaul/settings.ini".
std::string settingsPath(const std::string& configFolder) {
    return (std::filesystem::path(configFolder) / "wreckhaul" / "settings.ini").string();
}

Settings loadSettings(const std::string& path, std::string& warning) {
    std::error_code ec;
    // A failure to check existence also lands here, so it gives the defaults with no warning.
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    std::vector<uint8_t> bytes;
    if (std::string error = files::readFile(path, bytes, kMaxFileBytes); !error.empty()) {
        warning = "ignoring the settings: " + error + "; the defaults apply";
        return {};
    }
    // Views the bytes as text without copying them; `bytes` outlives every use of the view.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string error;
    if (std::optional<Settings> s = readSettings(text, error)) {
        return *s;
    }
    warning = "ignoring the settings in " + session::quoted(path) + " (" + error +
              "); the defaults apply";
    return {};
}

bool saveSettings(const std::string& path, const Settings& s, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    // A folder that already exists is not an error here; only a failure to create it sets `ec`.
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + session::quoted(folder.string()) + ": " + ec.message();
        return false;
    }
    const std::string text = settingsText(s);
    // writeFileAtomic returns an empty string on success, so the empty check below is the result.
    error = files::writeFileAtomic(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return error.empty();
}

} // namespace wh::front
