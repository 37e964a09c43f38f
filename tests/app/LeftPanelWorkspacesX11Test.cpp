// The real brenlux over a private home whose stores hold eight workspaces (each of one app, a
// desktop entry that starts an X client with its own title) and recent visits of today and
// yesterday: the keyboard selection shows on workspace cards and Return opens that one, "Open
// Workspace" starts its app, a day's menu clears that day in the store, and several processes
// of one desktop entry read as their windows' titles. Screenshots go to <build>/screenshots/.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"
#include "platform/x11/X11TestClients.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 20000;

// The workspaces, in their order; each holds the one app of the same name.
const char* const kWorkspaces[] = {"Alder", "Birch", "Cedar", "Dogwood", "Elm", "Fir", "Grove North", "Grove South"};

QString appID(const QString& name)
{
    return QStringLiteral("org.brenlux.ws-") + QString(name).replace(QLatin1Char(' '), QLatin1Char('-')).toLower();
}

QString windowTitle(const QString& name)
{
    return name + QStringLiteral(" window");
}

class LeftPanelWorkspacesX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(m_environment);
        QList<SavedWorkspaceRecord> workspaces;
        int index = 0;
        for (const char* workspace : kWorkspaces) {
            const QString name = QString::fromLatin1(workspace);
            writeEntry(appID(name), name, index++);
            workspaces.append({QUuid::createUuid().toString(QUuid::WithoutBraces), name, {{appID(name), name}}, {}});
        }
        writeEntry(QStringLiteral("org.brenlux.grove-tools"), QStringLiteral("Grove Tools"), index++);
        writeEntry(QStringLiteral("org.brenlux.xterm"), QStringLiteral("XTerm"), index++, QStringLiteral("XTerm"));
        WorkspacesStore store(StoreLocation::file(storeFile(WorkspacesStore::fileName)));
        ASSERT_TRUE(store.save(workspaces));
    }

    void TearDown() override
    {
        if (m_app.state() != QProcess::NotRunning) {
            test::stopBrenlux(m_app, m_errors, HasFailure());
        }
        // The apps the workspaces started are the app's children no more: their windows go.
        for (const char* workspace : kWorkspaces) {
            if (const std::uint32_t window = m_probe.findClient(windowTitle(QString::fromLatin1(workspace)))) {
                xdotool({"windowkill", QString::number(window)});
            }
        }
        test::waitUntil(
            [&] {
                return std::none_of(std::begin(kWorkspaces), std::end(kWorkspaces),
                                    [&](const char* name) { return hasWindow(QString::fromLatin1(name)); });
            },
            kWaitMs);
    }

    QString storeFile(const char* name) const
    {
        const QString folder = m_home.path() + QStringLiteral("/data/Brenlux");
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + QString::fromLatin1(name);
    }

    // A desktop entry whose program is an X client with the app's own window title and class;
    // its icon is a warm colour, so that the blue of the footer's primary button stands alone.
    void writeEntry(const QString& id, const QString& name, int index, const QString& wmClass = {})
    {
        const QString data = m_home.path() + QStringLiteral("/data");
        const QString icon = m_home.path() + QStringLiteral("/art/") + id + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(icon).absolutePath());
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv((index * 13) % 120, 200, 220));
        ASSERT_TRUE(image.save(icon));
        const QString windowClass = wmClass.isEmpty() ? id : wmClass;
        QDir().mkpath(data + QStringLiteral("/applications"));
        QFile file(data + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" --title \"%3\" --class %4,%4\n"
                                  "Icon=%5\nStartupWMClass=%4\n")
                       .arg(name, QStringLiteral(BRENLUX_X11_TEST_CLIENT), windowTitle(name), windowClass, icon)
                       .toUtf8());
    }

    void writeDefaults(const QByteArray& json)
    {
        const QString folder = m_home.path() + QStringLiteral("/config/brenlux");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile defaults(folder + QStringLiteral("/defaults.json"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write(json);
    }

    void start()
    {
        ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
            << m_errors.constData();
    }
    void openPanel() { ASSERT_TRUE(m_panel.open(kWaitMs, 1200)); }
    QImage screenshot(const QString& name, bool wholeScreen = false)
    {
        return m_panel.capture(test::screenshotPath(name), wholeScreen);
    }
    bool hasWindow(const QString& name) const { return m_probe.findClient(windowTitle(name)) != 0; }

    // Clicks the footer's "Open Workspace", the one blue button in the lower part of the panel.
    void clickOpenWorkspace()
    {
        const QImage image = m_panel.capture(m_home.path() + QStringLiteral("/capture.png"));
        ASSERT_FALSE(image.isNull());
        QRect found;
        for (int y = image.height() / 2; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.hsvSaturation() > 120 && colour.value() > 120 && colour.hsvHue() >= 190 && colour.hsvHue() <= 240) {
                    found |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_GT(found.width(), 40) << "the Open Workspace button is drawn";
        const QPoint at = found.center() + m_panel.frame().value_or(QRect()).topLeft();
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        pause(200);
        xdotool({"click", "1"});
    }

    // After `name`'s window came, no other workspace's app started.
    void expectOnlyWindowOf(const QString& name)
    {
        ASSERT_TRUE(test::waitUntil([&] { return hasWindow(name); }, kWaitMs)) << qPrintable(name);
        pause(1500);
        for (const char* workspace : kWorkspaces) {
            const QString other = QString::fromLatin1(workspace);
            EXPECT_EQ(hasWindow(other), other == name || m_started.contains(other)) << qPrintable(other);
        }
        m_started << name;
    }

    QTemporaryDir m_home;
    test::DesktopSchemePortal m_scheme {true};
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_app;
    QByteArray m_errors;
    QStringList m_started;
};

// Down onto the second workspace card under the search results shows its plate; Return opens
// that workspace's details, whose "Open Workspace" starts its app and no other.
TEST_F(LeftPanelWorkspacesX11, AWorkspaceCardUnderTheResultsIsSelectedAndOpened)
{
    m_clients.spawn({"--title", windowTitle(QStringLiteral("Grove Tools")), "--class",
                     "org.brenlux.grove-tools,org.brenlux.grove-tools"});
    ASSERT_TRUE(test::waitUntil([&] { return hasWindow(QStringLiteral("Grove Tools")); }, kWaitMs));
    start();
    openPanel();
    xdotool({"type", "--delay", "80", "grove"});
    pause(1000);
    // The running app's row, then the cards of "Grove North" and "Grove South".
    xdotool({"key", "Down", "Down", "Down"});
    pause(800);
    screenshot(QStringLiteral("left-panel-workspace-selected-results"));
    xdotool({"key", "Return"});
    pause(1200);
    screenshot(QStringLiteral("left-panel-workspace-details"));
    clickOpenWorkspace();
    expectOnlyWindowOf(QStringLiteral("Grove South"));
}

// In the workspaces section Down walks the cards, the list scrolls the sixth into view, and
// Return opens exactly that one.
TEST_F(LeftPanelWorkspacesX11, AWorkspaceRowIsSelectedScrolledIntoViewAndOpened)
{
    writeDefaults(R"({"defaultSection": "workspaces"})");
    start();
    openPanel();
    for (int i = 0; i < 6; ++i) {
        xdotool({"key", "Down"});
        pause(250);
    }
    pause(800);
    screenshot(QStringLiteral("left-panel-workspace-selected-list"));
    xdotool({"key", "Return"});
    pause(1200);
    clickOpenWorkspace();
    expectOnlyWindowOf(QStringLiteral("Fir"));
}

// "Clear Today" from the Today heading's menu empties that day in the store once its undo time
// has passed; yesterday's visit stays.
TEST_F(LeftPanelWorkspacesX11, ClearTodayFromTheDaysMenuEmptiesThatDayInTheStore)
{
    const QDateTime now = QDateTime::currentDateTime();
    {
        RecentsStore recents(StoreLocation::file(storeFile(RecentsStore::fileName)));
        ASSERT_TRUE(recents.save({
            {QUuid::createUuid().toString(QUuid::WithoutBraces), appID("Alder"), "Alder", now.addSecs(-60)},
            {QUuid::createUuid().toString(QUuid::WithoutBraces), appID("Birch"), "Birch", now.addSecs(-120)},
            {QUuid::createUuid().toString(QUuid::WithoutBraces), appID("Cedar"), "Cedar",
             QDateTime(now.date().addDays(-1), QTime(12, 0))},
        }));
    }
    writeDefaults(R"({"defaultSection": "recents"})");
    start();
    openPanel();
    // Past the four chips to the Today heading's menu button.
    for (int i = 0; i < 5; ++i) {
        xdotool({"key", "Tab"});
        pause(150);
    }
    xdotool({"key", "space"});
    std::optional<QRect> menu;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            menu = test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux item menu"));
            return menu.has_value();
        },
        kWaitMs));
    pause(400);
    screenshot(QStringLiteral("left-panel-recents-day-menu"), true);
    xdotool({"key", "Down", "Return"});

    const auto bundles = [&] {
        RecentsStore recents(StoreLocation::file(storeFile(RecentsStore::fileName)));
        QStringList ids;
        for (const RecentVisitRecord& visit : recents.loadAll()) {
            ids << visit.bundleIdentifier;
        }
        return ids;
    };
    EXPECT_TRUE(test::waitUntil([&] { return bundles() == QStringList {appID("Cedar")}; }, kWaitMs))
        << qPrintable(bundles().join(QStringLiteral(", ")));
}

// Three processes of one desktop entry read as their windows' titles, and part of a title finds
// its row: Return brings that window to the front.
TEST_F(LeftPanelWorkspacesX11, RowsOfOneAppReadAsTheirWindowsTitlesAndSearchFindsThem)
{
    const QStringList titles {"make -j3 in ~/src", "journalctl --follow", "vim notes.txt"};
    for (const QString& title : titles) {
        m_clients.spawn({"--title", title, "--class", "xterm,XTerm"});
    }
    for (const QString& title : titles) {
        ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(title) != 0; }, kWaitMs)) << qPrintable(title);
    }
    start();
    openPanel();
    screenshot(QStringLiteral("left-panel-shared-names"));
    xdotool({"type", "--delay", "80", "journal"});
    pause(1000);
    screenshot(QStringLiteral("left-panel-shared-names-search"));
    xdotool({"key", "Down"});
    pause(300);
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return m_probe.activeWindow() == m_probe.findClient(titles[1]); }, kWaitMs));
}

} // namespace
