#include "services/NetworkArtworkFetcher.h"

#include "ai_usage/UsageHttp.h"
#include "core/Json.h"

#include <QImage>
#include <QLocale>

#include <algorithm>

namespace brenlux {

namespace {

const QString kSpotifyTrackPrefix = QStringLiteral("spotify:track:");

bool lettersAndNumbers(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// One query item, its value percent-encoded whole ("C++" stays "C%2B%2B", a space is %20).
QByteArray queryItem(const char* name, const QString& value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

NetworkArtworkFetcher::NetworkArtworkFetcher(ArtworkEndpoints endpoints, std::function<QString()> region)
    : m_endpoints(std::move(endpoints))
    , m_region(std::move(region))
    , m_http(std::make_unique<UsageHttpClient>(kMaxBytes))
{
}

NetworkArtworkFetcher::~NetworkArtworkFetcher() = default;

QString NetworkArtworkFetcher::localeRegion()
{
    return QLocale::territoryToCode(QLocale::system().territory());
}

QUrl NetworkArtworkFetcher::endpoint(const QString& host, const QString& path) const
{
    QUrl url;
    url.setScheme(m_endpoints.scheme);
    url.setHost(host);
    if (m_endpoints.port > 0) {
        url.setPort(m_endpoints.port);
    }
    url.setPath(path);
    return url;
}

std::optional<QUrl> NetworkArtworkFetcher::spotifyEmbedURL(const QString& trackID) const
{
    QString id;
    if (trackID.startsWith(kSpotifyTrackPrefix)) {
        id = trackID.mid(kSpotifyTrackPrefix.size());
    } else {
        const QUrl page(trackID, QUrl::StrictMode);
        const QStringList parts = page.path().split(u'/');
        if (!page.isValid() || page.host() != m_endpoints.spotifyHost || parts.size() != 3 || !parts[0].isEmpty()
            || parts[1] != QLatin1String("track")) {
            return std::nullopt;
        }
        id = parts[2];
    }
    if (!lettersAndNumbers(id)) {
        return std::nullopt;
    }
    const QString page = QStringLiteral("https://%1/track/%2").arg(m_endpoints.spotifyHost, id);
    QUrl url = endpoint(m_endpoints.spotifyHost, QStringLiteral("/oembed"));
    url.setQuery(QString::fromLatin1(queryItem("url", page)), QUrl::StrictMode);
    return url;
}

std::optional<QUrl> NetworkArtworkFetcher::searchURL(const QString& title, const QString& artist,
                                                     const QString& country) const
{
    if (title.isEmpty()) {
        return std::nullopt;
    }
    const QString term = artist.isEmpty() ? title : artist + u' ' + title;
    QByteArrayList items {queryItem("term", term), "media=music", "entity=song", "limit=1"};
    if (country.size() == 2 && country[0].isLetter() && country[1].isLetter()) {
        items << queryItem("country", country.toLower());
    }
    QUrl url = endpoint(m_endpoints.searchHost, QStringLiteral("/search"));
    url.setQuery(QString::fromLatin1(items.join('&')), QUrl::StrictMode);
    return url;
}

std::optional<QUrl> NetworkArtworkFetcher::secureURL(const QString& text) const
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != m_endpoints.scheme || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> NetworkArtworkFetcher::thumbnailURL(const QByteArray& body) const
{
    const auto parsed = json::parseObject(body);
    const QJsonObject* object = std::get_if<QJsonObject>(&parsed);
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto text = json::string(object->value(QLatin1String("thumbnail_url")));
    return text ? secureURL(*text) : std::nullopt;
}

std::optional<QUrl> NetworkArtworkFetcher::artworkURL(const QByteArray& body) const
{
    const auto parsed = json::parseObject(body);
    const QJsonObject* object = std::get_if<QJsonObject>(&parsed);
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto results = json::array(object->value(QLatin1String("results")));
    if (!results || results->isEmpty()) {
        return std::nullopt;
    }
    const auto first = json::object(results->first());
    if (!first) {
        return std::nullopt;
    }
    const auto text = json::string(first->value(QLatin1String("artworkUrl100")));
    if (!text) {
        return std::nullopt;
    }
    return secureURL(QString(*text).replace(QLatin1String("100x100bb"), QLatin1String("600x600bb")));
}

QCoro::Task<std::optional<QByteArray>> NetworkArtworkFetcher::download(QUrl url)
{
    UsageHttpRequest request;
    request.url = std::move(url);
    request.timeout = std::chrono::seconds(10);
    const UsageHttpResponse response = co_await m_http->send(std::move(request));
    if (response.outcome != UsageHttpResponse::Outcome::answered || response.status != 200
        || response.body.size() > kMaxBytes) {
        co_return std::nullopt;
    }
    co_return response.body;
}

QCoro::Task<std::optional<ArtworkImage>> NetworkArtworkFetcher::artwork(PlayerReport report)
{
    if (report.player == MusicPlayer::system) {
        co_return std::nullopt;
    }
    std::optional<QUrl> image;
    if (report.player == MusicPlayer::spotify && report.trackID) {
        if (const std::optional<QUrl> embed = spotifyEmbedURL(*report.trackID)) {
            auto fetch = download(*embed);
            if (const std::optional<QByteArray> body = co_await std::move(fetch)) {
                image = thumbnailURL(*body);
            }
        }
    }
    if (!image) {
        const std::optional<QUrl> search = searchURL(report.title, report.artist, m_region ? m_region() : QString());
        if (!search) {
            co_return std::nullopt;
        }
        auto fetch = download(*search);
        if (const std::optional<QByteArray> body = co_await std::move(fetch)) {
            image = artworkURL(*body);
        }
    }
    if (!image) {
        co_return std::nullopt;
    }
    auto fetch = download(*image);
    const std::optional<QByteArray> bytes = co_await std::move(fetch);
    QImage decoded;
    if (!bytes || !decoded.loadFromData(*bytes)) {
        co_return std::nullopt;
    }
    co_return makeArtworkImage(artworkKey(report), std::move(decoded));
}

} // namespace brenlux
