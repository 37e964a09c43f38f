#include "ai_usage/ClaudeCodeSetup.h"

#include "ai_usage/AtomicFile.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace brenlux {

namespace ClaudeCodeSetup {

namespace {

// Settings files are small; anything this large is not Claude Code's.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

QString in(const QString& folder, const char* name)
{
    return folder + QLatin1Char('/') + QLatin1StringView(name);
}

std::optional<QByteArray> readBytes(const QString& path)
{
    SmallFileRead read = readSmallFile(path, kMaxSettingsBytes);
    if (auto* bytes = std::get_if<QByteArray>(&read)) {
        return std::move(*bytes);
    }
    return std::nullopt;
}

std::optional<QJsonObject> parseSettings(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

std::optional<QJsonObject> readSettings(const QString& path)
{
    const auto bytes = readBytes(path);
    return bytes ? parseSettings(*bytes) : std::nullopt;
}

QByteArray encodeSettings(const QJsonObject& settings)
{
    // Indented output with the keys in sorted order; slashes are not escaped.
    return QJsonDocument(settings).toJson(QJsonDocument::Indented);
}

// The "statusLine"."command" when "statusLine" is a non-empty object and the command a string.
std::optional<QString> statusLineCommand(const QJsonObject& settings)
{
    const QJsonValue statusLine = settings.value(QLatin1StringView("statusLine"));
    if (!statusLine.isObject() || statusLine.toObject().isEmpty()) {
        return std::nullopt;
    }
    const QJsonValue command = statusLine.toObject().value(QLatin1StringView("command"));
    if (!command.isString()) {
        return std::nullopt;
    }
    return command.toString();
}

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

QString hookCommand()
{
    return QStringLiteral("sh ~/.claude/brenlux-statusline.sh");
}

const QByteArray& scriptText()
{
    static const QByteArray text = QByteArrayLiteral(R"SCRIPT(#!/bin/sh
# Written by Brenlux: saves Claude Code's rate limits (only) for Brenlux's usage ring, then runs your
# previous status line command, if you had one. Disconnect Claude Code in Brenlux to remove it.
dir="$(dirname "$0")"
input="$(cat; printf x)"; input="${input%x}"
limits="$(printf '%s' "$input" | LC_ALL=C awk '
function fail() { bad = 1; return "" }
function skip() { while (p <= n && index(" \t\r\n", substr(s, p, 1)) > 0) p++ }
function text(   c, q) {
  q = p; p++
  while (p <= n) {
    c = substr(s, p, 1)
    if (c == "\"") { p++; return substr(s, q, p - q) }
    if (c == "\\") {
      c = substr(s, p + 1, 1)
      if (index("\"\\/bfnrt", c) > 0) p += 2
      else if (c == "u" && substr(s, p + 2, 4) ~ /^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$/) p += 6
      else return fail()
    } else if (c < " ") return fail()
    else { if (c > "~") high = 1; p++ }
  }
  return fail()
}
function value(depth,   c, r, k, v, h) {
  if (depth > 200) return fail()
  skip(); c = substr(s, p, 1)
  if (c == "\"") return text()
  if (c == "{" || c == "[") {
    p++; r = c; skip()
    if (substr(s, p, 1) == (c == "{" ? "}" : "]")) { p++; return r (c == "{" ? "}" : "]") }
    while (!bad) {
      if (c == "{") {
        skip(); if (substr(s, p, 1) != "\"") return fail()
        k = text(); if (bad) return ""
        skip(); if (substr(s, p, 1) != ":") return fail()
        p++; h = high; high = 0
        v = value(depth + 1); if (bad) return ""
        if (depth == 0 && k == "\"rate_limits\"") { found = v; foundhigh = high }
        high = high || h
        r = r k ":" v
      } else {
        v = value(depth + 1); if (bad) return ""
        r = r v
      }
      skip(); k = substr(s, p, 1); p++
      if (k == ",") r = r ","
      else if (k == (c == "{" ? "}" : "]")) return r k
      else return fail()
    }
    return ""
  }
  if (substr(s, p, 4) == "true" || substr(s, p, 4) == "null") { p += 4; return substr(s, p - 4, 4) }
  if (substr(s, p, 5) == "false") { p += 5; return "false" }
  if (match(substr(s, p, 64), /^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?/)) {
    p += RLENGTH; return substr(s, p - RLENGTH, RLENGTH)
  }
  return fail()
}
{ s = s $0 "\n" }
END {
  n = length(s); p = 1; bad = 0; found = ""
  if (substr(s, 1, 1) == "" ) exit 1
  skip(); if (substr(s, p, 1) != "{") exit 1
  value(0); skip()
  if (bad || p <= n) exit 1
  if (foundhigh || (substr(found, 1, 1) != "{" && substr(found, 1, 1) != "[")) exit 1
  print found
}' 2>/dev/null)" || limits='{}'
[ -n "$limits" ] || limits='{}'
now="$(awk 'BEGIN { srand(); print srand() }')"
printf '{"rate_limits":%s,"written_at":%s}\n' "$limits" "$now" > "$dir/claude-rate-limits.json.tmp.$$" && mv -f "$dir/claude-rate-limits.json.tmp.$$" "$dir/claude-rate-limits.json"
if [ -f "$dir/brenlux-statusline-original" ]; then
  printf '%s' "$input" | sh -c "$(cat "$dir/brenlux-statusline-original")"
fi
)SCRIPT");
    return text;
}

bool runsHook(const QJsonObject& settings)
{
    return statusLineCommand(settings) == hookCommand();
}

Outcome install(const QString& folder)
{
    if (QFileInfo(folder).fileName() != QLatin1StringView(".claude")) {
        return Outcome::notClaudeFolder;
    }
    const QString settingsPath = in(folder, kSettingsFile);
    QJsonObject settings;
    std::optional<QByteArray> formerBytes;
    std::optional<QFileDevice::Permissions> settingsPermissions;
    if (exists(settingsPath)) {
        formerBytes = readBytes(settingsPath);
        if (!formerBytes) {
            return Outcome::settingsUnreadable;
        }
        const auto parsed = parseSettings(*formerBytes);
        if (!parsed) {
            return Outcome::settingsUnreadable;
        }
        settings = *parsed;
        settingsPermissions = QFileInfo(finalLinkTarget(settingsPath)).permissions();
    }

    const std::optional<QString> former = statusLineCommand(settings);
    const bool formerIsHook = former == hookCommand();
    const QString scriptPath = in(folder, kScriptFile);
    if (formerIsHook && QFileInfo(scriptPath).isFile()) {
        return Outcome::alreadyInstalled;
    }

    if (!replaceFileAtomically(scriptPath, scriptText())) {
        return Outcome::writeFailed;
    }

    const QString originalPath = in(folder, kOriginalCommandFile);
    if (former && !former->isEmpty() && !formerIsHook) {
        // The former command may carry a token: only its owner reads it.
        if (!replaceFileAtomically(originalPath, former->toUtf8(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            return Outcome::writeFailed;
        }
    } else if (!formerIsHook && exists(originalPath)) {
        if (!QFile::remove(originalPath)) {
            return Outcome::writeFailed;
        }
    }

    if (formerBytes && !formerIsHook) {
        if (!replaceFileAtomically(in(folder, kBackupFile), *formerBytes, settingsPermissions)) {
            return Outcome::writeFailed;
        }
    }

    QJsonObject statusLine = settings.value(QLatin1StringView("statusLine")).toObject();
    statusLine.insert(QStringLiteral("type"), QStringLiteral("command"));
    statusLine.insert(QStringLiteral("command"), hookCommand());
    settings.insert(QStringLiteral("statusLine"), statusLine);
    if (!replaceFileAtomically(settingsPath, encodeSettings(settings))) {
        return Outcome::writeFailed;
    }
    return Outcome::installed;
}

CommandToRestore commandToRestore(const QString& folder)
{
    const QString originalPath = in(folder, kOriginalCommandFile);
    const QString backupPath = in(folder, kBackupFile);
    if (exists(originalPath)) {
        if (const auto bytes = readBytes(originalPath)) {
            const QString command = QString::fromUtf8(*bytes);
            // Text that does not survive a round trip was not valid UTF-8.
            if (command.toUtf8() == *bytes && !command.isEmpty() && command != hookCommand()) {
                return command;
            }
        }
    } else if (!exists(backupPath)) {
        return NoCommand {};
    }
    const auto backup = readSettings(backupPath);
    if (!backup) {
        return RestoreFailed {};
    }
    const QJsonValue statusLine = backup->value(QLatin1StringView("statusLine"));
    if (statusLine.isObject()) {
        const QJsonValue command = statusLine.toObject().value(QLatin1StringView("command"));
        if (command.isString() && !command.toString().isEmpty() && command.toString() != hookCommand()) {
            return command.toString();
        }
    }
    return NoCommand {};
}

bool uninstall(const QString& folder)
{
    const QString settingsPath = in(folder, kSettingsFile);
    if (exists(settingsPath)) {
        auto settings = readSettings(settingsPath);
        if (!settings) {
            return false;
        }
        if (runsHook(*settings)) {
            const CommandToRestore restore = commandToRestore(folder);
            if (std::holds_alternative<RestoreFailed>(restore)) {
                return false;
            }
            std::optional<QString> restored;
            if (const auto* command = std::get_if<QString>(&restore)) {
                restored = *command;
                QJsonObject statusLine = settings->value(QLatin1StringView("statusLine")).toObject();
                statusLine.insert(QStringLiteral("command"), *command);
                settings->insert(QStringLiteral("statusLine"), statusLine);
            } else {
                settings->remove(QStringLiteral("statusLine"));
            }
            if (!replaceFileAtomically(settingsPath, encodeSettings(*settings))) {
                return false;
            }
            const auto written = readSettings(settingsPath);
            if (!written || runsHook(*written)) {
                return false;
            }
            const QJsonValue statusLine = written->value(QLatin1StringView("statusLine"));
            const QJsonValue command = statusLine.toObject().value(QLatin1StringView("command"));
            if (restored ? (command.toString() != *restored || !command.isString())
                         : !command.isUndefined()) {
                return false;
            }
        }
    }
    for (const char* name : {kScriptFile, kOriginalCommandFile, kBackupFile, kReportFile}) {
        QFile::remove(in(folder, name));
    }
    return true;
}

} // namespace ClaudeCodeSetup

const QMap<AIService, QString>& desktopAppIds()
{
    static const QMap<AIService, QString> ids {
        {AIService::claude, QStringLiteral("claude-desktop")},
        {AIService::cursor, QStringLiteral("cursor")},
    };
    return ids;
}

} // namespace brenlux
