// The focus register of a list: which row the Return key goes to, and probes that a newer
// showing of the same row stored surviving the older row's removal.
#include "left_panel/views/LeftPanelFocusedRow.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

LeftPanelKeyboardBinding binding(qint64 session, qint64 epoch = 0)
{
    return {{LeftPanelScreen::of(LeftPanelScreen::Kind::all), session}, epoch};
}

const LeftPanelKeyboardRow kNotes {LeftPanelKeyboardRow::Kind::app, QStringLiteral("running.2")};
const LeftPanelKeyboardRow kEditor {LeftPanelKeyboardRow::Kind::app, QStringLiteral("running.1")};

TEST(LeftPanelFocusedRow, ReturnGoesToTheOneFocusedRowOnly)
{
    struct Case {
        const char* name;
        bool notesFocused;
        bool editorFocused;
        std::optional<LeftPanelKeyboardRow> target;
    };
    const Case cases[] = {
        {"none focused", false, false, std::nullopt},
        {"one focused", true, false, kNotes},
        {"two report focus", true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        LeftPanelFocusedRow rows;
        rows.addProbe(kNotes, binding(4), [&] { return c.notesFocused; });
        rows.addProbe(kEditor, binding(4), [&] { return c.editorFocused; });
        const auto target = rows.focusedTarget();
        EXPECT_EQ(target.has_value(), c.target.has_value()) << c.name;
        if (target && c.target) {
            EXPECT_EQ(target->row, *c.target) << c.name;
            EXPECT_EQ(target->binding, binding(4)) << c.name;
        }
    }
}

TEST(LeftPanelFocusedRow, AnOlderShowingsRemovalLeavesTheNewerProbe)
{
    LeftPanelFocusedRow rows;
    rows.addProbe(kNotes, binding(4), [] { return false; });
    rows.addProbe(kNotes, binding(5), [] { return true; }); // the same row drawn for the next showing
    ASSERT_EQ(rows.probes().size(), 1);

    rows.removeProbe(kNotes, binding(4));
    ASSERT_TRUE(rows.focusedTarget().has_value()) << "the newer probe stays";
    EXPECT_EQ(rows.focusedTarget()->binding, binding(5));

    rows.removeProbe(kNotes, binding(5, 1));
    EXPECT_EQ(rows.probes().size(), 1) << "another keyboard epoch is another binding";
    rows.removeProbe(kEditor, binding(5));
    EXPECT_EQ(rows.probes().size(), 1) << "no probe for that row: nothing happens";
    rows.removeProbe(kNotes, binding(5));
    EXPECT_TRUE(rows.probes().isEmpty());
}

} // namespace
