// The real brenlux on the test's X display with three X clients that have desktop entries and
// icons: a search result dragged sideways with the pointer pins and unpins its app in the real
// library (read back from the app's store file), short, outside and cancelled drags change
// nothing, and a right click opens the item's menu beside the panel. Screenshots go to
// <build>/screenshots/.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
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
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;
const char* const kNames[] = {"Atlas", "Beacon", "Cobalt"};

class LeftPanelPinsX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QProcessEnvironment environment = test::privateAppEnvironment(m_home.path());
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(environment);
        const QString data = m_home.path() + QStringLiteral("/data");
        QDir().mkpath(data + QStringLiteral("/applications"));
        int index = 0;
        for (const char* name : kNames) {
            ++index;
            const QString icon = m_home.path() + QStringLiteral("/art/app%1.png").arg(index);
            QDir().mkpath(QFileInfo(icon).absolutePath());
            QImage image(48, 48, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(index * 100, 220, 230));
            ASSERT_TRUE(image.save(icon));
            QFile file(data + QStringLiteral("/applications/org.brenlux.pins%1.desktop").arg(index));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\nStartupWMClass=%1\n")
                           .arg(QString::fromLatin1(name), icon)
                           .toUtf8());
        }
        for (const char* name : kNames) {
            m_clients.spawn({"--title", QString::fromLatin1(name) + QStringLiteral(" window"), "--class",
                             QString::fromLatin1(name).toLower() + QLatin1Char(',') + QString::fromLatin1(name)});
        }
        for (const char* name : kNames) {
            ASSERT_TRUE(test::waitUntil(
                [&] { return m_probe.findClient(QString::fromLatin1(name) + QStringLiteral(" window")) != 0; }, kWaitMs));
        }
        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), environment, m_errors))
            << m_errors.constData();
    }

    void TearDown() override
    {
        if (!m_connection.isEmpty()) {
            QSqlDatabase::removeDatabase(m_connection);
        }
        test::stopBrenlux(m_app, m_errors, HasFailure());
    }

    std::optional<QRect> panelFrame() const { return m_panel.frame(); }
    void openPanel() { ASSERT_TRUE(m_panel.open(kWaitMs, 800)); }

    // Types a query into the open panel and answers the one result row's icon in root coordinates.
    std::optional<QRect> search(const QString& text)
    {
        xdotool({"key", "ctrl+a", "BackSpace"});
        xdotool({"type", "--delay", "60", text});
        std::optional<QRect> icon;
        test::waitUntil(
            [&] {
                icon = resultIcon();
                return icon.has_value();
            },
            kWaitMs);
        pause(400);
        return resultIcon();
    }

    // The saturated square of the result row's icon, found in the panel window's left columns
    // below the search field.
    std::optional<QRect> resultIcon()
    {
        const QImage image = capture(QString());
        if (image.isNull()) {
            return std::nullopt;
        }
        QRect found;
        for (int y = 120; y < image.height(); ++y) {
            for (int x = 0; x < 80; ++x) {
                if (image.pixelColor(x, y).hsvSaturation() > 150 && image.pixelColor(x, y).value() > 150) {
                    found |= QRect(x, y, 1, 1);
                }
            }
        }
        if (found.width() < 16 || found.height() < 16) {
            return std::nullopt;
        }
        return found.translated(panelFrame().value_or(QRect()).topLeft());
    }

    // The icon of the app row of client `index` (1 to 3) in the list, in root coordinates: its
    // icon is filled with hue index × 100.
    std::optional<QRect> appIcon(int index)
    {
        const QImage image = capture(QString());
        if (image.isNull()) {
            return std::nullopt;
        }
        QRect found;
        for (int y = 120; y < image.height(); ++y) {
            for (int x = 0; x < 80; ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.hsvSaturation() > 150 && colour.value() > 150 && qAbs(colour.hsvHue() - index * 100) < 15) {
                    found |= QRect(x, y, 1, 1);
                }
            }
        }
        if (found.width() < 16 || found.height() < 16) {
            return std::nullopt;
        }
        return found.translated(panelFrame().value_or(QRect()).topLeft());
    }

    // Right-clicks where the pointer is and answers the item menu's frame once it is mapped.
    std::optional<QRect> openMenu()
    {
        xdotool({"click", "3"});
        std::optional<QRect> menu;
        test::waitUntil(
            [&] {
                menu = test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux item menu"));
                return menu.has_value();
            },
            kWaitMs);
        return menu;
    }

    // Waits for the app row of client `index` and answers its icon.
    std::optional<QRect> waitForAppIcon(int index)
    {
        std::optional<QRect> icon;
        test::waitUntil(
            [&] {
                icon = appIcon(index);
                return icon.has_value();
            },
            kWaitMs);
        return icon;
    }

    // The panel window as drawn; saved as <build>/screenshots/<name>-<light|dark>.png when named.
    QImage capture(const QString& name)
    {
        if (name.isEmpty()) {
            return m_panel.capture(m_home.path() + QStringLiteral("/capture.png"));
        }
        return m_panel.capture(test::screenshotPath(name, GetParam()), true);
    }

    // The apps pinned in the library, as the app's store file holds them.
    QStringList pinnedApps()
    {
        const QString file = m_home.path() + QStringLiteral("/data/Brenlux/Brenlux.sqlite");
        if (!QFile::exists(file)) {
            return {};
        }
        if (m_connection.isEmpty()) {
            m_connection = QUuid::createUuid().toString();
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            database.setDatabaseName(file);
            database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
        QSqlDatabase database = QSqlDatabase::database(m_connection);
        if (!database.isOpen() && !database.open()) {
            return {};
        }
        QStringList ids;
        QSqlQuery query(database);
        if (query.exec(QStringLiteral("SELECT bundleIdentifier FROM \"PinnedApp\" ORDER BY bundleIdentifier"))) {
            while (query.next()) {
                ids << query.value(0).toString();
            }
        }
        return ids;
    }

    // Presses on `from`, moves in steps by `by` and releases there; `beforeRelease` runs with
    // the button still down. `clickAfter` clicks at once after the release, in the same command.
    void drag(QPoint from, QPoint by, const std::function<void()>& beforeRelease = {}, bool clickAfter = false)
    {
        xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
        pause(150);
        xdotool({"mousedown", "1"});
        const int steps = 6;
        for (int step = 1; step <= steps; ++step) {
            pause(40);
            xdotool({"mousemove", QString::number(from.x() + by.x() * step / steps),
                     QString::number(from.y() + by.y() * step / steps)});
        }
        pause(200);
        if (beforeRelease) {
            beforeRelease();
        }
        if (clickAfter) {
            xdotool({"mouseup", "1", "click", "1"});
        } else {
            xdotool({"mouseup", "1"});
        }
        pause(400);
    }

    QTemporaryDir m_home;
    test::DesktopSchemePortal m_scheme {GetParam()};
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_app;
    QByteArray m_errors;
    QString m_connection;
};

TEST_P(LeftPanelPinsX11, DraggingAResultSidewaysPinsAndUnpinsIt)
{
    openPanel();
    const auto icon = search(QStringLiteral("atlas"));
    ASSERT_TRUE(icon) << "the result row of Atlas";
    const QPoint row = icon->center() + QPoint(60, 0);
    const QString atlas = QStringLiteral("org.brenlux.pins1");

    // Changes nothing: 40 points, a release outside the panel, Escape before the release.
    drag(row, {40, 0});
    drag(row, {60, 0}, [&] { xdotool({"mousemove", QString::number(panelFrame()->right() + 80), QString::number(row.y())}); });
    drag(row, {60, 0}, [&] { xdotool({"key", "Escape"}); });
    pause(500);
    EXPECT_TRUE(pinnedApps().isEmpty());
    EXPECT_TRUE(panelFrame().has_value()) << "Escape during the drag went to the drag, not the panel";
    EXPECT_TRUE(resultIcon().has_value()) << "the query stays";

    // Half way: the indicator slides in.
    xdotool({"mousemove", QString::number(row.x()), QString::number(row.y())});
    xdotool({"mousedown", "1"});
    for (int dx : {8, 16, 24}) {
        pause(60);
        xdotool({"mousemove", QString::number(row.x() + dx), QString::number(row.y())});
    }
    pause(300);
    capture(QStringLiteral("left-panel-drag-half"));
    xdotool({"mousemove", QString::number(row.x()), QString::number(row.y())});
    xdotool({"mouseup", "1"});
    pause(400);
    EXPECT_TRUE(pinnedApps().isEmpty());

    // 60 points right pins; a click right after the drag does nothing.
    const std::uint32_t before = m_probe.activeWindow();
    drag(row, {60, 0}, {}, true);
    EXPECT_TRUE(test::waitUntil([&] { return pinnedApps() == QStringList {atlas}; }, kWaitMs)) << pinnedApps().join(",").toStdString();
    pause(600);
    EXPECT_EQ(m_probe.activeWindow(), before) << "the click right after the drag activated nothing";
    EXPECT_TRUE(panelFrame().has_value());
    capture(QStringLiteral("left-panel-pinned-row"));

    // Dragged left, the pinned row's unpin is pending (the store keeps it for the undo) and the
    // left toast shows.
    drag(row, {-60, 0});
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux companion")).has_value(); }, kWaitMs))
        << "the left toast";
    EXPECT_EQ(pinnedApps(), QStringList {atlas});
    capture(QStringLiteral("left-panel-pending-row"));
}

TEST_P(LeftPanelPinsX11, RightClickOpensTheItemMenuBesideThePanel)
{
    openPanel();
    const auto icon = search(QStringLiteral("beacon"));
    ASSERT_TRUE(icon);
    const QPoint row = icon->center() + QPoint(60, 0);
    xdotool({"mousemove", QString::number(row.x()), QString::number(row.y())});
    pause(300);
    capture(QStringLiteral("left-panel-hovered-row"));
    const std::optional<QRect> menu = openMenu();
    ASSERT_TRUE(menu);
    const QRect panel = *panelFrame();
    EXPECT_EQ(menu->left(), panel.right() + 1 + 9) << "9 px right of the panel window";
    // The row is 24 or 29 px high around its icon; the menu's top is 2 px below the row's top.
    EXPECT_NEAR(menu->top(), icon->center().y() - 12 + 2, 3);
    pause(300);
    capture(QStringLiteral("left-panel-menu"));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitUntil(
        [&] { return !test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux item menu")); }, kWaitMs));
    EXPECT_TRUE(panelFrame().has_value()) << "the panel stays open behind its menu";

    // Again, choosing "Pin" (the second entry) pins the app.
    xdotool({"click", "3"});
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux item menu")).has_value(); }, kWaitMs));
    pause(200);
    xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return pinnedApps() == QStringList {"org.brenlux.pins2"}; }, kWaitMs))
        << pinnedApps().join(",").toStdString();
}

TEST_P(LeftPanelPinsX11, AnAppRowDraggedSidewaysPinsAndUnpinsAndItsMenuOpensBesideThePanel)
{
    openPanel();
    std::optional<QRect> icon = waitForAppIcon(2);
    ASSERT_TRUE(icon) << "the app row of Beacon";
    const QPoint row = icon->center() + QPoint(60, 0);
    const QString beacon = QStringLiteral("org.brenlux.pins2");

    // 40 points and a release outside the panel change nothing.
    drag(row, {40, 0});
    drag(row, {60, 0}, [&] { xdotool({"mousemove", QString::number(panelFrame()->right() + 80), QString::number(row.y())}); });
    pause(500);
    EXPECT_TRUE(pinnedApps().isEmpty());

    // 60 points right pins it; the click right after does not switch to the app.
    const std::uint32_t before = m_probe.activeWindow();
    drag(row, {60, 0}, {}, true);
    EXPECT_TRUE(test::waitUntil([&] { return pinnedApps() == QStringList {beacon}; }, kWaitMs))
        << pinnedApps().join(",").toStdString();
    pause(600);
    EXPECT_EQ(m_probe.activeWindow(), before) << "the click right after the drag activated nothing";
    ASSERT_TRUE(panelFrame().has_value());
    // Pinned apps lead the list: find the row again.
    icon = waitForAppIcon(2);
    ASSERT_TRUE(icon);
    const QPoint pinnedRow = icon->center() + QPoint(60, 0);
    xdotool({"mousemove", QString::number(pinnedRow.x()), QString::number(pinnedRow.y())});
    pause(400);
    capture(QStringLiteral("left-panel-app-row-pinned"));

    // A right click maps the item menu 9 px right of the panel, 2 px below the row's top.
    const std::optional<QRect> menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->left(), panelFrame()->right() + 1 + 9);
    EXPECT_NEAR(menu->top(), icon->center().y() - 12 + 2, 3);
    pause(300);
    capture(QStringLiteral("left-panel-app-row-menu"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(test::waitUntil(
        [&] { return !test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux item menu")); }, kWaitMs));
    EXPECT_TRUE(panelFrame().has_value());

    // Dragged left, its unpin is pending with the left toast.
    pause(400);
    drag(pinnedRow, {-60, 0});
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux companion")).has_value(); }, kWaitMs))
        << "the left toast";
    EXPECT_EQ(pinnedApps(), QStringList {beacon}) << "kept for the undo";
    // No longer pinned, the row has gone back to its place: the pointer follows it.
    icon = waitForAppIcon(2);
    ASSERT_TRUE(icon);
    xdotool({"mousemove", QString::number(icon->center().x() + 60), QString::number(icon->center().y())});
    pause(400);
    capture(QStringLiteral("left-panel-app-row-pending"));
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelPinsX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
