// The library window's builders without a display: the sidebar, the undo toast it places and
// the room below the page, the Clear Recents actions, the focus after a removal, the greeting,
// Search and the change animation.
#include "library/LibraryRows.h"
#include "panels/toast/LibraryUndoToast.h"
#include "library/window/LibraryWindowActions.h"
#include "library/window/LibraryWindowPresenter.h"
#include "preferences/SettingsModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;
using test::LibraryFixture;
using test::pinnedRow;
using test::recentRow;

namespace {

LibraryRecentItem tabRow(const QString& id)
{
    LibraryRecentItem item = recentRow(id);
    item.kind = LibraryPinnedKind::tab;
    item.url = QStringLiteral("https://example.org/") + id;
    return item;
}

LibraryOverviewContent contentWith(QList<LibraryPinnedItem> pinned, QList<LibraryRecentItem> recents)
{
    LibraryOverviewContent content;
    content.pinned = std::move(pinned);
    content.recents = std::move(recents);
    return content;
}

struct Window {
    explicit Window(LibraryOverviewContent content = {})
        : library(std::move(content))
        , presenter(*library.model, settings, [this] { return reduceMotion; }, library.scheduler)
    {
    }
    LibraryFixture library;
    SettingsModel settings;
    bool reduceMotion = false;
    LibraryWindowPresenter presenter;
};

} // namespace

TEST(LibraryWindow, SidebarListsTheSixPagesInOrder)
{
    const std::vector<LibrarySidebarRow> expected {
        {LibraryPage::overview, QStringLiteral("Overview"), QStringLiteral("rectangle.grid.2x2")},
        {LibraryPage::workspaces, QStringLiteral("Workspaces"), QStringLiteral("rectangle.3.group")},
        {LibraryPage::pinned, QStringLiteral("Pinned"), QStringLiteral("pin")},
        {LibraryPage::recents, QStringLiteral("Recents"),
         QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90")},
        {LibraryPage::activity, QStringLiteral("Activity"), QStringLiteral("chart.bar")},
        {LibraryPage::widgets, QStringLiteral("Widgets"), QStringLiteral("widget.small")},
    };
    EXPECT_EQ(librarySidebarRows(), expected);
}

TEST(LibraryWindow, ToastFollowsTheNewestPendingActionWithItsWidthAndPadding)
{
    LibraryRecentItem tab = tabRow(QStringLiteral("docs"));
    tab.app.name = QStringLiteral("Browser");
    Window window(contentWith({pinnedRow(QStringLiteral("notes"))}, {tab, recentRow(QStringLiteral("term"))}));
    LibraryModel& model = *window.library.model;

    LibraryUndoToastPlacement none = libraryUndoToastPlacement(model);
    EXPECT_FALSE(none.content);
    EXPECT_EQ(none.pageBottomPadding, 20);
    EXPECT_FALSE(window.presenter.toastShown());

    model.unpin(QStringLiteral("notes"));
    LibraryUndoToastPlacement unpin = libraryUndoToastPlacement(model);
    ASSERT_TRUE(unpin.content);
    EXPECT_EQ(unpin.content->width, 266);
    EXPECT_EQ(unpin.content->message, "notes app unpinned");
    EXPECT_EQ(unpin.content->fullMessage, "notes title unpinned");
    EXPECT_EQ(unpin.content->undoLabel, "Undo unpinning notes title");
    EXPECT_EQ(unpin.leftShift, 9);
    EXPECT_EQ(unpin.paddingBelow, 20);
    EXPECT_EQ(unpin.pageBottomPadding, 111);

    // A newer removal of a tab: the short text names its app.
    model.removeRecent(QStringLiteral("docs"));
    LibraryUndoToastPlacement removal = libraryUndoToastPlacement(model);
    ASSERT_TRUE(removal.content);
    EXPECT_EQ(removal.content->width, 323);
    EXPECT_EQ(removal.content->message, "Browser removed from Recents");
    EXPECT_EQ(removal.content->fullMessage, "docs title removed from Recents");
    EXPECT_EQ(removal.content->undoLabel, "Undo removing docs title from Recents");
    EXPECT_EQ(removal.leftShift, 2.5);
    EXPECT_EQ(removal.paddingBelow, 21);
    EXPECT_EQ(removal.pageBottomPadding, 112);
    EXPECT_TRUE(window.presenter.toastShown());
    EXPECT_EQ(window.presenter.toast().content(), *removal.content);

    // Undo from the toast brings the unpin's toast back.
    window.presenter.toast().undoPressed();
    EXPECT_FALSE(model.isRecentRemovalPending(QStringLiteral("docs")));
    EXPECT_EQ(window.presenter.toast().content().width, 266);
    EXPECT_EQ(window.presenter.bottomPadding(), 111);

    // A clear is newest now.
    model.setClearRangeSelection(LibraryClearRange::allHistory);
    model.confirmClearRecents();
    LibraryUndoToastPlacement clear = libraryUndoToastPlacement(model);
    ASSERT_TRUE(clear.content);
    EXPECT_EQ(clear.content->message, "Recents cleared");
    EXPECT_EQ(clear.content->undoLabel, "Undo clearing Recents");
    EXPECT_EQ(clear.pageBottomPadding, 112);
    window.presenter.toast().undoPressed();
    EXPECT_EQ(model.visibleRecents().size(), 2);
}

TEST(LibraryWindow, AnUnpinWhoseItemLeftShowsNoToastButKeepsItsPadding)
{
    Window window(contentWith({pinnedRow(QStringLiteral("notes"))}, {}));
    LibraryModel& model = *window.library.model;
    model.unpin(QStringLiteral("notes"));
    ASSERT_TRUE(window.presenter.toastShown());
    // A replacement of the content without the item is published while the unpin is still
    // pending (the model drops it right after).
    std::optional<LibraryUndoToastPlacement> seen;
    bool toastWhileLeft = true;
    QObject::connect(&model, &LibraryModel::changed, [&] {
        if (!seen) {
            seen = libraryUndoToastPlacement(model);
            toastWhileLeft = window.presenter.toastShown();
        }
    });
    LibraryOverviewContent next = model.content();
    next.pinned.clear();
    model.setContent(next);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->content);
    EXPECT_EQ(seen->pageBottomPadding, 111);
    EXPECT_FALSE(toastWhileLeft);
}

TEST(LibraryWindow, ChangesAnimateOverAQuarterSecondExceptUnderReduceMotion)
{
    LibraryAnimation& animation = LibraryAnimation::shared();
    EXPECT_EQ(animation.duration(), 0);
    int inside = -1;
    withLibraryAnimation(false, [&] { inside = animation.duration(); });
    EXPECT_EQ(inside, 250);
    withLibraryAnimation(true, [&] { inside = animation.duration(); });
    EXPECT_EQ(inside, 0);
    // Nested: the inner change is at once, the outer one glides again after it.
    withLibraryAnimation(false, [&] {
        withLibraryAnimation(true, [&] { inside = animation.duration(); });
        EXPECT_EQ(inside, 0);
        EXPECT_EQ(animation.duration(), 250);
    });
    EXPECT_EQ(animation.duration(), 0);
}

TEST(LibraryWindow, ClearRecentsActionsFollowTheModelsSelection)
{
    Window empty;
    RecentsClearHistory none = makeRecentsClearHistory(*empty.library.model);
    none.begin();
    EXPECT_FALSE(empty.library.model->clearRangeSelection()) << "no dialog over an empty list";

    const QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    Window window(contentWith({}, {recentRow(QStringLiteral("old"), LibraryRecentDay::earlier, now.addDays(-20)),
                                   recentRow(QStringLiteral("older"), LibraryRecentDay::earlier, now.addDays(-60))}));
    LibraryModel& model = *window.library.model;
    RecentsClearHistory history = makeRecentsClearHistory(model);
    history.select(LibraryClearRange::allHistory);
    EXPECT_FALSE(model.clearRangeSelection()) << "a late click cannot reopen the dialog";
    history.begin();
    EXPECT_EQ(model.clearRangeSelection(), LibraryClearRange::today);
    EXPECT_FALSE(history.canClear(LibraryClearRange::today));
    EXPECT_FALSE(window.presenter.canClear());
    EXPECT_TRUE(history.canClear(LibraryClearRange::last30Days));
    history.confirm();
    EXPECT_EQ(model.clearRangeSelection(), LibraryClearRange::today) << "nothing to clear: the dialog stays";
    history.select(LibraryClearRange::last30Days);
    EXPECT_TRUE(window.presenter.canClear());
    EXPECT_TRUE(recentsRemainOutside(model, LibraryClearRange::last30Days));
    EXPECT_FALSE(recentsRemainOutside(model, LibraryClearRange::allHistory));
    history.confirm();
    EXPECT_FALSE(model.clearRangeSelection());
    EXPECT_EQ(model.visibleRecents().size(), 1);
    history.begin();
    history.cancel();
    EXPECT_FALSE(model.clearRangeSelection());
}

TEST(LibraryWindow, RemovingTheFocusedEntryMovesTheFocusByTheRules)
{
    const QStringList three {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    struct Case {
        const char* name;
        QString removed;
        QStringList displayed;
        qsizetype items;
        std::optional<RecentsFocus> expected;
    };
    const Case cases[] {
        {"middle: the next entry's More", QStringLiteral("b"), three, 3, RecentsFocus::more(QStringLiteral("c"))},
        {"first: the next entry's More", QStringLiteral("a"), three, 3, RecentsFocus::more(QStringLiteral("b"))},
        {"last of several: the previous one's", QStringLiteral("c"), three, 3, RecentsFocus::more(QStringLiteral("b"))},
        {"only shown, others remain: the chip", QStringLiteral("a"), {QStringLiteral("a")}, 4,
         RecentsFocus::chip(LibraryPinnedFilter::tabs)},
        {"the last entry: the sidebar", QStringLiteral("a"), {QStringLiteral("a")}, 1, std::nullopt},
        {"not shown, others remain: the chip", QStringLiteral("x"), three, 3, RecentsFocus::chip(LibraryPinnedFilter::tabs)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recentsFocusAfterRemoval(c.removed, c.displayed, c.items, LibraryPinnedFilter::tabs), c.expected) << c.name;
    }
}

TEST(LibraryWindow, RecentsShowTodayThenYesterdayThenEarlierOfTheChosenKind)
{
    LibraryRecentItem tab = tabRow(QStringLiteral("tab"));
    tab.day = LibraryRecentDay::earlier;
    const QList<LibraryRecentItem> items {recentRow(QStringLiteral("e"), LibraryRecentDay::earlier),
                                          recentRow(QStringLiteral("y"), LibraryRecentDay::yesterday), tab,
                                          recentRow(QStringLiteral("t"), LibraryRecentDay::today)};
    QStringList ids;
    for (const auto& item : recentsDisplayOrder(items, LibraryPinnedFilter::all)) {
        ids << item.id;
    }
    EXPECT_EQ(ids, QStringList({"t", "y", "e", "tab"}));
    ASSERT_EQ(recentsDisplayOrder(items, LibraryPinnedFilter::tabs).size(), 1);
    EXPECT_TRUE(recentsDisplayOrder(items, LibraryPinnedFilter::files).isEmpty());
}

TEST(LibraryWindow, RecentsFilterIsIgnoredWhileTheListIsEmpty)
{
    Window empty;
    empty.presenter.selectRecentsFilter(QStringLiteral("tabs"));
    EXPECT_EQ(empty.library.model->recentsFilter(), LibraryPinnedFilter::all);
    Window window(contentWith({}, {recentRow(QStringLiteral("a"))}));
    window.presenter.selectRecentsFilter(QStringLiteral("tabs"));
    EXPECT_EQ(window.library.model->recentsFilter(), LibraryPinnedFilter::tabs);
    EXPECT_TRUE(window.presenter.recentSections().isEmpty());
}

TEST(LibraryWindow, GreetingChangesAtNoonOnTheModelsClock)
{
    Window window;
    const QDate day(2026, 1, 5);
    window.library.clock.setNow(QDateTime(day, QTime(11, 59), Qt::LocalTime));
    EXPECT_EQ(window.presenter.greeting(), "Good morning");
    window.library.clock.setNow(QDateTime(day, QTime(12, 0), Qt::LocalTime));
    EXPECT_EQ(window.presenter.greeting(), "Good afternoon");
}

TEST(LibraryWindow, GuardsOfSearchSettingsHistoryAndNewWorkspace)
{
    Window window;
    LibraryModel& model = *window.library.model;
    EXPECT_FALSE(window.presenter.searchAvailable());
    window.presenter.openSearch();
    int searches = 0;
    model.openSearch = [&] { ++searches; };
    EXPECT_TRUE(window.presenter.searchAvailable());
    window.presenter.openSearch();
    EXPECT_EQ(searches, 1);

    QVariantMap overview = window.presenter.overview();
    EXPECT_FALSE(overview.value("canConnectService").toBool());
    EXPECT_FALSE(overview.value("historyAvailable").toBool());
    window.presenter.connectService();
    std::optional<SettingsPage> opened;
    model.openSettingsPage = [&](SettingsPage page) { opened = page; };
    std::optional<ActivityHistoryRange> history;
    model.changeActivityHistory = [&](ActivityHistoryRange range) { history = range; };
    overview = window.presenter.overview();
    EXPECT_TRUE(overview.value("canConnectService").toBool());
    EXPECT_TRUE(overview.value("historyAvailable").toBool());
    EXPECT_EQ(overview.value("historyRange").toString(), "sixMonths");
    window.presenter.connectService();
    EXPECT_EQ(opened, SettingsPage::aiUsage);
    window.presenter.setHistory(QStringLiteral("twelveMonths"));
    EXPECT_EQ(history, ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(model.activityHistory(), ActivityHistoryRange::sixMonths) << "the app applies it, not the window";

    // New Workspace starts only with something to make a workspace of.
    int starts = 0;
    model.startWorkspaceCreation = [&] { ++starts; };
    window.presenter.newWorkspace();
    EXPECT_EQ(starts, 0);
    model.setWorkspaceCandidates({test::libraryApp(QStringLiteral("app:editor"), QStringLiteral("Editor"))}, {});
    window.presenter.newWorkspace();
    EXPECT_EQ(starts, model.canCreateWorkspace() ? 1 : 0);
}

TEST(LibraryWindow, OverviewWidgetsComeFromTheVisibleWidgetsInOrder)
{
    Window window;
    WidgetSettings widgets = WidgetSettings::normalized({SettingsWidget::music, SettingsWidget::aiUsage},
                                                        {SettingsWidget::music, SettingsWidget::aiUsage,
                                                         SettingsWidget::activity, SettingsWidget::calendar});
    const LibraryOverviewContent content = libraryOverviewContent(*window.library.model, widgets);
    const QList<LibraryWidgetRow> expected {{QStringLiteral("music"), title(SettingsWidget::music), QStringLiteral("music.note")},
                                            {QStringLiteral("aiUsage"), title(SettingsWidget::aiUsage), QStringLiteral("sparkle")}};
    EXPECT_EQ(content.widgets, expected);
}

namespace {

QStringList widgetIDs(const QVariantList& rows)
{
    QStringList ids;
    for (const QVariant& row : rows) {
        ids.append(row.toMap().value(QStringLiteral("id")).toString());
    }
    return ids;
}

} // namespace

TEST(LibraryWindow, WidgetListsAndOneSettingsChangePerAction)
{
    Window window;
    window.settings.setSavesSettings(true);
    window.settings.setWidgets(WidgetSettings::normalized({SettingsWidget::calendar, SettingsWidget::aiUsage},
                                                          {SettingsWidget::calendar, SettingsWidget::music,
                                                           SettingsWidget::aiUsage, SettingsWidget::activity}));
    int changes = 0;
    QObject::connect(&window.settings, &SettingsModel::widgetsChanged, [&] { ++changes; });
    const auto page = [&] { return window.presenter.widgetsPage(); };
    EXPECT_EQ(widgetIDs(page()["active"].toList()), (QStringList {"calendar", "aiUsage"}));
    EXPECT_EQ(widgetIDs(page()["available"].toList()),
              (QStringList {"music", "activity", "focusTimer", "downloads", "systemStats"}));
    EXPECT_TRUE(page()["canCustomize"].toBool());
    EXPECT_TRUE(page()["hasCustomOrder"].toBool());
    EXPECT_FALSE(page()["canConfigure"].toBool()) << "no settings opener";
    EXPECT_EQ(page()["active"].toList().first().toMap()["summary"].toString(), "Shows upcoming events.");

    window.presenter.addWidget(QStringLiteral("music"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(widgetIDs(page()["active"].toList()), (QStringList {"calendar", "music", "aiUsage"}));
    window.presenter.addWidget(QStringLiteral("focusTimer"));
    window.presenter.removeWidget(QStringLiteral("downloads"));
    window.presenter.addWidget(QStringLiteral("music"));
    EXPECT_EQ(changes, 1) << "coming-soon widgets and repeated adds change nothing";

    window.presenter.moveWidget(QStringLiteral("aiUsage"), 0);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(widgetIDs(page()["active"].toList()), (QStringList {"aiUsage", "calendar", "music"}));
    window.presenter.resetWidgetOrder();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(window.settings.widgets().order,
              (std::vector<SettingsWidget> {SettingsWidget::aiUsage, SettingsWidget::activity, SettingsWidget::calendar,
                                            SettingsWidget::music}));
    EXPECT_EQ(widgetIDs(page()["active"].toList()), (QStringList {"aiUsage", "calendar", "music"}));
    EXPECT_FALSE(page()["hasCustomOrder"].toBool());
    window.presenter.resetWidgetOrder();
    EXPECT_EQ(changes, 3);

    window.presenter.removeWidget(QStringLiteral("calendar"));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(widgetIDs(page()["active"].toList()), (QStringList {"aiUsage", "music"}));

    // Read-only settings: no change at all.
    window.settings.setSavesSettings(false);
    window.presenter.removeWidget(QStringLiteral("music"));
    window.presenter.resetWidgetOrder();
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(window.presenter.widgetsPage()["canUpdate"].toBool());
}

TEST(LibraryWindow, OrderModeEndsWhenFewerThanTwoWidgetsRemain)
{
    Window window;
    window.settings.setSavesSettings(true);
    window.settings.setWidgets(WidgetSettings::normalized({SettingsWidget::calendar, SettingsWidget::music}, {}));
    LibraryModel& model = *window.library.model;
    window.presenter.setCustomizingWidgetOrder(true);
    EXPECT_TRUE(window.presenter.widgetsPage()["orderMode"].toBool());

    // Removed elsewhere (the settings window, say): the mode ends.
    WidgetSettings fewer = window.settings.widgets();
    fewer.shown.erase(SettingsWidget::music);
    window.settings.setWidgets(fewer);
    EXPECT_FALSE(model.isCustomizingWidgetOrder());
    EXPECT_FALSE(window.presenter.widgetsPage()["orderMode"].toBool());
    EXPECT_FALSE(window.presenter.widgetsPage()["canCustomize"].toBool());
}

TEST(LibraryWindow, ConfigureOpensTheWidgetsSettingsPage)
{
    Window window;
    std::vector<SettingsPage> opened;
    window.library.model->openSettingsPage = [&](SettingsPage page) { opened.push_back(page); };
    for (const char* widget : {"aiUsage", "activity", "calendar", "music", "systemStats"}) {
        window.presenter.configureWidget(QString::fromLatin1(widget));
    }
    EXPECT_EQ(opened, (std::vector<SettingsPage> {SettingsPage::aiUsage, SettingsPage::activity, SettingsPage::calendar,
                                                   SettingsPage::widgets, SettingsPage::widgets}));
}

TEST(LibraryWindow, ActivityPageTextsAndTiles)
{
    LibraryActivitySummary summary;
    summary.currentStreakDays = 1;
    summary.bestStreakDays = 0;
    summary.thisWeekMinutes = 65;
    summary.productiveDays = 3;
    summary.productiveDaysOutOf = 7;
    summary.topApps = {{QStringLiteral("a"), QStringLiteral("Atlas"), 125, LibraryActivityTone::green}};
    summary.heatmap = {{ActivityLevel::none, ActivityLevel::full}, {ActivityLevel::low, ActivityLevel::outside}};
    LibraryOverviewContent content;
    content.activity = summary;
    Window window(content);
    const QVariantMap page = window.presenter.activityPage();
    ASSERT_TRUE(page["hasActivity"].toBool());
    QStringList stats;
    for (const QVariant& stat : page["stats"].toList()) {
        stats.append(stat.toMap()["title"].toString() + "=" + stat.toMap()["value"].toString());
    }
    EXPECT_EQ(stats, (QStringList {"Current Streak=1 day", "Best Streak=0 days", "This Week=1h 05m",
                                   "Productive Days=3 of 7"}));
    const QVariantMap top = page["topApps"].toList().first().toMap();
    EXPECT_EQ(top["time"].toString(), "2h 05m");
    EXPECT_EQ(top["tone"].toString(), "color/accent/green-4");
    EXPECT_EQ(page["heatmap"].toList()[1].toList(), (QVariantList {1, -1}));

    // Hidden streaks leave their tiles out; no summary shows the empty page.
    summary.showsCurrentStreak = false;
    summary.showsBestStreak = false;
    content.activity = summary;
    Window hidden(content);
    EXPECT_EQ(hidden.presenter.activityPage()["stats"].toList().size(), 2);
    Window none;
    EXPECT_FALSE(none.presenter.activityPage()["hasActivity"].toBool());
}

TEST(LibraryWindow, RecentsSectionsGiveTheirRowsABlockAtATime)
{
    Window window(contentWith({}, {recentRow(QStringLiteral("t1")), recentRow(QStringLiteral("t2")),
                                   recentRow(QStringLiteral("t3")),
                                   recentRow(QStringLiteral("e1"), LibraryRecentDay::earlier)}));
    const QVariantList sections = window.presenter.recentSections();
    ASSERT_EQ(sections.size(), 2) << "no Yesterday section without entries";
    EXPECT_EQ(sections[0].toMap().value("id").toString(), "today");
    EXPECT_EQ(sections[0].toMap().value("count").toInt(), 3);
    EXPECT_EQ(sections[1].toMap().value("id").toString(), "earlier");
    EXPECT_EQ(sections[1].toMap().value("title").toString(), "Earlier");

    const auto ids = [&](const char* section, int first, int last) {
        QStringList found;
        for (const QVariant& row : window.presenter.recentRows(QString::fromLatin1(section), first, last)) {
            found << row.toMap().value("id").toString();
        }
        return found;
    };
    struct Case {
        const char* section;
        int first;
        int last;
        QStringList expected;
    };
    const Case cases[] {
        {"today", 0, 5, {"t1", "t2", "t3"}}, // cut at the end of the section
        {"today", 1, 2, {"t2"}},
        {"today", 3, 8, {}},
        {"today", -4, 1, {"t1"}},
        {"today", 2, 1, {}},
        {"earlier", 0, 5, {"e1"}},
        {"yesterday", 0, 5, {}}, // no such section
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(c.section, c.first, c.last), c.expected) << c.section << " " << c.first << " " << c.last;
    }
}

TEST(LibraryWindow, EachListTellsOnlyOfItsOwnChanges)
{
    Window window(contentWith({pinnedRow(QStringLiteral("p1")), pinnedRow(QStringLiteral("p2"))},
                              {recentRow(QStringLiteral("r1")), recentRow(QStringLiteral("r2"))}));
    QSignalSpy recents(&window.presenter, &LibraryWindowPresenter::recentsChanged);
    QSignalSpy pinned(&window.presenter, &LibraryWindowPresenter::pinnedChanged);
    QSignalSpy overview(&window.presenter, &LibraryWindowPresenter::overviewChanged);

    window.library.model->setPinnedFilter(LibraryPinnedFilter::tabs);
    EXPECT_EQ(pinned.count(), 1);
    EXPECT_EQ(recents.count(), 0);
    EXPECT_EQ(overview.count(), 0) << "the Overview shows every pin";

    window.library.model->setRecentsFilter(LibraryPinnedFilter::tabs);
    EXPECT_EQ(recents.count(), 1);
    EXPECT_EQ(pinned.count(), 1);
    EXPECT_EQ(overview.count(), 0);

    window.library.model->removeRecent(QStringLiteral("r1"));
    EXPECT_EQ(recents.count(), 2);
    EXPECT_EQ(overview.count(), 1) << "the Recents card lost a row";
    EXPECT_EQ(pinned.count(), 1);
    EXPECT_EQ(window.presenter.overview().value("recents").toList().size(), 1);
}
