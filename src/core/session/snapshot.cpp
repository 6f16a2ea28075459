// The snapshot's encoding: the format's name and version, then every field of the world in the
// state hash's order (an own level picture before the surface) as variable-length integers, the
// surface and the level as runs of one colour (the playfield is mostly large even areas), or
// the surface as runs where it is as the level left it. Reading checks every length, every
// value a rule would index with and every fraction against what play can make (the limits the
// inputs keep, so whatever world the writer is given reads back), builds a whole new world and
// only then hands it over. A save is written from a remembered world and read into one: its
// fields are the bytes that follow the surface, which comes first of them all.
#include "session/snapshot.hpp"

#include "app/fields.hpp"
#include "app/pixelruns.hpp"

#include <array>
#include <atomic>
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

// Room a save's bytes take at the start: a typical world's fits.
constexpr size_t kTypicalBytes = size_t{1} << 20;

// Numbers, fractions, flags and texts appended to `out`.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void unsignedInt(uint64_t v) { appendNumber(out_, v); }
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
    // Runs of one colour over n pixels.
    void colours(const Colour* p, size_t n) {
        ColourRuns runs(out_);
        runs.add(p, n);
        runs.finish();
    }

private:
    std::vector<uint8_t>& out_;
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
    // The bytes not read yet.
    std::span<const uint8_t> rest() const { return in_.subspan(at_); }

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
    explicit WriteFields(Writer& w) : w_(w) {}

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
    // The surface is kept as a frame, the level picture shared: both are written apart.
    void pixels(const Playfield&) {}
    void ownLevel(const OwnLevelPtr&) {}

private:
    Writer& w_;
};

// Reads each field back within its rules, naming it in the message when it is not.
class ReadFields {
public:
    ReadFields(Reader& r, uint64_t version) : r_(r), version_(version) {}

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
    // Recalled from the frame, and the picture shared.
    void pixels(Playfield&) {}
    void ownLevel(OwnLevelPtr&) {}

private:
    // A field added after the save was written is not in it.
    bool held(const FieldRules& rules) const { return rules.since <= version_; }
    static std::string_view named(const FieldRules& rules) {
        return rules.what.empty() ? "fraction" : rules.what;
    }

    Reader& r_;
    uint64_t version_;
};

SurfaceLevel surfaceLevelOf(const OwnLevelPtr& level) {
    return {backdropFor(level), level};
}

// A whole surface's pixels, kept from one use to the next: writing or reading a save's surface
// needs them all at once.
std::vector<Colour>& wholeSurface() {
    thread_local std::vector<Colour> pixels(static_cast<size_t>(kPlayfieldPixelsW) *
                                            kPlayfieldPixelsH);
    return pixels;
}

uint64_t nextSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

} // namespace

RememberedWorld::RememberedWorld() : serial(nextSerial()) {}

RememberedWorld rememberWorld(const Game& g, uint64_t passes) {
    RememberedWorld w;
    w.passes = passes;
    w.level = g.ownLevel;
    w.surface = g.picground.keep(surfaceLevelOf(g.ownLevel));
    // Written where the room stays, then copied exactly as large as it is: the history holds
    // thousands of these.
    thread_local std::vector<uint8_t> scratch;
    scratch.clear();
    Writer out(scratch);
    WriteFields fields(out);
    visitFields(fields, g);
    w.fields.assign(scratch.begin(), scratch.end());
    return w;
}

void recallWorld(const RememberedWorld& w, Game& into, uint64_t& passes) {
    // The new world's fields are read aside and handed over whole, so a bad byte leaves `into`
    // alone. The place they are read into is kept from one recall to the next: a rewind recalls
    // every frame. Fields of an older save are read into a new world, so those it does not hold
    // keep what a new game gives them.
    thread_local std::unique_ptr<World> aside;
    if (!aside || w.version < kSaveVersion) {
        aside = std::make_unique<World>();
    }
    Game& g = aside->game;
    Reader r(w.fields);
    ReadFields fields(r, w.version);
    visitFields(fields, g);
    if (!r.done()) {
        Reader::fail("the save has bytes past its end");
    }
    g.ownLevel = w.level;
    g.picground.setBackdrop(backdropFor(g.ownLevel));
    // The pixels now in `into` are what the frame is painted over, where it differs.
    g.picground.swapSurface(into.picground);
    g.picground.recall(w.surface);
    g.sounds.clear(); // a world restored has made no sound yet
    std::swap(into, g);
    passes = w.passes;
}

std::vector<uint8_t> writeSnapshot(const RememberedWorld& w, PixelCoding coding,
                                   const Colour* pixels) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kTypicalBytes);
    Writer out(bytes);
    for (const char c : kSaveFormat) {
        out.unsignedInt(static_cast<uint8_t>(c));
    }
    out.unsignedInt(0); // the name's end
    out.unsignedInt(w.version);
    out.unsignedInt(w.passes);
    writeOwnLevel(out, w.level);
    // The surface, the first of the fields.
    out.unsignedInt(static_cast<uint8_t>(coding));
    if (pixels == nullptr) {
        std::vector<Colour>& painted = wholeSurface();
        w.surface->paint(painted.data(), nullptr, TileMarks{});
        pixels = painted.data();
    }
    if (coding == PixelCoding::againstLevel) {
        const Backdrop b = backdropFor(w.level);
        std::array<Colour, kPlayfieldPixelsW> row;
        for (int y = 0; y < kPlayfieldPixelsH; ++y) {
            RunsAgainstLevel runs(bytes);
            runs.add(pixels + static_cast<size_t>(y) * kPlayfieldPixelsW, clearedRow(b, y, row),
                     kPlayfieldPixelsW);
            runs.finish();
        }
    } else {
        out.colours(pixels, static_cast<size_t>(kPlayfieldPixelsW) * kPlayfieldPixelsH);
    }
    bytes.insert(bytes.end(), w.fields.begin(), w.fields.end());
    bytes.shrink_to_fit();
    return bytes;
}

RememberedWorld readSnapshot(std::span<const uint8_t> bytes) {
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
    RememberedWorld w;
    w.version = version;
    w.passes = r.unsignedInt();
    w.level = readOwnLevel(r);
    // The surface, the first of the fields, made a frame of its own.
    std::vector<Colour>& pixels = wholeSurface();
    const uint64_t coding = r.unsignedInt();
    if (coding == static_cast<uint8_t>(PixelCoding::againstLevel)) {
        const Backdrop b = backdropFor(w.level);
        std::array<Colour, kPlayfieldPixelsW> row;
        for (int y = 0; y < kPlayfieldPixelsH; ++y) {
            r.coloursAgainst(pixels.data() + static_cast<size_t>(y) * kPlayfieldPixelsW,
                             clearedRow(b, y, row), kPlayfieldPixelsW);
        }
    } else if (coding == static_cast<uint8_t>(PixelCoding::whole)) {
        r.colours(pixels.data(), pixels.size());
    } else {
        Reader::fail("the save's pixels are written in a way this game does not know");
    }
    TileMarks every;
    every.markAll();
    w.surface = SurfaceFrame::keep(pixels.data(), surfaceLevelOf(w.level), nullptr, every);
    const std::span<const uint8_t> rest = r.rest();
    w.fields.assign(rest.begin(), rest.end());
    return w;
}

std::vector<uint8_t> takeSnapshot(const Game& g, uint64_t passes, PixelCoding coding) {
    // The surface was kept just now: its pixels are the frame's.
    const RememberedWorld w = rememberWorld(g, passes);
    return writeSnapshot(w, coding, g.picground.pixels().data());
}

void restoreSnapshot(std::span<const uint8_t> bytes, Game& into, uint64_t& passes) {
    recallWorld(readSnapshot(bytes), into, passes);
}

size_t bytesBeyond(const RememberedWorld& w, const RememberedWorld* other) {
    if (other == &w) {
        return 0;
    }
    const uint64_t against = other != nullptr ? other->serial : 0;
    if (w.bytesAgainst != against) {
        size_t n = sizeof(RememberedWorld) + w.fields.capacity() +
                   w.surface->bytesBeyond(other != nullptr ? other->surface.get() : nullptr);
        if (w.level && (other == nullptr || other->level != w.level)) {
            n += w.level->pixels.capacity() * sizeof(Colour);
        }
        w.bytesAgainst = against;
        w.bytes = n;
    }
    return w.bytes;
}

} // namespace wh::session
