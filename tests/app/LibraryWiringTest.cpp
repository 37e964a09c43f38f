#include "app/LastSessionWiring.h"
#include "app/LeftPanelWiring.h"
#include "app/LibraryWiring.h"
#include "core/ActiveWindowWatching.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "persistence/LastSession.h"
#include "persistence/RecentVisits.h"
#include "io/instance/SingleInstanceLock.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "persistence/BrowserFrontTabWatcher.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "system/AutomationConsent.h"
#include "system/RunningAppsInventory.h"
#include "system/SystemFakes.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;

namespace {

class SignalledWindow final : public ActiveWindowWatching {
public:
    void change() { emit activeWindowChanged(); }
};

void writeEntry(const QString& folder, const QString& id, const QString& name)
{
    QFile file(folder + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n").arg(name).toUtf8());
}

// A held lock in a private runtime folder, an app folder, a manual clock and a window.
struct LibraryWiringTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(lock.tryAcquire(), SingleInstanceLock::Status::acquired); }
    QTemporaryDir runtime;
    QTemporaryDir apps;
    SingleInstanceLock lock {runtime.filePath(QStringLiteral("brenlux.lock"))};
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    SignalledWindow window;
    std::optional<QString> front;
};

} // namespace

// Two runs over the same private data folder: what the first run's library held is what the
// second one starts with.
TEST_F(LibraryWiringTest, PinsWorkspacesAndRecentsSurviveARestart)
{
    writeEntry(apps.path(), QStringLiteral("editor"), QStringLiteral("Editor"));
    writeEntry(apps.path(), QStringLiteral("brenlux"), QStringLiteral("Brenlux"));
    DesktopEntryIndex index(QStringList {apps.path()});
    QString workspaceID;
    {
        LibraryWiring wiring(lock, index, clock, scheduler);
        wiring.makeLibrary();
        wiring.startRecents(window, [&] { return front; }, QStringLiteral("brenlux"));
        wiring.watchDayChanges();
        auto library = wiring.library();
        library->pin({"app:editor", "Editor", std::nullopt, "Editor", {}, LeftPanelResultKind::app});
        library->setWorkspaceCandidates({{"app:editor", "Editor", {}}}, {});
        workspaceID = library->createWorkspace("Writing", {"app:editor"}, {}).value_or(QString());
        front = QStringLiteral("editor");
        window.change();
        window.change(); // the same app again: no second visit
        front = QStringLiteral("brenlux");
        window.change(); // this app itself is never a recent
        ASSERT_EQ(library->content().recents.size(), 1);
    }
    LibraryWiring again(lock, index, clock, scheduler);
    again.makeLibrary();
    again.startRecents(window, [&] { return front; }, QStringLiteral("brenlux"));
    const auto& content = again.library()->content();
    ASSERT_EQ(content.pinned.size(), 1);
    EXPECT_EQ(content.pinned[0].id, QStringLiteral("app:editor"));
    EXPECT_EQ(content.pinned[0].app.icon.bundlePath, std::optional<QString>(apps.filePath("editor.desktop")));
    ASSERT_EQ(content.workspaces.size(), 1);
    EXPECT_EQ(content.workspaces[0].id, workspaceID);
    EXPECT_EQ(content.workspaces[0].name, QStringLiteral("Writing"));
    ASSERT_EQ(content.recents.size(), 1);
    EXPECT_EQ(content.recents[0].title, QStringLiteral("Editor"));
    EXPECT_EQ(content.recents[0].pinID, std::optional<QString>("app:editor"));
}

namespace {

class InstantReader final : public FrontTabReading {
public:
    bool supports(const QString& browser) const override { return browser == QLatin1String("web"); }
    QCoro::Task<std::optional<FrontTab>> frontTab(QString) override
    {
        co_return FrontTab {QStringLiteral("Docs"), QStringLiteral("https://www.a.org/docs#part")};
    }
};

class NotAskedYet final : public AutomationConsentChecking, public AccessAsking {
public:
    std::optional<AutomationConsent> consent(const QString&) const override { return AutomationConsent::notAsked; }
    AutomationConsent ask(const QString&) override { return AutomationConsent::allowed; }
};

} // namespace

TEST_F(LibraryWiringTest, FrontBrowserTabsBecomeRecents)
{
    writeEntry(apps.path(), QStringLiteral("web"), QStringLiteral("Web"));
    DesktopEntryIndex index(QStringList {apps.path()});
    LibraryWiring wiring(lock, index, clock, scheduler);
    wiring.makeLibrary();
    wiring.startRecents(window, [&] { return front; }, QStringLiteral("brenlux"));
    InstantReader reader;
    NotAskedYet consent;
    test::InMemoryPreferenceStore defaults;
    wiring.makeFrontTabWatcher(reader, consent, &consent, defaults);
    front = QStringLiteral("web");
    window.change();
    ASSERT_TRUE(test::waitUntil([&] { return !wiring.recents()->tabs().isEmpty(); }, 5000));
    EXPECT_EQ(defaults.object(QStringLiteral("askedAutomationForRecentTabs")).toStringList(), QStringList({"web"}));
    const auto tab = wiring.recents()->tabs().first();
    EXPECT_EQ(tab.bundleIdentifier, QStringLiteral("web"));
    EXPECT_EQ(tab.appName, QStringLiteral("Web"));
    EXPECT_EQ(tab.url, QStringLiteral("https://www.a.org/docs#part"));
}

// The left panel's app rows become the workspace candidates: at once, then at each change.
TEST_F(LibraryWiringTest, WorkspaceCandidatesFollowTheLeftPanel)
{
    DesktopEntryIndex index(QStringList {apps.path()});
    LibraryWiring wiring(lock, index, clock, scheduler);
    wiring.makeLibrary();
    LeftPanelWiring panel;
    panel.makeModel(wiring.library());
    const auto row = [](const QString& id, const QString& name, std::optional<QString> pinID) {
        AppListItem item;
        item.id = id;
        item.name = name;
        item.pinID = std::move(pinID);
        return item;
    };
    panel.model()->updateDiscoveredApps({row("running.1", "Editor", QStringLiteral("app:editor"))});
    wiring.followWorkspaceCandidates(*panel.model());
    const LibraryApp editor {"app:editor", "Editor", {}};
    EXPECT_EQ(wiring.library()->workspaceCandidates().apps, (QList<LibraryApp> {editor}));

    panel.model()->updateDiscoveredApps({row("running.1", "Editor", QStringLiteral("app:editor")),
                                         row("running.2", "Editor again", QStringLiteral("app:editor")),
                                         row("running.3", "No entry", std::nullopt),
                                         row("running.4", "Window pin", QStringLiteral("pin-app.4")),
                                         row("running.5", "Mail", QStringLiteral("app:mail"))});
    EXPECT_EQ(wiring.library()->workspaceCandidates().apps, (QList<LibraryApp> {editor, {"app:mail", "Mail", {}}}));
    EXPECT_TRUE(wiring.library()->workspaceCandidates().tabs.isEmpty());

    panel.model()->updateDiscoveredApps({});
    EXPECT_TRUE(wiring.library()->workspaceCandidates().apps.isEmpty());
}

// Opening the "Last session" workspace from the library, with nothing running: each saved app
// starts once. An app with saved tabs starts by opening them (its program with the addresses),
// never also on its own.
TEST_F(LibraryWiringTest, OpeningTheLastSessionStartsEachAppOnce)
{
    for (const char* id : {"browser", "editor"}) {
        QFile file(apps.filePath(QString::fromLatin1(id) + QStringLiteral(".desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + id + "\nExec=/opt/" + id + " %U\n");
    }
    DesktopEntryIndex index(QStringList {apps.path()});
    QStringList started;
    auto launcher = std::make_shared<DesktopEntryAppLauncher>(
        index, [&](const QString& program, const QStringList& arguments, const QString&, QString*) {
            started << (QStringList {program} + arguments).join(QLatin1Char(' '));
            return true;
        });
    LibraryWiring wiring(lock, index, clock, scheduler);
    wiring.makeLibrary();
    auto source = std::make_shared<test::FakeSource>();
    RunningAppsInventory inventory(std::make_shared<test::FakeLeftPanel>(), source,
                                   [](qint32) { return std::optional<ProcessIdentity>(); }, qint32(1), std::nullopt);
    inventory.start();
    wiring.wireLaunching(inventory, launcher, [] {}, [](const QString&) {});

    test::InMemoryPreferenceStore store;
    LastSession session;
    session.savedAt = clock.now();
    session.apps = {{QStringLiteral("browser"), QStringLiteral("Browser"), {{QStringLiteral("News"), QStringLiteral("https://news.example/")}}},
                    {QStringLiteral("editor"), QStringLiteral("Editor"), {}}};
    store.setObject(QStringLiteral("lastSession"), session.encode());
    LastSessionWiring lastSession(store, clock, scheduler);
    lastSession.makeController(wiring.library(), index, *wiring.tabOpener());

    ASSERT_TRUE(wiring.library()->openWorkspace(QStringLiteral("session.last")));
    started.sort();
    EXPECT_EQ(started, (QStringList {QStringLiteral("/opt/browser https://news.example/"), QStringLiteral("/opt/editor")}));
}
