// Keeping the session's past inside its limits: undo steps by count and bytes, keyframes by how
// far back they reach and by bytes, the events before the oldest keyframe dropped with it.
#include "session/history.hpp"

#include "session/snapshot.hpp"

#include <algorithm>

namespace wh::session {

size_t History::undoBytes() const {
    size_t n = 0;
    for (const auto* steps : {&undo, &redo}) {
        const RememberedWorld* before = nullptr;
        for (const Step& s : *steps) {
            n += s.since.size() * sizeof(Recorded);
            if (s.world) {
                n += bytesBeyond(*s.world, before);
                before = s.world.get();
            }
        }
    }
    return n;
}

size_t History::rewindBytes() const {
    size_t n = events.size() * sizeof(Recorded);
    const RememberedWorld* before = nullptr;
    for (const Keyframe& k : keyframes) {
        n += bytesBeyond(*k.world, before);
        before = k.world.get();
    }
    // The passes kept while rewinding, each against the one before it; the first against the
    // keyframe it was rebuilt from, or the latest before it that is still kept.
    before = nullptr;
    for (const auto& [pass, k] : rebuilt) {
        if (before == nullptr) {
            for (auto it = keyframes.rbegin(); it != keyframes.rend(); ++it) {
                if (it->passes <= pass) {
                    before = it->world.get();
                    break;
                }
            }
        }
        n += bytesBeyond(*k.world, before);
        before = k.world.get();
    }
    return n;
}

void History::restartTimeline(WorldPtr world, uint64_t passes, Journal::Mark journal) {
    ++timeline;
    firstEvent = endEvent();
    events.clear();
    keyframes.clear();
    rebuilt.clear();
    keyframes.push_back(Keyframe{passes, firstEvent, std::move(world), std::move(journal)});
}

std::optional<std::vector<Recorded>> History::sinceLastStep(uint64_t passes) const {
    if (undo.empty()) {
        return std::nullopt;
    }
    const Step& last = undo.back();
    if (last.timeline != timeline || last.passes != passes ||
        last.outsideChanges != outsideChanges || last.event < firstEvent ||
        last.event > endEvent()) {
        return std::nullopt;
    }
    size_t inRow = 0;
    for (auto it = undo.rbegin(); it != undo.rend() && !it->world; ++it) {
        ++inRow;
    }
    if (inRow >= limits.rebuiltSteps) {
        return std::nullopt;
    }
    std::vector<Recorded> since;
    for (uint64_t e = last.event; e < endEvent(); ++e) {
        const Recorded& r = events[static_cast<size_t>(e - firstEvent)];
        if (r.kind == Recorded::Kind::work || r.kind == Recorded::Kind::tick) {
            return std::nullopt;
        }
        since.push_back(r);
    }
    return since;
}

void History::trimUndo() {
    // The oldest undoable steps go; one that a later step is rebuilt from stays as its world.
    size_t undoable = static_cast<size_t>(
        std::count_if(undo.begin(), undo.end(), [](const Step& s) { return s.undoable; }));
    for (size_t i = 0; undoable > limits.undoSteps && i < undo.size(); ++i) {
        if (undo[i].undoable) {
            undo[i].undoable = false;
            --undoable;
        }
    }
    // Everything before the world the oldest undoable step is made from goes.
    size_t first = 0;
    while (first < undo.size() && !undo[first].undoable) {
        ++first;
    }
    size_t base = first;
    while (base > 0 && base < undo.size() && !undo[base].world) {
        --base;
    }
    undo.erase(undo.begin(), undo.begin() + static_cast<std::ptrdiff_t>(base));
    while (redo.size() > limits.undoSteps) {
        redo.pop_front();
    }
    while (!undo.empty() && undoBytes() > limits.undoBytes) {
        // A step goes with the steps rebuilt from it.
        undo.pop_front();
        while (!undo.empty() && !undo.front().world) {
            undo.pop_front();
        }
    }
    while (!redo.empty() && undoBytes() > limits.undoBytes) {
        redo.pop_front();
    }
}

void History::trimRewind() {
    // The second keyframe still reaches as far back as asked: the first is no longer needed.
    auto dropFirst = [&] {
        keyframes.pop_front();
        const uint64_t keep = keyframes.front().event;
        while (firstEvent < keep && !events.empty()) {
            events.pop_front();
            ++firstEvent;
        }
    };
    while (keyframes.size() > 1 &&
           keyframes.back().passes - keyframes[1].passes >= limits.rewindPasses) {
        dropFirst();
    }
    if (rewindBytes() > limits.rewindBytes) {
        rebuilt.clear();
    }
    while (keyframes.size() > 1 && rewindBytes() > limits.rewindBytes) {
        dropFirst();
    }
}

void History::truncate(uint64_t event) {
    while (endEvent() > event && !events.empty()) {
        events.pop_back();
    }
    while (keyframes.size() > 1 && keyframes.back().event > event) {
        keyframes.pop_back();
    }
    std::erase_if(rebuilt, [&](const auto& entry) { return entry.second.event > event; });
}

} // namespace wh::session
