#include "platform/x11/X11ClientWindows.h"

#include "X11TestClients.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace brenlux;
using namespace brenlux::test;

namespace {

// Generous: the conditions usually hold within milliseconds, but a loaded machine is slow.
constexpr int kWaitMs = 15000;
const QString kClient = QStringLiteral(BRENLUX_X11_TEST_CLIENT);

class X11ClientWindowsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        clients.reset();
        waitUntil([&] { return probe.clientList().isEmpty(); }, 3000);
    }
    QProcess* spawn(const QStringList& arguments) { return clients->spawn(arguments); }
    std::vector<X11ClientWindow> titled(const X11ClientWindows& windows, const QString& prefix) const
    {
        std::vector<X11ClientWindow> out;
        for (const X11ClientWindow& w : windows.windows()) {
            if (w.title.startsWith(prefix)) {
                out.push_back(w);
            }
        }
        return out;
    }

    X11Probe probe {x11Session().display()};
    std::unique_ptr<X11TestClients> clients = std::make_unique<X11TestClients>(kClient);
};

TEST_F(X11ClientWindowsTest, ReadsHintsAndTheProcessFromTheServer)
{
    X11ClientWindows windows;
    ASSERT_TRUE(windows.isConnected());
    QProcess* plain = spawn({"--title", "hinted", "--class", "inst,Klass", "--gtk-id", "org.example.Hinted"});
    ASSERT_TRUE(waitUntil([&] { return windows.windows().size() == 1; }, kWaitMs));
    // Without _NET_WM_PID the X-Resource extension still names the process.
    QProcess* quiet = spawn({"--title", "pidless", "--class", "quiet,Quiet", "--no-pid"});
    spawn({"--title", "dock", "--dock"});
    spawn({"--title", "skipper", "--skip-taskbar"});
    ASSERT_TRUE(waitUntil([&] { return windows.windows().size() == 4; }, kWaitMs));

    const auto hinted = titled(windows, "hinted");
    ASSERT_EQ(hinted.size(), 1u);
    EXPECT_EQ(hinted[0].wmClassInstance, "inst");
    EXPECT_EQ(hinted[0].wmClassClass, "Klass");
    EXPECT_EQ(hinted[0].gtkApplicationId, "org.example.Hinted");
    EXPECT_EQ(hinted[0].pid, static_cast<qint32>(plain->processId()));
    EXPECT_TRUE(hinted[0].isAppWindow);
    EXPECT_FALSE(hinted[0].isHidden);
    EXPECT_EQ(titled(windows, "pidless")[0].pid, static_cast<qint32>(quiet->processId()));
    EXPECT_FALSE(titled(windows, "dock")[0].isAppWindow);
    EXPECT_FALSE(titled(windows, "skipper")[0].isAppWindow);

    // The list keeps the manager's order: the first window mapped comes first.
    EXPECT_EQ(windows.windows().front().title, "hinted");
}

TEST_F(X11ClientWindowsTest, ABurstOfChangesGivesOneChangeSignal)
{
    spawn({"--title", "burst", "--class", "burst,Burst", "--windows", "40"});
    X11ClientWindows windows;
    ASSERT_TRUE(waitUntil([&] { return titled(windows, "burst").size() == 40; }, kWaitMs));
    waitUntil([] { return false; }, 200); // let the mapping settle
    QSignalSpy changed(&windows, &X11ClientWindows::changed);

    // Change WM_CLASS of every window from the probe's connection, then let every event arrive
    // before the event loop runs once.
    xcb_connection_t* c = probe.connection();
    const QByteArray newClass("renamed\0Renamed\0", 16);
    for (const X11ClientWindow& w : titled(windows, "burst")) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(newClass.size()), newClass.constData());
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    QThread::msleep(300);
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }, kWaitMs));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(changed.count(), 1);
    const auto renamed = titled(windows, "burst");
    EXPECT_TRUE(std::all_of(renamed.begin(), renamed.end(), [](const X11ClientWindow& w) { return w.wmClassClass == "Renamed"; }));

    // Minimizing is seen through _NET_WM_STATE.
    const std::uint32_t first = renamed.front().window;
    QProcess::execute("xdotool", {"windowminimize", QString::number(first)});
    EXPECT_TRUE(waitUntil([&] {
        const auto now = titled(windows, "burst");
        return std::any_of(now.begin(), now.end(), [&](const X11ClientWindow& w) { return w.window == first && w.isHidden; });
    }, kWaitMs));

    // Activation raises and focuses it again.
    EXPECT_TRUE(windows.activate(first));
    EXPECT_TRUE(waitUntil([&] { return windows.activeWindow() == first; }, kWaitMs));
    EXPECT_FALSE(windows.activate(0));
}

TEST(X11ClientWindowsNoDisplay, AnUnreachableDisplayGivesNothing)
{
    X11ClientWindows windows(QStringLiteral(":9999"));
    EXPECT_FALSE(windows.isConnected());
    EXPECT_TRUE(windows.windows().empty());
    EXPECT_FALSE(windows.activate(1));
    windows.sync();
}

} // namespace
