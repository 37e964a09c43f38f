// The accessibility tab reader against a real Qt tab bar: a private session bus with the
// desktop's accessibility bus launcher on it, the test app on the test's X display with its
// accessibility bridge on, and the reader walking and pressing its tabs over AT-SPI.

#include "core/SerialQueue.h"
#include "platform/atspi/AtSpiAccessibleTree.h"
#include "platform/dbus/AtSpiAccessibility.h"
#include "io/proc/ProcessInfo.h"
#include "support/AwaitTask.h"
#include "support/ChromiumProcess.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "tabs/AccessibilityAppTabs.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace brenlux;
using brenlux::test::awaitTask;
using brenlux::test::waitUntil;

namespace {

const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kApp = QStringLiteral("tab-bar-app");

QStringList titlesOf(const BrowserReadResult& result)
{
    QStringList titles;
    for (const BrowserTab& tab : result.tabs) {
        titles << QStringLiteral("%1.%2 %3").arg(tab.window).arg(tab.index).arg(tab.title);
    }
    return titles;
}

class AtSpiAppTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kLauncher).isExecutable()) {
            GTEST_SKIP() << "at-spi-bus-launcher is missing (scripts/setup installs at-spi2-core): the accessibility "
                            "tab reader was not tried on a real app";
        }
        ASSERT_TRUE(bus.isRunning());
        session = bus.connect(QStringLiteral("atspi-app-tabs-test"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        // Its own process group: the launcher starts the accessibility bus and the registry.
        launcher.setChildProcessModifier([] { ::setpgid(0, 0); });
        launcher.setProcessEnvironment(environment);
        launcher.start(kLauncher, {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(launcher.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }))
            << "the launcher did not take org.a11y.Bus";
        ASSERT_TRUE(AtSpiAccessibility(session).requestTrust());
        appEnvironment = environment;

        reader = std::make_unique<AccessibilityAppTabs>(
            std::make_shared<AtSpiAccessibleTree>(session), queue,
            [connection = session] { return AtSpiAccessibility(connection).isTrusted(); },
            [](const QString& id) { return id == kApp; },
            [this](const QString& id, std::optional<ProcessIdentity>) {
                return id == kApp ? identity : std::nullopt;
            },
            [this](const QString& id, std::optional<ProcessIdentity>) { activated << id; });
    }

    void TearDown() override
    {
        reader.reset();
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
        if (launcher.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(launcher.processId()), SIGTERM);
            if (!launcher.waitForFinished(5000)) {
                ::kill(-static_cast<pid_t>(launcher.processId()), SIGKILL);
                launcher.waitForFinished(5000);
            }
        }
    }

    void startTabBarApp()
    {
        QProcessEnvironment environment = appEnvironment;
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(BRENLUX_TAB_BAR_APP), {});
        ASSERT_TRUE(app.waitForStarted(5000));
        ASSERT_TRUE(sawLine("ready")) << output.constData();
        identity = ProcessInfo::identity(static_cast<qint32>(app.processId()));
        ASSERT_TRUE(identity);
    }

    // Waits for the app to print `line` (after the lines already seen).
    bool sawLine(const QByteArray& line)
    {
        const bool seen = waitUntil([&] {
            output += app.readAllStandardOutput();
            return output.split('\n').contains(line);
        });
        output.clear();
        return seen;
    }

    void setEnabled(bool enabled)
    {
        QDBusMessage set = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                          "org.freedesktop.DBus.Properties", "Set");
        set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
            << QVariant::fromValue(QDBusVariant(enabled));
        ASSERT_EQ(session.call(set).type(), QDBusMessage::ReplyMessage);
    }

    test::PrivateBus bus;
    QDBusConnection session {QString()};
    QProcess launcher;
    QProcessEnvironment appEnvironment;
    QProcess app;
    QByteArray output;
    std::optional<ProcessIdentity> identity;
    SerialQueue queue {QStringLiteral("test.app-tabs")};
    std::unique_ptr<AccessibilityAppTabs> reader;
    QStringList activated;
};

TEST_F(AtSpiAppTabs, ListsAndSwitchesTheTabsOfAQtTabBar)
{
    startTabBarApp();
    const auto first = awaitTask(reader->read(kApp, identity));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->kind, BrowserReadResult::Kind::tabs) << int(first->kind);
    EXPECT_EQ(titlesOf(*first), (QStringList {"1.1 Alpha", "1.2 Beta", "1.3 Gamma"}));
    EXPECT_EQ(first->tabs.front().readID, 1);
    EXPECT_TRUE(first->tabs.front().url.isEmpty());

    EXPECT_EQ(awaitTask(reader->select(first->tabs.at(1), identity)), true);
    EXPECT_TRUE(sawLine("current 1"));
    EXPECT_EQ(activated, QStringList {kApp});

    // Three more reads: the first read's tabs can no longer be selected; the latest's can.
    std::optional<BrowserReadResult> latest;
    for (int read = 2; read <= 4; ++read) {
        latest = awaitTask(reader->read(kApp, identity));
        ASSERT_TRUE(latest);
        ASSERT_EQ(latest->tabs.size(), 3);
        EXPECT_EQ(latest->tabs.front().readID, read);
    }
    EXPECT_EQ(awaitTask(reader->select(first->tabs.at(2), identity)), false);
    EXPECT_EQ(awaitTask(reader->select(latest->tabs.at(2), identity)), true);
    EXPECT_TRUE(sawLine("current 2"));

    // With the accessibility bus switched off, nothing is read or pressed.
    setEnabled(false);
    EXPECT_EQ(awaitTask(reader->read(kApp, identity)), BrowserReadResult::refused());
    EXPECT_EQ(awaitTask(reader->select(latest->tabs.at(0), identity)), false);
    setEnabled(true);

    // The app is gone: its tree is too, and its old tabs select nothing.
    app.kill();
    ASSERT_TRUE(app.waitForFinished(5000));
    EXPECT_EQ(awaitTask(reader->read(kApp, identity)), BrowserReadResult::notSupported());
    EXPECT_EQ(awaitTask(reader->select(latest->tabs.at(0), identity)), false);
    EXPECT_EQ(activated.size(), 2);
}

} // namespace

namespace {

// Electron apps draw their tab strips as web pages in Chromium's engine: a page with a tab list,
// in Chromium with its accessibility on, stands in for one.
TEST_F(AtSpiAppTabs, ListsAndSwitchesTheTabsOfAWebTabList)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty()) {
        GTEST_SKIP() << "chromium is not installed (scripts/setup installs it): no web tab list was read";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile page(home.filePath(QStringLiteral("tabs.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!doctype html><title>Web tabs</title><div role=\"tablist\" aria-label=\"Views\">"
               "<button role=\"tab\" onclick=\"document.title='chose Inbox'\">Inbox</button>"
               "<button role=\"tab\" onclick=\"document.title='chose Design'\">Design</button>"
               "<button role=\"tab\" onclick=\"document.title='chose Notes'\">Notes</button></div>");
    page.close();

    QProcessEnvironment environment = appEnvironment;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("ACCESSIBILITY_ENABLED"), QStringLiteral("1"));
    test::ChromiumProcess browser(program, QString(), home.filePath(QStringLiteral("browser.log")),
                                  {QUrl::fromLocalFile(page.fileName()).toString()}, environment,
                                  {QStringLiteral("--force-renderer-accessibility")});
    ASSERT_TRUE(browser.started());
    identity = ProcessInfo::identity(browser.pid());
    ASSERT_TRUE(identity);

    // The browser builds its tree after it starts: read until the page's tabs are there.
    std::optional<BrowserReadResult> listed;
    const auto titles = [&] { return listed ? titlesOf(*listed).join(QLatin1Char(',')) : QString(); };
    EXPECT_TRUE(waitUntil(
        [&] {
            listed = awaitTask(reader->read(kApp, identity));
            return titles().contains(QLatin1String("Inbox,")) && titles().contains(QLatin1String("Notes"));
        },
        60000))
        << qPrintable(titles());
    ASSERT_TRUE(listed);
    // The page's tabs follow one another in one window (the browser's own tab strip comes too).
    const auto inbox = std::find_if(listed->tabs.cbegin(), listed->tabs.cend(),
                                    [](const BrowserTab& tab) { return tab.title == QLatin1String("Inbox"); });
    ASSERT_GE(std::distance(inbox, listed->tabs.cend()), 3) << qPrintable(titles());
    const auto design = inbox + 1;
    EXPECT_EQ(design->title, "Design");
    EXPECT_EQ((inbox + 2)->title, "Notes");
    EXPECT_EQ(design->window, inbox->window);
    EXPECT_EQ(design->index, inbox->index + 1);

    EXPECT_EQ(awaitTask(reader->select(*design, identity)), true);
    test::X11Probe probe(test::x11Session().display());
    EXPECT_TRUE(waitUntil([&] { return probe.windowTitle(probe.activeWindow()).startsWith(QLatin1String("chose Design")); },
                          10000))
        << qPrintable(probe.windowTitle(probe.activeWindow()));
}

} // namespace
