#include "fakes/LoopbackHttpServer.h"

#include "MediaFakes.h"

#include "services/NetworkArtworkFetcher.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

using Response = LoopbackHttpServer::Response;


Response image(QByteArray body)
{
    Response response;
    response.headers = {{"Content-Type", "image/png"}};
    response.body = std::move(body);
    return response;
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

PlayerReport report(MusicPlayer player, QString title, QString artist, std::optional<QString> trackID = {})
{
    PlayerReport r;
    r.player = player;
    r.title = std::move(title);
    r.artist = std::move(artist);
    r.trackID = std::move(trackID);
    return r;
}

class ArtworkFetcherTest : public ::testing::Test {
protected:
    ArtworkFetcherTest()
        : fetcher(ArtworkEndpoints {"127.0.0.1", "127.0.0.1", "http", server.port()}, [] { return QString("GB"); })
    {
        server.setHandler([this](const LoopbackHttpServer::Request& request) {
            const QByteArray path = request.path();
            if (path == "/oembed") {
                return Response::json(oembed);
            }
            if (path == "/search") {
                return Response::json(json({{"results", QJsonArray {QJsonObject {
                                                            {"artworkUrl100", server.url("/art/100x100bb.jpg").toString()}}}}}));
            }
            if (path == "/thumb.png" || path == "/art/600x600bb.jpg") {
                return image(pngBytes());
            }
            Response missing;
            missing.status = 404;
            return missing;
        });
    }

    std::optional<ArtworkImage> fetch(const PlayerReport& r) { return QCoro::waitFor(fetcher.artwork(r)); }
    QList<QByteArray> paths() const
    {
        QList<QByteArray> result;
        for (const auto& request : server.requests()) {
            result << request.path();
        }
        return result;
    }

    LoopbackHttpServer server;
    NetworkArtworkFetcher fetcher;
    QByteArray oembed;
};

} // namespace

TEST(ArtworkURLs, SpotifyTrackIDs)
{
    NetworkArtworkFetcher fetcher;
    const QString embed = "https://open.spotify.com/oembed?url=https%3A%2F%2Fopen.spotify.com%2Ftrack%2F";
    const std::pair<const char*, const char*> cases[] = {
        {"spotify:track:abc123", "abc123"},
        {"https://open.spotify.com/track/abc123", "abc123"},
        {"spotify:track:äb1", "%C3%A4b1"},
        {"https://open.spotify.com/album/abc123", nullptr},
        {"https://open.spotify.com/track/abc123/more", nullptr},
        {"https://example.com/track/abc123", nullptr},
        {"spotify:track:abc-123", nullptr},
        {"spotify:track:", nullptr},
        {"", nullptr},
    };
    for (const auto& [trackID, id] : cases) {
        const auto url = fetcher.spotifyEmbedURL(QString::fromUtf8(trackID));
        if (id == nullptr) {
            EXPECT_FALSE(url) << trackID;
        } else {
            ASSERT_TRUE(url) << trackID;
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), embed + id) << trackID;
        }
    }
}

TEST(ArtworkURLs, SearchWordsAndCountry)
{
    NetworkArtworkFetcher fetcher;
    const QString base = "https://itunes.apple.com/search?";
    struct Case {
        const char* title;
        const char* artist;
        const char* country;
        const char* query;
    };
    const Case cases[] = {
        {"Song", "C++ Band", "GB", "term=C%2B%2B%20Band%20Song&media=music&entity=song&limit=1&country=gb"},
        {"Song & Dance", "", "", "term=Song%20%26%20Dance&media=music&entity=song&limit=1"},
        {"Song", "A", "419", "term=A%20Song&media=music&entity=song&limit=1"},
        {"Song", "A", "Ü1", "term=A%20Song&media=music&entity=song&limit=1"},
        {"Song", "A", "dé", "term=A%20Song&media=music&entity=song&limit=1&country=d%C3%A9"},
    };
    for (const auto& c : cases) {
        const auto url = fetcher.searchURL(QString::fromUtf8(c.title), QString::fromUtf8(c.artist),
                                           QString::fromUtf8(c.country));
        ASSERT_TRUE(url) << c.title;
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), base + c.query) << c.title;
    }
    EXPECT_FALSE(fetcher.searchURL("", "A", "GB"));
}

TEST(ArtworkURLs, ResponseReaders)
{
    NetworkArtworkFetcher fetcher;
    EXPECT_EQ(fetcher.artworkURL(R"({"results":[{"artworkUrl100":"https://a.example/x/100x100bb.jpg"}]})"),
              QUrl("https://a.example/x/600x600bb.jpg"));
    for (const char* body : {R"({"results":[]})", R"({"results":[1]})", R"({"results":{}})", "[]", "nope",
                             R"({"results":[{"artworkUrl100":"http://a.example/100x100bb.jpg"}]})",
                             R"({"results":[{"artworkUrl100":"https:///nohost.jpg"}]})"}) {
        EXPECT_FALSE(fetcher.artworkURL(body)) << body;
    }
    EXPECT_EQ(fetcher.thumbnailURL(R"({"thumbnail_url":"https://i.example/t.jpg"})"), QUrl("https://i.example/t.jpg"));
    for (const char* body : {R"({"thumbnail_url":"http://i.example/t.jpg"})", R"({"title":"x"})",
                             R"({"thumbnail_url":5})"}) {
        EXPECT_FALSE(fetcher.thumbnailURL(body)) << body;
    }
}

TEST_F(ArtworkFetcherTest, SpotifyThumbnail)
{
    oembed = json({{"thumbnail_url", server.url("/thumb.png").toString()}});
    const auto cover = fetch(report(MusicPlayer::spotify, "Song", "Band", "spotify:track:abc123"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->key, "spotify|spotify:track:abc123|Song|Band");
    EXPECT_EQ(cover->image.size(), QSize(3, 3));
    EXPECT_EQ(paths(), (QList<QByteArray> {"/oembed", "/thumb.png"}));
    EXPECT_EQ(server.requests().first().target,
              "/oembed?url=https%3A%2F%2F127.0.0.1%2Ftrack%2Fabc123");
}

TEST_F(ArtworkFetcherTest, SearchWhenTheEmbedGivesNothing)
{
    oembed = json({{"title", "no thumbnail"}});
    const auto cover = fetch(report(MusicPlayer::spotify, "Song", "C++", "spotify:track:abc123"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(paths(), (QList<QByteArray> {"/oembed", "/search", "/art/600x600bb.jpg"}));
    EXPECT_EQ(server.requests()[1].target, "/search?term=C%2B%2B%20Song&media=music&entity=song&limit=1&country=gb");
    // No title: no search and no cover; the system player: nothing asked.
    EXPECT_FALSE(fetch(report(MusicPlayer::music, "", "Band")));
    EXPECT_FALSE(fetch(report(MusicPlayer::system, "Song", "Band")));
    EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(ArtworkFetcherTest, FailedImagesGiveNoCover)
{
    struct Case {
        const char* name;
        Response response;
    };
    Response large = image(QByteArray(NetworkArtworkFetcher::kMaxBytes + 1, 'x'));
    Response notModified;
    notModified.status = 304;
    Response missing;
    missing.status = 404;
    Response garbage = image("not an image");
    const Case cases[] = {
        {"404", missing},
        {"304", notModified},
        {"5,000,001 bytes", large},
        {"not an image", garbage},
        {"redirect elsewhere", Response::redirect(QString("http://localhost:%1/thumb.png").arg(server.port()).toUtf8())},
    };
    for (const auto& c : cases) {
        oembed = json({{"thumbnail_url", server.url("/bad.png").toString()}});
        server.enqueue(Response::json(oembed));
        server.enqueue(c.response);
        const int before = server.requestCount();
        EXPECT_FALSE(fetch(report(MusicPlayer::spotify, "Song", "Band", "spotify:track:abc"))) << c.name;
        // A found image address that fails ends the lookup: no search follows.
        EXPECT_EQ(paths().mid(before).first(), "/oembed") << c.name;
        EXPECT_EQ(paths().last(), "/bad.png") << c.name;
    }
    // A same-origin redirect is followed.
    server.enqueue(Response::json(json({{"thumbnail_url", server.url("/moved.png").toString()}})));
    server.enqueue(Response::redirect(server.url("/thumb.png").toString().toUtf8()));
    EXPECT_TRUE(fetch(report(MusicPlayer::spotify, "Song", "Band", "spotify:track:abc")));
}
