// Numbers read strictly: no locale, no leading blanks or plus sign, no partial reads. Integers go
// through std::from_chars; fractions through the panel's own correctly rounded reading, since
// not every standard library the game builds with has from_chars for double.
#include "session/numbers.hpp"

#include "tools/textnumber.hpp"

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

} // namespace

// Appended piece by piece: GCC 12 warns falsely about a chain of string additions here.
std::string quoted(std::string_view word) {
    std::string q;
    q.reserve(word.size() + 2);
    q += '\'';
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(u));
            q += hex;
        } else {
            q += c;
        }
    }
    q += '\'';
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
