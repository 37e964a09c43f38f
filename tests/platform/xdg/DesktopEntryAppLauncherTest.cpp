#include "platform/PrivateBus.h"

#include "platform/xdg/DesktopEntryIndex.h"
#include "platform/xdg/DesktopEntryAppLauncher.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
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

void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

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

    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection service = QDBusConnection::connectToBus(bus.address(), "app-service");
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "app-client");
    QThread serviceThread;
    FakeApplication app;
    app.moveToThread(&serviceThread);
    serviceThread.start();
    ASSERT_TRUE(service.registerObject("/org/example/Thing", &app, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.example.Thing"));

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

    service.unregisterObject("/org/example/Thing");
    serviceThread.quit();
    serviceThread.wait();
    QDBusConnection::disconnectFromBus("app-service");
    QDBusConnection::disconnectFromBus("app-client");
}

} // namespace

#include "DesktopEntryAppLauncherTest.moc"
