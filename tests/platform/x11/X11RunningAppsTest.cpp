#include "platform/x11/X11RunningApps.h"

#include "platform/x11/X11ClientWindows.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"
#include "io/xdg/DesktopEntryIndex.h"

#include "platform/x11/X11TestClients.h"
#include "system/SystemFakes.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

// Generous: the conditions usually hold within milliseconds, but a loaded machine is slow.
constexpr int kWaitMs = 15000;
const QString kClient = QStringLiteral(BRENLUX_X11_TEST_CLIENT);

void writeEntry(const QString& id, const QString& name, const QString& arguments, const QString& extra = {})
{
    QDir().mkpath(applicationsFolder());
    QFile file(applicationsFolder() + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nName[de]=%1 (de)\nExec=\"%2\" %3\n%4")
                   .arg(name, kClient, arguments, extra)
                   .toUtf8());
}

class X11RunningAppsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(probe.isConnected());
        writeEntry("org.brenlux.TestMail", "Test Mail", "--title \"Mail window\" --class mail,TestMail");
        writeEntry("testeditor", "Test Editor", "--title \"Editor window\" --class testeditor,Editor",
                   "StartupWMClass=Editor\n");
        writeEntry("org.brenlux.Launchable", "Launchable", "--title \"Launched window\" --class launchable,Launchable");
        index = std::make_unique<DesktopEntryIndex>();
        source = std::make_shared<X11RunningApps>(*index);
        ASSERT_TRUE(source->isConnected());
        inventory = std::make_unique<RunningAppsInventory>(panel, source, &ProcessInfo::identity,
                                                           static_cast<qint32>(getpid()), std::nullopt);
        // The app's own factory builds the same over the test's display.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.brenlux.TestMail.desktop"));
        ownInventory = makeRunningAppsInventory(ownPanel, *index);
        QGuiApplication::setDesktopFileName(QString());
    }
    void TearDown() override
    {
        clients.reset();
        for (qint64 pid : detached) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        waitUntil([&] { return probe.clientList().isEmpty(); }, 3000);
    }

    QProcess* spawn(const QStringList& arguments) { return clients->spawn(arguments); }
    const AppListItem* row(const QString& name) const
    {
        for (const AppListItem& item : panel->rows) {
            if (item.name == name) {
                return &item;
            }
        }
        return nullptr;
    }
    std::shared_ptr<X11RunningAppInstance> instanceOf(const QString& name) const
    {
        const AppListItem* item = row(name);
        return item ? std::dynamic_pointer_cast<X11RunningAppInstance>(item->inventoryOrigin->instance) : nullptr;
    }

    QString clientTitles() const
    {
        QStringList titles;
        for (const std::uint32_t window : probe.clientList()) {
            titles << probe.windowTitle(window);
        }
        return titles.join(QStringLiteral(", "));
    }

    X11Probe probe {x11Session().display()};
    std::shared_ptr<FakeLeftPanel> panel = std::make_shared<FakeLeftPanel>();
    std::unique_ptr<DesktopEntryIndex> index;
    std::shared_ptr<X11RunningApps> source;
    std::unique_ptr<RunningAppsInventory> inventory;
    std::shared_ptr<FakeLeftPanel> ownPanel = std::make_shared<FakeLeftPanel>();
    std::unique_ptr<RunningAppsInventory> ownInventory;
    std::unique_ptr<X11TestClients> clients = std::make_unique<X11TestClients>(kClient);
    std::vector<qint64> detached;
};

TEST_F(X11RunningAppsTest, SeesAppsAppearHideAndQuit)
{
    // The test's own window is never listed.
    QWidget own;
    own.setWindowTitle("own window");
    own.show();
    inventory->start();
    ASSERT_TRUE(waitUntil([&] { return probe.findClient("own window") != 0; }, kWaitMs)) << clientTitles().toStdString();

    QProcess* mail = spawn({"--title", "Mail window", "--class", "mail,TestMail", "--gtk-id", "org.brenlux.TestMail"});
    ASSERT_TRUE(waitUntil([&] { return row("Test Mail") != nullptr; }, kWaitMs)) << panel->rowNames().join(", ").toStdString();
    QProcess* editor = spawn({"--title", "Editor window", "--class", "testeditor,Editor", "--windows", "2"});
    spawn({"--title", "Panel-like", "--class", "dock,Dock", "--dock"});
    spawn({"--title", "Skipped", "--class", "skipped,Skipped", "--skip-taskbar"});
    spawn({"--title", "Unknown window", "--class", "unknownthing,UnknownThing"});
    ASSERT_TRUE(waitUntil([&] { return row("Test Editor") != nullptr && row("UnknownThing") != nullptr; }, kWaitMs))
        << panel->rowNames().join(", ").toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return probe.findClient("Skipped") != 0 && probe.findClient("Panel-like") != 0
            && instanceOf("Test Editor")->windows().size() == 2;
    }, kWaitMs));
    QCoreApplication::processEvents();

    // Oldest launch first; docks and task-bar-less windows are not apps; the own process is left out.
    EXPECT_EQ(panel->rowNames(), (QStringList {"Test Mail", "Test Editor", "UnknownThing"}));
    // An app whose own desktop id is Test Mail's leaves Test Mail out too.
    ownInventory->start();
    EXPECT_EQ(ownPanel->rowNames(), (QStringList {"Test Editor", "UnknownThing"}));
    const AppListItem& mailRow = *row("Test Mail");
    EXPECT_EQ(mailRow.pinID, "app:org.brenlux.TestMail");
    EXPECT_EQ(mailRow.icon->bundlePath, applicationsFolder() + "/org.brenlux.TestMail.desktop");
    EXPECT_EQ(row("Test Editor")->pinID, "app:testeditor"); // found by StartupWMClass
    EXPECT_EQ(row("UnknownThing")->pinID, std::nullopt);
    EXPECT_EQ(row("UnknownThing")->icon, std::nullopt);
    EXPECT_EQ(instanceOf("Test Mail")->processIdentifier(), static_cast<qint32>(mail->processId()));
    EXPECT_EQ(instanceOf("Test Editor")->processIdentifier(), static_cast<qint32>(editor->processId()));

    // The same process always gives the same object.
    const auto mailInstance = instanceOf("Test Mail");
    const auto snapshot = source->snapshot();
    EXPECT_TRUE(std::any_of(snapshot.begin(), snapshot.end(), [&](const auto& i) { return i.get() == mailInstance.get(); }));

    // Hiding (minimizing) keeps the row and its id.
    const QString mailID = mailRow.id;
    const std::uint32_t mailWindow = probe.findClient("Mail window");
    QProcess::execute("xdotool", {"windowminimize", QString::number(mailWindow)});
    ASSERT_TRUE(waitUntil([&] { return mailInstance->isHidden(); }, kWaitMs)) << "the minimize never arrived";
    EXPECT_EQ(row("Test Mail")->id, mailID);

    // Quitting removes the row; the live test fails at once, before any refresh.
    mail->kill();
    mail->waitForFinished(2000);
    EXPECT_TRUE(mailInstance->isTerminated());
    EXPECT_EQ(inventory->liveInstance(mailID), nullptr);
    ASSERT_TRUE(waitUntil([&] { return row("Test Mail") == nullptr; }, kWaitMs));
    EXPECT_EQ(panel->rowNames(), (QStringList {"Test Editor", "UnknownThing"}));
}

TEST_F(X11RunningAppsTest, ANewDesktopEntryNamesARunningApp)
{
    inventory->start();
    spawn({"--title", "Late window", "--class", "lateapp,LateApp"});
    ASSERT_TRUE(waitUntil([&] { return row("LateApp") != nullptr; }, kWaitMs));
    EXPECT_EQ(row("LateApp")->pinID, std::nullopt);
    const QString id = row("LateApp")->id;

    // Installing its entry renames the row in place (same row id) once the index has rebuilt.
    writeEntry("lateapp", "Late App", "--title \"Late window\"");
    ASSERT_TRUE(waitUntil([&] { return row("Late App") != nullptr; }, kWaitMs)) << panel->rowNames().join(", ").toStdString();
    EXPECT_EQ(row("Late App")->pinID, "app:lateapp");
    EXPECT_EQ(row("Late App")->id, id);
    QFile::remove(applicationsFolder() + "/lateapp.desktop");
}

TEST_F(X11RunningAppsTest, ActivatingARowMakesItsWindowActive)
{
    inventory->start();
    spawn({"--title", "Mail window", "--class", "mail,TestMail"});
    spawn({"--title", "Editor window", "--class", "testeditor,Editor"});
    ASSERT_TRUE(waitUntil([&] { return row("Test Mail") && row("Test Editor"); }, kWaitMs));
    const std::uint32_t mailWindow = probe.findClient("Mail window");
    const std::uint32_t editorWindow = probe.findClient("Editor window");
    int closed = 0;
    inventory->opener().closePanel = [&] { ++closed; };

    panel->actions.activateApp(row("Test Mail")->id);
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == mailWindow; }, kWaitMs)) << probe.activeWindow();
    EXPECT_EQ(closed, 1);
    panel->actions.activateApp(row("Test Editor")->id);
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == editorWindow; }, kWaitMs));

    // A minimized app comes back.
    const auto mail = instanceOf("Test Mail");
    QProcess::execute("xdotool", {"windowminimize", QString::number(mailWindow)});
    ASSERT_TRUE(waitUntil([&] { return mail->isHidden(); }, kWaitMs));
    EXPECT_TRUE(mail->activate());
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == mailWindow && !mail->isHidden(); }, kWaitMs));
    EXPECT_EQ(inventory->opener().diagnostics.lines(),
              (QStringList {row("Test Mail")->id + ": open opened", row("Test Editor")->id + ": open opened"}));
}

TEST_F(X11RunningAppsTest, PinnedOpenerLaunchesFromTheDesktopEntryThenActivates)
{
    inventory->start();
    auto launcher = std::make_shared<DesktopEntryAppLauncher>(*index, [this](const QString& program, const QStringList& args,
                                                                            const QString& dir, QString*) {
        qint64 pid = 0;
        const bool started = QProcess::startDetached(program, args, dir, &pid);
        detached.push_back(pid);
        return started;
    });
    PinnedAppOpener opener([this](const QString& id) { return inventory->runningInstance(id); }, launcher);
    int closed = 0;
    opener.closePanel = [&] { ++closed; };

    opener.open("org.brenlux.Launchable");
    EXPECT_EQ(opener.diagnostics.lines(), QStringList {"org.brenlux.Launchable: launch requested"});
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(waitUntil([&] { return row("Launchable") != nullptr; }, kWaitMs)) << panel->rowNames().join(", ").toStdString();
    EXPECT_EQ(row("Launchable")->pinID, "app:org.brenlux.Launchable");

    // Running now: the second open activates it and launches nothing.
    const std::uint32_t window = probe.findClient("Launched window");
    opener.open("org.brenlux.Launchable");
    EXPECT_EQ(opener.diagnostics.lines().last(), "org.brenlux.Launchable: activated");
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == window; }, kWaitMs));
    EXPECT_EQ(detached.size(), 1u);

    // Ids outside the index or the grammar are not installed.
    opener.open("org.brenlux.Missing");
    opener.open("../applications/org.brenlux.Launchable");
    EXPECT_EQ(opener.diagnostics.lines().mid(2),
              (QStringList {"org.brenlux.Missing: not installed", "../applications/org.brenlux.Launchable: not installed"}));
    EXPECT_EQ(closed, 2);
}

} // namespace
