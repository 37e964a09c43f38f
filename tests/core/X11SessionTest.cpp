#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_atom_t markAtom(xcb_connection_t* c)
{
    static const char name[] = "BRENLUX_TEST_SESSION_MARK";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

void markRoot(const brenlux::test::X11Probe& probe)
{
    xcb_connection_t* c = probe.connection();
    const std::uint32_t value = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, probe.root(), markAtom(c), XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c);
}

bool hasMark(const brenlux::test::X11Probe& probe)
{
    xcb_connection_t* c = probe.connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, probe.root(), markAtom(c), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool marked = reply != nullptr && xcb_get_property_value_length(reply) == 4;
    free(reply);
    return marked;
}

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
        ASSERT_TRUE(probe.isConnected());
        EXPECT_TRUE(probe.windowManagerName().isEmpty());
        // Marks this server: once it is stopped, another test's server may take the same display
        // number, but it cannot carry the mark.
        markRoot(probe);
        ASSERT_TRUE(hasMark(probe));
    }
    const QString display = other.display();
    other.stop();
    brenlux::test::X11Probe gone(display);
    EXPECT_TRUE(!gone.isConnected() || !hasMark(gone)) << "the stopped server still answers";
}

} // namespace
