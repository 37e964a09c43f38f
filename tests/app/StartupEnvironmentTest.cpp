// The real brenlux executable started on the environments a new user may have: no X display, a
// display that refuses the connection, no tray, no window manager. What it says and how it ends;
// the tray icon's name on hover (with a screenshot); Ctrl+Q on its Settings window.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

class StartupEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(test::x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        m_environment = test::privateAppEnvironment(m_home.path());
    }

    void TearDown() override
    {
        for (QProcess* process : {&m_app, &m_tray}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
        test::x11Session().restartWindowManager(QString());
    }

    bool startTray()
    {
        m_tray.setProcessEnvironment(m_environment);
        m_tray.setProgram(QStringLiteral("trayer"));
        m_tray.setArguments({"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                             "--heighttype", "pixel", "--height", "28"});
        m_tray.start();
        return m_tray.waitForStarted(5000)
            && test::waitUntil([&] { return test::selectionOwner(m_probe, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000);
    }

    // Starts a tray and the app in it, and answers where its icon is (root coordinates).
    void startWithTrayIcon(QByteArray& errors, std::optional<QPoint>& icon)
    {
        ASSERT_TRUE(startTray());
        ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, errors))
            << errors.constData();
        const qint64 pid = m_app.processId();
        ASSERT_TRUE(test::waitUntil([&] { return test::trayHoldsIconOf(m_probe, m_tray.processId(), pid); }, 10000));
        test::waitUntil([] { return false; }, 300); // the tray host lays its icons out
        icon = test::trayIconCenter(m_probe, m_tray.processId(), pid);
        ASSERT_TRUE(icon.has_value());
    }

    // Ends the app with SIGTERM; answers its exit code (-1 when it did not end).
    int terminate(QByteArray& errors)
    {
        ::kill(static_cast<pid_t>(m_app.processId()), SIGTERM);
        if (!m_app.waitForFinished(10000 * test::timeScale())) {
            return -1;
        }
        errors += m_app.readAllStandardError();
        return m_app.exitStatus() == QProcess::NormalExit ? m_app.exitCode() : -1;
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    QProcess m_tray;
    QProcess m_app;
};

// Without a display (or with one that refuses) the app says why in one line and ends with
// status 1; without a tray or a window manager it starts and runs as usual.
TEST_F(StartupEnvironment, EachEnvironmentEndsOrRunsWithOneLine)
{
    struct Case {
        const char* name;
        std::function<void(QProcessEnvironment&)> prepare;
        bool tray;
        bool windowManager;
        // The exit status, or none when the app runs until it is terminated.
        std::optional<int> exitStatus;
        QByteArray line;
    };
    const Case cases[] = {
        {"no DISPLAY", [](QProcessEnvironment& e) { e.remove("DISPLAY"); }, true, true, 1,
         "Brenlux needs an X11 display (DISPLAY is not set).\n"},
        {"empty DISPLAY", [](QProcessEnvironment& e) { e.insert("DISPLAY", ""); }, true, true, 1,
         "Brenlux needs an X11 display (DISPLAY is not set).\n"},
        {"a DISPLAY that refuses", [](QProcessEnvironment& e) { e.insert("DISPLAY", ":4093"); }, true, true, 1,
         "Brenlux can't open the X11 display :4093.\n"},
        {"no tray", [](QProcessEnvironment&) {}, false, true, std::nullopt,
         "app: no system tray yet: the tray icon appears when a tray starts; starting Brenlux again opens Settings"},
        {"no window manager", [](QProcessEnvironment&) {}, true, false, std::nullopt, "app: started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QProcessEnvironment environment = test::privateAppEnvironment(home.path());
        c.prepare(environment);
        if (c.windowManager) {
            ASSERT_TRUE(test::x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        } else {
            test::x11Session().stopWindowManager();
        }
        if (c.tray) {
            ASSERT_TRUE(startTray());
        }
        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        m_app.setProcessEnvironment(environment);
        m_app.setProgram(QStringLiteral(BRENLUX_EXECUTABLE));
        m_app.start();
        ASSERT_TRUE(m_app.waitForStarted(5000));
        QByteArray errors;
        if (c.exitStatus) {
            ASSERT_TRUE(m_app.waitForFinished(10000 * test::timeScale()));
            errors = m_app.readAllStandardError();
            EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit) << "no abort";
            EXPECT_EQ(m_app.exitCode(), *c.exitStatus);
            EXPECT_EQ(errors.toStdString(), c.line.toStdString()) << "exactly the one line";
        } else {
            ASSERT_TRUE(test::waitUntil([&] {
                errors += m_app.readAllStandardError();
                return errors.contains("app: started");
            }, 15000)) << errors.constData();
            EXPECT_TRUE(errors.contains(c.line)) << errors.constData();
            EXPECT_EQ(m_app.state(), QProcess::Running);
            EXPECT_EQ(terminate(errors), 0) << errors.constData();
        }
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.kill();
            m_tray.waitForFinished(3000);
            test::waitUntil([&] { return test::selectionOwner(m_probe, "_NET_SYSTEM_TRAY_S0") == 0; }, 5000);
        }
    }
}

// Hovering the tray icon shows its name; the screenshot shows it.
TEST_F(StartupEnvironment, TheTrayIconShowsItsNameOnHover)
{
    QByteArray errors;
    std::optional<QPoint> icon;
    ASSERT_NO_FATAL_FAILURE(startWithTrayIcon(errors, icon));
    const QSet<std::uint32_t> before = m_probe.viewableTopLevels();
    xdotool({"mousemove", QString::number(icon->x() - 40), QString::number(icon->y() + 60)});
    xdotool({"mousemove", QString::number(icon->x()), QString::number(icon->y())});
    // Nudged once it is there, as a hand would.
    xdotool({"mousemove_relative", "--", "1", "0"});
    std::uint32_t tip = 0;
    const bool shown = test::waitUntil([&] {
        for (const std::uint32_t window : m_probe.viewableTopLevels() - before) {
            const QRect frame = m_probe.rootGeometry(window);
            if (frame.isValid() && frame.width() < 200 && std::abs(frame.top() - icon->y()) < 60) {
                tip = window;
                return true;
            }
        }
        return false;
    }, 10000);
    test::waitUntil([] { return false; }, 300);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QProcess::execute(QStringLiteral("import"), {"-window", "root", "-crop", "420x120+1500+0",
                                                 folder + QStringLiteral("/tray-tooltip.png")});
    EXPECT_TRUE(shown) << "no tooltip window appeared by the icon";
    EXPECT_NE(tip, 0u);
    EXPECT_EQ(terminate(errors), 0) << errors.constData();
}

// A click on the tray icon right after the left panel's hot key closed it, while the panel
// still slides out holding the keyboard focus, opens the tray menu, which stays open once the
// panel has gone.
TEST_F(StartupEnvironment, TheTrayMenuOpensRightAfterTheLeftPanelClosed)
{
    QByteArray errors;
    std::optional<QPoint> icon;
    ASSERT_NO_FATAL_FAILURE(startWithTrayIcon(errors, icon));
    const QString title = QStringLiteral("Brenlux left panel");
    const auto panelShown = [&] { return test::viewableWindow(m_probe, title).has_value(); };
    // The menu: a new window by the icon, larger than a tooltip.
    const auto menuAmong = [&](const QSet<std::uint32_t>& windows) -> std::uint32_t {
        for (const std::uint32_t window : windows) {
            const QRect frame = m_probe.rootGeometry(window);
            if (frame.width() >= 100 && frame.height() >= 80 && std::abs(frame.top() - icon->y()) < 60) {
                return window;
            }
        }
        return 0;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        xdotool({"mousemove", "900", "500"});
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            xdotool({"key", "ctrl+alt+space"});
            shown = test::waitUntil(panelShown, 5000);
        }
        ASSERT_TRUE(shown) << "the left panel opens with its hot key";
        test::waitUntil([] { return false; }, 1000);
        ASSERT_EQ(m_probe.inputFocus(), *test::viewableWindow(m_probe, title)) << "the open panel has the keyboard";
        const QSet<std::uint32_t> before = m_probe.viewableTopLevels();
        xdotool({"key", "ctrl+alt+space"});
        test::waitUntil([] { return false; }, 150);
        xdotool({"mousemove", QString::number(icon->x()), QString::number(icon->y()), "click", "1"});
        EXPECT_TRUE(test::waitUntil([&] { return !panelShown(); }, 5000)) << "the left panel closes";
        test::waitUntil([] { return false; }, 500);
        const std::uint32_t menu = menuAmong(m_probe.viewableTopLevels() - before);
        EXPECT_NE(menu, 0u) << "the tray menu is open";
        xdotool({"key", "Escape"});
        if (menu != 0) {
            EXPECT_TRUE(test::waitUntil([&] { return !m_probe.isViewable(menu); }, 3000));
        }
    }
    EXPECT_EQ(terminate(errors), 0) << errors.constData();
}

// Ctrl+Q on the focused Settings window quits: the app ends as from the tray menu's Quit, and
// the now-playing helper is ended before its process object goes.
TEST_F(StartupEnvironment, CtrlQOnTheSettingsWindowQuits)
{
    ASSERT_TRUE(startTray());
    QByteArray errors;
    ASSERT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
    ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, errors)) << errors.constData();
    QProcess second;
    second.setProcessEnvironment(m_environment);
    second.start(QStringLiteral(BRENLUX_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(QStringLiteral("Settings")) != 0; }, 10000));
    const std::uint32_t settings = m_probe.findClient(QStringLiteral("Settings"));
    xdotool({"windowactivate", "--sync", QString::number(settings)});
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.activeWindow() == settings; }, 5000));
    test::waitUntil([] { return false; }, 300);
    xdotool({"key", "ctrl+q"});
    ASSERT_TRUE(m_app.waitForFinished(10000 * test::timeScale())) << "Ctrl+Q left the app running";
    errors += m_app.readAllStandardError();
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
    EXPECT_TRUE(errors.contains("app: quitting")) << errors.constData();
    EXPECT_FALSE(errors.contains("QProcess: Destroyed while process")) << errors.constData();
}

} // namespace
