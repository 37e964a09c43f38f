// The Brenlux extension in a real Chromium on the test's X display. Granting access registers
// the built native-messaging host in the browser's per-user folder of a throw-away home; the
// browser starts the host, the host connects to the app's socket in the private runtime folder,
// and the app lists, selects and reads the browser's tabs.

#include "core/Scheduler.h"
#include "fakes/LoopbackHttpServer.h"
#include "io/proc/ProcessInfo.h"
#include "platform/socket/LocalExtensionServer.h"
#include "support/AwaitTask.h"
#include "support/ChromiumProcess.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "tabs/BrowserExtensionAccess.h"
#include "tabs/ExtensionBrowserTabs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::awaitTask;
using brenlux::test::waitUntil;

namespace {

const QString kChromium = QStringLiteral("chromium");

struct Page {
    QByteArray path;
    QString title;
};
const QList<Page> kPages {{"/alpha", "Alpha page"}, {"/beta", "Beta page"}, {"/gamma", "Gamma page"}};
// A page that makes its own address 1.2 MB long once it has loaded.
const Page kLongPage {"/long", "Long page"};
constexpr int kLongQuery = 1200 * 1000;

QByteArray logTail(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().right(4000) : QByteArray();
}

QStringList titlesOf(const BrowserReadResult& result)
{
    QStringList titles;
    for (const BrowserTab& tab : result.tabs) {
        titles << tab.title;
    }
    return titles;
}

class ChromiumExtension : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = QStandardPaths::findExecutable(kChromium);
        if (program.isEmpty()) {
            GTEST_SKIP() << "chromium is not installed (scripts/setup installs it): the extension was not run in a "
                            "real browser";
        }
        http.setHandler([](const test::LoopbackHttpServer::Request& request) {
            for (const Page& page : kPages + QList<Page> {kLongPage}) {
                if (request.path() == page.path) {
                    test::LoopbackHttpServer::Response response;
                    response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
                    response.body = "<!doctype html><title>" + page.title.toUtf8() + "</title><p>" + page.path;
                    if (page.path == kLongPage.path) {
                        response.body += "<script>history.replaceState(null, '', location.pathname + '?' + 'q'.repeat("
                            + QByteArray::number(kLongQuery) + "));</script>";
                    }
                    return response;
                }
            }
            return test::LoopbackHttpServer::Response {404, {}, {}};
        });
        ASSERT_TRUE(home.isValid());
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        m_homeSet = true;
        ASSERT_TRUE(server.listen());
    }
    void TearDown() override
    {
        browser.reset();
        if (m_homeSet) {
            qputenv("HOME", m_oldHome);
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        }
    }

    QStringList urls(const QList<Page>& pages = kPages) const
    {
        QStringList list;
        for (const Page& page : pages) {
            list << http.url(QString::fromLatin1(page.path)).toString();
        }
        return list;
    }

    // Registers the host, starts the browser on `pages` and waits for its extension to connect.
    std::optional<ProcessIdentity> startBrowser(const QList<Page>& pages)
    {
        EXPECT_EQ(access.ask(kChromium), AutomationConsent::notRunning);
        const QString log = home.path() + QStringLiteral("/browser.log");
        browser = std::make_unique<test::ChromiumProcess>(program, QStringLiteral(BRENLUX_BROWSER_EXTENSION_DIR), log,
                                                          urls(pages));
        if (!browser->started()) {
            ADD_FAILURE() << "the browser did not start";
            return std::nullopt;
        }
        if (!waitUntil([&] { return access.consent(kChromium) == AutomationConsent::allowed; }, 90000)) {
            ADD_FAILURE() << "the extension's host never connected; the end of the browser's log:\n"
                          << logTail(log).constData();
            return std::nullopt;
        }
        return browserIdentity();
    }

    std::optional<ProcessIdentity> browserIdentity() const
    {
        return browser ? ProcessInfo::identity(browser->pid()) : std::nullopt;
    }

    QString program;
    test::LoopbackHttpServer http;
    QTemporaryDir home;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    bool m_homeSet = false;
    LocalExtensionServer server; // in the test's private runtime folder
    std::unique_ptr<test::ChromiumProcess> browser;
    ExtensionBrowserTabs tabs {
        server,
        [this](qint32 hostPID) {
            const std::optional<ProcessIdentity> own = browserIdentity();
            return ExtensionBrowserTabs::ownerByAncestry(hostPID, [own](const ProcessIdentity& identity) {
                return own == identity ? std::optional(kChromium) : std::nullopt;
            });
        },
        [this](const QString& bundle, std::optional<ProcessIdentity> instance) {
            return bundle == kChromium && browser && browser->isRunning()
                && (!instance || instance == browserIdentity());
        },
        QtScheduler::shared()};
    BrowserExtensionAccess access {std::shared_ptr<AutomationConsentChecking>(std::shared_ptr<void>(), &tabs),
                                   QStringLiteral(BRENLUX_MANIFEST_DIR)};
};

TEST_F(ChromiumExtension, ListsSelectsAndReadsTheFrontTabOfARealBrowser)
{
    // Access is granted before the browser runs: the host is registered in its per-user folder.
    EXPECT_EQ(access.ask(kChromium), AutomationConsent::notRunning);
    ASSERT_TRUE(QFileInfo::exists(home.path() + "/.config/chromium/NativeMessagingHosts/com.dorvalmenkite.brenlux.json"));

    const QString log = home.path() + QStringLiteral("/browser.log");
    browser = std::make_unique<test::ChromiumProcess>(program, QStringLiteral(BRENLUX_BROWSER_EXTENSION_DIR), log, urls());
    ASSERT_TRUE(browser->started());
    const std::optional<ProcessIdentity> instance = browserIdentity();
    ASSERT_TRUE(instance);
    EXPECT_EQ(access.consent("chromium"), AutomationConsent::notAsked);

    // The browser starts the host, which connects and is taken for the browser's own.
    ASSERT_TRUE(waitUntil([&] { return access.consent(kChromium) == AutomationConsent::allowed; }, 90000))
        << "the extension's host never connected; the end of the browser's log:\n" << logTail(log).constData();

    // The pages load one by one: read again until each tab has its page's title.
    const QStringList expectedTitles {"Alpha page", "Beta page", "Gamma page"};
    BrowserReadResult listed;
    EXPECT_TRUE(waitUntil(
        [&] {
            listed = awaitTask(tabs.read(kChromium, instance)).value_or(BrowserReadResult {});
            return titlesOf(listed) == expectedTitles;
        },
        30000))
        << qPrintable(titlesOf(listed).join(", "));
    ASSERT_EQ(listed.kind, BrowserReadResult::Kind::tabs);
    ASSERT_EQ(listed.tabs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(listed.tabs[i], (BrowserTab {kChromium, 1, i + 1, expectedTitles[i], urls()[i], 0}));
    }

    // Tab 2 to the front: the extension says so, and so does the browser's window on the display.
    EXPECT_EQ(awaitTask(tabs.select(listed.tabs[1], instance)), std::optional(true));
    EXPECT_EQ(awaitTask(tabs.frontTab(kChromium)), std::optional(std::optional(FrontTab {"Beta page", urls()[1]})));
    test::X11Probe probe(test::x11Session().display());
    EXPECT_TRUE(waitUntil([&] { return probe.windowTitle(probe.activeWindow()).startsWith("Beta page"); }, 10000))
        << qPrintable(probe.windowTitle(probe.activeWindow()));

    // A tab that no longer shows the page that was listed, and a tab that is gone, are not selected.
    BrowserTab moved = listed.tabs[2];
    moved.url = http.url(QStringLiteral("/elsewhere")).toString();
    BrowserTab gone = listed.tabs[2];
    gone.index = 9;
    EXPECT_EQ(awaitTask(tabs.select(moved, instance)), std::optional(false));
    EXPECT_EQ(awaitTask(tabs.select(gone, instance)), std::optional(false));
    EXPECT_EQ(awaitTask(tabs.frontTab(kChromium)), std::optional(std::optional(FrontTab {"Beta page", urls()[1]})));

    // The browser quits: its connection goes, and a read sends nothing.
    browser->stop();
    EXPECT_TRUE(waitUntil([&] { return access.consent(kChromium) == AutomationConsent::notRunning; }, 15000));
    EXPECT_EQ(awaitTask(tabs.read(kChromium, instance)), std::optional(BrowserReadResult::failure(-600)));
}

// A page whose address is longer than a message may be leaves the other tabs listed: the
// extension sends its address cut short, and the tab can still be chosen.
TEST_F(ChromiumExtension, APageWithAnOverlongAddressHidesNoTabs)
{
    const QList<Page> pages {kPages[0], kLongPage, kPages[1]};
    const std::optional<ProcessIdentity> instance = startBrowser(pages);
    ASSERT_TRUE(instance);

    const QStringList expectedTitles {"Alpha page", "Long page", "Beta page"};
    const QString longURL = urls(pages)[1] + "?" + QString(kLongQuery, 'q');
    BrowserReadResult listed;
    const bool allListed = waitUntil(
        [&] {
            listed = awaitTask(tabs.read(kChromium, instance)).value_or(BrowserReadResult {});
            return titlesOf(listed) == expectedTitles && listed.tabs[1].url.size() > urls(pages)[1].size() + 1;
        },
        30000);
    ASSERT_TRUE(allListed) << "kind " << int(listed.kind) << ", code " << listed.code << ": "
                           << qPrintable(titlesOf(listed).join(", "));
    EXPECT_EQ(listed.tabs[0].url, urls(pages)[0]);
    EXPECT_EQ(listed.tabs[2].url, urls(pages)[2]);
    const QString cut = listed.tabs[1].url;
    EXPECT_LT(cut.size(), 64 * 1024);
    EXPECT_TRUE(longURL.startsWith(cut)) << qPrintable(cut.left(200));

    // The connection stayed: the cut address picks the long page's tab. The browser may take
    // longer than the request's time to answer while it lays out the long address, so the
    // front tab tells.
    awaitTask(tabs.select(listed.tabs[1], instance));
    std::optional<FrontTab> front;
    EXPECT_TRUE(waitUntil(
        [&] {
            front = awaitTask(tabs.frontTab(kChromium)).value_or(std::nullopt);
            return front && front->title == "Long page";
        },
        60000))
        << "the end of the browser's log:\n" << logTail(home.path() + QStringLiteral("/browser.log")).constData();
    EXPECT_EQ(front.value_or(FrontTab {}).url, cut);
    const BrowserReadResult again = awaitTask(tabs.read(kChromium, instance)).value_or(BrowserReadResult {});
    EXPECT_EQ(titlesOf(again), expectedTitles);
}

} // namespace
