// The real brenlux's Settings and Library windows under openbox's stock configuration, driven
// with synthetic input (XTest): a quick drag on the toolbar, released before the window manager
// has taken the pointer, leaves neither the pointer grabbed nor the window following the pointer.
// The screenshots show each window after the pointer went on: <build>/screenshots/window-move-*.png.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace brenlux;
using brenlux::test::pause;
using brenlux::test::X11Probe;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;
// Debian's openbox configuration as installed, with its mouse bindings.
const QString kStockOpenboxConfig = QStringLiteral("/etc/xdg/openbox/rc.xml");

QStringList at(QPoint point)
{
    return {"mousemove", QString::number(point.x()), QString::number(point.y())};
}

class WindowMoveX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The tray's own set-up to open the windows from its menu.
        ASSERT_TRUE(test::x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        m_environment = test::privateAppEnvironment(m_home.path());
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
        ASSERT_TRUE(test::waitUntil(
            [&] { return test::trayHoldsIconOf(m_probe, m_tray.processId(), m_app.processId()); }, kWaitMs));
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

    // Chooses the tray menu's item at `downs` below its first one.
    void chooseFromTray(int downs)
    {
        const auto icon = test::trayIconCenter(m_probe, m_tray.processId(), m_app.processId());
        ASSERT_TRUE(icon.has_value());
        xdotool(at(*icon) + QStringList {"click", "1"});
        pause(600);
        QStringList keys {"key"};
        for (int i = 0; i < downs; ++i) {
            keys << "Down";
        }
        xdotool(keys << "Return");
    }

    QRect frame(const QString& title) const
    {
        const std::uint32_t window = m_probe.findClient(title);
        return window != 0 ? m_probe.rootGeometry(window) : QRect();
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    QProcess m_tray;
    QProcess m_app;
    QByteArray m_errors;
};

// Pressed on the toolbar's empty part, dragged past the drag threshold and released at once, as
// synthetic input does: the release reaches the app before the window manager's move has taken
// the pointer. The move ends there: the pointer is free and the window stays where it was when the
// pointer then travels 300 px.
TEST_F(WindowMoveX11, AToolbarDragReleasedAtOnceLeavesThePointerFree)
{
    struct Case {
        const char* title;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Settings", [&] { chooseFromTray(3); }},
        {"Library", [&] { chooseFromTray(4); }},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_TRUE(test::waitUntil([&] { return frame(QString::fromLatin1(c.title)).isValid(); }, kWaitMs)) << c.title;
    }
    // Debian's own configuration from here on; it takes over the open windows.
    ASSERT_TRUE(test::x11Session().restartWindowManager(kStockOpenboxConfig));
    pause(800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        const std::uint32_t window = m_probe.findClient(title);
        ASSERT_NE(window, 0u);
        xdotool({"windowactivate", "--sync", QString::number(window)});
        pause(400);
        const QRect before = m_probe.rootGeometry(window);
        // The sidebar is 240 wide, the toolbar 52 tall: a point of its empty part.
        const QPoint start = before.topLeft() + QPoint(240 + 160, 26);
        // One xdotool run: press, two moves past the drag threshold and the release, at once.
        const QPoint mid = start + QPoint(20, 12);
        const QPoint end = start + QPoint(40, 24);
        xdotool(at(start) + QStringList {"mousedown", "1"} + at(mid) + at(end) + QStringList {"mouseup", "1"});
        pause(600);
        const QRect released = m_probe.rootGeometry(window);
        xdotool(at(start + QPoint(300, 0)));
        pause(300);
        xdotool(at(start + QPoint(300, 200)));
        pause(600);
        EXPECT_EQ(m_probe.rootGeometry(window), released)
            << "followed the pointer after the release: now at " << m_probe.rootGeometry(window).x() << ","
            << m_probe.rootGeometry(window).y() << ", released at " << released.x() << "," << released.y();
        EXPECT_TRUE(test::waitUntil([&] { return m_probe.pointerIsFree(); }, 3000)) << "the pointer stays grabbed";
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", test::screenshotPath(QStringLiteral("window-move-") + title.toLower())});
        // A click ends whatever move is left, for the next case.
        xdotool({"click", "1"});
        pause(400);
    }
}

} // namespace
