// The model of the "Rocks" panel: the two one-row lists, their code labels, the text boxes and
// the check boxes the spawner reads. The front end draws it and writes back what the user does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wh {

// The most a panel text (a box, a caption, a list entry) holds, in bytes: far beyond any number
// typed, small enough that every world keeps in a snapshot. The text box takes no more, every
// input is cut to it (at a character's start) and a script line holding more is refused, so no
// world holds a longer one and a snapshot holding one is damaged.
inline constexpr size_t kMaxPanelTextBytes = size_t{1} << 20;
// The most entries a panel list holds; the game fills its lists with the rock types alone.
inline constexpr size_t kMaxListEntries = 4096;

struct ListBox {
    std::vector<std::string> entries;
    int selected = -1; // position of the selected entry, -1 while none is
};

struct Panel {
    bool visible = false; // Frame1 starts hidden

    ListBox typelist;
    ListBox subtypelist;
    std::string typelbl = "0"; // the chosen codes live only in these captions
    std::string subtypelbl = "0";

    std::string xdis = "100";
    std::string ydis = "100";
    std::string xt = "0";
    std::string yt = "0";
    std::string counttext = "100";
    std::string fullcount = "10";
    std::string countstep = "1";
    std::string number = "1";

    bool rndxdis = false;
    bool rndydis = false;
    bool rndcount = false;
    bool rndfullcount = false;
};

} // namespace wh
