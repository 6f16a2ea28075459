// The state hash feeds every field in by value, one at a time, never raw struct bytes (padding
// has no defined contents). Each step is a bijection of the running value for a fixed input
// word, so changing any single word always changes the result.
#include "app/statehash.hpp"

#include "app/fields.hpp"

#include <string>
#include <type_traits>
#include <vector>

namespace wh {

namespace {

constexpr uint64_t kHashStart = 0xcbf29ce484222325ULL; // FNV-1a's 64-bit offset basis
constexpr uint64_t kHashMultiplier = 0x9e3779b97f4a7c15ULL;
constexpr uint64_t kFinalMultiplier = 0xff51afd7ed558ccdULL; // MurmurHash3's fmix64

// Walks the world's description (app/fields.hpp): a whole number as its 64-bit two's
// complement, a fraction as its bits, a text by its length and then its bytes.
class Hasher {
public:
    void word(uint64_t v) {
        h_ ^= v;
        h_ *= kHashMultiplier;
        h_ ^= h_ >> 32;
    }
    template <typename F> void integer(std::string_view, F&& field, const FieldRules&) {
        const auto v = valueOf(field);
        static_assert(std::is_integral_v<decltype(v)>);
        word(static_cast<uint64_t>(v));
    }
    void real(std::string_view, double v, const FieldRules&) { word(bitsOf<uint64_t>(v)); }
    void real(std::string_view, float v, const FieldRules&) { word(bitsOf<uint32_t>(v)); }
    void flag(std::string_view, bool v, const FieldRules&) { word(v ? 1 : 0); }
    void text(std::string_view, const std::string& s, const FieldRules&) { text(s); }
    void texts(std::string_view, const std::vector<std::string>& all, const FieldRules&) {
        word(all.size());
        for (const std::string& s : all) {
            text(s);
        }
    }
    void pixels(const Playfield& p) {
        // Two colour values per word; the level picture behind Cls is hashed on its own.
        const std::vector<Colour>& px = p.pixels();
        word(px.size());
        size_t i = 0;
        for (; i + 1 < px.size(); i += 2) {
            word(uint64_t{static_cast<uint32_t>(px[i])} |
                 (uint64_t{static_cast<uint32_t>(px[i + 1])} << 32));
        }
        if (i < px.size()) {
            word(static_cast<uint32_t>(px[i]));
        }
    }
    // The built-in picture is a constant of the program and adds nothing, so its games hash as
    // they always have; a picture of the player's own is part of the world.
    void ownLevel(const OwnLevelPtr& level) {
        if (!level) {
            return;
        }
        word(static_cast<uint64_t>(int64_t{level->width}));
        word(static_cast<uint64_t>(int64_t{level->height}));
        for (const Colour c : level->pixels) {
            word(static_cast<uint32_t>(c));
        }
    }
    uint64_t result() const {
        uint64_t h = h_;
        h ^= h >> 33;
        h *= kFinalMultiplier;
        h ^= h >> 33;
        return h;
    }

private:
    // The length first, so neighbouring texts cannot trade characters.
    void text(const std::string& s) {
        word(s.size());
        uint64_t packed = 0;
        int filled = 0;
        for (const char c : s) {
            packed |= uint64_t{static_cast<unsigned char>(c)} << (8 * filled);
            if (++filled == 8) {
                word(packed);
                packed = 0;
                filled = 0;
            }
        }
        if (filled != 0) {
            word(packed);
        }
    }

    uint64_t h_ = kHashStart;
};

} // namespace

uint64_t stateHash(const Game& g) {
    Hasher h;
    visitFields(h, g);
    return h.result();
}

} // namespace wh
