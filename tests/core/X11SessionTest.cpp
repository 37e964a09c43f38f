#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(X11Session, MappedWindowAppearsInTheClientList)
{
    auto& session = brenlux::test::x11Session();
    ASSERT_TRUE(session.isRunning());
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    brenlux::test::X11Probe probe(session.display());
    ASSERT_TRUE(probe.isConnected());
    EXPECT_EQ(probe.windowManagerName(), QStringLiteral("Openbox"));

    QWindow window;
    window.setTitle(QStringLiteral("fixture-probe-window"));
    window.resize(200, 120);
    window.show();

    ASSERT_TRUE(brenlux::test::waitUntil([&] { return probe.findClient(window.title()) != 0; }))
        << "the window never reached _NET_CLIENT_LIST";
    EXPECT_TRUE(probe.clientList().contains(static_cast<std::uint32_t>(window.winId())));

    window.hide();
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return probe.findClient(window.title()) == 0; }));
}

TEST(X11Session, SecondSessionGetsItsOwnDisplayAndStopsCleanly)
{
    brenlux::test::XvfbSession other;
    ASSERT_TRUE(other.start({.screen = QStringLiteral("800x600x24"), .windowManager = false})) << qPrintable(other.errorText());
    EXPECT_NE(other.display(), brenlux::test::x11Session().display());
    {
        brenlux::test::X11Probe probe(other.display());
        EXPECT_TRUE(probe.isConnected());
        EXPECT_TRUE(probe.windowManagerName().isEmpty());
    }
    const QString display = other.display();
    other.stop();
    brenlux::test::X11Probe gone(display);
    EXPECT_FALSE(gone.isConnected());
}

} // namespace
