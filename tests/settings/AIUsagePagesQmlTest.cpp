// The AI Usage page and its service pages offscreen over the real model, saver and a temporary
// defaults.json, with real usage controllers: the page's edits land in "settingsAIUsage" and
// "aiRingWindows" and come back after a restart; the rows, breadcrumbs and catalog entries
// lead where the navigation values say.
#include "settings/SettingsHarness.h"
#include "settings/AIUsageFixtureHome.h"

#include "ai_usage/CLITestSupport.h"
#include "ai_usage/CLIUsageController.h"
#include "ai_usage/ClaudeUsage.h"
#include "app/AIUsageFeed.h"
#include "core/Clock.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "preferences/SettingsModel.h"
#include "settings/AIUsagePresenter.h"
#include "settings/SettingsPresenter.h"
#include "support/TestEnvironment.h"
#include "ui/PanelErrorNavigation.h"

#include <QDir>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

QString storedJson(const SettingsHarness& h, const QString& path)
{
    QVariant value = h.storedDefaults();
    for (const QString& part : path.split(QLatin1Char('/'))) {
        value = value.toMap().value(part);
    }
    return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList {value}).toJson(QJsonDocument::Compact));
}

// The app's ring window saving, over the harness's store.
void saveRingWindowsIn(SettingsHarness& h)
{
    PreferenceStore* store = &h.store();
    h.model().saveRingWindows = [store](const std::map<AIService, AIRingWindow>& windows) {
        store->setObject(QString::fromLatin1(kRingWindowsKey), storedRingWindows(windows));
    };
}

QString shownView(SettingsHarness& h)
{
    return h.presenter().routeView();
}

// Waits until the page area shows `view`.
bool waitForView(SettingsHarness& h, const QString& view)
{
    return waitUntil([&] {
        QQuickItem* loader = h.find(QStringLiteral("settingsPage"));
        const QUrl source = loader != nullptr ? loader->property("source").toUrl() : QUrl();
        auto* item = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
        return item != nullptr && source.fileName() == view + QStringLiteral(".qml");
    });
}

class AIUsagePages : public ::testing::Test {
protected:
    // A Claude controller over the harness's store, handed to the pages as the app does.
    ClaudeUsageController& attachClaude(SettingsHarness& h)
    {
        claude = std::make_unique<ClaudeUsageController>(
            FolderBookmarkStore(h.store(), FolderBookmarkStore::kClaudeKey), SystemClock::shared());
        AIUsageControllers controllers;
        controllers.claude = claude.get();
        h.presenter().aiUsagePresenter()->attach(controllers);
        return *claude;
    }

    QTemporaryDir folder;
    std::unique_ptr<ClaudeUsageController> claude;
};

TEST_F(AIUsagePages, EditsAreStoredAndAFreshStartReadsThemBack)
{
    {
        SettingsHarness h(folder.path());
        ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
        saveRingWindowsIn(h);
        ASSERT_TRUE(h.showPage("aiUsage"));
        ASSERT_TRUE(waitForView(h, "AIUsageSettingsPage"));
        // Toggles (all on by default); the hover switch answers only while reset times show.
        for (const char* toggle : {"showSessionUsage", "showPercentageBelowRing", "showResetTimeOnHover", "showResetTime"}) {
            QQuickItem* item = h.find(QString::fromLatin1(toggle));
            ASSERT_NE(item, nullptr) << toggle;
            h.click(item);
        }
        EXPECT_FALSE(h.find("showResetTimeOnHover")->isEnabled());
        h.click(h.find("showResetTimeOnHover"));
        EXPECT_EQ(storedJson(h, "settingsAIUsage/session"), "[false]");
        EXPECT_EQ(storedJson(h, "settingsAIUsage/percentageBelowRing"), "[false]");
        EXPECT_FALSE(h.model().aiUsage().showResetTimeOnHover);
        // The pop-up.
        h.click(h.find("percentageMode"));
        QQuickItem* list = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (list = h.find("popUpList")) != nullptr && list->isVisible(); }));
        QQuickItem* remaining = nullptr;
        for (int i = 0; i < 2; ++i) {
            QQuickItem* entry = h.find(QStringLiteral("popUpEntry%1").arg(i));
            if (entry != nullptr && entry->property("title").toString() == QLatin1String("Remaining")) {
                remaining = entry;
            }
        }
        ASSERT_NE(remaining, nullptr);
        h.click(remaining);
        EXPECT_EQ(storedJson(h, "settingsAIUsage/percentageMode"), R"(["remaining"])");
        // Move Up: Codex (third) goes second; Reset Order is on until it restores the default.
        QQuickItem* reset = h.find("resetRingOrder");
        ASSERT_NE(reset, nullptr);
        EXPECT_FALSE(reset->isEnabled());
        auto* reorder = h.find("ringOrder")->property("controller").value<QObject*>();
        ASSERT_NE(reorder, nullptr);
        QMetaObject::invokeMethod(reorder, "moveUp", Q_ARG(int, 2));
        ASSERT_TRUE(waitUntil([&] { return reset->isEnabled(); }));
        EXPECT_EQ(storedJson(h, "settingsAIUsage/ringOrder"),
                  R"([["claude","codex","grok","cursor","gemini","kimi"]])");
        h.click(reset);
        ASSERT_TRUE(waitUntil([&] { return !reset->isEnabled(); }));
        EXPECT_EQ(storedJson(h, "settingsAIUsage/ringOrder"),
                  R"([["claude","grok","codex","cursor","gemini","kimi"]])");
        QMetaObject::invokeMethod(reorder, "moveUp", Q_ARG(int, 5));
        ASSERT_TRUE(waitUntil([&] { return reset->isEnabled(); }));
        // "Weekly" for Claude, once it is connected, beside another service's stored window.
        h.model().setRingWindow(AIRingWindow::weekly, AIService::grok);
        ClaudeUsageController& usage = attachClaude(h);
        ASSERT_TRUE(QDir(folder.path()).mkpath(".claude"));
        usage.connectFolder(folder.filePath(".claude"));
        ASSERT_TRUE(usage.countsAsConnected()) << usage.statusText().toStdString();
        h.click(h.find("aiService-claude"));
        ASSERT_TRUE(waitForView(h, "ClaudeServiceView"));
        QQuickItem* weekly = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (weekly = h.find("segment-weekly")) != nullptr && weekly->isVisible(); }));
        h.click(weekly);
        EXPECT_EQ(storedJson(h, "aiRingWindows"), R"([{"claude":"weekly","grok":"weekly"}])");
    }
    SettingsHarness fresh(folder.path());
    ASSERT_NE(fresh.view(), nullptr) << fresh.error().toStdString();
    const AIUsageSettings& usage = fresh.model().aiUsage();
    EXPECT_FALSE(usage.showSessionUsage);
    EXPECT_FALSE(usage.showResetTime);
    EXPECT_FALSE(usage.showResetTimeOnHover);
    EXPECT_FALSE(usage.showPercentageBelowRing);
    EXPECT_EQ(usage.percentageMode, UsagePercentageMode::remaining);
    EXPECT_EQ(usage.ringOrder, (std::vector<AIService> {AIService::claude, AIService::grok, AIService::codex,
                                                          AIService::cursor, AIService::kimi, AIService::gemini}));
    ASSERT_TRUE(fresh.showPage("aiUsage"));
    ASSERT_TRUE(waitForView(fresh, "AIUsageSettingsPage"));
    EXPECT_TRUE(fresh.find("resetRingOrder")->isEnabled());
    EXPECT_FALSE(fresh.find("showSessionUsage")->property("isOn").toBool());
    EXPECT_EQ(fresh.find("percentageMode")->property("selection").toString(), "remaining");
    EXPECT_EQ(ringWindowsFromStored(fresh.store().object(QString::fromLatin1(kRingWindowsKey))),
              (std::map<AIService, AIRingWindow> {{AIService::claude, AIRingWindow::weekly},
                                                   {AIService::grok, AIRingWindow::weekly}}));
}

TEST_F(AIUsagePages, BeforeTheSaverLoadsOnlyTheServiceRowsRespond)
{
    SettingsHarness h(folder.path(), false);
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_TRUE(h.showPage("aiUsage"));
    ASSERT_TRUE(waitForView(h, "AIUsageSettingsPage"));
    EXPECT_FALSE(h.find("aiUsageOptions")->isEnabled());
    EXPECT_TRUE(h.find("aiServicesSection")->isEnabled());
    h.click(h.find("showSessionUsage"));
    EXPECT_TRUE(h.model().aiUsage().showSessionUsage);
    h.click(h.find("aiService-codex"));
    EXPECT_EQ(h.model().aiUsageDetail(), AIService::codex);
}

TEST_F(AIUsagePages, RowsBreadcrumbsAndCatalogEntriesLeadWhereTheModelSays)
{
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_TRUE(h.showPage("aiUsage"));
    ASSERT_TRUE(waitForView(h, "AIUsageSettingsPage"));

    // Without a Claude controller the Claude page shows its breadcrumb alone, and "Other" has no page.
    h.click(h.find("aiService-claude"));
    ASSERT_TRUE(waitForView(h, "ClaudeServiceView"));
    EXPECT_TRUE(h.find("aiServiceBreadcrumb")->isVisible());
    EXPECT_FALSE(h.find("serviceBody")->isVisible());
    EXPECT_EQ(h.find("serviceStatusText")->property("text").toString(), QString());
    h.click(h.find("breadcrumbBack"));
    ASSERT_TRUE(waitForView(h, "AIUsageSettingsPage"));
    h.click(h.find("aiService-other"));
    EXPECT_EQ(h.model().aiUsageDetail(), AIService::other);
    EXPECT_EQ(shownView(h), "AIUsageSettingsPage");
    h.model().returnToAIUsageList();

    attachClaude(h);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* view;
        std::optional<AIService> detail;
        std::optional<QString> unavailable;
        bool showsClaudeCode;
    };
    const Step steps[] = {
        {"Claude row with the Claude Code sub-page open before",
         [&] {
             h.model().setShowsClaudeCode(true);
             h.click(h.find("aiService-claude"));
         },
         "ClaudeServiceView", AIService::claude, std::nullopt, false},
        {"breadcrumb", [&] { h.click(h.find("breadcrumbBack")); }, "AIUsageSettingsPage", std::nullopt, std::nullopt,
         false},
        {"Other row clears a catalog entry",
         [&] {
             h.model().setUnavailableDetail(QStringLiteral("poe"));
             h.click(h.find("aiService-other"));
         },
         "OtherAIsView", AIService::other, std::nullopt, false},
        {"a catalog entry", [&] { h.click(h.find("unavailableAI-poe")); }, "UnavailableAIView", AIService::other,
         QStringLiteral("poe"), false},
        {"an unknown catalog id", [&] { h.model().showUnavailableService(QStringLiteral("no-such-ai")); },
         "OtherAIsView", AIService::other, QStringLiteral("no-such-ai"), false},
        {"Codex without its controller", [&] { h.click(h.find("availableAI-codex")); }, "AIUsageSettingsPage",
         AIService::codex, QStringLiteral("no-such-ai"), false},
        {"the panels' Claude Code link",
         [&] { openErrorDestination(h.model(), PanelErrorDestination::claudeCodeNotFound); }, "ClaudeServiceView",
         AIService::claude, QStringLiteral("no-such-ai"), true},
        {"\"Claude\" in the breadcrumb", [&] { h.click(h.find("breadcrumbTitleBack")); }, "ClaudeServiceView",
         AIService::claude, QStringLiteral("no-such-ai"), false},
        {"a sidebar click", [&] { h.presenter().selectPage(QStringLiteral("aiUsage")); }, "AIUsageSettingsPage",
         std::nullopt, std::nullopt, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_TRUE(waitForView(h, QString::fromLatin1(step.view))) << step.what << ": " << shownView(h).toStdString();
        EXPECT_EQ(h.model().aiUsageDetail(), step.detail) << step.what;
        EXPECT_EQ(h.model().unavailableDetail(), step.unavailable) << step.what;
        EXPECT_EQ(h.model().showsClaudeCode(), step.showsClaudeCode) << step.what;
        if (QString::fromLatin1(step.view) == QLatin1String("ClaudeServiceView")) {
            // The body stays; only the breadcrumb's title turns into a way back.
            EXPECT_TRUE(h.find("serviceBody")->isVisible()) << step.what;
            QQuickItem* titleBack = h.find("breadcrumbTitleBack");
            EXPECT_EQ(titleBack->isVisible(), step.showsClaudeCode) << step.what;
        }
        if (QString::fromLatin1(step.view) == QLatin1String("UnavailableAIView")) {
            EXPECT_EQ(h.find("unavailableReason")->property("text").toString(),
                      "Brenlux doesn't have a way to read Poe's plan usage yet. When Poe offers one, it can be "
                      "connected here.");
        }
    }
}

TEST_F(AIUsagePages, ClaudeConnectWithoutAFolderShowsTheRedTextAndStoresNothing)
{
    FixtureHome home; // a home with no .claude folder
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    ASSERT_FALSE(QDir(ClaudeUsageController::defaultFolder()).exists());
    attachClaude(h);
    ASSERT_TRUE(h.showPage("aiUsage"));
    h.presenter().aiUsagePresenter()->openService(QStringLiteral("claude"));
    ASSERT_TRUE(waitForView(h, "ClaudeServiceView"));
    QQuickItem* connect = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (connect = h.find("serviceAction-connect")) != nullptr; }));
    EXPECT_EQ(connect->property("text").toString(), "Connect Claude Code");
    h.click(connect);
    ASSERT_TRUE(waitUntil([&] { return h.find("serviceMessage")->isVisible(); }));
    EXPECT_EQ(h.find("serviceMessage")->property("text").toString(),
              "Claude Code isn't set up on this computer yet (there's no .claude folder). Run Claude Code once, then "
              "connect.");
    EXPECT_EQ(h.find("serviceStatusText")->property("text").toString(), "Not connected");
    EXPECT_FALSE(h.storedDefaults().contains(QString::fromLatin1(FolderBookmarkStore::kClaudeKey)));
    EXPECT_EQ(h.find("ringWindowPicker"), nullptr);
}

TEST_F(AIUsagePages, ACommandLineToolPageSignsInShowsItsReportAndDisconnects)
{
    SettingsHarness h(folder.path());
    ASSERT_NE(h.view(), nullptr) << h.error().toStdString();
    auto provider = std::make_shared<ScriptedProvider>();
    bool enabled = false;
    CLIUsageController::Services services;
    services.isEnabled = [&] { return enabled; };
    services.setEnabled = [&](bool on) { enabled = on; };
    services.provider = provider;
    services.runner = std::make_shared<FakeRunner>();
    QList<QUrl> opened;
    services.openURL = [&](const QUrl& url) { opened << url; };
    CLIUsageController grok(AIService::grok, services, SystemClock::shared());
    AIUsageControllers controllers;
    controllers.cli[AIService::grok] = &grok;
    h.presenter().aiUsagePresenter()->attach(controllers);

    ASSERT_TRUE(h.showPage("aiUsage"));
    h.click(h.find("aiService-grok"));
    ASSERT_TRUE(waitForView(h, "CLIServiceView"));
    const auto text = [&](const char* name) {
        QQuickItem* item = h.find(QString::fromLatin1(name));
        return item != nullptr && item->isVisible() ? item->property("text").toString() : QString();
    };
    const auto actions = [&] {
        QStringList shown;
        for (const char* action : {"signIn", "signInAgain", "refresh", "disconnect"}) {
            if (h.find(QStringLiteral("serviceAction-%1").arg(QLatin1String(action))) != nullptr) {
                shown << QString::fromLatin1(action);
            }
        }
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return text("serviceStatusText") == QLatin1String("Not connected"); }));
    EXPECT_EQ(actions(), QStringList {"signIn"});
    EXPECT_EQ(text("serviceWarning"), QString());
    EXPECT_TRUE(text("servicePrivacy").startsWith("Brenlux reads only Grok's sign-in"));

    // Sign In first tries the sign-in the tool keeps: the page waits meanwhile.
    provider->hold = true;
    h.click(h.find("serviceAction-signIn"));
    ASSERT_TRUE(waitUntil([&] { return !text("serviceMessage").isEmpty(); }));
    EXPECT_EQ(text("serviceMessage"), "Finish signing in in your browser. Brenlux shows Grok's usage when you're done.");
    provider->finish(provider->callCount() - 1,
                     CLIUsageReading::reported(CLIUsageWindow {42, 300, std::nullopt, "5-hour"},
                                               CLIUsageWindow {10, 10080, std::nullopt, "Weekly"},
                                               QStringLiteral("someone@example.org"), QDateTime::currentDateTime()));
    ASSERT_TRUE(waitUntil([&] { return text("serviceStatusText") == QLatin1String("5-hour: 42% used"); }))
        << text("serviceStatusText").toStdString();
    EXPECT_EQ(actions(), (QStringList {"signInAgain", "refresh", "disconnect"}));
    EXPECT_EQ(text("serviceMessage"), QString());
    EXPECT_TRUE(h.find("serviceAccount")->isVisible());
    EXPECT_NE(h.find("ringWindowPicker"), nullptr);

    h.click(h.find("serviceAction-disconnect"));
    ASSERT_TRUE(waitUntil([&] { return text("serviceStatusText") == QLatin1String("Not connected"); }));
    EXPECT_EQ(actions(), QStringList {"signIn"});
    EXPECT_EQ(h.find("ringWindowPicker"), nullptr);
    EXPECT_FALSE(enabled);
    provider->finishPending();
}

TEST(RingOrderMove, ClampsTheIndexAndKeepsAnOrderWithoutTheService)
{
    const std::vector<AIService> order {AIService::claude, AIService::grok, AIService::codex};
    EXPECT_EQ(movedRing(order, AIService::claude, 9), (std::vector {AIService::grok, AIService::codex, AIService::claude}));
    EXPECT_EQ(movedRing(order, AIService::codex, -3), (std::vector {AIService::codex, AIService::claude, AIService::grok}));
    EXPECT_EQ(movedRing(order, AIService::kimi, 0), order);
}

} // namespace
} // namespace brenlux::test
