// The journal's lines are a chain of stretches, each written after a given length of the one
// before it. Lines are only ever added at the end of the stretch being written, so a mark (a
// stretch and its length then) stays true while the journal goes on; going back to a mark and
// writing again starts a new stretch after it, leaving the future others may return to whole.
#include "session/journal.hpp"

#include <utility>

namespace wh::session {

namespace {

// A stretch is closed past this size, so a new one begun after a mark copies nothing.
constexpr size_t kStretchBytes = size_t{64} << 10;
// Past this many stretches back, a new one starts as one copy of all the lines: reading and
// releasing a chain stays short.
constexpr size_t kMaxChain = 2048;

} // namespace

Origin newGameOrigin(uint64_t seed) {
    Origin o;
    o.seed = seed;
    return o;
}

Origin worldOrigin(Began began, std::vector<uint8_t> world, std::string parent,
                   std::shared_ptr<const Making> before) {
    Origin o;
    o.began = began;
    o.world = std::make_shared<const std::vector<uint8_t>>(std::move(world));
    o.parent = std::move(parent);
    o.before = std::move(before);
    return o;
}

Making chained(const Making& before, const Making& after) {
    Making m{before.origin, before.lines};
    // The second's own header goes: the lines go on as one recording.
    const std::string head = recordingHead();
    const size_t from = after.lines.starts_with(head) ? head.size() : 0;
    m.lines.append(after.lines, from);
    return m;
}

struct Journal::Node {
    std::shared_ptr<Node> before;
    size_t beforeBytes = 0; // of the stretch before, the bytes this one follows
    size_t chain = 0;       // stretches before this one
    std::string lines;
};

Journal::Journal() {
    begin(newGameOrigin(0));
}
Journal::~Journal() = default;
Journal::Journal(Journal&&) noexcept = default;
Journal& Journal::operator=(Journal&&) noexcept = default;

std::string Journal::linesOf(const std::shared_ptr<Node>& node, size_t nodeBytes) {
    std::vector<std::pair<const Node*, size_t>> stretches;
    size_t total = 0;
    for (const Node* n = node.get(); n != nullptr; n = n->before.get()) {
        stretches.emplace_back(n, nodeBytes);
        total += nodeBytes;
        nodeBytes = n->beforeBytes;
    }
    std::string out;
    out.reserve(total);
    for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
        out.append(it->first->lines, 0, it->second);
    }
    return out;
}

void Journal::append(const std::string& lines) {
    if (lines.empty()) {
        return;
    }
    // Writing after a mark that others' futures follow, or past a stretch's size: a new stretch.
    if (!head_ || head_->lines.size() != headBytes_ || headBytes_ >= kStretchBytes) {
        auto next = std::make_shared<Node>();
        if (head_ && head_->chain + 1 >= kMaxChain) {
            next->lines = linesOf(head_, headBytes_);
        } else if (head_) {
            next->before = head_;
            next->beforeBytes = headBytes_;
            next->chain = head_->chain + 1;
        }
        headBytes_ = next->lines.size();
        head_ = std::move(next);
    }
    head_->lines += lines;
    headBytes_ += lines.size();
    bytes_ += lines.size();
}

void Journal::begin(Origin origin) {
    origin_ = std::make_shared<const Origin>(std::move(origin));
    head_.reset();
    headBytes_ = 0;
    bytes_ = 0;
    writer_ = LineWriter{};
    scratch_ = recordingHead();
    if (origin_->began == Began::newGame) {
        writer_.started(origin_->seed, scratch_);
    }
    append(scratch_);
}

void Journal::adopt(const Making& making) {
    origin_ = std::make_shared<const Origin>(making.origin);
    head_.reset();
    headBytes_ = 0;
    bytes_ = 0;
    writer_ = LineWriter{};
    append(making.lines);
}

void Journal::clockRead(uint32_t ms) {
    scratch_.clear();
    writer_.clockRead(ms, scratch_);
    append(scratch_);
}

void Journal::worked() {
    writer_.worked();
}

void Journal::delivered(const Input& input) {
    scratch_.clear();
    writer_.delivered(input, scratch_);
    append(scratch_);
}

void Journal::ticked(uint64_t passes, const Game& g) {
    scratch_.clear();
    writer_.ticked(passes, g, scratch_);
    append(scratch_);
}

Journal::Mark Journal::mark() const {
    return Mark{origin_, head_, headBytes_, bytes_, writer_.pending()};
}

void Journal::returnTo(const Mark& m) {
    origin_ = m.origin;
    head_ = m.node;
    headBytes_ = m.nodeBytes;
    bytes_ = m.bytes;
    writer_.setPending(m.pending);
}

Making Journal::making(uint64_t passes, const Game& g) const {
    return Making{*origin_, linesOf(head_, headBytes_) + writer_.closing(passes, g)};
}

} // namespace wh::session
