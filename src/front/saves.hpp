// Where the player's saves are kept (the desktop's data folder, wreckhaul/saves/, each named by
// the date and time it was made, and the autosave beside them) and the list of them, newest first.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace wh::front {

std::string savesFolder(const std::string& dataFolder);
std::string autosavePath(const std::string& dataFolder);

// The file name of a save made at local time `when`: its date and time, so the names sort by age.
std::string saveName(const std::tm& when);

struct SaveEntry {
    std::string path;
    std::string name; // the file's name without its folder
};

// The PNG files in `folder`, newest name first, at most `limit` of them; none for no folder.
std::vector<SaveEntry> listSaves(const std::string& folder, size_t limit);

} // namespace wh::front
