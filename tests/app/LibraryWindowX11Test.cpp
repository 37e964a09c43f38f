// The real brenlux on the test's X display over fixture stores (40 recents over three days of
// apps with icons, three pins, three workspaces, a year of activity): "Library…" in the tray menu maps a window
// titled Library; on Recents, Escape and a sidebar click close the Clear Recents dialog; a
// removal from a row's menu shows the undo toast; a dragged pin's order is written to the pins
// store and kept across a restart; a Widgets change reaches the user defaults and the right
// panel; removing an item while editing a workspace asks in a sheet on the window; Search in the
// toolbar takes a click and opens the left panel. With the
// desktop light and dark, the window is drawn dark. Screenshots of the window go to
// <build>/screenshots/library-*-light/-dark.png.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "persistence/ActivityStore.h"
#include "persistence/BrenluxStore.h"
#include "persistence/RecentsStore.h"
#include "persistence/WorkspacesStore.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;
const char* const kNames[] = {"Atlas", "Beacon", "Cobalt", "Delta", "Ember", "Fjord", "Garnet", "Harbor"};
// One recent per app: 40 apps for 40 recents.
constexpr int kAppCount = 40;

QString appID(int index)
{
    return QStringLiteral("org.brenlux.library%1").arg(index + 1);
}

QString appName(int index)
{
    const QString name = QString::fromLatin1(kNames[index % int(std::size(kNames))]);
    return index < int(std::size(kNames)) ? name : name + QStringLiteral(" %1").arg(index / int(std::size(kNames)) + 1);
}

class LibraryWindowX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
        // The desktop prefers dark or light; the window is drawn dark either way.
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(m_environment);
        writeFixtures();

        m_tray.setProcessEnvironment(m_environment);
        m_tray.setProgram(QStringLiteral("trayer"));
        m_tray.setArguments({"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                             "--heighttype", "pixel", "--height", "28"});
        m_tray.start();
        ASSERT_TRUE(m_tray.waitForStarted(5000));
        ASSERT_TRUE(test::waitUntil([&] { return test::selectionOwner(m_probe, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000));
        ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
            << m_errors.constData();
        ASSERT_TRUE(test::waitUntil([&] { return test::trayHoldsIconOf(m_probe, m_tray.processId(), m_app.processId()); },
                                    kWaitMs));
        pause(300);
    }

    void TearDown() override
    {
        test::stopBrenlux(m_app, m_errors, HasFailure());
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.kill();
            m_tray.waitForFinished(3000);
        }
        test::x11Session().restartWindowManager(QString());
    }

    // Desktop entries with painted icons and the three stores the library loads.
    void writeFixtures()
    {
        const QString data = m_home.path() + QStringLiteral("/data");
        QDir().mkpath(data + QStringLiteral("/applications"));
        QDir().mkpath(data + QStringLiteral("/Brenlux"));
        for (int i = 0; i < kAppCount; ++i) {
            const QString icon = m_home.path() + QStringLiteral("/art/app%1.png").arg(i + 1);
            QDir().mkpath(QFileInfo(icon).absolutePath());
            QImage image(48, 48, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv((i * 47) % 360, 170, 220));
            ASSERT_TRUE(image.save(icon));
            QFile file(data + QStringLiteral("/applications/%1.desktop").arg(appID(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\n")
                           .arg(appName(i), icon)
                           .toUtf8());
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString folder = data + QStringLiteral("/Brenlux/");
        {
            BrenluxStore pins(StoreLocation::file(folder + QLatin1String(BrenluxStore::fileName)));
            QList<PinnedAppRecord> records;
            for (int i = 0; i < 3; ++i) {
                records.append({appID(i), appName(i), now.addSecs(-3600 * (i + 1))});
            }
            ASSERT_TRUE(pins.save(records));
        }
        {
            WorkspacesStore workspaces(StoreLocation::file(folder + QLatin1String(WorkspacesStore::fileName)));
            QList<SavedWorkspaceRecord> records;
            const char* const names[] = {"Writing", "Research", "Design"};
            for (int w = 0; w < 3; ++w) {
                SavedWorkspaceRecord record {QStringLiteral("created.workspace.%1").arg(w + 1),
                                             QString::fromLatin1(names[w]), {}, now.addDays(-w)};
                for (int i = 0; i < 2 + 3 * w; ++i) {
                    record.apps.append({appID(i), appName(i)});
                }
                records.append(record);
            }
            ASSERT_TRUE(workspaces.save(records));
        }
        {
            RecentsStore recents(StoreLocation::file(folder + QLatin1String(RecentsStore::fileName)));
            QList<RecentVisitRecord> records;
            // 40 visits: today, yesterday and three days ago, a few minutes apart.
            const QDateTime localNow = QDateTime::currentDateTime();
            for (int i = 0; i < 40; ++i) {
                const int day = i < 14 ? 0 : i < 27 ? 1 : 3;
                QDateTime at = localNow.addDays(-day);
                at = day == 0 ? localNow.addSecs(-60 * (i + 1)) : QDateTime(at.date(), QTime(15, 0)).addSecs(-300 * i);
                records.append({QStringLiteral("visit-%1").arg(i), appID(i), appName(i), at.toUTC()});
            }
            ASSERT_TRUE(recents.save(records));
        }
        {
            // A year of days, a few idle ones among them: one to four apps a day for 20 minutes
            // to nearly four hours each (the window shows the last six months until asked for more).
            ActivityStore activity(StoreLocation::file(folder + QLatin1String(ActivityStore::fileName)));
            ActivityDays days;
            const QDate today = QDate::currentDate();
            for (int back = 0; back < 366; ++back) {
                if (back % 7 == 3 || back % 11 == 5) {
                    continue;
                }
                QMap<QString, AppDayUsage> apps;
                for (int a = 0; a <= back % 4; ++a) {
                    const int i = (back + 5 * a) % kAppCount;
                    apps.insert(appID(i), {appName(i), 60.0 * (20 + (back * 37 + a * 53) % 200)});
                }
                days.insert(activityDayKey(today.addDays(-back)), apps);
            }
            ASSERT_TRUE(activity.save(days));
        }
    }

    // Ends the app as the session would (SIGTERM) and starts it again over the same home.
    void restartApp()
    {
        ::kill(static_cast<pid_t>(m_app.processId()), SIGTERM);
        ASSERT_TRUE(m_app.waitForFinished(kWaitMs));
        m_errors.clear();
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
            << m_errors.constData();
        ASSERT_TRUE(test::waitUntil([&] { return test::trayHoldsIconOf(m_probe, m_tray.processId(), m_app.processId()); },
                                    kWaitMs));
        pause(300);
    }

    // The right panel as drawn now: opened with its hot key (again when a busy machine has not
    // taken the key yet), pictured, closed again.
    QImage rightPanel(const QString& name)
    {
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            xdotool({"key", "alt+shift+space"});
            shown = test::waitUntil([&] { return m_right.isShown(); }, kWaitMs / 3);
        }
        if (!shown) {
            return {};
        }
        pause(1200);
        const QImage image = m_right.capture(test::screenshotPath(name, GetParam()));
        for (const char* key : {"alt+shift+space", "Escape"}) {
            if (m_right.isShown()) {
                xdotool({"key", key});
                test::waitUntil([&] { return !m_right.isShown(); }, kWaitMs / 3);
            }
        }
        return image;
    }

    // Chooses "Library…", the fourth item of the tray menu.
    void openLibraryFromTray()
    {
        const auto icon = test::trayIconCenter(m_probe, m_tray.processId(), m_app.processId());
        ASSERT_TRUE(icon.has_value());
        xdotool({"mousemove", QString::number(icon->x()), QString::number(icon->y()), "click", "1"});
        pause(600);
        xdotool({"key", "Down", "Down", "Down", "Down", "Return"});
    }

    QRect frame() const
    {
        const std::uint32_t window = m_probe.findClient(QStringLiteral("Library"));
        return window != 0 ? m_probe.rootGeometry(window) : QRect();
    }

    // The window as drawn on the screen, saved as <build>/screenshots/library-<name>.png.
    QImage shot(const QString& name)
    {
        pause(400);
        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/library-") + name
                             + (GetParam() ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        const QRect area = frame();
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", "-crop",
                           QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                           path});
        return QImage(path);
    }

    // Clicks a point of the window (window coordinates).
    void click(QPoint at, const char* button = "1")
    {
        const QPoint root = frame().topLeft() + at;
        xdotool({"mousemove", QString::number(root.x()), QString::number(root.y()), "click", button});
        pause(300);
    }

    // Inside the first pin's text on the Pinned page, and its pin button (window coordinates).
    static constexpr QPoint kFirstPinnedRow {400, 134};
    static constexpr QPoint kFirstPinButton {272, 134};
    // The first workspace card's "Edit" pill once expanded, and then its first app's remove button.
    static constexpr QPoint kEditPill {605, 146};
    static constexpr QPoint kFirstRemoveButton {790, 231};
    // The second workspace card's More button while the first one is being edited.
    static constexpr QPoint kSecondWorkspaceMore {793, 422};
    // The first handle of the Widgets page's order view.
    static constexpr QPoint kFirstWidgetHandle {268, 114};

    // The Activity page (window coordinates): the time pill at the top right, the heatmap, a day
    // in it, and where the day panel comes below it.
    static constexpr QPoint kTimePill {790, 87};
    static constexpr QRect kHeatmapArea {260, 215, 560, 160};
    static constexpr QPoint kHeatmapDay {696, 258};
    static constexpr QRect kDayPanelArea {260, 336, 168, 100};

    // The sidebar row of page `index` (0 to 5).
    static QPoint sidebarRow(int index) { return {120, 52 + 12 + index * 36}; }

    // How many pixels of a rectangle differ between two pictures.
    static int differences(const QImage& a, const QImage& b, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (a.valid(x, y) && b.valid(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
                    ++count;
                }
            }
        }
        return count;
    }

    // Scrolls the page to its end and answers where "Clear Data" stands then.
    QPoint scrollRecentsToTheEnd()
    {
        const QRect area = frame();
        const QPoint middle = area.topLeft() + QPoint(500, area.height() / 2);
        xdotool({"mousemove", QString::number(middle.x()), QString::number(middle.y())});
        for (int i = 0; i < 4; ++i) {
            xdotool({"click", "--repeat", "20", "--delay", "5", "5"});
        }
        pause(800);
        // The button's row ends 20 above the window's bottom edge.
        return {240 + 20 + 30, area.height() - 20 - 14};
    }

    QTemporaryDir m_home;
    test::DesktopSchemePortal m_scheme {GetParam()};
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_left {m_probe};
    test::PanelWindow m_right {m_probe, QStringLiteral("Brenlux right panel"), QStringLiteral("alt+shift+space")};
    QProcess m_tray;
    QProcess m_app;
    QByteArray m_errors;
};

TEST_P(LibraryWindowX11, LibraryFromTheTrayMenuAndTheClearRecentsDialog)
{
    openLibraryFromTray();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::uint32_t found = m_probe.findClient(QStringLiteral("Library"));
            return found != 0 && m_probe.isViewable(found);
        },
        kWaitMs))
        << m_errors.constData();
    const std::uint32_t window = m_probe.findClient(QStringLiteral("Library"));
    ASSERT_TRUE(test::waitUntil([&] { return frame().width() > 0; }, kWaitMs));
    EXPECT_EQ(m_probe.windowTitle(window), "Library");
    EXPECT_EQ(frame().size(), QSize(840, 795));
    const QImage overview = shot(QStringLiteral("overview-840x795"));
    ASSERT_FALSE(overview.isNull());
    // Drawn dark: the sidebar and the page area.
    EXPECT_LT(overview.pixelColor(120, 700).lightness(), 80);
    EXPECT_LT(overview.pixelColor(830, 60).lightness(), 80);

    // Recents, scrolled to "Clear Data".
    click(sidebarRow(3));
    pause(500);
    shot(QStringLiteral("recents"));
    const QPoint clearData = scrollRecentsToTheEnd();
    const QImage closed = shot(QStringLiteral("recents-end"));
    const QRect dialogArea(240, clearData.y() - 200, 260, 200);

    click(clearData);
    const QImage open = shot(QStringLiteral("recents-clear-dialog"));
    EXPECT_GT(differences(closed, open, dialogArea), 2000) << "the dialog is drawn over the list";
    xdotool({"key", "Escape"});
    EXPECT_LT(differences(closed, shot(QStringLiteral("recents-after-escape")), dialogArea), 50) << "Escape closes it";

    click(clearData);
    EXPECT_GT(differences(closed, shot(QStringLiteral("recents-clear-dialog-again")), dialogArea), 2000);
    // A click on the sidebar's Recents row closes it and keeps the page.
    click(sidebarRow(3));
    EXPECT_LT(differences(closed, shot(QStringLiteral("recents-after-sidebar-click")), dialogArea), 50)
        << "a click elsewhere closes it";

    // A right click on a row opens its menu; its last entry removes the entry, and the undo toast
    // comes up at the bottom of the page area.
    click(QPoint(400, 300), "3");
    pause(300);
    xdotool({"key", "Up", "Return"});
    pause(600);
    const QImage toast = shot(QStringLiteral("recents-undo-toast"));
    const QRect toastArea(240 + (600 - 323) / 2 - 3, 795 - 21 - 60, 323, 50);
    EXPECT_GT(differences(closed, toast, toastArea), 1000) << "the undo toast";

    // The smallest window.
    xdotool({"windowsize", QString::number(window), "700", "420"});
    click(sidebarRow(0));
    ASSERT_TRUE(test::waitUntil([&] { return frame().size() == QSize(700, 420); }, 5000));
    shot(QStringLiteral("overview-700x420"));
}

// The Pinned page: a pending unpin with its toast; dragging the first pin below the last writes
// the new order to the pins store, which the next run of the app starts from; Escape in the
// middle of a drag puts the row back and changes nothing.
TEST_P(LibraryWindowX11, DraggingAPinReordersThePinsStoreKeptAcrossARestart)
{
    const QString storePath = m_home.path() + QStringLiteral("/data/Brenlux/") + QLatin1String(BrenluxStore::fileName);
    const auto order = [&] {
        QStringList ids;
        for (const PinnedAppRecord& record : BrenluxStore(StoreLocation::file(storePath)).loadAll()) {
            ids.append(record.bundleIdentifier);
        }
        return ids;
    };
    const QStringList before = order();
    ASSERT_EQ(before, (QStringList {appID(0), appID(1), appID(2)}));
    const auto showPinned = [&] {
        openLibraryFromTray();
        ASSERT_TRUE(test::waitUntil([&] { return frame().width() > 0; }, kWaitMs)) << m_errors.constData();
        click(sidebarRow(2));
        pause(500);
    };
    showPinned();
    shot(QStringLiteral("pinned"));

    // The pin button of the first row: a pending unpin, its outline pin and the undo toast; a
    // second press pins it again before the deadline.
    click(kFirstPinButton);
    pause(500);
    shot(QStringLiteral("pinned-pending-unpin"));
    click(kFirstPinButton);
    pause(500);

    // The first row's text area, then far below the last row.
    const auto press = [&] {
        const QPoint start = frame().topLeft() + kFirstPinnedRow;
        xdotool({"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1"});
        for (int dy = 2; dy <= 140; dy += 6) {
            xdotool({"mousemove", QString::number(start.x()), QString::number(start.y() + dy)});
        }
        pause(300);
    };
    press();
    shot(QStringLiteral("pinned-drag"));
    xdotool({"key", "Escape"});
    pause(400);
    xdotool({"mouseup", "1"});
    pause(600);
    EXPECT_EQ(order(), before) << "Escape mid-drag changes nothing";

    press();
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(test::waitUntil([&] { return order() == QStringList {appID(1), appID(2), appID(0)}; }, kWaitMs))
        << order().join(QLatin1Char(' ')).toStdString();
    shot(QStringLiteral("pinned-after-drag"));

    // The next run shows the pins in that order: its first row is Beacon's, which the same drag
    // now puts last.
    restartApp();
    EXPECT_EQ(order(), (QStringList {appID(1), appID(2), appID(0)})) << "the start keeps the stored order";
    showPinned();
    shot(QStringLiteral("pinned-after-restart"));
    press();
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return order() == QStringList {appID(2), appID(0), appID(1)}; }, kWaitMs))
        << order().join(QLatin1Char(' ')).toStdString();
}

// Widgets: "Remove" on the first active widget (AI Usage) lands in the user defaults, and the
// right panel no longer starts with its card; both views of the page. Workspaces: collapsed,
// expanded, then edited, where removing an app asks in a sheet on the library window.
TEST_P(LibraryWindowX11, WidgetsReachTheRightPanelAndAWorkspaceIsEdited)
{
    const QImage panelBefore = rightPanel(QStringLiteral("library-right-panel-before"));
    ASSERT_FALSE(panelBefore.isNull());
    openLibraryFromTray();
    ASSERT_TRUE(test::waitUntil([&] { return frame().width() > 0; }, kWaitMs)) << m_errors.constData();
    click(sidebarRow(5));
    pause(500);
    shot(QStringLiteral("widgets"));
    click(QPoint(376, 190));
    const auto savedWidgets = [&] {
        QFile file(m_home.path() + QStringLiteral("/config/brenlux/defaults.json"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QString text = savedWidgets();
            const auto at = text.indexOf(QStringLiteral("\"shown\""));
            return at >= 0 && text.contains(QStringLiteral("\"calendar\""))
                   && !text.mid(at, text.indexOf(QLatin1Char(']'), at) - at).contains(QStringLiteral("aiUsage"));
        },
        kWaitMs))
        << savedWidgets().toStdString();
    shot(QStringLiteral("widgets-after-remove"));
    const QImage panelAfter = rightPanel(QStringLiteral("library-right-panel-after-remove"));
    ASSERT_FALSE(panelAfter.isNull());
    // The AI Usage set-up card (100 tall, the first section) is gone: the panel, centred on the
    // screen, is shorter by it and the heatmap comes first.
    const auto drawnRows = [](const QImage& image) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(160, y).lightness() > 12) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return std::pair {top, bottom - top};
    };
    const auto [topBefore, heightBefore] = drawnRows(panelBefore);
    const auto [topAfter, heightAfter] = drawnRows(panelAfter);
    EXPECT_GT(heightBefore - heightAfter, 90) << heightBefore << " then " << heightAfter;
    EXPECT_GT(topAfter - topBefore, 40);

    click(sidebarRow(5));
    click(QPoint(765, 86));
    shot(QStringLiteral("widgets-order"));

    // Activity's handle dragged below Music: the order lands in the user defaults (the hidden
    // AI Usage keeps its place) and the right panel starts with the Calendar card.
    const QPoint grip = frame().topLeft() + kFirstWidgetHandle;
    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
    for (int dy = 4; dy <= 70; dy += 6) {
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y() + dy)});
    }
    pause(300);
    xdotool({"mouseup", "1"});
    const auto savedOrder = [&] {
        const QString text = savedWidgets();
        const auto at = text.indexOf(QStringLiteral("\"order\""));
        const auto open = text.indexOf(QLatin1Char('['), at);
        return at < 0 ? QString() : text.mid(open, text.indexOf(QLatin1Char(']'), open) - open).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    EXPECT_TRUE(test::waitUntil(
        [&] { return savedOrder() == QStringLiteral("[\"aiUsage\",\"calendar\",\"music\",\"activity\""); }, kWaitMs))
        << savedOrder().toStdString();
    shot(QStringLiteral("widgets-order-moved"));
    const QImage panelReordered = rightPanel(QStringLiteral("library-right-panel-after-reorder"));
    ASSERT_FALSE(panelReordered.isNull());
    EXPECT_EQ(drawnRows(panelReordered).second, heightAfter) << "the same widgets";
    EXPECT_GT(differences(panelAfter, panelReordered, QRect(16, topAfter + 40, 285, 120)), 3000)
        << "another section comes first";
    click(sidebarRow(5));

    // Workspaces, collapsed, then the first one expanded, then edited.
    click(sidebarRow(1));
    pause(500);
    const QImage collapsed = shot(QStringLiteral("workspaces"));
    click(QPoint(400, 140));
    pause(500);
    const QImage expanded = shot(QStringLiteral("workspaces-expanded"));
    EXPECT_GT(differences(collapsed, expanded, QRect(240, 100, 600, 300)), 1000) << "the first card expands";
    click(kEditPill);
    pause(500);
    const QImage editing = shot(QStringLiteral("workspaces-editing"));
    EXPECT_GT(differences(expanded, editing, QRect(240, 100, 600, 300)), 1000) << "the editor shows";

    // The first app's remove button: the question comes as a sheet on the library window.
    click(kFirstRemoveButton);
    const QString title = QStringLiteral("Remove \u201CAtlas\u201D from this workspace?");
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(title) != 0; }, kWaitMs)) << "the sheet";
    pause(400);
    const std::uint32_t sheet = m_probe.findClient(title);
    const QRect sheetFrame = m_probe.rootGeometry(sheet);
    EXPECT_TRUE(frame().contains(sheetFrame.center())) << "over the library window";
    shot(QStringLiteral("workspaces-removal-sheet"));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitUntil([&] { return !m_probe.isViewable(sheet); }, kWaitMs));
    shot(QStringLiteral("workspaces-after-sheet"));

    // Research's More menu: "Rename…" asks for the new name in the workspace prompt, and the
    // workspaces store keeps it.
    click(kSecondWorkspaceMore);
    pause(500);
    xdotool({"key", "Down", "Return"});
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(QStringLiteral("Rename Workspace")) != 0; }, kWaitMs))
        << "the rename prompt";
    const std::uint32_t prompt = m_probe.findClient(QStringLiteral("Rename Workspace"));
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.inputFocus() == prompt; }, kWaitMs)) << "the prompt has the keyboard";
    xdotool({"type", "--delay", "30", "Reading"});
    shot(QStringLiteral("workspaces-rename-prompt"));
    xdotool({"key", "Return"});
    const QString workspacesPath = m_home.path() + QStringLiteral("/data/Brenlux/") + QLatin1String(WorkspacesStore::fileName);
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const auto records = WorkspacesStore(StoreLocation::file(workspacesPath)).loadAll();
            return std::any_of(records.begin(), records.end(),
                               [](const SavedWorkspaceRecord& record) { return record.name == QLatin1String("Reading"); });
        },
        kWaitMs));
    shot(QStringLiteral("workspaces-renamed"));

    click(sidebarRow(4));
    pause(500);
    shot(QStringLiteral("activity"));
}

// The Activity page over a year of days: the time pill's menu asks for twelve months, and a day
// under the pointer shows its panel below the heatmap.
TEST_P(LibraryWindowX11, ActivityOverTwelveMonthsWithADayPanel)
{
    openLibraryFromTray();
    ASSERT_TRUE(test::waitUntil([&] { return frame().width() > 0; }, kWaitMs)) << m_errors.constData();
    click(sidebarRow(4));
    pause(500);
    const QImage sixMonths = shot(QStringLiteral("activity-6-months"));
    // The time pill at the page's top right; its menu's third entry is 12 Months.
    const QSet<std::uint32_t> before = m_probe.viewableTopLevels();
    click(kTimePill);
    // The keys go to the menu only once it is up: sent earlier, a slow start gives them to the page.
    // The menu is the new window taller than the pill's tooltip (which the resting pointer may show).
    const auto menuIsUp = [&] {
        for (const std::uint32_t window : m_probe.viewableTopLevels() - before) {
            if (m_probe.rootGeometry(window).height() >= 60) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(test::waitUntil(menuIsUp, kWaitMs)) << "the time menu opens";
    pause(200);
    xdotool({"key", "Down", "Down", "Down", "Return"});
    // A year of cells takes a while to lay out in a slow (sanitizer) build: the grid is looked at
    // once it changed and then stood still.
    QImage twelveMonths;
    EXPECT_TRUE(test::waitUntil(
        [&] {
            twelveMonths = shot(QStringLiteral("activity-12-months"));
            return differences(sixMonths, twelveMonths, kHeatmapArea) > 500;
        },
        kWaitMs))
        << "the grid shows a year";
    for (int look = 0; look < 10; ++look) {
        const QImage settled = shot(QStringLiteral("activity-12-months"));
        if (differences(settled, twelveMonths, kHeatmapArea) == 0) {
            break;
        }
        twelveMonths = settled;
    }
    // A day of the grid under the pointer.
    const QPoint day = frame().topLeft() + kHeatmapDay;
    xdotool({"mousemove", QString::number(day.x()), QString::number(day.y())});
    pause(500);
    const QImage panel = shot(QStringLiteral("activity-day-panel"));
    EXPECT_GT(differences(twelveMonths, panel, kDayPanelArea), 1000) << "the day's panel below the grid";
    xdotool({"key", "Escape"});
    EXPECT_LT(differences(twelveMonths, shot(QStringLiteral("activity-day-panel-escape")), kDayPanelArea), 50);
}

// The window draws its own frame: the toolbar moves it, but its Search button takes a click of
// the pointer, which opens the left panel; the window stays where it was, at its size.
TEST_P(LibraryWindowX11, SearchInTheToolbarTakesAClickAndOpensTheLeftPanel)
{
    openLibraryFromTray();
    ASSERT_TRUE(test::waitUntil([&] { return frame().width() > 0; }, kWaitMs)) << m_errors.constData();
    pause(300);
    const QRect before = frame();
    ASSERT_FALSE(m_left.isShown());
    // Search: 130 x 36, 8 in from the toolbar's right end, in the middle of its 52.
    click(QPoint(before.width() - 8 - 65, 26));
    EXPECT_TRUE(test::waitUntil([&] { return m_left.isShown(); }, kWaitMs)) << "the left panel maps";
    EXPECT_EQ(frame(), before) << "neither moved nor maximized";
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LibraryWindowX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
