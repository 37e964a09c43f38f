// Starts the real brenlux executable on the test's X display, with a tray host, and checks
// what a person sees: the tray icon, one instance, and a clean end on SIGTERM.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace brenlux;

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
using brenlux::test::X11Probe;
using brenlux::test::selectionOwner;
using brenlux::test::trayHoldsIconOf;

class BrenluxExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        ASSERT_TRUE(m_home.isValid());
        // The tray icon takes the XEmbed path without a session bus.
        m_environment = test::privateAppEnvironment(m_home.path());

        m_tray.setProcessEnvironment(m_environment);
        m_tray.setProgram(QStringLiteral("trayer"));
        m_tray.setArguments({QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                             QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                             QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--heighttype"),
                             QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("28")});
        m_tray.start();
        ASSERT_TRUE(m_tray.waitForStarted(5000)) << "trayer is missing (scripts/setup installs it)";
        ASSERT_TRUE(test::waitUntil([&] { return selectionOwner(m_probe, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000));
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

    void startApp(QProcess& process)
    {
        if (&process == &m_app) {
            EXPECT_TRUE(test::seedOnboardingShown(m_environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        }
        process.setProcessEnvironment(m_environment);
        process.setProgram(QStringLiteral(BRENLUX_EXECUTABLE));
        process.start();
    }

    // Clicks the tray icon, which pops the status menu up, and chooses "Toggle Left Panel".
    static void toggleLeftPanelFromTray(QPoint icon)
    {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(icon.x()),
                                                      QString::number(icon.y()), QStringLiteral("click"),
                                                      QStringLiteral("1")});
        test::waitUntil([] { return false; }, 600);
        if (qEnvironmentVariableIsSet("BRENLUX_TEST_SHOTS")) {
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                         QStringLiteral("/tmp/brenlux-tray-menu.png")});
        }
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down"),
                                                      QStringLiteral("Return")});
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    QProcess m_tray;
    QProcess m_app;
};

TEST_F(BrenluxExecutable, StartsIntoTheTrayRunsOnceAndEndsCleanlyOnSigterm)
{
    // A store left pending by an earlier migration run whose old folder is gone since, and an
    // old installation under $HOME, which is not the user's real home folder.
    const QString home = m_home.path();
    writeFile(home + QStringLiteral("/config/brenlux/defaults.json"), R"({"migrationPendingStores": ["Gone.sqlite"]})");
    writeFile(home + QStringLiteral("/.var/app/com.dorvalmenkite.brenlux/config/brenlux/defaults.json"),
              R"({"plantedUnderHome": true})");

    QElapsedTimer clock;
    clock.start();
    startApp(m_app);
    ASSERT_TRUE(m_app.waitForStarted(5000));
    const qint64 pid = m_app.processId();
    // Started: the start-up sequence has run and the event loop is about to take over.
    QByteArray errors;
    const bool started = test::waitUntil(
        [&] {
            errors += m_app.readAllStandardError();
            return errors.contains("app: started");
        },
        10000);
    const qint64 startMs = clock.elapsed();
    ASSERT_TRUE(started) << errors.constData();
#ifndef __SANITIZE_ADDRESS__
    // A generous bound that catches a start-up stuck on something; the sanitizer build runs too
    // slowly for it. The start-up benchmark measures the real time.
    EXPECT_LT(startMs, 2000) << "from launch to the end of the start-up sequence";
#else
    Q_UNUSED(startMs);
#endif
    const bool trayReady = test::waitUntil([&] { return trayHoldsIconOf(m_probe, m_tray.processId(), pid); }, 10000);
    ASSERT_TRUE(trayReady) << "no tray icon: " << errors.constData();

    // The left panel opens and closes again from the tray menu's first item.
    test::waitUntil([] { return false; }, 300); // the tray host lays its icons out
    const auto icon = test::trayIconCenter(m_probe, m_tray.processId(), pid);
    ASSERT_TRUE(icon.has_value());
    const QString leftPanel = QStringLiteral("Brenlux left panel");
    toggleLeftPanelFromTray(*icon);
    ASSERT_TRUE(test::waitUntil([&] { return test::viewableWindowFrame(m_probe, leftPanel).has_value(); }, 5000))
        << errors.constData();
    EXPECT_EQ(test::viewableWindowFrame(m_probe, leftPanel)->left(), 0) << "at the left edge";
    EXPECT_EQ(test::viewableWindowFrame(m_probe, leftPanel)->width(), 317);
    test::waitUntil([] { return false; }, 800); // the opening morph settles
    toggleLeftPanelFromTray(*icon);
    EXPECT_TRUE(test::waitUntil([&] { return !test::viewableWindowFrame(m_probe, leftPanel).has_value(); }, 5000));

    // The default left-panel shortcut (Ctrl+Alt+Space) opens the left panel, and again closes it.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space")});
    ASSERT_TRUE(test::waitUntil([&] { return test::viewableWindowFrame(m_probe, leftPanel).has_value(); }, 5000))
        << "the hot key opens the left panel";
    test::waitUntil([] { return false; }, 800);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space")});
    EXPECT_TRUE(test::waitUntil([&] { return !test::viewableWindowFrame(m_probe, leftPanel).has_value(); }, 5000))
        << "the hot key closes it again";

    QProcess second;
    startApp(second);
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(m_app.state(), QProcess::Running);
    // The reopen opened the settings window.
    EXPECT_TRUE(test::waitUntil([&] { return m_probe.findClient(QStringLiteral("Settings")) != 0; }, 5000));

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(m_app.waitForFinished(5000));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    errors += m_app.readAllStandardError();
    EXPECT_EQ(m_app.exitCode(), 0) << errors.constData();
    EXPECT_TRUE(errors.contains("app: quitting")) << errors.constData();

    // The migration looked in the real home folder, found nothing to move, and said nothing.
    EXPECT_FALSE(errors.contains("sandbox migration incomplete")) << errors.constData();
    QFile defaults(home + QStringLiteral("/config/brenlux/defaults.json"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QByteArray stored = defaults.readAll();
    EXPECT_FALSE(stored.contains("plantedUnderHome")) << stored.constData();
    EXPECT_TRUE(stored.contains("migratedFromSandbox")) << stored.constData();
}

TEST_F(BrenluxExecutable, StoredTransparencyDrawsThePanelSurfaceTranslucent)
{
    // A stored transparency of 0.5 is a surface opacity of 0.825.
    const QString folder = m_home.path() + QStringLiteral("/config/brenlux");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile defaults(folder + QStringLiteral("/defaults.json"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"settingsAppearance": {"transparency": 0.5, "animationSpeed": 0.5}})");
    defaults.close();
    startApp(m_app);
    QByteArray errors;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            errors += m_app.readAllStandardError();
            return errors.contains("app: started");
        },
        10000))
        << errors.constData();

    const QString leftPanel = QStringLiteral("Brenlux left panel");
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space")});
    ASSERT_TRUE(test::waitUntil([&] { return test::viewableWindow(m_probe, leftPanel).has_value(); }, 5000))
        << errors.constData();
    test::waitUntil([] { return false; }, 800); // the opening morph settles
    const auto frame = test::viewableWindowFrame(m_probe, leftPanel);
    ASSERT_TRUE(frame);
    // Inside the silhouette, in the padding beside the content.
    const auto alpha = test::windowPixelAlpha(m_probe, *test::viewableWindow(m_probe, leftPanel),
                                              QPoint(8, frame->height() / 2));
    ASSERT_TRUE(alpha) << "the panel is not a 32-bit window";
    EXPECT_NEAR(*alpha, 0.825, 1.5 / 255);
}

} // namespace
