// The first run of the real brenlux executable from an empty home on the test's X display: the
// onboarding panel at the left edge, walked through from the keyboard, its record in the
// preferences, and what a restart shows afterwards.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "platform/x11/X11TestClients.h"
#include "support/FakeA11yStatus.h"
#include "support/PanelDriver.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;
const QString kOnboarding = QStringLiteral("Brenlux onboarding");
const QString kLeftPanel = QStringLiteral("Brenlux left panel");

class OnboardingExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
    }

    void TearDown() override { test::stopBrenlux(m_app, m_errors, HasFailure()); }

    void start()
    {
        m_errors.clear();
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), m_environment, m_errors))
            << m_errors.constData();
    }

    void stop()
    {
        ::kill(static_cast<pid_t>(m_app.processId()), SIGTERM);
        ASSERT_TRUE(m_app.waitForFinished(10000));
    }

    QString focusedTitle() const
    {
        xcb_connection_t* c = m_probe.connection();
        xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const std::uint32_t window = focus != nullptr ? focus->focus : 0;
        free(focus);
        return window > 1 ? m_probe.windowTitle(window) : QString();
    }

    std::optional<QRect> frame(const QString& title) const { return test::viewableWindowFrame(m_probe, title); }

    QJsonObject defaults() const
    {
        QFile file(m_environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/brenlux/defaults.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Waits for the onboarding panel to show with the keyboard, settled.
    bool onboardingHasFocus()
    {
        if (!test::waitUntil([&] { return frame(kOnboarding).has_value() && focusedTitle() == kOnboarding; }, kWaitMs)) {
            return false;
        }
        pause(800);
        return true;
    }

    void capture(const QString& name)
    {
        test::PanelWindow panel(m_probe, kOnboarding);
        const QImage image = panel.capture(test::screenshotPath(name));
        EXPECT_EQ(image.size(), QSize(317, 720)) << name.toStdString();
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_F(OnboardingExecutable, TheFirstRunWalksThroughAndOpensTheLeftPanel)
{
    start();
    ASSERT_TRUE(onboardingHasFocus()) << qPrintable(focusedTitle());
    const std::optional<QRect> shown = frame(kOnboarding);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->x(), 0);
    EXPECT_EQ(shown->size(), QSize(317, 720));
    capture(QStringLiteral("onboarding-welcome"));

    // Return: the panel shortcuts.
    xdotool({"key", "Return"});
    pause(900);
    capture(QStringLiteral("onboarding-shortcuts"));

    // The left row's "Record New Hotkey" from the keyboard (Back, then the left row's button),
    // then Ctrl+Alt+J: the new shortcut is stored.
    xdotool({"key", "Tab", "Tab", "space"});
    pause(600);
    capture(QStringLiteral("onboarding-shortcuts-recording"));
    xdotool({"key", "ctrl+alt+j"});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QJsonObject left = defaults().value(QStringLiteral("shortcutOpenLeftPanel")).toObject();
            return left.value(QStringLiteral("keyCode")).toInt() == 38;
        },
        kWaitMs))
        << QJsonDocument(defaults()).toJson().constData();
    pause(600);
    capture(QStringLiteral("onboarding-shortcuts-recorded"));

    // Recording again and pressing a key without a modifier: refused, the message under the keys,
    // the stored shortcut unchanged.
    xdotool({"key", "space"});
    pause(600);
    xdotool({"key", "k"});
    pause(900);
    capture(QStringLiteral("onboarding-shortcuts-rejected"));
    EXPECT_EQ(defaults().value(QStringLiteral("shortcutOpenLeftPanel")).toObject().value(QStringLiteral("keyCode")).toInt(),
              38);

    // From the left row's button past the right row's to the screen-edge pill: "Enable" stores it.
    xdotool({"key", "Tab", "Tab", "space"});
    EXPECT_TRUE(test::waitUntil(
        [&] { return defaults().value(QStringLiteral("screenEdgeEnabled")) == QJsonValue(true); }, kWaitMs))
        << QJsonDocument(defaults()).toJson().constData();
    pause(600);
    capture(QStringLiteral("onboarding-shortcuts-screen-edge-on"));

    // Return: the permissions; Return: the final step; Return: "Try it now" opens the left panel.
    xdotool({"key", "Return"});
    pause(900);
    capture(QStringLiteral("onboarding-grant-access"));
    xdotool({"key", "Return"});
    pause(900);
    capture(QStringLiteral("onboarding-final"));
    EXPECT_FALSE(defaults().contains(QStringLiteral("onboardingCompleted"))) << "nothing recorded while it shows";
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return !frame(kOnboarding).has_value(); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return frame(kLeftPanel).has_value(); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QJsonObject stored = defaults();
            return stored.value(QStringLiteral("onboardingCompleted")) == QJsonValue(true)
                && stored.value(QStringLiteral("accessSetupShown")) == QJsonValue(true);
        },
        kWaitMs));

    // The recorded shortcut toggles the left panel; the former one no longer does.
    pause(800);
    xdotool({"key", "ctrl+alt+j"});
    ASSERT_TRUE(test::waitUntil([&] { return !frame(kLeftPanel).has_value(); }, kWaitMs));
    pause(500);
    xdotool({"key", "ctrl+alt+space"});
    pause(1500);
    EXPECT_FALSE(frame(kLeftPanel).has_value()) << "Ctrl+Alt+Space is no longer the left panel's";
    xdotool({"key", "ctrl+alt+j"});
    EXPECT_TRUE(test::waitUntil([&] { return frame(kLeftPanel).has_value(); }, kWaitMs));

    // A restart shows nothing.
    stop();
    start();
    pause(2000);
    EXPECT_FALSE(frame(kOnboarding).has_value());
}

TEST_F(OnboardingExecutable, EscapeGivesTheKeyboardBackToTheClientThatHadIt)
{
    m_clients.spawn({"--title", "Helper", "--class", "helper,Helper"});
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(QStringLiteral("Helper")) != 0; }, kWaitMs));
    xdotool({"windowactivate", "--sync", QString::number(m_probe.findClient(QStringLiteral("Helper")))});
    ASSERT_TRUE(test::waitUntil([&] { return focusedTitle() == QStringLiteral("Helper"); }, kWaitMs));
    start();
    ASSERT_TRUE(onboardingHasFocus()) << qPrintable(focusedTitle());
    xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitUntil([&] { return !frame(kOnboarding).has_value(); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return focusedTitle() == QStringLiteral("Helper"); }, kWaitMs))
        << qPrintable(focusedTitle());
    EXPECT_FALSE(frame(kLeftPanel).has_value()) << "closing opens no panel";
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QJsonObject stored = defaults();
            return stored.value(QStringLiteral("onboardingCompleted")) == QJsonValue(true)
                && stored.value(QStringLiteral("accessSetupShown")) == QJsonValue(true);
        },
        kWaitMs));
}

TEST_F(OnboardingExecutable, AllowAllTurnsTheAccessibilityBusOn)
{
    // A private session bus whose accessibility bus launcher says "off"; the calendar folder is
    // chosen already, so asking for everything asks only for accessibility.
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection service = QDBusConnection::connectToBus(bus.address(), QStringLiteral("a11y-service"));
    QThread serviceThread;
    test::FakeA11yStatus status;
    status.moveToThread(&serviceThread);
    serviceThread.start();
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/a11y/bus"), &status, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.a11y.Bus")));
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QString calendars = m_home.path() + QStringLiteral("/calendars");
    ASSERT_TRUE(QDir().mkpath(calendars));
    const QString folder = m_environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/brenlux");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/defaults.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"calendarFolder": "%1"})").arg(calendars).toUtf8());
    file.close();

    start();
    ASSERT_TRUE(onboardingHasFocus());
    xdotool({"key", "Return"});
    pause(900);
    xdotool({"key", "Return"});
    pause(900);
    // The browser extension's steps (no browser here has it), Back, then "Allow All".
    xdotool({"key", "Tab", "Tab", "Tab", "space"});
    EXPECT_TRUE(test::waitUntil([&] { return status.enabled.load(); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil(
        [&] { return defaults().value(QStringLiteral("askedAccessibilityForTabs")) == QJsonValue(true); }, kWaitMs));
    pause(2500); // the next poll shows the row allowed
    capture(QStringLiteral("onboarding-grant-access-allowed"));

    test::stopBrenlux(m_app, m_errors, HasFailure());
    service.unregisterObject(QStringLiteral("/org/a11y/bus"));
    serviceThread.quit();
    serviceThread.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("a11y-service"));
}

TEST_F(OnboardingExecutable, AfterTheOnboardingOnlyMissingAccessIsShownAndDoneCloses)
{
    const QString folder = m_environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/brenlux");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/defaults.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"onboardingCompleted": true})");
    file.close();
    start();
    ASSERT_TRUE(onboardingHasFocus()) << "the calendar was never asked: the permissions alone";
    capture(QStringLiteral("onboarding-grant-access-done"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return !frame(kOnboarding).has_value(); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return defaults().value(QStringLiteral("accessSetupShown")) == QJsonValue(true); },
                                kWaitMs));
    EXPECT_FALSE(frame(kLeftPanel).has_value()) << "Done opens no panel";
}

TEST_F(OnboardingExecutable, TheWelcomeIsDarkWithTheDesktopLightOrDark)
{
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark desktop" : "light desktop");
        QTemporaryDir home;
        m_environment = test::privateAppEnvironment(home.path());
        test::DesktopSchemePortal portal(dark);
        ASSERT_TRUE(portal.isServing());
        portal.applyTo(m_environment);
        start();
        ASSERT_TRUE(onboardingHasFocus());
        test::PanelWindow panel(m_probe, kOnboarding);
        const QImage image = panel.capture(test::screenshotPath(QStringLiteral("onboarding-welcome"), dark));
        ASSERT_EQ(image.size(), QSize(317, 720));
        // The card's surface at the column's left, beside the text: dark on either desktop.
        const QColor surface = image.pixelColor(8, 360);
        EXPECT_LT(surface.lightness(), 80) << surface.name().toStdString();
        stop();
    }
}

TEST_F(OnboardingExecutable, QuittingOrDyingMidFlowStartsAtWelcomeAgain)
{
    start();
    ASSERT_TRUE(onboardingHasFocus());
    stop();
    EXPECT_FALSE(defaults().contains(QStringLiteral("onboardingCompleted"))) << "quitting records nothing";
    EXPECT_FALSE(defaults().contains(QStringLiteral("accessSetupShown")));

    start();
    ASSERT_TRUE(onboardingHasFocus());
    xdotool({"key", "Return"});
    pause(900);
    ::kill(static_cast<pid_t>(m_app.processId()), SIGKILL);
    ASSERT_TRUE(m_app.waitForFinished(10000));
    EXPECT_FALSE(defaults().contains(QStringLiteral("onboardingCompleted")));
    start();
    EXPECT_TRUE(onboardingHasFocus()) << "the next start shows the onboarding again";
}

} // namespace

