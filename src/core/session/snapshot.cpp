// The snapshot's encoding: the format's name and version, then every field of the world in the
// state hash's order (an own level picture before the surface) as variable-length integers, the
// surface and the level as runs of one colour (the playfield is mostly large even areas), or
// the surface as runs where it is as the level left it. Reading checks every length, every
// value a rule would index with and every fraction against what play can make (the limits the
// inputs keep, so whatever world the writer is given reads back), builds a whole new world and
// only then hands it over.
#include "session/snapshot.hpp"

#include "tools/panelfields.hpp"

#include <array>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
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
constexpr size_t kRockFields = 11;
constexpr size_t kRoomForTheRest = size_t{64} << 10;
static_assert(size_t{2} * kPlayfieldPixelsW * kPlayfieldPixelsH * kPixelRunBytes +
                  (kPanelTextFields.size() + 2) * (kMaxPanelTextBytes + kMaxNumberBytes) +
                  size_t{kRockSlots} * kRockFields * kMaxNumberBytes + kRoomForTheRest <=
              kMaxSnapshotBytes);

// The game's pi and degrees-to-radians factor are constants of its start-up; the runner may set
// them to any finite value, and any finite one keeps the angles' sines finite.
constexpr double kMaxAngleFactor = DBL_MAX;

template <typename To, typename From> To bitsOf(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To bits{};
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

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
    int64_t integer(int64_t lo, int64_t hi, const char* what) {
        const int64_t v = integer();
        if (v < lo || v > hi) {
            fail(std::string("the save's ") + what + " is out of range");
        }
        return v;
    }
    int16_t int16(const char* what = "16-bit value") {
        return static_cast<int16_t>(integer(INT16_MIN, INT16_MAX, what));
    }
    int32_t int32(const char* what = "32-bit value") {
        return static_cast<int32_t>(integer(INT32_MIN, INT32_MAX, what));
    }
    uint32_t uint32(const char* what) {
        const uint64_t v = unsignedInt();
        if (v > UINT32_MAX) {
            fail(std::string("the save's ") + what + " is out of range");
        }
        return static_cast<uint32_t>(v);
    }
    // A fraction that must lie in lo..hi (never NaN) to mean anything to the game.
    double real64(double lo, double hi, const char* what) {
        return inRange(bitsOf<double>(unsignedInt()), lo, hi, what);
    }
    float real32(float lo, float hi, const char* what) {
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
    static double inRange(double v, double lo, double hi, const char* what) {
        if (!(v >= lo && v <= hi)) {
            fail(std::string("the save's ") + what + " is out of range");
        }
        return v;
    }

    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// Every part is written and read by one pair of functions next to each other, in the hash's
// order, so a field cannot be written without being read.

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

void writePlayfield(Writer& w, const Playfield& p, PixelCoding coding, const OwnLevelPtr& level) {
    w.unsignedInt(static_cast<uint8_t>(coding));
    if (coding == PixelCoding::againstLevel) {
        const Backdrop b = backdropFor(level);
        std::array<Colour, kPlayfieldPixelsW> row;
        for (int y = 0; y < kPlayfieldPixelsH; ++y) {
            w.coloursAgainst(p.row(y), clearedRow(b, y, row), kPlayfieldPixelsW);
        }
    } else {
        w.colours(p.pixels().data(), p.pixels().size());
    }
    w.integer(p.drawWidth());
    w.integer(p.drawMode);
    w.real(p.Left);
    w.real(p.Top);
}

void readPlayfield(Reader& r, Playfield& p, std::vector<Colour>& pixels, const OwnLevelPtr& level) {
    pixels.resize(static_cast<size_t>(kPlayfieldPixelsW) * kPlayfieldPixelsH);
    const uint64_t coding = r.unsignedInt();
    if (coding == static_cast<uint8_t>(PixelCoding::againstLevel)) {
        const Backdrop b = backdropFor(level);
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
    p.restorePixels(pixels);
    p.setDrawWidth(static_cast<int32_t>(r.integer(1, kMaxPenWidth, "pen width")));
    p.drawMode = r.int16("draw mode");
    p.Left = r.real32(-kMaxPlacementTwips, kMaxPlacementTwips, "playfield Left");
    p.Top = r.real32(-kMaxPlacementTwips, kMaxPlacementTwips, "playfield Top");
}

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

void writeRocks(Writer& w, const RockTable& t) {
    w.integer(t.rockcount);
    w.integer(t.crowdClean);
    for (const Rock& k : t.rocks) {
        const int64_t fields[] = {int64_t{k.xt},        int64_t{k.yt},       int64_t{k.x},
                                  int64_t{k.y},         int64_t{k.xdis},     int64_t{k.ydis},
                                  int64_t{k.type},      int64_t{k.subtype},  int64_t{k.count},
                                  int64_t{k.fullcount}, int64_t{k.countstep}};
        static_assert(std::size(fields) == kRockFields);
        for (const int64_t v : fields) {
            w.integer(v);
        }
    }
}

void readRocks(Reader& r, RockTable& t) {
    t.rockcount = static_cast<int16_t>(r.integer(0, kLastRockIndex, "rockcount"));
    t.crowdClean = static_cast<int16_t>(r.integer(-1, kLastRockIndex, "crowd mark"));
    for (Rock& k : t.rocks) {
        k.xt = r.int32();
        k.yt = r.int16();
        k.x = r.int32();
        k.y = r.int32();
        k.xdis = r.int16();
        k.ydis = r.int16();
        k.type = r.int16();
        k.subtype = r.int16();
        k.count = r.int16();
        k.fullcount = r.int16();
        k.countstep = r.int16();
    }
}

// The vehicle's fields in one table, so writing and reading cannot disagree on their order.
template <typename V, typename F> void eachVehicleField(V& v, F&& f) {
    f(v.bodyx1), f(v.bodyy1), f(v.bodyx2), f(v.bodyy2), f(v.xspeed), f(v.yspeed), f(v.bodylength),
        f(v.bodyangle), f(v.bodydy), f(v.bodydx), f(v.speeddiv), f(v.airborne), f(v.gunx),
        f(v.guny), f(v.guntipx), f(v.guntipy), f(v.gunlength), f(v.gunangle), f(v.gundy),
        f(v.gundx);
}

template <typename K, typename F> void eachKeyFlag(K& k, F&& f) {
    f(k.leftkey), f(k.rightkey), f(k.gunleftkey), f(k.gunrightkey), f(k.firekey), f(k.trigger);
}

template <typename G, typename F> void eachGameFlag(G& g, F&& f) {
    f(g.paused), f(g.passthrough), f(g.weapon), f(g.paintmode), f(g.brushwidth), f(g.dropbullets),
        f(g.dropping), f(g.painting), f(g.stage);
}

// Reads a field of the type it is stored in.
struct ReadField {
    Reader& r;
    void operator()(int16_t& v) const { v = r.int16(); }
    void operator()(int32_t& v) const { v = r.int32(); }
};

void writeList(Writer& w, const ListBox& l) {
    w.unsignedInt(l.entries.size());
    for (const std::string& e : l.entries) {
        w.text(e);
    }
    w.integer(l.selected);
}

void readList(Reader& r, ListBox& l) {
    const uint64_t n = r.unsignedInt();
    if (n > kMaxListEntries) {
        Reader::fail("the save holds a list too long for the panel");
    }
    l.entries.clear();
    for (uint64_t i = 0; i < n; ++i) {
        l.entries.push_back(r.text("list entry"));
    }
    l.selected = static_cast<int>(r.integer(-1, static_cast<int64_t>(n) - 1, "list position"));
}

void writePanel(Writer& w, const Panel& p) {
    w.flag(p.visible);
    writeList(w, p.typelist);
    writeList(w, p.subtypelist);
    w.text(p.typelbl);
    w.text(p.subtypelbl);
    for (const PanelTextField& f : kPanelTextFields) {
        w.text(p.*f.text);
    }
    for (const PanelCheckField& f : kPanelCheckFields) {
        w.flag(p.*f.ticked);
    }
}

void readPanel(Reader& r, Panel& p) {
    p.visible = r.flag();
    readList(r, p.typelist);
    readList(r, p.subtypelist);
    p.typelbl = r.text("type caption");
    p.subtypelbl = r.text("subtype caption");
    for (const PanelTextField& f : kPanelTextFields) {
        p.*f.text = r.text(f.name);
    }
    for (const PanelCheckField& f : kPanelCheckFields) {
        p.*f.ticked = r.flag();
    }
}

} // namespace

std::vector<uint8_t> takeSnapshot(const Game& g, uint64_t passes, PixelCoding coding) {
    Writer w;
    for (const char c : kSaveFormat) {
        w.unsignedInt(static_cast<uint8_t>(c));
    }
    w.unsignedInt(0); // the name's end
    w.unsignedInt(kSaveVersion);
    w.unsignedInt(passes);
    // The level before the surface, which may be written against it.
    writeOwnLevel(w, g.ownLevel);
    writePlayfield(w, g.picground, coding, g.ownLevel);
    writeRocks(w, g.rocks);
    eachVehicleField(g.vehicle, [&](auto v) { w.integer(v); });
    eachKeyFlag(g.keys, [&](auto v) { w.integer(v); });
    writePanel(w, g.panel);
    w.unsignedInt(g.timer2.interval);
    w.flag(g.timer2.enabled);
    w.unsignedInt(g.timer2.since);
    w.unsignedInt(g.rng.state);
    w.unsignedInt(g.rng.inc);
    w.integer(g.passstart);
    w.integer(g.aimangle);
    w.real(g.pi);
    w.real(g.degtorad);
    eachGameFlag(g, [&](auto v) { w.integer(v); });
    w.unsignedInt(g.now);
    w.unsignedInt(g.beeps);
    w.flag(g.ended);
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
    // and a fresh surface each time would cost more than the decoding.
    thread_local std::unique_ptr<World> aside;
    thread_local std::vector<Colour> pixels;
    if (!aside) {
        aside = std::make_unique<World>();
    }
    World* w = aside.get();
    Game& g = w->game;
    w->passes = r.unsignedInt();
    g.ownLevel = readOwnLevel(r);
    readPlayfield(r, g.picground, pixels, g.ownLevel);
    g.picground.setBackdrop(backdropFor(g.ownLevel));
    readRocks(r, g.rocks);
    eachVehicleField(g.vehicle, ReadField{r});
    eachKeyFlag(g.keys, ReadField{r});
    readPanel(r, g.panel);
    g.timer2.interval = r.uint32("timer interval");
    g.timer2.enabled = r.flag();
    g.timer2.since = r.uint32("timer reading");
    g.rng.state = r.unsignedInt();
    g.rng.inc = r.unsignedInt();
    if ((g.rng.inc & 1) == 0) {
        Reader::fail("the save's generator is damaged");
    }
    g.passstart = r.int32();
    g.aimangle = r.int16();
    g.pi = r.real64(-kMaxAngleFactor, kMaxAngleFactor, "pi");
    g.degtorad = r.real64(-kMaxAngleFactor, kMaxAngleFactor, "degtorad");
    eachGameFlag(g, ReadField{r});
    g.now = r.uint32("clock");
    g.beeps = r.uint32("beep count");
    g.ended = r.flag();
    if (!r.done()) {
        Reader::fail("the save has bytes past its end");
    }
    g.sounds.clear(); // a world restored has made no sound yet
    std::swap(into, g);
    passes = w->passes;
}

} // namespace wh::session
