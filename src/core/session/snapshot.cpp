// The snapshot's encoding: the format's name and version, then every field of the world in the
// state hash's order (an own level picture before the surface) as variable-length integers, the
// surface and the level as runs of one colour (the playfield is mostly large even areas), or
// the surface as runs where it is as the level left it. Reading checks every length, every
// value a rule would index with and every fraction against what play can make (the limits the
// inputs keep, so whatever world the writer is given reads back), builds a whole new world and
// only then hands it over.
#include "session/snapshot.hpp"

#include "app/fields.hpp"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace wh::session {

namespace {

// The game's lists, one entry per rock type, are the only ones a world holds.
static_assert(static_cast<size_t>(kRockTypeCount) <= kMaxListEntries);

// The largest snapshot a world can make fits what the reader takes: every pixel of the surface
// and of an own level a run of its own (a byte of length, at most five of colour), every text of
// the panel as long as a box holds, each rock field at its widest (five bytes), and room for
// the few dozen other numbers and the lists' short entries.
constexpr size_t kMaxNumberBytes = 5; // a 32-bit value, zigzag or not, as a varint
constexpr size_t kPixelRunBytes = 1 + kMaxNumberBytes;
constexpr size_t kRockFields = describedFields(Rock{});
constexpr size_t kRoomForTheRest = size_t{64} << 10;
static_assert(size_t{2} * kPlayfieldPixelsW * kPlayfieldPixelsH * kPixelRunBytes +
                  (kPanelTextFields.size() + 2) * (kMaxPanelTextBytes + kMaxNumberBytes) +
                  size_t{kRockSlots} * kRockFields * kMaxNumberBytes + kRoomForTheRest <=
              kMaxSnapshotBytes);

// Pixels compared at once while a run goes on: one cache line of colour values.
constexpr size_t kRunBlock = 16;
// Room the writer takes at the start: a typical world's snapshot fits.
constexpr size_t kTypicalBytes = size_t{1} << 20;

class Writer {
public:
    Writer() { out_.reserve(kTypicalBytes); }
    void unsignedInt(uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<uint8_t>(v));
    }
    // Zigzag: small negative numbers stay short.
    void integer(int64_t v) {
        unsignedInt((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    void real(double v) { unsignedInt(bitsOf<uint64_t>(v)); }
    void real(float v) { unsignedInt(bitsOf<uint32_t>(v)); }
    void flag(bool v) { unsignedInt(v ? 1 : 0); }
    void text(std::string_view s) {
        unsignedInt(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // Runs of one colour: the run's length less one, then the colour.
    void colours(const Colour* p, size_t n) {
        size_t i = 0;
        while (i < n) {
            const Colour c = p[i];
            size_t j = i + 1;
            // A block at a time through long runs (the sky, the black beyond the level), then
            // pixel by pixel to the run's end.
            while (n - j >= kRunBlock) {
                bool same = true;
                for (size_t k = 0; k < kRunBlock; ++k) {
                    same &= p[j + k] == c;
                }
                if (!same) {
                    break;
                }
                j += kRunBlock;
            }
            while (j < n && p[j] == c) {
                ++j;
            }
            unsignedInt(j - i - 1);
            unsignedInt(static_cast<uint32_t>(p[i]));
            i = j;
        }
    }
    // Runs where the pixels are as `level` has them, and runs of one colour where they are not:
    // the length less one, doubled, plus 1 for a colour run, whose colour follows.
    void coloursAgainst(const Colour* p, const Colour* level, size_t n) {
        size_t i = 0;
        while (i < n) {
            size_t j = i + 1;
            if (p[i] == level[i]) {
                while (n - j >= kRunBlock) {
                    bool same = true;
                    for (size_t k = 0; k < kRunBlock; ++k) {
                        same &= p[j + k] == level[j + k];
                    }
                    if (!same) {
                        break;
                    }
                    j += kRunBlock;
                }
                while (j < n && p[j] == level[j]) {
                    ++j;
                }
                unsignedInt((j - i - 1) << 1);
                i = j;
                continue;
            }
            const Colour c = p[i];
            while (j < n && p[j] == c && p[j] != level[j]) {
                ++j;
            }
            unsignedInt(((j - i - 1) << 1) | 1);
            unsignedInt(static_cast<uint32_t>(c));
            i = j;
        }
    }
    // Exactly as large as it is: the history holds hundreds of these.
    std::vector<uint8_t> take() {
        out_.shrink_to_fit();
        return std::move(out_);
    }

private:
    std::vector<uint8_t> out_;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}

    [[noreturn]] static void fail(const std::string& what) { throw SnapshotError(what); }

    uint64_t unsignedInt() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ == in_.size()) {
                fail("the save is cut short");
            }
            const uint8_t b = in_[at_++];
            v |= uint64_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        fail("the save holds a number too long to be one");
    }
    int64_t integer() {
        const uint64_t z = unsignedInt();
        return static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    // A whole number that must lie in lo..hi to mean anything to the game.
    int64_t integer(int64_t lo, int64_t hi, std::string_view what) {
        const int64_t v = integer();
        if (v < lo || v > hi) {
            outOfRange(what);
        }
        return v;
    }
    uint64_t unsignedInt(uint64_t lo, uint64_t hi, std::string_view what) {
        const uint64_t v = unsignedInt();
        if (v < lo || v > hi) {
            outOfRange(what);
        }
        return v;
    }
    uint32_t uint32(std::string_view what) {
        return static_cast<uint32_t>(unsignedInt(0, UINT32_MAX, what));
    }
    // A fraction that must lie in lo..hi (never NaN) to mean anything to the game.
    double real64(double lo, double hi, std::string_view what) {
        return inRange(bitsOf<double>(unsignedInt()), lo, hi, what);
    }
    float real32(float lo, float hi, std::string_view what) {
        return static_cast<float>(inRange(bitsOf<float>(uint32(what)), lo, hi, what));
    }
    bool flag() {
        const uint64_t v = unsignedInt();
        if (v > 1) {
            fail("the save holds a flag that is neither 0 nor 1");
        }
        return v == 1;
    }
    std::string text(std::string_view what) {
        const uint64_t n = unsignedInt();
        if (n > kMaxPanelTextBytes) {
            fail("the save's " + std::string(what) + " is longer than the panel holds");
        }
        if (n > in_.size() - at_) {
            fail("the save holds a text longer than the save");
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }
    void colours(Colour* p, size_t n) {
        size_t i = 0;
        while (i < n) {
            const uint64_t run = unsignedInt();
            if (run >= n - i) {
                fail("the save's pixels run past the picture's end");
            }
            const auto colour = static_cast<Colour>(uint32("colour"));
            std::fill_n(p + i, run + 1, colour);
            i += run + 1;
        }
    }
    void coloursAgainst(Colour* p, const Colour* level, size_t n) {
        size_t i = 0;
        while (i < n) {
            const uint64_t token = unsignedInt();
            const uint64_t run = token >> 1;
            if (run >= n - i) {
                fail("the save's pixels run past the picture's end");
            }
            if ((token & 1) == 0) {
                std::copy_n(level + i, run + 1, p + i);
            } else {
                std::fill_n(p + i, run + 1, static_cast<Colour>(uint32("colour")));
            }
            i += run + 1;
        }
    }
    void expect(std::string_view bytes, const std::string& what) {
        if (in_.size() - at_ < bytes.size() ||
            std::memcmp(in_.data() + at_, bytes.data(), bytes.size()) != 0) {
            fail(what);
        }
        at_ += bytes.size();
    }
    bool done() const { return at_ == in_.size(); }

private:
    [[noreturn]] static void outOfRange(std::string_view what) {
        fail("the save's " + std::string(what) + " is out of range");
    }
    static double inRange(double v, double lo, double hi, std::string_view what) {
        if (!(v >= lo && v <= hi)) {
            outOfRange(what);
        }
        return v;
    }

    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// Row y of the surface as Cls leaves it on a level: the level picture's row at the left, black
// beyond and below. Made a row at a time, so no second surface is kept for comparing.
const Colour* clearedRow(const Backdrop& b, int y, std::array<Colour, kPlayfieldPixelsW>& row) {
    const int w = y < b.height ? std::min(b.width, kPlayfieldPixelsW) : 0;
    if (w > 0) {
        std::copy_n(b.pixels + static_cast<size_t>(y) * b.width, w, row.begin());
    }
    std::fill(row.begin() + w, row.end(), kBlack);
    return row.data();
}

Backdrop backdropFor(const OwnLevelPtr& level) {
    return level ? backdropOf(*level) : levelBackdrop();
}

// The level picture is written and read before the world's fields: the surface may be written
// against it.
void writeOwnLevel(Writer& w, const OwnLevelPtr& level) {
    w.flag(level != nullptr);
    if (level) {
        w.integer(level->width);
        w.integer(level->height);
        w.colours(level->pixels.data(), level->pixels.size());
    }
}

OwnLevelPtr readOwnLevel(Reader& r) {
    if (!r.flag()) {
        return nullptr;
    }
    auto level = std::make_shared<OwnLevel>();
    level->width = static_cast<int>(r.integer(1, kPlayfieldPixelsW, "level width"));
    level->height = static_cast<int>(r.integer(1, kPlayfieldPixelsH, "level height"));
    level->pixels.resize(static_cast<size_t>(level->width) * static_cast<size_t>(level->height));
    r.colours(level->pixels.data(), level->pixels.size());
    return level;
}

// The world's fields as the description (app/fields.hpp) lists them: a signed number zigzagged,
// an unsigned one as it is, a fraction as its bits, a text by its length and then its bytes.
class WriteFields {
public:
    WriteFields(Writer& w, PixelCoding coding, const OwnLevelPtr& level)
        : w_(w), coding_(coding), level_(level) {}

    template <typename F> void integer(std::string_view, F&& field, const FieldRules&) {
        const auto v = valueOf(field);
        if constexpr (std::is_signed_v<decltype(v)>) {
            w_.integer(v);
        } else {
            w_.unsignedInt(v);
        }
    }
    template <typename T> void real(std::string_view, T v, const FieldRules&) { w_.real(v); }
    void flag(std::string_view, bool v, const FieldRules&) { w_.flag(v); }
    void text(std::string_view, const std::string& s, const FieldRules&) { w_.text(s); }
    void texts(std::string_view, const std::vector<std::string>& all, const FieldRules&) {
        w_.unsignedInt(all.size());
        for (const std::string& s : all) {
            w_.text(s);
        }
    }
    void pixels(const Playfield& p) {
        w_.unsignedInt(static_cast<uint8_t>(coding_));
        if (coding_ == PixelCoding::againstLevel) {
            const Backdrop b = backdropFor(level_);
            std::array<Colour, kPlayfieldPixelsW> row;
            for (int y = 0; y < kPlayfieldPixelsH; ++y) {
                w_.coloursAgainst(p.row(y), clearedRow(b, y, row), kPlayfieldPixelsW);
            }
        } else {
            w_.colours(p.pixels().data(), p.pixels().size());
        }
    }
    void ownLevel(const OwnLevelPtr&) {} // written first

private:
    Writer& w_;
    PixelCoding coding_;
    const OwnLevelPtr& level_;
};

// Reads each field back within its rules, naming it in the message when it is not.
class ReadFields {
public:
    ReadFields(Reader& r, uint64_t version, std::vector<Colour>& pixels, const OwnLevelPtr& level)
        : r_(r), version_(version), pixels_(pixels), level_(level) {}

    template <typename F> void integer(std::string_view, F&& field, const FieldRules& rules) {
        using T = ValueOf<F>;
        if (!held(rules)) {
            return;
        }
        const std::string_view what = !rules.what.empty() ? rules.what
                                      : sizeof(T) == 2    ? "16-bit value"
                                                          : "32-bit value";
        if constexpr (std::is_signed_v<T>) {
            store(field, static_cast<T>(r_.integer(lowestOf<T>(rules), highestOf<T>(rules), what)));
        } else {
            const uint64_t v = r_.unsignedInt(lowestOf<T>(rules), highestOf<T>(rules), what);
            if (rules.odd && (v & 1) == 0) {
                Reader::fail("the save's " + std::string(what) + " is damaged");
            }
            store(field, static_cast<T>(v));
        }
    }
    void real(std::string_view, double& v, const FieldRules& rules) {
        if (held(rules)) {
            v = r_.real64(lowestOf<double>(rules), highestOf<double>(rules), named(rules));
        }
    }
    void real(std::string_view, float& v, const FieldRules& rules) {
        if (held(rules)) {
            v = r_.real32(lowestOf<float>(rules), highestOf<float>(rules), named(rules));
        }
    }
    void flag(std::string_view, bool& v, const FieldRules& rules) {
        if (held(rules)) {
            v = r_.flag();
        }
    }
    void text(std::string_view, std::string& s, const FieldRules& rules) {
        if (held(rules)) {
            s = r_.text(rules.what);
        }
    }
    void texts(std::string_view, std::vector<std::string>& all, const FieldRules& rules) {
        if (!held(rules)) {
            return;
        }
        const uint64_t n = r_.unsignedInt();
        if (n > kMaxListEntries) {
            Reader::fail("the save holds a list too long for the panel");
        }
        all.clear();
        for (uint64_t i = 0; i < n; ++i) {
            all.push_back(r_.text(rules.what));
        }
    }
    void pixels(Playfield& p) {
        pixels_.resize(static_cast<size_t>(kPlayfieldPixelsW) * kPlayfieldPixelsH);
        const uint64_t coding = r_.unsignedInt();
        if (coding == static_cast<uint8_t>(PixelCoding::againstLevel)) {
            const Backdrop b = backdropFor(level_);
            std::array<Colour, kPlayfieldPixelsW> row;
            for (int y = 0; y < kPlayfieldPixelsH; ++y) {
                r_.coloursAgainst(pixels_.data() + static_cast<size_t>(y) * kPlayfieldPixelsW,
                                  clearedRow(b, y, row), kPlayfieldPixelsW);
            }
        } else if (coding == static_cast<uint8_t>(PixelCoding::whole)) {
            r_.colours(pixels_.data(), pixels_.size());
        } else {
            Reader::fail("the save's pixels are written in a way this game does not know");
        }
        p.restorePixels(pixels_);
    }
    void ownLevel(OwnLevelPtr&) {} // read first

private:
    // A field added after the save was written is not in it.
    bool held(const FieldRules& rules) const { return rules.since <= version_; }
    static std::string_view named(const FieldRules& rules) {
        return rules.what.empty() ? "fraction" : rules.what;
    }

    Reader& r_;
    uint64_t version_;
    std::vector<Colour>& pixels_;
    const OwnLevelPtr& level_;
};

} // namespace

std::vector<uint8_t> takeSnapshot(const Game& g, uint64_t passes, PixelCoding coding) {
    Writer w;
    for (const char c : kSaveFormat) {
        w.unsignedInt(static_cast<uint8_t>(c));
    }
    w.unsignedInt(0); // the name's end
    w.unsignedInt(kSaveVersion);
    w.unsignedInt(passes);
    writeOwnLevel(w, g.ownLevel);
    WriteFields fields(w, coding, g.ownLevel);
    visitFields(fields, g);
    return w.take();
}

void restoreSnapshot(std::span<const uint8_t> bytes, Game& into, uint64_t& passes) {
    if (bytes.size() > kMaxSnapshotBytes) {
        Reader::fail("the save is larger than any world");
    }
    Reader r(bytes);
    std::string name(kSaveFormat);
    name.push_back('\0');
    r.expect(name, "not a Wreckhaul save");
    const uint64_t version = r.unsignedInt();
    if (version == 0 || version > kSaveVersion) {
        Reader::fail("the save is of version " + std::to_string(version) + "; this game reads " +
                     std::to_string(kSaveVersion) + " and older");
    }
    // The new world is built aside and handed over whole, so a bad byte leaves `into` alone. The
    // place it is built in is kept from one restore to the next: a rewind restores every frame,
    // and a fresh surface each time would cost more than the decoding. An older save starts
    // from a new world, so the fields it does not hold keep what a new game gives them.
    thread_local std::unique_ptr<World> aside;
    thread_local std::vector<Colour> pixels;
    if (!aside || version < kSaveVersion) {
        aside = std::make_unique<World>();
    }
    World* w = aside.get();
    Game& g = w->game;
    w->passes = r.unsignedInt();
    g.ownLevel = readOwnLevel(r);
    ReadFields fields(r, version, pixels, g.ownLevel);
    visitFields(fields, g);
    g.picground.setBackdrop(backdropFor(g.ownLevel));
    if (!r.done()) {
        Reader::fail("the save has bytes past its end");
    }
    g.sounds.clear(); // a world restored has made no sound yet
    std::swap(into, g);
    passes = w->passes;
}

} // namespace wh::session
