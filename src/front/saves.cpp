// The saves folder and its list. Names carry the date and time, so sorting names sorts by age
// whatever the file system says of modification times.
#include "front/saves.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace wh::front {

std::string savesFolder(const std::string& dataFolder) {
    return dataFolder + "/wreckhaul/saves";
}

std::string autosavePath(const std::string& dataFolder) {
    return dataFolder + "/wreckhaul/autosave.png";
}

std::string saveName(const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
    return std::string(stamp) + ".png";
}

std::vector<SaveEntry> listSaves(const std::string& folder, size_t limit) {
    namespace fs = std::filesystem;
    std::vector<SaveEntry> saves;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".png" && it->is_regular_file(ec)) {
            saves.push_back({p.string(), p.filename().string()});
        }
    }
    std::sort(saves.begin(), saves.end(),
              [](const SaveEntry& a, const SaveEntry& b) { return a.name > b.name; });
    if (saves.size() > limit) {
        saves.resize(limit);
    }
    return saves;
}

} // namespace wh::front
