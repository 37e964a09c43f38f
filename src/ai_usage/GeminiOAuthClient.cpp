#include "ai_usage/GeminiOAuthClient.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace brenlux {

namespace {

const QLatin1StringView kClientFile("dist/src/code_assist/oauth2.js");
const QLatin1StringView kPackageName("@google/gemini-cli");

QString join(const QString& folder, const QString& relative)
{
    return folder + QLatin1Char('/') + relative;
}

QString standardized(const QString& path)
{
    QString expanded = path;
    if (expanded == QLatin1StringView("~") || expanded.startsWith(QLatin1StringView("~/"))) {
        expanded = userHomeFolder() + expanded.mid(1);
    }
    return QDir::cleanPath(expanded);
}

std::optional<QString> declaredValue(const QString& text, const QString& name)
{
    const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral("\\s*=\\s*[\"']([^\"']+)[\"']"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

// The package root in this folder, by the three rules; none to go on upwards.
std::optional<QString> packageRootIn(const QString& folder, const CLIFileReading& files)
{
    if (const auto data = files.data(join(folder, QStringLiteral("package.json")))) {
        if (const auto package = cliJSONObject(*data);
            package && package->value(QLatin1StringView("name")).toString() == kPackageName
            && package->value(QLatin1StringView("name")).isString()) {
            return folder;
        }
    }
    for (const char* nested : {"lib/node_modules/@google/gemini-cli", "node_modules/@google/gemini-cli"}) {
        const QString root = join(folder, QString::fromLatin1(nested));
        if (QFileInfo::exists(join(root, QStringLiteral("package.json")))) {
            return root;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<GeminiOAuthClient> geminiClientFromFile(const QString& path, const CLIFileReading& files)
{
    const auto data = files.data(standardized(path));
    if (!data) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*data);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    auto id = declaredValue(text, QStringLiteral("OAUTH_CLIENT_ID"));
    if (!id) {
        return std::nullopt;
    }
    auto secret = declaredValue(text, QStringLiteral("OAUTH_CLIENT_SECRET"));
    if (!secret) {
        return std::nullopt;
    }
    return GeminiOAuthClient {std::move(*id), std::move(*secret)};
}

std::optional<GeminiOAuthClient> findGeminiCLIOAuthClient(const QStringList& folders, const CLIFileReading& files)
{
    QString executable;
    for (const QString& folder : folders) {
        const QString candidate = join(folder, QStringLiteral("gemini"));
        if (QFileInfo::exists(candidate)) {
            executable = candidate;
            break;
        }
    }
    if (executable.isEmpty()) {
        return std::nullopt;
    }
    const QString realPath = QFileInfo(executable).canonicalFilePath();
    if (realPath.isEmpty()) {
        return std::nullopt;
    }
    const QString prefix = QFileInfo(QFileInfo(realPath).path()).path();
    const QString core = QStringLiteral("node_modules/@google/gemini-cli-core/") + kClientFile;
    const QString layouts[] = {
        join(prefix, QStringLiteral("libexec/lib/node_modules/@google/gemini-cli/") + core),
        join(prefix, QStringLiteral("lib/node_modules/@google/gemini-cli/") + core),
        join(prefix, QStringLiteral("share/gemini-cli/") + core),
        join(prefix, QStringLiteral("../gemini-cli-core/") + kClientFile),
        join(prefix, core),
    };
    for (const QString& path : layouts) {
        if (auto client = geminiClientFromFile(path, files)) {
            return client;
        }
    }

    std::optional<QString> root;
    QString folder = QFileInfo(realPath).path();
    for (int level = 0; level < 9 && !root; ++level) {
        root = packageRootIn(folder, files);
        const QString parent = QFileInfo(folder).path();
        if (root || parent == folder) {
            break;
        }
        folder = parent;
    }
    if (!root) {
        return std::nullopt;
    }
    for (const QString& path : {join(*root, core), join(*root, QString(kClientFile))}) {
        if (auto client = geminiClientFromFile(path, files)) {
            return client;
        }
    }
    const QString bundle = join(*root, QStringLiteral("bundle"));
    QStringList scripts;
    for (const QString& name : files.contentsOfFolder(bundle)) {
        if (name.endsWith(QLatin1StringView(".js"))) {
            scripts.append(name);
        }
    }
    std::sort(scripts.begin(), scripts.end());
    for (const QString& name : scripts) {
        if (auto client = geminiClientFromFile(join(bundle, name), files)) {
            return client;
        }
    }
    return std::nullopt;
}

QByteArray oauthFormBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        body += name.toUtf8() + '=' + value.toUtf8().toPercentEncoding("-._~");
    }
    return body;
}

QUrl googleAuthorizationEndpoint()
{
    return QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
}

QUrl googleTokenEndpoint()
{
    return QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
}

QUrl geminiCodeAssistHost()
{
    return QUrl(QStringLiteral("https://cloudcode-pa.googleapis.com"));
}

} // namespace brenlux
