#include "ResidentMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>

namespace brenlux::bench {

namespace {

// procfs files report no size, so they are read whole rather than tested for their end.
QList<QByteArray> procLines(qint64 pid, const char* file)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly)) {
        return {};
    }
    return status.readAll().split('\n');
}

// A mapping's first line: "start-end perms offset device inode [path]".
bool isMappingHeader(const QByteArray& line)
{
    const int space = line.indexOf(' ');
    if (space <= 0 || !line.left(space).contains('-')) {
        return false;
    }
    return std::all_of(line.begin(), line.begin() + space,
                       [](char c) { return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

qint64 kilobytesOf(const QByteArray& line, int prefixLength)
{
    return line.mid(prefixLength).trimmed().split(' ').value(0).toLongLong();
}

// Resident KiB by the path of each mapping ("" for anonymous ones), from smaps.
QHash<QString, qint64> residentByPath(qint64 pid)
{
    QHash<QString, qint64> byPath;
    QString path;
    for (const QByteArray& line : procLines(pid, "smaps")) {
        if (isMappingHeader(line)) {
            const QList<QByteArray> fields = line.split(' ');
            QList<QByteArray> rest;
            for (const QByteArray& field : fields.mid(5)) {
                if (!field.isEmpty() || !rest.isEmpty()) {
                    rest << field;
                }
            }
            path = QString::fromLocal8Bit(rest.join(' '));
        } else if (line.startsWith("Rss:")) {
            byPath[path] += kilobytesOf(line, 4);
        }
    }
    return byPath;
}

QString kindOf(const QString& path, const QString& executable)
{
    if (path.isEmpty() || path == QLatin1String("[heap]") || path.startsWith(QLatin1String("[anon"))) {
        return QStringLiteral("anonymous (malloc heap and arenas, thread stacks)");
    }
    if (path.startsWith(QLatin1Char('['))) {
        return QStringLiteral("stack and kernel pages");
    }
    if (path.startsWith(QLatin1String("/SYSV")) || path.startsWith(QLatin1String("/dev/shm/"))
        || path.startsWith(QLatin1String("/memfd:"))) {
        return QStringLiteral("shared memory (the windows' X images)");
    }
    if (path == executable) {
        return QStringLiteral("the executable");
    }
    if (path.contains(QLatin1String("/libQt6"))) {
        return QStringLiteral("Qt libraries");
    }
    if (path.contains(QLatin1String(".so"))) {
        return QStringLiteral("other libraries and plugins");
    }
    if (path.contains(QLatin1String("/fonts/")) || path.contains(QLatin1String("fontconfig"))) {
        return QStringLiteral("fonts and their caches");
    }
    return QStringLiteral("other files");
}

std::vector<ResidentShare> sorted(const QHash<QString, qint64>& shares)
{
    std::vector<ResidentShare> list;
    for (auto it = shares.cbegin(); it != shares.cend(); ++it) {
        list.push_back({it.key(), it.value()});
    }
    std::sort(list.begin(), list.end(), [](const ResidentShare& a, const ResidentShare& b) {
        return a.kilobytes != b.kilobytes ? a.kilobytes > b.kilobytes : a.what < b.what;
    });
    return list;
}

} // namespace

qint64 residentKilobytes(qint64 pid)
{
    for (const QByteArray& line : procLines(pid, "status")) {
        if (line.startsWith("VmRSS:")) {
            return kilobytesOf(line, 6);
        }
    }
    return -1;
}

std::vector<ResidentShare> residentByKind(qint64 pid)
{
    const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    QHash<QString, qint64> byKind;
    const QHash<QString, qint64> byPath = residentByPath(pid);
    for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
        byKind[kindOf(it.key(), executable)] += it.value();
    }
    return sorted(byKind);
}

std::vector<ResidentShare> residentFiles(qint64 pid, int count)
{
    QHash<QString, qint64> files = residentByPath(pid);
    for (auto it = files.begin(); it != files.end();) {
        it = it.key().startsWith(QLatin1Char('/')) ? std::next(it) : files.erase(it);
    }
    std::vector<ResidentShare> list = sorted(files);
    if (list.size() > static_cast<std::size_t>(count)) {
        list.resize(static_cast<std::size_t>(count));
    }
    return list;
}

} // namespace brenlux::bench
