// The real brenlux beside a real Chromium with the extension: the browser's row in the left
// panel lists its tabs, and choosing one brings that tab to the front. The expanded row is saved
// as <build>/screenshots/left-panel-browser-tabs.png for people to look at.

#include "app/BrenluxProcess.h"
#include "support/ChromiumProcess.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::xdotool;

constexpr int kWaitMs = 20000;

class LeftPanelBrowserX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (m_chromium.isEmpty()) {
            GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
        // The browser finds the host's manifest in its per-user folder, as access setup writes it.
        const QString hosts = m_home.path() + QStringLiteral("/config/chromium/NativeMessagingHosts");
        ASSERT_TRUE(QDir().mkpath(hosts));
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRENLUX_MANIFEST_DIR "/chromium/com.dorvalmenkite.brenlux.json"),
                                hosts + QStringLiteral("/com.dorvalmenkite.brenlux.json")));
    }

    void TearDown() override
    {
        if (m_browser) {
            test::stopBrenlux(m_app, m_errors, HasFailure());
            m_browser.reset();
        }
    }

    // The title of the browser's window, "<front tab's title> - Chromium".
    QString browserTitle() const
    {
        for (const std::uint32_t window : m_probe.clientList()) {
            const QString title = m_probe.windowTitle(window);
            if (title.endsWith(QStringLiteral(" - Chromium"))) {
                return title;
            }
        }
        return {};
    }

    QString m_chromium;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    std::unique_ptr<test::ChromiumProcess> m_browser;
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_F(LeftPanelBrowserX11, TheBrowsersRowListsItsTabsAndChoosingOneBringsItToTheFront)
{
    const QStringList pages {"data:text/html,<title>Release notes</title>", "data:text/html,<title>Team calendar</title>",
                             "data:text/html,<title>Recipe for bread</title>"};
    m_browser = std::make_unique<test::ChromiumProcess>(m_chromium, QStringLiteral(BRENLUX_BROWSER_EXTENSION_DIR),
                                                        m_home.path() + QStringLiteral("/browser.log"), pages,
                                                        m_environment);
    ASSERT_TRUE(m_browser->started());
    ASSERT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Release notes"); }, 60000))
        << qPrintable(browserTitle());

    ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
        << m_errors.constData();
    // The browser's host connects to the app (it retries every 2 s).
    ASSERT_TRUE(test::waitUntil(
        [&] {
            m_errors += m_app.readAllStandardError();
            return QFileInfo::exists(m_home.path() + QStringLiteral("/runtime/brenlux-browser-tabs"));
        },
        kWaitMs));
    test::waitUntil([] { return false; }, 3000);

    ASSERT_TRUE(m_panel.open(kWaitMs, 1200));

    // The browser's row is the only one: select it and expand it.
    xdotool({"key", "Down"});
    test::waitUntil([] { return false; }, 400);
    xdotool({"key", "Return"});
    test::waitUntil([] { return false; }, 1500);
    m_panel.capture(test::screenshotPath(QStringLiteral("left-panel-browser-tabs")));

    // Down to the second tab and choose it: the browser shows it in front.
    xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Team calendar"); }, kWaitMs))
        << qPrintable(browserTitle());
}

} // namespace
