#pragma once

#include "ai_usage/CLIUsage.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace brenlux {

// The OAuth client of the installed Gemini command-line tool. Read from the tool's own files each
// time it is needed; never stored, cached or logged.
struct GeminiOAuthClient {
    QString id;
    QString secret;

    bool operator==(const GeminiOAuthClient&) const = default;
};

// The client declared in one script file ("OAUTH_CLIENT_ID" and "OAUTH_CLIENT_SECRET" constants);
// none when the file is missing, too large, not UTF-8 or lacks either declaration.
std::optional<GeminiOAuthClient> geminiClientFromFile(const QString& path, const CLIFileReading& files);

// Finds the Gemini tool's package from the first "gemini" executable in `folders` and reads its
// OAuth client: the known install layouts first, then the package root found by walking up from
// the executable's real path.
std::optional<GeminiOAuthClient> findGeminiCLIOAuthClient(const QStringList& folders, const CLIFileReading& files);

// An "application/x-www-form-urlencoded" body of the fields in order: each value percent-encoded
// with only letters, digits and "-._~" left as they are (so "+", "&" and "=" are always escaped).
QByteArray oauthFormBody(const QList<QPair<QString, QString>>& fields);

// Google's OAuth endpoints and the Gemini Code Assist service.
QUrl googleAuthorizationEndpoint();
QUrl googleTokenEndpoint();
QUrl geminiCodeAssistHost();

} // namespace brenlux
