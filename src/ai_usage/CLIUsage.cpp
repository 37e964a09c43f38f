#include "ai_usage/CLIUsage.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <cmath>

#include <pwd.h>
#include <unistd.h>

namespace brenlux {

namespace {

QStringView trimmedSpacesAndTabs(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t')) {
        text = text.mid(1);
    }
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t')) {
        text.chop(1);
    }
    return text;
}

// The latest instant a date may name (the range of ECMAScript dates), in milliseconds.
constexpr double kMaxDateMs = 8.64e15;

std::optional<QDateTime> dateFromEpochNumber(double value)
{
    if (!std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    const double seconds = value > 1e11 ? value / 1000.0 : value;
    const double ms = std::round(seconds * 1000.0);
    if (ms > kMaxDateMs) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

} // namespace

std::optional<QByteArray> LocalCLIFiles::data(const QString& path) const
{
    // Only regular files: a pipe or a device would block or never end.
    SmallFileRead read = readSmallFile(path, kMaxFileBytes);
    if (auto* bytes = std::get_if<QByteArray>(&read)) {
        return std::move(*bytes);
    }
    return std::nullopt;
}

QStringList LocalCLIFiles::contentsOfFolder(const QString& path) const
{
    const QDir dir(path);
    if (!dir.exists()) {
        return {};
    }
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

NetworkCLIUsageHTTP::NetworkCLIUsageHTTP(std::optional<std::chrono::milliseconds> timeout)
    : m_timeout(timeout)
{
}

QCoro::Task<CLIHTTPResult> NetworkCLIUsageHTTP::send(UsageHttpRequest request)
{
    request.setHeader(QByteArrayLiteral("User-Agent"), QByteArrayLiteral("Brenlux"));
    if (m_timeout) {
        request.timeout = *m_timeout;
    }
    const UsageHttpResponse response = co_await m_client.send(std::move(request));
    co_return toFetchResult(response, SuccessStatuses::any2xx);
}

QString userHomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home)) {
        return QDir::cleanPath(home);
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, Qt::Uninitialized);
    passwd entry {};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir) {
        return QDir::cleanPath(QFile::decodeName(result->pw_dir));
    }
    return QDir::homePath();
}

QString cliHomeFolder(const QString& defaultName, const QString& environmentKey,
                      const QProcessEnvironment& environment)
{
    const QString value = environment.value(environmentKey);
    const QStringView trimmed = trimmedSpacesAndTabs(value);
    if (!trimmed.isEmpty()) {
        return trimmed.toString();
    }
    return userHomeFolder() + QLatin1Char('/') + defaultName;
}

QStringList userBinFolders()
{
    const QString home = userHomeFolder();
    return {
        QStringLiteral("/usr/local/bin"),
        QStringLiteral("/home/linuxbrew/.linuxbrew/bin"),
        home + QStringLiteral("/.local/bin"),
        home + QStringLiteral("/bin"),
        home + QStringLiteral("/.npm-global/bin"),
        home + QStringLiteral("/.bun/bin"),
        home + QStringLiteral("/.volta/bin"),
        QStringLiteral("/usr/bin"),
    };
}

QStringList userToolFolders()
{
    QStringList folders = userBinFolders();
    const QString nodeVersions = userHomeFolder() + QStringLiteral("/.nvm/versions/node");
    const QStringList versions = QDir(nodeVersions).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : versions) {
        folders.append(nodeVersions + QLatin1Char('/') + version + QStringLiteral("/bin"));
    }
    folders.append(userHomeFolder() + QStringLiteral("/.local/share/pnpm"));
    return folders;
}

std::optional<QString> findUserTool(const QString& name, const QStringList& folders)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        return std::nullopt;
    }
    for (const QString& folder : folders) {
        const QFileInfo candidate(folder + QLatin1Char('/') + name);
        if (candidate.isFile() && candidate.isExecutable()) {
            return candidate.absoluteFilePath();
        }
    }
    return std::nullopt;
}

std::optional<double> parseWholeNumber(QStringView text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QByteArray latin;
    latin.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
        latin.append(static_cast<char>(c.unicode()));
    }
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    if (*begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<CLIUsageReading> cliFailedCallReading(const CLIHTTPResult& result)
{
    switch (result.kind) {
    case CLIHTTPResult::Kind::unauthorized:
        return CLIUsageReading::of(CLIUsageReading::Kind::signInExpired);
    case CLIHTTPResult::Kind::failed:
        return CLIUsageReading::of(CLIUsageReading::Kind::unavailable);
    case CLIHTTPResult::Kind::body:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QJsonObject> cliJSONObject(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

std::optional<double> cliNumber(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    if (value.isString()) {
        const QString text = value.toString();
        const auto number = parseWholeNumber(trimmedSpacesAndTabs(text));
        if (number && std::isfinite(*number)) {
            return number;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> parseInternetDateTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    int ms = 0;
    if (match.hasCaptured(7)) {
        const QString fraction = (match.captured(7) + QStringLiteral("00")).left(3);
        ms = fraction.toInt();
    }
    const QTime time(number(4), number(5), number(6), ms);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    if (!match.hasCaptured(8)) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.capturedView(9) == u"-" ? -1 : 1);
    }
    const QDateTime utc(date, time, Qt::UTC);
    return utc.addSecs(-offsetSeconds);
}

std::optional<QDateTime> cliDate(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty()) {
        const QString text = value.toString();
        if (auto date = parseInternetDateTime(text)) {
            return date;
        }
        if (const auto number = parseWholeNumber(text)) {
            return dateFromEpochNumber(*number);
        }
        return std::nullopt;
    }
    if (const auto number = cliNumber(value)) {
        return dateFromEpochNumber(*number);
    }
    return std::nullopt;
}

} // namespace brenlux
