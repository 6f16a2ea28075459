// The session's time machine: snapshots of its world, undo and redo, and rewinding by running
// the remembered past again from the keyframe before it, so every rewound pass is exact.
#include "session/session.hpp"

#include "app/statehash.hpp"
#include "session/lines.hpp"
#include "session/snapshot.hpp"
#include "tools/keyboard.hpp"

#include <algorithm>

namespace wh::session {

namespace {

// Whether an input begins something the player does (an undo step) or carries one on.
struct Begins {
    const std::optional<Input>& last;
    bool operator()(const Character& c) const { return isCommandCharacter(c.code); }
    bool operator()(const PlayfieldPress&) const { return true; }
    bool operator()(const WindowMouse& m) const { return m.phase == MousePhase::down; }
    bool operator()(const BrushStroke& b) const {
        const BrushStroke* before = last ? std::get_if<BrushStroke>(&*last) : nullptr;
        return before == nullptr || before->button != b.button || before->x2 != b.x1 ||
               before->y2 != b.y1;
    }
    bool operator()(const auto&) const { return false; }
};

} // namespace

std::vector<uint8_t> Session::snapshot() const {
    return takeSnapshot(*g_, passes_);
}

WorldPtr Session::remembered() const {
    return std::make_shared<const RememberedWorld>(rememberWorld(*g_, passes_));
}

void Session::restore(std::span<const uint8_t> snapshot, bool undoable, Origin from) {
    settleOutsideChange();
    std::optional<Step> left;
    if (undoable && history_) {
        left = worldStep();
    }
    restoreSnapshot(snapshot, *g_, passes_);
    lastInput_.reset();
    if (journal_) {
        if (!from.world || from.world->empty()) {
            from.world =
                std::make_shared<const std::vector<uint8_t>>(snapshot.begin(), snapshot.end());
        }
        journal_->begin(std::move(from));
    }
    if (history_) {
        if (left) {
            history_->undo.push_back(std::move(*left));
            history_->redo.clear();
            history_->trimUndo();
        }
        restartTimeline();
    }
}

void Session::keepHistory(const HistoryLimits& limits) {
    history_ = std::make_unique<History>();
    history_->limits = limits;
    journal_ = std::make_unique<Journal>();
    journalAfresh(); // a world already under way is made from here on
    restartTimeline();
}

void Session::restartTimeline() {
    outsideChanged_ = false; // the keyframe it starts with holds the change
    history_->restartTimeline(remembered(), passes_, journal_->mark());
}

void Session::journalAfresh() {
    journal_->begin(
        worldOrigin(Began::afresh, takeSnapshot(*g_, passes_), journal_->origin().parent));
}

bool Session::continueMaking(const Making& making) {
    if (!journal_) {
        return false;
    }
    // The making's last line is the check of the world it leads to.
    const std::string_view lines = making.lines;
    const size_t end = lines.size() > 0 && lines.back() == '\n' ? lines.size() - 1 : lines.size();
    const size_t start = lines.rfind('\n', end == 0 ? 0 : end - 1);
    const std::string_view last =
        lines.substr(start == std::string_view::npos ? 0 : start + 1,
                     end - (start == std::string_view::npos ? 0 : start + 1));
    std::optional<Line> line;
    try {
        line = readLine(last);
    } catch (const LineError&) {
        return false;
    }
    const auto* check = line ? std::get_if<CheckLine>(&*line) : nullptr;
    if (check == nullptr || check->pass != passes_ || check->hash != stateHash(*g_)) {
        return false;
    }
    journal_->adopt(making);
    if (history_ && history_->keyframes.size() == 1 && history_->events.empty()) {
        history_->keyframes.front().journal = journal_->mark();
    }
    return true;
}

std::optional<Journal::Mark> Session::journalMark() const {
    if (!journal_) {
        return std::nullopt;
    }
    return journal_->mark();
}

void Session::restore(std::span<const uint8_t> snapshot, const Journal::Mark& making) {
    restore(snapshot);
    if (journal_) {
        journal_->returnTo(making);
        history_->keyframes.front().journal = journal_->mark();
    }
}

std::optional<Making> Session::making() const {
    if (!journal_) {
        return std::nullopt;
    }
    return journal_->making(passes_, *g_);
}

Step Session::worldStep() const {
    const History& h = *history_;
    Step step;
    step.world = remembered();
    step.passes = passes_;
    step.event = h.endEvent();
    step.timeline = h.timeline;
    step.outsideChanges = h.outsideChanges;
    step.journal = journal_->mark();
    return step;
}

void Session::markUndo() {
    if (!history_) {
        return;
    }
    settleOutsideChange();
    History& h = *history_;
    // A step in the same pass as the one before, with nothing worked since, is kept as what was
    // done since: a script's thousand clicks in a pass cost no thousand worlds.
    if (std::optional<std::vector<Recorded>> since = h.sinceLastStep(passes_)) {
        Step step;
        step.passes = passes_;
        step.event = h.endEvent();
        step.timeline = h.timeline;
        step.since = std::move(*since);
        step.outsideChanges = h.outsideChanges;
        step.journal = journal_->mark();
        h.undo.push_back(std::move(step));
    } else {
        h.undo.push_back(worldStep());
    }
    h.redo.clear();
    h.trimUndo();
}

void Session::changedOutside() {
    if (history_) {
        ++history_->outsideChanges;
        outsideChanged_ = true;
    }
}

void Session::playOn() {
    if (g_->ended) {
        g_->ended = false;
        changedOutside();
    }
}

void Session::settleOutsideChange() {
    if (!outsideChanged_ || !history_ || rerunning_) {
        return;
    }
    outsideChanged_ = false;
    // What came before can no longer make this world: its making starts here.
    journalAfresh();
    // From here on the past is rebuilt from the world as changed.
    History& h = *history_;
    h.keyframes.push_back(Keyframe{passes_, h.endEvent(), remembered(), journal_->mark()});
    h.trimRewind();
}

void Session::restoreStep(const Step& step) {
    uint64_t passes = 0;
    recallWorld(*step.world, *g_, passes);
    passes_ = passes;
    lastInput_.reset();
}

void Session::rebuildStep(const Step& step) {
    History& h = *history_;
    size_t base = h.undo.size();
    while (base > 0 && !h.undo[base - 1].world) {
        --base;
    }
    restoreStep(h.undo[base - 1]);
    rerunning_ = true;
    auto again = [&](const std::vector<Recorded>& since) {
        for (const Recorded& r : since) {
            if (r.kind == Recorded::Kind::clock) {
                readClock(r.ms);
            } else {
                deliver(r.input);
            }
        }
    };
    for (size_t i = base; i < h.undo.size(); ++i) {
        again(h.undo[i].since);
    }
    again(step.since);
    rerunning_ = false;
    lastInput_.reset();
    g_->sounds.clear(); // heard the first time round
}

bool Session::undo() {
    if (!history_ || history_->undo.empty() || !history_->undo.back().undoable) {
        return false;
    }
    settleOutsideChange();
    History& h = *history_;
    // A step without a world is made from the nearest step before it that has one.
    if (!h.undo.back().world && std::none_of(h.undo.begin(), h.undo.end(),
                                             [](const Step& s) { return s.world != nullptr; })) {
        h.undo.clear();
        return false;
    }
    Step now = worldStep();
    const Step back = std::move(h.undo.back());
    h.undo.pop_back();
    if (!back.world) {
        rebuildStep(back);
    } else {
        restoreStep(back);
    }
    journal_->returnTo(back.journal);
    // Taken on this timeline and still within its reach: the past stays rewindable up to it.
    if (back.timeline == h.timeline && back.event >= h.keyframes.front().event &&
        back.event <= h.endEvent()) {
        h.truncate(back.event);
    } else {
        restartTimeline();
    }
    h.redo.push_back(std::move(now));
    h.trimUndo();
    return true;
}

bool Session::redo() {
    if (!history_ || history_->redo.empty()) {
        return false;
    }
    settleOutsideChange();
    History& h = *history_;
    Step now = worldStep();
    const Step forward = std::move(h.redo.back());
    h.redo.pop_back();
    restoreStep(forward);
    journal_->returnTo(forward.journal);
    restartTimeline();
    h.undo.push_back(std::move(now));
    h.trimUndo();
    return true;
}

uint64_t Session::rewindLimit() const {
    return history_ ? history_->keyframes.front().passes : passes_;
}

bool Session::rewindTo(uint64_t pass) {
    if (!history_ || pass < rewindLimit() || pass > passes_) {
        return false;
    }
    settleOutsideChange();
    History& h = *history_;
    uint64_t cut = 0; // the first event of the dropped future
    if (const auto it = h.rebuilt.find(pass); it != h.rebuilt.end()) {
        recallWorld(*it->second.world, *g_, passes_);
        journal_->returnTo(it->second.journal);
        cut = it->second.event;
    } else {
        // The keyframe at or before the pass, then everything done since, up to that pass's end.
        size_t k = h.keyframes.size() - 1;
        while (h.keyframes[k].passes > pass) {
            --k;
        }
        const Keyframe& key = h.keyframes[k];
        recallWorld(*key.world, *g_, passes_);
        journal_->returnTo(key.journal);
        h.rebuilt.clear();
        rerunning_ = true;
        rejournal_ = true; // the journal's lines are written again with the world
        cut = key.event;
        bool closed = true; // the pass worked last has had its tick
        for (; passes_ != pass || !closed; ++cut) {
            if (cut == h.endEvent()) {
                break; // the pass asked for is the one going on
            }
            const Recorded& r = h.events[static_cast<size_t>(cut - h.firstEvent)];
            if (r.kind == Recorded::Kind::work && passes_ == pass) {
                break; // the pass asked for ended without its tick: the next one begins here
            }
            switch (r.kind) {
            case Recorded::Kind::clock:
                readClock(r.ms);
                break;
            case Recorded::Kind::work:
                work();
                closed = false;
                break;
            case Recorded::Kind::tick:
                tick();
                // Each pass on the way is kept, so the frames before this one come quickly.
                if (!closed && passes_ != pass) {
                    h.rebuilt.emplace(passes_,
                                      Keyframe{passes_, cut + 1, remembered(), journal_->mark()});
                }
                closed = true;
                break;
            case Recorded::Kind::input:
                deliver(r.input);
                break;
            }
        }
        rerunning_ = false;
        rejournal_ = false;
        g_->sounds.clear(); // heard the first time round
    }
    lastInput_.reset();
    h.truncate(cut);
    // Steps taken in the dropped future go with it.
    while (!h.undo.empty() && h.undo.back().timeline == h.timeline && h.undo.back().event > cut) {
        h.undo.pop_back();
    }
    h.redo.clear();
    h.trimRewind();
    return true;
}

void Session::remember(Recorded r) {
    if (history_ && !rerunning_) {
        history_->events.push_back(std::move(r));
    }
}

void Session::keyframeIfDue() {
    if (!history_ || rerunning_) {
        return;
    }
    History& h = *history_;
    if (passes_ - h.keyframes.back().passes >= h.limits.keyframeEvery) {
        h.keyframes.push_back(Keyframe{passes_, h.endEvent(), remembered(), journal_->mark()});
        h.trimRewind();
    }
}

bool Session::beginsStep(const Input& input) const {
    return std::visit(Begins{lastInput_}, input);
}

} // namespace wh::session
