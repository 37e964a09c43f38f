#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brenlux {

class DesktopEntryIndex;

// One mimeapps.list file: for each MIME type, the desktop-file ids of its three groups, in the
// order written (".desktop" removed; ids that fail the id grammar left out).
struct MimeAppsFile {
    QHash<QString, QStringList> defaults; // [Default Applications]
    QHash<QString, QStringList> added;    // [Added Associations]
    QHash<QString, QStringList> removed;  // [Removed Associations]

    bool operator==(const MimeAppsFile&) const = default;
};

// Parses the text of a mimeapps.list file; unknown groups and malformed lines are skipped.
MimeAppsFile parseMimeAppsFile(const QByteArray& text);

// The mimeapps.list files to consult, best first: in each folder of `configFolders` and then of
// `applicationFolders`, "<desktop>-mimeapps.list" for each of `desktops` (lower case) before
// "mimeapps.list". Files that do not exist are included; they read as empty.
QStringList mimeAppsListFiles(const QStringList& configFolders, const QStringList& applicationFolders,
                              const QStringList& desktops);
// The same for this session: $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications,
// $XDG_DATA_DIRS/applications, and the desktops named by $XDG_CURRENT_DESKTOP.
QStringList mimeAppsListFiles();

// The applications that open `mimeType`, most preferred first, as the XDG MIME applications
// rules choose them among the installed apps of `index`:
//   - the default: the first installed id of the first file whose [Default Applications] has one;
//   - then the associations: each file's [Added Associations] in file order, then the apps whose
//     MimeType lists the type; an id in a file's [Removed Associations] is left out of what that
//     file and the files after it add, and out of the MimeType ones. Desktop-specific files
//     ("<desktop>-mimeapps.list") only name defaults.
// Each id appears once. Reads the files on each call (a missing or unreadable file counts as
// empty, one over 1 MB is skipped).
QStringList applicationsForMimeType(const QString& mimeType, const DesktopEntryIndex& index,
                                    const QStringList& listFiles);
// The most preferred of those; none when no installed app opens the type.
std::optional<QString> preferredApplication(const QString& mimeType, const DesktopEntryIndex& index,
                                            const QStringList& listFiles);

} // namespace brenlux
