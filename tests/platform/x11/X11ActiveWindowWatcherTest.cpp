#include "platform/x11/X11ActiveWindowWatcher.h"

#include "X11TestClients.h"

#include "platform/x11/X11ClientWindows.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QSignalSpy>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace brenlux;
using namespace brenlux::test;

namespace {

constexpr int kWaitMs = 15000;
const QString kClient = QStringLiteral(BRENLUX_X11_TEST_CLIENT);

TEST(X11ActiveWindowWatcher, ReportsEachChangeOfTheActiveWindowOnly)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    auto clients = std::make_unique<X11TestClients>(kClient);
    clients->spawn({"--title", "watched-one"});
    clients->spawn({"--title", "watched-two"});
    ASSERT_TRUE(waitUntil([&] { return probe.findClient("watched-one") != 0 && probe.findClient("watched-two") != 0; },
                          kWaitMs));
    const std::uint32_t one = probe.findClient("watched-one");
    const std::uint32_t two = probe.findClient("watched-two");

    X11ActiveWindowWatcher watcher;
    QSignalSpy changed(&watcher, &ActiveWindowWatching::activeWindowChanged);
    X11ClientWindows windows;
    for (const std::uint32_t window : {probe.activeWindow() == one ? two : one, probe.activeWindow() == one ? one : two}) {
        const qsizetype before = changed.count();
        ASSERT_TRUE(windows.activate(window));
        EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == window && changed.count() > before; }, kWaitMs));
    }

    // Another property of the root window is not a change of the active window.
    waitUntil([] { return false; }, 200);
    const qsizetype settled = changed.count();
    xcb_connection_t* c = probe.connection();
    const QByteArray value("other");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, probe.root(), probe.atom("BRENLUX_TEST_OTHER"), XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(changed.count(), settled);

    clients.reset();
    waitUntil([&] { return probe.clientList().isEmpty(); }, 3000);
}

TEST(X11ActiveWindowWatcher, WithoutADisplayItReportsNothing)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    {
        X11ActiveWindowWatcher watcher;
        QSignalSpy changed(&watcher, &ActiveWindowWatching::activeWindowChanged);
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(changed.count(), 0);
    }
    qputenv("DISPLAY", display);
}

} // namespace
