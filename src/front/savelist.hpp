// F9's list of saves, newest first, each with a small picture: a window of Dear ImGui buttons
// over SDL textures. The window opens, draws and closes it; what was chosen it opens itself.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace wh::front {

class SaveList {
public:
    SaveList() = default;
    ~SaveList() { close(); }
    SaveList(const SaveList&) = delete;
    SaveList& operator=(const SaveList&) = delete;

    // Reads the newest saves of the data folder (none without one) and makes their pictures.
    void open(SDL_Renderer* renderer, const std::string& dataPath);
    void close();
    bool shown() const { return entries_.has_value(); }

    struct Choice {
        bool closed = false; // the list should close (its close box, or a save chosen)
        std::string path;    // the save chosen; empty for none
    };
    // Builds this frame's list; `noDataFolder` says why it is empty.
    Choice draw(bool noDataFolder);

private:
    struct Entry {
        std::string path;
        std::string name;
        SDL_Texture* picture = nullptr; // null when the file could not be read
    };
    std::optional<std::vector<Entry>> entries_;
};

} // namespace wh::front
