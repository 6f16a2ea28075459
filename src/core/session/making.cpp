// The making's bytes: a header line naming the format and its version, a line each for how it
// began, its seed, the save it descends from, the length of the world it began from and of its
// lines, then those bytes. Text, so a curious player can read the lines in any viewer's chunk list.
#include "session/making.hpp"

#include "app/statehash.hpp"
#include "session/contenthash.hpp"
#include "session/numbers.hpp"
#include "session/player.hpp"
#include "session/snapshot.hpp"

#include <array>
#include <memory>

namespace wh::session {

namespace {

// Bounds how far line() looks for a line break, so a damaged making with no break is refused
// within about this many bytes instead of being scanned to its end.
constexpr size_t kMaxFieldLine = 128; // a field line: a word and a number or a hash
// encodeMaking picks the word by the Began value as an index, and readMaking turns the word's
// index back into a Began. The order here must therefore match the enum's, or a making reads back
// as another beginning.
constexpr std::array<std::string_view, 4> kBeganWords = {"new-game", "picture", "opened", "afresh"};

// Writes "NAME VALUE" and a break, the form FieldReader::value reads back. A value holding a line
// break would split the field.
void field(std::string& out, std::string_view name, std::string_view value) {
    out.append(name).append(" ").append(value).append("\n");
}

// Reads the fields in order, each a line of "NAME VALUE".
class FieldReader {
public:
    // Holds only a view of the caller's bytes, which must outlive the reader. Reading starts at
    // the first byte, and each call moves at_ forward.
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Returns the text up to the next break and moves past the break. The view points into the
    // caller's bytes.
    std::string_view line() {
        size_t end = at_;
        while (end < bytes_.size() && end - at_ <= kMaxFieldLine && bytes_[end] != '\n') {
            ++end;
        }
        // Either the bytes ran out before a break, or the scan stopped at the length cap on a byte
        // that is not a break. Both count as damage.
        if (end >= bytes_.size() || bytes_[end] != '\n') {
            throw MakingError("the making is cut short or damaged");
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data()) + at_, end - at_);
        at_ = end + 1;
        return text;
    }
    // The line must be the name, one space, and a value of at least one byte. For the name "seed",
    // "seed 7" gives "7", while "seedx 7" and "seed " throw.
    std::string_view value(std::string_view name) {
        const std::string_view text = line();
        if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') {
            throw MakingError("the making is damaged: " + std::string(name) + " is missing");
        }
        return text.substr(name.size() + 1);
    }
    // Plain decimal digits with no sign or spaces, read into a value no larger than `most`. The
    // 20-digit limit is the length of the largest uint64_t.
    uint64_t number(std::string_view name, uint64_t most) {
        const std::string_view text = value(name);
        uint64_t v = 0;
        if (text.empty() || text.size() > 20) {
            throw MakingError("the making is damaged: " + std::string(name) + " is not a number");
        }
        for (const char c : text) {
            // The digit test comes first, so c - '0' is 0 to 9 when it is used. The bound keeps v
            // * 10 + digit within `most`: with most 1000, "1000" passes (100 <= 1000 / 10), but
            // "1001" fails on its last digit (100 > 999 / 10).
            if (c < '0' || c > '9' || v > (most - static_cast<uint64_t>(c - '0')) / 10) {
                throw MakingError("the making is damaged: " + std::string(name) +
                                  " is not a number up to " + std::to_string(most));
            }
            v = v * 10 + static_cast<uint64_t>(c - '0');
        }
        return v;
    }
    std::span<const uint8_t> take(size_t n) {
        // Compares n with what remains rather than at_ + n with the size, so a huge length read
        // from the file cannot wrap the sum.
        if (n > bytes_.size() - at_) {
            throw MakingError("the making is cut short");
        }
        const std::span<const uint8_t> part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }
    // Used once every field and both byte runs are taken, to refuse bytes left over.
    bool done() const { return at_ == bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

} // namespace

std::vector<uint8_t> encodeMaking(const Making& making) {
    const Origin& o = making.origin;
    // A new game carries no world even when one is set, and a missing world counts as zero bytes.
    const size_t worldBytes = o.began == Began::newGame || !o.world ? 0 : o.world->size();
    // These are the same caps readMaking passes to number(), so any making written here reads
    // back. The empty result tells the caller the making is too large to carry.
    if (making.lines.size() > kMaxMakingLines || worldBytes > kMaxSnapshotBytes) {
        return {};
    }
    std::string head;
    field(head, kMakingFormat, std::to_string(kMakingVersion));
    field(head, "began", kBeganWords[static_cast<size_t>(o.began)]);
    field(head, "seed", std::to_string(o.seed));
    // "-" stands for no parent, because value() refuses an empty value.
    field(head, "parent", o.parent.empty() ? "-" : o.parent);
    field(head, "world", std::to_string(worldBytes));
    // The field order here is the order readMaking reads them in, and the world bytes come before
    // the lines.
    field(head, "lines", std::to_string(making.lines.size()));
    std::vector<uint8_t> out;
    out.reserve(head.size() + worldBytes + making.lines.size());
    out.insert(out.end(), head.begin(), head.end());
    if (worldBytes > 0) {
        out.insert(out.end(), o.world->begin(), o.world->end());
    }
    out.insert(out.end(), making.lines.begin(), making.lines.end());
    return out;
}

Making readMaking(std::span<const uint8_t> bytes) {
    FieldReader r(bytes);
    // The version is read with no cap of its own. Zero and anything above kMakingVersion are
    // refused next.
    const uint64_t version = r.number(kMakingFormat, UINT64_MAX);
    if (version == 0 || version > kMakingVersion) {
        throw MakingError("its making was written by a newer Wreckhaul (making version " +
                          std::to_string(version) + ", this one reads up to " +
                          std::to_string(kMakingVersion) + ")");
    }
    Making m;
    const std::string_view began = r.value("began");
    size_t kind = 0;
    while (kind < kBeganWords.size() && kBeganWords[kind] != began) {
        ++kind;
    }
    if (kind == kBeganWords.size()) {
        throw MakingError("the making is damaged: it began in no way this game knows");
    }
    m.origin.began = static_cast<Began>(kind);
    m.origin.seed = r.number("seed", UINT64_MAX);
    // "-" leaves the parent empty. Any other value must pass isContentHash before it is kept.
    if (const std::string_view parent = r.value("parent"); parent != "-") {
        if (!isContentHash(parent)) {
            throw MakingError("the making is damaged: the save it names is no content hash");
        }
        m.origin.parent = std::string(parent);
    }
    // Each length is capped as it is read, so the casts to size_t below hold values no larger than
    // those caps.
    const uint64_t worldBytes = r.number("world", kMaxSnapshotBytes);
    const uint64_t lineBytes = r.number("lines", kMaxMakingLines);
    // The world length is zero exactly when the making began as a new game, matching what
    // encodeMaking writes.
    if ((worldBytes == 0) != (m.origin.began == Began::newGame)) {
        throw MakingError(m.origin.began == Began::newGame
                              ? "the making is damaged: a new game's making holds no world"
                              : "the making is damaged: the world it began from is missing");
    }
    const std::span<const uint8_t> world = r.take(static_cast<size_t>(worldBytes));
    const std::span<const uint8_t> lines = r.take(static_cast<size_t>(lineBytes));
    // The two lengths must account for every byte after the fields.
    if (!r.done()) {
        throw MakingError("the making is damaged: bytes follow its lines");
    }
    if (worldBytes > 0) {
        // The world is copied out of the span so the Making does not point into the caller's
        // bytes.
        m.origin.world = std::make_shared<const std::vector<uint8_t>>(world.begin(), world.end());
    }
    m.lines.assign(lines.begin(), lines.end());
    return m;
}

// For example, seed 7 with parent "abc" gives "a new game from seed 7, from the save abc".
std::string beginningText(const Origin& origin) {
    std::string text;
    switch (origin.began) {
    case Began::newGame:
        text = "a new game from seed " + std::to_string(origin.seed);
        break;
    case Began::picture:
        text = "a new game on a picture";
        break;
    case Began::opened:
        text = "a save opened";
        break;
    case Began::afresh:
        text = "the world as it stood when it began afresh";
        break;
    }
    if (!origin.parent.empty()) {
        text += ", from the save " + origin.parent;
    }
    return text;
}

Proof proveMaking(const Making& making, uint64_t savedHash, uint64_t savedPasses,
                  const ProofLimits& limits) {
    Proof proof;
    // The world counts against the same limit as the lines.
    const size_t bytes =
        making.lines.size() + (making.origin.world ? making.origin.world->size() : 0);
    // The size, the read and the passes asked for are all checked before anything plays. Each
    // early return leaves the verdict refused and the passes at zero.
    if (bytes > limits.bytes) {
        proof.reason = "its making holds " + std::to_string(bytes) + " bytes, more than the " +
                       std::to_string(limits.bytes) + " allowed";
        return proof;
    }
    std::string error;
    std::optional<Player> player = Player::read(making, "its making", error);
    if (!player) {
        proof.reason = error;
        return proof;
    }
    if (player->passesAsked() > limits.passes) {
        proof.reason = "its making asks for " + std::to_string(player->passesAsked()) +
                       " passes, more than the " + std::to_string(limits.passes) + " allowed";
        return proof;
    }
    auto game = std::make_unique<Game>();
    Session session(*game);
    // `first` is read after begin, so a making that starts from a saved world counts only the
    // passes it plays itself.
    Player::Step step = player->begin(session);
    const uint64_t first = session.passes(); // where the world it began from stood
    // After begin, work and tick alternate while each returns pass. The short-circuit keeps work
    // from running when begin already returned something else, and any step other than pass ends
    // the loop.
    while (step == Player::Step::pass && (step = player->work(session)) == Player::Step::pass) {
        step = player->tick(session);
    }
    proof.passes = session.passes() - first;
    // A failed check stops the play. leftAt and the reason come from the player.
    if (step == Player::Step::diverged) {
        proof.verdict = Proof::Verdict::left;
        proof.leftAt = player->leftAt();
        proof.reason = player->error();
        return proof;
    }
    // Both the pass count and the state hash must match. A making that plays through to the right
    // hash at another pass is still elsewhere.
    if (session.passes() != savedPasses || stateHash(*game) != savedHash) {
        proof.verdict = Proof::Verdict::elsewhere;
        proof.reason = "its making leads to another world than the one saved (pass " +
                       std::to_string(session.passes()) + ", the save's is " +
                       std::to_string(savedPasses) + ")";
        return proof;
    }
    proof.verdict = Proof::Verdict::leads;
    return proof;
}

} // namespace wh::session
