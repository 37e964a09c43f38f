#include "LeftPanelPinFixture.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Action = LeftPanelResultMenuEntry::Action;
using Menu = QList<std::optional<LeftPanelResultMenuEntry>>;

std::optional<LeftPanelResultMenuEntry> entry(Action action, bool enabled)
{
    return LeftPanelResultMenuEntry {action, enabled};
}

TEST(LeftPanelRowMenu, EntriesByKindAndMarker)
{
    const std::optional<LeftPanelResultMenuEntry> separator; // drawn as a separator
    LeftPanelSearchItem recentFile = pinnable("recent.file", "file:/tmp/a");
    recentFile.kind = LeftPanelResultKind::file;
    recentFile.recentLine = LeftPanelRecentLine {"Files", "now"};
    LeftPanelSearchItem recentTabRow = pinnable("recent-tab.t", "tab:https://a.example/", LeftPanelResultKind::tab);
    recentTabRow.recentLine = LeftPanelRecentLine {"Web", "now"};
    recentTabRow.recentTab = RecentTabAddress {"https://moved.example/", "browser"};
    LeftPanelSearchItem recentAppRow = pinnable("recent-app.e", "app:editor");
    recentAppRow.recentLine = LeftPanelRecentLine {"Apps", "now"};
    LeftPanelSearchItem tabResult = pinnable("browser.b.1.1", "tab:https://b.example/", LeftPanelResultKind::tab);
    LeftPanelSearchItem plainApp = pinnable("running.9", "app:plain");

    struct Case {
        const char* name;
        LeftPanelSearchItem row;
        Menu expected;
    };
    PinFixture f;
    const QList<Case> cases {
        {"a recents file offers the folder, never enabled", recentFile,
         Menu({entry(Action::open, false), entry(Action::revealInFinder, false), entry(Action::pin, true), separator,
               entry(Action::removeFromRecents, true)})},
        {"a recents tab whose address moved cannot be opened or copied", recentTabRow,
         Menu({entry(Action::open, false), entry(Action::copyURL, false), entry(Action::pin, true), separator,
               entry(Action::removeFromRecents, true)})},
        {"a recents app opens through its bundle", recentAppRow,
         Menu({entry(Action::open, true), entry(Action::pin, true), separator, entry(Action::removeFromRecents, true)})},
        {"a pending result offers an enabled Pin", f.b, Menu({entry(Action::open, false), entry(Action::pin, true)})},
        {"a pinned result offers Unpin", f.a, Menu({entry(Action::open, false), entry(Action::unpin, true)})},
        {"a tab result offers Close tab, disabled", tabResult,
         Menu({entry(Action::open, false), entry(Action::pin, true), entry(Action::closeTab, false)})},
        {"a plain app result cannot be opened", plainApp, Menu({entry(Action::open, false), entry(Action::pin, true)})},
    };
    f.model->copyAddress = [](const QString&) {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Menu got = f.model->resultMenuEntries(c.row);
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].has_value(), c.expected[i].has_value()) << i;
            if (got[i] && c.expected[i]) {
                EXPECT_EQ(int(got[i]->action), int(c.expected[i]->action)) << i;
                EXPECT_EQ(got[i]->isEnabled, c.expected[i]->isEnabled) << i;
            }
        }
    }

    // An open app menu, or a live result menu, for the row enables Open.
    LeftPanelAppMenuOpen appMenu;
    appMenu.origin.surface = LeftPanelAppMenuOrigin::Recents {recentTabRow.id, std::nullopt};
    EXPECT_TRUE(f.model->resultMenuEntries(recentTabRow, std::nullopt, appMenu)[0]->isEnabled);
    appMenu.origin.surface = LeftPanelAppMenuOrigin::AllList {};
    appMenu.origin.row.rowID = plainApp.id;
    EXPECT_TRUE(f.model->resultMenuEntries(plainApp, std::nullopt, appMenu)[0]->isEnabled);
    const LeftPanelResultMenuOpen resultMenu {plainApp.id, {}};
    EXPECT_TRUE(f.model->resultMenuEntries(plainApp, resultMenu)[0]->isEnabled);
    EXPECT_FALSE(f.model->resultMenuEntries(f.a, resultMenu)[0]->isEnabled);
}

} // namespace
} // namespace brenlux::test
