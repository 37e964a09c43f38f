#pragma once

#include "services/ArtworkFetching.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class UsageHttpClient;

// Where the cover services are reached. The app uses the defaults; tests point them at a local
// server (scheme "http", host 127.0.0.1 and its port).
struct ArtworkEndpoints {
    QString spotifyHost = QStringLiteral("open.spotify.com");
    QString searchHost = QStringLiteral("itunes.apple.com");
    // The only scheme accepted for requests and for the image addresses the services give.
    QString scheme = QStringLiteral("https");
    int port = -1;
};

// Finds a track's cover on the web: the Spotify oEmbed thumbnail for a Spotify track, else the
// first song of a music-catalogue search, then downloads the image. Requests carry no cookies,
// follow same-origin redirects only, end after 10 s and read at most 5,000,000 bytes. The system
// player's covers come with its state: nothing is asked for it.
class NetworkArtworkFetcher final : public ArtworkFetching {
public:
    static constexpr qint64 kMaxBytes = 5'000'000;

    explicit NetworkArtworkFetcher(ArtworkEndpoints endpoints = {},
                                   std::function<QString()> region = &NetworkArtworkFetcher::localeRegion);
    ~NetworkArtworkFetcher() override;

    QCoro::Task<std::optional<ArtworkImage>> artwork(PlayerReport report) override;

    // The oEmbed request for a track id ("spotify:track:ID" or the track page's address).
    std::optional<QUrl> spotifyEmbedURL(const QString& trackID) const;
    // The search for "artist title" (one song), with the country when it is two letters.
    std::optional<QUrl> searchURL(const QString& title, const QString& artist, const QString& country) const;
    std::optional<QUrl> thumbnailURL(const QByteArray& body) const;
    std::optional<QUrl> artworkURL(const QByteArray& body) const;
    std::optional<QUrl> secureURL(const QString& text) const;
    QCoro::Task<std::optional<QByteArray>> download(QUrl url);

    // The two-letter region of the user's locale, or what the locale gives.
    static QString localeRegion();

private:
    QUrl endpoint(const QString& host, const QString& path) const;

    ArtworkEndpoints m_endpoints;
    std::function<QString()> m_region;
    std::unique_ptr<UsageHttpClient> m_http;
};

} // namespace brenlux
