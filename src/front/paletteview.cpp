// The palette's strip or drawer (see paletteview.hpp): which mouse events are its own, the
// drawer's slide, and the entries drawn with their pictures, each chosen through the driver.
#include "front/paletteview.hpp"

#include "frontkit/palette.hpp"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

namespace wh::front {

namespace {

using frontkit::PaletteEntry;

// Window pixels, times the screen's unit.
constexpr float kPicture = 2 * frontkit::kPaletteIconPixels; // each picture at twice its size
// Both pads scale with the unit, like the picture.
constexpr float kRowPad = 2;                                 // above and below a picture
constexpr float kNameGap = 8;                                // between a picture and its name
constexpr float kTabIcon = frontkit::kPaletteIconPixels;     // the tab's pictures, as drawn
// Each draw moves the slide by elapsed ms / kSlideMs: a 16 ms frame moves it 16/120 ≈ 0.13 of the
// way, about eight frames end to end.
constexpr uint32_t kSlideMs = 120;                           // the drawer's way out or in
// draw keeps asking for frames while this count runs down after the thing under the pointer
// changes.
constexpr int kSettleFrames = 2; // frames drawn after the pointer comes over something new

// The palette's colours: the bars' grey-blue, so the strip belongs to the window and not to the
// game, and a chosen entry in a clear blue.
const ImVec4 kBackground(30 / 255.f, 34 / 255.f, 46 / 255.f, 1);
// Also the colour of the tab's arrow.
const ImVec4 kText(222 / 255.f, 226 / 255.f, 236 / 255.f, 1);
const ImVec4 kHeading(150 / 255.f, 176 / 255.f, 230 / 255.f, 1);
constexpr ImU32 kChosen = IM_COL32(52, 88, 168, 255);
constexpr ImU32 kChosenEdge = IM_COL32(150, 190, 255, 255);
// Behind an entry under the pointer, except during a replay.
constexpr ImU32 kHovered = IM_COL32(58, 64, 84, 255);
// The tab's face when the pointer is not on it; the hovered face is a brighter colour given
// inline.
constexpr ImU32 kTabFace = IM_COL32(52, 58, 78, 235);
constexpr ImU32 kTabEdge = IM_COL32(120, 132, 166, 255);

// Edges on the right and bottom are outside: {x 10, w 5} holds x 10 to 14. An empty rectangle
// holds nothing, so a zero tab is never hit.
bool contains(const ViewRect& r, int x, int y) {
    return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// ImGui's MouseDown slots in order: 0 left, 1 right, 2 middle. Other buttons give -1 and never
// reach ImGui.
int buttonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Works on whichever context is current; the constructor calls it while the palette's own context
// is set. It starts from ImGui's dark style and overrides the look to match the bars.
void stylePalette() {
    ImGuiStyle& s = ImGui::GetStyle();
    ImGui::StyleColorsDark(&s);
    s.WindowRounding = 0;
    s.WindowBorderSize = 0;
    s.ChildBorderSize = 0;
    s.WindowPadding = ImVec2(8, 8);
    s.ItemSpacing = ImVec2(4, 2);
    s.ScrollbarSize = 12;
    s.ScrollbarRounding = 2;
    s.DisabledAlpha = 0.45f;
    s.Colors[ImGuiCol_WindowBg] = kBackground;
    s.Colors[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    s.Colors[ImGuiCol_Text] = kText;
    s.Colors[ImGuiCol_Separator] = ImVec4(74 / 255.f, 82 / 255.f, 106 / 255.f, 1);
    s.Colors[ImGuiCol_ScrollbarBg] = kBackground;
    s.Colors[ImGuiCol_PopupBg] = ImVec4(16 / 255.f, 18 / 255.f, 26 / 255.f, 0.96f);
}

} // namespace

// The palette gets a context of its own, and the one current before is put back once the backend
// and style are set up. This leaves other ImGui users, such as the overlay painter's context,
// untouched.
PaletteView::PaletteView(SDL_Renderer* renderer) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing is saved
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDLRenderer_Init(renderer);
    stylePalette();
    ImGui::SetCurrentContext(previous);

    // Colour values are r + 256 g + 65536 b: SDL's XBGR8888 words, as the view's own texture.
    const std::vector<frontkit::PaletteIcon> pictures = frontkit::paletteIcons();
    // All pictures go in one texture, one icon wide and stacked top to bottom in entry order.
    // Picture k spans v = k/n to (k+1)/n: with 10 icons, entry 3 uses 0.3 to 0.4.
    iconCount_ = static_cast<int>(pictures.size());
    std::vector<Colour> pixels;
    pixels.reserve(pictures.size() * frontkit::kPaletteIconPixels * frontkit::kPaletteIconPixels);
    for (const frontkit::PaletteIcon& p : pictures) {
        pixels.insert(pixels.end(), p.begin(), p.end());
    }
    // When the texture cannot be made, icons_ stays null; drawTab and drawEntries check it and
    // draw names without pictures.
    icons_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STATIC,
                          frontkit::kPaletteIconPixels, frontkit::kPaletteIconPixels * iconCount_);
    if (icons_ != nullptr) {
        // Row pitch in bytes: one icon's width of Colour words.
        SDL_UpdateTexture(icons_, nullptr, pixels.data(),
                          frontkit::kPaletteIconPixels * static_cast<int>(sizeof(Colour)));
        SDL_SetTextureScaleMode(icons_, SDL_ScaleModeNearest); // every game pixel a square
    }
    // One slot per entry. Each slot stays empty until a draw finds that entry's row fully in view
    // with the palette settled.
    entryPlaces_.assign(frontkit::paletteEntries().size(), std::nullopt);
}

PaletteView::~PaletteView() {
    if (icons_ != nullptr) {
        SDL_DestroyTexture(icons_);
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(context_);
    // If this context was current before, nothing is made current, since the old pointer is gone.
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

ViewRect PaletteView::shownArea(const WindowLayout& layout) const {
    ViewRect area = layout.palette;
    if (!layout.docked) {
        // A drawer slides in from the left: width 200 at shown_ 0.25 moves the area 150 pixels
        // left. At 0 it sits wholly off the window and only the tab remains.
        area.x -= static_cast<int>(std::lround((1 - shown_) * static_cast<float>(area.w)));
    }
    return area;
}

bool PaletteView::over(const WindowLayout& layout, int x, int y) const {
    if (layout.docked) {
        return contains(layout.palette, x, y);
    }
    const ViewRect area = shownArea(layout);
    // The tab hangs on the drawer's right edge, so it is reachable even when the drawer is shut.
    // The drawer's own area counts only while some of it is out.
    return (shown_ > 0 && contains(area, x, y)) ||
           contains(drawerTab(layout, area.x + area.w), x, y);
}

// Returns true when the event belongs to the palette and should not reach the world. perWindowX
// and perWindowY turn event coordinates into layout pixels. `covered` means something is drawn
// over the palette, so its clicks are not taken.
bool PaletteView::takeMouse(const SDL_Event& e, const WindowLayout& layout, float perWindowX,
                            float perWindowY, bool covered) {
    if (e.type == SDL_MOUSEWHEEL) {
        // The wheel carries no position, so it goes by the last pointer place. A drag that started
        // in the world keeps the wheel too.
        if (owner_ == Owner::world || !pointerValid_ ||
            !over(layout, static_cast<int>(pointerX_), static_cast<int>(pointerY_))) {
            return false;
        }
        // Collected until the next draw hands it to ImGui. The fine value is used when the device
        // gives one, else the whole notches.
        wheel_ += e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        return true;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointerValid_ = false; // gone from the window: nothing under it, no tooltip
        overNow_ = false;
        return false;
    }
    const bool motion = e.type == SDL_MOUSEMOTION;
    if (!motion && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) {
        return false;
    }
    const float x = static_cast<float>(motion ? e.motion.x : e.button.x) * perWindowX;
    const float y = static_cast<float>(motion ? e.motion.y : e.button.y) * perWindowY;
    const bool isOver =
        over(layout, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    // Motion changes no button bits.
    const uint32_t bit = motion ? 0 : SDL_BUTTON(e.button.button);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (buttons_ == 0) {
            // Only the first press decides the owner: with the left button held after pressing on
            // the view, a right press over the palette still goes to the world.
            owner_ = isOver ? Owner::palette : Owner::world; // a press decides until all are up
        }
        buttons_ |= bit;
    }
    // Worked out before the release clears its bit, so the release that ends a palette drag is
    // still the palette's.
    const bool mine = owner_ == Owner::palette || (owner_ == Owner::none && isOver);
    if (e.type == SDL_MOUSEBUTTONUP) {
        buttons_ &= ~bit;
    }
    // A drag from the view passes over the palette unseen by it.
    pointerValid_ = owner_ != Owner::world && !covered;
    pointerX_ = x;
    pointerY_ = y;
    overNow_ = isOver && owner_ != Owner::world;
    if (mine && !motion && !covered) {
        if (const int k = buttonIndex(e.button.button); k >= 0) {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A press is latched until draw reads it, so a click pressed and released between two
            // frames still reaches ImGui as down for one frame.
            pressed_[static_cast<size_t>(k)] = pressed_[static_cast<size_t>(k)] || down;
            held_[static_cast<size_t>(k)] = down;
        }
    }
    // With no button held, ownership goes back to undecided and held_ is cleared. Motion events
    // with no buttons do this too.
    if (buttons_ == 0) {
        owner_ = Owner::none;
        held_ = {};
    }
    return mine;
}

// Returns true when the palette takes this Esc. A down that closes an open drawer is taken, along
// with its repeats and its key-up. When no drawer was open, Esc passes on to the game.
bool PaletteView::takeEscape(const SDL_Event& e) {
    if ((e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) || e.key.keysym.sym != SDLK_ESCAPE) {
        return false;
    }
    if (e.type == SDL_KEYUP) {
        const bool mine = escapeHeld_;
        escapeHeld_ = false;
        return mine;
    }
    if (open_ && !lastLayout_.docked) {
        open_ = false;
        escapeHeld_ = true;
    }
    return escapeHeld_; // a held Esc that closed the drawer repeats into nothing
}

bool PaletteView::hasPointer() const {
    // The same rule takeMouse uses for `mine`, applied to the state the last events left.
    return owner_ == Owner::palette || (owner_ == Owner::none && overNow_);
}

bool PaletteView::moving() const {
    // Only a drawer slides; a docked strip is never moving.
    return !lastLayout_.docked && shown_ != (open_ ? 1.0f : 0.0f);
}

std::optional<ViewRect> PaletteView::entryPlace(size_t k) const {
    // An index past the entries gives none.
    return k < entryPlaces_.size() ? entryPlaces_[k] : std::nullopt;
}

// Returns true when another frame should follow soon without waiting for input.
bool PaletteView::draw(const Game& g, const WindowLayout& layout, bool replaying, uint32_t nowMs,
                       const PanelDelivery& deliver) {
    // The first draw has no elapsed time. The unsigned subtraction stays right across a wrap of
    // the millisecond count.
    const float seconds = drawn_ ? static_cast<float>(nowMs - lastMs_) / 1000 : 0;
    lastMs_ = nowMs;
    drawn_ = true;
    lastLayout_ = layout;
    if (layout.docked) {
        // Docking shuts the drawer so that undocking starts it closed.
        open_ = false;
        shown_ = 0;
    } else {
        const float step = seconds * 1000 / static_cast<float>(kSlideMs);
        shown_ = open_ ? std::min(1.0f, shown_ + step) : std::max(0.0f, shown_ - step);
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(layout.window.w), static_cast<float>(layout.window.h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // Kept above zero for the first draw and for two draws within the same millisecond, since
    // ImGui wants some time to pass between frames.
    io.DeltaTime = std::max(seconds, 0.001f);
    // drawTab and drawEntries read this back as their unit for every size.
    io.FontGlobalScale = layout.unit;
    io.MousePos = pointerValid_ ? ImVec2(pointerX_, pointerY_) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (size_t k = 0; k < held_.size(); ++k) {
        io.MouseDown[k] = pressed_[k] || held_[k];
    }
    // Latched presses and the collected wheel are spent once handed over.
    pressed_ = {};
    io.MouseWheel = wheel_;
    wheel_ = 0;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();

    // Rows are measured afresh each frame, so a row that scrolled out or a drawer now sliding
    // leaves no stale place behind.
    std::fill(entryPlaces_.begin(), entryPlaces_.end(), std::nullopt);
    hoveredNow_ = kNothingHovered;
    const ViewRect area = shownArea(layout);
    if (layout.window.w > 0 && (layout.docked || shown_ > 0)) {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(area.x), static_cast<float>(area.y)));
        ImGui::SetNextWindowSize(ImVec2(static_cast<float>(area.w), static_cast<float>(area.h)));
        constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings |
                                           ImGuiWindowFlags_NoScrollWithMouse;
        if (ImGui::Begin("##palette", nullptr, flags)) {
            ImGui::BeginDisabled(replaying);
            ImGui::TextUnformatted(replaying ? "a replay is playing:\nchoose when it ends"
                                             : frontkit::clickSummary(g.panel).c_str());
            ImGui::EndDisabled();
            ImGui::Separator();
            // The entries scroll in a child below the summary. The outer window has
            // NoScrollWithMouse, so the summary stays in place.
            if (ImGui::BeginChild("##entries")) {
                drawEntries(g, replaying, deliver);
            }
            // EndChild and End are called whatever Begin returned, as ImGui requires.
            ImGui::EndChild();
        }
        ImGui::End();
    }
    // The tab follows the drawer's right edge as it slides, and is empty when docked.
    tabShown_ = layout.docked ? ViewRect{} : drawerTab(layout, area.x + area.w);
    if (!layout.docked && layout.window.w > 0) {
        drawTab(tabShown_);
    }
    ImGui::Render();
    layer_.take(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous);
    // What the pointer is over changed: its tooltip takes a frame or two to find its size, and a
    // pointer standing still sends no event to ask for them.
    if (hoveredNow_ != hovered_) {
        hovered_ = hoveredNow_;
        settleFrames_ = kSettleFrames;
    }
    // When the hover changes, the count is set to 2: this draw and the next one return true, and
    // the one after returns false unless something else moves.
    const bool again = chose_ || moving() || settleFrames_ > 0;
    settleFrames_ = std::max(0, settleFrames_ - 1);
    chose_ = false;
    return again;
}

void PaletteView::render(const ViewRect& clip) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    layer_.render(clip);
    ImGui::SetCurrentContext(previous);
}

// The tab: an edge of the drawer to pull, with an arrow the way it goes and two of the palette's
// pictures, so it reads as the palette before it is ever opened.
void PaletteView::drawTab(const ViewRect& tab) {
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(tab.x), static_cast<float>(tab.y)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(tab.w), static_cast<float>(tab.h)));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBackground;
    // Zero padding lets the invisible button fill the whole tab.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    if (ImGui::Begin("##tab", nullptr, flags)) {
        const ImVec2 a(static_cast<float>(tab.x), static_cast<float>(tab.y));
        const ImVec2 b(a.x + static_cast<float>(tab.w), a.y + static_cast<float>(tab.h));
        // Each click on the tab flips the drawer; draw then slides it toward the new state.
        if (ImGui::InvisibleButton("##pull", ImVec2(b.x - a.x, b.y - a.y))) {
            open_ = !open_;
        }
        const bool hovered = ImGui::IsItemHovered();
        if (hovered) {
            hoveredNow_ = kTabHovered;
            ImGui::SetTooltip(open_ ? "close the palette (Esc)"
                                    : "the palette: rocks, weapons and batches to click into the "
                                      "world");
        }
        ImDrawList* d = ImGui::GetWindowDrawList();
        const float unit = ImGui::GetIO().FontGlobalScale;
        d->AddRectFilled(a, b, hovered ? IM_COL32(72, 82, 110, 245) : kTabFace, 6 * unit,
                         ImDrawFlags_RoundCornersRight);
        d->AddRect(a, b, kTabEdge, 6 * unit, ImDrawFlags_RoundCornersRight);
        const float cx = (a.x + b.x) / 2;
        const float arrowY = a.y + 12 * unit;
        const float s = 5 * unit;
        // The triangle's point is at cx + dir·s: to the right when closed, to the left when open.
        const float dir = open_ ? -1.0f : 1.0f; // out when closed, back in when open
        d->AddTriangleFilled(ImVec2(cx - dir * s / 2, arrowY - s),
                             ImVec2(cx - dir * s / 2, arrowY + s), ImVec2(cx + dir * s, arrowY),
                             ImGui::GetColorU32(kText));
        if (icons_ != nullptr && iconCount_ > 0) {
            // The handful of bombs and the rain of liquid: the first batches a player might try.
            const auto entries = frontkit::paletteEntries();
            int shown = 0;
            // Pictures are found by entry index, in the same order as drawEntries uses, and
            // stacked 26 units apart under the arrow. A picture that would pass the tab's bottom
            // is left out.
            for (size_t k = 0; k < entries.size() && shown < 2; ++k) {
                if (entries[k].name != "handful of bombs" && entries[k].name != "rain of liquid") {
                    continue;
                }
                const float top = arrowY + (16 + 26 * static_cast<float>(shown)) * unit;
                const float half = kTabIcon * unit / 2;
                const float v0 = static_cast<float>(k) / static_cast<float>(iconCount_);
                const float v1 = static_cast<float>(k + 1) / static_cast<float>(iconCount_);
                if (top + 2 * half <= b.y) {
                    d->AddImage(icons_, ImVec2(cx - half, top), ImVec2(cx + half, top + 2 * half),
                                ImVec2(0, v0), ImVec2(1, v1));
                }
                ++shown;
            }
        }
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

void PaletteView::drawEntries(const Game& g, bool replaying, const PanelDelivery& deliver) {
    const auto entries = frontkit::paletteEntries();
    const float unit = ImGui::GetIO().FontGlobalScale;
    const float picture = kPicture * unit;
    const float rowH = picture + 2 * kRowPad * unit;
    const float listTop = ImGui::GetWindowPos().y;
    const float listBottom = listTop + ImGui::GetWindowSize().y;
    // Places are given only when the palette stands still, so callers never see a row that is
    // still sliding.
    const bool settled = lastLayout_.docked || shown_ >= 1;
    ImDrawList* d = ImGui::GetWindowDrawList();
    std::string_view about; // of the entry under the pointer
    // In a replay all of it is greyed and nothing can be chosen; its lines about each entry are
    // still there to read, since reading is no choice.
    ImGui::BeginDisabled(replaying);
    for (size_t k = 0; k < entries.size(); ++k) {
        const PaletteEntry& e = entries[k];
        // A heading is printed where the group changes from the entry before, so a group split
        // across the list would get its heading twice.
        if (k == 0 || entries[k - 1].group != e.group) {
            if (k > 0) {
                ImGui::Dummy(ImVec2(0, 6 * unit));
            }
            const std::string_view heading = frontkit::paletteGroupName(e.group);
            ImGui::PushStyleColor(ImGuiCol_Text, kHeading);
            ImGui::TextUnformatted(heading.data(), heading.data() + heading.size());
            ImGui::PopStyleColor();
            ImGui::Separator();
        }
        // Every row's button has the same label, so the index keeps their ImGui IDs apart.
        ImGui::PushID(static_cast<int>(k));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Keeps the button's size above zero when the child has no width left.
        const float rowW = std::max(1.0f, ImGui::GetContentRegionAvail().x);
        const bool clicked = ImGui::InvisibleButton("##entry", ImVec2(rowW, rowH));
        // Hover is still seen while disabled, so a replay can still show each entry's tooltip.
        const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
        const bool chosen = frontkit::paletteChosen(e, g.panel);
        const ImVec2 end(at.x + rowW, at.y + rowH);
        if (chosen) {
            d->AddRectFilled(at, end, ImGui::GetColorU32(kChosen), 3 * unit);
            d->AddRectFilled(at, ImVec2(at.x + 3 * unit, end.y), ImGui::GetColorU32(kChosenEdge));
        } else if (hovered && !replaying) {
            d->AddRectFilled(at, end, ImGui::GetColorU32(kHovered), 3 * unit);
        }
        const ImVec2 pic(at.x + 6 * unit, at.y + kRowPad * unit);
        if (icons_ != nullptr && static_cast<int>(k) < iconCount_) {
            const float v0 = static_cast<float>(k) / static_cast<float>(iconCount_);
            const float v1 = static_cast<float>(k + 1) / static_cast<float>(iconCount_);
            d->AddImage(icons_, pic, ImVec2(pic.x + picture, pic.y + picture), ImVec2(0, v0),
                        ImVec2(1, v1), ImGui::GetColorU32(ImVec4(1, 1, 1, 1)));
        }
        // The name is centred down the row: a 40-pixel row with 13-pixel lines puts it 13.5 pixels
        // below the row's top.
        d->AddText(ImVec2(pic.x + picture + kNameGap * unit,
                          at.y + (rowH - ImGui::GetTextLineHeight()) / 2),
                   ImGui::GetColorU32(ImGuiCol_Text), e.name.data(), e.name.data() + e.name.size());
        if (hovered) {
            about = e.about;
            hoveredNow_ = static_cast<int>(k);
        }
        // Only rows wholly inside the child's visible height get a place; half-scrolled rows get
        // none.
        if (settled && at.y >= listTop && end.y <= listBottom) {
            entryPlaces_[k] = ViewRect{static_cast<int>(at.x), static_cast<int>(at.y),
                                       static_cast<int>(rowW), static_cast<int>(rowH)};
        }
        if (clicked && !replaying) {
            // A choice may take several inputs; they are delivered in the order paletteChoice
            // gives them.
            for (const session::Input& input : frontkit::paletteChoice(e, g.panel)) {
                deliver(input);
            }
            open_ = false; // a choice closes the drawer; the strip stays
            // Makes draw return true, so the new choice shows at once.
            chose_ = true;
        }
        ImGui::PopID();
    }
    ImGui::EndDisabled();
    if (!about.empty()) {
        // The text is a string_view and may not end in a null character, so its length is passed
        // along with it.
        ImGui::SetTooltip("%.*s", static_cast<int>(about.size()), about.data());
    }
}

} // namespace wh::front
