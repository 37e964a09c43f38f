#include "io/xdg/MimeAppsList.h"

#include "io/xdg/DesktopEntry.h"
#include "io/xdg/DesktopEntryIndex.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>

namespace brenlux {

namespace {

constexpr qint64 kMaxListFileBytes = 1024 * 1024;

QStringList idsOf(const QString& value)
{
    QStringList ids;
    for (QString item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        item = item.trimmed();
        if (item.endsWith(QLatin1String(".desktop"))) {
            item.chop(8);
        }
        if (isValidDesktopFileId(item) && !ids.contains(item)) {
            ids << item;
        }
    }
    return ids;
}

MimeAppsFile readListFile(const QString& path)
{
    QFile file(path);
    if (!file.exists() || file.size() > kMaxListFileBytes || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parseMimeAppsFile(file.read(kMaxListFileBytes));
}

} // namespace

MimeAppsFile parseMimeAppsFile(const QByteArray& text)
{
    MimeAppsFile parsed;
    QHash<QString, QStringList>* group = nullptr;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            if (line == QLatin1String("[Default Applications]")) {
                group = &parsed.defaults;
            } else if (line == QLatin1String("[Added Associations]")) {
                group = &parsed.added;
            } else if (line == QLatin1String("[Removed Associations]")) {
                group = &parsed.removed;
            } else {
                group = nullptr;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (group == nullptr || equals <= 0) {
            continue;
        }
        const QString type = line.left(equals).trimmed();
        // A repeated key adds its ids after the first line's.
        QStringList& ids = (*group)[type];
        for (const QString& id : idsOf(line.mid(equals + 1))) {
            if (!ids.contains(id)) {
                ids << id;
            }
        }
    }
    return parsed;
}

QStringList mimeAppsListFiles(const QStringList& configFolders, const QStringList& applicationFolders,
                              const QStringList& desktops)
{
    QStringList files;
    for (const QString& folder : configFolders + applicationFolders) {
        for (const QString& desktop : desktops) {
            if (!desktop.isEmpty() && !desktop.contains(QLatin1Char('/'))) {
                files << folder + QLatin1Char('/') + desktop.toLower() + QLatin1String("-mimeapps.list");
            }
        }
        files << folder + QLatin1String("/mimeapps.list");
    }
    files.removeDuplicates();
    return files;
}

QStringList mimeAppsListFiles()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return mimeAppsListFiles(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation),
                             DesktopEntryIndex::standardFolders(), desktops);
}

QStringList applicationsForMimeType(const QString& mimeType, const DesktopEntryIndex& index,
                                    const QStringList& listFiles)
{
    std::vector<MimeAppsFile> files;
    files.reserve(listFiles.size());
    for (const QString& path : listFiles) {
        MimeAppsFile file = readListFile(path);
        // A desktop-specific file only names defaults.
        if (path.endsWith(QLatin1String("-mimeapps.list"))) {
            file.added.clear();
            file.removed.clear();
        }
        files.push_back(std::move(file));
    }

    QStringList chosen;
    for (const MimeAppsFile& file : files) {
        for (const QString& id : file.defaults.value(mimeType)) {
            if (index.contains(id)) {
                chosen << id;
                break;
            }
        }
        if (!chosen.isEmpty()) {
            break;
        }
    }

    QSet<QString> removed;
    const auto add = [&](const QString& id) {
        if (!removed.contains(id) && !chosen.contains(id) && index.contains(id)) {
            chosen << id;
        }
    };
    for (const MimeAppsFile& file : files) {
        const QStringList fileRemoved = file.removed.value(mimeType);
        removed.unite(QSet<QString>(fileRemoved.cbegin(), fileRemoved.cend()));
        for (const QString& id : file.added.value(mimeType)) {
            add(id);
        }
    }
    for (const DesktopEntry& entry : index.entries()) {
        if (entry.mimeTypes.contains(mimeType)) {
            add(entry.id);
        }
    }
    return chosen;
}

std::optional<QString> preferredApplication(const QString& mimeType, const DesktopEntryIndex& index,
                                            const QStringList& listFiles)
{
    const QStringList apps = applicationsForMimeType(mimeType, index, listFiles);
    return apps.isEmpty() ? std::nullopt : std::optional(apps.first());
}

} // namespace brenlux
