// The window at a replay's end: the card's keys (the actions' table's card rows) and a press on
// one of its buttons choose; the window's own keys still work, and nothing reaches the world,
// which waits on the card. The choices themselves are the driver's.
#include "front/keymap.hpp"
#include "front/shell.hpp"

namespace wh::front {

bool Shell::handleEndCard(const SDL_Event& e) {
    using frontkit::Action;
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        const uint16_t mod = e.key.keysym.mod;
        const frontkit::ActionRow* row =
            frontkit::actionFor(frontkit::FrontEnd::window, keyName(e.key.keysym.sym),
                                (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, true);
        if (row != nullptr && row->endCard) {
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                cardKeyTyped_ = true;
                doAction(row->action);
            }
            return true;
        }
        return !replayLetsThrough(e); // F1, F2, F11, F12 and the like work as in a replay
    }
    if (isMouseEvent(e) || e.type == SDL_MOUSEWHEEL) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && endCard_ &&
            !overlays_.helpShown()) {
            const Action chosen = frontkit::endCardChoiceAt(
                *endCard_, static_cast<float>(e.button.x) * screen_->outputPerWindowX(),
                static_cast<float>(e.button.y) * screen_->outputPerWindowY());
            if (chosen != Action::none) {
                doAction(chosen);
                return true;
            }
        }
        if (!paletteTakes(e) && e.type == SDL_MOUSEBUTTONDOWN && overlays_.helpShown()) {
            overlays_.closeHelp(); // the help covers the card: a press only closes it
        }
        return true;
    }
    return !replayLetsThrough(e);
}

} // namespace wh::front
