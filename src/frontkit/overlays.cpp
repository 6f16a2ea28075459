// The overlays' words and their timing: the help's pages (the keys card, then the reference), the
// stats' figures and what shows when. The README and the manual page hold the help's rows word
// for word, and a test holds them to it.
#include "frontkit/overlays.hpp"

#include "vehicle/firing.hpp"
#include "vehicle/vehicle.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <string_view>
#include <utility>

namespace wh::frontkit {

namespace {

// A key of the game's, with its words on the keys card and, where there is more to say, in the
// reference.
struct GameKey {
    const char* keys;
    const char* card;
    const char* more = nullptr; // not in the reference when the card says it all
};

// Every entry here leaves `more` unset, so these keys appear only on the keys card and never in
// the reference.
constexpr GameKey kDriving[] = {
    {"Left / Right arrows", "drive (both held: right)"},
    {", and . (held)", "turn the gun up / down"},
    {"Space (held)", "fire the weapon the status line shows"},
    {"1 / 2", "the weapon before / after; also paint colour ground / red"},
    {"3", "paint colour air: the brush digs"},
    {"Enter (held)", "set off every proximity bomb (weapon 11); keypad 5 too, Num Lock on"},
};

// Each mouse entry has reference words, so the fourth page's "Mouse" section repeats all three
// rows with their longer text.
constexpr GameKey kMouse[] = {
    {"click the world",
     "make rocks there: what you picked in the palette or the \"Rocks\" panel (p)",
     "make rocks at the pointer: # rocks of the panel's Type, with its speeds and counters (the "
     "next page tells how; a pick in the palette beside the view fills them in); paused too"},
    {"left drag past the world's end", "drop ice on the light grey there (b: bullets)",
     "on the light grey past the world's end (drive on to reach it), each move drops an ice "
     "rock, or a bullet flying right after b"},
    {"right drag past the world's end", "paint the light grey in the paint colour",
     "on the light grey past the world's end, paint in the paint colour (1, 2, 3) at the brush's "
     "width"},
};

// Three entries (b / v, the typed comma and period, Esc) have no reference words, so the fourth
// page's "Rock commands" shows 8 of these 11 rows while the card shows all 11.
constexpr GameKey kCommands[] = {
    {"p", "pause and show the \"Rocks\" panel; again: hide it, play on",
     "pause the world and show the \"Rocks\" panel, where you choose what a click makes; p "
     "again hides it and the world goes on"},
    {"g, l, s, f", "every rock becomes gas, liquid, solid, fire",
     "every rock in the world becomes gas (g), liquid (l), solid (s) or fire (f), keeping its "
     "place and speed"},
    {"r / m", "every rock gets a random type / speed",
     "every rock becomes gas, liquid, solid, fire or plasma at random (r), or flies off at a "
     "random speed, up to 7 pixels a pass each way (m)"},
    {"i / a", "every rock freezes to ice / comes alive",
     "every rock becomes ice and stops (i); or comes alive (a): it flies through the world's "
     "edges and is shaken ten times a second until the first rock is something else"},
    {"e", "throw every rock to random places",
     "the rocks are thrown twenty at a time to random places, flying every way"},
    {"t", "rocks pass through the ground, or stop (toggle)",
     "rocks pass through the ground, or stop doing so; fire burns nothing while they pass"},
    {"= / -", "ten more rocks at random places / the last ten gone",
     "ten more rocks of the first rock's type at random places, flying every way (=); the ten "
     "newest rocks gone (-)"},
    {"b / v", "a left drag past the world's end drops bullets / ice"},
    {"d / c", "darken the left of the level / bring the level back",
     "the left half of the level turns dark, still solid (d); the level picture as it was at "
     "the start, craters, paint and darkness gone (c)"},
    {", and . (typed)", "the paint brush 10 pixels narrower / wider"},
    {"Esc", "end the game"},
};

// The "Rocks" panel's boxes by the captions the panel shows.
constexpr HelpRow kPanel[] = {
    {"Type", "what a click makes: pick it in the list (its number shows beside it); the next "
             "page tells what each type does"},
    {"Subtype", "what a maker makes; for an enemy, skeet or plane"},
    {"xdis, ydis", "the speed each rock starts with, to the right and down (minus: left and "
                   "up); 15 is a pixel a pass, about 60 pixels a second"},
    {"xt, yt", "where a plasma steers to, 15 to a pixel from the world's top left corner; 0 "
               "and 0: to the newest reactor"},
    {"count", "a counter each rock starts with: a life, a size or a countdown, as below"},
    {"full", "what count starts again from; an explosion's size"},
    {"step", "what comes off count each pass"},
    {"#", "how many rocks one click makes, all at the pointer (the world holds 1500 at most)"},
    {"the box right of xdis, ydis, count or full",
     "ticked: each rock of the click gets its own random number from 0 to the one typed there"},
};

// Plain HelpRow tables like this one go straight into a HelpSection, whose span refers to the
// static array, so they need no copy kept in the HelpBook.
constexpr HelpRow kCounters[] = {
    {"liquid, fire", "count: how many passes it lives (one a pass, whatever step says)"},
    {"plasma", "count: its life, two off each pass; an even count stops at 0 and lasts for "
               "ever, an odd one ends there"},
    {"boulder", "count: its size, in pixels across"},
    {"explosion", "full: its size: the blast and its black crater grow to half of full in "
                  "pixels; step: how fast; count: where it starts (as full: from nothing)"},
    {"timebomb", "count goes down by step; each time it lands on 0, full goes down one and "
                 "count starts again from it; at full 0 it bursts into ten multibombs"},
    {"maker", "count goes down by step; each time it lands on 0 it makes a rock of its "
              "Subtype and count starts again from full"},
    {"enemy", "count goes down by step; at 0 a skeet drops a fire, a plane a bomb, and count "
              "starts again from full"},
    {"the other types", "count, full and step change nothing"},
};

// By the names the Type list shows, in its order.
constexpr HelpRow kRockTypes[] = {
    {"gas", "floats in a straight line and turns back off the ground"},
    {"liquid", "falls, splashes and runs off walls; a pure blue pool drinks it"},
    {"solid", "falls and bounces, keeping four fifths of its speed"},
    {"fire", "falls and burns pure red ground into craters, red touching red burning on"},
    {"plasma", "flies without falling, swinging about its target or the newest reactor (it "
               "beeps with none); under green, brown or red it speeds up and drops multibombs"},
    {"alive", "flies on for ever, coming back on the far side of the world's edges"},
    {"ice", "stands still"},
    {"bullet", "flies straight and is gone at the first thing it hits"},
    {"bomb", "falls and bursts into five fires"},
    {"bigbomb", "falls and explodes where it lands, a blast 50 pixels across"},
    {"bulletbomb", "falls and bursts into five bullets"},
    {"missle", "flies straight and explodes where it hits, 100 pixels across"},
    {"explosion", "a growing orange blast that leaves a black crater"},
    {"multibomb", "falls and bursts into five big bombs"},
    {"nuke", "falls slowly and explodes where it lands, 250 pixels across"},
    {"timebomb", "falls, counts down, then bursts into ten multibombs"},
    {"maker", "stands where it is put and makes rocks of its Subtype, each flying at its xdis "
              "and some of its ydis"},
    {"proxbomb", "falls and rests until Enter sets it off"},
    {"homer", "flies straight without falling and explodes small where it hits"},
    {"enemy", "a skeet (Subtype skeet) roams the sky dropping fires; a plane (Subtype plane) "
              "flies over dropping bombs; grass, earth or red ends either"},
    {"reactor", "stands still: plasma steers to it"},
    {"boulder", "falls, rolls and climbs onto the ground"},
    {"comet", "falls through everything"},
    {"0", "the list's three unnamed places: nothing, except that the last drifts along looking "
          "like a plane"},
    {"every type", "gone when it leaves the world or falls behind the view's left edge; past "
                   "999 rocks the newest go, explosions apart"},
};

// What each weapon does, by its number; the name is the core's own.
constexpr const char* kWeaponWords[] = {
    "flies straight from the gun, gone where it hits",
    "a stream that falls and runs, for about a second",
    "falls and burns pure red ground, for about a second",
    "bursts into five fires; the next waits till it has burst",
    "bursts into five bullets",
    "explodes where it lands",
    "flies straight and explodes where it hits",
    "bursts into five big bombs",
    "counts down two seconds, then bursts into ten multibombs",
    "falls slowly, a blast 250 pixels across",
    "rests where it lands until Enter sets it off",
};
// The weapons loop reads kWeaponWords[w - 1] for w from 1 to kWeaponCount, so this check ensures
// every weapon number has an entry and the loop cannot index past the array.
static_assert(std::size(kWeaponWords) == kWeaponCount, "words for every weapon");

// The page's touch controls (web/touch.js); the window has none.
constexpr HelpRow kTouch[] = {
    {"the buttons by the view",
     "on a touch screen: drive, aim, fire and the trigger, held as their keys; the weapons, the "
     "panel, the commands by name, undo, redo, rewind (held), save and open; hide puts them away"},
    {"a finger on the world",
     "as spawn, brush or drop is chosen: make the panel's rocks, paint (brush again: dig), or "
     "drop as a left drag past the world's end does; held still a moment first, the right button"},
};

// Both front ends show the gamepad rows on the fourth page, while the touch rows appear only in
// the page's last page.
constexpr HelpRow kGamepad[] = {
    {"stick or pad, shoulders", "drive (as the arrows), aim (as , and .)"},
    {"A, B", "fire (as Space), set off proximity bombs (as Enter)"},
    {"X, Y, Start, Back", "the weapon before / after (1 / 2), p, this help"},
};

// Gives one row per key, in table order, pairing the keys with their card words; the pointers lead
// into the static tables and not into the returned vector.
std::vector<HelpRow> cardRows(std::span<const GameKey> keys) {
    std::vector<HelpRow> rows;
    for (const GameKey& k : keys) {
        rows.push_back({k.keys, k.card});
    }
    return rows;
}

// Keeps table order but skips every key whose `more` is null; for kCommands that gives 8 rows out
// of 11.
std::vector<HelpRow> moreRows(std::span<const GameKey> keys) {
    std::vector<HelpRow> rows;
    for (const GameKey& k : keys) {
        if (k.more != nullptr) {
            rows.push_back({k.keys, k.more});
        }
    }
    return rows;
}

// The actions' rows of `frontEnd` on a topic: their card words, or their reference words.
std::vector<HelpRow> actionRowsOn(FrontEnd frontEnd, std::initializer_list<ActionTopic> topics,
                                  bool card) {
    // Walks the whole actions table once, in its order, and takes a row only if it has keys,
    // belongs to `frontEnd` and has a topic listed in `topics`.
    std::vector<HelpRow> rows;
    for (const ActionRow& r : actionRows()) {
        if (r.keys.empty() || !inFrontEnd(r, frontEnd) ||
            std::find(topics.begin(), topics.end(), r.topic) == topics.end()) {
            continue;
        }
        // The card uses the card words; the reference uses pageHelp when the front end is the page
        // and pageHelp is not empty, and help otherwise, so a row without pageHelp reads the same
        // in both front ends.
        const std::string_view words = card ? r.card
                                       : frontEnd == FrontEnd::page && !r.pageHelp.empty()
                                           ? r.pageHelp
                                           : r.help;
        // A row whose chosen words are empty is dropped, so an action can appear on the card
        // without a reference entry, or the reverse.
        if (!words.empty()) {
            rows.push_back({r.keys.data(), words.data()}); // the table's words are literals
        }
    }
    return rows;
}

// A front end's help: its pages and everything they point into, made once and never moved.
class HelpBook {
public:
    // Builds all the pages in order; addPage numbers each page from how many came before it, so
    // the order of the addPage calls is the page order.
    explicit HelpBook(FrontEnd f);
    // Copying is forbidden because pages_ holds spans and pointers into this object's own deques,
    // and a copy would still point into the original.
    HelpBook(const HelpBook&) = delete;
    HelpBook& operator=(const HelpBook&) = delete;
    // The span covers pages_, which only the constructor fills, so it does not move once
    // construction ends.
    std::span<const HelpPage> pages() const { return pages_; }

private:
    // Moves the rows into rows_ and returns a span over the stored vector's buffer; emplace_back
    // on a deque leaves existing elements where they are, so spans handed out earlier stay valid
    // as more rows are kept.
    std::span<const HelpRow> keep(std::vector<HelpRow> r) {
        return rows_.emplace_back(std::move(r));
    }
    // Uses the same deque rule for strings: the c_str of an element held in texts_ keeps its
    // address while later texts are added.
    const char* text(std::string t) { return texts_.emplace_back(std::move(t)).c_str(); }
    // The next page: its name, then its number and how to go on.
    void addPage(const std::string& name, std::vector<HelpSection> sections,
                 const char* next = nullptr) {
        // Page numbers start at 1 and count the pages already added.
        const int number = static_cast<int>(pages_.size()) + 1;
        // For the third page this gives "Rock types, as the panel's Type list names them (help,
        // page 3 of 5). F1: the next page. A click closes."
        std::string title = name + " (help, page " + std::to_string(number) + " of " +
                            std::to_string(kHelpPages) + "). ";
        // Only the last page says F1 closes, which matches nextHelpPage wrapping from kHelpPages
        // back to 0.
        if (number == kHelpPages) {
            title += "F1 or a click closes.";
        } else {
            // Only the first page passes `next`, which lists what the later pages hold right after
            // "the next page".
            title += std::string("F1: the next page") + (next ? next : "") + ". A click closes.";
        }
        // The sections vector is moved into sections_ and the page keeps a span over the stored
        // copy; its title lives in texts_.
        pages_.push_back({text(std::move(title)), sections_.emplace_back(std::move(sections))});
    }

    // Run-time strings (the page titles and weapon labels) and run-time row and section vectors
    // live in deques, so that every pointer and span in pages_ stays put.
    std::deque<std::string> texts_;
    std::deque<std::vector<HelpRow>> rows_;
    std::deque<std::vector<HelpSection>> sections_;
    // This vector may reallocate while pages are added, but nothing refers into it until pages()
    // is called after construction.
    std::vector<HelpPage> pages_;
};

HelpBook::HelpBook(FrontEnd f) {
    // The front end picks two section titles, the words of each action and whether the last page
    // gets the touch rows.
    const bool page = f == FrontEnd::page; // the page's own keys and words where they differ
    // Page 1, the keys card, uses card words only; its last section merges the window and worlds
    // topics, which the last page splits apart.
    addPage("Wreckhaul's keys, the world waiting while help is open",
            {
                {"Drive and fire", keep(cardRows(kDriving))},
                {"Mouse", keep(cardRows(kMouse))},
                {"Every rock at once, and more", keep(cardRows(kCommands))},
                {"Time", keep(actionRowsOn(f, {ActionTopic::time}, true))},
                {page ? "The page's own" : "The window's own",
                 keep(actionRowsOn(f, {ActionTopic::window, ActionTopic::worlds}, true))},
            },
            " (the panel, rock types, weapons, time, files)");
    // Page 2 is made only of the static tables, so it reads the same in both front ends.
    addPage("The \"Rocks\" panel (p shows it): what a click makes",
            {
                {"Its boxes", kPanel},
                {"count, full and step by type", kCounters},
            });
    addPage("Rock types, as the panel's Type list names them", {{"Rock types", kRockTypes}});
    // Each label, such as "3 " followed by the core's name for weapon 3, is built at run time, so
    // text() stores it for the row to point into.
    std::vector<HelpRow> weapons;
    for (int16_t w = 1; w <= kWeaponCount; ++w) {
        weapons.push_back({text(std::to_string(w) + " " + weaponName(w)), kWeaponWords[w - 1]});
    }
    addPage("Weapons, the mouse and the rock commands in full",
            {
                {"Weapons (1 / 2 step through them)", keep(std::move(weapons))},
                {"Mouse", keep(moreRows(kMouse))},
                {"Rock commands", keep(moreRows(kCommands))},
                {"Gamepad", kGamepad},
            });
    // The last page uses the reference words of the same actions as the card, one section per
    // topic.
    std::vector<HelpSection> last = {
        {"Time", keep(actionRowsOn(f, {ActionTopic::time}, false))},
        {"Worlds and files", keep(actionRowsOn(f, {ActionTopic::worlds}, false))},
        {page ? "The page" : "The window", keep(actionRowsOn(f, {ActionTopic::window}, false))},
    };
    // The touch rows are added only for the page, after its three action sections.
    if (page) {
        last.push_back({"Touch screen", kTouch});
    }
    addPage(page ? "Time, worlds and files, the page" : "Time, worlds and files, the window",
            std::move(last));
}

constexpr uint32_t kMicrosPerSecond = 1000000;
constexpr double kMicrosPerMs = 1000.0;
// The hint may show for 6 seconds from start(), and a note lasts 5 seconds from showNote.
constexpr uint32_t kHintMs = 6000;
constexpr uint32_t kNoteMs = 5000;

} // namespace

// Both function-local books are built on the first call, whichever front end asks, and the
// returned span stays valid for the rest of the program.
std::span<const HelpPage> helpPages(FrontEnd frontEnd) {
    static const HelpBook window(FrontEnd::window);
    static const HelpBook page(FrontEnd::page);
    return frontEnd == FrontEnd::page ? page.pages() : window.pages();
}

// Example: a window opened at 1,000,000 µs, then 60 passes of 4,000 µs work each, the last ending
// at 2,000,500, gives elapsed 1,000,500, about 59.97 passes/s, a mean of 4.00 ms and a worst of
// 4.00 ms.
void PassMeter::add(uint32_t endMicros, uint32_t workMicros) {
    if (!started_) {
        started_ = true; // the first pass only opens the first window
        windowStart_ = endMicros;
        return;
    }
    ++passes_;
    workSum_ += workMicros;
    worst_ = std::max(worst_, workMicros);
    // Unsigned subtraction gives the right span even when the 32-bit microsecond clock has wrapped
    // between the window's start and this pass.
    const uint32_t elapsed = endMicros - windowStart_;
    // Until a full second has passed, last_ keeps the previous window's figures.
    if (elapsed < kMicrosPerSecond) {
        return;
    }
    last_.measured = true;
    last_.passesPerSecond = passes_ * static_cast<double>(kMicrosPerSecond) / elapsed;
    // passes_ was incremented above, so it is at least 1 here and the mean never divides by zero.
    last_.meanMs = static_cast<double>(workSum_) / passes_ / kMicrosPerMs;
    last_.worstMs = worst_ / kMicrosPerMs;
    // The next window opens at this pass's end, and the counts restart from zero.
    windowStart_ = endMicros;
    passes_ = 0;
    workSum_ = 0;
    worst_ = 0;
}

// Builds five lines, each label padded on the left to 12 columns and each value right-aligned in
// 10; "%7.2f ms" also fills 10 columns, so both forms match the stats box width.
std::string statsText(const OverlayFacts& facts) {
    // A label of 12 characters and a value of 10, right-aligned: kStatsColumns in all.
    char buf[200];
    if (facts.passes.measured) {
        std::snprintf(
            buf, sizeof buf, "%-12s%10.1f\n%-12s%7.2f ms\n%-12s%7.2f ms\n%-12s%10d\n%-12s%10d",
            "passes/s", facts.passes.passesPerSecond, "pass, mean", facts.passes.meanMs,
            "pass, worst", facts.passes.worstMs, "rocks", facts.rockcount, "stage", facts.stage);
    } else {
        // Before a first second has been measured, the three timing values show "..."
        // right-aligned, so the box keeps its shape.
        std::snprintf(buf, sizeof buf, "%-12s%10s\n%-12s%10s\n%-12s%10s\n%-12s%10d\n%-12s%10d",
                      "passes/s", "...", "pass, mean", "...", "pass, worst", "...", "rocks",
                      facts.rockcount, "stage", facts.stage);
    }
    return buf;
}

// The hint is shown only while fewer than kHintMs milliseconds have passed since this time.
void Overlays::start(uint32_t nowMs) {
    startMs_ = nowMs;
}

// A closed help (0) opens at the keys card (1); the last page (kHelpPages) closes it. Setting
// helpSeen_ hides the start-up hint from then on.
void Overlays::nextHelpPage() {
    helpPage_ = helpPage_ == kHelpPages ? 0 : helpPage_ + 1;
    helpSeen_ = true;
}

// Returns whether the card was showing and hides it in the same step, so a caller can tell whether
// the input ended the card.
bool Overlays::endWelcome() {
    return std::exchange(welcome_, false);
}

// A new note replaces the old one and restarts its timer; an empty text leaves no note in the next
// scene.
void Overlays::showNote(std::string text, uint32_t nowMs) {
    note_ = std::move(text);
    noteMs_ = nowMs;
}

bool Overlays::update(const OverlayFacts& facts, uint32_t nowMs) {
    // The note expires 5 seconds after showNote; the unsigned subtraction stays right even across
    // a wrap of the millisecond clock.
    if (!note_.empty() && nowMs - noteMs_ >= kNoteMs) {
        note_.clear();
    }
    OverlayScene now;
    now.helpPage = helpPage_;
    // The first start's card says where the help is itself.
    now.hint = !helpSeen_ && !welcome_ && nowMs - startMs_ < kHintMs;
    now.welcome = welcome_;
    // The stats text is rebuilt on every call, but it changes only when the rock count, the stage
    // or a finished second's figures change, so an unchanged text causes no redraw.
    if (stats_) {
        now.stats = statsText(facts);
    }
    now.note = note_;
    if (status_) {
        now.status = facts.status;
    }
    // The defaulted == compares every field of the scene, so any difference (a page, a note
    // expiring, a status item) asks for a redraw, and no difference skips it.
    if (now == shown_) {
        return false;
    }
    // The new scene is stored for scene() and becomes the baseline for the next comparison.
    shown_ = std::move(now);
    return true;
}

} // namespace wh::frontkit
