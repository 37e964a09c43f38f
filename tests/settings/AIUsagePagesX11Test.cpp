// Every AI usage page of the settings window on a real X server, in the states people meet:
// reported, waiting for a report or a sign-in, a failed sign-in, a tool that is not installed,
// a tool signed out, the "Other" page and a service that cannot be connected yet. Each is saved
// with the desktop light and dark (the window stays dark) into <build>/screenshots/ for people
// to look at; the test checks that each page is drawn dark and fits the window.
#include "settings/SettingsHarness.h"

#include "ai_usage/CLITestSupport.h"
#include "ai_usage/CLIUsageController.h"
#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/ClaudeUsage.h"
#include "core/Clock.h"
#include "platform/dbus/DesktopPortalSetting.h"
#include "preferences/SettingsModel.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "settings/AIUsagePresenter.h"
#include "settings/FailingUsageServices.h"
#include "settings/SettingsPresenter.h"
#include "support/FakeDesktopPortal.h"
#include "support/PanelDriver.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "ui/QmlHarness.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A command-line tool controller over a scripted provider and runner.
struct CLITool {
    CLITool(AIService service, bool googleInstalled = true)
    {
        google->installed = googleInstalled;
        CLIUsageController::Services services;
        services.isEnabled = [this] { return enabled; };
        services.setEnabled = [this](bool on) { enabled = on; };
        services.provider = provider;
        services.runner = runner;
        services.google = google;
        services.openURL = [this](const QUrl& url) { opened << url; };
        controller = std::make_unique<CLIUsageController>(service, services, SystemClock::shared());
    }
    ~CLITool() { provider->finishPending(); }

    bool enabled = false;
    QList<QUrl> opened;
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    std::shared_ptr<FakeBrowserSignIn> google = std::make_shared<FakeBrowserSignIn>();
    std::unique_ptr<CLIUsageController> controller;
};

class AIUsagePagesX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        portal = std::make_unique<FakeDesktopPortal>(bus.connect(QStringLiteral("portal")));
        portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), QVariant::fromValue(2u));
        // The desktop's colour scheme reaches the kit as the app's start-up wires it.
        scheme = std::make_unique<DesktopPortalSetting>(bus.connect(QStringLiteral("app")),
                                                        QStringLiteral("org.freedesktop.appearance"),
                                                        QStringLiteral("color-scheme"));
        QObject::connect(scheme.get(), &DesktopPortalSetting::changed, &Theme::instance(),
                         &Theme::setDesktopColorScheme);
    }
    void TearDown() override { Theme::instance().setDesktopColorScheme(QVariant()); }

    void setDesktopDark(bool dark)
    {
        const QVariant value = QVariant::fromValue(dark ? 1u : 2u);
        portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), value);
        ASSERT_TRUE(waitUntil([&] { return scheme->value() == value; }));
    }

    PrivateBus bus;
    std::unique_ptr<FakeDesktopPortal> portal;
    std::unique_ptr<DesktopPortalSetting> scheme;
};

// Saves the window as <build>/screenshots/settings-ai-<name>-<scheme>.png and checks that the
// page is dark and that nothing of it reaches past the window's right edge.
void shoot(SettingsHarness& h, const QString& name, bool dark)
{
    h.settle();
    waitUntil([] { return false; }, 250);
    QQuickItem* loader = h.find(QStringLiteral("settingsPage"));
    auto* page = loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
    ASSERT_NE(page, nullptr) << name.toStdString();
    const QRectF onWindow = page->mapRectToScene(page->childrenRect());
    EXPECT_LE(onWindow.right(), h.window().width()) << name.toStdString() << " reaches past the window";
    const QString path = screenshotPath(QStringLiteral("settings-ai-") + name, dark);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QProcess::execute(QStringLiteral("import"), {"-window", QString::number(h.window().winId()), path});
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    EXPECT_LT(shot.pixelColor(860, 300).lightness(), 80) << name.toStdString();
    EXPECT_LT(shot.pixelColor(120, 560).lightness(), 80) << name.toStdString();
}

void scrollTo(SettingsHarness& h, qreal fraction)
{
    QQuickItem* scroller = h.find(QStringLiteral("settingsScroller"));
    ASSERT_NE(scroller, nullptr);
    const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", maximum * fraction);
}

// How far below the service's buttons the ring window picker stands (negative: above them).
qreal pickerBelowButtons(SettingsHarness& h)
{
    QQuickItem* picker = h.find(QStringLiteral("ringWindowPicker"));
    QQuickItem* buttons = h.find(QStringLiteral("serviceButtons"));
    if (picker == nullptr || buttons == nullptr) {
        return 0;
    }
    return picker->mapToScene(QPointF()).y() - buttons->mapToScene(QPointF()).y();
}

bool waitForStatus(SettingsHarness& h, const QString& status)
{
    return waitUntil([&] {
        QQuickItem* text = h.find(QStringLiteral("serviceStatusText"));
        return text != nullptr && text->property("text").toString() == status;
    });
}

TEST_F(AIUsagePagesX11, EveryPageInTheStatesPeopleMeetWithTheDesktopLightAndDark)
{
    for (const bool dark : {false, true}) {
        setDesktopDark(dark);
        QTemporaryDir folder;
        SettingsHarness h(folder.path());
        ASSERT_NE(h.view(), nullptr) << h.error().toStdString();

        // Claude with a report of 42% (5-hour) and 63% (7-day); Codex and Cursor signed out.
        ClaudeUsageController claude(FolderBookmarkStore(h.store(), FolderBookmarkStore::kClaudeKey),
                                     SystemClock::shared());
        const QString claudeFolder = folder.filePath(".claude");
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        writeFile(claudeFolder + QLatin1Char('/') + QLatin1String(ClaudeCodeSetup::kReportFile),
                  QStringLiteral(R"({"rate_limits":{"five_hour":{"used_percentage":42,"resets_at":%1},)"
                                 R"("seven_day":{"used_percentage":63,"resets_at":%2}},"written_at":%3})")
                      .arg(now + 7200)
                      .arg(now + 86400 * 3)
                      .arg(now)
                      .toUtf8());
        CodexUsageController codex(FolderBookmarkStore(h.store(), FolderBookmarkStore::kCodexKey),
                                   std::make_shared<FailingCodexService>(), SystemClock::shared());
        CursorUsageController cursor(FolderBookmarkStore(h.store(), FolderBookmarkStore::kCursorKey),
                                     std::make_shared<FailingCursorService>(), SystemClock::shared());
        ASSERT_TRUE(QDir(folder.path()).mkpath(".codex"));
        ASSERT_TRUE(QDir(folder.path()).mkpath("Cursor/User/globalStorage"));
        CLITool grok(AIService::grok);
        CLITool kimi(AIService::kimi);
        CLITool gemini(AIService::gemini, false);
        grok.enabled = true;
        grok.provider->fallback = CLIUsageReading::reported(
            CLIUsageWindow {28, 300, QDateTime::currentDateTime().addSecs(3600), QStringLiteral("5-hour")},
            CLIUsageWindow {71, 10080, QDateTime::currentDateTime().addDays(4), QStringLiteral("Weekly")},
            QStringLiteral("someone@example.org"), QDateTime::currentDateTime());
        kimi.provider->fallback = CLIUsageReading::of(CLIUsageReading::Kind::notSignedIn);
        gemini.provider->fallback = CLIUsageReading::of(CLIUsageReading::Kind::notSignedIn);
        AIUsageControllers controllers;
        controllers.claude = &claude;
        controllers.codex = &codex;
        controllers.cursor = &cursor;
        controllers.cli = {{AIService::grok, grok.controller.get()},
                           {AIService::kimi, kimi.controller.get()},
                           {AIService::gemini, gemini.controller.get()}};
        h.presenter().aiUsagePresenter()->attach(controllers);
        claude.connectFolder(claudeFolder);
        codex.connectFolder(folder.filePath(".codex"));
        cursor.connectFolder(folder.filePath("Cursor/User/globalStorage"));
        grok.controller->refresh();
        AIUsagePresenter& pages = *h.presenter().aiUsagePresenter();

        // The list: its top, and its foot with the ring order after a move.
        ASSERT_TRUE(h.showPage("aiUsage"));
        ASSERT_TRUE(waitUntil([&] { return h.find("ringOrder") != nullptr; }));
        shoot(h, "list", dark);
        pages.moveRing(QStringLiteral("cursor"), 0);
        scrollTo(h, 1);
        shoot(h, "list-ring-order", dark);

        const auto open = [&](const char* service) {
            pages.returnToList();
            pages.showService(QString::fromLatin1(service));
        };
        open("claude");
        ASSERT_TRUE(waitForStatus(h, "5-hour limit: 42% used")) << claude.statusText().toStdString();
        shoot(h, "claude-reported", dark);
        QFile::remove(claudeFolder + QLatin1Char('/') + QLatin1String(ClaudeCodeSetup::kReportFile));
        claude.refresh();
        ASSERT_TRUE(waitForStatus(h, "Connected, waiting for Claude Code"));
        shoot(h, "claude-waiting", dark);

        open("codex");
        ASSERT_TRUE(waitForStatus(h, "Sign in to Codex first"));
        EXPECT_GT(pickerBelowButtons(h), 0) << "Codex shows its picker below its button";
        shoot(h, "codex-signed-out", dark);
        open("cursor");
        ASSERT_TRUE(waitForStatus(h, "Sign in to Cursor first"));
        shoot(h, "cursor-signed-out", dark);

        open("grok");
        ASSERT_TRUE(waitForStatus(h, "5-hour: 28% used"));
        EXPECT_LT(pickerBelowButtons(h), 0) << "a command-line tool shows its picker above its buttons";
        shoot(h, "grok-reported", dark);

        // Kimi: Sign In finds no sign-in, so its login runs: the page waits, then the login fails.
        open("kimi");
        kimi.controller->startSignIn(false);
        ASSERT_TRUE(waitUntil([&] { return !kimi.runner->runs.empty(); }));
        ASSERT_EQ(kimi.controller->signInState(), CLISignInState::waiting);
        shoot(h, "kimi-waiting", dark);
        kimi.runner->runs.back()->onExit(1);
        ASSERT_TRUE(waitUntil([&] { return kimi.controller->signInState() == CLISignInState::failed; }));
        shoot(h, "kimi-failed", dark);

        // Gemini CLI is not installed: its install page opens, and the page says so.
        open("gemini");
        gemini.controller->startSignIn(false);
        ASSERT_TRUE(waitUntil([&] { return gemini.controller->signInState() == CLISignInState::notInstalled; }));
        EXPECT_EQ(gemini.opened.size(), 1);
        shoot(h, "gemini-not-installed", dark);

        open("other");
        ASSERT_TRUE(waitUntil([&] { return h.find("unavailableAI-poe") != nullptr; }));
        shoot(h, "other", dark);
        scrollTo(h, 1);
        shoot(h, "other-foot", dark);
        pages.showUnavailable(QStringLiteral("jetbrains-ai"));
        ASSERT_TRUE(waitUntil([&] { return h.find("unavailableReason") != nullptr; }));
        shoot(h, "unavailable", dark);
    }
}

} // namespace
} // namespace brenlux::test
