#pragma once

// What the tests of the installed program share: running a program to its end, the build
// installed into a temporary prefix, the build's Debian package and the tree it installs, and an
// accessibility bus on a private session bus.
#include "platform/dbus/AtSpiAccessibility.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace brenlux::test {

// Runs a program to its end; its exit code, with what it printed in `output`.
inline int runProgram(const QString& program, const QStringList& arguments, QByteArray& output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000 * timeScale())) {
        output = "did not run: " + process.errorString().toUtf8();
        return -1;
    }
    output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// `cmake --install <build tree> --prefix <temporary folder> --strip`, as the README has it,
// removed again with the object.
class InstalledPrefix {
public:
    InstalledPrefix(const QString& cmake, const QString& buildTree)
        : m_prefix(QDir::tempPath() + QStringLiteral("/brenlux install XXXXXX"))
    {
        QByteArray output;
        m_installed = m_prefix.isValid()
            && runProgram(cmake,
                          {QStringLiteral("--install"), buildTree, QStringLiteral("--prefix"), m_prefix.path(),
                           QStringLiteral("--strip")},
                          output)
                == 0;
        if (!m_installed) {
            std::fprintf(stderr, "cmake --install failed:\n%s\n", output.constData());
        }
    }

    bool isInstalled() const { return m_installed; }
    QString prefix() const { return m_prefix.path(); }
    QString path(const QString& relative) const { return m_prefix.path() + QLatin1Char('/') + relative; }
    QString executable() const { return path(QStringLiteral("bin/brenlux")); }

private:
    QTemporaryDir m_prefix;
    bool m_installed = false;
};

// The build's Debian package, made by `cpack -G DEB` from what the build made, in a temporary
// folder, and the tree it installs, unpacked there with `dpkg-deb --extract`: the files the
// package puts under /usr and /etc, stripped as they are in the package.
class PackagedTree {
public:
    PackagedTree(const QString& cpack, const QString& buildTree)
    {
        if (!m_folder.isValid()) {
            return;
        }
        QProcess packing;
        packing.setWorkingDirectory(buildTree);
        packing.setProcessChannelMode(QProcess::MergedChannels);
        packing.start(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_folder.path()});
        if (!packing.waitForFinished(600000 * timeScale()) || packing.exitStatus() != QProcess::NormalExit
            || packing.exitCode() != 0) {
            std::fprintf(stderr, "cpack failed:\n%s\n", packing.readAll().constData());
            return;
        }
        const QStringList made = QDir(m_folder.path()).entryList({QStringLiteral("brenlux_*.deb")}, QDir::Files);
        if (made.size() != 1) {
            std::fprintf(stderr, "cpack made %d packages\n", static_cast<int>(made.size()));
            return;
        }
        m_package = m_folder.filePath(made.first());
        QByteArray output;
        m_made = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_package, root()}, output) == 0;
        if (!m_made) {
            std::fprintf(stderr, "dpkg-deb --extract failed:\n%s\n", output.constData());
        }
    }

    bool isMade() const { return m_made; }
    QString package() const { return m_package; }
    // The unpacked tree: what the package installs under / is under root().
    QString root() const { return m_folder.filePath(QStringLiteral("tree")); }
    // The package's prefix, /usr, in the unpacked tree.
    QString prefix() const { return root() + QStringLiteral("/usr"); }

private:
    QTemporaryDir m_folder;
    QString m_package;
    bool m_made = false;
};

// A private session bus with the desktop's accessibility bus launcher on it, which says that
// assistive technology is on: a Qt program on this bus exports its accessible tree over AT-SPI.
class AccessibilityBus {
public:
    static QString launcherProgram() { return QStringLiteral("/usr/libexec/at-spi-bus-launcher"); }
    static bool isAvailable() { return QFileInfo(launcherProgram()).isExecutable(); }

    AccessibilityBus()
    {
        if (!m_bus.isRunning()) {
            return;
        }
        m_session = std::make_unique<QDBusConnection>(m_bus.connect(QStringLiteral("accessibility-test")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        // Its own process group: the launcher starts the accessibility bus and the registry.
        m_launcher.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_launcher.setProcessEnvironment(environment);
        m_launcher.start(launcherProgram(), {QStringLiteral("--launch-immediately")});
        if (!m_launcher.waitForStarted(5000)) {
            return;
        }
        QDBusConnection session = *m_session;
        m_ready = waitUntil(
                      [&] { return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); })
            && AtSpiAccessibility(session).requestTrust();
    }
    ~AccessibilityBus()
    {
        if (m_launcher.state() == QProcess::NotRunning) {
            return;
        }
        ::kill(-static_cast<pid_t>(m_launcher.processId()), SIGTERM);
        if (!m_launcher.waitForFinished(5000)) {
            ::kill(-static_cast<pid_t>(m_launcher.processId()), SIGKILL);
            m_launcher.waitForFinished(5000);
        }
    }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool isReady() const { return m_ready; }
    QDBusConnection session() const { return *m_session; }
    // Points a program's environment at this bus, with Qt's accessibility bridge on.
    void applyTo(QProcessEnvironment& environment) const
    {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }

private:
    PrivateBus m_bus;
    std::unique_ptr<QDBusConnection> m_session;
    QProcess m_launcher;
    bool m_ready = false;
};

} // namespace brenlux::test
