#include "app/LastSessionWiring.h"
#include "app/LeftPanelWiring.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "core/SessionEndNotifying.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/RecordingTabOpener.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "persistence/LastSession.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "system/SystemFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::InMemoryPreferenceStore;
using brenlux::test::RecordingTabOpener;

namespace {

const QByteArray kSession = R"({"savedAt": 794000000, "apps": [
    {"bundleIdentifier": "firefox", "name": "Firefox", "tabs": [{"title": "News", "url": "https://news.example/"},
                                                               {"title": "", "url": "https://docs.example/a"}]},
    {"bundleIdentifier": "editor", "name": "Editor", "tabs": [{"title": "Notes", "url": "file:///home/me/notes.txt"}]}]})";

// The start-up's objects over an in-memory preference store, a manual clock and two installed
// apps; the inventory lists what `running` holds.
struct LastSessionWiringTest : ::testing::Test {
    void SetUp() override
    {
        for (const char* id : {"firefox", "editor"}) {
            QFile file(apps.filePath(QString::fromLatin1(id) + QStringLiteral(".desktop")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + id + "\nExec=true %U\n");
        }
        index = std::make_unique<DesktopEntryIndex>(QStringList {apps.path()});
        library = std::make_shared<LibraryModel>(LibraryOverviewContent {}, LibraryWorkspaceCandidates {}, clock, scheduler);
        library->launchWorkspaceApps = [this](const QStringList& ids, const QSet<QString>&) {
            launches << ids;
            return true;
        };
        panel.makeModel(library);
        source = std::make_shared<test::FakeSource>();
        inventory = std::make_unique<RunningAppsInventory>(std::make_shared<test::FakeLeftPanel>(), source,
                                                           [](qint32) { return std::optional<ProcessIdentity>(); },
                                                           qint32(1), std::nullopt);
        inventory->start();
    }

    // Start-up step by step, as the app delegate runs it.
    void startUp()
    {
        wiring.makeController(library, *index, opener);
        wiring.wireSources(*inventory, nullptr, [this](const QStringList& ids, const QSet<QString>& withTabs) {
            launches << ids;
            startedWithTabs << withTabs;
            return true;
        });
        wiring.wireOffer(*panel.model(), [this] { ++panelOpenings; });
        wiring.addWatcher(xsmp);
        wiring.addWatcher(logind);
        wiring.start();
    }

    void setRunning(const QList<std::pair<QString, QString>>& running)
    {
        source->apps.clear();
        qint32 pid = 100;
        for (const auto& [bundle, name] : running) {
            source->apps.push_back(test::makeApp(++pid, bundle, name));
        }
        source->change();
    }

    const LibraryWorkspace* lastSessionRow() const
    {
        for (const LibraryWorkspace& workspace : library->content().workspaces) {
            if (workspace.id == QLatin1String("session.last")) {
                return &workspace;
            }
        }
        return nullptr;
    }

    std::optional<LastSession> storedSession() const
    {
        return LastSession::decode(store.object(QStringLiteral("lastSession")).toByteArray());
    }

    QTemporaryDir apps;
    std::unique_ptr<DesktopEntryIndex> index;
    InMemoryPreferenceStore store;
    ManualClock clock {QDateTime(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC)};
    ManualScheduler scheduler {&clock};
    std::shared_ptr<LibraryModel> library;
    LeftPanelWiring panel;
    std::shared_ptr<test::FakeSource> source;
    std::unique_ptr<RunningAppsInventory> inventory;
    RecordingTabOpener opener;
    SessionEndNotifying xsmp;
    SessionEndNotifying logind;
    LastSessionWiring wiring {store, clock, scheduler};
    QList<QStringList> launches;
    QList<QSet<QString>> startedWithTabs;
    int panelOpenings = 0;
};

} // namespace

TEST_F(LastSessionWiringTest, StartUpListsAReadableSessionAndOffersAPendingOne)
{
    struct Case {
        const char* name;
        QVariant stored;
        QVariant pending;
        bool listed;
        std::optional<LeftPanelSessionOffer> offer;
    };
    const Case cases[] = {
        {"nothing stored", {}, true, false, std::nullopt},
        {"no offer flag", kSession, {}, true, std::nullopt},
        {"offer dismissed", kSession, false, true, std::nullopt},
        {"offer pending", kSession, true, true, LeftPanelSessionOffer {2, 3}},
        {"a flag that is not a Boolean", kSession, QStringLiteral("true"), true, std::nullopt},
        {"not JSON", QByteArray("{\"savedAt\": "), true, false, std::nullopt},
        {"text, not data", QString::fromUtf8(kSession), true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        auto model = std::make_shared<LibraryModel>(LibraryOverviewContent {}, LibraryWorkspaceCandidates {}, clock,
                                                    scheduler);
        LeftPanelWiring leftPanel;
        leftPanel.makeModel(model);
        InMemoryPreferenceStore preferences;
        if (c.stored.isValid()) {
            preferences.setObject(QStringLiteral("lastSession"), c.stored);
        }
        if (c.pending.isValid()) {
            preferences.setObject(QStringLiteral("lastSessionOfferPending"), c.pending);
        }
        const QVariantMap before = preferences.values;
        int openings = 0;
        {
            LastSessionWiring lastSession(preferences, clock, scheduler);
            lastSession.makeController(model, *index, opener);
            lastSession.wireOffer(*leftPanel.model(), [&] { ++openings; });
            lastSession.start();
            const auto& workspaces = model->content().workspaces;
            const bool listed = std::any_of(workspaces.cbegin(), workspaces.cend(),
                                            [](const LibraryWorkspace& w) { return w.id == QLatin1String("session.last"); });
            EXPECT_EQ(listed, c.listed) << c.name;
            EXPECT_EQ(leftPanel.model()->sessionOffer(), c.offer) << c.name;
            EXPECT_EQ(openings, 0) << c.name << ": the panel opens once the start-up has returned";
            scheduler.runDue();
            EXPECT_EQ(openings, c.offer ? 1 : 0) << c.name;
        }
        EXPECT_EQ(preferences.values, before) << c.name << ": the start-up writes nothing";
    }
}

TEST_F(LastSessionWiringTest, TheLibraryRowDrawsInstalledAppsAndOpensTheSavedTabs)
{
    store.setObject(QStringLiteral("lastSession"), kSession);
    startUp();
    const LibraryWorkspace* row = lastSessionRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, QStringLiteral("Last session"));
    ASSERT_EQ(row->items.size(), 2);
    EXPECT_EQ(row->items[0].icon.bundlePath, apps.filePath(QStringLiteral("firefox.desktop")));
    ASSERT_TRUE(row->details);
    EXPECT_EQ(row->details->tabs.size(), 3);

    // Opening the row launches its apps and opens its tabs, each time; other workspaces open no tabs.
    ASSERT_TRUE(library->openWorkspace(QStringLiteral("session.last")));
    ASSERT_TRUE(library->openWorkspace(QStringLiteral("session.last")));
    EXPECT_EQ(launches, (QList<QStringList> {{"firefox", "editor"}, {"firefox", "editor"}}));
    const QStringList tabs {"firefox: https://news.example/ https://docs.example/a", "editor: file:///home/me/notes.txt"};
    EXPECT_EQ(opener.requests, tabs + tabs);
    library->setWorkspaceCandidates({{"app:editor", "Editor", {}}}, {});
    const auto other = library->createWorkspace(QStringLiteral("Writing"), {"app:editor"}, {});
    ASSERT_TRUE(other);
    ASSERT_TRUE(library->openWorkspace(*other));
    EXPECT_EQ(opener.requests, tabs + tabs);
    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant()) << "opening the row keeps the flag";
}

TEST_F(LastSessionWiringTest, TheOffersActionsReopenOrDismiss)
{
    store.setObject(QStringLiteral("lastSession"), kSession);
    store.setBool(QStringLiteral("lastSessionOfferPending"), true);
    startUp();
    LeftPanelModel& model = *panel.model();
    ASSERT_TRUE(model.reopenSession);
    ASSERT_TRUE(model.dismissSessionOffer);

    model.reopenSession();
    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant(false));
    EXPECT_EQ(launches, (QList<QStringList> {{"firefox", "editor"}}));
    // Both have tabs: opening them starts them, the launcher must not start them as well.
    EXPECT_EQ(startedWithTabs, (QList<QSet<QString>> {{"firefox", "editor"}}));
    EXPECT_EQ(opener.requests.size(), 2);

    store.setBool(QStringLiteral("lastSessionOfferPending"), true);
    model.dismissSessionOffer();
    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant(false));
    EXPECT_NE(lastSessionRow(), nullptr) << "the row stays after a dismissal";
    EXPECT_EQ(launches.size(), 1);
}

// Two watchers telling of one logout: the apps running at the first report are kept, once.
TEST_F(LastSessionWiringTest, AnEndingCapturesTheRunningAppsOnce)
{
    startUp();
    ASSERT_EQ(lastSessionRow(), nullptr);
    setRunning({{"firefox", "Firefox"}, {"", "No entry"}, {"editor", "Editor"}});
    emit xsmp.sessionEnding();
    setRunning({{"editor", "Editor"}}); // the logout goes on and apps quit
    emit logind.sessionEnding();

    const auto session = storedSession();
    ASSERT_TRUE(session);
    ASSERT_EQ(session->apps.size(), 2);
    EXPECT_EQ(session->apps[0].bundleIdentifier, QStringLiteral("firefox"));
    EXPECT_EQ(session->apps[1].bundleIdentifier, QStringLiteral("editor"));
    EXPECT_EQ(session->savedAt, clock.now());
    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant(true));
    EXPECT_EQ(store.writes.count(QStringLiteral("lastSession")), 1);
    const LibraryWorkspace* row = lastSessionRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->items.size(), 2);
}
