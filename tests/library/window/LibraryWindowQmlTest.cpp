// The library window's view drawn offscreen over a real library model: the sidebar by mouse
// and keyboard, Search, the Overview's two layouts and empty cards, the Recents page's empty
// states, Clear Recents by mouse and keyboard, the focus after a removal and the undo toast;
// the Pinned page's empty states, pin button, More column, drag, Escape and keyboard moves.
#include "library/window/LibraryWindowViewHarness.h"
#include "library/window/PinnedReorderStack.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using test::recentRow;

namespace {

using View = test::LibraryWindowViewHarness;

LibraryOverviewContent recents(QList<LibraryRecentItem> items)
{
    LibraryOverviewContent content;
    content.recents = std::move(items);
    return content;
}

QList<LibraryRecentItem> threeDays()
{
    const QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    return {recentRow(QStringLiteral("a"), LibraryRecentDay::today, now.addSecs(-60)),
            recentRow(QStringLiteral("b"), LibraryRecentDay::yesterday, now.addDays(-1)),
            recentRow(QStringLiteral("c"), LibraryRecentDay::earlier, now.addDays(-10))};
}

} // namespace

TEST(LibraryWindowView, SidebarClicksTabAndSpaceChooseThePage)
{
    View view;
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* sidebar = view.find("librarySidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->width(), 240);
    for (const char* page : {"overview", "workspaces", "pinned", "recents", "activity", "widgets"}) {
        EXPECT_NE(view.find(qPrintable(QStringLiteral("sidebar-") + QLatin1String(page))), nullptr) << page;
    }
    EXPECT_EQ(view.find("libraryPage")->property("source").toUrl().fileName(), "LibraryOverviewPage.qml");

    view.click("sidebar-recents");
    EXPECT_EQ(view.library.model->selectedPage(), LibraryPage::recents);
    EXPECT_EQ(view.find("libraryPage")->property("source").toUrl().fileName(), "LibraryRecentsPage.qml");
    view.click("sidebar-pinned");
    EXPECT_EQ(view.library.model->selectedPage(), LibraryPage::pinned);
    EXPECT_EQ(view.find("libraryPage")->property("source").toUrl().fileName(), "LibraryPinnedPage.qml");

    // Tab reaches the first row; the arrows walk the rows and Space chooses one.
    QQuickItem* root = view.find("libraryView");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(view.focusedName(), "sidebar-overview");
    EXPECT_EQ(root->property("sidebarFocus").toString(), "overview");
    view.key(Qt::Key_Down);
    view.key(Qt::Key_Down);
    view.key(Qt::Key_Down);
    EXPECT_EQ(root->property("sidebarFocus").toString(), "recents");
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.library.model->selectedPage(), LibraryPage::recents);
}

TEST(LibraryWindowView, SearchIsDisabledWithoutTheModelsSearch)
{
    View view;
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* search = view.find("librarySearch");
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(search->size(), QSizeF(130, 36));
    int searches = 0;
    view.library.model->openSearch = [&] { ++searches; };
    view.library.model->setCustomizingWidgetOrder(true); // any published change
    EXPECT_TRUE(search->isEnabled());
    view.click("librarySearch");
    EXPECT_EQ(searches, 1);
}

TEST(LibraryWindowView, OverviewCardsStandInTwoColumnsFrom548Wide)
{
    struct Case {
        int windowWidth;
        bool twoColumns;
    };
    // The page is the window less the 240 sidebar and 20 on each side.
    for (const Case c : {Case {840, true}, Case {828, true}, Case {827, false}, Case {700, false}}) {
        View view;
        ASSERT_NE(view.load(QSize(c.windowWidth, 795)), nullptr) << view.harness.lastError().toStdString();
        QQuickItem* workspaces = view.find("workspacesCard");
        QQuickItem* pinned = view.find("pinnedCard");
        ASSERT_TRUE(workspaces && pinned);
        const QPointF a = workspaces->mapToScene({0, 0});
        const QPointF b = pinned->mapToScene({0, 0});
        if (c.twoColumns) {
            EXPECT_EQ(a.y(), b.y()) << c.windowWidth;
            EXPECT_GT(b.x(), a.x()) << c.windowWidth;
        } else {
            EXPECT_GT(b.y(), a.y()) << c.windowWidth;
            EXPECT_EQ(b.x(), a.x()) << c.windowWidth;
            EXPECT_EQ(workspaces->width(), c.windowWidth - 240 - 40);
        }
        // Empty cards keep at least 236.
        EXPECT_GE(pinned->height(), 236) << c.windowWidth;
        EXPECT_GE(view.find("recentsCard")->height(), 236) << c.windowWidth;
    }
}

// The Overview's Activity card: empty, only its header, message and pill; with a summary, the
// history pop-up and the figures too.
TEST(LibraryWindowView, OverviewActivityCardShowsTheHistoryOnlyWithActivity)
{
    LibraryActivitySummary summary;
    summary.thisWeekMinutes = 65;
    summary.heatmap.assign(7, std::vector<ActivityLevel>(23, ActivityLevel::low));
    for (const bool hasActivity : {false, true}) {
        SCOPED_TRACE(hasActivity);
        LibraryOverviewContent content;
        if (hasActivity) {
            content.activity = summary;
        }
        View view(content);
        ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        QQuickItem* card = view.find("activityCard");
        ASSERT_NE(card, nullptr);
        QQuickItem* popUp = test::QmlHarness::findIn(card, QStringLiteral("activityHistoryPopUp"));
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->isVisible(), hasActivity);
        EXPECT_EQ(card->property("isEmpty").toBool(), !hasActivity);
    }
}

// The Activity card's history pop-up opened from the keyboard while the pointer rests where its
// first row (3 months) appears: the rows coming under the still pointer leave the checked row
// (6 months) current, so Down and Return pick 12 months. Once the pointer moves onto the first
// row, Down moves on from it and Return picks 6 months.
TEST(LibraryWindowView, AHistoryPopUpUnderAStillPointerCountsTheKeysFromTheCheckedRow)
{
    struct Case {
        const char* name;
        bool pointerMoves;
        ActivityHistoryRange picked;
    };
    const Case cases[] = {
        {"the pointer rests", false, ActivityHistoryRange::twelveMonths},
        {"the pointer moves onto the first row", true, ActivityHistoryRange::sixMonths},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryOverviewContent content;
        content.activity = LibraryActivitySummary {};
        content.activity->thisWeekMinutes = 65;
        content.activity->heatmap.assign(7, std::vector<ActivityLevel>(23, ActivityLevel::low));
        View view(content);
        std::optional<ActivityHistoryRange> picked;
        view.library.model->changeActivityHistory = [&](ActivityHistoryRange range) { picked = range; };
        ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        QQuickItem* popUp = view.find("activityHistoryPopUp");
        ASSERT_NE(popUp, nullptr);
        ASSERT_EQ(popUp->property("shownTitle").toString(), "Last 6 months");
        QWindow* window = view.harness.window();
        QQuickItem* list = nullptr;
        const auto open = [&] {
            popUp->forceActiveFocus(Qt::TabFocusReason);
            view.key(Qt::Key_Space);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                list = view.find("popUpList");
                return list != nullptr && list->isVisible();
            }));
            View::nextTurns();
        };
        const auto firstRow = [&] {
            QQuickItem* row = test::QmlHarness::findIn(list, QStringLiteral("popUpEntry0"));
            return row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        };
        // Where the first row appears, with the pointer away; the pointer then rests there.
        open();
        const QPoint first = firstRow();
        view.key(Qt::Key_Escape);
        ASSERT_FALSE(list->isVisible());
        QTest::mouseMove(window, first);
        View::nextTurns();

        open();
        EXPECT_EQ(list->property("currentIndex").toInt(), 1) << "the checked row";
        if (c.pointerMoves) {
            for (const int dy : {3, 6}) {
                QTest::mouseMove(window, first + QPoint(0, dy));
                View::nextTurns();
            }
            EXPECT_EQ(list->property("currentIndex").toInt(), 0);
        }
        view.key(Qt::Key_Down);
        view.key(Qt::Key_Return);
        View::nextTurns();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(picked, c.picked);
    }
}

TEST(LibraryWindowView, RecentsEmptyAndCategoryEmptyStates)
{
    View empty;
    empty.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(empty.load(), nullptr) << empty.harness.lastError().toStdString();
    EXPECT_TRUE(empty.find("recentsEmpty")->isVisible());
    EXPECT_FALSE(empty.find("recentsChips")->isVisible());
    EXPECT_FALSE(empty.find("clearData")->isVisible());
    EXPECT_FALSE(empty.find("recentsCategoryEmpty")->isVisible());

    View view(recents(threeDays()));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    EXPECT_FALSE(view.find("recentsEmpty")->isVisible());
    EXPECT_NE(view.find("recentRow-c"), nullptr);
    view.click("recentsChip-tabs");
    EXPECT_EQ(view.library.model->recentsFilter(), LibraryPinnedFilter::tabs);
    EXPECT_TRUE(view.find("recentsCategoryEmpty")->isVisible());
    EXPECT_TRUE(view.find("recentsChips")->isVisible());
    EXPECT_TRUE(view.find("clearData")->isVisible());
    EXPECT_FALSE(view.find("recentsTimePill")->isEnabled());
    EXPECT_EQ(view.find("recentRow-a"), nullptr);
}

TEST(LibraryWindowView, ClearRecentsByMouseEscapeAndAnOutsideClick)
{
    View view(recents(threeDays()));
    view.library.model->selectPage(LibraryPage::recents);
    QQuickItem* root = view.load();
    ASSERT_NE(root, nullptr) << view.harness.lastError().toStdString();

    view.click("clearData");
    ASSERT_NE(view.find("clearRecentsPanel"), nullptr);
    EXPECT_TRUE(view.find("clearRange-today")->property("checked").toBool());
    EXPECT_NE(view.focusedName(), "clearRange-today") << "opened by mouse: no focus moves";
    view.click("clearRange-allHistory");
    EXPECT_EQ(view.library.model->clearRangeSelection(), LibraryClearRange::allHistory);
    EXPECT_TRUE(view.find("clearRange-allHistory")->property("checked").toBool());
    EXPECT_FALSE(view.find("clearRange-today")->property("checked").toBool());

    // Escape closes it and goes no further.
    view.key(Qt::Key_Escape);
    EXPECT_FALSE(view.library.model->clearRangeSelection());
    EXPECT_EQ(view.find("clearRecentsPanel"), nullptr);
    EXPECT_EQ(root->property("escapes").toInt(), 0);
    view.key(Qt::Key_Escape);
    EXPECT_EQ(root->property("escapes").toInt(), 1) << "without the dialog Escape goes on";

    // A click inside the panel keeps it; a click on the sidebar closes it and selects the page.
    view.click("clearData");
    ASSERT_NE(view.find("clearRecentsPanel"), nullptr);
    QQuickItem* panel = view.find("clearRecentsPanel");
    QTest::mouseClick(view.harness.window(), Qt::LeftButton, {}, panel->mapToScene({3, 3}).toPoint());
    EXPECT_TRUE(view.library.model->clearRangeSelection());
    view.click("sidebar-overview");
    EXPECT_FALSE(view.library.model->clearRangeSelection());
    EXPECT_EQ(view.library.model->selectedPage(), LibraryPage::overview);
}

TEST(LibraryWindowView, ClearRecentsFromTheKeyboardPutsTheFocusBack)
{
    View view(recents(threeDays()));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    view.find("clearData")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Space);
    ASSERT_NE(view.find("clearRecentsPanel"), nullptr);
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "clearRange-today");
    view.key(Qt::Key_Escape);
    EXPECT_EQ(view.find("clearRecentsPanel"), nullptr);
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "clearData") << "a turn later";

    // Clearing today while older entries remain: back to "Clear Data".
    view.key(Qt::Key_Space);
    View::nextTurns();
    view.find("clearConfirm")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.library.model->visibleRecents().size(), 2);
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "clearData");

    // Clearing everything: the button goes, the sidebar's Recents row takes the focus.
    view.key(Qt::Key_Space);
    View::nextTurns();
    view.find("clearRange-allHistory")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.library.model->clearRangeSelection(), LibraryClearRange::allHistory);
    view.find("clearConfirm")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Space);
    EXPECT_TRUE(view.library.model->visibleRecents().isEmpty());
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "sidebar-recents");
}

TEST(LibraryWindowView, RemovingTheFocusedEntryFocusesTheNextMoreButton)
{
    View view(recents(threeDays()));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* page = view.find("libraryPage")->property("item").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    view.find("recentInfo-b")->forceActiveFocus(Qt::TabFocusReason);
    QMetaObject::invokeMethod(page, "removeEntry", Q_ARG(QVariant, QStringLiteral("b")), Q_ARG(QVariant, true));
    View::nextTurns();
    EXPECT_EQ(view.focusedName(), "recentMore-c");
    EXPECT_EQ(view.find("recentMore-c")->opacity(), 1) << "the focused row shows its More column";
    EXPECT_EQ(view.find("recentRow-b"), nullptr);
}

TEST(LibraryWindowView, TheUndoToastShowsAtTheBottomOfThePageArea)
{
    LibraryOverviewContent content = recents(threeDays());
    content.pinned = {test::pinnedRow(QStringLiteral("notes"))};
    View view(content);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* toast = view.find("libraryUndoToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->isVisible());
    view.library.model->unpin(QStringLiteral("notes"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->width(), 266);
    const QQuickItem* area = view.find("libraryContent");
    EXPECT_DOUBLE_EQ(toast->x(), (area->width() - 266) / 2 - 9);
    EXPECT_DOUBLE_EQ(toast->y() + toast->height(), area->height() - 20);
    const auto spoken = [&] {
        return QQmlProperty(toast, QStringLiteral("Accessible.name"), qmlContext(toast)).read().toString();
    };
    EXPECT_EQ(spoken(), "notes title unpinned. Undo is available.");
    view.library.model->removeRecent(QStringLiteral("a"));
    EXPECT_EQ(spoken(), "a title removed from Recents. Undo is available.") << "a new pending removal speaks again";
    EXPECT_EQ(toast->width(), 323);
    EXPECT_DOUBLE_EQ(toast->y() + toast->height(), area->height() - 21);
    EXPECT_EQ(view.find("libraryScroller")->property("contentHeight").toDouble(),
              view.find("libraryPage")->y() + view.find("libraryPage")->height() + 112);
}

// Names from other programs are drawn as they are, never read as markup.
TEST(LibraryWindowView, TheToastDrawsNamesAsPlainText)
{
    const auto messageWidth = [](const QString& appName) {
        LibraryOverviewContent content;
        LibraryPinnedItem pin = test::pinnedRow(QStringLiteral("notes"));
        pin.app.name = appName;
        content.pinned = {pin};
        View view(content);
        EXPECT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        view.library.model->unpin(QStringLiteral("notes"));
        QQuickItem* message = view.find("toastMessage");
        return message ? message->property("contentWidth").toDouble() : 0.0;
    };
    const double plain = messageWidth(QStringLiteral("W"));
    const double markup = messageWidth(QStringLiteral("<b>W</b>"));
    EXPECT_GT(markup, plain + 20) << "the tags are shown, not applied";
}

// Without a recent from today "Clear" starts disabled; a range's title selects it like its
// radio button; Return with no button focused does nothing; Clear empties the range and the
// toast offers the undo.
TEST(LibraryWindowView, ClearRecentsRangesTitlesAndReturn)
{
    const QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    View view(recents({recentRow(QStringLiteral("b"), LibraryRecentDay::yesterday, now.addDays(-1)),
                       recentRow(QStringLiteral("c"), LibraryRecentDay::earlier, now.addDays(-40))}));
    view.library.model->selectPage(LibraryPage::recents);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    view.click("clearData");
    QQuickItem* confirm = view.find("clearConfirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isEnabled()) << "nothing from today";

    // The title beside the radio button.
    QQuickItem* radio = view.find("clearRange-last30Days");
    const QPoint title = radio->mapToScene(QPointF(radio->width() + 20, radio->height() / 2)).toPoint();
    QTest::mouseClick(view.harness.window(), Qt::LeftButton, {}, title);
    EXPECT_EQ(view.library.model->clearRangeSelection(), LibraryClearRange::last30Days);
    EXPECT_TRUE(radio->property("checked").toBool());
    EXPECT_TRUE(confirm->isEnabled());

    view.key(Qt::Key_Return);
    EXPECT_EQ(view.library.model->clearRangeSelection(), LibraryClearRange::last30Days) << "Return means nothing here";
    EXPECT_EQ(view.library.model->visibleRecents().size(), 2);

    view.click("clearConfirm");
    EXPECT_FALSE(view.library.model->clearRangeSelection());
    EXPECT_EQ(view.library.model->visibleRecents().size(), 1);
    EXPECT_TRUE(view.find("libraryUndoToast")->isVisible());
    EXPECT_EQ(view.find("toastMessage")->property("text").toString(), "Recents cleared");
}

namespace {

LibraryOverviewContent pins()
{
    LibraryOverviewContent content;
    content.pinned = {test::pinnedRow(QStringLiteral("app:a")), test::pinnedRow(QStringLiteral("app:b")),
                      test::pinnedRow(QStringLiteral("win"), LibraryPinnedKind::window),
                      test::pinnedRow(QStringLiteral("app:c"))};
    return content;
}

QStringList pinOrder(const LibraryModel& model)
{
    QStringList ids;
    for (const LibraryPinnedItem& item : model.content().pinned) {
        ids.append(item.id);
    }
    return ids;
}

} // namespace

TEST(LibraryWindowView, PinnedEmptyAndCategoryEmptyStates)
{
    {
        View view;
        view.library.model->selectPage(LibraryPage::pinned);
        ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        EXPECT_TRUE(view.find("pinnedEmpty")->isVisible());
        EXPECT_FALSE(view.find("pinnedChips")->isVisible()) << "no chips without pins";
        EXPECT_FALSE(view.find("pinnedCategoryEmpty")->isVisible());
    }
    LibraryOverviewContent content;
    content.pinned = {test::pinnedRow(QStringLiteral("win"), LibraryPinnedKind::window)};
    View view(content);
    view.library.model->selectPage(LibraryPage::pinned);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    EXPECT_FALSE(view.find("pinnedEmpty")->isVisible());
    EXPECT_NE(view.find("pinnedRow-win"), nullptr);
    view.click("pinnedChip-apps");
    EXPECT_EQ(view.library.model->pinnedFilter(), LibraryPinnedFilter::apps);
    EXPECT_TRUE(view.find("pinnedChips")->isVisible());
    EXPECT_TRUE(view.find("pinnedCategoryEmpty")->isVisible());
    EXPECT_EQ(view.find("pinnedRow-win"), nullptr);
}

TEST(LibraryWindowView, PinButtonUnpinsKeepsTheRowAndPinsAgain)
{
    View view(pins());
    view.library.model->selectPage(LibraryPage::pinned);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* more = view.find("pinnedMore-app:b");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->opacity(), 0) << "the More column waits for hover or focus";
    EXPECT_TRUE(more->isEnabled());
    EXPECT_FALSE(view.find("pinnedMore-win")->isEnabled()) << "windows have no menu";

    // Focus on the pin button alone keeps the More column hidden; focus on the text shows it.
    view.find("pinnedPin-app:b")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(more->opacity(), 0);
    view.key(Qt::Key_Tab);
    EXPECT_EQ(view.focusedName(), "pinnedInfo-app:b");
    EXPECT_EQ(more->opacity(), 1);

    view.click("pinnedPin-app:b");
    EXPECT_TRUE(view.library.model->isUnpinPending(QStringLiteral("app:b")));
    ASSERT_NE(view.find("pinnedRow-app:b"), nullptr) << "a pending unpin keeps its row";
    EXPECT_FALSE(view.find("pinnedMore-app:b")->isEnabled());
    EXPECT_FALSE(view.find("pinnedDragArea-app:b")->property("enabled").toBool()) << "a pending unpin cannot be dragged";
    EXPECT_TRUE(view.find("libraryUndoToast")->isVisible());
    view.click("pinnedPin-app:b");
    EXPECT_FALSE(view.library.model->isUnpinPending(QStringLiteral("app:b")));
    EXPECT_TRUE(view.find("pinnedMore-app:b")->isEnabled());
}

TEST(LibraryWindowView, DraggingAPinReordersAndEscapeMidDragChangesNothing)
{
    View view(pins());
    view.library.model->selectPage(LibraryPage::pinned);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* root = view.find("libraryView")->parentItem();
    const QQuickItem* line = view.find("pinnedInsertionLine");
    const auto drag = [&](const char* from, double dy, bool escape) {
        QQuickItem* info = view.find(from);
        const QPoint start = test::QmlHarness::centreOf(info);
        QTest::mousePress(view.harness.window(), Qt::LeftButton, {}, start);
        QTest::mouseMove(view.harness.window(), start + QPoint(0, 2));
        EXPECT_FALSE(view.presenter.pinnedStack().isDragging()) << "under 3 points is still a click";
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(view.harness.window(), start + QPoint(0, int(dy * step / 10)));
        }
        EXPECT_TRUE(view.presenter.pinnedStack().isDragging());
        EXPECT_TRUE(line->isVisible()) << "the insertion line shows where the pin lands";
        if (escape) {
            view.key(Qt::Key_Escape);
            EXPECT_FALSE(line->isVisible());
            QTest::mouseMove(view.harness.window(), start + QPoint(0, int(dy) + 20));
        }
        QTest::mouseRelease(view.harness.window(), Qt::LeftButton, {}, start + QPoint(0, int(dy)));
        QCoreApplication::processEvents();
    };

    const QStringList before = pinOrder(*view.library.model);
    drag("pinnedInfo-app:a", 400, true);
    EXPECT_EQ(pinOrder(*view.library.model), before) << "Escape mid-drag moves nothing";
    EXPECT_EQ(root->property("escapes").toInt(), 0) << "the drag took the Escape";
    EXPECT_FALSE(view.presenter.pinnedStack().isDragging());

    drag("pinnedInfo-app:a", 400, false);
    EXPECT_EQ(pinOrder(*view.library.model), (QStringList {"app:b", "win", "app:c", "app:a"}))
        << "the first pin below the last";
    view.key(Qt::Key_Escape);
    EXPECT_EQ(root->property("escapes").toInt(), 1) << "without a drag Escape reaches the window";
}

TEST(LibraryWindowView, PinnedKeyboardMovesKeepTheFocusOnTheRow)
{
    View view(pins());
    view.library.model->selectPage(LibraryPage::pinned);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    view.find("pinnedInfo-app:a")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.harness.window(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(pinOrder(*view.library.model).first(), "app:a") << "the first pin cannot move up";
    QTest::keyClick(view.harness.window(), Qt::Key_Down, Qt::AltModifier);
    View::nextTurns();
    EXPECT_EQ(pinOrder(*view.library.model), (QStringList {"app:b", "app:a", "win", "app:c"}));
    EXPECT_EQ(view.focusedName(), "pinnedInfo-app:a");
    QTest::keyClick(view.harness.window(), Qt::Key_Down, Qt::AltModifier);
    View::nextTurns();
    EXPECT_EQ(pinOrder(*view.library.model), (QStringList {"app:b", "win", "app:a", "app:c"}));
}

// With 200 pins (every fifth with a subtitle) the page makes only the rows around what is on
// screen; every row has its place all the same: the list is as tall as all of them, scrolling
// makes the rows it reaches at their places, Tab walks on past the rows made at first, and a
// drag counts the rows not made.
TEST(LibraryWindowView, PinnedPageMakesOnlyTheRowsNearTheScreen)
{
    LibraryOverviewContent content;
    for (int i = 0; i < 200; ++i) {
        LibraryPinnedItem pin = test::pinnedRow(QStringLiteral("app:p%1").arg(i));
        if (i % 5 == 4) {
            pin.subtitle = QStringLiteral("Subtitle %1").arg(i);
        }
        content.pinned.append(pin);
    }
    View view(content);
    view.library.model->selectPage(LibraryPage::pinned);
    ASSERT_NE(view.load(QSize(840, 480)), nullptr) << view.harness.lastError().toStdString();
    QQuickItem* list = view.find("pinnedList");
    QQuickItem* scroller = view.find("libraryScroller");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(scroller, nullptr);
    const auto made = [&] {
        QList<int> indexes;
        for (QQuickItem* child : list->childItems()) {
            if (child->objectName().startsWith(QLatin1String("pinnedRow-app:p"))) {
                indexes.append(child->objectName().mid(15).toInt());
            }
        }
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    };
    const auto rowAt = [&](int i) { return view.find(qPrintable(QStringLiteral("pinnedRow-app:p%1").arg(i))); };
    // Each row stands 16 below the one before; a row is as tall as its texts.
    const auto expectContiguous = [&] {
        const QList<int> rows = made();
        for (int k = 1; k < rows.size(); ++k) {
            if (rows[k] == rows[k - 1] + 1) {
                QQuickItem* above = rowAt(rows[k - 1]);
                EXPECT_DOUBLE_EQ(rowAt(rows[k])->y(), above->y() + above->height() + 16) << rows[k];
            }
        }
    };

    const QList<int> first = made();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), 0);
    EXPECT_LT(first.size(), 25) << "only the rows near the screen";
    EXPECT_EQ(rowAt(199), nullptr);
    expectContiguous();
    const double plain = rowAt(0)->height();
    const double subtitled = rowAt(4)->height();
    EXPECT_GT(subtitled, plain);
    EXPECT_DOUBLE_EQ(list->height(), 160 * plain + 40 * subtitled + 199 * 16) << "as tall as all the rows";

    // At the end: the last rows at their places, the first ones let go.
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
    QCoreApplication::processEvents();
    ASSERT_NE(rowAt(199), nullptr);
    EXPECT_DOUBLE_EQ(rowAt(199)->y() + rowAt(199)->height(), list->height());
    EXPECT_EQ(rowAt(0), nullptr);
    EXPECT_LT(made().size(), 25);
    expectContiguous();

    // Back at the top, Tab from the last row made walks on to rows made as the page follows.
    scroller->setProperty("contentY", 0);
    QCoreApplication::processEvents();
    const int lastMade = made().last();
    view.find(qPrintable(QStringLiteral("pinnedPin-app:p%1").arg(lastMade)))->forceActiveFocus(Qt::TabFocusReason);
    for (int i = 0; i < 6; ++i) {
        view.key(Qt::Key_Tab);
    }
    EXPECT_EQ(view.focusedName(), QStringLiteral("pinnedPin-app:p%1").arg(lastMade + 2));

    // The first pin dragged down by three rows and a half, most rows not made, lands three
    // places down.
    const auto drag = [&](int i, double dy) {
        const QPoint start = test::QmlHarness::centreOf(view.find(qPrintable(QStringLiteral("pinnedInfo-app:p%1").arg(i))));
        QTest::mousePress(view.harness.window(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(view.harness.window(), start + QPoint(0, int(dy * step / 10)));
        }
        QTest::mouseRelease(view.harness.window(), Qt::LeftButton, {}, start + QPoint(0, int(dy)));
        QCoreApplication::processEvents();
    };
    scroller->setProperty("contentY", 0);
    QCoreApplication::processEvents();
    drag(0, 3.5 * (plain + 16));
    EXPECT_EQ(pinOrder(*view.library.model).indexOf("app:p0"), 3);
}

TEST(LibraryWindowView, WidgetsPageCustomizeOrderFromTwoWidgetsAndHandleArrows)
{
    View view;
    view.settings.setSavesSettings(true);
    view.settings.setWidgets(WidgetSettings::normalized({SettingsWidget::aiUsage}, {}));
    view.library.model->selectPage(LibraryPage::widgets);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    EXPECT_FALSE(view.find("customizeWidgetOrder")->isVisible()) << "one active widget has no order";
    EXPECT_FALSE(view.find("addWidget-focusTimer")->isEnabled()) << "coming soon";

    view.click("addWidget-calendar");
    ASSERT_TRUE(view.find("customizeWidgetOrder")->isVisible());
    view.find("customizeWidgetOrder")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Space);
    View::nextTurns();
    EXPECT_TRUE(view.library.model->isCustomizingWidgetOrder());
    EXPECT_TRUE(view.find("widgetsOrderView")->isVisible());
    EXPECT_FALSE(view.find("widgetsNormalView")->isVisible());
    EXPECT_EQ(view.focusedName(), "widgetHandle-aiUsage") << "the keyboard lands on the first handle";
    EXPECT_FALSE(view.find("resetWidgetOrder")->isEnabled());

    view.key(Qt::Key_Up);
    EXPECT_EQ(view.settings.widgets().visibleWidgets().front(), SettingsWidget::aiUsage) << "the first cannot go up";
    view.key(Qt::Key_Down);
    View::nextTurns();
    EXPECT_EQ(view.settings.widgets().visibleWidgets(),
              (std::vector<SettingsWidget> {SettingsWidget::calendar, SettingsWidget::aiUsage}));
    EXPECT_EQ(view.focusedName(), "widgetHandle-aiUsage");
    EXPECT_TRUE(view.find("resetWidgetOrder")->isEnabled());
    view.click("resetWidgetOrder");
    EXPECT_EQ(view.settings.widgets().visibleWidgets(),
              (std::vector<SettingsWidget> {SettingsWidget::aiUsage, SettingsWidget::calendar}));
    view.click("widgetOrderDone");
    EXPECT_FALSE(view.library.model->isCustomizingWidgetOrder());
    EXPECT_TRUE(view.find("widgetsNormalView")->isVisible());

    view.click("removeWidget-calendar");
    EXPECT_EQ(view.settings.widgets().visibleWidgets(), std::vector<SettingsWidget> {SettingsWidget::aiUsage});
    view.click("removeWidget-aiUsage");
    EXPECT_TRUE(view.find("noActiveWidgets")->isVisible());
}

TEST(LibraryWindowView, WorkspacesEmptyExpandOpenAndCollapseByKeyboard)
{
    {
        View view;
        view.library.model->selectPage(LibraryPage::workspaces);
        ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        EXPECT_TRUE(view.find("workspacesEmpty")->isVisible());
        EXPECT_FALSE(view.find("workspacesNewWorkspace")->isEnabled()) << "nothing to make a workspace of";
    }
    LibraryOverviewContent content;
    content.workspaces = {test::workspaceRow(QStringLiteral("w1"), {test::libraryApp(QStringLiteral("app:a"), "<b>A</b>")},
                                             {LibraryTab {QStringLiteral("t1"), QStringLiteral("Docs"),
                                                          QStringLiteral("Docs - example.org"), {}, {}}}),
                          test::workspaceRow(QStringLiteral("w2"), {test::libraryApp(QStringLiteral("app:c"), "C")})};
    View view(content);
    QList<QStringList> launched;
    view.library.model->launchWorkspaceApps = [&](const QStringList& ids, const QSet<QString>&) {
        launched.append(ids);
        return true;
    };
    view.library.model->selectPage(LibraryPage::workspaces);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    EXPECT_FALSE(view.find("workspacesEmpty")->isVisible());
    EXPECT_TRUE(view.find("workspaceStrip-w1")->isVisible());
    EXPECT_FALSE(view.find("workspaceDetails-w1")->isVisible());

    view.click("workspaceHeader-w1");
    EXPECT_EQ(view.library.model->expandedWorkspaceID(), QStringLiteral("w1"));
    EXPECT_TRUE(view.find("workspaceDetails-w1")->isVisible());
    EXPECT_FALSE(view.find("workspaceStrip-w1")->isVisible());
    EXPECT_FALSE(view.find("workspaceDetails-w2")->isVisible()) << "one expanded workspace";
    view.click("workspaceOpen-w1");
    EXPECT_EQ(launched.size(), 1);

    // Collapsing from the keyboard puts the focus back on the header.
    view.find("workspaceCollapse-w1")->forceActiveFocus(Qt::TabFocusReason);
    view.key(Qt::Key_Space);
    View::nextTurns();
    EXPECT_FALSE(view.library.model->expandedWorkspaceID());
    EXPECT_EQ(view.focusedName(), "workspaceHeader-w1");
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.library.model->expandedWorkspaceID(), QStringLiteral("w1")) << "the header toggles from the keyboard";
}

TEST(LibraryWindowView, ActivityPageEmptyAndTiles)
{
    {
        View view;
        view.library.model->selectPage(LibraryPage::activity);
        ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
        EXPECT_TRUE(view.find("activityEmpty")->isVisible());
        EXPECT_FALSE(view.find("activityHistory")->isVisible()) << "no history pill without activity";
    }
    LibraryActivitySummary summary;
    summary.currentStreakDays = 2;
    summary.thisWeekMinutes = 65;
    // Twelve months of weeks, Sunday to Saturday.
    summary.heatmap.assign(7, {});
    for (int week = 0; week < 52; ++week) {
        for (int day = 0; day < 7; ++day) {
            summary.heatmap[std::size_t(day)].push_back(ActivityLevel((week * 7 + day * 3) % 5));
        }
    }
    summary.months = {"Jan", "Mar", "May", "Jul", "Sep", "Nov"};
    summary.topApps = {{QStringLiteral("a"), QStringLiteral("<b>Atlas</b>"), 125, LibraryActivityTone::green}};
    summary.breakdown = {{QStringLiteral("f"), QStringLiteral("Focus"), 300, LibraryActivityTone::yellow}};
    summary.recentDays = {{QStringLiteral("d"), QStringLiteral("Today"), 45, LibraryActivityTone::red}};
    LibraryOverviewContent content;
    content.activity = summary;
    View view(content);
    view.library.model->selectPage(LibraryPage::activity);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    EXPECT_FALSE(view.find("activityEmpty")->isVisible());
    EXPECT_TRUE(view.find("activityHistory")->isVisible());
    EXPECT_FALSE(view.find("activityHistory")->isEnabled()) << "no history change action";
    EXPECT_NE(view.find("activityStat-This Week"), nullptr);
    EXPECT_NE(view.find("activityStat-Current Streak"), nullptr);
    EXPECT_GT(view.find("activityGrid")->height(), 0);
    // A picture of the page for a look (offscreen, the window's dark colours).
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    view.harness.grab().save(folder + QStringLiteral("/library-activity-offscreen.png"));
}

TEST(LibraryWindowView, OverviewRowsStayTheSameItemsWhileOtherRowsChange)
{
    LibraryOverviewContent content = recents(threeDays());
    content.pinned = {test::pinnedRow(QStringLiteral("p1")), test::pinnedRow(QStringLiteral("p2"))};
    View view(content);
    ASSERT_NE(view.load(), nullptr) << view.harness.lastError().toStdString();
    const QPointer<QQuickItem> recent = view.find("overviewRecent-a");
    const QPointer<QQuickItem> pin = view.find("overviewPinned-p1");
    ASSERT_TRUE(recent && pin);

    view.library.model->unpin(QStringLiteral("p2"));
    view.library.model->removeRecent(QStringLiteral("c"));
    View::nextTurns();

    EXPECT_EQ(view.find("overviewPinned-p2"), nullptr);
    EXPECT_EQ(view.find("overviewRecent-c"), nullptr);
    EXPECT_EQ(view.find("overviewRecent-a"), recent.data()) << "the same row";
    EXPECT_EQ(view.find("overviewPinned-p1"), pin.data());
}
