#pragma once

#include "io/xdg/DesktopEntry.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

namespace brenlux {

// What a running program tells about itself, for finding its desktop entry.
struct AppHints {
    QString gtkApplicationId;  // _GTK_APPLICATION_ID
    QString kdeDesktopFile;    // _KDE_NET_WM_DESKTOP_FILE
    QString sandboxAppId;      // the Flatpak or Snap application id from the process's cgroup
    QString wmClassInstance;   // WM_CLASS, first part
    QString wmClassClass;      // WM_CLASS, second part
    QString executable;        // the file name of the process's executable

    bool operator==(const AppHints&) const = default;
};

// The installed applications: every "Type=Application" desktop entry in the XDG application
// folders ($XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications). The first
// folder that has an id wins; an entry there with Hidden=true removes the id altogether. The
// index rebuilds itself when one of the folders changes and then emits changed().
class DesktopEntryIndex : public QObject {
    Q_OBJECT
public:
    // Scans the standard folders at once and watches them.
    explicit DesktopEntryIndex(QObject* parent = nullptr);
    // Scans the given folders (best first) instead of the standard ones.
    DesktopEntryIndex(QStringList folders, QObject* parent = nullptr);

    // The entry of an id, none when the id is not installed or fails the id grammar.
    std::optional<DesktopEntry> entry(const QString& id) const;
    bool contains(const QString& id) const { return entry(id).has_value(); }
    // All entries, sorted by id (NoDisplay ones included: they are still installed apps).
    std::vector<DesktopEntry> entries() const;
    const QStringList& folders() const { return m_folders; }

    // The id of the installed app that a running program stands for, from its hints in this
    // order: GTK application id, KDE desktop file, sandbox id, StartupWMClass against WM_CLASS,
    // an id equal to the WM_CLASS (ignoring case, also an id's last dotted part), and the one
    // entry whose Exec runs the executable (none when several do). A GTK, KDE or sandbox id that no entry has is still
    // answered when it passes the id grammar. None when nothing fits.
    std::optional<QString> resolve(const AppHints& hints) const;

    // Scans again at once (the watcher does it by itself after a change).
    void rebuild();

    // The standard application folders, best first.
    static QStringList standardFolders();

signals:
    void changed();

private:
    void scheduleRebuild();
    void watch();

    QStringList m_folders;
    QHash<QString, DesktopEntry> m_entries;
    QHash<QString, QString> m_byWMClass;     // StartupWMClass -> id
    QHash<QString, QString> m_byLowerId;     // lower-cased id -> id
    QHash<QString, QString> m_byLastPart;    // lower-cased last dotted part of an id -> id
    QHash<QString, QString> m_byExecutable;  // file name of Exec's program -> id
    QFileSystemWatcher m_watcher;
    QTimer m_rebuildTimer;
};

// The icon of an entry: an absolute Icon path as a file, otherwise through the icon theme.
QIcon desktopEntryIcon(const DesktopEntry& entry);

} // namespace brenlux
