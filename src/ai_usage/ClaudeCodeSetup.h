#pragma once

#include "preferences/SettingsEnums.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace brenlux {

// Installs and removes the status-line hook in a Claude Code folder (".claude"). The hook script
// saves the rate limits that Claude Code hands its status line to "claude-rate-limits.json" and
// then runs the user's former status-line command with the same input. Plain file operations on
// one folder, run synchronously; nothing is kept between calls.
namespace ClaudeCodeSetup {

enum class Outcome {
    installed,          // the script was written and "settings.json" now runs it
    alreadyInstalled,   // the settings already run the hook and the script exists; nothing written
    notClaudeFolder,    // the folder is not named ".claude"; nothing read or written
    settingsUnreadable, // "settings.json" exists but cannot be read or is not a JSON object
    writeFailed,        // a write or removal failed; files written before that step stay
};

inline constexpr const char* kSettingsFile = "settings.json";
inline constexpr const char* kScriptFile = "brenlux-statusline.sh";
inline constexpr const char* kOriginalCommandFile = "brenlux-statusline-original";
inline constexpr const char* kBackupFile = "settings.json.brenlux-backup";
inline constexpr const char* kReportFile = "claude-rate-limits.json";

// The command the settings run: "sh ~/.claude/brenlux-statusline.sh".
QString hookCommand();
// The hook script (POSIX sh and awk only).
const QByteArray& scriptText();

Outcome install(const QString& folder);
// True when the hook is gone (or never was) and its files were removed; false when it stopped
// early, keeping the hook's files.
bool uninstall(const QString& folder);

// True when the settings' "statusLine" is a non-empty object whose "command" is the hook command.
bool runsHook(const QJsonObject& settings);

struct NoCommand {
    bool operator==(const NoCommand&) const = default;
};
struct RestoreFailed {
    bool operator==(const RestoreFailed&) const = default;
};
// What uninstall puts back: a command, no command (the "statusLine" key goes), or failure.
using CommandToRestore = std::variant<QString, NoCommand, RestoreFailed>;
CommandToRestore commandToRestore(const QString& folder);

} // namespace ClaudeCodeSetup

// The desktop-file ids of the AI services' desktop apps, for marking services as installed.
const QMap<AIService, QString>& desktopAppIds();

} // namespace brenlux
