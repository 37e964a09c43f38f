// The left panel's views over a real model with fake rows, on the offscreen platform: what they
// show for each display, and the model calls their clicks make. Plus the row rules and the keyed
// list model the views are made of.
#include "support/PaintedAppIcon.h"
#include "LeftPanelTestSupport.h"

#include "../ui/QmlHarness.h"
#include "fakes/ManualFaviconFetcher.h"
#include "left_panel/LeftPanelNavigationMonitor.h"
#include "left_panel/views/AppIconCache.h"
#include "left_panel/views/AppRowRules.h"
#include "left_panel/views/KeyedRowList.h"
#include "left_panel/views/LeftPanelViewData.h"
#include "left_panel/views/LeftPanelViews.h"
#include "workspaces/WorkspaceViews.h"
#include "panels/ShortcutValidation.h"
#include "panels/ForcedAppearance.h"
#include "ui/Theme.h"
#include "system/FaviconStore.h"
#include "panels/PanelContent.h"
#include "support/OpenedUrls.h"
#include "support/TestEnvironment.h"
#include "ui/BrowserExtensionGuide.h"

#include <QDir>
#include <QMenu>
#include <QGuiApplication>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QQmlContext>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;

// ---- Row rules ---------------------------------------------------------------------------

AppListChild child(AppListChild::Kind kind, int n)
{
    AppListChild c;
    c.id = QStringLiteral("child.%1").arg(n);
    c.title = QStringLiteral("Child %1").arg(n);
    c.kind = kind;
    return c;
}

TEST(AppRowRules, LabelsHintsAndActions)
{
    AppListItem plain = runningRow(1, QStringLiteral("Editor"), QStringLiteral("editor"));
    AppListItem notes = browserRow(2, QStringLiteral("Notes"), QStringLiteral("notes"), 3);
    AppListItem mixed = browserRow(3, QStringLiteral("Mixed"), QStringLiteral("mixed"), 0);
    mixed.items = {child(AppListChild::Kind::window, 1), child(AppListChild::Kind::tab, 2),
                   child(AppListChild::Kind::tab, 3)};
    AppListItem idle;
    idle.id = QStringLiteral("pin-app.app:idle");
    idle.name = QStringLiteral("Idle");
    AppListItem shell = runningRow(4, QStringLiteral("XTerm"), QStringLiteral("xterm"));
    shell.windowLine = QStringLiteral("vim notes.txt");

    struct Case {
        const AppListItem* app;
        bool expanded;
        bool actionable;
        bool expandable;
        QString label;
        bool hasHint;
    };
    const Case cases[] = {
        {&plain, false, true, false, "Editor", true},
        {&notes, false, true, true, "Notes, 3 tabs, collapsed", false},
        {&notes, true, true, true, "Notes, 3 tabs, expanded", false},
        {&mixed, false, true, true, "Mixed, 1 window, 2 tabs, collapsed", false},
        {&idle, false, false, false, "Idle", false},
        {&shell, false, true, false, "XTerm, vim notes.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(AppRowRules::isActionable(*c.app), c.actionable);
        EXPECT_EQ(AppRowRules::isExpandable(*c.app), c.expandable);
        EXPECT_EQ(AppRowRules::label(*c.app, c.expanded), c.label);
        EXPECT_EQ(!AppRowRules::hint(*c.app, c.actionable).isEmpty(), c.hasHint);
    }
    EXPECT_EQ(AppRowRules::hint(plain, true),
              "Switches to the app. Its individual windows and tabs aren't available in this version of Brenlux.");
    EXPECT_TRUE(AppRowRules::hint(plain, false).isEmpty()) << "no hint without an action";
}

TEST(LeftPanelViewDataRules, ChipRowHiddenOnlyWhereNothingCanBeFiltered)
{
    LeftPanelWorkspaceDetailsDisplay filteredEmpty;
    filteredEmpty.isFiltered = true;
    LeftPanelWorkspaceDetailsDisplay unfiltered;
    LeftPanelWorkspaceAppDisplay noTabs;
    LeftPanelWorkspaceAppDisplay withTabs;
    withTabs.tabs.append(LeftPanelWorkspace::Tab {});
    struct Case {
        LeftPanelDisplay display;
        bool hidden;
    };
    const Case cases[] = {
        {LeftPanelDisplay::of(LeftPanelDisplay::Kind::noResults), true},
        {LeftPanelDisplay::details(filteredEmpty), true},
        {LeftPanelDisplay::details(unfiltered), false},
        {LeftPanelDisplay::workspaceAppOf(noTabs), true},
        {LeftPanelDisplay::workspaceAppOf(withTabs), false},
        {LeftPanelDisplay::of(LeftPanelDisplay::Kind::pinnedEmpty), false},
        {LeftPanelDisplay::section(LeftPanelContent::empty()), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftPanelViewData::chipRowHidden(c.display), c.hidden) << int(c.display.kind);
    }
}

TEST(LeftPanelViewDataRules, SpringStartsAtZeroRisesMonotonicallyAndEndsAtOne)
{
    const QEasingCurve spring = LeftPanelViewData::springEasing();
    EXPECT_DOUBLE_EQ(spring.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(spring.valueForProgress(1), 1);
    double last = 0;
    for (int i = 1; i <= 20; ++i) {
        const double value = spring.valueForProgress(i / 20.0);
        EXPECT_GE(value, last);
        last = value;
    }
    // Critically damped: most of the way there at a third of the time.
    EXPECT_GT(spring.valueForProgress(1.0 / 3), 0.75);
}

// ---- Keyed rows ---------------------------------------------------------------------------

QVariantList rowsOf(const QStringList& ids)
{
    QVariantList rows;
    for (const QString& id : ids) {
        rows << QVariantMap {{QStringLiteral("id"), id}, {QStringLiteral("name"), id.toUpper()}};
    }
    return rows;
}

TEST(KeyedRowList, AppliesNewRowsAsMovesInsertsAndRemovals)
{
    KeyedRowList list;
    list.setRows(rowsOf({"a", "b", "c", "d"}));
    QPersistentModelIndex b(list.index(1));
    QPersistentModelIndex d(list.index(3));
    int resets = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });

    list.setRows(rowsOf({"d", "e", "b"}));
    QStringList ids;
    for (int i = 0; i < list.rowCount(); ++i) {
        ids << list.data(list.index(i), Qt::UserRole + 2).toString();
    }
    EXPECT_EQ(ids, QStringList({"d", "e", "b"}));
    EXPECT_EQ(resets, 0);
    ASSERT_TRUE(b.isValid());
    ASSERT_TRUE(d.isValid());
    EXPECT_EQ(b.row(), 2) << "the row moved with its id";
    EXPECT_EQ(d.row(), 0);
    EXPECT_EQ(list.indexOf(QStringLiteral("e")), 1);
    EXPECT_EQ(list.indexOf(QStringLiteral("a")), -1);

    // A changed row keeps its place and says so.
    int changes = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QVariantList renamed = rowsOf({"d", "e", "b"});
    QVariantMap e = renamed[1].toMap();
    e[QStringLiteral("name")] = QStringLiteral("Eve");
    renamed[1] = e;
    list.setRows(renamed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.row(), 2);
}

TEST(KeyedRowList, ListsOnlyTheShownIDsInTheOrderOfTheRows)
{
    KeyedRowList list;
    list.setFiltersByID(true);
    list.setRows(rowsOf({"a", "b", "c", "d", "e"}));
    const auto listed = [&list] {
        QStringList ids;
        for (int i = 0; i < list.rowCount(); ++i) {
            ids << list.data(list.index(i), Qt::UserRole + 2).toString();
        }
        return ids;
    };
    EXPECT_TRUE(listed().isEmpty()) << "nothing shown yet";
    EXPECT_EQ(list.rows().size(), 5) << "the rows are kept as given";

    list.setShownIDs({"d", "b", "x"});
    EXPECT_EQ(listed(), QStringList({"b", "d"})) << "in the rows' order; an unknown id lists nothing";
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.indexOf(QStringLiteral("d")), 1);
    EXPECT_EQ(list.indexOf(QStringLiteral("c")), -1) << "a row not shown has no index";

    QPersistentModelIndex b(list.index(0));
    int resets = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    list.setShownIDs({"b", "c", "d"});
    EXPECT_EQ(listed(), QStringList({"b", "c", "d"}));
    EXPECT_EQ(b.row(), 0) << "a row shown before keeps its place";

    // New rows are filtered the same way; a changed row that is shown says so.
    int changes = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QVariantList renamed = rowsOf({"e", "d", "b", "a"});
    QVariantMap d = renamed[1].toMap();
    d[QStringLiteral("name")] = QStringLiteral("Dora");
    renamed[1] = d;
    list.setRows(renamed);
    EXPECT_EQ(listed(), QStringList({"d", "b"}));
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(b.isValid());
    EXPECT_EQ(b.row(), 1);

    list.setFiltersByID(false);
    EXPECT_EQ(listed(), QStringList({"e", "d", "b", "a"})) << "without the filter every row";
    EXPECT_EQ(resets, 0);
}

// ---- Icons --------------------------------------------------------------------------------

TEST(AppIconCache, LooksEachPathUpOnceAndServesNothingForUnknownPaths)
{
    AppIconCache& cache = AppIconCache::shared();
    QStringList asked;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    cache.setLookup([&](const QString& path) {
        asked << path;
        return path == QStringLiteral("/apps/known.desktop") ? QIcon(red) : QIcon();
    });
    cache.clear();

    const QString known = cache.source(QStringLiteral("/apps/known.desktop"));
    EXPECT_TRUE(known.startsWith(QStringLiteral("image://appicon/")));
    EXPECT_EQ(cache.source(QStringLiteral("/apps/known.desktop")), known);
    EXPECT_TRUE(cache.source(QStringLiteral("/apps/unknown.desktop")).isEmpty());
    EXPECT_TRUE(cache.source(QStringLiteral("/apps/unknown.desktop")).isEmpty());
    EXPECT_EQ(asked, QStringList({"/apps/known.desktop", "/apps/unknown.desktop"})) << "one lookup per path";
    EXPECT_TRUE(cache.source(std::optional<AppListIcon>()).isEmpty());
    auto fetcher = std::make_shared<ManualFaviconFetcher>();
    FaviconStore favicons(fetcher, 4, 100, QString());
    cache.setFaviconStore(&favicons);
    const AppListIcon site {QString(), 1, QStringLiteral("/apps/known.desktop"), QStringLiteral("example.org")};
    EXPECT_TRUE(cache.source(site).isEmpty()) << "a favicon host wins over the path; nothing until it is loaded";
    EXPECT_EQ(fetcher->calls, QStringList({"example.org"})) << "asking for it loads it";
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    fetcher->complete(QStringLiteral("example.org"), blue);
    ASSERT_TRUE(waitUntil([&] { return favicons.icon(QStringLiteral("example.org")).has_value(); }));
    EXPECT_EQ(cache.source(site), "image://favicon/example.org");
    FaviconImageProvider favicon;
    QSize faviconSize;
    EXPECT_EQ(favicon.requestImage(QStringLiteral("example.org"), &faviconSize, QSize(32, 32)).pixelColor(5, 5),
              QColor(Qt::blue));
    EXPECT_EQ(faviconSize, QSize(32, 32));
    cache.setFaviconStore(nullptr);

    AppIconImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(known.mid(QStringLiteral("image://appicon/").size()), &size, QSize(48, 48));
    EXPECT_EQ(size, QSize(48, 48));
    EXPECT_EQ(image.pixelColor(24, 24), QColor(Qt::red));
    cache.setLookup({});
    cache.clear();
}

// ---- Views --------------------------------------------------------------------------------

class LeftPanelViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.model->reduceMotion = [] { return true; };
        AppIconCache::shared().setLookup([](const QString& path) {
            if (path != QStringLiteral("/apps/editor.desktop")) {
                return QIcon();
            }
            QPixmap pixmap(32, 32);
            pixmap.fill(Qt::green);
            return QIcon(pixmap);
        });
        AppIconCache::shared().clear();
        AppIconCache::shared().setFaviconStore(&favicons);
        LeftPanelNavigationMonitor::KeyMonitor monitor;
        monitor.install = [this](LeftPanelNavigationMonitor::KeyHandler handler) -> std::optional<std::uint64_t> {
            keyHandlers.emplace(++lastKeyHandler, std::move(handler));
            return lastKeyHandler;
        };
        monitor.remove = [this](std::uint64_t token) { keyHandlers.erase(token); };
        LeftPanelNavigationMonitor::setDefaultKeyMonitor(monitor);
        setLeftPanelViewsExtension(registerWorkspaceViews);
        prepareLeftPanelViews(engine);
        window.resize(317, 832);
        host = new PanelContentHost(&window);
    }

    void TearDown() override
    {
        host->clear();
        AppIconCache::shared().setLookup({});
        AppIconCache::shared().clear();
        AppIconCache::shared().setFaviconStore(nullptr);
        LeftPanelNavigationMonitor::setDefaultKeyMonitor({});
    }

    // A key press as the app's key monitor hands it on, newest handler first: whether one took it.
    bool pressKey(std::uint16_t keyCode, std::uint64_t flags = 0)
    {
        for (auto it = keyHandlers.rbegin(); it != keyHandlers.rend(); ++it) {
            if (it->second(keyCode, flags)) {
                return true;
            }
        }
        return false;
    }
    // Moves the keyboard focus from the search field `tabs` steps on.
    void tabFromField(int tabs)
    {
        click(shown(QStringLiteral("leftPanelSearch")));
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(&window, Qt::Key_Tab);
        }
    }
    // The centre of an item in the coordinates of `other`.
    static QPointF centreIn(const QQuickItem* item, const QQuickItem* other)
    {
        return item->mapToItem(other, QPointF(item->width() / 2, item->height() / 2));
    }

    void show()
    {
        const auto error = host->load(engine, PanelContent(leftPanelViewUrl(), {{"leftPanelModel", fixture.model.get()}}));
        ASSERT_FALSE(error.has_value()) << qPrintable(*error);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem* find(const QString& name) const { return QmlHarness::findIn(host->item(), name); }
    // The item with that name that is shown (not in a screen fading out).
    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible() ? item : nullptr;
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(item));
    }
    double surfaceHeight() const { return find(QStringLiteral("leftPanelSurface"))->height(); }
    // The apps the icon layer has icons for.
    QStringList layerIcons() const
    {
        QStringList ids;
        QQuickItem* layer = find(QStringLiteral("appIconLayer"));
        for (const QQuickItem* child : layer ? layer->childItems() : QList<QQuickItem*>()) {
            if (child->objectName().startsWith(QStringLiteral("layerIcon:"))) {
                ids << child->objectName().mid(QStringLiteral("layerIcon:").size());
            }
        }
        return ids;
    }
    // A browser with two tabs as running.1 and `count` - 1 other apps.
    void deliverManyApps(int count)
    {
        QList<AppListItem> rows {browserRow(1, QStringLiteral("Browser"), QStringLiteral("browser"), 2)};
        for (int i = 2; i <= count; ++i) {
            rows << runningRow(i, QStringLiteral("App %1").arg(i), QStringLiteral("app%1").arg(i));
        }
        fixture.deliver(rows);
    }
    // Scrolls the expanded app's strip to its end.
    void scrollStripToTheEnd()
    {
        QQuickItem* strip = shown(QStringLiteral("appStrip"));
        ASSERT_NE(strip, nullptr);
        strip->setProperty("contentX", strip->property("contentWidth").toDouble() - strip->width());
    }

    void deliverThreeApps()
    {
        AppListItem editor = runningRow(1, QStringLiteral("Editor"), QStringLiteral("editor"));
        editor.icon = AppListIcon {QString(), 1, QStringLiteral("/apps/editor.desktop"), std::nullopt};
        AppListItem notes = browserRow(2, QStringLiteral("Notes"), QStringLiteral("notes"), 3);
        AppListItem terminal = runningRow(3, QStringLiteral("Terminal"), QStringLiteral("terminal"));
        terminal.icon = AppListIcon {QString(), 1, QStringLiteral("/apps/missing.desktop"), std::nullopt};
        fixture.deliver({editor, notes, terminal});
    }

    std::shared_ptr<ManualFaviconFetcher> fetcher = std::make_shared<ManualFaviconFetcher>();
    FaviconStore favicons {fetcher, 4, 100, QString()};
    std::map<std::uint64_t, LeftPanelNavigationMonitor::KeyHandler> keyHandlers;
    std::uint64_t lastKeyHandler = 0;
    ModelFixture fixture;
    QQmlEngine engine;
    QQuickWindow window;
    PanelContentHost* host = nullptr;
};

TEST_F(LeftPanelViews, ShowsTheRunningAppsWithIconsCountsAndChevrons)
{
    deliverThreeApps();
    show();
    EXPECT_DOUBLE_EQ(surfaceHeight(), 618);
    ASSERT_NE(shown(QStringLiteral("leftPanelSearch")), nullptr);
    QQuickItem* chips = shown(QStringLiteral("sectionChips"));
    ASSERT_NE(chips, nullptr);
    QQuickItem* lastChip = find(QStringLiteral("sectionChip3"));
    EXPECT_LE(lastChip->mapToItem(chips, QPointF(lastChip->width(), 0)).x(), chips->width())
        << "the last chip ends inside the content";

    QQuickItem* editor = shown(QStringLiteral("appRow:running.1"));
    QQuickItem* notes = shown(QStringLiteral("appRow:running.2"));
    QQuickItem* terminal = shown(QStringLiteral("appRow:running.3"));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(terminal, nullptr);
    EXPECT_DOUBLE_EQ(editor->height(), 24);
    EXPECT_DOUBLE_EQ(notes->mapToScene({0, 0}).y() - editor->mapToScene({0, 0}).y(), 40) << "rows 16 points apart";
    // The icon layer draws the icons over the rows.
    EXPECT_TRUE(QmlHarness::findIn(find(QStringLiteral("layerIcon:running.1")), QStringLiteral("appIconImage"))->isVisible());
    EXPECT_TRUE(QmlHarness::findIn(find(QStringLiteral("layerIcon:running.3")), QStringLiteral("appIconTile"))->isVisible())
        << "missing icon: the tile";
    EXPECT_FALSE(QmlHarness::findIn(editor, QStringLiteral("appChevron"))->isVisible());
    EXPECT_TRUE(QmlHarness::findIn(notes, QStringLiteral("appChevron"))->isVisible());
    EXPECT_EQ(QmlHarness::findIn(notes, QStringLiteral("appCount"))->property("text").toString(), "3");
}

TEST_F(LeftPanelViews, ClicksAndTheKeyboardSelectionReachTheModel)
{
    deliverThreeApps();
    show();
    click(shown(QStringLiteral("appRow:running.3")));
    EXPECT_EQ(fixture.activated, QStringList({"running.3"}));

    // Down moves the model's selection; the row under it shows the plate.
    fixture.model->moveSelection(1);
    const QString selected = fixture.model->selectedRowID().value_or(QString());
    ASSERT_FALSE(selected.isEmpty());
    QQuickItem* row = shown(QStringLiteral("appRow:") + selected);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(QmlHarness::findIn(row, QStringLiteral("selectionPlate"))->isVisible());
    QTest::qWait(50);

    // A chip selects its section.
    click(shown(QStringLiteral("sectionChip2")));
    EXPECT_EQ(fixture.model->section(), LeftPanelSection::pinned);
    QQuickItem* empty = shown(QStringLiteral("emptyState"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("title").toString(), "No pinned items");
    EXPECT_DOUBLE_EQ(surfaceHeight(), 485);
}

TEST_F(LeftPanelViews, SearchShowsResultsAndHidesTheChipsWhenNothingMatches)
{
    deliverThreeApps();
    show();
    fixture.model->setQuery(QStringLiteral("term"));
    QQuickItem* result = shown(QStringLiteral("resultRow:running.3"));
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(surfaceHeight(), 596);
    click(result);
    EXPECT_EQ(fixture.activated, QStringList({"running.3"}));

    fixture.model->setQuery(QStringLiteral("zzz"));
    QQuickItem* empty = shown(QStringLiteral("emptyState"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("title").toString(), "No results found");
    EXPECT_FALSE(find(QStringLiteral("sectionChips"))->isVisible());

    // Typing in the field goes to the model; clearing brings the chips back.
    fixture.model->setQuery(QString());
    EXPECT_TRUE(find(QStringLiteral("sectionChips"))->isVisible());
    QQuickItem* field = shown(QStringLiteral("leftPanelSearch"));
    click(field);
    QTest::keyClick(&window, 'e');
    QTest::keyClick(&window, 'd');
    EXPECT_EQ(fixture.model->query(), "ed");
}

TEST_F(LeftPanelViews, AnOutgoingScreenTakesNoClicks)
{
    fixture.model->reduceMotion = [] { return false; };
    deliverThreeApps();
    show();
    QQuickItem* allScreen = find(QStringLiteral("screen:all"));
    ASSERT_NE(allScreen, nullptr);
    fixture.model->setQuery(QStringLiteral("term"));
    // The list fades out over the results, keeps its rows, and is disabled at once.
    EXPECT_FALSE(allScreen->isEnabled());
    QQuickItem* oldRow = QmlHarness::findIn(allScreen, QStringLiteral("appRow:running.1"));
    ASSERT_NE(oldRow, nullptr);
    EXPECT_FALSE(oldRow->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("screen:results"))->isEnabled());
    EXPECT_TRUE(test::waitUntil([&] { return find(QStringLiteral("screen:all")) == nullptr; }, 3000))
        << "gone once faded";
}

TEST_F(LeftPanelViews, AnExpandedAppListsItsTabsOverTheOtherAppsAndCollapses)
{
    QStringList openedTabs;
    fixture.model->browserTabAction = [&](const QString& id) -> std::function<void()> {
        return [&openedTabs, id] { openedTabs << id; };
    };
    deliverThreeApps();
    show();
    click(shown(QStringLiteral("appRow:running.2")));
    QQuickItem* header = shown(QStringLiteral("expandedHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(find(QStringLiteral("screen:all")) != nullptr) << "expanding keeps the screen";
    EXPECT_DOUBLE_EQ(QmlHarness::findIn(header, QStringLiteral("appChevron"))->rotation(), 90);

    const QString first = QStringLiteral("browser.notes.1.1");
    const QString second = QStringLiteral("browser.notes.1.2");
    QQuickItem* tab1 = shown(QStringLiteral("childRow:") + first);
    QQuickItem* tab2 = shown(QStringLiteral("childRow:") + second);
    ASSERT_NE(tab1, nullptr);
    ASSERT_NE(tab2, nullptr);
    EXPECT_DOUBLE_EQ(tab1->height(), 29);
    EXPECT_DOUBLE_EQ(tab2->mapToScene({0, 0}).y() - tab1->mapToScene({0, 0}).y(), 29 + 12) << "tabs 12 apart";
    ASSERT_NE(shown(QStringLiteral("stripIcon:running.1")), nullptr);
    ASSERT_NE(shown(QStringLiteral("stripIcon:running.3")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("stripIcon:running.2")), nullptr) << "the expanded app is not in the strip";

    click(tab2);
    EXPECT_EQ(openedTabs, QStringList({second}));
    click(shown(QStringLiteral("stripIcon:running.3")));
    EXPECT_EQ(fixture.activated, QStringList({"running.3"}));

    click(shown(QStringLiteral("expandedHeader")));
    EXPECT_EQ(fixture.model->expandedAppID(), std::nullopt);
    EXPECT_EQ(shown(QStringLiteral("expandedHeader")), nullptr);
    EXPECT_NE(shown(QStringLiteral("appRow:running.2")), nullptr);
}

// A browser without the extension: its line, and under it the folded steps to add it and a way
// to the folder that holds it. A browser that answers with no tabs shows only its line.
TEST_F(LeftPanelViews, ABrowserWithoutTheExtensionShowsHowToAddIt)
{
    BrowserExtensionGuide::setFolder(QStringLiteral("/opt/brenlux/share/brenlux/browser-extension"));
    test::OpenedUrls opened(QStringLiteral("file"));
    AppListItem waiting = browserRow(1, QStringLiteral("Chromium"), QStringLiteral("chromium"), 0);
    waiting.tabsLine = QStringLiteral("Add the Brenlux extension to Chromium to list its tabs here.");
    waiting.needsBrowserExtension = true;
    AppListItem empty = browserRow(2, QStringLiteral("Firefox"), QStringLiteral("firefox"), 0);
    empty.tabsLine = QStringLiteral("No open tabs.");
    fixture.deliver({waiting, empty});
    show();

    click(shown(QStringLiteral("appRow:running.2")));
    ASSERT_NE(shown(QStringLiteral("expandedHeader")), nullptr);
    ASSERT_NE(shown(QStringLiteral("expandedMessage")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("browserExtensionSteps")), nullptr);
    click(shown(QStringLiteral("expandedHeader")));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("appRow:running.1")) != nullptr; }, 3000));

    click(shown(QStringLiteral("appRow:running.1")));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("browserExtensionSteps")) != nullptr; }, 3000));
    EXPECT_EQ(find(QStringLiteral("expandedMessage"))->property("text").toString(), waiting.tabsLine);
    EXPECT_EQ(shown(QStringLiteral("chromiumSteps")), nullptr) << "folded at first";
    QQuickItem* toggle = shown(QStringLiteral("browserExtensionStepsToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->property("text").toString(), "How to Add the Extension");
    click(toggle);
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("chromiumSteps")) != nullptr; }, 3000));
    EXPECT_TRUE(shown(QStringLiteral("chromiumSteps"))->property("text").toString().contains(
        "pick the folder /opt/brenlux/share/brenlux/browser-extension/unpacked"));
    EXPECT_TRUE(shown(QStringLiteral("firefoxSteps"))->property("text").toString().contains(
        "pick /opt/brenlux/share/brenlux/browser-extension/brenlux-firefox.xpi"));
    // The steps are longer than the room above the strip: they scroll within it, drawn over
    // neither the strip nor the bottom bar, and the folder button is reached at their end.
    QQuickItem* area = shown(QStringLiteral("browserExtensionStepsArea"));
    ASSERT_NE(area, nullptr);
    const QRectF room = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    QQuickItem* strip = shown(QStringLiteral("appStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_LE(room.bottom(), strip->mapToScene(QPointF(0, 0)).y());
    EXPECT_TRUE(area->clip());
    area->setProperty("contentY", std::max(0.0, area->property("contentHeight").toReal() - area->height()));
    QQuickItem* button = shown(QStringLiteral("openBrowserExtensionFolder"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::waitUntil([&] {
        return room.contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height())));
    }, 3000)) << "the folder button scrolls into view";
    click(button);
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile("/opt/brenlux/share/brenlux/browser-extension")});
    BrowserExtensionGuide::setFolder(QString());
}

TEST_F(LeftPanelViews, TabFocusesARowWithARingAndTellsTheModelAClickDoesNot)
{
    deliverThreeApps();
    show();
    click(shown(QStringLiteral("appRow:running.1")));
    QQuickItem* editor = shown(QStringLiteral("appRow:running.1"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->hasActiveFocus()) << "a click gives no focus";
    EXPECT_FALSE(editor->property("visualFocus").toBool());

    click(shown(QStringLiteral("leftPanelSearch")));
    // Past the four chips onto the first row.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
    }
    EXPECT_TRUE(editor->hasActiveFocus());
    EXPECT_TRUE(editor->property("visualFocus").toBool()) << "the ring shows after Tab";
    ASSERT_TRUE(fixture.model->keyboardTarget().has_value());
    EXPECT_EQ(fixture.model->keyboardTarget()->row.id, "running.1");
}

// A chip reached with Tab shows the focus ring around its capsule, as rows and buttons do; a
// click on a chip shows none.
TEST_F(LeftPanelViews, TabFocusesASectionChipWithARing)
{
    deliverThreeApps();
    show();
    QQuickItem* chip = shown(QStringLiteral("sectionChip1"));
    ASSERT_NE(chip, nullptr);
    click(chip);
    const auto ring = [&]() -> QQuickItem* { return QmlHarness::findIn(chip, QStringLiteral("sectionChipFocusRing")); };
    EXPECT_TRUE(ring() == nullptr || !ring()->isVisible()) << "no ring after a click";

    tabFromField(2);
    ASSERT_TRUE(chip->hasActiveFocus());
    ASSERT_NE(ring(), nullptr);
    EXPECT_TRUE(ring()->isVisible());
    const QRectF around = ring()->mapRectToItem(chip, QRectF(0, 0, ring()->width(), ring()->height()));
    EXPECT_EQ(around, QRectF(-3, -3, chip->width() + 6, chip->height() + 6)) << "3 points outside the capsule";
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    window.grabWindow().save(folder + QStringLiteral("/left-panel-chip-focus-offscreen.png"));

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_FALSE(ring()->isVisible()) << "the ring follows the focus to the next chip";
}

// Rows made as the list scrolls get their icons: every laid-out row, the one coming into view at
// the bottom included, has its icon drawn on its slot.
TEST_F(LeftPanelViews, RowsScrolledIntoViewGetTheirIcons)
{
    // With motion on, the surface grows to its height as the panel opens, laying out rows on the way.
    fixture.model->reduceMotion = [] { return false; };
    QList<AppListItem> rows;
    for (int i = 1; i <= 20; ++i) {
        rows << runningRow(i, QStringLiteral("App %1").arg(i), QStringLiteral("app%1").arg(i));
    }
    fixture.deliver(rows);
    show();
    QQuickItem* list = shown(QStringLiteral("appList"));
    QQuickItem* layer = find(QStringLiteral("appIconLayer"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(layer, nullptr);
    for (const qreal offset : {0.0, 130.0, 275.0}) {
        list->setProperty("contentY", offset);
        QStringList laidOut;
        ASSERT_TRUE(waitUntil([&] {
            laidOut.clear();
            for (int i = 1; i <= 20; ++i) {
                const QString id = QStringLiteral("running.%1").arg(i);
                QQuickItem* row = find(QStringLiteral("appRow:") + id);
                QQuickItem* icon = find(QStringLiteral("layerIcon:") + id);
                if (row == nullptr || !row->isVisible()) {
                    continue;
                }
                const qreal top = row->mapToItem(list, QPointF(0, 0)).y();
                if (top + row->height() <= 0 || top >= list->height()) {
                    continue; // kept by the list, but out of view
                }
                laidOut << id;
                if (icon == nullptr || icon->opacity() < 1
                    || std::abs(centreIn(icon, layer).y() - centreIn(row, layer).y()) > 0.5) {
                    return false;
                }
            }
            return true;
        }, 3000)) << "scrolled to " << offset << "; rows laid out: " << laidOut.join(u' ').toStdString();
        EXPECT_GE(laidOut.size(), 8) << offset;
    }
}

// A screen of many apps makes icons only where they can be seen: over the rows in view, and
// while an app is expanded, its own and the strip's within a screen's width; scrolling the list
// or the strip makes the icons coming near and lets the others go.
TEST_F(LeftPanelViews, OnlyIconsThatCanBeSeenAreMade)
{
    deliverManyApps(60);
    show();
    QQuickItem* list = shown(QStringLiteral("appList"));
    QQuickItem* layer = find(QStringLiteral("appIconLayer"));
    ASSERT_TRUE(list && layer);
    const auto iconOverItsRow = [&](const QString& id) {
        QQuickItem* row = shown(QStringLiteral("appRow:") + id);
        QQuickItem* icon = find(QStringLiteral("layerIcon:") + id);
        return row && icon && icon->opacity() == 1 && centreIn(icon, layer).y() == centreIn(row, layer).y();
    };
    ASSERT_TRUE(waitUntil([&] { return iconOverItsRow(QStringLiteral("running.1")); }, 3000));
    EXPECT_LT(layerIcons().size(), 25) << layerIcons().join(u' ').toStdString();
    EXPECT_FALSE(layerIcons().contains(QStringLiteral("running.60")));

    list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
    EXPECT_TRUE(waitUntil([&] {
        return iconOverItsRow(QStringLiteral("running.60")) && !layerIcons().contains(QStringLiteral("running.2"));
    }, 3000)) << layerIcons().join(u' ').toStdString();
    EXPECT_LT(layerIcons().size(), 25);

    list->setProperty("contentY", 0);
    click(shown(QStringLiteral("appRow:running.1")));
    ASSERT_EQ(fixture.model->expandedAppID(), QStringLiteral("running.1"));
    const auto iconOverItsSlot = [&](const QString& id) {
        QQuickItem* slot = find(QStringLiteral("stripSlot:") + id);
        QQuickItem* icon = find(QStringLiteral("layerIcon:") + id);
        return slot && icon && icon->opacity() == 1 && centreIn(icon, layer) == centreIn(slot, layer);
    };
    // Strip icons are 32 points apart: those within two widths of the leading edge.
    const int near = int(2 * layer->width() / 32);
    EXPECT_TRUE(waitUntil([&] {
        return iconOverItsSlot(QStringLiteral("running.2")) && layerIcons().size() < near + 3
            && !layerIcons().contains(QStringLiteral("running.60"));
    }, 3000)) << layerIcons().join(u' ').toStdString();
    EXPECT_TRUE(layerIcons().contains(QStringLiteral("running.1"))) << "the expanded app's";

    scrollStripToTheEnd();
    EXPECT_TRUE(waitUntil([&] {
        return iconOverItsSlot(QStringLiteral("running.60")) && !layerIcons().contains(QStringLiteral("running.2"));
    }, 3000)) << layerIcons().join(u' ').toStdString();
    EXPECT_TRUE(layerIcons().contains(QStringLiteral("running.1")));
}

// With icons made only where they can be seen, the glides still start where each icon was drawn:
// an icon made for a strip place whose app had no row in view fades in there; one whose row is
// out of view glides away and goes once the glide ends; one made for a row in view starts on the
// strip line, in the strip's order.
TEST_F(LeftPanelViews, IconsMadeOrLetGoForAGlideStartWhereTheyWereDrawn)
{
    fixture.model->reduceMotion = [] { return false; };
    deliverManyApps(60);
    show();
    QQuickItem* layer = find(QStringLiteral("appIconLayer"));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("appRow:running.5")) != nullptr; }, 3000));
    ASSERT_EQ(shown(QStringLiteral("appRow:running.19")), nullptr) << "the 19th row must be out of view";
    const QPointF fifthAtRow(12, centreIn(shown(QStringLiteral("appRow:running.5")), layer).y());
    const auto expand = [&] {
        click(shown(QStringLiteral("appRow:running.1")));
        ASSERT_EQ(fixture.model->expandedAppID(), QStringLiteral("running.1"));
    };
    const auto settled = [&] {
        QQuickItem* header = find(QStringLiteral("layerIcon:running.1"));
        return header && centreIn(header, layer) == QPointF(12, 12);
    };

    expand();
    QQuickItem* nineteenth = find(QStringLiteral("layerIcon:running.19"));
    ASSERT_NE(nineteenth, nullptr) << "made for its strip place";
    // Where a glide starts is what the icon noted at its start (the glide may have moved on).
    EXPECT_TRUE(nineteenth->property("hasSnapshot").toBool());
    EXPECT_FALSE(nineteenth->property("fromPlaced").toBool()) << "it had no row in view: it fades in";
    EXPECT_LT(nineteenth->opacity(), 0.5);
    ASSERT_TRUE(waitUntil([&] { return settled() && nineteenth->opacity() == 1; }, 3000));
    QQuickItem* slot = shown(QStringLiteral("stripSlot:running.19"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(centreIn(nineteenth, layer), centreIn(slot, layer));

    click(shown(QStringLiteral("expandedHeader")));
    ASSERT_FALSE(fixture.model->expandedAppID().has_value());
    EXPECT_TRUE(layerIcons().contains(QStringLiteral("running.19"))) << "kept while it glides away";
    QQuickItem* fifth = find(QStringLiteral("layerIcon:running.5"));
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(waitUntil([&] { return centreIn(fifth, layer) == fifthAtRow; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return !layerIcons().contains(QStringLiteral("running.19")); }, 3000))
        << "gone once the glide ended";

    // Far along the strip, the icons of the rows in view are let go; collapsing makes them again
    // on the strip line, 32 points apart, and glides them to their rows.
    expand();
    ASSERT_TRUE(waitUntil(settled, 3000));
    scrollStripToTheEnd();
    ASSERT_TRUE(waitUntil([&] {
        return layerIcons().contains(QStringLiteral("running.60")) && !layerIcons().contains(QStringLiteral("running.5"));
    }, 3000)) << layerIcons().join(u' ').toStdString();
    click(shown(QStringLiteral("expandedHeader")));
    fifth = find(QStringLiteral("layerIcon:running.5"));
    QQuickItem* sixth = find(QStringLiteral("layerIcon:running.6"));
    ASSERT_TRUE(fifth && sixth);
    EXPECT_TRUE(fifth->property("fromPlaced").toBool());
    EXPECT_DOUBLE_EQ(fifth->property("fromShare").toDouble(), 1) << "the glide starts on the strip";
    EXPECT_DOUBLE_EQ(sixth->property("fromX").toDouble() - fifth->property("fromX").toDouble(), 32);
    EXPECT_DOUBLE_EQ(fifth->property("fromOpacity").toDouble(), 1);
    EXPECT_TRUE(waitUntil([&] { return centreIn(fifth, layer) == fifthAtRow; }, 3000)) << "and ends at the row";
}

TEST_F(LeftPanelViews, RecentsShowTheirDaysAndRevealTheNextOne)
{
    int libraryOpened = 0;
    fixture.model->openLibraryRecents = [&] { ++libraryOpened; };
    const auto entry = [](const char* id, const char* title, LeftPanelRecentEntry::Day day) {
        LeftPanelRecentEntry e;
        e.id = QString::fromLatin1(id);
        e.title = QString::fromLatin1(title);
        e.source = QStringLiteral("Files");
        e.timeAgo = QStringLiteral("2 h");
        e.day = day;
        return e;
    };
    fixture.library->recents = {entry("visit.1", "Report", LeftPanelRecentEntry::Day::today),
                                entry("visit.2", "Budget", LeftPanelRecentEntry::Day::yesterday)};
    show();
    click(shown(QStringLiteral("sectionChip1")));
    QQuickItem* report = shown(QStringLiteral("resultRow:visit.1"));
    ASSERT_NE(report, nullptr);
    EXPECT_DOUBLE_EQ(report->height(), 29) << "a recent has a second line";
    EXPECT_EQ(shown(QStringLiteral("resultRow:visit.2")), nullptr) << "one day at first";

    QQuickItem* more = shown(QStringLiteral("showNextDay"));
    ASSERT_NE(more, nullptr);
    click(more);
    EXPECT_EQ(fixture.model->recentsShownDays(), 2);
    EXPECT_NE(shown(QStringLiteral("resultRow:visit.2")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("showNextDay")), nullptr) << "no day left";
    click(shown(QStringLiteral("seeAllRecents")));
    EXPECT_EQ(libraryOpened, 1);
}

// A long day of recents makes rows only as they come into view, and the rows further down are
// made once the list is scrolled to them.
TEST_F(LeftPanelViews, RecentsMakeTheirRowsAsTheyComeIntoView)
{
    for (int i = 0; i < 500; ++i) {
        LeftPanelRecentEntry e;
        e.id = QStringLiteral("visit.%1").arg(i);
        e.title = QStringLiteral("Report %1").arg(i);
        e.source = QStringLiteral("Files");
        e.timeAgo = QStringLiteral("2 h");
        e.day = LeftPanelRecentEntry::Day::today;
        fixture.library->recents.append(e);
    }
    show();
    click(shown(QStringLiteral("sectionChip1")));
    QQuickItem* list = shown(QStringLiteral("recentsList"));
    ASSERT_NE(list, nullptr);
    const auto rowsMade = [list] {
        int made = 0;
        std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (child->objectName().startsWith(QStringLiteral("resultRow:"))) {
                    ++made;
                } else {
                    count(child);
                }
            }
        };
        count(list);
        return made;
    };
    ASSERT_NE(shown(QStringLiteral("resultRow:visit.0")), nullptr);
    EXPECT_NE(shown(QStringLiteral("recentsDayMenu:0")), nullptr);
    EXPECT_LT(rowsMade(), 60) << "every row was made at once";
    EXPECT_EQ(find(QStringLiteral("resultRow:visit.499")), nullptr);

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("resultRow:visit.499")) != nullptr; }, 2000));
    EXPECT_NE(shown(QStringLiteral("seeAllRecents")), nullptr);
    EXPECT_LT(rowsMade(), 60);
}

// The "Clear <day>" entry of a day heading's menu clears that day only.
TEST_F(LeftPanelViews, ADaysMenuClearsThatDay)
{
    const auto entry = [](const char* id, LeftPanelRecentEntry::Day day) {
        LeftPanelRecentEntry e;
        e.id = QString::fromLatin1(id);
        e.title = QString::fromLatin1(id);
        e.source = QStringLiteral("Files");
        e.timeAgo = QStringLiteral("2 h");
        e.day = day;
        return e;
    };
    fixture.library->recents = {entry("visit.1", LeftPanelRecentEntry::Day::today),
                                entry("visit.2", LeftPanelRecentEntry::Day::yesterday)};
    show();
    click(shown(QStringLiteral("sectionChip1")));
    click(shown(QStringLiteral("showNextDay")));
    LeftPanelViewData* data = host->item()->property("viewData").value<LeftPanelViewData*>();
    ASSERT_NE(data, nullptr);
    QStringList titles;
    data->menuRunner = [&](QMenu& menu, QPoint) {
        for (QAction* action : menu.actions()) {
            titles << action->text();
            action->trigger();
        }
    };
    QQuickItem* yesterdayMenu = shown(QStringLiteral("recentsDayMenu:1"));
    ASSERT_NE(yesterdayMenu, nullptr);
    EXPECT_EQ(yesterdayMenu->property("accessibilityLabel").toString(), "More options for Yesterday");
    click(yesterdayMenu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.isEmpty(); }, 1000));
    EXPECT_EQ(titles, QStringList {"Clear Yesterday"});
    EXPECT_EQ(fixture.library->clearedDays, QList<LeftPanelRecentEntry::Day> {LeftPanelRecentEntry::Day::yesterday});
}

// Workspace cards draw the keyboard selection's plate, in the workspaces section and under the
// search results; the list scrolls the selected card into view and Return opens that one.
TEST_F(LeftPanelViews, WorkspaceCardsShowTheKeyboardSelectionAndReturnOpensThatOne)
{
    const LeftPanelWorkspace::Details details {{{"editor", "Editor", {}}}, {}};
    for (int i = 1; i <= 10; ++i) {
        fixture.library->workspaces.append({QStringLiteral("w%1").arg(i), QStringLiteral("Notes %1").arg(i), {}, details});
    }
    deliverThreeApps();
    show();
    const auto plateShown = [&](const QString& id) {
        QQuickItem* card = shown(QStringLiteral("workspaceCard:") + id);
        QQuickItem* plate = card ? QmlHarness::findIn(card, QStringLiteral("workspaceSelectionPlate")) : nullptr;
        return plate != nullptr && plate->isVisible();
    };
    // The card lies whole inside the scrolling area of its list.
    const auto inView = [&](const QString& id, const char* list) {
        QQuickItem* card = shown(QStringLiteral("workspaceCard:") + id);
        QQuickItem* area = shown(QLatin1String(list));
        if (card == nullptr || area == nullptr) {
            return false;
        }
        const QRectF rect = card->mapRectToItem(area, QRectF(0, 0, card->width(), card->height()));
        return rect.top() >= -0.5 && rect.bottom() <= area->height() + 0.5;
    };

    click(shown(QStringLiteral("sectionChip3")));
    for (int i = 0; i < 9; ++i) {
        fixture.model->moveSelection(1);
    }
    ASSERT_EQ(fixture.model->selectedRowID(), QStringLiteral("w9"));
    EXPECT_TRUE(plateShown(QStringLiteral("w9")));
    EXPECT_FALSE(plateShown(QStringLiteral("w1")));
    EXPECT_TRUE(waitUntil([&] { return inView(QStringLiteral("w9"), "workspaceList"); }, 3000));
    EXPECT_TRUE(fixture.model->activateSelection());
    EXPECT_EQ(fixture.model->workspaceLevel(), LeftPanelWorkspaceLevel::detailsOf(QStringLiteral("w9")));

    // Under the results: the running Notes row, then the ten cards.
    click(shown(QStringLiteral("sectionChip0")));
    fixture.model->setQuery(QStringLiteral("notes"));
    fixture.model->moveSelection(1);
    fixture.model->moveSelection(1);
    ASSERT_EQ(fixture.model->selectedRowID(), QStringLiteral("w1"));
    EXPECT_TRUE(plateShown(QStringLiteral("w1")));
    for (int i = 0; i < 8; ++i) {
        fixture.model->moveSelection(1);
    }
    ASSERT_EQ(fixture.model->selectedRowID(), QStringLiteral("w9"));
    EXPECT_TRUE(plateShown(QStringLiteral("w9")));
    EXPECT_FALSE(plateShown(QStringLiteral("w1")));
    EXPECT_TRUE(waitUntil([&] { return inView(QStringLiteral("w9"), "resultList"); }, 3000));
    EXPECT_TRUE(fixture.model->activateSelection());
    EXPECT_EQ(fixture.model->workspaceLevel(), LeftPanelWorkspaceLevel::detailsOf(QStringLiteral("w9")));
}

// A workspace's details carry "Open Workspace" in the footer, which opens that workspace.
TEST_F(LeftPanelViews, TheFooterOpensTheShownWorkspace)
{
    const LeftPanelWorkspace::Details details {{{"editor", "Editor", {}}}, {}};
    fixture.library->workspaces = {{QStringLiteral("w1"), QStringLiteral("Writing"), {}, details}};
    show();
    EXPECT_EQ(shown(QStringLiteral("footerOpenWorkspace")), nullptr) << "not in the apps section";
    fixture.model->showSection(LeftPanelSection::workspaces);
    fixture.model->openWorkspace(QStringLiteral("w1"), fixture.model->currentSession());
    ASSERT_EQ(fixture.model->display().kind, LeftPanelDisplay::Kind::workspaceDetails);
    QQuickItem* button = shown(QStringLiteral("footerOpenWorkspace"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(shown(QStringLiteral("footerLibrary")), nullptr);
    click(button);
    EXPECT_EQ(fixture.library->openedWorkspaces, QStringList {"w1"});
}

// Rows whose name another row shares carry their window's title as a second line.
TEST_F(LeftPanelViews, AnAppRowWithAWindowLineHasTwoLines)
{
    QList<AppListItem> rows;
    for (int i = 1; i <= 2; ++i) {
        AppListItem row = runningRow(i, QStringLiteral("XTerm"), QStringLiteral("xterm"));
        row.windowLine = QStringLiteral("<b>shell %1</b>").arg(i);
        rows << row;
    }
    rows << runningRow(3, QStringLiteral("Editor"), QStringLiteral("editor"));
    fixture.deliver(rows);
    show();
    for (int i = 1; i <= 2; ++i) {
        QQuickItem* row = shown(QStringLiteral("appRow:running.%1").arg(i));
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(row->height(), 29);
        QQuickItem* line = QmlHarness::findIn(row, QStringLiteral("appWindowLine"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->property("text").toString(), QStringLiteral("<b>shell %1</b>").arg(i));
        EXPECT_EQ(line->property("textFormat").toInt(), int(Qt::PlainText)) << "a title is drawn as plain text";
    }
    QQuickItem* editor = shown(QStringLiteral("appRow:running.3"));
    ASSERT_NE(editor, nullptr);
    EXPECT_DOUBLE_EQ(editor->height(), 24);
}

// Tab focus on a result below the visible part scrolls it into view.
TEST_F(LeftPanelViews, AFocusedResultScrollsIntoView)
{
    QList<AppListItem> rows;
    for (int i = 1; i <= 20; ++i) {
        rows << runningRow(i, QStringLiteral("App %1").arg(i), QStringLiteral("app%1").arg(i));
    }
    fixture.deliver(rows);
    show();
    fixture.model->setQuery(QStringLiteral("app"));
    QQuickItem* list = shown(QStringLiteral("resultList"));
    ASSERT_NE(list, nullptr);
    // Tab through the rows to the last one that is laid out, further than the list shows.
    QQuickItem* target = nullptr;
    for (int i = 20; i >= 1 && target == nullptr; --i) {
        target = shown(QStringLiteral("resultRow:running.%1").arg(i));
    }
    ASSERT_NE(target, nullptr);
    const auto top = [&] { return target->mapToItem(list, QPointF(0, 0)).y(); };
    ASSERT_GT(top() + target->height(), list->height()) << "the row starts out of view";
    target->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(waitUntil([&] { return top() >= 0 && top() + target->height() <= list->height() + 0.5; }, 3000));
}

// Each opening of the panel and each new query start the lists at the top, their first row just
// below the chips: the All list reopened after a tab was chosen from an expanded browser further
// down, and the results of a new query.
TEST_F(LeftPanelViews, EachOpeningAndEachNewQueryStartTheListsAtTheTop)
{
    QList<AppListItem> rows;
    for (int i = 1; i <= 24; ++i) {
        rows << (i == 12 ? browserRow(i, QStringLiteral("Browser"), QStringLiteral("browser"), 2)
                         : runningRow(i, QStringLiteral("App %1").arg(i), QStringLiteral("app%1").arg(i)));
    }
    // Choosing a tab closes the panel, as the app's action does.
    const auto reopen = [&] {
        fixture.model->panelPhaseChanged(SidePanelController::Phase::closing, false);
        fixture.model->panelPhaseChanged(SidePanelController::Phase::hidden, false);
        fixture.model->panelWillOpen();
        fixture.model->panelPhaseChanged(SidePanelController::Phase::opened, false);
    };
    fixture.model->browserTabAction = [&](const QString&) -> std::function<void()> { return reopen; };
    fixture.deliver(rows);
    show();
    // How far the shown list is scrolled from its top (none while it is not shown).
    const auto scrolled = [&](const char* list) -> std::optional<double> {
        QQuickItem* view = shown(QLatin1String(list));
        if (view == nullptr) {
            return std::nullopt;
        }
        return view->property("contentY").toDouble() - view->property("originY").toDouble()
            + view->property("topMargin").toDouble();
    };
    const auto scrollDown = [&](const char* list, double by) {
        ASSERT_TRUE(waitUntil([&] { return scrolled(list).has_value(); }));
        QQuickItem* view = shown(QLatin1String(list));
        view->setProperty("contentY", view->property("contentY").toDouble() + by);
        ASSERT_GT(*scrolled(list), by / 2);
    };

    const struct {
        const char* name;
        std::function<void()> steps;
        const char* list;
        // The list's first row, which then lies at its top, below the chips.
        QString firstRow;
    } cases[] = {
        {"All, after a tab chosen from an expanded browser",
         [&] {
             scrollDown("appList", 8 * 40);
             ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("appRow:running.12")) != nullptr; }));
             click(shown(QStringLiteral("appRow:running.12")));
             ASSERT_NE(shown(QStringLiteral("expandedHeader")), nullptr);
             click(shown(QStringLiteral("childRow:browser.browser.1.2")));
         },
         "appList", QStringLiteral("appRow:running.1")},
        {"results of a new query",
         [&] {
             fixture.model->setQuery(QStringLiteral("app"));
             scrollDown("resultList", 6 * 40);
             fixture.model->setQuery(QStringLiteral("app 1"));
         },
         "resultList", QStringLiteral("resultRow:running.1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.steps();
        std::optional<double> offset;
        EXPECT_TRUE(waitUntil(
            [&] {
                offset = scrolled(c.list);
                return offset && std::abs(*offset) < 0.5;
            },
            3000))
            << "the list is scrolled by " << offset.value_or(-1);
        if (!c.firstRow.isEmpty()) {
            QQuickItem* first = shown(c.firstRow);
            ASSERT_NE(first, nullptr);
            EXPECT_NEAR(first->mapToItem(shown(QLatin1String(c.list)), QPointF(0, 0)).y(), 1, 0.5);
        }
    }
}

TEST_F(LeftPanelViews, EmptyAllSectionSaysSo)
{
    show();
    QQuickItem* empty = shown(QStringLiteral("emptyState"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("title").toString(), "Nothing open yet");
    EXPECT_DOUBLE_EQ(surfaceHeight(), 443);
}

TEST_F(LeftPanelViews, EscapeTakesBackOneLayerPerPressThroughTheModel)
{
    int closes = 0;
    fixture.model->closeOnEscape = [&] { ++closes; };
    deliverThreeApps();
    show();
    click(shown(QStringLiteral("leftPanelSearch")));
    QTest::keyClick(&window, 'e');
    ASSERT_EQ(fixture.model->query(), "e");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(fixture.model->query().isEmpty()) << "first the query";

    fixture.model->moveSelection(1);
    ASSERT_TRUE(fixture.model->selectedRowID().has_value());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(fixture.model->selectedRowID().has_value()) << "then the selection";

    click(shown(QStringLiteral("appRow:running.2")));
    ASSERT_EQ(fixture.model->expandedAppID(), QStringLiteral("running.2"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(fixture.model->expandedAppID(), std::nullopt) << "then the expansion";
    EXPECT_EQ(closes, 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(closes, 1) << "then the panel";

    // From a row that has the keyboard focus too.
    tabFromField(5);
    ASSERT_TRUE(shown(QStringLiteral("appRow:running.1"))->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
}

TEST_F(LeftPanelViews, ReturnOpensTheRowThatHasTheKeyboardFocusAndNothingElse)
{
    deliverThreeApps();
    show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click(shown(QStringLiteral("leftPanelSearch")));
    EXPECT_FALSE(pressKey(KeyCode::returnKey)) << "the search field keeps Return";

    tabFromField(5);
    ASSERT_TRUE(shown(QStringLiteral("appRow:running.1"))->hasActiveFocus());
    EXPECT_FALSE(pressKey(KeyCode::returnKey, KeyEventFlag::shift));
    EXPECT_FALSE(pressKey(KeyCode::returnKey, KeyEventFlag::control));
    EXPECT_TRUE(fixture.activated.isEmpty());
    EXPECT_TRUE(pressKey(KeyCode::returnKey, KeyEventFlag::capsLock));
    EXPECT_EQ(fixture.activated, QStringList({"running.1"}));

    // Keypad Enter on the next row opens it up.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(shown(QStringLiteral("appRow:running.2"))->hasActiveFocus());
    EXPECT_TRUE(pressKey(76));
    EXPECT_EQ(fixture.model->expandedAppID(), QStringLiteral("running.2"));
    // The list under the expanded view takes no Return.
    EXPECT_FALSE(pressKey(KeyCode::returnKey));
    EXPECT_EQ(fixture.activated, QStringList({"running.1"}));

    host->clear();
    EXPECT_TRUE(keyHandlers.empty()) << "the monitors go with their lists";
}

TEST_F(LeftPanelViews, IconsGlideFromTheRowsToTheHeaderAndTheStripAndBack)
{
    fixture.model->reduceMotion = [] { return false; };
    AppListItem idle;
    idle.id = QStringLiteral("pin-app.app:idle");
    idle.name = QStringLiteral("Idle");
    AppListItem shell = runningRow(4, QStringLiteral("XTerm"), QStringLiteral("xterm"));
    shell.windowLine = QStringLiteral("vim notes.txt");
    deliverThreeApps();
    show();
    QQuickItem* layer = find(QStringLiteral("appIconLayer"));
    ASSERT_NE(layer, nullptr);
    QQuickItem* notesRow = shown(QStringLiteral("appRow:running.2"));
    QQuickItem* terminalRow = shown(QStringLiteral("appRow:running.3"));
    QQuickItem* notesIcon = find(QStringLiteral("layerIcon:running.2"));
    QQuickItem* terminalIcon = find(QStringLiteral("layerIcon:running.3"));
    ASSERT_TRUE(notesRow && terminalRow && notesIcon && terminalIcon);
    EXPECT_EQ(QmlHarness::findIn(notesRow, QStringLiteral("appIconTile")), nullptr) << "rows hold slots only";
    EXPECT_EQ(QmlHarness::findIn(notesRow, QStringLiteral("appIconImage")), nullptr) << "rows hold slots only";
    const QPointF notesAtRow = centreIn(notesIcon, layer);
    EXPECT_EQ(notesAtRow, QPointF(12, notesRow->mapToItem(layer, QPointF(0, 12)).y()));
    const QPointF terminalAtRow = centreIn(terminalIcon, layer);

    click(notesRow);
    ASSERT_EQ(fixture.model->expandedAppID(), QStringLiteral("running.2"));
    EXPECT_EQ(centreIn(notesIcon, layer), notesAtRow) << "the glide starts at the row";
    QQuickItem* name = QmlHarness::findIn(terminalRow, QStringLiteral("appName"));
    EXPECT_DOUBLE_EQ(name->opacity(), 1);
    ASSERT_TRUE(waitUntil([&] { return centreIn(notesIcon, layer) == QPointF(12, 12); }, 3000))
        << "and ends at the header";
    QQuickItem* slot = shown(QStringLiteral("stripSlot:running.3"));
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(waitUntil([&] { return centreIn(terminalIcon, layer) == centreIn(slot, layer); }, 3000))
        << "the others end over their strip slots";
    EXPECT_DOUBLE_EQ(centreIn(terminalIcon, layer).y(), layer->height() - 12) << "on the bottom edge";
    EXPECT_NE(centreIn(terminalIcon, layer), terminalAtRow);
    EXPECT_TRUE(waitUntil([&] { return name->opacity() == 0; }, 3000)) << "the list's names fade out";

    click(shown(QStringLiteral("expandedHeader")));
    EXPECT_TRUE(waitUntil([&] {
        return centreIn(notesIcon, layer) == notesAtRow && centreIn(terminalIcon, layer) == terminalAtRow;
    }, 3000)) << "collapsing brings them back";
    EXPECT_TRUE(waitUntil([&] { return name->opacity() == 1; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("expandedHeader")) == nullptr; }, 3000));
}

TEST_F(LeftPanelViews, AWideStripScrollsItsIconsAndNamesTheOneUnderThePointer)
{
    QList<AppListItem> rows {browserRow(1, QStringLiteral("Browser"), QStringLiteral("browser"), 2)};
    for (int i = 2; i <= 14; ++i) {
        rows << runningRow(i, QStringLiteral("App %1").arg(i), QStringLiteral("app%1").arg(i));
    }
    fixture.deliver(rows);
    show();
    click(shown(QStringLiteral("appRow:running.1")));
    QQuickItem* layer = find(QStringLiteral("appIconLayer"));
    QQuickItem* strip = shown(QStringLiteral("appStrip"));
    ASSERT_TRUE(layer && strip);
    ASSERT_LT(strip->width(), 13 * 32 - 8) << "the strip must be too narrow for its icons";
    QQuickItem* first = find(QStringLiteral("layerIcon:running.2"));
    EXPECT_DOUBLE_EQ(centreIn(first, layer).x(), 12) << "a wide strip starts at its leading edge";

    // A touchpad moves the strip by its own distance, at once; the icons follow.
    for (const Qt::ScrollPhase phase : {Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollEnd}) {
        const QPoint pixels = phase == Qt::ScrollUpdate ? QPoint(-20, 0) : QPoint();
        QWheelEvent swipe(QmlHarness::centreOf(strip), window.mapToGlobal(QmlHarness::centreOf(strip)), pixels,
                          pixels * 8, Qt::NoButton, Qt::NoModifier, phase, false);
        QGuiApplication::sendEvent(&window, &swipe);
    }
    EXPECT_DOUBLE_EQ(strip->property("contentX").toDouble(), 20);
    EXPECT_DOUBLE_EQ(centreIn(first, layer).x(), -8);
    // A vertical wheel notch scrolls sideways.
    QWheelEvent notch(QmlHarness::centreOf(strip), window.mapToGlobal(QmlHarness::centreOf(strip)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&window, &notch);
    EXPECT_TRUE(waitUntil([&] { return strip->property("contentX").toDouble() == 84; }, 3000));
    EXPECT_DOUBLE_EQ(centreIn(first, layer).x(), 12 - 84);

    // Resting on an icon names it above the icon.
    QQuickItem* slot = shown(QStringLiteral("stripSlot:running.5"));
    ASSERT_NE(slot, nullptr);
    QTest::mouseMove(&window, QmlHarness::centreOf(slot));
    QQuickItem* tooltip = find(QStringLiteral("stripTooltip"));
    ASSERT_NE(tooltip, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tooltip->isVisible(); }, 3000));
    EXPECT_EQ(tooltip->property("text").toString(), "App 5");
    const QPointF above = centreIn(slot, layer);
    EXPECT_NEAR(centreIn(tooltip, layer).x(), above.x(), 1);
    EXPECT_NEAR(centreIn(tooltip, layer).y(), above.y() - 27.5, 1);
    EXPECT_DOUBLE_EQ(tooltip->height(), 19);
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return !tooltip->isVisible(); }, 3000));
}

TEST_F(LeftPanelViews, TabRowsDrawTheirSiteIconOnceTheStoreHasIt)
{
    AppListItem browser = browserRow(1, QStringLiteral("Browser"), QStringLiteral("browser"), 2);
    browser.items[0].icon = AppListIcon {QString(), 1, std::nullopt, QStringLiteral("news.example")};
    fixture.deliver({browser});
    show();
    EXPECT_TRUE(fetcher->calls.isEmpty()) << "loaded only when shown";
    click(shown(QStringLiteral("appRow:running.1")));
    QQuickItem* tab = shown(QStringLiteral("childRow:browser.browser.1.1"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(fetcher->calls, QStringList({"news.example"}));
    EXPECT_TRUE(QmlHarness::findIn(tab, QStringLiteral("appIconTile"))->isVisible()) << "the tile while it loads";
    EXPECT_EQ(QmlHarness::findIn(tab, QStringLiteral("appIconImage")), nullptr) << "no image item before there is a source";

    QImage orange(16, 16, QImage::Format_ARGB32);
    orange.fill(QColor(255, 128, 0));
    fetcher->complete(QStringLiteral("news.example"), orange);
    QQuickItem* image = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        image = QmlHarness::findIn(tab, QStringLiteral("appIconImage"));
        return image && image->isVisible();
    }, 3000)) << "redrawn when the store publishes";
    ASSERT_NE(image, nullptr);
    // A site icon: two thirds of the size, centred on a white plate.
    EXPECT_DOUBLE_EQ(image->width(), 16);
    EXPECT_EQ(image->mapToItem(image->parentItem(), QPointF(0, 0)), QPointF(4, 4));
    QQuickItem* plate = QmlHarness::findIn(tab, QStringLiteral("siteIconPlate"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->property("color").value<QColor>(), QColor(Qt::white));
    // The loader lets go of the tile at once and deletes it later.
    EXPECT_TRUE(waitUntil([&] { return QmlHarness::findIn(tab, QStringLiteral("appIconTile")) == nullptr; }, 3000))
        << "the tile goes";
    EXPECT_EQ(shown(QStringLiteral("childRow:browser.browser.1.1")), tab) << "the same row, redrawn";
}

// The lettered tile is drawn as one picture; it must look exactly like a rounded rectangle with
// the letter in a text item centred on it (letters of odd and even widths, both sizes in use, an
// empty name).
TEST(AppListIconTile, LooksLikeARoundedRectangleWithACentredLetter)
{
    QmlHarness harness;
    prepareLeftPanelViews(harness.engine());
    QQuickItem* root = harness.load(QStringLiteral(R"(
import QtQuick
import Brenlux.LeftPanel
import Brenlux.Ui
Item {
    readonly property var cases: [["Fjord", 24], ["atlas", 20], ["Wide", 24], ["iota", 20], ["", 24], ["Mail", 20]]
    Repeater {
        model: cases
        AppListIconView {
            required property var modelData
            required property int index
            x: 8 + index * 32
            y: 8
            name: modelData[0]
            size: modelData[1]
        }
    }
    Repeater {
        model: cases
        Rectangle {
            required property var modelData
            required property int index
            x: 8 + index * 32
            y: 48
            width: modelData[1]
            height: modelData[1]
            radius: modelData[1] * 0.25
            color: Theme.colors["color/surface/raised-3"]
            Text {
                anchors.centerIn: parent
                text: modelData[0].length > 0 ? modelData[0].charAt(0).toUpperCase() : ""
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors["color/text/primary-2"]
            }
        }
    }
}
)"), QSize(220, 80));
    ASSERT_NE(root, nullptr) << qPrintable(harness.lastError());
    const QImage shot = harness.grab().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shot.isNull());
    const qreal dpr = shot.devicePixelRatio();
    for (int i = 0; i < 6; ++i) {
        const QRect tile = QRect(int((8 + i * 32) * dpr), int(8 * dpr), int(24 * dpr), int(24 * dpr));
        EXPECT_EQ(shot.copy(tile), shot.copy(tile.translated(0, int(40 * dpr)))) << "case " << i;
    }
    EXPECT_NE(shot.copy(QRect(8, 8, 24, 24)), shot.copy(QRect(40, 8, 24, 24))) << "the letters differ";
}

// ---- Text from other programs -------------------------------------------------------------

// Every text item under `root` (the visual tree, delegates included) that holds `text`.
QList<QQuickItem*> textItemsHolding(QQuickItem* root, const QString& text)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending {root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->inherits("QQuickText") && item->property("text").toString() == text) {
            found << item;
        }
        pending.append(item->childItems());
    }
    return found;
}

// The places that show a text another program or person wrote.
enum class OutsideTextView { appName, openedTab, searchedTab, recentVisit, noticeToast, errorCard, emptyState };

// A page title, an app name or a host written as markup: an image at a loopback listener the
// test runs, and a large red font. Shown as the characters it holds, it loads nothing.
class LeftPanelOutsideText : public LeftPanelViews, public ::testing::WithParamInterface<OutsideTextView> {
protected:
    void SetUp() override
    {
        LeftPanelViews::SetUp();
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this] {
            while (QTcpSocket* socket = listener.nextPendingConnection()) {
                ++connections;
                socket->close();
                socket->deleteLater();
            }
        });
        text = QStringLiteral("Cheap flights <img src=\"http://127.0.0.1:%1/x.png\"> to "
                              "<font color=\"red\" size=\"7\">Oslo</font>")
                   .arg(listener.serverPort());
    }

    // A browser whose first tab has the text as its title and its host.
    AppListItem browserWithTab() const
    {
        AppListItem browser = browserRow(1, QStringLiteral("Browser"), QStringLiteral("browser"), 2);
        browser.items[0].title = text;
        browser.items[0].subtitle = text;
        return browser;
    }

    // Puts the text where the case's view shows it; answers the item it is shown in.
    QQuickItem* showText()
    {
        switch (GetParam()) {
        case OutsideTextView::appName:
            fixture.deliver({runningRow(1, text, QStringLiteral("app"))});
            show();
            return shown(QStringLiteral("appRow:running.1"));
        case OutsideTextView::openedTab:
            fixture.deliver({browserWithTab()});
            show();
            click(shown(QStringLiteral("appRow:running.1")));
            return shown(QStringLiteral("childRow:browser.browser.1.1"));
        case OutsideTextView::searchedTab: {
            LeftPanelSearchItem tab;
            tab.id = QStringLiteral("browser.browser.1.1");
            tab.title = text;
            tab.subtitle = text;
            tab.kind = LeftPanelResultKind::tab;
            tab.tabOrigin = SearchTabOrigin {1};
            fixture.deliver({browserRow(1, QStringLiteral("Browser"), QStringLiteral("browser"), 0)});
            fixture.model->setSearchTabs({tab});
            show();
            fixture.model->setQuery(QStringLiteral("flights"));
            return shown(QStringLiteral("resultRow:browser.browser.1.1"));
        }
        case OutsideTextView::recentVisit: {
            LeftPanelRecentEntry entry = recentTab(QStringLiteral("1"), text, LeftPanelRecentEntry::Day::today,
                                                   QStringLiteral("https://flights.example/"), QStringLiteral("browser"));
            entry.source = text;
            fixture.library->recents = {entry};
            show();
            click(shown(QStringLiteral("sectionChip1")));
            return shown(QStringLiteral("resultRow:recent-tab.1"));
        }
        // The kit's cards, which name the items they tell about.
        case OutsideTextView::noticeToast:
            return card(QStringLiteral("NotificationToast { message: outsideText; actionTitle: \"Undo\" }"));
        case OutsideTextView::errorCard:
            return card(QStringLiteral("PanelErrorAlertCard { message: outsideText }"));
        case OutsideTextView::emptyState:
            return card(QStringLiteral("PanelEmptyState { title: outsideText; message: outsideText }"));
        }
        return nullptr;
    }

    QQuickItem* card(const QString& qml)
    {
        harness.engine().rootContext()->setContextProperty(QStringLiteral("outsideText"), text);
        QQuickItem* root = harness.load(QStringLiteral("import QtQuick\nimport Brenlux.Ui\nItem {\n%1\n}\n").arg(qml));
        EXPECT_NE(root, nullptr) << qPrintable(harness.lastError());
        return root;
    }

    QTcpServer listener;
    int connections = 0;
    QString text;
    QmlHarness harness;
};

TEST_P(LeftPanelOutsideText, IsDrawnAsTypedAndLoadsNothing)
{
    QQuickItem* view = showText();
    ASSERT_NE(view, nullptr);
    const QList<QQuickItem*> items = textItemsHolding(view, text);
    ASSERT_FALSE(items.isEmpty()) << "the text is shown";
    // As markup, the image would be asked for as soon as the row is laid out.
    EXPECT_FALSE(waitUntil([&] { return connections > 0; }, 1500)) << "the listener was reached";
    for (QQuickItem* item : items) {
        // Drawn as typed: as wide as its characters in the item's font (as markup the tags would
        // go and "Oslo" would be drawn several times larger).
        const QFontMetricsF metrics(item->property("font").value<QFont>());
        EXPECT_NEAR(item->implicitWidth(), metrics.horizontalAdvance(text), 2.0) << qPrintable(item->objectName());
    }
}

std::string outsideTextViewName(const ::testing::TestParamInfo<OutsideTextView>& info)
{
    const char* const names[] = {"AppName", "OpenedTab", "SearchedTab", "RecentVisit", "NoticeToast", "ErrorCard", "EmptyState"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Views, LeftPanelOutsideText,
                         ::testing::Values(OutsideTextView::appName, OutsideTextView::openedTab,
                                           OutsideTextView::searchedTab, OutsideTextView::recentVisit,
                                           OutsideTextView::noticeToast, OutsideTextView::errorCard,
                                           OutsideTextView::emptyState),
                         outsideTextViewName);

// Pictures of the panel's lists for people to look at, in <build>/screenshots/, with the desktop
// set light and set dark: the panel is drawn dark both times.
class LeftPanelViewPictures : public LeftPanelViews, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        LeftPanelViews::SetUp();
        Theme::instance().setDesktopColorScheme(QVariant::fromValue(GetParam() ? 1u : 2u));
        forceDarkAppearance(window);
        AppIconCache::shared().setLookup(&paintedAppIcon);
    }
    void TearDown() override
    {
        LeftPanelViews::TearDown();
        Theme::instance().followSystem();
    }

    static AppListItem withIcon(AppListItem row, const QString& name)
    {
        row.icon = AppListIcon {QString(), 1, QStringLiteral("/apps/%1.desktop").arg(name), std::nullopt};
        return row;
    }

    // The pointer rests where no row is (below the surface), so that no plate is left standing
    // where an earlier step put it; `hovered` keeps it where it is.
    QImage picture(const QString& name, bool hovered = false)
    {
        if (!hovered) {
            QTest::mouseMove(&window, QPoint(window.width() / 2, window.height() - 2));
            EXPECT_TRUE(waitUntil([&] {
                for (const char* plate : {"hoverPlate", "appsHoverPlate"}) {
                    if (shown(QLatin1String(plate)) != nullptr) {
                        return false;
                    }
                }
                return true;
            })) << "no hover plate in " << qPrintable(name);
        }
        QTest::qWait(100);
        const QImage image = window.grabWindow();
        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + name + (GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light"))
                   + QStringLiteral(".png"));
        return image;
    }
    // Whether the surface in the middle of the picture is drawn dark.
    static bool isDark(const QImage& image) { return image.pixelColor(4, image.height() / 2).lightness() < 80; }
};

TEST_P(LeftPanelViewPictures, ABrowserWithEightTabsOverItsStrip)
{
    static const char* const sites[] = {"news.example", "mail.example", "docs.example", "maps.example",
                                        "video.example", "shop.example", "wiki.example", "code.example"};
    AppListItem browser = withIcon(browserRow(1, QStringLiteral("Browser"), QStringLiteral("browser"), 8), "browser");
    for (int i = 0; i < 8; ++i) {
        AppListChild& tab = browser.items[i];
        tab.title = QStringLiteral("%1 — a page with a rather long title").arg(QString::fromLatin1(sites[i]).section('.', 0, 0));
        tab.subtitle = QString::fromLatin1(sites[i]);
        tab.icon = AppListIcon {QString(), 1, std::nullopt, QString::fromLatin1(sites[i])};
    }
    QList<AppListItem> rows {browser};
    const QStringList names {"Editor", "Terminal", "Files", "Music", "Mail", "Calendar"};
    for (int i = 0; i < names.size(); ++i) {
        rows << withIcon(runningRow(i + 2, names[i], names[i].toLower()), names[i].toLower());
    }
    fixture.deliver(rows);
    show();
    click(shown(QStringLiteral("appRow:running.1")));
    // The store fetches four at a time.
    for (int i = 0; i < 8; ++i) {
        const QString host = QString::fromLatin1(sites[i]);
        ASSERT_TRUE(waitUntil([&] { return fetcher->pending.contains(host); })) << qPrintable(host);
        QImage favicon(32, 32, QImage::Format_ARGB32);
        favicon.fill(QColor::fromHsv(i * 45, 220, 240));
        fetcher->complete(host, favicon);
    }
    ASSERT_TRUE(waitUntil([&] { return favicons.iconCount() == 8; }));
    EXPECT_DOUBLE_EQ(surfaceHeight(), 672);
    QQuickItem* strip = shown(QStringLiteral("appStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->height(), 24);
    const QImage image = picture(QStringLiteral("left-panel-browser"));
    EXPECT_EQ(image.size(), QSize(317, 832));
    EXPECT_TRUE(isDark(image));

    // A strip icon under the pointer: its plate reaches 4 points around it, radius 10.
    QQuickItem* slot = shown(QStringLiteral("stripIcon:running.3"));
    ASSERT_NE(slot, nullptr);
    QTest::mouseMove(&window, QmlHarness::centreOf(slot));
    QQuickItem* plate = find(QStringLiteral("appsHoverPlate"));
    ASSERT_NE(plate, nullptr);
    const QRectF slotRect = slot->mapRectToScene(QRectF(0, 0, slot->width(), slot->height()));
    ASSERT_TRUE(waitUntil([&] {
        return plate->isVisible() && plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height())) == slotRect.adjusted(-4, -4, 4, 4);
    }));
    EXPECT_DOUBLE_EQ(plate->childItems().first()->property("radius").toDouble(), 10);
    EXPECT_TRUE(isDark(picture(QStringLiteral("left-panel-strip-hover"), true)));
}

TEST_P(LeftPanelViewPictures, PinsAndRecentsOverThreeDays)
{
    fixture.library->pinned = {pinnedApp(QStringLiteral("editor"), QStringLiteral("Editor")),
                               pinnedApp(QStringLiteral("mail"), QStringLiteral("Mail")),
                               pinnedApp(QStringLiteral("files"), QStringLiteral("Files"))};
    for (LeftPanelSearchItem& pin : fixture.library->pinned) {
        pin.icon = AppListIcon {QString(), 1, QStringLiteral("/apps/%1.desktop").arg(pin.title.toLower()), std::nullopt};
    }
    using Day = LeftPanelRecentEntry::Day;
    fixture.library->recents = {
        recentApp(QStringLiteral("1"), QStringLiteral("Editor"), Day::today),
        recentTab(QStringLiteral("2"), QStringLiteral("Quarterly report draft"), Day::today,
                  QStringLiteral("https://docs.example/report"), QStringLiteral("browser")),
        recentApp(QStringLiteral("3"), QStringLiteral("Terminal"), Day::yesterday),
        recentTab(QStringLiteral("4"), QStringLiteral("Train times"), Day::yesterday,
                  QStringLiteral("https://maps.example/trains"), QStringLiteral("browser")),
        recentApp(QStringLiteral("5"), QStringLiteral("Music"), Day::earlier),
    };
    show();
    click(shown(QStringLiteral("sectionChip2")));
    ASSERT_NE(shown(QStringLiteral("resultRow:pinned:app:editor")), nullptr);
    EXPECT_TRUE(isDark(picture(QStringLiteral("left-panel-pinned"))));

    click(shown(QStringLiteral("sectionChip1")));
    for (int day = 1; day < 3; ++day) {
        QQuickItem* more = shown(QStringLiteral("showNextDay"));
        ASSERT_NE(more, nullptr);
        click(more);
    }
    ASSERT_NE(shown(QStringLiteral("resultRow:recent-app.5")), nullptr) << "three days shown";
    EXPECT_TRUE(isDark(picture(QStringLiteral("left-panel-recents"))));
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelViewPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

// The workspace screens come from the layer above. A process that makes the left panel's views
// without them, or with one naming a file that is not there, stops at once and says which; the
// screens would otherwise open blank without a word. Each case runs in a process of its own, where
// the views have not been made yet.
TEST(LeftPanelViewsDeathTest, MissingWorkspaceViewsStopTheProcessAndSayWhich)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void()> extension;
        const char* says;
    };
    const Case cases[] = {
        {"no extension", {}, "workspace view \"list\" is not registered"},
        {"an extension that hands none over", [] {}, "workspace view \"list\" is not registered"},
        {"a view whose file is missing",
         [] {
             registerWorkspaceViews();
             setLeftPanelWorkspaceViews(
                 {QUrl(QStringLiteral("qrc:/qt/qml/Brenlux/Workspaces/WorkspaceList.qml")),
                  QUrl(QStringLiteral("qrc:/qt/qml/Brenlux/Workspaces/WorkspaceDetailsView.qml")),
                  QUrl(QStringLiteral("qrc:/qt/qml/Brenlux/Workspaces/Missing.qml")),
                  QUrl(QStringLiteral("qrc:/qt/qml/Brenlux/Workspaces/WorkspaceSearchResults.qml"))});
         },
         "workspace view \"creation\" names a file that does not exist: qrc:/qt/qml/Brenlux/Workspaces/Missing.qml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                setLeftPanelViewsExtension(c.extension);
                QQmlEngine engine;
                prepareLeftPanelViews(engine);
            },
            c.says);
    }
}

} // namespace
