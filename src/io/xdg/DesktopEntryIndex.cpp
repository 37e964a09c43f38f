#include "io/xdg/DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace brenlux {

namespace {

constexpr qint64 kMaxDesktopFileBytes = 1024 * 1024;

QString lastDottedPart(const QString& id)
{
    const qsizetype dot = id.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? id.mid(dot + 1) : id;
}

QString stripDesktopSuffix(QString name)
{
    if (name.endsWith(QLatin1String(".desktop"))) {
        name.chop(8);
    }
    return name;
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QObject* parent)
    : DesktopEntryIndex(standardFolders(), parent)
{
}

DesktopEntryIndex::DesktopEntryIndex(QStringList folders, QObject* parent)
    : QObject(parent)
    , m_folders(std::move(folders))
{
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(100);
    connect(&m_rebuildTimer, &QTimer::timeout, this, [this] {
        rebuild();
        emit changed();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { scheduleRebuild(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { scheduleRebuild(); });
    rebuild();
}

QStringList DesktopEntryIndex::standardFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

void DesktopEntryIndex::scheduleRebuild()
{
    m_rebuildTimer.start();
}

void DesktopEntryIndex::watch()
{
    if (!m_watcher.directories().isEmpty()) {
        m_watcher.removePaths(m_watcher.directories());
    }
    QStringList paths;
    for (const QString& folder : m_folders) {
        // A folder that does not exist yet is watched through the nearest folder above it that
        // does (a fresh home may lack several levels), so that making it is seen; each rebuild
        // watches one level nearer.
        QFileInfo info(folder);
        if (!info.isDir()) {
            QString above = QDir::cleanPath(info.absoluteFilePath());
            while (!QFileInfo(above).isDir()) {
                const QString parent = QFileInfo(above).absolutePath();
                if (parent == above) {
                    break;
                }
                above = parent;
            }
            if (QFileInfo(above).isDir()) {
                paths << above;
            }
            continue;
        }
        paths << folder;
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            paths << it.next();
        }
    }
    paths.removeDuplicates();
    if (!paths.isEmpty()) {
        m_watcher.addPaths(paths);
    }
}

void DesktopEntryIndex::rebuild()
{
    const QStringList locales = currentLocaleCandidates();
    QHash<QString, DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : m_folders) {
        const QDir base(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = stripDesktopSuffix(base.relativeFilePath(path)).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id) || !isValidDesktopFileId(id)) {
                continue;
            }
            seen.insert(id);
            QFile file(path);
            if (file.size() > kMaxDesktopFileBytes || !file.open(QIODevice::ReadOnly)) {
                continue;
            }
            auto entry = parseDesktopEntry(file.readAll(), id, QFileInfo(path).absoluteFilePath(), locales);
            if (!entry || entry->hidden || entry->type != QLatin1String("Application")) {
                continue; // a hidden entry also hides the same id in later folders (it is in `seen`)
            }
            if (!entry->tryExec.isEmpty()) {
                const QString tryExec = entry->tryExec;
                const bool found = QFileInfo(tryExec).isAbsolute() ? QFileInfo(tryExec).isExecutable()
                                                                   : !QStandardPaths::findExecutable(tryExec).isEmpty();
                if (!found) {
                    continue;
                }
            }
            entries.insert(id, *entry);
        }
    }

    m_entries = std::move(entries);
    m_byWMClass.clear();
    m_byLowerId.clear();
    m_byLastPart.clear();
    m_byExecutable.clear();
    // Walk in id order so that ties resolve the same way every time.
    QStringList ids = m_entries.keys();
    ids.sort();
    for (const QString& id : ids) {
        const DesktopEntry& entry = m_entries[id];
        if (!entry.startupWMClass.isEmpty() && !m_byWMClass.contains(entry.startupWMClass)) {
            m_byWMClass.insert(entry.startupWMClass, id);
        }
        m_byLowerId.insert(id.toLower(), id);
        const QString last = lastDottedPart(id).toLower();
        if (!m_byLastPart.contains(last)) {
            m_byLastPart.insert(last, id);
        }
        auto split = splitExec(entry.exec);
        if (auto* args = std::get_if<QStringList>(&split)) {
            const QString program = QFileInfo(args->first()).fileName();
            if (!program.isEmpty()) {
                // A program that several entries run (an interpreter, a sandbox runner) names none of them.
                m_byExecutable.insert(program, m_byExecutable.contains(program) ? QString() : id);
            }
        }
    }
    watch();
}

std::optional<DesktopEntry> DesktopEntryIndex::entry(const QString& id) const
{
    if (!isValidDesktopFileId(id)) {
        return std::nullopt;
    }
    const auto found = m_entries.constFind(id);
    if (found == m_entries.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<DesktopEntry> DesktopEntryIndex::entries() const
{
    std::vector<DesktopEntry> out;
    out.reserve(m_entries.size());
    for (const DesktopEntry& entry : m_entries) {
        out.push_back(entry);
    }
    std::sort(out.begin(), out.end(), [](const DesktopEntry& a, const DesktopEntry& b) { return a.id < b.id; });
    return out;
}

std::optional<QString> DesktopEntryIndex::resolve(const AppHints& hints) const
{
    const QString kdeId = stripDesktopSuffix(QFileInfo(hints.kdeDesktopFile).fileName());
    const QString declared[] = {stripDesktopSuffix(hints.gtkApplicationId), kdeId, hints.sandboxAppId};
    for (const QString& id : declared) {
        if (m_entries.contains(id) && isValidDesktopFileId(id)) {
            return id;
        }
    }
    for (const QString& wmClass : {hints.wmClassClass, hints.wmClassInstance}) {
        if (!wmClass.isEmpty()) {
            if (const auto found = m_byWMClass.constFind(wmClass); found != m_byWMClass.constEnd()) {
                return *found;
            }
        }
    }
    for (const QString& wmClass : {hints.wmClassClass, hints.wmClassInstance}) {
        if (wmClass.isEmpty()) {
            continue;
        }
        const QString lower = wmClass.toLower();
        if (const auto found = m_byLowerId.constFind(lower); found != m_byLowerId.constEnd()) {
            return *found;
        }
        if (const auto found = m_byLastPart.constFind(lower); found != m_byLastPart.constEnd()) {
            return *found;
        }
    }
    if (!hints.executable.isEmpty()) {
        if (const auto found = m_byExecutable.constFind(hints.executable);
            found != m_byExecutable.constEnd() && !found->isEmpty()) {
            return *found;
        }
        if (m_entries.contains(hints.executable)) {
            return hints.executable;
        }
    }
    for (const QString& id : declared) {
        if (isValidDesktopFileId(id)) {
            return id;
        }
    }
    return std::nullopt;
}

QIcon desktopEntryIcon(const DesktopEntry& entry)
{
    if (entry.icon.isEmpty()) {
        return {};
    }
    if (QFileInfo(entry.icon).isAbsolute()) {
        return QIcon(entry.icon);
    }
    return QIcon::fromTheme(entry.icon);
}

} // namespace brenlux
