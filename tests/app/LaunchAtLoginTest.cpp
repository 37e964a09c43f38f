#include "services/login/LaunchAtLoginController.h"
#include "services/login/LoginItemService.h"
#include "core/Scheduler.h"
#include "core/SerialQueue.h"
#include "support/TestEnvironment.h"

#include <QCoroSignal>
#include <QScopeGuard>
#include <QSemaphore>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

using namespace brenlux;
using namespace std::chrono_literals;

// A login-item service whose commands wait until the test releases them.
class FakeLoginItemService final : public QObject, public LoginItemService {
    Q_OBJECT

public:
    LoginItemStatus current = LoginItemStatus::notRegistered;
    // What a register turns the status into.
    LoginItemStatus afterRegister = LoginItemStatus::enabled;
    std::optional<int> error;
    bool holdCommands = false;
    QStringList commands;

    QCoro::Task<LoginItemStatus> status() override { co_return current; }

    QCoro::Task<std::optional<int>> perform(LoginItemCommand command) override
    {
        commands << (command == LoginItemCommand::registerItem ? QStringLiteral("register") : QStringLiteral("unregister"));
        if (holdCommands) {
            co_await qCoro(this, &FakeLoginItemService::released);
        }
        if (!error) {
            current = command == LoginItemCommand::registerItem ? afterRegister : LoginItemStatus::notRegistered;
        }
        co_return error;
    }

Q_SIGNALS:
    void released();
};

struct Fixture {
    std::shared_ptr<FakeLoginItemService> service = std::make_shared<FakeLoginItemService>();
    ManualScheduler scheduler;
    LaunchAtLoginController controller {service, LaunchAtLoginController::kOperationTimeout, scheduler};
};

TEST(LaunchAtLoginController, TurningOnShowsProgressThenTheNewStatus)
{
    Fixture f;
    EXPECT_EQ(f.controller.statusLabel(), QStringLiteral("Checking"));
    f.controller.setEnabled(true); // status not read yet: nothing
    EXPECT_TRUE(f.service->commands.isEmpty());

    f.controller.refresh();
    ASSERT_EQ(f.controller.status(), LoginItemStatus::notRegistered);
    EXPECT_TRUE(f.controller.canToggle());

    f.service->holdCommands = true;
    f.controller.setEnabled(true);
    EXPECT_EQ(f.controller.busy(), LoginItemCommand::registerItem);
    EXPECT_EQ(f.controller.statusLabel(), QStringLiteral("Turning on"));
    EXPECT_FALSE(f.controller.canToggle());
    f.controller.refresh(); // ignored while a command runs
    f.controller.setEnabled(false);
    EXPECT_EQ(f.service->commands.size(), 1);

    emit f.service->released();
    EXPECT_TRUE(test::waitUntil([&] { return !f.controller.busy().has_value(); }, 2000));
    EXPECT_EQ(f.controller.status(), LoginItemStatus::enabled);
    EXPECT_EQ(f.controller.statusLabel(), QStringLiteral("On"));
    EXPECT_TRUE(f.controller.noticeMessage().isEmpty());
}

TEST(LaunchAtLoginController, ACommandWithoutAnAnswerTimesOutAndTheLateAnswerIsDropped)
{
    Fixture f;
    f.controller.refresh();
    f.service->holdCommands = true;
    f.controller.setEnabled(true);
    f.scheduler.advance(9999ms);
    EXPECT_TRUE(f.controller.busy().has_value());
    f.scheduler.advance(1ms);
    EXPECT_FALSE(f.controller.busy().has_value());
    EXPECT_EQ(f.controller.failure(), (LoginItemFailure {LoginItemFailure::Kind::timedOut, 0}));
    EXPECT_TRUE(f.controller.showsSettingsButton());
    const auto generation = f.controller.generation();
    f.service->afterRegister = LoginItemStatus::enabled;
    emit f.service->released();
    test::waitUntil([] { return false; }, 50);
    EXPECT_EQ(f.controller.generation(), generation);
    EXPECT_EQ(f.controller.failure(), (LoginItemFailure {LoginItemFailure::Kind::timedOut, 0}));
}

TEST(LaunchAtLoginController, FailuresAreKeptAndStatesGateTheSwitch)
{
    Fixture f;
    f.service->error = 13;
    f.controller.refresh();
    f.controller.setEnabled(true);
    EXPECT_EQ(f.controller.failure(), (LoginItemFailure {LoginItemFailure::Kind::failed, 13}));
    EXPECT_TRUE(f.controller.noticeMessage().contains(QStringLiteral("error 13")));
    EXPECT_EQ(f.controller.status(), LoginItemStatus::notRegistered);

    f.service->error.reset();
    for (auto status : {LoginItemStatus::unavailable, LoginItemStatus::requiresApproval}) {
        f.service->current = status;
        f.controller.refresh();
        f.service->commands.clear();
        f.controller.setEnabled(true);
        f.controller.setEnabled(false);
        EXPECT_TRUE(f.service->commands.isEmpty());
        EXPECT_FALSE(f.controller.canToggle());
    }
    EXPECT_TRUE(f.controller.isAwaitingApproval());
    f.controller.cancelRequest();
    EXPECT_EQ(f.service->commands, QStringList {QStringLiteral("unregister")});
}

TEST(XdgAutostartLoginItemService, WritesAndRemovesTheAutostartEntry)
{
    QTemporaryDir dir;
    const QString executable = dir.filePath(QStringLiteral("my apps/brenlux"));
    QDir().mkpath(dir.filePath(QStringLiteral("my apps")));
    QFile(executable).open(QIODevice::WriteOnly);
    auto shared = std::make_shared<XdgAutostartLoginItemService>(dir.filePath(QStringLiteral("autostart")),
                                                                 QStringLiteral("com.example.app"), QStringList {executable});
    ManualScheduler scheduler;
    LaunchAtLoginController controller(shared, 10s, scheduler);
    controller.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return controller.status().has_value(); }, 5000));
    EXPECT_EQ(controller.status(), LoginItemStatus::notRegistered);
    controller.setEnabled(true);
    EXPECT_TRUE(test::waitUntil([&] { return controller.status() == LoginItemStatus::enabled; }, 5000));

    QFile entry(shared->entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + executable + QStringLiteral("\"\n"))) << qPrintable(text);
    // Once the program is gone the session skips the entry.
    EXPECT_TRUE(text.contains(QStringLiteral("\nTryExec=") + executable + QStringLiteral("\n"))) << qPrintable(text);
    entry.close();

    controller.setEnabled(false);
    EXPECT_TRUE(test::waitUntil([&] { return controller.status() == LoginItemStatus::notRegistered; }, 5000));
    EXPECT_FALSE(QFile::exists(shared->entryPath()));

    auto gone = std::make_shared<XdgAutostartLoginItemService>(dir.filePath(QStringLiteral("autostart")), QStringLiteral("x"),
                                                               QStringList {dir.filePath(QStringLiteral("gone"))});
    LaunchAtLoginController goneController(gone, 10s, scheduler);
    goneController.refresh();
    EXPECT_TRUE(test::waitUntil([&] { return goneController.status() == LoginItemStatus::notFound; }, 5000));
}

// The login item starts the copy of the app that turned it on: the Exec of the desktop entry
// installed with that executable, or the executable itself when there is no usable entry.
TEST(XdgAutostartLoginItemService, TheCommandIsTheInstalledEntrysExecElseTheExecutable)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("pre fix"));
    const QString executable = prefix + QStringLiteral("/bin/brenlux");
    const QString installed = prefix + QStringLiteral("/libexec/brenlux-start");
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + QStringLiteral("/libexec"));
    QDir().mkpath(prefix + QStringLiteral("/share/applications"));
    QFile(executable).open(QIODevice::WriteOnly);
    QFile(installed).open(QIODevice::WriteOnly);
    const QString id = QStringLiteral("com.example.app");
    const QString entryPath = prefix + QStringLiteral("/share/applications/") + id + QStringLiteral(".desktop");

    struct Case {
        const char* name;
        std::optional<QString> entry; // none: no entry installed
        QStringList expected;
    };
    const QString quotedInstalled = QStringLiteral("\"") + installed + QStringLiteral("\"");
    const std::vector<Case> cases {
        {"no entry: the executable", std::nullopt, {executable}},
        {"the entry's program with its arguments, field codes dropped",
         QStringLiteral("[Desktop Entry]\nType=Application\nName=A\nExec=") + quotedInstalled
             + QStringLiteral(" --quiet %U\n"),
         {installed, QStringLiteral("--quiet")}},
        {"an entry whose program is missing: the executable",
         QStringLiteral("[Desktop Entry]\nType=Application\nName=A\nExec=") + prefix + QStringLiteral("/gone\n"),
         {executable}},
        {"an entry with a broken Exec: the executable",
         QStringLiteral("[Desktop Entry]\nType=Application\nName=A\nExec=\"") + installed + QStringLiteral("\n"),
         {executable}},
        {"a file that is no desktop entry: the executable", QStringLiteral("Exec=") + installed + QStringLiteral("\n"),
         {executable}},
    };
    for (const Case& c : cases) {
        QFile::remove(entryPath);
        if (c.entry) {
            QFile file(entryPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.entry->toUtf8());
        }
        EXPECT_EQ(XdgAutostartLoginItemService::commandFor(executable, id), c.expected) << c.name;
    }
    EXPECT_TRUE(XdgAutostartLoginItemService::commandFor(QString(), id).isEmpty());
}

// A file where the autostart folder (or a folder above it) belongs is said as such, not as a
// bare error number; a folder that can't be written is a permission error.
TEST(XdgAutostartLoginItemService, AFileInTheAutostartFoldersPlaceIsNamedAsTheCause)
{
    QTemporaryDir dir;
    const QString executable = dir.filePath(QStringLiteral("brenlux"));
    QFile(executable).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("autostart"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("config"))).open(QIODevice::WriteOnly);
    QDir().mkpath(dir.filePath(QStringLiteral("locked")));
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    struct Case {
        const char* folder;
        int code;
    };
    for (const Case& c : {Case {"autostart", ENOTDIR}, Case {"config/autostart", ENOTDIR},
                          Case {"locked/autostart", ::geteuid() == 0 ? 0 : EACCES}}) {
        SCOPED_TRACE(c.folder);
        if (c.code == 0) {
            continue; // the superuser writes anywhere
        }
        auto service = std::make_shared<XdgAutostartLoginItemService>(dir.filePath(QString::fromLatin1(c.folder)),
                                                                      QStringLiteral("id"), QStringList {executable});
        ManualScheduler scheduler;
        LaunchAtLoginController controller(service, 10s, scheduler);
        controller.refresh();
        ASSERT_TRUE(test::waitUntil([&] { return controller.status().has_value(); }, 5000));
        controller.setEnabled(true);
        ASSERT_TRUE(test::waitUntil([&] { return controller.failure().has_value(); }, 5000));
        EXPECT_EQ(controller.failure(), (LoginItemFailure {LoginItemFailure::Kind::failed, c.code}));
        const QString notice = controller.noticeMessage();
        if (c.code == ENOTDIR) {
            EXPECT_TRUE(notice.contains(QStringLiteral("a file is in the place of the autostart folder"))) << qPrintable(notice);
            EXPECT_FALSE(controller.showsSettingsButton()) << "there is no autostart folder to open";
        } else {
            EXPECT_TRUE(notice.contains(QStringLiteral("Permission denied"))) << qPrintable(notice);
        }
    }
}

TEST(XdgAutostartLoginItemService, HiddenEntriesCountAsOff)
{
    QTemporaryDir dir;
    const QString executable = dir.filePath(QStringLiteral("brenlux"));
    QFile(executable).open(QIODevice::WriteOnly);
    auto service = std::make_shared<XdgAutostartLoginItemService>(dir.path(), QStringLiteral("id"), QStringList {executable});
    QFile entry(service->entryPath());
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nExec=brenlux\nHidden=true\n");
    entry.close();
    ManualScheduler scheduler;
    LaunchAtLoginController controller(service, 10s, scheduler);
    controller.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return controller.status().has_value(); }, 5000));
    EXPECT_EQ(controller.status(), LoginItemStatus::notRegistered);
}

// The live service does its file work on its queue: when that work hangs, the command still
// ends after the time-out, and the late answer changes nothing.
TEST(XdgAutostartLoginItemService, ACommandStuckOnItsQueueTimesOut)
{
    QTemporaryDir dir;
    const QString executable = dir.filePath(QStringLiteral("brenlux"));
    QFile(executable).open(QIODevice::WriteOnly);
    SerialQueue queue(QStringLiteral("test.login-item"));
    auto service = std::make_shared<XdgAutostartLoginItemService>(dir.filePath(QStringLiteral("autostart")),
                                                                  QStringLiteral("id"), QStringList {executable}, queue);
    LaunchAtLoginController controller(service, 300ms, QtScheduler::shared());
    controller.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return controller.status() == LoginItemStatus::notRegistered; }, 5000));

    // The queue's thread hangs until the gate opens (at the latest when the test ends).
    auto gate = std::make_shared<QSemaphore>();
    const auto openGate = qScopeGuard([gate] { gate->release(); });
    queue.post([gate] { gate->acquire(); });
    controller.setEnabled(true);
    EXPECT_TRUE(controller.isBusy()) << "the command waits for the queue";
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isBusy(); }, 5000));
    EXPECT_EQ(controller.failure(), (LoginItemFailure {LoginItemFailure::Kind::timedOut, 0}));
    EXPECT_FALSE(QFile::exists(service->entryPath()));

    gate->release();
    // The queued register runs late, then the refresh the time-out asked for reads its result.
    EXPECT_TRUE(test::waitUntil([&] { return controller.status() == LoginItemStatus::enabled; }, 5000));
    EXPECT_EQ(controller.failure(), (LoginItemFailure {LoginItemFailure::Kind::timedOut, 0}));
}

TEST(ExecQuoting, QuotesByTheDesktopEntryRules)
{
    struct Case {
        QStringList command;
        QString expected;
    };
    const std::vector<Case> cases {
        {{QStringLiteral("/usr/bin/brenlux")}, QStringLiteral("/usr/bin/brenlux")},
        {{QStringLiteral("/opt/My Apps/brenlux")}, QStringLiteral("\"/opt/My Apps/brenlux\"")},
        {{QStringLiteral("/opt/a$b`c\"d/x")}, QStringLiteral("\"/opt/a\\\\$b\\\\`c\\\\\"d/x\"")},
        {{QStringLiteral("/opt/back\\slash")}, QStringLiteral("\"/opt/back\\\\\\\\slash\"")},
        {{QStringLiteral("/opt/100%/b")}, QStringLiteral("/opt/100%%/b")},
        {{QStringLiteral("/b"), QStringLiteral("")}, QStringLiteral("/b \"\"")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(execValue(c.command), c.expected) << qPrintable(c.command.join(QLatin1Char('|')));
    }
}

} // namespace

#include "LaunchAtLoginTest.moc"
