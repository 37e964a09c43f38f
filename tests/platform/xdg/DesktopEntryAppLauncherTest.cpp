#include "support/PrivateBus.h"

#include "io/xdg/DesktopEntryIndex.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::PrivateBus;
using brenlux::test::waitUntil;

namespace {

// A D-Bus activatable app: records the org.freedesktop.Application calls it gets.
class FakeApplication : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    void Activate(const QVariantMap&)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("Activate");
    }
    void Open(const QStringList& uris, const QVariantMap&)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("Open ") + uris.join(QLatin1Char(' '));
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
};

// A D-Bus activatable app that holds each Activate call's answer until the test releases it.
class SlowApplication : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit SlowApplication(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }
    qsizetype held() const
    {
        QMutexLocker lock(&m_mutex);
        return m_held.size();
    }
    void answerAll()
    {
        QMutexLocker lock(&m_mutex);
        for (const QDBusMessage& call : std::as_const(m_held)) {
            m_connection.send(call.createReply());
        }
        m_held.clear();
    }

public slots:
    void Activate(const QVariantMap&)
    {
        setDelayedReply(true);
        QMutexLocker lock(&m_mutex);
        m_held << message();
    }

private:
    QDBusConnection m_connection;
    mutable QMutex m_mutex;
    QList<QDBusMessage> m_held;
};

void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// An app object served under `name` on a private bus in a thread of its own, and a client
// connection to ask it.
struct ServedApp {
    PrivateBus bus {PrivateBus::Activation::none};
    QString name;
    QString path;
    QDBusConnection service;
    QDBusConnection client;
    QThread thread;

    ServedApp(const QString& serviceName, const QString& objectPath)
        : name(serviceName)
        , path(objectPath)
        , service(QDBusConnection::connectToBus(bus.address(), serviceName + "-service"))
        , client(QDBusConnection::connectToBus(bus.address(), serviceName + "-client"))
    {
        thread.start();
    }
    // Moves `app` to the service thread and serves it.
    bool serve(QObject& app)
    {
        app.moveToThread(&thread);
        return service.registerObject(path, &app, QDBusConnection::ExportAllSlots) && service.registerService(name);
    }
    // Stops serving; call it before the served object goes.
    void stop()
    {
        if (!thread.isRunning()) {
            return;
        }
        service.unregisterObject(path);
        thread.quit();
        thread.wait();
    }
    ~ServedApp()
    {
        stop();
        QDBusConnection::disconnectFromBus(name + "-service");
        QDBusConnection::disconnectFromBus(name + "-client");
    }
};

struct Started {
    QString program;
    QStringList arguments;
    QString directory;
};

TEST(DesktopEntryAppLauncher, ExecGoesToAnArgumentListAndDBusAppsAreActivated)
{
    QTemporaryDir dir;
    write(dir.path() + "/org.example.Thing.desktop", "[Desktop Entry]\nType=Application\nName=Thing\nDBusActivatable=true\n");
    write(dir.path() + "/viewer.desktop",
          "[Desktop Entry]\nType=Application\nName=Viewer\nPath=/tmp\nExec=sh -c \"echo $0\" %U\n");
    write(dir.path() + "/broken.desktop", "[Desktop Entry]\nType=Application\nName=Broken\nExec=viewer %x\n");
    DesktopEntryIndex index({dir.path()});

    ServedApp served("org.example.Thing", "/org/example/Thing");
    ASSERT_FALSE(served.bus.address().isEmpty());
    FakeApplication app;
    ASSERT_TRUE(served.serve(app));
    QDBusConnection& client = served.client;

    std::vector<Started> started;
    DesktopEntryAppLauncher launcher(
        index,
        [&](const QString& program, const QStringList& arguments, const QString& directory, QString*) {
            started.push_back({program, arguments, directory});
            return true;
        },
        client);

    EXPECT_TRUE(launcher.launch("org.example.Thing"));
    EXPECT_TRUE(launcher.launch("org.example.Thing", {QUrl("https://example.org/a b"), QUrl("no-scheme")}));
    EXPECT_TRUE(waitUntil([&] { return app.calls().size() == 2; }));
    EXPECT_EQ(app.calls(), (QStringList {"Activate", "Open https://example.org/a%20b"}));
    EXPECT_TRUE(started.empty());

    // Exec: the program found in the search path, the shell's text one argument, the address another.
    EXPECT_TRUE(launcher.launch("viewer", {QUrl("https://example.org/?q=$(reboot)")}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].program.endsWith("/sh"));
    EXPECT_EQ(started[0].arguments, (QStringList {"-c", "echo $0", "https://example.org/?q=$(reboot)"}));
    EXPECT_EQ(started[0].directory, "/tmp");

    // A broken command is installed but does not start; unknown or malformed ids are not installed.
    EXPECT_TRUE(launcher.launch("broken"));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FALSE(launcher.launch("missing"));
    EXPECT_FALSE(launcher.launch("../viewer"));
    served.stop();
}

TEST(DesktopEntryAppLauncher, AnActivationAnsweredAfterTheLauncherIsGoneReportsNothing)
{
    QTemporaryDir dir;
    write(dir.path() + "/org.example.Slow.desktop", "[Desktop Entry]\nType=Application\nName=Slow\nDBusActivatable=true\n");
    DesktopEntryIndex index({dir.path()});
    ServedApp served("org.example.Slow", "/org/example/Slow");
    ASSERT_FALSE(served.bus.address().isEmpty());
    SlowApplication app(served.service);
    ASSERT_TRUE(served.serve(app));
    QDBusConnection& client = served.client;

    QStringList outcomes;
    const auto record = [&outcomes](const QString& id, const QString&, const std::optional<QString>& failure) {
        outcomes << id + (failure ? QStringLiteral(" failed") : QStringLiteral(" started"));
    };
    auto gone = std::make_unique<DesktopEntryAppLauncher>(index, DesktopEntryAppLauncher::Starter {}, client);
    gone->launchOutcome = record;
    EXPECT_TRUE(gone->launch("org.example.Slow"));
    ASSERT_TRUE(waitUntil([&] { return app.held() == 1; }));
    gone.reset();
    app.answerAll();

    // A second launch on the same connection: its answer comes after the first one's.
    DesktopEntryAppLauncher alive(index, DesktopEntryAppLauncher::Starter {}, client);
    alive.launchOutcome = record;
    EXPECT_TRUE(alive.launch("org.example.Slow"));
    ASSERT_TRUE(waitUntil([&] { return app.held() == 1; }));
    app.answerAll();
    ASSERT_TRUE(waitUntil([&] { return !outcomes.isEmpty(); }));
    EXPECT_EQ(outcomes, QStringList {"org.example.Slow started"}) << "only the launcher still there hears its answer";
    served.stop();
}

} // namespace

#include "DesktopEntryAppLauncherTest.moc"
