// Keeping the session's past inside its limits: undo steps by count and bytes, keyframes by how
// far back they reach and by bytes, the events before the oldest keyframe dropped with it.
#include "session/history.hpp"

namespace wh::session {

size_t History::undoBytes() const {
    size_t n = 0;
    for (const auto* steps : {&undo, &redo}) {
        for (const Step& s : *steps) {
            n += s.world.size();
        }
    }
    return n;
}

size_t History::rewindBytes() const {
    size_t n = events.size() * sizeof(Recorded);
    for (const Keyframe& k : keyframes) {
        n += k.world.size();
    }
    for (const auto& [pass, k] : rebuilt) {
        n += k.world.size();
    }
    return n;
}

void History::restartTimeline(std::vector<uint8_t> world, uint64_t passes) {
    ++timeline;
    firstEvent = endEvent();
    events.clear();
    keyframes.clear();
    rebuilt.clear();
    keyframes.push_back(Keyframe{passes, firstEvent, std::move(world)});
}

void History::trimUndo() {
    while (undo.size() > limits.undoSteps) {
        undo.pop_front();
    }
    while (redo.size() > limits.undoSteps) {
        redo.pop_front();
    }
    while (!undo.empty() && undoBytes() > limits.undoBytes) {
        undo.pop_front();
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
