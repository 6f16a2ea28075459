// F9's list of saves (see savelist.hpp): each save's picture read at a fifth of the view's size.
#include "front/savelist.hpp"

#include "app/window.hpp"
#include "files/savefile.hpp"
#include "front/saves.hpp"
#include "png/png.hpp"

#include <imgui.h>

#include <utility>

namespace wh::front {

namespace {

constexpr size_t kListedSaves = 12; // the newest saves F9 shows
constexpr int kThumbStep = 5;       // a save's picture shown at a fifth of the view's size
constexpr int kThumbW = kViewPixelsW / kThumbStep;
constexpr int kThumbH = kViewPixelsH / kThumbStep;
constexpr int kThumbsPerRow = 3;

// The save's picture made small, or null when the file is no picture of the view.
SDL_Texture* thumbnail(SDL_Renderer* renderer, const std::string& path) {
    std::vector<uint8_t> bytes;
    png::Decoded d;
    // A failed read leaves d as constructed and skips decoding; the decode limits refuse anything
    // larger than the view.
    if (files::readFile(path, bytes).empty()) {
        d = png::decode(
            bytes, png::Limits{kViewPixelsW, kViewPixelsH, int64_t{kViewPixelsW} * kViewPixelsH});
    }
    // Any file that is not exactly view-sized gives null, which draw shows as a "(no picture)"
    // button.
    if (!d.error.empty() || d.picture.width != kViewPixelsW || d.picture.height != kViewPixelsH) {
        return nullptr;
    }
    std::vector<Colour> small(static_cast<size_t>(kThumbW) * kThumbH);
    // Nearest sampling: thumbnail pixel (2, 1) takes view pixel (10, 5), at index 5 * kViewPixelsW
    // + 10; the top byte is set so every pixel is opaque.
    for (int y = 0; y < kThumbH; ++y) {
        for (int x = 0; x < kThumbW; ++x) {
            small[static_cast<size_t>(y) * kThumbW + x] =
                d.picture.pixels[static_cast<size_t>(y * kThumbStep) * kViewPixelsW +
                                 static_cast<size_t>(x * kThumbStep)] |
                static_cast<Colour>(0xFF000000u);
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       kThumbW, kThumbH);
    if (t != nullptr) {
        // The pitch is one thumbnail row in bytes; a texture that cannot be made also gives null.
        SDL_UpdateTexture(t, nullptr, small.data(), kThumbW * static_cast<int>(sizeof(Colour)));
    }
    return t;
}

} // namespace

void SaveList::open(SDL_Renderer* renderer, const std::string& dataPath) {
    // Closing first destroys the textures of an earlier opening, so opening twice leaks none.
    close();
    std::vector<Entry> list;
    // Without a data folder the list is an empty vector, still shown, so draw can say why it is
    // empty.
    if (!dataPath.empty()) {
        for (const SaveEntry& s : listSaves(savesFolder(dataPath), kListedSaves)) {
            list.push_back({s.path, s.name, thumbnail(renderer, s.path)});
        }
    }
    entries_ = std::move(list);
}

void SaveList::close() {
    if (entries_) {
        for (Entry& e : *entries_) {
            if (e.picture != nullptr) {
                SDL_DestroyTexture(e.picture);
            }
        }
    }
    // reset makes shown() false; the destructor also comes through here.
    entries_.reset();
}

// Dereferences entries_, so it may be called only while shown().
SaveList::Choice SaveList::draw(bool noDataFolder) {
    Choice choice;
    ImGui::SetNextWindowPos(ImVec2(kViewPixelsW / 2.0f, kViewPixelsH / 2.0f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(200, 80),
                                        ImVec2(kViewPixelsW - 40.0f, kViewPixelsH - 40.0f));
    bool open = true;
    ImGui::Begin("Saves (F9, Esc: close)", &open,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoMove);
    if (entries_->empty()) {
        ImGui::TextUnformatted(noDataFolder ? "There is no data folder to keep saves in."
                                            : "No saves yet: F5 saves the world.");
    }
    int shown = 0;
    for (const Entry& e : *entries_) {
        // Entries 0, 3, 6 and 9 start a new row; the twelve listed saves fill four rows of three.
        if (shown++ % kThumbsPerRow != 0) {
            ImGui::SameLine();
        }
        ImGui::BeginGroup();
        // The path keeps each button's ID apart, since every "(no picture)" button has the same
        // label.
        ImGui::PushID(e.path.c_str());
        if (e.picture != nullptr) {
            if (ImGui::ImageButton(reinterpret_cast<ImTextureID>(e.picture),
                                   ImVec2(kThumbW, kThumbH))) {
                choice.path = e.path;
            }
        } else if (ImGui::Button("(no picture)", ImVec2(kThumbW, kThumbH))) {
            choice.path = e.path;
        }
        ImGui::TextUnformatted(e.name.c_str());
        ImGui::PopID();
        ImGui::EndGroup();
    }
    ImGui::End();
    // Choosing a save closes the list as well; the caller opens the chosen path.
    choice.closed = !open || !choice.path.empty();
    return choice;
}

} // namespace wh::front
