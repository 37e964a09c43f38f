// Drives the real brenlux executable on the test's X display from the keyboard: the quick
// switch and the left panel's arrow keys bring the chosen client to the front, and Right hands
// the keyboard to the right panel.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "platform/x11/X11TestClients.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;

class LeftPanelExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        const QProcessEnvironment environment = test::privateAppEnvironment(m_home.path());

        // Two clients, started one after the other: the panel lists them oldest first.
        m_clients.spawn({"--title", "Client one", "--class", "one,ClientOne"});
        ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient("Client one") != 0; }, kWaitMs));
        pause(1100); // launch times a second apart
        m_clients.spawn({"--title", "Client two", "--class", "two,ClientTwo"});
        ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient("Client two") != 0; }, kWaitMs));

        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), environment, m_errors))
            << m_errors.constData();
    }

    void TearDown() override { test::stopBrenlux(m_app, m_errors, HasFailure()); }

    std::uint32_t client(const char* title) const { return m_probe.findClient(QString::fromLatin1(title)); }
    bool isActive(const char* title) const { return m_probe.activeWindow() == client(title); }

    QString focusedTitle() const
    {
        xcb_connection_t* c = m_probe.connection();
        xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const std::uint32_t window = focus != nullptr ? focus->focus : 0;
        free(focus);
        return window > 1 ? m_probe.windowTitle(window) : QString();
    }

    bool panelShown(const char* title) const
    {
        return test::viewableWindowFrame(m_probe, QString::fromLatin1(title)).has_value();
    }

    QTemporaryDir m_home;
    X11Probe m_probe {test::x11Session().display()};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_F(LeftPanelExecutable, KeyboardChoosesTheClient)
{
    // Alt+Tab, Tab, release: the second row is chosen and comes to the front.
    xdotool({"windowactivate", "--sync", QString::number(client("Client one"))});
    ASSERT_TRUE(test::waitUntil([&] { return isActive("Client one"); }, kWaitMs));
    // The switch holds the keyboard before its panel shows, so once the panel is up every key
    // reaches it in order.
    xdotool({"keydown", "alt", "key", "Tab"});
    ASSERT_TRUE(test::waitUntil([&] { return panelShown("Brenlux left panel"); }, kWaitMs));
    xdotool({"key", "Tab"});
    pause(300);
    xdotool({"keyup", "alt"});
    EXPECT_TRUE(test::waitUntil([&] { return isActive("Client two"); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return !panelShown("Brenlux left panel"); }, kWaitMs));
    pause(500);
    EXPECT_TRUE(isActive("Client two")) << "stays in front after the panel closes";

    // Ctrl+Alt+Space, Down, Return: the first row. The keys count once the panel has opened.
    xdotool({"key", "ctrl+alt+space"});
    ASSERT_TRUE(test::waitUntil([&] { return focusedTitle() == "Brenlux left panel"; }, kWaitMs));
    pause(1500);
    xdotool({"key", "Down"});
    pause(200);
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return isActive("Client one"); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return !panelShown("Brenlux left panel"); }, kWaitMs));
    pause(500);
    EXPECT_TRUE(isActive("Client one")) << "stays in front after the panel hands the keyboard back";

    // Right, with the search field empty: the right panel opens and takes the keyboard.
    xdotool({"key", "ctrl+alt+space"});
    ASSERT_TRUE(test::waitUntil([&] { return focusedTitle() == "Brenlux left panel"; }, kWaitMs));
    pause(1500);
    xdotool({"key", "Right"});
    EXPECT_TRUE(test::waitUntil([&] { return focusedTitle() == "Brenlux right panel"; }, kWaitMs))
        << qPrintable(focusedTitle());
}

// Quitting in the middle of a quick switch gives the keyboard back.
TEST_F(LeftPanelExecutable, QuitDuringASwitchReleasesTheKeyboard)
{
    xdotool({"keydown", "alt", "key", "Tab"});
    EXPECT_TRUE(test::waitUntil([&] { return !m_probe.keyboardIsFree(); }, kWaitMs)) << "the switch holds the keyboard";
    ::kill(static_cast<pid_t>(m_app.processId()), SIGTERM);
    EXPECT_TRUE(m_app.waitForFinished(10000));
    EXPECT_TRUE(test::waitUntil([&] { return m_probe.keyboardIsFree(); }, kWaitMs));
    xdotool({"keyup", "alt"});
}

} // namespace
