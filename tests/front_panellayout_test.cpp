// The panel's one layout, which the window draws from and hands to the page as text: every
// control on the panel, each a field the session knows and each field placed once, in tab order;
// the page's text says what the table says; and which view pixels lie over the playfield wherever
// the camera has put it.
#include "frontkit/panellayout.hpp"
#include "frontkit/playfieldview.hpp"
#include "session/input.hpp"
#include "tools/panelfields.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace wh::frontkit {
namespace {

TEST(PanelLayout, EveryControlLiesOnThePanel) {
    for (const PanelControl& c : panelControls()) {
        const TwipsBox& b = c.box;
        EXPECT_GT(b.width, 0) << c.name;
        EXPECT_GT(b.height, 0) << c.name;
        EXPECT_GE(b.left, 0) << c.name;
        EXPECT_GE(b.top, 0) << c.name;
        EXPECT_LE(b.left + b.width, kPanelBox.width) << c.name;
        EXPECT_LE(b.top + b.height, kPanelBox.height) << c.name;
    }
}

// Each text box, check box and list is one the session reads, each is placed exactly once, and
// the labels without a caption of their own are the two the game writes.
TEST(PanelLayout, EveryFieldHasOneControlOfItsKind) {
    std::multiset<std::string> named;
    for (const PanelControl& c : panelControls()) {
        named.insert(c.name);
        const std::string_view name = c.name;
        switch (c.kind) {
        case PanelKind::text:
            EXPECT_NE(findPanelTextField(name), nullptr) << name;
            EXPECT_EQ(c.caption, nullptr) << name;
            break;
        case PanelKind::check:
            EXPECT_NE(findPanelCheckField(name), nullptr) << name;
            EXPECT_EQ(c.caption, nullptr) << name;
            break;
        case PanelKind::list:
            EXPECT_TRUE(name == session::listName(session::ListId::typelist) ||
                        name == session::listName(session::ListId::subtypelist))
                << name;
            EXPECT_EQ(c.caption, nullptr) << name;
            break;
        case PanelKind::label:
            if (c.caption == nullptr) {
                EXPECT_TRUE(name == "typelbl" || name == "subtypelbl") << name;
            } else {
                EXPECT_NE(std::string_view(c.caption), "") << name;
            }
            break;
        }
    }
    std::vector<std::string> wanted = {"typelist", "subtypelist", "typelbl", "subtypelbl"};
    for (const PanelTextField& f : kPanelTextFields) {
        wanted.emplace_back(f.name);
    }
    for (const PanelCheckField& f : kPanelCheckFields) {
        wanted.emplace_back(f.name);
    }
    for (const std::string& name : wanted) {
        EXPECT_EQ(named.count(name), 1u) << name;
    }
    for (const std::string& name : named) {
        EXPECT_EQ(named.count(name), 1u) << name << " is placed more than once";
    }
}

// The controls that take the focus come first, so Tab walks them in the table's order and never
// stops on a label.
TEST(PanelLayout, TheLabelsComeAfterEveryControlThatTakesTheFocus) {
    bool labels = false;
    for (const PanelControl& c : panelControls()) {
        if (c.kind == PanelKind::label) {
            labels = true;
        } else {
            EXPECT_FALSE(labels) << c.name << " comes after a label";
        }
    }
}

// Read back as the page reads it: tab-separated fields, the panel's line first.
TEST(PanelLayout, TheTextThePageReadsSaysWhatTheTableSays) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(panelLayoutText());
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');) {
            fields.push_back(field);
        }
        if (!line.empty() && line.back() == '\t') {
            fields.emplace_back(); // an empty caption
        }
        lines.push_back(fields);
    }
    const std::span<const PanelControl> controls = panelControls();
    ASSERT_EQ(lines.size(), controls.size() + 1);
    const auto expectLine = [](const std::vector<std::string>& fields, std::string_view kind,
                               std::string_view name, const TwipsBox& box, const char* caption) {
        ASSERT_EQ(fields.size(), 7u) << name;
        EXPECT_EQ(fields[0], kind);
        EXPECT_EQ(fields[1], name);
        EXPECT_EQ(std::stoi(fields[2]), box.left) << name;
        EXPECT_EQ(std::stoi(fields[3]), box.top) << name;
        EXPECT_EQ(std::stoi(fields[4]), box.width) << name;
        EXPECT_EQ(std::stoi(fields[5]), box.height) << name;
        EXPECT_EQ(fields[6], caption == nullptr ? "" : caption) << name;
    };
    expectLine(lines[0], "panel", kPanelName, kPanelBox, kPanelCaption);
    for (size_t i = 0; i < controls.size(); ++i) {
        const PanelControl& c = controls[i];
        expectLine(lines[i + 1], panelKindName(c.kind), c.name, c.box, c.caption);
    }
}

// The playfield is 4267 x 601 pixels (64005 x 9015 twips); the camera puts its corner at
// (Left, Top) twips in the view.
TEST(PlayfieldView, PixelsOverThePlayfieldWhereverTheCameraPutsIt) {
    struct Case {
        float left, top;
        int px, py;
        bool over;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true},
        {0, 0, -1, 0, false},
        {0, 0, 0, -1, false},
        {0, 0, 799, 599, true},
        {-63855, 0, 9, 0, true}, // the playfield's last column
        {-63855, 0, 10, 0, false},
        {0, -15, 0, 599, true}, // its last row
        {0, -15, 0, 600, false},
        {0, 3000, 400, 199, false}, // moved down: the view's top
                                    // uncovered
        {0, 3000, 400, 200, true},
        {-7.5F, 0, 0, 0, true}, // half a pixel in
        {7.5F, 0, 0, 0, false}, // half a pixel out
        {0, 0, INT_MAX, 0, false},
        {0, 0, INT_MIN, 0, false},
        {0, 0, 0, INT_MAX, false},
    };
    auto g = std::make_unique<Game>();
    for (const Case& c : cases) {
        g->picground.Left = c.left;
        g->picground.Top = c.top;
        EXPECT_EQ(overPlayfield(*g, c.px, c.py), c.over)
            << c.px << "," << c.py << " left " << c.left << " top " << c.top;
    }
}

} // namespace
} // namespace wh::frontkit
