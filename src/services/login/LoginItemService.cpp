#include "services/login/LoginItemService.h"

#include "core/AppPaths.h"
#include "io/xdg/DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

namespace brenlux {

namespace {

int errorCodeOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return EACCES;
    case QFileDevice::ResourceError:
        return ENOSPC;
    case QFileDevice::OpenError:
    case QFileDevice::WriteError:
    case QFileDevice::RemoveError:
        return EIO;
    default:
        return EIO;
    }
}

// Why a folder could not be made: a file where the folder or one of its parents belongs
// (ENOTDIR), or no right to make it (EACCES).
int folderErrorOf(const QString& folder)
{
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path) {
            return EACCES;
        }
        path = parent;
    }
    return QFileInfo(path).isDir() ? EACCES : ENOTDIR;
}

} // namespace

QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString doubledPercent = argument;
    doubledPercent.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes) {
        return doubledPercent;
    }
    QString quoted;
    quoted.reserve(doubledPercent.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : doubledPercent) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

namespace {

// The key file's own escapes for a string value.
QString stringValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

} // namespace

QString execValue(const QStringList& command)
{
    QStringList parts;
    parts.reserve(command.size());
    for (const QString& argument : command) {
        parts << quoteExecArgument(argument);
    }
    return stringValue(parts.join(QLatin1Char(' ')));
}

XdgAutostartLoginItemService::XdgAutostartLoginItemService(QString autostartDir, QString desktopId, QStringList command,
                                                           SerialQueue& queue)
    : m_dir(std::move(autostartDir))
    , m_desktopId(std::move(desktopId))
    , m_command(std::move(command))
    , m_queue(&queue)
{
}

SerialQueue& XdgAutostartLoginItemService::loginItemQueue()
{
    return SerialQueue::named(SerialQueue::labelFor(QStringLiteral("login-item")));
}

QString XdgAutostartLoginItemService::standardAutostartDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostartLoginItemService::standardDesktopId()
{
    return QStringLiteral("com.dorvalmenkite.brenlux");
}

QStringList XdgAutostartLoginItemService::standardCommand()
{
    // An AppImage runs from a temporary mount; its own file is the one to start again.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty() && QFileInfo(appImage).isFile()) {
        return {appImage};
    }
    return commandFor(QCoreApplication::applicationFilePath(), standardDesktopId());
}

QStringList XdgAutostartLoginItemService::commandFor(const QString& executablePath, const QString& desktopId)
{
    if (executablePath.isEmpty()) {
        return {};
    }
    const QFileInfo executable(executablePath);
    const QString entryPath = QDir::cleanPath(executable.absolutePath() + QStringLiteral("/../share/applications/")
                                              + desktopId + QStringLiteral(".desktop"));
    QFile file(entryPath);
    if (file.open(QIODevice::ReadOnly)) {
        const auto entry = parseDesktopEntry(file.readAll(), desktopId, entryPath, {});
        if (entry) {
            const auto command = expandExec(*entry);
            if (const auto* arguments = std::get_if<QStringList>(&command);
                arguments && !arguments->isEmpty() && QFileInfo(arguments->first()).isFile()) {
                return *arguments;
            }
        }
    }
    return {executable.absoluteFilePath()};
}

QString XdgAutostartLoginItemService::iconName()
{
    return standardDesktopId();
}

QString XdgAutostartLoginItemService::entryPath() const
{
    return m_dir + QLatin1Char('/') + m_desktopId + QStringLiteral(".desktop");
}

QByteArray XdgAutostartLoginItemService::entryText(const QStringList& command)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Brenlux\n");
    // TryExec: once the program is gone (the package removed), the session skips the entry.
    if (!command.isEmpty()) {
        text += QStringLiteral("TryExec=") + stringValue(command.first()) + QLatin1Char('\n');
    }
    text += QStringLiteral("Exec=") + execValue(command) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + iconName() + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

LoginItemStatus XdgAutostartLoginItemService::readStatus() const
{
    if (m_command.isEmpty() || !QFileInfo(m_command.first()).isFile()) {
        return LoginItemStatus::notFound;
    }
    QFile file(entryPath());
    if (!file.exists()) {
        return LoginItemStatus::notRegistered;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return LoginItemStatus::unavailable;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) {
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return LoginItemStatus::notRegistered;
        }
    }
    return LoginItemStatus::enabled;
}

std::optional<int> XdgAutostartLoginItemService::write() const
{
    if (m_command.isEmpty()) {
        return ENOENT;
    }
    if (!QDir().mkpath(m_dir)) {
        return folderErrorOf(m_dir);
    }
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) {
        return errorCodeOf(file.error());
    }
    file.write(entryText(m_command));
    if (!file.commit()) {
        return errorCodeOf(file.error());
    }
    return std::nullopt;
}

std::optional<int> XdgAutostartLoginItemService::remove() const
{
    QFile file(entryPath());
    if (!file.exists() || file.remove()) {
        return std::nullopt;
    }
    return errorCodeOf(file.error());
}

// The work takes a copy of the service, so it never reaches back into one that is gone.
QCoro::Task<LoginItemStatus> XdgAutostartLoginItemService::status()
{
    auto work = [service = *this] { return service.readStatus(); };
    auto task = m_queue->run(std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<int>> XdgAutostartLoginItemService::perform(LoginItemCommand command)
{
    auto work = [service = *this, command] {
        return command == LoginItemCommand::registerItem ? service.write() : service.remove();
    };
    auto task = m_queue->run(std::move(work));
    co_return co_await std::move(task);
}

} // namespace brenlux
