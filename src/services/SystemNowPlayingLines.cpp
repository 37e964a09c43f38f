#include "services/SystemNowPlayingLines.h"

#include "core/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace brenlux {

std::vector<QJsonObject> SystemNowPlayingLines::receive(const QByteArray& chunk)
{
    std::vector<QJsonObject> delivered;
    m_buffer.append(chunk);
    if (m_buffer.size() > kMaxPendingBytes && !m_buffer.contains('\n')) {
        m_buffer.clear();
        return delivered;
    }
    qsizetype start = 0;
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n', start)) {
        if (apply(m_buffer.mid(start, end - start))) {
            delivered.push_back(m_state);
        }
        start = end + 1;
    }
    m_buffer.remove(0, start);
    return delivered;
}

bool SystemNowPlayingLines::apply(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    const QJsonObject object = document.object();
    if (object.value(QLatin1String("type")) != QJsonValue(QStringLiteral("data"))
        || !object.value(QLatin1String("payload")).isObject()) {
        return false;
    }
    const QJsonObject payload = object.value(QLatin1String("payload")).toObject();
    if (object.value(QLatin1String("diff")) == QJsonValue(true)) {
        for (auto it = payload.begin(); it != payload.end(); ++it) {
            if (it.value().isNull()) {
                m_state.remove(it.key());
            } else {
                m_state.insert(it.key(), it.value());
            }
        }
    } else {
        m_state = payload;
    }
    return true;
}

namespace {

// A number of microseconds as seconds; none unless it is a finite number not below 0.
std::optional<double> seconds(const QJsonValue& value)
{
    const std::optional<double> micros = json::number(value);
    if (!micros) {
        return std::nullopt;
    }
    const double result = *micros / 1'000'000.0;
    if (!std::isfinite(result) || result < 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace

SystemPlayerState systemPlayerState(const QJsonObject& state, const QDateTime& now)
{
    const QString bundle = json::string(state.value(QLatin1String("bundleIdentifier"))).value_or(QString());
    const QString title = json::string(state.value(QLatin1String("title"))).value_or(QString()).trimmed();
    SystemPlayerState result;
    result.report.player = MusicPlayer::system;
    result.report.reportedAt = now;
    if (bundle.isEmpty() || title.isEmpty() || bundle == QLatin1String("com.apple.Music")
        || bundle == QLatin1String("com.spotify.client")) {
        return result;
    }
    PlayerReport& report = result.report;
    report.title = title;
    report.state = state.value(QLatin1String("playing")) == QJsonValue(true) ? PlayerReport::State::playing
                                                                              : PlayerReport::State::paused;
    // A stamp later than now is not taken; compared before it becomes an integer, so that a stamp
    // too large for one is never converted.
    if (const std::optional<double> stamp = seconds(state.value(QLatin1String("timestampEpochMicros")));
        stamp && std::floor(*stamp * 1000) <= double(now.toMSecsSinceEpoch())) {
        const QDateTime taken = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(*stamp * 1000)),
                                                               QTimeZone::utc());
        if (taken.isValid() && taken <= now) {
            report.reportedAt = taken;
        }
    }
    if (const auto artist = json::string(state.value(QLatin1String("artist")))) {
        report.artist = artist->trimmed();
    } else {
        report.artist = json::string(state.value(QLatin1String("album"))).value_or(QString()).trimmed();
    }
    if (const std::optional<double> duration = seconds(state.value(QLatin1String("durationMicros")));
        duration && *duration > 0) {
        report.duration = duration;
    }
    report.position = seconds(state.value(QLatin1String("elapsedTimeMicros")));
    report.sourceBundle = bundle;
    if (const auto text = json::string(state.value(QLatin1String("artworkData")))) {
        // Strict Base64: its alphabet only, no white space or line breaks.
        const bool plainBase64 = std::all_of(text->cbegin(), text->cend(), [](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+'
                || c == u'/' || c == u'=';
        });
        const auto decoded = plainBase64 ? QByteArray::fromBase64Encoding(text->toLatin1(),
                                                                          QByteArray::AbortOnBase64DecodingErrors)
                                         : QByteArray::FromBase64Result {};
        if (plainBase64 && decoded && decoded.decoded.size() <= kMaxSystemArtworkBytes) {
            result.artwork = decoded.decoded;
        }
    }
    return result;
}

} // namespace brenlux
