#include "support/TestEnvironment.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace brenlux::test {

namespace {
std::unique_ptr<QTemporaryDir>& homeHolder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

QString installPrivateHome()
{
    auto& dir = homeHolder();
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brenlux-test-home-XXXXXX"));
        const QString root = dir->path();
        const auto set = [&](const char* name, const QString& sub) {
            const QString path = sub.isEmpty() ? root : root + QLatin1Char('/') + sub;
            QDir().mkpath(path);
            qputenv(name, path.toLocal8Bit());
        };
        set("HOME", QString());
        set("XDG_CONFIG_HOME", QStringLiteral(".config"));
        set("XDG_DATA_HOME", QStringLiteral(".local/share"));
        set("XDG_CACHE_HOME", QStringLiteral(".cache"));
        set("XDG_STATE_HOME", QStringLiteral(".local/state"));
        set("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Tests never reach the user's own session bus.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Nor the user's X session manager.
        qunsetenv("SESSION_MANAGER");
    }
    return dir->path();
}

QString privateHome()
{
    return homeHolder() ? homeHolder()->path() : QString();
}

int timeScale()
{
    // The sanitizer build runs everything about three times slower; its tests set this.
    static const int scale = std::max(1, qEnvironmentVariableIntValue("BRENLUX_TEST_TIME_SCALE"));
    return scale;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(qint64(timeoutMs) * timeScale());
    while (!done()) {
        if (deadline.hasExpired()) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

QString applicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
}

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("BRENLUX_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(BRENLUX_SOURCE_DIR_FALLBACK) : fromEnv;
}

} // namespace brenlux::test
