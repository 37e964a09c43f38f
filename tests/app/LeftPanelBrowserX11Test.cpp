// The real brenlux beside a real Chromium with the extension and four X clients with desktop
// entries: the browser's row in the left panel lists its eight tabs (pages of a loopback server
// under eight host names, their site icons already in the app's cache), and choosing one brings
// that tab to the front. The expanded browser over the strip of the other apps is saved as
// <build>/screenshots/left-panel-browser-tabs-<light|dark>.png for people to look at. A page
// whose title is written as markup (an image at a loopback listener, a large red font) shows in
// the row as typed and reaches nothing: left-panel-browser-markup-title-dark.png.
// A recent tab opens in the running Chromium, and Firefox ESR lists, selects and reads its tabs
// through the same extension.

#include "app/BrenluxProcess.h"
#include "fakes/LoopbackHttpServer.h"
#include "persistence/RecentTabsStore.h"
#include "platform/x11/X11TestClients.h"
#include "support/ChromiumProcess.h"
#include "support/PaintedAppIcon.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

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
        for (const Site& site : kSites) {
            m_titles.insert(site.host, QString::fromUtf8(site.title));
        }
        m_pages.setHandler([this](const test::LoopbackHttpServer::Request& request) {
            const QByteArray host = request.header("Host").split(':').first();
            if (request.path() == "/" && m_titles.contains(host)) {
                // The title as the page's text: whatever it holds is characters, not markup.
                const QByteArray title = m_titles.value(host).toHtmlEscaped().toUtf8();
                test::LoopbackHttpServer::Response page;
                page.headers = {{"Content-Type", "text/html; charset=utf-8"}};
                page.body = QByteArray("<!doctype html><title>") + title + "</title><p>" + title;
                return page;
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
        if (m_app.state() != QProcess::NotRunning) {
            test::stopBrenlux(m_app, m_errors, HasFailure());
        }
        m_browser.reset();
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

    // Starts the browser on `pages` (addresses on the loopback server under their host names) and
    // waits until its front tab has `firstTitle`; then starts the app and waits for the browser's
    // host to connect to it.
    void startBrowserAndApp(const QStringList& pages, const QString& firstTitle)
    {
        m_browser = std::make_unique<test::ChromiumProcess>(
            m_chromium, QStringLiteral(BRENLUX_BROWSER_EXTENSION_DIR), m_home.path() + QStringLiteral("/browser.log"),
            pages, m_environment,
            QStringList {QStringLiteral("--host-resolver-rules=MAP *.test 127.0.0.1"),
                         // Plain http, as the loopback server speaks it.
                         QStringLiteral("--disable-features=HttpsUpgrades")});
        ASSERT_TRUE(m_browser->started());
        ASSERT_TRUE(test::waitUntil([&] { return browserTitle().startsWith(firstTitle); }, 60000))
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
    }

    QString m_chromium;
    QTemporaryDir m_home;
    QHash<QByteArray, QString> m_titles; // page titles by host name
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
    startBrowserAndApp(pages, QStringLiteral("Release notes"));
    if (HasFatalFailure()) {
        return;
    }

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

// A recent tab of the browser, found in the Recents section and chosen with Return, opens in
// the running browser (its desktop entry hands the address to it).
TEST_P(LeftPanelBrowserX11, ARecentTabOpensInItsBrowser)
{
    if (GetParam()) {
        GTEST_SKIP() << "one desktop scheme is enough";
    }
    const QString address = QStringLiteral("http://maps.test:%1/").arg(m_pages.port());
    {
        const QString folder = m_home.path() + QStringLiteral("/data/Brenlux");
        ASSERT_TRUE(QDir().mkpath(folder));
        RecentTabsStore tabs(StoreLocation::file(folder + QLatin1Char('/') + QString::fromLatin1(RecentTabsStore::fileName)));
        ASSERT_TRUE(tabs.save({{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("chromium"),
                                QStringLiteral("Chromium"), QStringLiteral("Route to the lake"), address,
                                QDateTime::currentDateTime().addSecs(-120)}}));
    }
    // The browser's desktop entry, as the system's but with the options this test's browser runs with.
    {
        QFile entry(m_home.path() + QStringLiteral("/data/applications/chromium.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Chromium\nExec=\"%1\" --no-sandbox "
                                   "--no-first-run --no-default-browser-check %U\nStartupWMClass=chromium\n")
                        .arg(m_chromium)
                        .toUtf8());
    }
    const QString config = m_home.path() + QStringLiteral("/config/brenlux");
    ASSERT_TRUE(QDir().mkpath(config));
    {
        QFile defaults(config + QStringLiteral("/defaults.json"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(R"({"defaultSection": "recents"})");
    }

    const QString first = QStringLiteral("http://notes.test:%1/").arg(m_pages.port());
    m_browser = std::make_unique<test::ChromiumProcess>(
        m_chromium, QStringLiteral(BRENLUX_BROWSER_EXTENSION_DIR), m_home.path() + QStringLiteral("/browser.log"),
        QStringList {first}, m_environment,
        QStringList {QStringLiteral("--host-resolver-rules=MAP *.test 127.0.0.1"),
                     QStringLiteral("--disable-features=HttpsUpgrades")});
    ASSERT_TRUE(m_browser->started());
    ASSERT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Release notes"); }, 60000))
        << qPrintable(browserTitle());
    ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
    ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
        << m_errors.constData();
    ASSERT_TRUE(m_panel.open(kWaitMs, 1200));

    // The Recents section, narrowed to the tab; Down selects it and Return opens it.
    xdotool({"type", "--delay", "80", "lake"});
    test::waitUntil([] { return false; }, 800);
    m_panel.capture(test::screenshotPath(QStringLiteral("left-panel-recent-tab")));
    xdotool({"key", "Down"});
    test::waitUntil([] { return false; }, 300);
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Route to the lake"); }, kWaitMs))
        << qPrintable(browserTitle());
    EXPECT_TRUE(test::waitUntil([&] { return !m_panel.isShown(); }, kWaitMs)) << "the panel closes";
}

// Firefox ESR with the same extension, installed unsigned into a throw-away profile (ESR allows
// it by preference): the browser's row lists its tabs, choosing one brings it to the front, and
// the front tab is read (it becomes a recent visit in the store).
TEST_P(LeftPanelBrowserX11, FirefoxListsItsTabsSelectsOneAndReadsTheFrontTab)
{
    if (GetParam()) {
        GTEST_SKIP() << "one desktop scheme is enough";
    }
    const QString firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
    if (firefox.isEmpty()) {
        GTEST_SKIP() << "firefox-esr is not installed (scripts/setup installs it)";
    }
    // The profile: unsigned extensions allowed, the extension in the profile's folder and enabled,
    // the test's host names on the loopback address, no first-run pages.
    const QString profile = m_home.path() + QStringLiteral("/firefox-profile");
    ASSERT_TRUE(QDir().mkpath(profile + QStringLiteral("/extensions")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRENLUX_MANIFEST_DIR "/../brenlux-firefox.xpi"),
                            profile + QStringLiteral("/extensions/browser-tabs@brenlux.dorvalmenkite.com.xpi")));
    QStringList hosts;
    for (const Site& site : kSites) {
        hosts << QString::fromLatin1(site.host);
    }
    {
        QFile prefs(profile + QStringLiteral("/user.js"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        const QStringList lines {
            R"(user_pref("xpinstall.signatures.required", false);)",
            R"(user_pref("extensions.autoDisableScopes", 0);)",
            R"(user_pref("extensions.enabledScopes", 15);)",
            QStringLiteral(R"(user_pref("network.dns.localDomains", "%1");)").arg(hosts.join(u',')),
            R"(user_pref("dom.security.https_first", false);)",
            R"(user_pref("browser.shell.checkDefaultBrowser", false);)",
            R"(user_pref("browser.aboutwelcome.enabled", false);)",
            R"(user_pref("browser.startup.homepage_override.mstone", "ignore");)",
            R"(user_pref("startup.homepage_welcome_url", "");)",
            R"(user_pref("datareporting.policy.dataSubmissionEnabled", false);)",
            R"(user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);)",
            R"(user_pref("app.update.disabledForTesting", true);)",
            R"(user_pref("browser.tabs.warnOnClose", false);)",
        };
        prefs.write(lines.join(u'\n').toUtf8() + '\n');
    }
    // The host's manifest where Firefox looks for it in the user's home.
    const QString hostsFolder = m_home.path() + QStringLiteral("/.mozilla/native-messaging-hosts");
    ASSERT_TRUE(QDir().mkpath(hostsFolder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRENLUX_MANIFEST_DIR "/firefox/com.dorvalmenkite.brenlux.json"),
                            hostsFolder + QStringLiteral("/com.dorvalmenkite.brenlux.json")));

    QStringList pages;
    for (const Site& site : {kSites[0], kSites[1], kSites[2]}) {
        pages << QStringLiteral("http://%1:%2/").arg(QString::fromLatin1(site.host)).arg(m_pages.port());
    }
    QProcess browser;
    browser.setChildProcessModifier([] { ::setpgid(0, 0); });
    browser.setProcessEnvironment(m_environment);
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.setStandardOutputFile(m_home.path() + QStringLiteral("/firefox.log"));
    browser.start(firefox, QStringList {QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile} + pages);
    ASSERT_TRUE(browser.waitForStarted(10000));
    const auto stopBrowser = qScopeGuard([&] {
        ::kill(-pid_t(browser.processId()), SIGTERM);
        if (!browser.waitForFinished(15000)) {
            ::kill(-pid_t(browser.processId()), SIGKILL);
            browser.waitForFinished(5000);
        }
    });
    const auto firefoxTitle = [&] {
        for (const std::uint32_t window : m_probe.clientList()) {
            const QString title = m_probe.windowTitle(window);
            if (title.contains(QStringLiteral("Mozilla Firefox"))) {
                return title;
            }
        }
        return QString();
    };
    ASSERT_TRUE(test::waitUntil([&] { return m_pages.requestCount() >= 3; }, 60000)) << qPrintable(firefoxTitle());

    ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
    ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
        << m_errors.constData();
    // The extension's host connects to the app.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            m_errors += m_app.readAllStandardError();
            return QFileInfo::exists(m_home.path() + QStringLiteral("/runtime/brenlux-browser-tabs"));
        },
        kWaitMs));
    test::waitUntil([] { return false; }, 3000);
    ASSERT_TRUE(m_panel.open(kWaitMs, 1200));

    // Firefox is the only app: its row is the first. Expand it, take the second tab.
    xdotool({"key", "Down"});
    test::waitUntil([] { return false; }, 400);
    xdotool({"key", "Return"});
    test::waitUntil([] { return false; }, 1500);
    m_panel.capture(test::screenshotPath(QStringLiteral("left-panel-firefox-tabs")));
    xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return firefoxTitle().startsWith("Team calendar"); }, kWaitMs))
        << qPrintable(firefoxTitle());

    // The front tab, read through the extension, is recorded as a recent visit of Firefox.
    const QString store = m_home.path() + QStringLiteral("/data/Brenlux/") + QString::fromLatin1(RecentTabsStore::fileName);
    const auto recentTitles = [&] {
        QStringList titles;
        if (QFileInfo::exists(store)) {
            RecentTabsStore tabs(StoreLocation::file(store));
            for (const RecentTabVisitRecord& tab : tabs.loadAll()) {
                if (tab.bundleIdentifier == QStringLiteral("firefox-esr")) {
                    titles << tab.title;
                }
            }
        }
        return titles;
    };
    EXPECT_TRUE(test::waitUntil([&] { return recentTitles().contains(QStringLiteral("Team calendar")); }, kWaitMs))
        << qPrintable(recentTitles().join(QStringLiteral(", ")));
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelBrowserX11, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

// The same rig, run once (dark desktop), for a page whose title is written as markup.
class LeftPanelBrowserMarkupX11 : public LeftPanelBrowserX11 {};

TEST_P(LeftPanelBrowserMarkupX11, ATitleWrittenAsMarkupIsShownAsTypedAndReachesNothing)
{
    // A listener on loopback that no one should reach: the title's image points at it.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [&] {
        while (QTcpSocket* socket = listener.nextPendingConnection()) {
            ++connections;
            socket->close();
            socket->deleteLater();
        }
    });
    const QString title = QStringLiteral("Cheap flights <img src=\"http://127.0.0.1:%1/x.png\"> to "
                                         "<font color=\"red\" size=\"7\">Oslo</font>")
                              .arg(listener.serverPort());
    m_titles.insert("flights.test", title);
    const QString favicons = m_home.path() + QStringLiteral("/cache/brenlux/favicons");
    ASSERT_TRUE(siteIcon(3, QLatin1Char('f')).save(favicons + QStringLiteral("/flights.test.png")));

    startBrowserAndApp({QStringLiteral("http://flights.test:%1/").arg(m_pages.port()),
                        QStringLiteral("http://notes.test:%1/").arg(m_pages.port())},
                       QStringLiteral("Cheap flights"));
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(test::waitUntil([&] { return m_pages.requestCount() >= 2; }, kWaitMs));
    test::waitUntil([] { return false; }, 2000);

    ASSERT_TRUE(m_panel.open(kWaitMs, 1200));
    // The browser's row is the only one: select it and open it up to show its two tabs.
    xdotool({"key", "Down"});
    test::waitUntil([] { return false; }, 400);
    xdotool({"key", "Return"});
    // The rows stay shown for a while; the listener hears nothing.
    EXPECT_FALSE(test::waitUntil([&] { return connections > 0; }, 4000)) << "the title's image was loaded";
    m_panel.capture(test::screenshotPath(QStringLiteral("left-panel-browser-markup-title"), GetParam()));
    EXPECT_EQ(connections, 0);

    // The row is the tab's: choosing it brings the page to the front.
    xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return browserTitle().startsWith("Release notes"); }, kWaitMs))
        << qPrintable(browserTitle());
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelBrowserMarkupX11, ::testing::Values(true),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

} // namespace
