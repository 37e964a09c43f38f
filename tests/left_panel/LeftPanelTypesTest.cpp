#include "LeftPanelRows.h"

#include "left_panel/LeftPanelDisplay.h"
#include "left_panel/LeftPanelTypes.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

TEST(AppListItem, CurrentChildIsTheFirstWithTheID)
{
    AppListItem app = browserRow(1, "Browser", "org.example.Browser", 2);
    EXPECT_FALSE(app.currentChild());
    app.currentItemID = "nothing";
    EXPECT_FALSE(app.currentChild());
    app.items[1].id = app.items[0].id;
    app.currentItemID = app.items[0].id;
    ASSERT_TRUE(app.currentChild());
    EXPECT_EQ(app.currentChild()->title, "Tab 1");
}

TEST(AppListItem, OriginsAndProcessesCompareByIdentity)
{
    const auto instance = makeApp(1, "a");
    const RunningAppRowOrigin origin {"running.1", 3, instance};
    const RunningAppRowOrigin sameObject {"running.1", 3, instance};
    // Same row and run, but the app was relaunched: another object.
    const RunningAppRowOrigin relaunched {"running.1", 3, makeApp(1, "a")};
    EXPECT_EQ(origin, sameObject);
    EXPECT_EQ(qHash(origin), qHash(sameObject));
    EXPECT_NE(origin, relaunched);
    EXPECT_NE(qHash(origin), qHash(relaunched));
    EXPECT_NE(origin, (RunningAppRowOrigin {"running.1", 4, instance}));

    EXPECT_NE((ProcessIdentity {7, 100, 1}), (ProcessIdentity {7, 100, 2}));
}

TEST(AppListItem, PinRequestOfChildren)
{
    AppListItem app = browserRow(1, "Browser", "org.example.Browser", 1);
    app.icon = AppListIcon {{}, 1.0, "/apps/browser.desktop", std::nullopt};
    AppListChild tab = app.items[0];
    tab.icon = AppListIcon {{}, 1.0, std::nullopt, "site1.example"};
    tab.shortName = "site1";

    LeftPanelSearchItem item = tab.pinRequest(app);
    EXPECT_EQ(item.kind, LeftPanelResultKind::tab);
    EXPECT_EQ(item.subtitle, "Browser - site1.example");
    EXPECT_EQ(item.icon, tab.icon);
    EXPECT_EQ(item.appName, "site1");
    EXPECT_FALSE(item.recentLine || item.appOrigin || item.recentTab || item.tabOrigin);

    tab.subtitle.reset();
    tab.shortName.reset();
    tab.icon.reset();
    item = tab.pinRequest(app);
    EXPECT_EQ(item.subtitle, "Browser");
    EXPECT_EQ(item.appName, "Browser");
    EXPECT_EQ(item.icon, app.icon);

    AppListChild window {"w1", "Document", "sub", AppListIcon {"own", 1.0, {}, {}}, AppListChild::Kind::window};
    item = window.pinRequest(app);
    EXPECT_EQ(item.kind, LeftPanelResultKind::window);
    EXPECT_EQ(item.subtitle, "Browser");
    EXPECT_EQ(item.appName, "Browser");
    EXPECT_EQ(item.icon, app.icon); // never the window's own icon
}

TEST(AppListItem, Expandability)
{
    using Route = AppListItem::OpenRoute;
    const AppListChild child {"c", "Child"};
    const struct {
        Route route;
        bool hasChild;
        bool windowSource;
        bool running;
        bool expandable;
    } cases[] = {
        {Route::activate, false, false, true, false}, // an ordinary running app
        {Route::activate, true, false, true, false},
        {Route::activate, false, true, false, false},
        {Route::activate, false, false, false, false}, // nothing to list
        {Route::activate, true, false, false, true},
        {Route::expand, false, false, true, true},     // a browser with no tabs yet
        {Route::expand, false, false, false, false},
        {Route::expand, false, true, false, true},
    };
    for (const auto& c : cases) {
        AppListItem row;
        row.openRoute = c.route;
        if (c.hasChild) {
            row.items.append(child);
        }
        if (c.windowSource) {
            row.windowSource = ProcessIdentity {1, 2, 3};
        }
        row.isRunningInstance = c.running;
        EXPECT_EQ(row.isExpandable(), c.expandable) << int(c.route) << c.hasChild << c.windowSource << c.running;
    }
}

TEST(LeftPanelTypes, SessionOfferCounts)
{
    const struct {
        qint64 apps;
        qint64 tabs;
        const char* text;
    } cases[] = {
        {1, 0, "1 app"},
        {3, 1, "3 apps \u00B7 1 tab"},
        {2, 5, "2 apps \u00B7 5 tabs"},
        {0, 0, "0 apps"},
        {1, -2, "1 app"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((LeftPanelSessionOffer {c.apps, c.tabs}).countsText(), QString::fromUtf8(c.text));
    }
}

TEST(LeftPanelTypes, RecentEntrySearchItem)
{
    LeftPanelRecentEntry tab = recentTab("1", "Docs", LeftPanelRecentEntry::Day::today, "https://docs.example", "b");
    tab.pinSubtitle = "Browser - docs.example";
    LeftPanelSearchItem item = tab.searchItem();
    EXPECT_EQ(item.subtitle, "Browser - docs.example");
    EXPECT_EQ(item.recentLine, (LeftPanelRecentLine {"Apps", "now"}));
    EXPECT_EQ(item.recentTab, (RecentTabAddress {"https://docs.example", "b"}));

    tab.browserBundle.reset();
    EXPECT_FALSE(tab.searchItem().recentTab);
    LeftPanelRecentEntry app = recentApp("2", "Editor", LeftPanelRecentEntry::Day::today);
    app.url = "https://x.example";
    app.browserBundle = "b";
    EXPECT_FALSE(app.searchItem().recentTab);
}

TEST(LeftPanelTypes, CreationSelectionKeepsCandidateOrder)
{
    LeftPanelCreationDisplay display;
    display.candidates.apps = {{"a1", "One", {}}, {"a2", "Two", {}}};
    display.candidates.tabs = {{"t1", "T1", "d", {}, "a1"}, {"t2", "T2", "d", {}, "a2"}, {"t3", "T3", "d", {}, "a1"}};
    display.draft.appIDs = {"a2", "gone", "a1"};
    display.draft.tabIDs = {"t3", "t1"};
    QStringList apps;
    for (const auto& app : display.selectedApps()) {
        apps << app.id;
    }
    QStringList tabs;
    for (const auto& tab : display.selectedTabs()) {
        tabs << tab.id;
    }
    EXPECT_EQ(apps, (QStringList {"a1", "a2"}));
    EXPECT_EQ(tabs, (QStringList {"t1", "t3"}));
    EXPECT_EQ(display.selectedTabCount("a1"), 2);
    EXPECT_EQ(display.selectedTabCount("a2"), 0);
}

TEST(LeftPanelTypes, PinDragProgress)
{
    using D = LeftPanelPinDrag::Direction;
    const struct {
        D direction;
        bool cancelled;
        double x;
        double y;
        double fill;
    } cases[] = {
        {D::right, false, 24, 0, 0.5},  {D::right, false, 47, 0, 0.9},  {D::right, false, 48, 10, 1.0},
        {D::right, false, 60, 70, 0.9}, {D::right, false, -30, 0, 0.0}, {D::left, false, -48, 0, 1.0},
        {D::right, true, 48, 0, 1.0},   {D::right, true, 30, 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeftPanelPinDrag::progress(c.direction, c.cancelled, c.x, c.y), c.fill) << c.x << "," << c.y;
    }
}

TEST(LeftPanelTypes, MenuEntriesAndLevels)
{
    using A = LeftPanelResultMenuEntry::Action;
    EXPECT_EQ(LeftPanelResultMenuEntry::basicEntries(true, LeftPanelPinMarker::pendingUnpin, true),
              (QList<LeftPanelResultMenuEntry> {{A::open, false}, {A::pin, true}, {A::closeTab, false}}));
    EXPECT_EQ(LeftPanelResultMenuEntry::basicEntries(false, LeftPanelPinMarker::pinned, false),
              (QList<LeftPanelResultMenuEntry> {{A::open, false}, {A::unpin, true}}));
    EXPECT_EQ(LeftPanelResultMenuEntry::title(A::revealInFinder), "Open Containing Folder");
    EXPECT_EQ(LeftPanelResultMenuEntry::title(A::closeTab), "Close tab");

    EXPECT_NE(LeftPanelWorkspaceLevel::detailsOf("a"), LeftPanelWorkspaceLevel::detailsOf("b"));
    EXPECT_EQ(LeftPanelWorkspaceLevel::list(), LeftPanelWorkspaceLevel::list());
    EXPECT_NE(LeftPanelWorkspaceLevel::list(), LeftPanelWorkspaceLevel::detailsOf(""));
}

TEST(LeftPanelDisplay, ScreenAndHeightPerCase)
{
    using K = LeftPanelDisplay::Kind;
    using S = LeftPanelScreen::Kind;
    LeftPanelWorkspaceDetailsDisplay filteredEmpty;
    filteredEmpty.isFiltered = true;
    LeftPanelWorkspaceDetailsDisplay unfiltered;
    LeftPanelCreationDisplay review;
    review.draft.steps = {LeftPanelCreationStep::start, LeftPanelCreationStep::review};
    const struct {
        LeftPanelDisplay display;
        LeftPanelScreen screen;
        double height;
    } cases[] = {
        {LeftPanelDisplay::section(LeftPanelContent::withApps({runningRow(1, "A")})), LeftPanelScreen::of(S::all), 618},
        {LeftPanelDisplay::section(LeftPanelContent::empty()), LeftPanelScreen::of(S::allEmpty), 443},
        {LeftPanelDisplay::results({}, {}), LeftPanelScreen::of(S::results), 596},
        {LeftPanelDisplay::pinned({}), LeftPanelScreen::of(S::pinned), 596},
        {LeftPanelDisplay::recentGroups({}), LeftPanelScreen::of(S::recents), 618},
        {LeftPanelDisplay::workspaceList({}), LeftPanelScreen::of(S::workspaces), 519},
        {LeftPanelDisplay::details(filteredEmpty), LeftPanelScreen::workspaceDetails(""), 485},
        {LeftPanelDisplay::details(unfiltered), LeftPanelScreen::workspaceDetails(""), 760},
        {LeftPanelDisplay::workspaceAppOf({}), LeftPanelScreen::workspaceApp("", ""), 485},
        {LeftPanelDisplay::creationOf({}), LeftPanelScreen::workspaceCreation(LeftPanelCreationStep::start), 443},
        {LeftPanelDisplay::creationOf(review), LeftPanelScreen::workspaceCreation(LeftPanelCreationStep::review), 679},
        {LeftPanelDisplay::of(K::noResults), LeftPanelScreen::of(S::noResults), 485},
        {LeftPanelDisplay::of(K::pinnedEmpty), LeftPanelScreen::of(S::pinnedEmpty), 485},
        {LeftPanelDisplay::of(K::recentsEmpty), LeftPanelScreen::of(S::recentsEmpty), 443},
        {LeftPanelDisplay::of(K::workspacesEmpty), LeftPanelScreen::of(S::workspacesEmpty), 443},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.display.screen(), c.screen) << int(c.display.kind);
        EXPECT_EQ(c.display.panelHeight(), c.height) << int(c.display.kind);
    }
}

TEST(LeftPanelDisplay, ExpandedAppHeight)
{
    const struct {
        int tabs;
        double raw;
        double height;
        bool overflows;
    } cases[] = {
        {0, 356, 519, false},
        {3, 467, 519, false},   // 356 + 3 x 29 + 2 x 12
        {10, 754, 754, false},  // 356 + 290 + 108
        {20, 1164, 794, true},  // 356 + 580 + 228
    };
    for (const auto& c : cases) {
        const AppListItem app = browserRow(1, "Browser", "b", c.tabs);
        EXPECT_EQ(app.expandedRawHeight(), c.raw) << c.tabs;
        EXPECT_EQ(LeftPanelDisplay::appExpanded({app, {}}).panelHeight(), c.height) << c.tabs;
        EXPECT_EQ(app.expandedListOverflows(), c.overflows) << c.tabs;
    }
    AppListItem windows = runningRow(2, "Editor");
    windows.items = {{"w1", "One"}, {"w2", "Two"}};
    EXPECT_EQ(windows.expandedRawHeight(), 356 + 48 + 10);
}
