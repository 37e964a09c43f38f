#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

namespace brenlux {

// One application entry of an XDG desktop file, as far as Brenlux reads it: the keys of the
// "[Desktop Entry]" group with string escapes resolved and localized keys chosen for the locale.
struct DesktopEntry {
    QString id;            // desktop-file id: path below applications/ with '/' as '-', without ".desktop"
    QString path;          // absolute path of the file
    QString type;          // "Application", "Link", "Directory"
    QString name;          // localized Name
    QString genericName;   // localized GenericName
    QString icon;          // Icon: a theme name or an absolute path
    QString exec;          // Exec, string escapes resolved, quoting still in place
    QString tryExec;
    QString workingDirectory; // Path
    QString startupWMClass;
    bool terminal = false;
    bool noDisplay = false;
    bool hidden = false;
    bool dbusActivatable = false;
    QStringList mimeTypes; // MimeType, in the order listed

    bool operator==(const DesktopEntry&) const = default;
};

// Is `id` a desktop-file id Brenlux accepts from stored or outside data: 1 to 255 characters of
// ASCII letters, digits, '_', '-' and '.', not starting with '.' or '-', without "..", and
// without a trailing ".desktop". Such an id cannot name a path outside the folder it is looked
// up in, and it is only ever looked up in the index, never joined onto a path.
bool isValidDesktopFileId(const QString& id);

// The locale names to try for localized keys, best first, from a POSIX locale such as
// "de_CH.UTF-8@euro": de_CH@euro, de_CH, de@euro, de. Empty for "C" and "POSIX".
QStringList localeCandidates(const QString& posixLocale);
// The candidates of the locale in effect for messages (LC_ALL, LC_MESSAGES, LANG).
QStringList currentLocaleCandidates();

// Parses the text of a desktop file. None when the text has no "[Desktop Entry]" group.
// `id` and `path` are copied into the entry.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, const QString& id, const QString& path,
                                              const QStringList& locales);

// Resolves the escapes of a string value: \s \n \t \r and \\ (an unknown escape stays as written).
QString unescapeDesktopValue(const QString& raw);

enum class ExecError {
    empty,            // no program in Exec
    unbalancedQuote,  // a double quote without its partner
    invalidFieldCode, // a '%' not followed by a known field code
    listInsideArgument, // %F or %U as part of a longer argument
};

// Splits an Exec value (string escapes already resolved) into arguments by its quoting rules:
// spaces separate arguments, double quotes group, and inside quotes a backslash escapes '"',
// '`', '$' and '\'. Field codes stay in the arguments.
std::variant<QStringList, ExecError> splitExec(const QString& exec);

// The argument list that launches `entry` with `urls`: Exec split, then the field codes
// replaced: %f/%F with local file paths (non-local addresses are dropped), %u/%U with the
// addresses, %i with "--icon" and the Icon, %c with the name, %k with the file's path, %% with
// '%'; the deprecated %d %D %n %N %v %m are removed. A single-value code (%f, %u) takes the
// first item; a list code (%F, %U) must stand alone and gives one argument per item. Nothing is
// ever handed to a shell.
std::variant<QStringList, ExecError> expandExec(const DesktopEntry& entry, const QList<QUrl>& urls = {});

// The argument lists that open `urls` with `entry`, following the field codes of its Exec line:
// one start for a list code (%F, %U) or without addresses; one start per item for a single-value
// code (%u per address, %f per local file). None when the entry takes no field code for what it
// is given (it is not started to open addresses it cannot take).
std::variant<QList<QStringList>, ExecError> execInvocations(const DesktopEntry& entry, const QList<QUrl>& urls);

} // namespace brenlux
