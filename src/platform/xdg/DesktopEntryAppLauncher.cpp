#include "platform/xdg/DesktopEntryAppLauncher.h"

#include "core/Log.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

BRENLUX_LOG(lcPinnedAppOpener, "PinnedAppOpener")

namespace brenlux {

namespace {

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory, QString* error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    const bool started = process.startDetached();
    if (!started && error != nullptr) {
        *error = process.errorString();
    }
    return started;
}

QString describe(ExecError error)
{
    switch (error) {
    case ExecError::empty: return QStringLiteral("the entry has no command");
    case ExecError::unbalancedQuote: return QStringLiteral("the command has an unbalanced quote");
    case ExecError::invalidFieldCode: return QStringLiteral("the command has an unknown field code");
    case ExecError::listInsideArgument: return QStringLiteral("the command has a list field code inside an argument");
    }
    return {};
}

// The object path of a D-Bus activatable app: its id with '.' as '/' and '-' as '_'.
QString applicationObjectPath(const QString& id)
{
    QString path = QLatin1Char('/') + id;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

} // namespace

DesktopEntryAppLauncher::DesktopEntryAppLauncher(const DesktopEntryIndex& index, Starter starter, QDBusConnection bus)
    : m_index(index)
    , m_starter(starter ? std::move(starter) : Starter(&startDetached))
    , m_bus(std::move(bus))
{
}

bool DesktopEntryAppLauncher::launch(const QString& bundleIdentifier)
{
    return launch(bundleIdentifier, {});
}

void DesktopEntryAppLauncher::reportFailure(const QString& bundleIdentifier, const QString& name,
                                            const QString& error) const
{
    qCCritical(lcPinnedAppOpener, "launch of %s failed: %s", qUtf8Printable(bundleIdentifier), qUtf8Printable(error));
    if (launchOutcome) {
        launchOutcome(bundleIdentifier, name, error);
    }
}

void DesktopEntryAppLauncher::reportSuccess(const QString& bundleIdentifier, const QString& name) const
{
    if (launchOutcome) {
        launchOutcome(bundleIdentifier, name, std::nullopt);
    }
}

bool DesktopEntryAppLauncher::launch(const QString& bundleIdentifier, const QList<QUrl>& urls)
{
    if (!isValidDesktopFileId(bundleIdentifier)) {
        return false;
    }
    const auto entry = m_index.entry(bundleIdentifier);
    if (!entry) {
        return false;
    }
    QList<QUrl> accepted;
    for (const QUrl& url : urls) {
        if (url.isValid() && !url.scheme().isEmpty()) {
            accepted << url;
        }
    }

    if (entry->exec.isEmpty() && entry->dbusActivatable) {
        QDBusMessage call = QDBusMessage::createMethodCall(bundleIdentifier, applicationObjectPath(bundleIdentifier),
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           accepted.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
        QStringList addresses;
        for (const QUrl& url : accepted) {
            addresses << url.toString(QUrl::FullyEncoded);
        }
        if (accepted.isEmpty()) {
            call << QVariantMap();
        } else {
            call << addresses << QVariantMap();
        }
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [self = QPointer<DesktopEntryAppLauncher>(this), bundleIdentifier,
                          name = entry->name](QDBusPendingCallWatcher* w) {
                             w->deleteLater();
                             if (!self) {
                                 return;
                             }
                             if (w->isError()) {
                                 self->reportFailure(bundleIdentifier, name, w->error().message());
                             } else {
                                 self->reportSuccess(bundleIdentifier, name);
                             }
                         });
        return true;
    }

    auto invocations = execInvocations(*entry, accepted);
    if (const auto* error = std::get_if<ExecError>(&invocations)) {
        reportFailure(bundleIdentifier, entry->name, describe(*error));
        return true;
    }
    const auto& lists = std::get<QList<QStringList>>(invocations);
    if (lists.isEmpty()) {
        reportFailure(bundleIdentifier, entry->name, QStringLiteral("its entry takes no addresses"));
        return false;
    }
    bool allStarted = true;
    for (QStringList arguments : lists) {
        if (entry->terminal) {
            const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
            if (terminal.isEmpty()) {
                reportFailure(bundleIdentifier, entry->name, QStringLiteral("no terminal emulator is installed"));
                return true;
            }
            arguments = QStringList {terminal, QStringLiteral("-e")} + arguments;
        }
        QString program = arguments.takeFirst();
        if (!QFileInfo(program).isAbsolute()) {
            const QString found = QStandardPaths::findExecutable(program);
            if (found.isEmpty()) {
                reportFailure(bundleIdentifier, entry->name, QStringLiteral("%1 is not in the search path").arg(program));
                return true;
            }
            program = found;
        }
        QString error;
        if (!m_starter(program, arguments, entry->workingDirectory, &error)) {
            reportFailure(bundleIdentifier, entry->name, error);
            allStarted = false;
        }
    }
    if (allStarted) {
        reportSuccess(bundleIdentifier, entry->name);
    }
    return true;
}

} // namespace brenlux
