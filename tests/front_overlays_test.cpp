// The overlays: the help's keys card and reference name every key, mouse action, weapon, panel
// box and rock type in a player's words, the README and the manual page hold them word for word,
// each page fits an 800 x 600 window, the pass meter measures whole seconds, the stats keep their
// width, no overlay covers another at any window size (the first start's card included), and an
// overlay asks for a redraw only when what it shows changes.
#include "frontkit/overlays.hpp"
#include "frontkit/panellayout.hpp"
#include "frontkit/welcome.hpp"
#include "vehicle/firing.hpp"
#include "vehicle/vehicle.hpp"
#include "world/rocktypes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
// GCC 12 warns inside <regex> itself at -O1 under the sanitizers (std::function's move, a known
// false positive of its own headers), so the warning is set aside for that header alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace wh::frontkit {
namespace {

constexpr FrontEnd kFrontEnds[] = {FrontEnd::window, FrontEnd::page};

std::string sourceFile(const std::string& path) {
    std::ifstream in(std::string(WRECKHAUL_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trim(std::string s) {
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Every row of a front end's help, with the page it is on (from 1).
struct PlacedRow {
    int page;
    std::string section;
    HelpRow row;
};

std::vector<PlacedRow> everyRow(FrontEnd f) {
    std::vector<PlacedRow> rows;
    int number = 0;
    for (const HelpPage& p : helpPages(f)) {
        ++number;
        for (const HelpSection& s : p.sections) {
            for (const HelpRow& r : s.rows) {
                rows.push_back({number, s.title, r});
            }
        }
    }
    return rows;
}

bool onPage(FrontEnd f, int page, std::string_view input) {
    for (const PlacedRow& r : everyRow(f)) {
        if (r.page == page && r.row.input == input) {
            return true;
        }
    }
    return false;
}

// The README's table rows: input, what it does, as "| input | meaning |" lines.
std::vector<std::pair<std::string, std::string>> readmeRows(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t mid = line.find(" | ");
        if (!line.starts_with("| ") || !line.ends_with(" |") || mid == std::string::npos) {
            continue;
        }
        rows.emplace_back(trim(line.substr(2, mid - 2)),
                          trim(line.substr(mid + 3, line.size() - mid - 3 - 2)));
    }
    return rows;
}

// The manual page's tagged paragraphs: the bold tag and the text under it, groff's escapes for
// the minus sign and the backslash taken back.
std::vector<std::pair<std::string, std::string>> manRows(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream in(text);
    std::string line;
    bool tagNext = false;
    bool inText = false;
    const auto plain = [](std::string l) {
        l = std::regex_replace(l, std::regex(R"(\\-)"), "-");
        return std::regex_replace(l, std::regex(R"(\\e)"), "\\");
    };
    while (std::getline(in, line)) {
        if (line.starts_with(".")) {
            inText = false;
            if (tagNext && line.starts_with(".B ")) {
                rows.emplace_back(plain(line.substr(3)), "");
                inText = true;
            }
            tagNext = line == ".TP";
            continue;
        }
        tagNext = false;
        if (inText) {
            std::string& meaning = rows.back().second;
            meaning += (meaning.empty() ? "" : " ") + plain(line);
        }
    }
    return rows;
}

// The README's Controls section and its page, and the manual page's KEYS, hold every row of the
// help word for word, so none of them can tell the player anything else.
TEST(Help, TheReadmeAndTheManualPageHoldEveryRowWordForWord) {
    const std::string readme = sourceFile("README.md");
    const size_t controls = readme.find("\n## Controls\n");
    ASSERT_NE(controls, std::string::npos);
    const size_t after = readme.find("\n## ", controls + 1);
    const auto controlRows = readmeRows(readme.substr(controls, after - controls));
    const auto allReadmeRows = readmeRows(readme);
    const std::string man = sourceFile("man/wreckhaul.6");
    const size_t keys = man.find("\n.SH KEYS\n");
    ASSERT_NE(keys, std::string::npos);
    const auto manKeys = manRows(man.substr(keys, man.find("\n.SH ", keys + 1) - keys));
    ASSERT_GT(controlRows.size(), 50u);
    for (const FrontEnd f : kFrontEnds) {
        for (const PlacedRow& r : everyRow(f)) {
            const std::pair<std::string, std::string> row{r.row.input, r.row.meaning};
            const auto& table = f == FrontEnd::window ? controlRows : allReadmeRows;
            EXPECT_NE(std::find(table.begin(), table.end(), row), table.end())
                << "README: | " << row.first << " | " << row.second << " |";
            if (f == FrontEnd::window) {
                EXPECT_NE(std::find(manKeys.begin(), manKeys.end(), row), manKeys.end())
                    << "man page: .B " << row.first << " / " << row.second;
            }
        }
    }
}

// The keys card holds every key the game and the front end have and every mouse action, each in
// a few words; the reference what lies behind them: the panel's boxes by their captions, every
// rock type by the name its list shows, every weapon by its number and name, time and files.
TEST(Help, TheKeysCardComesFirstAndTheReferenceAfter) {
    for (const FrontEnd f : kFrontEnds) {
        SCOPED_TRACE(f == FrontEnd::window ? "window" : "page");
        ASSERT_EQ(helpPages(f).size(), static_cast<size_t>(kHelpPages));
        for (const char* key : {"Left / Right arrows", "Space (held)", "1 / 2", "p", "g, l, s, f",
                                "click the world", "Backspace (held)", "Ctrl+Z / Ctrl+Y", "F1"}) {
            EXPECT_TRUE(onPage(f, 1, key)) << key;
        }
        for (const ActionRow& a : actionRows()) {
            // A replay's end card shows its own keys; every other key is on the keys card.
            if (!a.key.empty() && !a.keys.empty() && !a.endCard && inFrontEnd(a, f)) {
                EXPECT_TRUE(onPage(f, 1, a.keys)) << a.keys << " is not on the keys card";
                EXPECT_FALSE(a.card.empty()) << a.keys;
            }
            if (!a.keys.empty() && inFrontEnd(a, f)) {
                EXPECT_TRUE(onPage(f, kHelpPages, a.keys)) << a.keys << " is not in the reference";
            }
        }
        // Each page's title says where it stands and how to go on.
        for (int p = 1; p <= kHelpPages; ++p) {
            const std::string title = helpPages(f)[static_cast<size_t>(p - 1)].title;
            EXPECT_NE(title.find("page " + std::to_string(p) + " of " + std::to_string(kHelpPages)),
                      std::string::npos)
                << title;
            EXPECT_NE(title.find(p < kHelpPages ? "F1: the next page" : "F1 or a click closes"),
                      std::string::npos)
                << title;
        }
        for (const RockTypeRow& t : kRockTypes) {
            const std::string name = trim(t.name); // the list's proxbomb ends in a blank
            EXPECT_TRUE(onPage(f, 3, name)) << "rock type " << name;
        }
        for (int16_t w = 1; w <= kWeaponCount; ++w) {
            const std::string weapon = std::to_string(w) + " " + weaponName(w);
            EXPECT_TRUE(onPage(f, 4, weapon)) << weapon;
        }
    }
}

// Every caption the "Rocks" panel shows is explained on the panel's page, and so is each check
// box, by the caption of the box it stands to the right of.
TEST(Help, ExplainsEveryPanelBoxByItsCaption) {
    std::string inputs;
    for (const PlacedRow& r : everyRow(FrontEnd::window)) {
        if (r.page == 2) {
            inputs += std::string(r.row.input) + "|";
            EXPECT_GT(std::string(r.row.meaning).size(), 20u) << r.row.input;
        }
    }
    const auto named = [&](const std::string& caption) {
        return std::regex_search(inputs, std::regex("(^|[|, ])" + caption + "([|, ]|$)"));
    };
    const auto controls = panelControls();
    std::string checkRow;
    for (const PlacedRow& r : everyRow(FrontEnd::window)) {
        if (r.page == 2 && std::string(r.row.input).starts_with("the box right of")) {
            checkRow = r.row.input;
        }
    }
    ASSERT_FALSE(checkRow.empty());
    for (const PanelControl& c : controls) {
        if (c.kind == PanelKind::label && c.caption != nullptr) {
            EXPECT_TRUE(named(c.caption)) << c.caption;
        }
        if (c.kind != PanelKind::check) {
            continue;
        }
        // The caption of the label at the left end of the check box's row.
        const PanelControl* label = nullptr;
        for (const PanelControl& l : controls) {
            if (l.kind == PanelKind::label && l.caption != nullptr && l.box.top == c.box.top &&
                l.box.left < c.box.left && (label == nullptr || l.box.left > label->box.left)) {
                label = &l;
            }
        }
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_NE(checkRow.find(label->caption), std::string::npos)
            << c.name << " stands right of " << label->caption;
    }
}

// The player's words, not the code's: no row, title or card says what only the code calls it.
// The panel's captions (xdis, count, ...) are words the player sees, on the panel's pages only.
TEST(Help, EveryRowIsInThePlayersWords) {
    const std::regex code(
        R"(twip|rockcount|picground|fullcount|countstep|counttext|typelbl|rnd[a-z]|uncovered|)"
        R"(passthrough|dropbullets|paintmode|brushwidth|Form_|Timer|[a-z][A-Z])");
    const std::regex caption(R"((^|[^a-z])(xdis|ydis|xt|yt)([^a-z]|$))");
    for (const FrontEnd f : kFrontEnds) {
        for (const HelpPage& p : helpPages(f)) {
            EXPECT_FALSE(std::regex_search(p.title, code)) << p.title;
        }
        for (const PlacedRow& r : everyRow(f)) {
            const std::string text = std::string(r.row.input) + " | " + r.row.meaning;
            EXPECT_FALSE(std::regex_search(text, code)) << text;
            if (r.page != 2 && r.page != 3) {
                EXPECT_FALSE(std::regex_search(text, caption)) << text;
            }
            EXPECT_EQ(text.find('!'), std::string::npos) << text;
        }
    }
    for (const bool touch : {false, true}) {
        const WelcomeCard& card = welcomeCard(touch);
        std::string words = std::string(card.title) + " " + card.foot;
        for (const char* step : card.steps) {
            words += std::string(" ") + step;
        }
        EXPECT_FALSE(std::regex_search(words, code)) << words;
        EXPECT_FALSE(std::regex_search(words, caption)) << words;
        EXPECT_EQ(card.steps.size(), 5u);
    }
}

// Every page of the help fits an 800 x 600 window whole, at the font's own size, and so does the
// first start's card over an 800 x 600 view with everything else showing.
TEST(Help, EveryPageFitsAnEightHundredBySixHundredWindow) {
    const TextMetrics unit{7, 13}; // the built-in font at its own size
    for (int p = 1; p <= kHelpPages; ++p) {
        OverlayScene scene;
        scene.helpPage = p;
        const OverlayLayout l =
            layoutOverlays(scene, helpPages(FrontEnd::window), {0, 0, 800, 600}, {800, 600}, unit);
        ASSERT_TRUE(l.help) << p;
        EXPECT_EQ(l.help->scale, 1) << "page " << p << " did not fit at the font's own size";
        // Nothing was cut: the last row of the page is there.
        const HelpSection& last =
            helpPages(FrontEnd::window)[static_cast<size_t>(p - 1)].sections.back();
        const std::string lastInput = wrapText(last.rows.back().input, 17).front();
        EXPECT_TRUE(std::any_of(l.help->runs.begin(), l.help->runs.end(),
                                [&](const TextRun& r) { return r.text == lastInput; }))
            << "page " << p << " lost " << last.rows.back().input;
    }
}

TEST(PassMeter, MeasuresWholeSeconds) {
    PassMeter m;
    uint32_t t = 4'294'000'000u; // the steady clock wraps during the second
    m.add(t, 900);               // opens the window; its work is not counted
    for (int i = 1; i <= 62; ++i) {
        t += 16000;
        m.add(t, i == 30 ? 4000 : 1000);
        ASSERT_FALSE(m.last().measured) << i;
    }
    t += 16000; // 63 passes, 1.008 s
    m.add(t, 1000);
    ASSERT_TRUE(m.last().measured);
    EXPECT_DOUBLE_EQ(m.last().passesPerSecond, 62.5);
    EXPECT_DOUBLE_EQ(m.last().meanMs, (62 * 1000.0 + 4000.0) / 63 / 1000);
    EXPECT_DOUBLE_EQ(m.last().worstMs, 4.0);

    // The next second starts afresh: the slow pass belongs to the last one only. Half as many
    // passes, a window dragged about, say.
    for (int i = 1; i <= 32; ++i) {
        t += 32000;
        m.add(t, 2000);
    }
    EXPECT_DOUBLE_EQ(m.last().passesPerSecond, 31.25);
    EXPECT_DOUBLE_EQ(m.last().meanMs, 2.0);
    EXPECT_DOUBLE_EQ(m.last().worstMs, 2.0);
}

TEST(Stats, TextShowsEveryFigure) {
    OverlayFacts f;
    f.rockcount = 1234;
    f.stage = 2;
    std::string t = statsText(f);
    EXPECT_NE(t.find("rocks             1234"), std::string::npos) << t;
    EXPECT_NE(t.find("stage                2"), std::string::npos) << t;
    EXPECT_NE(t.find("pass, mean         ..."), std::string::npos) << t;
    f.passes = {true, 62.46, 0.8349, 3.5};
    t = statsText(f);
    EXPECT_NE(t.find("passes/s          62.5"), std::string::npos) << t;
    EXPECT_NE(t.find("pass, mean     0.83 ms"), std::string::npos) << t;
    EXPECT_NE(t.find("pass, worst    3.50 ms"), std::string::npos) << t;
}

// Every line of the stats is as wide as every other whatever the figures, and so is the box.
TEST(Stats, KeepTheirWidthAsTheFiguresChange) {
    const OverlayFacts cases[] = {
        {},
        {{true, 62.5, 0.5, 1.25}, 7, 0, {}},
        {{true, 9.9, 15.75, 999.99}, 1500, 3, {}},
        {{true, 144.0, 1234.5, 9999.99}, 1500, 3, {}},
        {{true, 0.4, 0.01, 0.02}, 0, 1, {}},
    };
    const TextMetrics unit{7, 13};
    const ViewRect view{0, 0, 800, 600};
    std::optional<float> width;
    for (const OverlayFacts& f : cases) {
        const std::string t = statsText(f);
        std::istringstream lines(t);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            EXPECT_EQ(line.size(), static_cast<size_t>(kStatsColumns)) << "'" << line << "'";
            ++count;
        }
        EXPECT_EQ(count, 5) << t;
        OverlayScene scene;
        scene.stats = t;
        const OverlayLayout l =
            layoutOverlays(scene, helpPages(FrontEnd::window), view, {800, 600}, unit);
        ASSERT_TRUE(l.stats) << t;
        width = width.value_or(l.stats->box.w);
        EXPECT_EQ(l.stats->box.w, *width) << t;
    }
}

TEST(OverlayLayout, WrapsAtSpacesAndNeverPastTheColumns) {
    struct Case {
        std::string text;
        int columns;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", 10, {"short"}},
        {"two words", 5, {"two", "words"}},
        {"break at the last space that fits", 12, {"break at the", "last space", "that fits"}},
        {"/a/very/long/path/without/spaces", 10, {"/a/very/lo", "ng/path/wi", "thout/spac", "es"}},
        {"lines\nkept", 20, {"lines", "kept"}},
        {"a\n\nb", 20, {"a", "", "b"}},
        {"", 5, {""}},
        {"5\u00A0bullet\u00A0bomb, 6\u00A0big\u00A0bomb",
         16,
         {"5\u00A0bullet\u00A0bomb,", "6\u00A0big\u00A0bomb"}}, // no-break spaces hold
        {"\u00E9t\u00E9 d\u00E9j\u00E0",
         4,
         {"\u00E9t\u00E9", "d\u00E9j\u00E0"}}, // characters, not bytes
        {"x", 0, {"x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapText(c.text, c.columns), c.lines) << c.text << " in " << c.columns;
    }
    EXPECT_EQ(columnsOf("d\u00E9j\u00E0 vu"), 7u);
    EXPECT_EQ(columnsOf("5\u00A0nuke"), 6u);
    EXPECT_EQ(columnsOf(""), 0u);
}

TEST(OverlayLayout, TextScaleGrowsWithTheView) {
    const std::pair<int, int> cases[] = {{300, 1},  {600, 1},  {768, 1},  {1000, 2}, {1080, 2},
                                         {1200, 2}, {1800, 3}, {2160, 4}, {4320, 4}};
    for (const auto& [height, scale] : cases) {
        EXPECT_EQ(textScale(height), scale) << height;
    }
}

// At every size of view and window, with everything showing at once: each overlay inside the view
// (the help inside the window), none touching another, and every line of text inside its box.
TEST(OverlayLayout, NoOverlayCoversAnother) {
    struct Window {
        const char* what;
        ViewRect view;
        WindowSize window;
    };
    const Window windows[] = {
        {"1x", {0, 0, 800, 600}, {800, 600}},
        {"2x", {0, 0, 1600, 1200}, {1600, 1200}},
        {"full HD filled", {240, 0, 1440, 1080}, {1920, 1080}},
        {"full HD, whole factor", {560, 240, 800, 600}, {1920, 1080}},
        {"1024 x 768", {0, 0, 1024, 768}, {1024, 768}},
        {"4K filled", {480, 0, 2880, 2160}, {3840, 2160}},
        {"smaller than the view", {83, 0, 533, 400}, {700, 400}},
        {"the smallest window", {0, 0, 400, 300}, {400, 300}},
    };
    const std::string longNote =
        "Replay stopped: /home/someone/games/recordings/a-very-long-name-for-a-replay.sim:1234: "
        "the replay left the recorded game at pass 98765";
    const std::vector<std::string> everyItem = {"weapon 11 proximity bomb",
                                                "paint ground, brush 500",
                                                "drag drops bullets",
                                                "pass-through",
                                                "shaking",
                                                "paused",
                                                "replay: pass 123456",
                                                "off the level"};
    OverlayFacts facts;
    facts.passes = {true, 62.5, 12.25, 15.5};
    facts.rockcount = 1500;
    std::vector<OverlayScene> scenes = {
        {0, true, statsText(facts), longNote, everyItem},
        {0, true, statsText(facts), "Screenshot saved: /tmp/x.png", {"weapon none"}},
        {0, false, "", longNote + " " + longNote + " " + longNote, everyItem},
        {0, true, statsText(facts), "Sound on", everyItem, true}, // a first start
        {0, false, "", "", {}, true},
    };
    for (int page = 1; page <= kHelpPages; ++page) {
        scenes.push_back({page, true, statsText(facts), longNote, everyItem, true});
    }
    const TextMetrics unit{7, 13};
    for (const Window& w : windows) {
        for (size_t i = 0; i < scenes.size(); ++i) {
            SCOPED_TRACE(std::string(w.what) + ", scene " + std::to_string(i));
            const OverlayScene& scene = scenes[i];
            const OverlayLayout l =
                layoutOverlays(scene, helpPages(FrontEnd::window), w.view, w.window, unit);
            const Box view{static_cast<float>(w.view.x), static_cast<float>(w.view.y),
                           static_cast<float>(w.view.w), static_cast<float>(w.view.h)};
            const Box window{0, 0, static_cast<float>(w.window.w), static_cast<float>(w.window.h)};
            EXPECT_EQ(l.help.has_value(), scene.helpPage > 0);
            if (scene.helpPage > 0) {
                // The help has the window to itself.
                EXPECT_FALSE(l.status || l.stats || l.hint || l.note || l.welcome);
                EXPECT_TRUE(window.holds(l.help->box));
                EXPECT_GT(l.help->runs.size(), 20u);
            } else {
                EXPECT_EQ(l.status.has_value(), !scene.status.empty());
                EXPECT_EQ(l.stats.has_value(), !scene.stats.empty());
                EXPECT_EQ(l.note.has_value(), !scene.note.empty());
                EXPECT_EQ(l.welcome.has_value(), scene.welcome);
            }
            const auto all = l.all();
            for (size_t a = 0; a < all.size(); ++a) {
                if (!all[a]->has_value()) {
                    continue;
                }
                const OverlayBox& o = **all[a];
                EXPECT_TRUE((all[a] == &l.help ? window : view).holds(o.box)) << "overlay " << a;
                for (size_t b = a + 1; b < all.size(); ++b) {
                    if (all[b]->has_value()) {
                        EXPECT_FALSE(o.box.overlaps((*all[b])->box)) << a << " and " << b;
                    }
                }
                const TextMetrics m{unit.advance * o.scale, unit.lineHeight * o.scale};
                for (const TextRun& run : o.runs) {
                    const Box text{run.x, run.y, columnsOf(run.text) * m.advance, m.lineHeight};
                    EXPECT_TRUE(o.box.holds(text)) << "overlay " << a << ": " << run.text;
                }
            }
        }
    }
}

// The status line lies along the view's bottom edge, clear of the panel at the top left, and grows
// with the view's text scale.
TEST(OverlayLayout, StatusLineRunsAlongTheBottomOfTheView) {
    const TextMetrics unit{7, 13};
    OverlayScene scene;
    scene.status = {"weapon 4 bomb", "paint red, brush 60", "drag drops ice"};
    const OverlayLayout small =
        layoutOverlays(scene, helpPages(FrontEnd::window), {0, 0, 800, 600}, {800, 600}, unit);
    const OverlayLayout large = layoutOverlays(scene, helpPages(FrontEnd::window),
                                               {240, 0, 1440, 1080}, {1920, 1080}, unit);
    ASSERT_TRUE(small.status && large.status);
    EXPECT_EQ(small.status->box.x, 0);
    EXPECT_EQ(small.status->box.bottom(), 600);
    EXPECT_EQ(small.status->box.w, 800);
    ASSERT_EQ(small.status->runs.size(), 1u);
    EXPECT_EQ(small.status->runs[0].text, "weapon 4 bomb | paint red, brush 60 | drag drops ice");
    EXPECT_EQ(large.status->box.x, 240);
    EXPECT_EQ(large.status->box.bottom(), 1080);
    EXPECT_EQ(large.status->box.w, 1440);
    EXPECT_EQ(large.status->box.h, 2 * small.status->box.h);
    EXPECT_EQ(large.status->scale, 2);
    // Hidden, it takes no room.
    scene.status.clear();
    EXPECT_FALSE(
        layoutOverlays(scene, helpPages(FrontEnd::window), {0, 0, 800, 600}, {800, 600}, unit)
            .status);
}

// What forces a redraw: each change of what shows, once, and nothing while it stays the same.
TEST(Overlays, AskForARedrawOnlyWhenWhatTheyShowChanges) {
    Overlays o;
    OverlayFacts f;
    o.start(1000);
    EXPECT_TRUE(o.update(f, 1000)); // the hint appears
    EXPECT_FALSE(o.update(f, 1016));
    EXPECT_FALSE(o.update(f, 6999));
    EXPECT_TRUE(o.update(f, 7000)); // and goes after six seconds
    EXPECT_FALSE(o.update(f, 7016));

    o.toggleStats();
    EXPECT_TRUE(o.update(f, 8000));
    EXPECT_FALSE(o.update(f, 8016)); // the same figures: nothing to draw
    f.rockcount = 10;
    EXPECT_TRUE(o.update(f, 8032));
    f.passes = {true, 62.5, 1.0, 2.0};
    EXPECT_TRUE(o.update(f, 8048));
    EXPECT_FALSE(o.update(f, 8064));
    o.toggleStats();
    EXPECT_TRUE(o.update(f, 8080));
    f.rockcount = 11; // hidden stats do not care
    EXPECT_FALSE(o.update(f, 8096));

    o.showNote("Screenshot saved: /tmp/x.png", 9000);
    EXPECT_TRUE(o.update(f, 9000));
    EXPECT_FALSE(o.update(f, 13999));
    EXPECT_TRUE(o.update(f, 14000)); // the note is gone after five seconds
    EXPECT_FALSE(o.update(f, 14016));

    // The status line shows from the start, and changes with what it says.
    ASSERT_TRUE(o.statusShown());
    f.status = {"weapon none"};
    EXPECT_TRUE(o.update(f, 15000));
    EXPECT_EQ(o.scene().status, f.status);
    EXPECT_FALSE(o.update(f, 15016));
    f.status = {"weapon 1 bullet"};
    EXPECT_TRUE(o.update(f, 15032));
    o.toggleStatus();
    EXPECT_TRUE(o.update(f, 15048));
    EXPECT_TRUE(o.scene().status.empty());
    f.status = {"weapon 2 liquid"}; // a hidden status line does not care
    EXPECT_FALSE(o.update(f, 15064));
}

TEST(Overlays, OpeningTheHelpEndsTheHint) {
    Overlays o;
    OverlayFacts f;
    o.start(0);
    EXPECT_TRUE(o.update(f, 10));
    o.nextHelpPage();
    EXPECT_TRUE(o.helpShown());
    EXPECT_TRUE(o.update(f, 20));
    o.closeHelp();
    EXPECT_FALSE(o.helpShown());
    EXPECT_TRUE(o.update(f, 30));
    EXPECT_FALSE(o.update(f, 40)); // the hint stays away though its seconds are not up
}

// F1 opens the keys card, turns the reference's pages one by one and closes the help after the
// last; a click closes it from any page. Each turn is a new picture.
TEST(Overlays, TheHelpTurnsItsPagesAndCloses) {
    Overlays o;
    OverlayFacts f;
    o.start(0);
    o.update(f, 0);
    for (int page = 1; page <= kHelpPages; ++page) {
        o.nextHelpPage();
        EXPECT_EQ(o.helpPage(), page);
        EXPECT_TRUE(o.update(f, 10 * page));
        EXPECT_EQ(o.scene().helpPage, page);
    }
    o.nextHelpPage();
    EXPECT_FALSE(o.helpShown());
    EXPECT_TRUE(o.update(f, 100));
    o.nextHelpPage();
    o.nextHelpPage();
    EXPECT_EQ(o.helpPage(), 2);
    o.closeHelp();
    EXPECT_EQ(o.helpPage(), 0);
    o.nextHelpPage();
    EXPECT_EQ(o.helpPage(), 1) << "the help opens at its keys card again";
}

// The first start's card shows until it is put away, once; the hint to press F1 waits behind it,
// since the card says so itself.
TEST(Overlays, TheFirstStartsCardShowsUntilPutAway) {
    Overlays o;
    OverlayFacts f;
    o.start(0);
    o.showWelcome();
    EXPECT_TRUE(o.update(f, 10));
    EXPECT_TRUE(o.scene().welcome);
    EXPECT_FALSE(o.scene().hint);
    EXPECT_FALSE(o.update(f, 20));
    EXPECT_TRUE(o.endWelcome());
    EXPECT_FALSE(o.welcomeShown());
    EXPECT_TRUE(o.update(f, 30));
    EXPECT_FALSE(o.scene().welcome);
    EXPECT_TRUE(o.scene().hint) << "its seconds are not up";
    EXPECT_FALSE(o.endWelcome()) << "put away once";
}

// The card lies in the middle of the view, its five steps numbered in order, every word of them
// there.
TEST(Overlays, TheFirstStartsCardHoldsItsStepsInOrder) {
    OverlayScene scene;
    scene.welcome = true;
    const OverlayLayout l =
        layoutOverlays(scene, helpPages(FrontEnd::window), {0, 0, 800, 600}, {800, 600}, {7, 13});
    ASSERT_TRUE(l.welcome);
    EXPECT_EQ(l.welcome->scale, 1);
    EXPECT_NEAR(l.welcome->box.x + l.welcome->box.w / 2, 400, 1);
    EXPECT_NEAR(l.welcome->box.y + l.welcome->box.h / 2, 300, 20);
    std::string numbers;
    std::string text;
    for (const TextRun& r : l.welcome->runs) {
        if (r.ink == Ink::key) {
            numbers += r.text;
        } else {
            text += r.text + " ";
        }
    }
    EXPECT_EQ(numbers, "12345");
    for (const char* step : welcomeCard().steps) {
        EXPECT_NE(text.find(step), std::string::npos) << step;
    }
}

} // namespace
} // namespace wh::frontkit
