// Numbers read strictly: no locale, no leading blanks or plus sign, no partial reads. Integers go
// through std::from_chars; fractions through the panel's own correctly rounded reading, since
// not every standard library the game builds with has from_chars for double.
#include "session/numbers.hpp"

#include "tools/textnumber.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace wh::session {

namespace {

std::string rangeText(int64_t lo, int64_t hi) {
    return std::to_string(lo) + " to " + std::to_string(hi);
}

// A plain decimal and nothing else: an optional minus, digits with at most one point (at least
// one digit), an optional exponent (E or e, an optional sign, at least one digit).
bool isDecimalWord(std::string_view w) {
    size_t i = 0;
    const auto digitsFrom = [&w](size_t& at) {
        const size_t from = at;
        while (at < w.size() && w[at] >= '0' && w[at] <= '9') {
            ++at;
        }
        return at - from;
    };
    if (i < w.size() && w[i] == '-') {
        ++i;
    }
    size_t mantissa = digitsFrom(i);
    if (i < w.size() && w[i] == '.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) {
            ++i;
        }
        if (digitsFrom(i) == 0) {
            return false;
        }
    }
    return i == w.size();
}

// Some digit before the exponent is not zero, so a value of 0 came from underflow.
bool hasNonzeroDigit(std::string_view w) {
    for (const char c : w) {
        if (c == 'e' || c == 'E') {
            break;
        }
        if (c >= '1' && c <= '9') {
            return true;
        }
    }
    return false;
}

// How much of a word a message shows: enough to recognise it, never a whole file's line.
constexpr size_t kQuotedCharacters = 64;
constexpr size_t kLongestEscape = 4; // "\xHH" for one byte
constexpr size_t kQuoteFrame = 32;   // the quotes and the note that the word was cut

unsigned byteAt(std::string_view w, size_t at) {
    return static_cast<unsigned char>(w[at]);
}

// Characters a terminal would act on instead of showing: the C1 controls (some terminals take
// U+009B as the start of a command), the line and paragraph separators, and the marks that
// reorder text on screen (so a message could show something other than what the file holds).
bool actsOnTerminal(uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The length of the one character at w[at] when it is valid UTF-8 (shortest form, no
// surrogates, at most U+10FFFF) and safe to show on a terminal; 0 when its first byte must be
// shown escaped instead.
size_t safeCharacterAt(std::string_view w, size_t at) {
    const unsigned lead = byteAt(w, at);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    size_t length = 0;
    uint32_t c = 0;
    uint32_t least = 0; // the smallest character that needs this many bytes
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0; // a control, DEL, a stray continuation byte or a lead no character has
    }
    if (w.size() - at < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned b = byteAt(w, at + i);
        if ((b & 0xC0u) != 0x80u) {
            return 0;
        }
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || actsOnTerminal(c)) {
        return 0;
    }
    return length;
}

} // namespace

// Appended piece by piece: GCC 12 warns falsely about a chain of string additions here.
std::string quoted(std::string_view word) {
    std::string q;
    q.reserve(std::min(word.size(), kQuotedCharacters * kLongestEscape) + kQuoteFrame);
    q += '\'';
    size_t at = 0;
    for (size_t shown = 0; at < word.size() && shown < kQuotedCharacters; ++shown) {
        if (const size_t n = safeCharacterAt(word, at); n > 0) {
            q.append(word.substr(at, n));
            at += n;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byteAt(word, at)));
        q += hex;
        ++at;
    }
    q += '\'';
    if (at < word.size()) {
        q += "... (";
        q += std::to_string(word.size());
        q += " bytes in all)";
    }
    return q;
}

std::string readInteger(std::string_view what, std::string_view word, int64_t lo, int64_t hi,
                        int64_t& out) {
    int64_t v = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && ptr == end && (v < lo || v > hi))) {
        return std::string(what) + " must be " + rangeText(lo, hi) + ", got " + quoted(word);
    }
    if (ec != std::errc() || ptr != end || word.empty()) {
        return std::string(what) + " must be a whole number, got " + quoted(word);
    }
    out = v;
    return {};
}

std::string readReal(std::string_view what, std::string_view word, double limit, double& out) {
    if (!isDecimalWord(word)) {
        return std::string(what) + " must be a number, got " + quoted(word);
    }
    // Past the largest double reads as infinity, below half the smallest denormal as 0.
    const double v = readNumber(word);
    if (!std::isfinite(v) || (v == 0 && hasNonzeroDigit(word)) || std::fabs(v) > limit) {
        return std::string(what) + " is out of range, got " + quoted(word);
    }
    out = v;
    return {};
}

std::string readSeed(std::string_view word, uint64_t& out) {
    const bool negative = !word.empty() && word.front() == '-';
    const std::string_view digits = negative ? word.substr(1) : word;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return "the seed must be a whole number, got " + quoted(word);
    }
    uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    constexpr uint64_t kMostNegative = uint64_t{1} << 63;
    if (ec != std::errc() || (negative && magnitude > kMostNegative)) {
        return "the seed is out of range, got " + quoted(word);
    }
    out = negative ? uint64_t{0} - magnitude : magnitude;
    return {};
}

} // namespace wh::session
