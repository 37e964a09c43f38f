#include "LeftPanelTestSupport.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Marker = LeftPanelPinMarker;
using Action = LeftPanelResultMenuEntry::Action;
using Menu = QList<std::optional<LeftPanelResultMenuEntry>>;

LeftPanelSearchItem pinnable(const QString& id, const QString& pinID, LeftPanelResultKind kind = LeftPanelResultKind::app)
{
    LeftPanelSearchItem row;
    row.id = id;
    row.title = "Title of " + id;
    row.kind = kind;
    row.pinID = pinID;
    row.icon = AppListIcon {QStringLiteral("asset")};
    return row;
}

// A pinned row "pinned.a" and a pending unpin of "pinned.b".
struct PinFixture : ModelFixture {
    LeftPanelSearchItem a = pinnable("row.a", "pin.a");
    LeftPanelSearchItem b = pinnable("row.b", "pin.b");
    LeftPanelSearchItem fresh = pinnable("row.c", "pin.c");

    PinFixture()
    {
        library->pinned = {a, b};
        library->unpin("pin.b");
        library->animatedChanges = 0;
    }
};

TEST(LeftPanelPins, PinLabelAndRequestPerMarker)
{
    PinFixture f;
    auto& m = *f.model;
    LeftPanelSearchItem noIcon = f.fresh;
    noIcon.icon.reset();
    LeftPanelSearchItem noPin = f.fresh;
    noPin.pinID.reset();

    struct Case {
        const char* name;
        LeftPanelSearchItem row;
        QString label;
        int requests;
        int restores; // changes run inside the source's animation
    };
    const QList<Case> cases {
        {"a pinned row stays as it is", f.a, "Unpin Title of row.a", 0, 0},
        {"a pending row is restored, not pinned twice", f.b, "Restore Title of row.b", 0, 1},
        {"a new row is pinned", f.fresh, "Pin Title of row.c", 1, 0},
        {"a row without an icon is not pinned", noIcon, "Pin Title of row.c", 0, 0},
        {"a row without a pin id is not pinned", noPin, "Pin Title of row.c", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinFixture g;
        EXPECT_EQ(g.model->pinActionLabel(c.row), c.label);
        g.model->pin(c.row);
        EXPECT_EQ(g.library->pinRequests.size(), c.requests);
        EXPECT_EQ(g.library->animatedChanges, c.restores);
    }
    m.pin(f.fresh);
    ASSERT_EQ(f.library->pinRequests.size(), 1);
    const SharedPinRequest expected {"pin.c", "Title of row.c", std::nullopt, "Title of row.c", *f.fresh.icon,
                                     LeftPanelResultKind::app};
    EXPECT_EQ(f.library->pinRequests[0], expected);
    m.pin(f.b);
    EXPECT_FALSE(f.library->isUnpinPending("pin.b"));
}

TEST(LeftPanelPins, DragEndsOnlyOnTheStateItBeganWith)
{
    struct Case {
        const char* name;
        QString row;
        std::function<void(PinFixture&)> meanwhile;
        bool finished;
        Marker after;
    };
    const QList<Case> cases {
        {"a pinned row is unpinned", "a", [](PinFixture&) {}, true, Marker::pendingUnpin},
        {"a pending row is restored", "b", [](PinFixture&) {}, true, Marker::pinned},
        {"another pin changed the pin list", "a", [](PinFixture& f) { f.model->pin(f.fresh); }, false, Marker::pinned},
        {"the query changed", "a", [](PinFixture& f) { f.model->setQuery("x"); }, false, Marker::pinned},
        {"the row was unpinned from its menu", "a", [](PinFixture& f) { f.library->unpin("pin.a"); }, false,
         Marker::pendingUnpin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinFixture f;
        const LeftPanelSearchItem row = c.row == "a" ? f.a : f.b;
        const LeftPanelDragSession session = f.model->makeDragSession(row);
        EXPECT_EQ(session.itemID, row.id);
        c.meanwhile(f);
        EXPECT_EQ(f.model->finishPinDrag(session, row), c.finished);
        EXPECT_EQ(f.model->pinMarker(row), c.after);
    }
    PinFixture f;
    EXPECT_FALSE(f.model->finishPinDrag(f.model->makeDragSession(f.a), f.b)); // another row
    const LeftPanelDragSession fresh = f.model->makeDragSession(f.fresh);
    EXPECT_TRUE(f.model->finishPinDrag(fresh, f.fresh));
    EXPECT_EQ(f.library->pinRequests.size(), 1);
}

TEST(LeftPanelPins, ResultListTitle)
{
    PinFixture f;
    auto& m = *f.model;
    m.showSection(LeftPanelSection::pinned);
    EXPECT_EQ(m.resultListTitle(), "Pinned items");
    m.setQuery("title");
    EXPECT_EQ(m.resultListTitle(), "Search results");
}

std::optional<LeftPanelResultMenuEntry> entry(Action action, bool enabled)
{
    return LeftPanelResultMenuEntry {action, enabled};
}

TEST(LeftPanelMenus, EntriesByKindAndMarker)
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
