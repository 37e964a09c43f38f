// The real brenlux beside a real Chromium with the extension and four X clients with desktop
// entries: the browser's row in the left panel lists its eight tabs (pages of a loopback server
// under eight host names, their site icons already in the app's cache), and choosing one brings
// that tab to the front. The expanded browser over the strip of the other apps is saved as
// <build>/screenshots/left-panel-browser-tabs-<light|dark>.png for people to look at.

#include "app/BrenluxProcess.h"
#include "fakes/LoopbackHttpServer.h"
#include "platform/x11/X11TestClients.h"
#include "support/ChromiumProcess.h"
#include "support/PaintedAppIcon.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::xdotool;

constexpr int kWaitMs = 20000;

// The browser's pages: one site each, under its own name (the browser maps them all to the
// loopback server).
struct Site {
    const char* host;
    const char* title;
};
const Site kSites[] = {
    {"notes.test", "Release notes"},     {"calendar.test", "Team calendar"},  {"recipes.test", "Recipe for bread"},
    {"weather.test", "Weather at home"}, {"maps.test", "Route to the lake"}, {"mail.test", "Inbox (3)"},
    {"music.test", "Evening playlist"},  {"docs.test", "Quarterly plan draft"},
};

// The other apps, beside the browser in the panel and in the strip under its tabs.
const char* const kApps[] = {"Dune", "Elm", "Fern", "Grove"};

// A site's icon as the app keeps it in its cache: a coloured disc with the site's first letter.
QImage siteIcon(int index, QChar letter)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((index * 45 + 10) % 360, 200, 220));
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QString(letter.toUpper()));
    return image;
}

// Run with the desktop set light (false) and dark (true): the panel is drawn dark both times.
class LeftPanelBrowserX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (m_chromium.isEmpty()) {
            GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(m_environment);
        m_pages.setHandler([](const test::LoopbackHttpServer::Request& request) {
            const QByteArray host = request.header("Host").split(':').first();
            for (const Site& site : kSites) {
                if (request.path() == "/" && host == site.host) {
                    test::LoopbackHttpServer::Response page;
                    page.headers = {{"Content-Type", "text/html; charset=utf-8"}};
                    page.body = QByteArray("<!doctype html><title>") + site.title + "</title><p>" + site.title;
                    return page;
                }
            }
            return test::LoopbackHttpServer::Response {404, {}, {}};
        });
        // The sites' icons, as an earlier run of the app fetched them.
        const QString favicons = m_home.path() + QStringLiteral("/cache/brenlux/favicons");
        ASSERT_TRUE(QDir().mkpath(favicons));
        int index = 0;
        for (const Site& site : kSites) {
            const QString host = QString::fromLatin1(site.host);
            ASSERT_TRUE(siteIcon(index++, host.at(0)).save(favicons + QLatin1Char('/') + host + QStringLiteral(".png")));
        }
        // The other apps: desktop entries with icons (their X clients start after the browser).
        const QString applications = m_home.path() + QStringLiteral("/data/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        for (const char* app : kApps) {
            const QString name = QString::fromLatin1(app);
            const QString icon = m_home.path() + QStringLiteral("/art/") + name + QStringLiteral(".png");
            QDir().mkpath(QFileInfo(icon).absolutePath());
            ASSERT_TRUE(test::paintedAppIcon(QStringLiteral("/apps/") + name).pixmap(48, 48).save(icon));
            QFile entry(applications + QStringLiteral("/org.brenlux.") + name.toLower() + QStringLiteral(".desktop"));
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\nStartupWMClass=%1\n")
                            .arg(name, icon)
                            .toUtf8());
        }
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
    test::DesktopSchemePortal m_scheme {GetParam()};
    test::LoopbackHttpServer m_pages;
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcessEnvironment m_environment;
    std::unique_ptr<test::ChromiumProcess> m_browser;
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_P(LeftPanelBrowserX11, TheBrowsersRowListsItsTabsAndChoosingOneBringsItToTheFront)
{
    QStringList pages;
    for (const Site& site : kSites) {
        pages << QStringLiteral("http://%1:%2/").arg(QString::fromLatin1(site.host)).arg(m_pages.port());
    }
    m_browser = std::make_unique<test::ChromiumProcess>(
        m_chromium, QStringLiteral(BRENLUX_BROWSER_EXTENSION_DIR), m_home.path() + QStringLiteral("/browser.log"),
        pages, m_environment,
        QStringList {QStringLiteral("--host-resolver-rules=MAP *.test 127.0.0.1"),
                     // Plain http, as the loopback server speaks it.
                     QStringLiteral("--disable-features=HttpsUpgrades")});
    ASSERT_TRUE(m_browser->started());
    ASSERT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Release notes"); }, 60000))
        << qPrintable(browserTitle());

    ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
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

    // The other apps' clients, after the browser, so that the browser's row is the first.
    for (const char* app : kApps) {
        const QString name = QString::fromLatin1(app);
        m_clients.spawn({"--title", name + QStringLiteral(" window"), "--class", name.toLower() + QLatin1Char(',') + name});
    }
    for (const char* app : kApps) {
        ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(QString::fromLatin1(app) + QStringLiteral(" window")) != 0; },
                                    kWaitMs))
            << app;
    }
    // Every page has loaded (its title is the tab's) before the panel lists the tabs.
    ASSERT_TRUE(test::waitUntil([&] { return m_pages.requestCount() >= int(std::size(kSites)); }, kWaitMs));
    test::waitUntil([] { return false; }, 3000);

    ASSERT_TRUE(m_panel.open(kWaitMs, 1200));

    // The browser's row is the first: select it and expand it.
    xdotool({"key", "Down"});
    test::waitUntil([] { return false; }, 400);
    xdotool({"key", "Return"});
    test::waitUntil([] { return false; }, 1500);
    m_panel.capture(test::screenshotPath(QStringLiteral("left-panel-browser-tabs"), GetParam()));

    // Down to the second tab and choose it: the browser shows it in front.
    xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Team calendar"); }, kWaitMs))
        << qPrintable(browserTitle());
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelBrowserX11, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

} // namespace
