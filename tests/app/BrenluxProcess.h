#pragma once

#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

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

// Records in the preferences under `configHome` that the onboarding and the access setup were
// shown, keeping whatever else the file holds, so that a start from an empty home opens no
// onboarding panel. Tests about the onboarding leave it out.
inline bool seedOnboardingShown(const QString& configHome)
{
    const QString folder = configHome + QStringLiteral("/brenlux");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/defaults.json"));
    QJsonObject values;
    if (file.open(QIODevice::ReadOnly)) {
        values = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
    }
    values.insert(QStringLiteral("onboardingCompleted"), true);
    values.insert(QStringLiteral("accessSetupShown"), true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(QJsonDocument(values).toJson()) > 0;
}

// Starts `program` in `environment` and waits until it has logged that it started; what it
// writes to stderr is collected in `errors`.
inline bool startBrenlux(QProcess& app, const QString& program, const QProcessEnvironment& environment,
                         QByteArray& errors, int timeoutMs = 15000)
{
    app.setProcessEnvironment(environment);
    app.setProgram(program);
    app.start();
    if (!app.waitForStarted(5000)) {
        return false;
    }
    return waitUntil(
        [&] {
            errors += app.readAllStandardError();
            return errors.contains("app: started");
        },
        timeoutMs);
}

// Kills the process when it still runs; prints what it said when the test failed.
inline void stopBrenlux(QProcess& app, QByteArray& errors, bool failed)
{
    errors += app.readAllStandardError();
    if (failed) {
        std::fprintf(stderr, "brenlux said:\n%s\n", errors.constData());
    }
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished(3000);
    }
}

} // namespace brenlux::test
