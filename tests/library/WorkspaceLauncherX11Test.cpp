// Opening a workspace and its tabs on a real X display: test clients stand for the apps,
// started from desktop entries in the test's private data folder, and a small script stands
// for a browser and records the arguments it was started with.
#include "persistence/LastSession.h"
#include "persistence/WorkspaceLauncher.h"
#include "io/proc/ProcessInfo.h"
#include "platform/x11/X11RunningApps.h"
#include "platform/x11/X11TestClients.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "platform/xdg/DesktopEntrySessionTabOpener.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "core/Scheduler.h"
#include "system/SystemFakes.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

constexpr int kWaitMs = 15000;
const QString kClient = QStringLiteral(BRENLUX_X11_TEST_CLIENT);

void writeEntry(const QString& id, const QString& name, const QString& exec)
{
    QDir().mkpath(applicationsFolder());
    QFile file(applicationsFolder() + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
}

class WorkspaceLauncherX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(probe.isConnected());
        ASSERT_TRUE(calls.isValid());
        writeEntry("org.brenlux.WorkA", "Work A", QStringLiteral("\"%1\" --title \"A window\" --class worka,WorkA").arg(kClient));
        writeEntry("org.brenlux.WorkB", "Work B", QStringLiteral("\"%1\" --title \"B window\" --class workb,WorkB").arg(kClient));
        // The browser writes its arguments, each ended by a NUL, to a file of its own.
        const QString script = calls.filePath(QStringLiteral("browser.sh"));
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"%1/part.$$\" && mv \"%1/part.$$\" \"%1/call.$$\"\n")
                       .arg(calls.path())
                       .toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        writeEntry("org.brenlux.ListBrowser", "List Browser", QStringLiteral("\"%1\" %U").arg(script));
        writeEntry("org.brenlux.OneBrowser", "One Browser", QStringLiteral("\"%1\" %u").arg(script));

        index = std::make_unique<DesktopEntryIndex>();
        inventory = std::make_unique<RunningAppsInventory>(std::make_shared<FakeLeftPanel>(),
                                                           std::make_shared<X11RunningApps>(*index), &ProcessInfo::identity,
                                                           static_cast<qint32>(getpid()), std::nullopt);
        inventory->start();
        launcher = std::make_shared<DesktopEntryAppLauncher>(
            *index, [this](const QString& program, const QStringList& arguments, const QString& folder, QString*) {
                qint64 pid = 0;
                const bool started = QProcess::startDetached(program, arguments, folder, &pid);
                detached.push_back(pid);
                return started;
            });
    }

    void TearDown() override
    {
        clients.reset();
        for (qint64 pid : detached) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        waitUntil([&] { return probe.clientList().isEmpty(); }, 3000);
    }

    // The argument lists the browser was started with, in no particular order.
    QList<QStringList> browserCalls() const
    {
        QList<QStringList> result;
        for (const QString& name : QDir(calls.path()).entryList({QStringLiteral("call.*")}, QDir::Files, QDir::Name)) {
            QFile file(calls.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            QStringList arguments;
            for (const QByteArray& argument : file.readAll().split('\0')) {
                arguments << QString::fromUtf8(argument);
            }
            arguments.removeLast(); // after the last NUL
            result << arguments;
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    X11Probe probe {x11Session().display()};
    QTemporaryDir calls;
    std::unique_ptr<DesktopEntryIndex> index;
    std::unique_ptr<RunningAppsInventory> inventory;
    std::shared_ptr<DesktopEntryAppLauncher> launcher;
    std::vector<qint64> detached;
    std::unique_ptr<X11TestClients> clients = std::make_unique<X11TestClients>(kClient);
};

} // namespace

// [A running, B not]: B is launched, and A, the workspace's first app, ends in front although
// B's new window took the focus when it mapped.
TEST_F(WorkspaceLauncherX11Test, OpeningLaunchesWhatIsNotRunningAndKeepsTheFirstAppInFront)
{
    clients->spawn({"--title", "A window", "--class", "worka,WorkA"});
    ASSERT_TRUE(waitUntil([&] { return inventory->runningInstance("org.brenlux.WorkA") != nullptr; }, kWaitMs));
    const std::uint32_t aWindow = probe.findClient("A window");
    ASSERT_NE(aWindow, 0u);
    QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(aWindow)});

    WorkspaceLauncher workspaces([this](const QString& id) { return inventory->runningInstance(id); }, launcher,
                                 QtScheduler::shared());
    int closed = 0;
    workspaces.closePanel = [&] { ++closed; };
    ASSERT_TRUE(workspaces.open({"org.brenlux.WorkA", "org.brenlux.WorkB", "org.brenlux.WorkA"}));
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(waitUntil([&] { return probe.findClient("B window") != 0; }, kWaitMs));
    EXPECT_EQ(detached.size(), 1u) << "only B is launched";
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == aWindow; }, kWaitMs));
    // Once the launcher has settled, A is still in front.
    waitUntil([] { return false; }, int(WorkspaceLauncher::kSettleTime.count()) + 500);
    EXPECT_EQ(probe.activeWindow(), aWindow);
}

// Each saved address reaches the browser as one argument, whatever it holds; an entry taking a
// single address is started once per address.
TEST_F(WorkspaceLauncherX11Test, TheBrowserGetsEachAddressAsOneArgument)
{
    const QStringList addresses {"https://example.org/a%20b?q=%22x%22&c=$(touch%20pwned)",
                                 "https://example.org/it's;rm",
                                 "https://example.org/plain"};
    QList<LastSession::Tab> tabs;
    for (const QString& address : addresses) {
        tabs.append({QStringLiteral("title"), address});
    }
    const LastSession session {QDateTime::currentDateTimeUtc(),
                               {{"org.brenlux.ListBrowser", "List Browser", tabs}, {"org.brenlux.OneBrowser", "One Browser", tabs}}};
    DesktopEntrySessionTabOpener opener(*launcher);
    openSessionTabs(session, opener);

    ASSERT_TRUE(waitUntil([&] { return browserCalls().size() == 4; }, kWaitMs)) << browserCalls().size();
    QList<QStringList> expected {addresses, {addresses[0]}, {addresses[1]}, {addresses[2]}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(browserCalls(), expected);
}
