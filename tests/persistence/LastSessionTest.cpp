#include "persistence/LastSession.h"

#include "library/LibraryTypes.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "fakes/FakeInstance.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "fakes/RecordingAppLauncher.h"
#include "fakes/RecordingTabOpener.h"
#include "persistence/WorkspaceLauncher.h"
#include "core/SessionEndNotifying.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::InMemoryPreferenceStore;
using brenlux::test::FakeInstance;
using brenlux::test::makeApp;
using brenlux::test::RecordingAppLauncher;
using brenlux::test::RecordingTabOpener;

namespace {

using RunningApp = LastSessionController::RunningApp;
using BrowserTab = LastSessionController::BrowserTab;

class LastSessionTest : public ::testing::Test {
protected:
    LastSessionTest()
        : controller(store, opener, clock)
    {
        controller.setLastSessionWorkspace = [this](const LastSessionWorkspace& workspace) { shown << workspace; };
    }

    void setRunning(QList<RunningApp> apps, QMap<QString, QList<BrowserTab>> tabs = {})
    {
        controller.runningApps = [apps] { return apps; };
        controller.browserTabs = [tabs](const QString& id) -> std::optional<QList<BrowserTab>> {
            if (!tabs.contains(id)) {
                return std::nullopt;
            }
            return tabs.value(id);
        };
    }

    void storeSession(const QByteArray& json) { store.setObject(QStringLiteral("lastSession"), json); }

    InMemoryPreferenceStore store;
    RecordingTabOpener opener;
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC)};
    LastSessionController controller;
    QList<LastSessionWorkspace> shown;
};

TEST_F(LastSessionTest, CaptureStoresTheRunningAppsAndTheirTabs)
{
    setRunning({{"firefox", "Firefox"}, {"org.gnome.Nautilus", "Files"}, {"firefox", "Firefox (2)"}, {"../../bin/sh", "Sneaky"}},
               {{"firefox",
                 {{"News", "https://news.example/today"}, {"", ""}, {"Not a URL", "http://exa mple.org/"},
                  {"No scheme", "example.org/page"}, {"", "about:blank"}}}});
    SessionEndNotifying source;
    controller.start(source);
    emit source.sessionEnding();

    const QVariant stored = store.object(QStringLiteral("lastSession"));
    ASSERT_EQ(stored.typeId(), QMetaType::QByteArray);
    const QJsonObject root = QJsonDocument::fromJson(stored.toByteArray()).object();
    EXPECT_DOUBLE_EQ(root.value("savedAt").toDouble(), double(QDateTime(QDate(2026, 3, 2), QTime(18, 0), Qt::UTC).toSecsSinceEpoch() - 978307200));
    const QJsonArray apps = root.value("apps").toArray();
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps.at(0).toObject().value("name").toString(), QStringLiteral("Firefox"));
    const QJsonArray tabs = apps.at(0).toObject().value("tabs").toArray();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs.at(0).toObject(), (QJsonObject{{"title", "News"}, {"url", "https://news.example/today"}}));
    EXPECT_EQ(tabs.at(1).toObject().value("url").toString(), QStringLiteral("about:blank"));
    EXPECT_EQ(apps.at(1).toObject().value("bundleIdentifier").toString(), QStringLiteral("org.gnome.Nautilus"));
    EXPECT_TRUE(apps.at(1).toObject().value("tabs").isArray());
    EXPECT_TRUE(apps.at(1).toObject().value("tabs").toArray().isEmpty());

    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant(true));
    EXPECT_EQ(controller.pendingOffer(), (LastSessionOffer{2, 2}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.last().items.size(), 2);
}

TEST_F(LastSessionTest, NothingRunningKeepsThePreviousSession)
{
    storeSession(R"({"savedAt": 10, "apps": [{"bundleIdentifier": "firefox", "name": "Firefox", "tabs": []}]})");
    store.setBool(QStringLiteral("lastSessionOfferPending"), false);
    controller.loadStoredSession();
    store.writes.clear();
    setRunning({});
    controller.capture();
    EXPECT_TRUE(store.writes.isEmpty());
    EXPECT_FALSE(controller.hasPendingOffer());
}

TEST_F(LastSessionTest, StoredValuesThatAreNotASessionGiveNone)
{
    const struct {
        const char* name;
        QVariant value;
        bool readable;
    } cases[] = {
        {"valid", QByteArray(R"({"savedAt": 1.5, "apps": [{"bundleIdentifier": "a", "name": "A", "tabs": [{"title": "", "url": "x:y"}]}], "extra": 1})"), true},
        {"missing tabs", QByteArray(R"({"savedAt": 1, "apps": [{"bundleIdentifier": "a", "name": "A"}]})"), false},
        {"title of the wrong type", QByteArray(R"({"savedAt": 1, "apps": [{"bundleIdentifier": "a", "name": "A", "tabs": [{"title": 3, "url": "x:y"}]}]})"), false},
        {"savedAt as text", QByteArray(R"({"savedAt": "yesterday", "apps": []})"), false},
        {"not JSON", QByteArray("{apps"), false},
        {"a string, not data", QStringLiteral(R"({"savedAt": 1, "apps": []})"), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        store.setObject(QStringLiteral("lastSession"), testCase.value);
        store.setBool(QStringLiteral("lastSessionOfferPending"), true);
        controller.loadStoredSession();
        EXPECT_EQ(controller.session().has_value(), testCase.readable);
        EXPECT_EQ(controller.hasPendingOffer(), testCase.readable);
        EXPECT_EQ(store.object(QStringLiteral("lastSession")), testCase.value);
    }
}

TEST_F(LastSessionTest, SessionsSurviveTheirOwnEncoding)
{
    LastSession session{QDateTime(QDate(2026, 3, 2), QTime(7, 30, 15, 250), Qt::UTC),
                        {{"firefox", "Firefox", {{"A \"quoted\" title", "https://example.org/?q=1&r=ü"}}}, {"org.kde.kate", "Kate", {}}}};
    EXPECT_EQ(LastSession::decode(session.encode()), session);
    EXPECT_EQ(LastSession::decode(R"({"savedAt": 1.5, "apps": []})")->savedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
}

TEST_F(LastSessionTest, TheOfferFollowsTheFlag)
{
    storeSession(R"({"savedAt": 0, "apps": [{"bundleIdentifier": "a", "name": "A", "tabs": [{"title": "t", "url": "https://a.example/"}]}, {"bundleIdentifier": "b", "name": "B", "tabs": []}]})");
    controller.loadStoredSession();
    EXPECT_FALSE(controller.hasPendingOffer());
    store.setObject(QStringLiteral("lastSessionOfferPending"), qint64(1));
    EXPECT_FALSE(controller.hasPendingOffer());
    store.setBool(QStringLiteral("lastSessionOfferPending"), true);
    EXPECT_EQ(controller.pendingOffer(), (LastSessionOffer{2, 1}));
    controller.showOffer();
    EXPECT_EQ(shown.size(), 1);
    controller.dismissOffer();
    EXPECT_FALSE(controller.hasPendingOffer());
    EXPECT_TRUE(controller.session());
}

TEST_F(LastSessionTest, TheLibraryWorkspace)
{
    const LastSession session{clock.now().addSecs(-2 * 3600),
                              {{"firefox", "Firefox", {{"News", "https://news.example/a"}, {"", "https://docs.example/b"}}},
                               {"org.kde.kate", "Kate", {{"", "notes without a host"}}}}};
    const auto workspace = lastSessionWorkspace(session, clock.now(), [](const QString& id) -> std::optional<QString> {
        if (id == QLatin1String("firefox")) {
            return QStringLiteral("/usr/share/applications/firefox.desktop");
        }
        return std::nullopt;
    });
    EXPECT_EQ(workspace.id, QStringLiteral("session.last"));
    EXPECT_EQ(workspace.name, QStringLiteral("Last session"));
    EXPECT_EQ(workspace.lastOpened, QStringLiteral("Saved 2 hours ago"));
    EXPECT_EQ(workspace.items,
              (QList<LastSessionWorkspace::App>{{"app:firefox", "Firefox", QStringLiteral("/usr/share/applications/firefox.desktop")},
                                                {"app:org.kde.kate", "Kate", std::nullopt}}));
    EXPECT_EQ(workspace.tabs,
              (QList<LastSessionWorkspace::Tab>{{"session.tab.0.0", "News", "Firefox - news.example", "app:firefox"},
                                                {"session.tab.0.1", "docs.example", "Firefox - docs.example", "app:firefox"},
                                                {"session.tab.1.0", "notes without a host", "Kate - notes without a host", "app:org.kde.kate"}}));

    // The library's row: never opened, the apps as its icons and details, each tab with its app.
    const LibraryWorkspace row = libraryWorkspace(workspace);
    const LibraryApp firefox{"app:firefox", "Firefox", {"", 1.0, QStringLiteral("/usr/share/applications/firefox.desktop"), std::nullopt}};
    const LibraryApp kate{"app:org.kde.kate", "Kate", {"", 1.0, std::nullopt, std::nullopt}};
    EXPECT_EQ(row.id, workspace.id);
    EXPECT_EQ(row.name, workspace.name);
    EXPECT_EQ(row.lastOpened, workspace.lastOpened);
    EXPECT_FALSE(row.lastOpenedAt);
    EXPECT_EQ(row.items, (QList<LibraryApp>{firefox, kate}));
    ASSERT_TRUE(row.details);
    EXPECT_EQ(row.details->apps, row.items);
    EXPECT_EQ(row.details->tabs,
              (QList<LibraryTab>{{"session.tab.0.0", "News", "Firefox - news.example", firefox, QStringLiteral("app:firefox")},
                                 {"session.tab.0.1", "docs.example", "Firefox - docs.example", firefox, QStringLiteral("app:firefox")},
                                 {"session.tab.1.0", "notes without a host", "Kate - notes without a host", kate,
                                  QStringLiteral("app:org.kde.kate")}}));
}

TEST_F(LastSessionTest, ReopenLaunchesCheckedAppsAndOpensCheckedTabs)
{
    storeSession(R"({"savedAt": 0, "apps": [
        {"bundleIdentifier": "firefox", "name": "Firefox", "tabs": [{"title": "a", "url": "https://a.example/"}, {"title": "b", "url": "no scheme"}]},
        {"bundleIdentifier": "../../../usr/bin/evil", "name": "Evil", "tabs": [{"title": "c", "url": "https://c.example/"}]},
        {"bundleIdentifier": "org.kde.kate", "name": "Kate", "tabs": []}]})");
    store.setBool(QStringLiteral("lastSessionOfferPending"), true);
    controller.loadStoredSession();
    QList<QStringList> launches;
    controller.launchApps = [&](const QStringList& ids, const QSet<QString>&) {
        launches << ids;
        return false;
    };
    EXPECT_TRUE(controller.reopen());
    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant(false));
    EXPECT_EQ(launches, (QList<QStringList>{{"firefox", "org.kde.kate"}}));
    EXPECT_EQ(opener.requests, QStringList{QStringLiteral("firefox: https://a.example/")});

    // From the library: only the last session opens tabs, and every time it is opened.
    controller.openWorkspaceTabs(QStringLiteral("created.workspace.1"));
    controller.openWorkspaceTabs(QStringLiteral("session.last"));
    controller.openWorkspaceTabs(QStringLiteral("session.last"));
    EXPECT_EQ(opener.requests.size(), 3);
}

TEST_F(LastSessionTest, ReopenStartsAnAppWithTabsOnceWithItsTabs)
{
    storeSession(R"({"savedAt": 0, "apps": [
        {"bundleIdentifier": "firefox", "name": "Firefox", "tabs": [{"title": "a", "url": "https://a.example/"}, {"title": "b", "url": "https://b.example/"}]},
        {"bundleIdentifier": "org.kde.kate", "name": "Kate", "tabs": []},
        {"bundleIdentifier": "chromium", "name": "Chromium", "tabs": [{"title": "c", "url": "https://c.example/"}]},
        {"bundleIdentifier": "org.gnome.Evince", "name": "Evince", "tabs": [{"title": "bad", "url": "no scheme"}]}]})");
    controller.loadStoredSession();
    ManualScheduler scheduler(&clock);
    auto launcher = std::make_shared<RecordingAppLauncher>();
    launcher->installed = {"firefox", "org.kde.kate", "chromium", "org.gnome.Evince"};
    std::map<QString, std::shared_ptr<FakeInstance>> running {{"chromium", makeApp(3, "chromium")}};
    WorkspaceLauncher workspaceLauncher(
        [&](const QString& id) -> RunningAppInstancePtr {
            const auto it = running.find(id);
            return it == running.end() ? nullptr : it->second;
        },
        launcher, scheduler);
    controller.launchApps = [&](const QStringList& apps, const QSet<QString>& startedWithTabs) {
        return workspaceLauncher.open(apps, startedWithTabs);
    };

    EXPECT_TRUE(controller.reopen());
    // Firefox is not running: it starts once, from opening its tabs. Apps without tabs (and one
    // whose only address is unusable) are launched bare; the running Chromium gets its tab.
    EXPECT_EQ(launcher->launched.join(" | ").toStdString(), "org.kde.kate | org.gnome.Evince");
    EXPECT_EQ(opener.requests.join(" | ").toStdString(),
              "firefox: https://a.example/ https://b.example/ | chromium: https://c.example/");

    // Once the started apps run, the first app (Firefox) is brought to the front.
    running["firefox"] = makeApp(1, "firefox");
    running["org.kde.kate"] = makeApp(2, "org.kde.kate");
    running["org.gnome.Evince"] = makeApp(4, "org.gnome.Evince");
    scheduler.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(running["firefox"]->activations, 1);
}

TEST_F(LastSessionTest, ReopenWithoutASessionOnlyClearsTheFlag)
{
    store.setBool(QStringLiteral("lastSessionOfferPending"), true);
    controller.loadStoredSession();
    EXPECT_FALSE(controller.reopen());
    EXPECT_EQ(store.object(QStringLiteral("lastSessionOfferPending")), QVariant(false));
    EXPECT_TRUE(opener.requests.isEmpty());
}

} // namespace
