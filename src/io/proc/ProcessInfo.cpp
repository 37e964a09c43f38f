#include "io/proc/ProcessInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRegularExpression>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace brenlux {

size_t qHash(const ProcessIdentity& identity, size_t seed)
{
    return qHashMulti(seed, identity.pid, identity.startSeconds, identity.startMicroseconds);
}

namespace ProcessInfo {

namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(64 * 1024);
}

// Seconds since 1970 at which the machine booted ("btime" of /proc/stat); read once.
std::optional<qint64> bootTime()
{
    static const std::optional<qint64> value = []() -> std::optional<qint64> {
        const QByteArray text = readSmallFile(QStringLiteral("/proc/stat"));
        for (const QByteArray& line : text.split('\n')) {
            if (line.startsWith("btime ")) {
                bool ok = false;
                const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
                if (ok) {
                    return seconds;
                }
            }
        }
        return std::nullopt;
    }();
    return value;
}

} // namespace

std::optional<qint64> startTicksFromStat(const QByteArray& statText)
{
    // The command name (field 2) is in parentheses and may itself hold spaces and ')'.
    const qsizetype close = statText.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = statText.mid(close + 1).simplified().split(' ');
    // fields[0] is field 3 (state), so field 22 is fields[19].
    if (fields.size() < 20) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    return ok && ticks >= 0 ? std::optional<qint64>(ticks) : std::nullopt;
}

std::optional<qint32> parentFromStat(const QByteArray& statText)
{
    const qsizetype close = statText.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = statText.mid(close + 1).simplified().split(' ');
    // fields[0] is field 3 (state), fields[1] field 4 (the parent).
    if (fields.size() < 2) {
        return std::nullopt;
    }
    bool ok = false;
    const qint32 parentPID = fields.at(1).toInt(&ok);
    return ok && parentPID > 0 ? std::optional<qint32>(parentPID) : std::nullopt;
}

std::optional<qint32> parent(qint32 pid)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return parentFromStat(file.read(4096));
}

std::optional<ProcessIdentity> identity(qint32 pid)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    // Asked often (every refresh and every live test), so read with plain system calls.
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    char buffer[1024];
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (length <= 0) {
        return std::nullopt;
    }
    const auto ticks = startTicksFromStat(QByteArray::fromRawData(buffer, static_cast<qsizetype>(length)));
    const auto boot = bootTime();
    static const long hertz = sysconf(_SC_CLK_TCK);
    if (!ticks || !boot || hertz <= 0) {
        return std::nullopt;
    }
    ProcessIdentity out;
    out.pid = pid;
    out.startSeconds = *boot + *ticks / hertz;
    out.startMicroseconds = static_cast<qint32>((*ticks % hertz) * 1000000 / hertz);
    return out;
}

QString executablePath(qint32 pid)
{
    if (pid <= 0) {
        return {};
    }
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (target.endsWith(QLatin1String(" (deleted)"))) {
        target.chop(10);
    }
    return target;
}

QString executableName(qint32 pid)
{
    if (pid <= 0) {
        return {};
    }
    if (const QString target = executablePath(pid); !target.isEmpty()) {
        return QFileInfo(target).fileName();
    }
    return QString::fromUtf8(readSmallFile(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed());
}

QString sandboxAppIdFromCgroup(const QByteArray& cgroupText)
{
    static const QRegularExpression flatpak(QStringLiteral("app-flatpak-([A-Za-z0-9_.-]+?)-[0-9]+\\.scope"));
    static const QRegularExpression snap(QStringLiteral("snap\\.([a-z0-9-]+)\\.([A-Za-z0-9-]+?)[.-][0-9a-f]{8}-[0-9a-f]{4}-"));
    const QString text = QString::fromUtf8(cgroupText);
    if (const auto match = flatpak.match(text); match.hasMatch()) {
        return match.captured(1);
    }
    if (const auto match = snap.match(text); match.hasMatch()) {
        return match.captured(1) + QLatin1Char('_') + match.captured(2);
    }
    return {};
}

QString sandboxAppId(qint32 pid)
{
    if (pid <= 0) {
        return {};
    }
    return sandboxAppIdFromCgroup(readSmallFile(QStringLiteral("/proc/%1/cgroup").arg(pid)));
}

} // namespace ProcessInfo

} // namespace brenlux
