#include "LeftPanelTestSupport.h"

#include "io/xdg/DesktopEntryIndex.h"
#include "system/AppOpeners.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using Day = LeftPanelRecentEntry::Day;
using DK = LeftPanelDisplay::Kind;
using SK = LeftPanelScreen::Kind;


TEST(LeftPanelModel, DisplayAndScreenPerState)
{
    ModelFixture f;
    auto& m = *f.model;
    EXPECT_EQ(m.display().kind, DK::section);
    EXPECT_EQ(m.display().screen(), LeftPanelScreen::of(SK::allEmpty));
    EXPECT_EQ(m.panelHeight(), 443);

    const AppListItem editor = runningRow(1, "Éditeur", "org.example.Editor");
    const AppListItem browser = browserRow(2, "Browser", "org.example.Browser", 3);
    f.deliver({editor, browser});
    f.library->workspaces = {{"w1", "Writing", {{"a", "Editor", {}}}, std::nullopt}};
    f.library->recents = {recentApp("1", "Mail", Day::earlier), recentApp("2", "Notes", Day::today)};
    f.library->pinned = {pinnedApp("org.example.Browser", "Browser")};

    const struct {
        const char* name;
        std::function<void()> step;
        LeftPanelScreen screen;
        double height;
    } steps[] = {
        {"apps", [] {}, LeftPanelScreen::of(SK::all), 618},
        {"an ordinary app does not expand", [&] { m.expandApp(editor.id); }, LeftPanelScreen::of(SK::all), 618},
        {"a browser expands", [&] { m.expandApp(browser.id); }, LeftPanelScreen::appExpanded(browser.id), 519},
        {"typing shows results", [&] { m.setQuery("EDITEUR"); }, LeftPanelScreen::of(SK::results), 596},
        {"a workspace app matches", [&] { m.setQuery("edit"); }, LeftPanelScreen::of(SK::results), 596},
        {"nothing matches", [&] { m.setQuery("zzz"); }, LeftPanelScreen::of(SK::noResults), 485},
        {"only spaces is not searching", [&] { m.setQuery("   "); }, LeftPanelScreen::of(SK::all), 618},
        {"recents", [&] { m.showSection(LeftPanelSection::recents); }, LeftPanelScreen::of(SK::recents), 618},
        {"pinned", [&] { m.showSection(LeftPanelSection::pinned); }, LeftPanelScreen::of(SK::pinned), 596},
        {"pinned, no match", [&] { m.setQuery("nope"); }, LeftPanelScreen::of(SK::noResults), 485},
        {"workspaces, no match", [&] { m.showSection(LeftPanelSection::workspaces); },
         LeftPanelScreen::of(SK::noResults), 485},
        {"workspaces", [&] { m.setQuery(""); }, LeftPanelScreen::of(SK::workspaces), 519},
        {"no workspaces", [&] { f.library->workspaces.clear(); }, LeftPanelScreen::of(SK::workspacesEmpty), 443},
        {"no pins", [&] {
             f.library->pinned.clear();
             m.showSection(LeftPanelSection::pinned);
         }, LeftPanelScreen::of(SK::pinnedEmpty), 485},
        {"no recents", [&] {
             f.library->recents.clear();
             m.showSection(LeftPanelSection::recents);
         }, LeftPanelScreen::of(SK::recentsEmpty), 443},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(m.display().screen(), s.screen) << s.name;
        EXPECT_EQ(m.panelHeight(), s.height) << s.name;
    }
}

TEST(LeftPanelModel, QueryRuleCallsSearchStartedOnceAndCollapses)
{
    ModelFixture f;
    auto& m = *f.model;
    int started = 0;
    m.searchStarted = [&] { ++started; };
    f.deliver({browserRow(1, "Browser", "b", 1)});
    m.expandApp("running.1");
    ASSERT_EQ(m.expandedAppID(), "running.1");

    const qint64 generation = m.panelGeneration();
    m.setQuery("  ");
    EXPECT_EQ(started, 0);
    EXPECT_EQ(m.expandedAppID(), "running.1"); // spaces are no search
    m.setQuery("b");
    m.setQuery("br");
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(m.expandedAppID());
    m.setQuery("");
    m.setQuery("x");
    EXPECT_EQ(started, 2);
    EXPECT_EQ(m.panelGeneration(), generation + 5);
    m.setQuery("x");
    EXPECT_EQ(m.panelGeneration(), generation + 5);
}

TEST(LeftPanelModel, PinOrderWithPendingUnpin)
{
    ModelFixture f;
    f.library->pinned = {pinnedApp("a", "A"), pinnedApp("b", "B")};
    f.deliver({runningRow(2, "B", "b"), runningRow(3, "C", "c"), runningRow(1, "A", "a")});
    EXPECT_EQ(f.contentIDs(), (QStringList {"running.1", "running.2", "running.3"}));

    f.library->unpin("app:a");
    // The rows are re-ordered on the next turn of the event loop, not at the notice.
    EXPECT_EQ(f.contentIDs(), (QStringList {"running.1", "running.2", "running.3"}));
    f.scheduler.runDue();
    EXPECT_EQ(f.contentIDs(), (QStringList {"running.2", "running.3", "running.1"}));
    EXPECT_EQ(f.library->animatedChanges, 1);

    f.library->restorePendingUnpin("app:a");
    f.scheduler.runDue();
    EXPECT_EQ(f.contentIDs(), (QStringList {"running.1", "running.2", "running.3"}));

    // A pin listed twice keeps its first position.
    EXPECT_EQ(LeftPanelModel::orderAppsByPins({runningRow(1, "A", "a"), runningRow(2, "B", "b")},
                                              {"app:b", "app:a", "app:b"})
                  .first()
                  .id,
              "running.2");
}

// A new query runs several rules (the expanded app closes, the tabs are refreshed when a search
// starts); the views hear of it once, when all of them ran.
TEST(LeftPanelModel, ANewQueryIsPublishedOnceAfterItsRules)
{
    ModelFixture f;
    auto& m = *f.model;
    const AppListItem browser = browserRow(1, "Browser", "b", 2);
    f.deliver({browser, runningRow(2, "Editor")});
    m.searchStarted = [&] { m.setSearchTabs({corpusItem(runningRow(3, "Terminal"))}); };
    m.expandApp(browser.id);
    QList<std::pair<QString, bool>> heard; // the query and whether an app was expanded, at each notice
    QObject::connect(&m, &LeftPanelModel::changed,
                     [&] { heard.append({m.query(), m.expandedAppID().has_value()}); });
    for (const QString query : {"f", "fr", "", "e"}) {
        SCOPED_TRACE(query.toStdString());
        heard.clear();
        m.setQuery(query);
        EXPECT_EQ(heard, (QList<std::pair<QString, bool>> {{query, false}}));
    }
    EXPECT_EQ(m.searchTabs().size(), 1);
}

// A setter given the value the model holds publishes nothing: each value is set twice, and only
// the first time is heard.
TEST(LeftPanelModel, AnEqualValuePublishesNothing)
{
    const AppListItem browser = browserRow(2, "Browser", "b", 2);
    LeftPanelWorkspaceDraft draft;
    draft.name = QStringLiteral("Draft");
    const struct {
        const char* name;
        std::function<void(LeftPanelModel&)> set;
    } cases[] = {
        {"recents shown days", [](LeftPanelModel& m) { m.setRecentsShownDays(2); }},
        {"navigation selection",
         [](LeftPanelModel& m) {
             m.setNavigationSelection(LeftPanelNavSelection {m.currentSession(), "running.1"});
         }},
        {"session offer",
         [](LeftPanelModel& m) {
             m.setSessionOffer(LeftPanelSessionOffer {2, 3});
         }},
        {"all workspace tabs", [](LeftPanelModel& m) { m.setShowsAllWorkspaceTabs(true); }},
        {"menu target", [](LeftPanelModel& m) { m.setMenuTargetID(QStringLiteral("running.1")); }},
        {"creation", [&](LeftPanelModel& m) { m.setCreation(draft); }},
        {"new workspace pill", [](LeftPanelModel& m) { m.setNewWorkspacePillShown(true); }},
        {"keyboard target", [](LeftPanelModel& m) { m.rowFocusChanged(QStringLiteral("running.1")); }},
        {"expanded app", [&](LeftPanelModel& m) { m.expandApp(browser.id); }},
        {"query", [](LeftPanelModel& m) { m.setQuery(QStringLiteral("term")); }},
        {"section", [](LeftPanelModel& m) { m.showSection(LeftPanelSection::recents); }},
        {"search corpus", [](LeftPanelModel& m) { m.setSearchCorpus({corpusItem(runningRow(3, "Terminal"))}); }},
        {"search tabs", [](LeftPanelModel& m) { m.setSearchTabs({corpusItem(runningRow(4, "Notes"))}); }},
        {"workspace level",
         [](LeftPanelModel& m) {
             m.setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::detailsOf(QStringLiteral("w1")));
         }},
    };
    for (const auto& c : cases) {
        ModelFixture f;
        auto& m = *f.model;
        f.deliver({runningRow(1, "Editor"), browser});
        m.currentSession();
        int heard = 0;
        QObject::connect(&m, &LeftPanelModel::changed, [&] { ++heard; });
        c.set(m);
        EXPECT_GE(heard, 1) << c.name;
        heard = 0;
        c.set(m);
        EXPECT_EQ(heard, 0) << c.name;
    }
}

// Closing moves the presentation counters on: the views hear of it whether or not a row held the
// keyboard, and also when the panel was hidden only because its display went away.
TEST(LeftPanelModel, AClosePublishesItsCountersWithoutAKeyboardTarget)
{
    ModelFixture f;
    auto& m = *f.model;
    ASSERT_FALSE(m.keyboardTarget());
    int heard = 0;
    QObject::connect(&m, &LeftPanelModel::changed, [&] { ++heard; });
    m.panelPhaseChanged(SidePanelController::Phase::closing, false);
    EXPECT_EQ(heard, 1);
    m.panelPhaseChanged(SidePanelController::Phase::hidden, true);
    EXPECT_EQ(heard, 2);
}

TEST(LeftPanelModel, UpdateDiscoveredAppsKeepsTheExpandedApp)
{
    ModelFixture f;
    auto& m = *f.model;
    QList<std::optional<QString>> told;
    m.tabExpansionChanged = [&](const std::optional<QString>& id) { told.append(id); };
    const AppListItem browser = browserRow(1, "Browser", "b", 2);
    f.deliver({browser, runningRow(2, "Editor")});
    m.expandApp(browser.id);
    EXPECT_EQ(told, (QList<std::optional<QString>> {QString("running.1")}));

    const qint64 epoch = m.keyboardEpoch();
    const qint64 generation = m.panelGeneration();
    f.deliver({browser, runningRow(3, "Terminal")});
    EXPECT_EQ(m.expandedAppID(), "running.1");
    EXPECT_EQ(m.keyboardEpoch(), epoch);
    EXPECT_EQ(m.panelGeneration(), generation + 1);
    EXPECT_EQ(told.size(), 1);

    f.deliver({});
    EXPECT_TRUE(m.content().isEmpty());
    EXPECT_FALSE(m.expandedAppID());
    EXPECT_EQ(m.keyboardEpoch(), epoch + 1);
    f.deliver({});
    EXPECT_EQ(m.keyboardEpoch(), epoch + 1);
}

TEST(LeftPanelModel, CurrentSessionNumbersShowingsAndViews)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({browserRow(1, "Browser", "b", 1), runningRow(2, "Editor")});
    const LeftPanelScreenSession first = m.currentSession();
    EXPECT_EQ(m.currentSession(), first); // unchanged screen, same showing
    const qint64 view = m.lastViewID();

    m.expandApp("running.1");
    const LeftPanelScreenSession expanded = m.currentSession();
    EXPECT_EQ(expanded.number, first.number + 1);
    EXPECT_EQ(m.lastViewID(), view); // within the app list: not a new view
    m.collapseExpandedApp();
    EXPECT_EQ(m.currentSession().number, first.number + 2);
    EXPECT_EQ(m.lastViewID(), view);

    m.showSection(LeftPanelSection::recents);
    const LeftPanelScreenSession recents = m.currentSession();
    EXPECT_EQ(recents.number, first.number + 3);
    EXPECT_EQ(m.lastViewID(), recents.number);
    m.showSection(LeftPanelSection::all); // back to a screen shown before: a new showing
    EXPECT_EQ(m.currentSession().number, first.number + 4);
}

TEST(LeftPanelModel, SectionRulesAndPresentationLifecycle)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({browserRow(1, "Browser", "b", 1)});
    EXPECT_TRUE(m.isPresented());
    m.expandApp("running.1");

    const qint64 generation = m.panelGeneration();
    const qint64 epoch = m.keyboardEpoch();
    m.showSection(LeftPanelSection::all); // already chosen: nothing moves
    EXPECT_EQ(m.panelGeneration(), generation);
    EXPECT_EQ(m.keyboardEpoch(), epoch);
    EXPECT_EQ(m.expandedAppID(), "running.1");

    // Hidden because its display went away: state kept for the return.
    m.openingSection = LeftPanelSection::recents;
    m.panelWillOpen();
    m.panelPhaseChanged(SidePanelController::Phase::closing, false);
    m.panelPhaseChanged(SidePanelController::Phase::hidden, true);
    EXPECT_EQ(m.presentationLifecycle(), 2);
    EXPECT_FALSE(m.isPresented());
    EXPECT_EQ(m.section(), LeftPanelSection::all);
    EXPECT_EQ(m.expandedAppID(), "running.1");
    EXPECT_FALSE(m.isAway());

    // An ordinary close resets for the next opening.
    m.setRecentsShownDays(3);
    m.panelPhaseChanged(SidePanelController::Phase::hidden, false);
    EXPECT_TRUE(m.isAway());
    EXPECT_EQ(m.section(), LeftPanelSection::recents);
    EXPECT_EQ(m.recentsShownDays(), 1);
    EXPECT_FALSE(m.expandedAppID());
    // Ordered in again: it counts as presented while it still slides in.
    m.panelWillOpen();
    EXPECT_TRUE(m.isPresented());
    m.panelPhaseChanged(SidePanelController::Phase::opened, false);
    EXPECT_TRUE(m.isPresented());

    // The default section changes while shown: only at the next opening.
    m.panelWillOpen();
    m.openingSection = LeftPanelSection::pinned;
    m.restoreOpeningSection();
    EXPECT_EQ(m.section(), LeftPanelSection::recents);
    m.panelPhaseChanged(SidePanelController::Phase::hidden, false);
    EXPECT_EQ(m.section(), LeftPanelSection::pinned);
}

TEST(LeftPanelModel, RecentsDaysAndNextDay)
{
    ModelFixture f;
    auto& m = *f.model;
    f.library->recents = {recentApp("1", "Mail", Day::today), recentApp("2", "Notes", Day::earlier),
                          recentApp("3", "Maps", Day::earlier)};
    m.showSection(LeftPanelSection::recents);
    ASSERT_EQ(m.display().recents.size(), 1);
    EXPECT_EQ(m.nextRecentDay(), Day::earlier);
    m.setRecentsShownDays(2);
    EXPECT_EQ(m.display().recents.size(), 2);
    EXPECT_FALSE(m.nextRecentDay());
    m.setRecentsShownDays(1);
    m.setQuery("ma");
    ASSERT_EQ(m.display().recents.size(), 2); // every day while searching
    EXPECT_FALSE(m.nextRecentDay());
}

TEST(LeftPanelModel, RecentsAndPinnedFiltersFollowTextsChangedInPlace)
{
    ModelFixture f;
    auto& m = *f.model;
    f.library->recents = {recentApp("1", "Mail", Day::today), recentApp("2", "Notes", Day::today)};
    f.library->pinned = {pinnedApp("mail", "Mail"), pinnedApp("notes", "Notes")};
    m.showSection(LeftPanelSection::recents);
    m.setQuery("MAIL");
    ASSERT_EQ(m.display().recents.size(), 1);
    EXPECT_EQ(m.display().recents[0].entries.size(), 1);

    // The same positions with other texts, and a shorter list.
    f.library->recents[0].title = "Calendar";
    f.library->recents[1].title = "Mailing lists";
    ASSERT_EQ(m.display().recents.size(), 1);
    ASSERT_EQ(m.display().recents[0].entries.size(), 1);
    EXPECT_EQ(m.display().recents[0].entries[0].title, "Mailing lists");
    f.library->recents.removeLast();
    EXPECT_EQ(m.display().kind, LeftPanelDisplay::Kind::noResults);

    m.showSection(LeftPanelSection::pinned);
    m.setQuery("nötes");
    ASSERT_EQ(m.display().items.size(), 1);
    f.library->pinned[0].title = "Notes to self";
    EXPECT_EQ(m.display().items.size(), 2);
}

TEST(LeftPanelModel, WorkspaceDetailsFilter)
{
    ModelFixture f;
    auto& m = *f.model;
    LeftPanelWorkspace::Details details {{{"app.1", "Editor", {}}, {"app.2", "Browser", {}}},
                                         {{"tab.1", "Docs", "docs.example", {}, "app.2"}}};
    f.library->workspaces = {{"w1", "Writing", {}, details}};
    m.showSection(LeftPanelSection::workspaces);
    m.openWorkspace("w1", m.currentSession());
    ASSERT_EQ(m.display().kind, DK::workspaceDetails);
    EXPECT_EQ(m.panelHeight(), 760);

    m.setQuery("writ"); // the name matches: everything, unfiltered
    EXPECT_FALSE(m.display().workspaceDetails.isFiltered);
    EXPECT_EQ(m.display().workspaceDetails.apps.size(), 2);
    m.setQuery("docs");
    EXPECT_TRUE(m.display().workspaceDetails.isFiltered);
    EXPECT_EQ(m.display().workspaceDetails.tabs.size(), 1);
    EXPECT_TRUE(m.display().workspaceDetails.apps.isEmpty());
    m.setQuery("zzz");
    EXPECT_EQ(m.panelHeight(), 485);

    // A reset of the samples goes back to the list.
    f.library->resetWorkspaces();
    m.setQuery("");
    EXPECT_EQ(m.display().kind, DK::workspaces);
}

TEST(LeftPanelModel, PinnedSectionExpandsOnlyRunningPinnedApps)
{
    ModelFixture f;
    auto& m = *f.model;
    const AppListItem browser = browserRow(1, "Browser", "b", 2);
    const AppListItem other = browserRow(2, "Other", "o", 1);
    f.library->pinned = {pinnedApp("b", "Browser"), pinnedApp("x", "Not running")};
    f.deliver({browser, other});
    m.showSection(LeftPanelSection::pinned);
    m.expandApp(other.id); // not pinned: no expansion
    EXPECT_EQ(m.display().kind, DK::pinned);
    m.expandApp(browser.id);
    ASSERT_EQ(m.display().kind, DK::appExpanded);
    EXPECT_TRUE(m.display().expansion.others.isEmpty());
    m.setQuery("brow");
    EXPECT_EQ(m.display().kind, DK::pinned);
}

TEST(LeftPanelModel, NoSourcesGiveEmptyLists)
{
    ModelFixture f(false);
    auto& m = *f.model;
    EXPECT_FALSE(m.canCreateWorkspace());
    for (auto section : {LeftPanelSection::recents, LeftPanelSection::pinned, LeftPanelSection::workspaces}) {
        m.showSection(section);
        EXPECT_NE(m.display().kind, DK::section);
        EXPECT_TRUE(m.navigationRows().isEmpty());
    }
    EXPECT_TRUE(m.visiblePinIDs().isEmpty());
}

// MARK: activation

TEST(LeftPanelModel, ActivationTargets)
{
    ModelFixture f;
    auto& m = *f.model;
    const AppListItem editor = runningRow(1, "Editor", "org.example.Editor");
    const AppListItem browser = browserRow(2, "Browser", "org.example.Browser", 1);
    f.deliver({editor, browser});

    const LeftPanelScreenSession session = m.currentSession();
    m.activateAppRow(editor.id, session);
    m.activateAppRow(browser.id, session); // route expand: opens up instead
    EXPECT_EQ(f.activated, (QStringList {editor.id}));
    EXPECT_EQ(m.expandedAppID(), browser.id);

    m.activateAppRow(editor.id, session); // a session from before the screen changed
    m.collapseExpandedApp(session);
    EXPECT_EQ(f.activated.size(), 1);
    EXPECT_EQ(m.expandedAppID(), browser.id);
    m.activateAppRow(editor.id); // an absent session passes; an expanded app still lists it
    EXPECT_EQ(f.activated.size(), 2);

    m.collapseExpandedApp();
    m.setQuery("edit"); // while searching, rows activate as results only
    m.activateAppRow(editor.id);
    EXPECT_EQ(f.activated.size(), 2);
    m.activateAppResult(editor.id, {m.currentSession(), m.panelGeneration()});
    EXPECT_EQ(f.activated.size(), 3);
    m.activateAppResult(editor.id, {m.currentSession(), m.panelGeneration() - 1});
    EXPECT_EQ(f.activated.size(), 3);
}

TEST(LeftPanelModel, PinnedAppBundleIDs)
{
    ModelFixture f;
    auto& m = *f.model;
    auto odd = [](const QString& pinID, const QString& title) {
        LeftPanelSearchItem item = pinnedApp("x", title);
        item.pinID = pinID;
        item.id = "pinned:" + pinID;
        return item;
    };
    f.library->pinned = {pinnedApp("org.example.Editor", "Editor"), pinnedApp("org.example.Gone", "Gone"),
                         odd("file:/home/a", "Not an app"), odd("app:", "Empty")};
    f.library->unpin("app:org.example.Gone");
    m.showSection(LeftPanelSection::pinned);
    const struct {
        const char* id;
        std::optional<QString> bundle;
    } cases[] = {
        {"pinned:app:org.example.Editor", QString("org.example.Editor")},
        {"pinned:app:org.example.Gone", std::nullopt}, // unpin pending
        {"pinned:file:/home/a", std::nullopt},
        {"pinned:app:", std::nullopt},
        {"pinned:app:missing", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.pinnedAppBundleID(c.id), c.bundle) << c.id;
    }
    m.openPinnedApp = nullptr;
    EXPECT_FALSE(m.pinnedAppBundleID("pinned:app:org.example.Editor"));
}

TEST(LeftPanelModel, RecentsRowsOpenPinsAndCheckTheirAddress)
{
    ModelFixture f;
    auto& m = *f.model;
    f.library->recents = {recentApp("1", "Editor", Day::today, QString("app:org.example.Editor")),
                          recentTab("2", "Docs", Day::today, "https://docs.example", "org.example.Browser")};
    m.showSection(LeftPanelSection::recents);
    EXPECT_EQ(m.keyboardRows().size(), 2);

    const LeftPanelSearchResultBinding binding {m.currentSession(), m.panelGeneration()};
    m.openRecentsRow("recent-app.1", binding);
    EXPECT_EQ(f.openedPins, (QStringList {"org.example.Editor"}));
    EXPECT_FALSE(m.openRecentTabRow("recent-tab.2", RecentTabAddress {"https://other.example", "org.example.Browser"}));
    EXPECT_TRUE(f.openedTabs.isEmpty());
    m.openRecentsRow("recent-tab.2", binding, RecentTabAddress {"https://docs.example", "org.example.Browser"});
    EXPECT_EQ(f.openedTabs, (QStringList {"https://docs.example org.example.Browser"}));
    m.openRecentsRow("recent-app.1", {binding.session, binding.generation - 1});
    EXPECT_EQ(f.openedPins.size(), 1);
}

// Stored pin ids that are not app ids never reach a command: through the model and the real
// opener and launcher, nothing starts.
TEST(LeftPanelModel, UnsafeStoredPinIDsStartNothing)
{
    QTemporaryDir dir;
    {
        QFile file(dir.path() + "/x.desktop");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=X\nExec=true\n");
    }
    DesktopEntryIndex index({dir.path()});
    QStringList started;
    auto launcher = std::make_shared<DesktopEntryAppLauncher>(
        index, [&](const QString& program, const QStringList&, const QString&, QString*) {
            started << program;
            return true;
        });
    PinnedAppOpener opener([](const QString&) { return RunningAppInstancePtr(); }, launcher);

    ModelFixture f;
    auto& m = *f.model;
    m.openPinnedApp = [&](const QString& bundle) { opener.open(bundle); };
    auto stored = [](const QString& pinID) {
        LeftPanelSearchItem item = pinnedApp("x", pinID);
        item.pinID = pinID;
        item.id = "pinned:" + pinID;
        return item;
    };
    f.library->pinned = {stored("app:../x"), stored("app:/usr/bin/xterm"), stored("app:"), stored("app:x")};
    m.showSection(LeftPanelSection::pinned);
    for (const QString id : {"pinned:app:../x", "pinned:app:/usr/bin/xterm", "pinned:app:"}) {
        m.setNavigationSelection(LeftPanelNavSelection {m.currentSession(), id});
        m.activateSelection();
        m.openRecentsRow(id, {m.currentSession(), m.panelGeneration()});
    }
    EXPECT_TRUE(started.isEmpty());
    for (const QString& line : opener.diagnostics.lines()) {
        EXPECT_TRUE(line.endsWith("not installed")) << qPrintable(line);
    }
    // The well-formed one does start: the path works.
    m.setNavigationSelection(LeftPanelNavSelection {m.currentSession(), "pinned:app:x"});
    EXPECT_TRUE(m.activateSelection());
    EXPECT_EQ(started.size(), 1);
}

// MARK: stale requests

TEST(LeftPanelModel, StaleShowingAfterNewRowsIsRefused)
{
    ModelFixture f;
    auto& m = *f.model;
    const AppListItem browser = browserRow(1, "Browser", "b", 1);
    f.deliver({browser, runningRow(2, "Editor")});
    const LeftPanelScreenSession before = m.currentSession();
    const LeftPanelKeyboardBinding binding {before, m.keyboardEpoch()};
    m.rowFocusChanged(QString("running.2"), binding);
    ASSERT_TRUE(m.keyboardTarget());

    // The browser is opened up (the view draws that showing), then it quits: the list shows
    // again, as a new showing.
    m.expandApp(browser.id, before);
    EXPECT_EQ(m.currentSession().screen, LeftPanelScreen::appExpanded(browser.id));
    f.deliver({runningRow(2, "Editor")});
    EXPECT_FALSE(m.expandedAppID());
    m.expandApp(browser.id, before);
    m.activateAppRow("running.2", before);
    EXPECT_TRUE(f.activated.isEmpty());
    EXPECT_FALSE(m.activateAppTarget(LeftPanelKeyboardTarget {{LeftPanelKeyboardRow::Kind::app, "running.2"}, binding},
                                     m.currentSession()));
    EXPECT_TRUE(f.activated.isEmpty());
}

TEST(LeftPanelModel, ResultFocusedBeforeTheQueryChangedIsRefused)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal")});
    m.setQuery("e");
    const LeftPanelScreenSession session = m.currentSession();
    const qint64 generation = m.panelGeneration();
    const LeftPanelKeyboardBinding binding {session, m.keyboardEpoch()};
    ASSERT_TRUE(m.resultFocusChanged(QString("running.1"), generation, binding));
    const auto target = m.keyboardTarget();

    m.setQuery("ed");
    const qint64 focusRequests = m.searchFocusRequest();
    EXPECT_FALSE(m.keyboardTarget()); // revalidated away at the query change
    EXPECT_FALSE(m.openResultRow(generation, session, target));
    EXPECT_TRUE(f.activated.isEmpty());
    EXPECT_GT(focusRequests, 0);

    // Focused under the new query, Return opens it.
    const LeftPanelKeyboardBinding now {m.currentSession(), m.keyboardEpoch()};
    ASSERT_TRUE(m.resultFocusChanged(QString("running.1"), m.panelGeneration(), now));
    EXPECT_TRUE(m.openResultRow(m.panelGeneration(), now.session, m.keyboardTarget()));
    EXPECT_EQ(f.activated, (QStringList {"running.1"}));
}

// New running-app rows (an app launched or quit elsewhere) keep the keyboard focus on a result
// row that is still listed, and Return opens it; a focused row that goes hands the focus back to
// the search field.
TEST(LeftPanelModel, AFocusedResultKeepsTheFocusWhileItsRowStays)
{
    ModelFixture f;
    auto& m = *f.model;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal")});
    m.setQuery("e");
    const LeftPanelKeyboardBinding binding {m.currentSession(), m.keyboardEpoch()};
    ASSERT_TRUE(m.resultFocusChanged(QString("running.1"), m.panelGeneration(), binding));
    const auto target = m.keyboardTarget();

    f.deliver({runningRow(1, "Editor"), runningRow(2, "Terminal"), runningRow(3, "Mail")});
    EXPECT_EQ(m.keyboardTarget(), target);
    const qint64 focusRequests = m.searchFocusRequest();
    EXPECT_TRUE(m.openResultRow(m.panelGeneration(), m.currentSession(), m.keyboardTarget()));
    EXPECT_EQ(f.activated, (QStringList {"running.1"}));
    EXPECT_EQ(m.searchFocusRequest(), focusRequests);

    f.deliver({runningRow(2, "Terminal"), runningRow(3, "Mail")});
    EXPECT_FALSE(m.keyboardTarget());
    EXPECT_GT(m.searchFocusRequest(), focusRequests);
}

TEST(LeftPanelModel, AppMenuFromBeforeACloseOrALibraryChangeIsRefused)
{
    ModelFixture f;
    auto& m = *f.model;
    std::vector<RunningAppRowOrigin> captured;
    m.captureAppMenuInstance = [&](const RunningAppRowOrigin& origin) {
        captured.push_back(origin);
        return std::optional(RunningAppMenuInstance {origin.rowID, origin.instance, origin.run});
    };
    const AppListItem editor = runningRow(1, "Editor", "e");
    f.library->pinned = {pinnedApp("e", "Editor", editor.inventoryOrigin)};
    f.deliver({editor});
    m.showSection(LeftPanelSection::pinned);
    const LeftPanelSearchItem item = f.library->pinned.first();

    auto menu = [&] { return m.appMenuOrigin(item, {m.currentSession(), m.keyboardEpoch()}); };
    ASSERT_TRUE(menu());
    EXPECT_TRUE(m.appMenuOpen(item, menu()));

    const auto beforeGeneration = menu();
    f.library->generation += 1;
    EXPECT_FALSE(m.isAppMenuOriginCurrent(*beforeGeneration));

    const auto beforeUnpin = menu();
    f.library->unpin("app:e");
    EXPECT_FALSE(m.isAppMenuOriginCurrent(*beforeUnpin));
    f.library->restorePendingUnpin("app:e");

    const auto beforeClose = menu();
    m.panelPhaseChanged(SidePanelController::Phase::closing, true);
    m.panelPhaseChanged(SidePanelController::Phase::hidden, true);
    m.panelPhaseChanged(SidePanelController::Phase::opened, false);
    EXPECT_FALSE(m.appMenuOpen(item, beforeClose));
    EXPECT_EQ(captured.size(), 1u);

    // A relaunched app is another object: the old origin never matches the new row.
    const auto current = menu();
    ASSERT_TRUE(current);
    f.deliver({runningRow(1, "Editor", "e")});
    EXPECT_FALSE(m.isAppMenuOriginCurrent(*current));
}

TEST(LeftPanelModel, LibraryNoticesReachTheModelUntilItGoes)
{
    ModelFixture f;
    int changes = 0;
    QObject::connect(f.model.get(), &LeftPanelModel::changed, [&] { ++changes; });
    f.library->notify();
    EXPECT_GT(changes, 0);
    EXPECT_EQ(f.library->listenerCount(), 3u);
    f.model.reset();
    EXPECT_EQ(f.library->listenerCount(), 0u);
    f.library->notify();
    f.scheduler.runDue();
}

TEST(LeftPanelModel, LiveTabResultsOpenOnlyUnderTheirQuery)
{
    ModelFixture f;
    auto& m = *f.model;
    QStringList selected;
    m.searchTabAction = [&](const LeftPanelSearchItem& item) -> std::function<void()> {
        return [&selected, item] { selected << item.id; };
    };
    f.deliver({runningRow(1, "Editor")});
    LeftPanelSearchItem tab;
    tab.id = "browser.b.1.1";
    tab.title = "Editorial";
    tab.subtitle = "news.example";
    tab.kind = LeftPanelResultKind::tab;
    tab.tabOrigin = SearchTabOrigin {7};
    m.setSearchTabs({tab});

    m.setQuery("edit");
    QList<LeftPanelKeyboardRow> expected {{LeftPanelKeyboardRow::Kind::result, "running.1"},
                                          {LeftPanelKeyboardRow::Kind::result, "browser.b.1.1"}};
    EXPECT_EQ(m.keyboardRows(), expected);
    const auto action = m.tabOpenAction(tab, {m.currentSession(), m.panelGeneration()});
    ASSERT_TRUE(action);
    m.setQuery("editor"); // a new generation: the action made before does nothing
    action();
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_FALSE(m.openTabResult("browser.gone"));

    m.moveSelection(-1); // the last row: the tab
    EXPECT_TRUE(m.activateSelection());
    EXPECT_EQ(selected, (QStringList {"browser.b.1.1"}));
    EXPECT_TRUE(f.activated.isEmpty());
}

// A keyboard target is judged by its own row: isKeyboardRow answers as a search of keyboardRows
// would, for every row of every screen that lists rows (apps, results with running apps and live
// tabs, pinned items, recents), for rows that are listed, of another kind, or not listed.
TEST(LeftPanelModel, KeyboardRowIsJudgedAsTheListOfRows)
{
    using Day = LeftPanelRecentEntry::Day;
    using Kind = LeftPanelKeyboardRow::Kind;
    ModelFixture f;
    auto& m = *f.model;
    m.searchTabAction = [](const LeftPanelSearchItem& item) -> std::function<void()> {
        return item.id.endsWith("2") ? std::function<void()> {} : std::function<void()>([] {});
    };
    AppListItem notRunning = runningRow(3, "Edit Later");
    notRunning.isRunningInstance = false;
    f.deliver({runningRow(1, "Editor"), runningRow(2, "Edge"), notRunning});
    QList<LeftPanelSearchItem> tabs;
    for (int i = 1; i <= 3; ++i) {
        LeftPanelSearchItem tab {QString("browser.b.1.%1").arg(i), QString("Editorial %1").arg(i), QString("news.example"),
                                 std::nullopt, LeftPanelResultKind::tab};
        tab.tabOrigin = i == 3 ? std::nullopt : std::optional(SearchTabOrigin {7});
        tabs.append(tab);
    }
    m.setSearchTabs(tabs);
    f.library->pinned = {pinnedApp("org.example.Editor", "Editor"), pinnedApp("org.example.Edge", "Edge")};
    f.library->recents = {recentApp("1", "Editor", Day::today, QString("app:org.example.Editor")),
                          recentApp("2", "Edge", Day::today),
                          recentTab("3", "Edit page", Day::today, "https://docs.example", "org.example.Browser")};
    struct Case {
        LeftPanelSection section;
        QString query;
    };
    for (const Case& c : {Case {LeftPanelSection::all, ""}, Case {LeftPanelSection::all, "ed"},
                          Case {LeftPanelSection::all, "editorial"}, Case {LeftPanelSection::pinned, ""},
                          Case {LeftPanelSection::recents, "ed"}}) {
        SCOPED_TRACE((QString::number(int(c.section)) + " " + c.query).toStdString());
        m.showSection(c.section);
        m.setQuery(c.query);
        const QList<LeftPanelKeyboardRow> rows = m.keyboardRows();
        EXPECT_FALSE(rows.isEmpty());
        if (c.query == "editorial") {
            // A tab opens as a row when it has an action and came from a tab read (the third has
            // an action but no origin).
            EXPECT_EQ(rows, (QList<LeftPanelKeyboardRow> {{Kind::result, "browser.b.1.1"}}));
        }
        QStringList candidates {"running.1", "running.2", "running.3", "browser.b.1.1", "browser.b.1.2",
                                "browser.b.1.3", "pinned:app:org.example.Editor", "pinned:app:org.example.Edge",
                                "recent-app.1", "recent-app.2", "recent-tab.3", "nothing"};
        for (const QString& id : candidates) {
            for (const Kind kind : {Kind::app, Kind::child, Kind::result}) {
                const LeftPanelKeyboardRow row {kind, id};
                EXPECT_EQ(m.isKeyboardRow(row), rows.contains(row)) << id.toStdString() << " " << int(kind);
            }
        }
    }
}
