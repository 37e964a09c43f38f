#pragma once

#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace brenlux::test {

// The environment of a brenlux process under test: a private home with its XDG folders, the
// test's X display over the xcb platform, and no session bus (nothing autolaunches one).
inline QProcessEnvironment privateAppEnvironment(const QString& home)
{
    for (const char* sub : {"config", "data", "cache", "runtime"}) {
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    }
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("DISPLAY"), x11Session().display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The app picks its scene graph itself, as it does for people.
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home + QStringLiteral("/runtime/no-bus"));
    return environment;
}

} // namespace brenlux::test
