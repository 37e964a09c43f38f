// The real brenlux on the test's X display with three X clients that have desktop entries and
// icons: a search result dragged sideways with the pointer pins and unpins its app in the real
// library (read back from the app's store file), short, outside and cancelled drags change
// nothing, and a right click opens the item's menu beside the panel. Screenshots go to
// <build>/screenshots/.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "platform/x11/X11TestClients.h"
#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"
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

constexpr int kWaitMs = 15000;
const char* const kNames[] = {"Atlas", "Beacon", "Cobalt"};

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void pause(int ms)
{
    test::waitUntil([] { return false; }, ms);
}

class LeftPanelPinsX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QProcessEnvironment environment = test::privateAppEnvironment(m_home.path());
        // The desktop's colour scheme from a portal on a private bus: 1 prefers dark, 2 light.
        ASSERT_TRUE(m_bus.isRunning());
        m_portal = std::make_unique<test::FakeDesktopPortal>(m_bus.connect(QStringLiteral("portal")));
        ASSERT_TRUE(m_portal->isServing());
        m_portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                      QVariant::fromValue(GetParam() ? 1u : 2u));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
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

    std::uint32_t focusedPanel() const
    {
        const std::uint32_t focus = m_probe.inputFocus();
        return focus > 1 && m_probe.windowTitle(focus) == QStringLiteral("Brenlux left panel") ? focus : 0;
    }
    std::optional<QRect> panelFrame() const
    {
        return test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux left panel"));
    }

    void openPanel()
    {
        ASSERT_TRUE(test::waitUntil([&] { return !panelFrame(); }, kWaitMs));
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            xdotool({"key", "alt+space"});
            opened = test::waitUntil([&] { return focusedPanel() != 0; }, kWaitMs / 3);
        }
        ASSERT_TRUE(opened);
        pause(800);
    }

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

    // The panel window as drawn; saved as <build>/screenshots/<name>-<light|dark>.png when named.
    QImage capture(const QString& name)
    {
        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = name.isEmpty()
            ? m_home.path() + QStringLiteral("/capture.png")
            : folder + QLatin1Char('/') + name + (GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light")) + ".png";
        QFile::remove(path);
        const auto window = test::viewableWindow(m_probe, QStringLiteral("Brenlux left panel"));
        if (!window) {
            return {};
        }
        QProcess import;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), test::x11Session().display());
        import.setProcessEnvironment(environment);
        import.start(QStringLiteral("import"), {"-window", name.isEmpty() ? QString::number(*window) : "root", path});
        import.waitForFinished(10000);
        return QImage(path);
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
    test::PrivateBus m_bus;
    std::unique_ptr<test::FakeDesktopPortal> m_portal;
    X11Probe m_probe {test::x11Session().display()};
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
    xdotool({"click", "3"});
    std::optional<QRect> menu;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            menu = test::viewableWindowFrame(m_probe, QStringLiteral("Brenlux item menu"));
            return menu.has_value();
        },
        kWaitMs));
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

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelPinsX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
