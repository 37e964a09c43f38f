#include "core/SerialQueue.h"
#include "system/FaviconLinks.h"
#include "system/FaviconStore.h"

#include "fakes/LoopbackHttpServer.h"
#include "fakes/ManualFaviconFetcher.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brenlux;
using brenlux::test::LoopbackHttpServer;
using brenlux::test::waitUntil;

namespace {

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// `picture` in the given format (as Qt writes it).
QByteArray encoded(int side, const char* format)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

// A square vector picture of `side` pixels.
QByteArray svg(int side)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                          "<rect width=\"%1\" height=\"%1\" fill=\"red\"/></svg>")
        .arg(side)
        .toUtf8();
}

// `data` compressed as a gzip file (what a compressed vector picture is).
QByteArray gzipped(const QByteArray& data)
{
    // qCompress gives a 4-byte length and a zlib stream; its deflate data sits between the
    // 2-byte zlib header and the 4-byte checksum.
    const QByteArray zlib = qCompress(data);
    const QByteArray deflate = zlib.mid(6, zlib.size() - 10);
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xffffffffu;
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += deflate;
    for (const quint32 value : {crc, quint32(data.size())}) {
        for (int shift = 0; shift < 32; shift += 8) {
            out += char((value >> shift) & 0xff);
        }
    }
    return out;
}

// The permission bits of a file or folder.
int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QImage image(int side)
{
    QImage out(side, side, QImage::Format_ARGB32);
    out.fill(Qt::blue);
    return out;
}

TEST(FaviconLinks, Host)
{
    const std::vector<std::pair<QString, std::optional<QString>>> cases {
        {"HTTPS://Example.ORG/path?q=1", "example.org"},
        {"http://sub.Example.com:8080/", "sub.example.com"},
        {"ftp://example.org/", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"mailto:someone@example.org", std::nullopt},
        {"not a url", std::nullopt},
        {"https://", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, host] : cases) {
        EXPECT_EQ(faviconHost(url), host) << qPrintable(url);
    }
    EXPECT_TRUE(isCacheableFaviconHost("example.org"));
    EXPECT_TRUE(isCacheableFaviconHost("127.0.0.1"));
    EXPECT_FALSE(isCacheableFaviconHost("../etc"));
    EXPECT_FALSE(isCacheableFaviconHost(".hidden"));
    EXPECT_FALSE(isCacheableFaviconHost("a/b"));
    EXPECT_FALSE(isCacheableFaviconHost(""));
}

TEST(FaviconLinks, BestLinkChoice)
{
    const QUrl base("https://example.org/section/page.html");
    struct Case {
        const char* what;
        QString page;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases {
        {"no links", "<html><head></head></html>", std::nullopt},
        {"relative link resolves against the base", "<link rel=\"icon\" href=\"img/i.png\">",
         "https://example.org/section/img/i.png"},
        {"larger declared size wins", "<LINK rel='icon' sizes='16x16 32x32' href='/a.png'><link rel=icon sizes=48x48 href=/b.png>",
         "https://example.org/b.png"},
        {"equal sizes: first wins", "<link rel=icon sizes=32x32 href=/a.png><link rel=icon sizes=32x32 href=/b.png>",
         "https://example.org/a.png"},
        {"apple-touch without sizes counts 180", "<link rel=icon sizes=64x64 href=/a.png><link rel=apple-touch-icon href=/t.png>",
         "https://example.org/t.png"},
        {"plain icon without sizes counts 16", "<link rel=icon href=/a.png><link rel=icon sizes=17x17 href=/b.png>",
         "https://example.org/b.png"},
        {"svg by extension or type is skipped",
         "<link rel=icon href=/a.SVG sizes=512x512><link rel=icon type=image/svg+xml href=/b><link rel=icon href=/c.png>",
         "https://example.org/c.png"},
        {"mask icons are skipped", "<link rel=mask-icon href=/m.png>", std::nullopt},
        {"only svg and mask icons", "<link rel=icon href=/a.svg><link rel=mask-icon href=/m.png>", std::nullopt},
        {"other rels and schemes are skipped",
         "<link rel=stylesheet href=/s.css><link rel=icon href=javascript:alert(1)><link rel=icon href=data:image/png;base64,AA>",
         std::nullopt},
        {"empty href", "<link rel=icon href=\"\">", std::nullopt},
        {"unterminated tag stops the scan", "<link rel=icon href=/a.png><link rel=icon sizes=99x99 href=/b.png", "https://example.org/a.png"},
        {"spaces around = and quotes", "<link  rel = \"shortcut icon\"  href = ' /x.png ' >", "https://example.org/x.png"},
        {"sizes any gives 16", "<link rel=icon sizes=any href=/a.png><link rel=icon sizes=20x20 href=/b.png>", "https://example.org/b.png"},
    };
    for (const Case& c : cases) {
        const auto link = bestIconLink(c.page, base);
        EXPECT_EQ(link ? std::optional<QString>(link->toString()) : std::nullopt, c.expected) << c.what;
    }
}

using ManualFetcher = brenlux::test::ManualFaviconFetcher;

TEST(FaviconStore, LimitQueueFailureAndEviction)
{
    auto fetcher = std::make_shared<ManualFetcher>();
    FaviconStore store(fetcher, 2, 3, QString());

    for (const char* host : {"a", "b", "c", "d"}) {
        store.request(host);
    }
    store.request("a"); // already in flight
    ASSERT_TRUE(waitUntil([&] { return fetcher->calls.size() == 2; }));
    EXPECT_EQ(fetcher->calls, (QStringList {"a", "b"}));
    EXPECT_EQ(store.running(), 2);

    // A finished fetch hands its slot to the first waiting one.
    fetcher->complete("a", image(16));
    ASSERT_TRUE(waitUntil([&] { return fetcher->calls.size() == 3; }));
    EXPECT_EQ(fetcher->calls.last(), "c");
    EXPECT_TRUE(store.icon("a"));
    fetcher->complete("b", std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return fetcher->calls.size() == 4; }));
    EXPECT_TRUE(store.hasFailed("b"));
    fetcher->complete("c", image(16));
    fetcher->complete("d", image(16));
    ASSERT_TRUE(waitUntil([&] { return store.running() == 0; }));
    EXPECT_EQ(store.peakRunning(), 2);

    // A failed host is never fetched again; a stored one is not either.
    store.request("b");
    store.request("a");
    QCoreApplication::processEvents();
    EXPECT_EQ(fetcher->calls.size(), 4);

    // The fourth stored icon evicts the first; the evicted host can be fetched again.
    EXPECT_EQ(store.finished(), (QStringList {"a", "c", "d"}));
    store.request("e");
    ASSERT_TRUE(waitUntil([&] { return fetcher->pending.contains("e"); }));
    fetcher->complete("e", image(16));
    ASSERT_TRUE(waitUntil([&] { return store.iconCount() == 3 && !store.isInFlight("e"); }));
    EXPECT_EQ(store.finished(), (QStringList {"c", "d", "e"}));
    EXPECT_FALSE(store.icon("a"));
    store.request("a");
    EXPECT_TRUE(waitUntil([&] { return fetcher->calls.last() == "a"; }));
    fetcher->complete("a", std::nullopt);
    waitUntil([&] { return store.hasFailed("a"); });
}

TEST(FaviconStore, KeepsIconsAsFilesForTheNextRun)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/favicons";
    {
        auto fetcher = std::make_shared<ManualFetcher>();
        FaviconStore store(fetcher, 4, 1, folder);
        store.request("example.org");
        ASSERT_TRUE(waitUntil([&] { return fetcher->pending.contains("example.org"); }));
        fetcher->complete("example.org", image(32));
        ASSERT_TRUE(waitUntil([&] { return store.icon("example.org").has_value(); }));
        EXPECT_TRUE(QFileInfo::exists(folder + "/example.org.png"));
    }
    auto fetcher = std::make_shared<ManualFetcher>();
    FaviconStore store(fetcher, 4, 1, folder);
    store.request("example.org");
    ASSERT_TRUE(store.icon("example.org"));
    EXPECT_EQ(store.icon("example.org")->width(), 32);
    EXPECT_TRUE(fetcher->calls.isEmpty());

    // Eviction removes the file too.
    store.request("other.org");
    ASSERT_TRUE(waitUntil([&] { return fetcher->pending.contains("other.org"); }));
    fetcher->complete("other.org", image(16));
    ASSERT_TRUE(waitUntil([&] { return store.icon("other.org").has_value(); }));
    EXPECT_FALSE(QFileInfo::exists(folder + "/example.org.png"));
}

TEST(FaviconStore, TheCacheIsTheUsersAlone)
{
    QTemporaryDir dir;
    const QString fresh = dir.path() + "/fresh/favicons";
    {
        auto fetcher = std::make_shared<ManualFetcher>();
        FaviconStore store(fetcher, 4, 10, fresh);
        store.request("example.org");
        ASSERT_TRUE(waitUntil([&] { return fetcher->pending.contains("example.org"); }));
        fetcher->complete("example.org", image(32));
        ASSERT_TRUE(waitUntil([&] { return store.icon("example.org").has_value(); }));
    }
    EXPECT_EQ(modeOf(fresh), 0700);
    EXPECT_EQ(modeOf(fresh + "/example.org.png"), 0600);

    // A folder an earlier run left open to others is closed when the store opens it.
    const QString earlier = dir.path() + "/earlier/favicons";
    ASSERT_TRUE(QDir().mkpath(earlier));
    ASSERT_TRUE(image(16).save(earlier + "/visited.org.png", "PNG"));
    ASSERT_EQ(::chmod(QFile::encodeName(earlier).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(earlier + "/visited.org.png").constData(), 0644), 0);
    FaviconStore store(std::make_shared<ManualFetcher>(), 4, 10, earlier);
    EXPECT_EQ(modeOf(earlier), 0700);
    EXPECT_EQ(modeOf(earlier + "/visited.org.png"), 0600);
}

// Writes a cached icon file of `side` pixels, last changed `daysAgo` days back.
void plantIcon(const QString& file, int side, int daysAgo)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(image(side).save(file, "PNG"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    ASSERT_TRUE(out.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime));
}

TEST(FaviconStore, OldIconFilesAreFetchedAgainAndReplaced)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/favicons";
    plantIcon(folder + "/example.org.png", 16, 40);
    plantIcon(folder + "/forgotten.org.png", 16, 40);
    plantIcon(folder + "/recent.org.png", 16, 2);

    auto fetcher = std::make_shared<ManualFetcher>();
    FaviconStore store(fetcher, 4, 10, folder);
    // Files past their age are gone, whether or not their host is asked for again.
    EXPECT_FALSE(QFileInfo::exists(folder + "/forgotten.org.png"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/recent.org.png"));

    store.request("example.org");
    ASSERT_TRUE(waitUntil([&] { return fetcher->pending.contains("example.org"); }));
    fetcher->complete("example.org", image(32));
    ASSERT_TRUE(waitUntil([&] { return store.icon("example.org").has_value(); }));
    const QFileInfo replaced(folder + "/example.org.png");
    ASSERT_TRUE(replaced.isFile());
    EXPECT_EQ(QImage(replaced.filePath()).width(), 32);
    EXPECT_LT(replaced.lastModified().secsTo(QDateTime::currentDateTime()), 3600);

    // The next run takes the fresh file and fetches nothing.
    auto next = std::make_shared<ManualFetcher>();
    FaviconStore again(next, 4, 10, folder);
    again.request("example.org");
    ASSERT_TRUE(again.icon("example.org"));
    EXPECT_EQ(again.icon("example.org")->width(), 32);
    EXPECT_TRUE(next->calls.isEmpty());
}

class FaviconNetworkTest : public ::testing::Test {
protected:
    std::optional<QImage> fetch()
    {
        NetworkFaviconFetcher fetcher(QStringLiteral("http"), server.port());
        std::optional<std::optional<QImage>> result;
        auto task = [&]() -> QCoro::Task<void> { result = co_await fetcher.fetchIcon(QStringLiteral("127.0.0.1")); };
        task();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(std::nullopt);
    }
    QStringList paths() const
    {
        QStringList out;
        for (const auto& request : server.requests()) {
            out << QString::fromUtf8(request.path());
        }
        return out;
    }
    void serve(QHash<QByteArray, LoopbackHttpServer::Response> routes)
    {
        server.setHandler([routes](const LoopbackHttpServer::Request& request) {
            return routes.value(request.path(), LoopbackHttpServer::Response {404, {}, "missing"});
        });
    }
    static LoopbackHttpServer::Response body(QByteArray bytes, QByteArray type = "image/png")
    {
        return LoopbackHttpServer::Response {200, {{"Content-Type", type}}, std::move(bytes)};
    }

    LoopbackHttpServer server;
};

TEST_F(FaviconNetworkTest, AFetcherDestroyedMidDownloadEndsItsFetch)
{
    // The server never answers: destroying the fetcher ends the fetch with nothing, so no
    // coroutine is left waiting on a reply that is gone.
    LoopbackHttpServer::Response silent;
    silent.silent = true;
    serve({{"/favicon.ico", silent}});
    auto fetcher = std::make_unique<NetworkFaviconFetcher>(QStringLiteral("http"), server.port());
    std::optional<std::optional<QImage>> result;
    auto task = [&](NetworkFaviconFetcher& from) -> QCoro::Task<void> {
        result = co_await from.fetchIcon(QStringLiteral("127.0.0.1"));
    };
    task(*fetcher);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }, 5000));
    fetcher.reset();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_FALSE(*result);
}

TEST_F(FaviconNetworkTest, LargeFaviconAnswersWithoutThePage)
{
    serve({{"/favicon.ico", body(png(64))}});
    const auto icon = fetch();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 64);
    EXPECT_EQ(paths(), QStringList {"/favicon.ico"});
    EXPECT_FALSE(server.requests().first().hasHeader("Cookie"));
}

TEST_F(FaviconNetworkTest, SmallFaviconLosesToTheDeclaredTouchIcon)
{
    const QByteArray page = "<html><head><link rel=\"apple-touch-icon\" href=\"/touch.png\">"
                            "<link rel=\"icon\" href=\"/small.png\"></head></html>";
    serve({{"/favicon.ico", body(png(16))}, {"/", body(page, "text/html")}, {"/touch.png", body(png(180))}});
    const auto icon = fetch();
    ASSERT_TRUE(icon);
    // The 180-pixel touch icon, kept at the largest size an icon is drawn at.
    EXPECT_EQ(icon->width(), NetworkFaviconFetcher::kKeptIconSide);
    EXPECT_EQ(paths(), (QStringList {"/favicon.ico", "/", "/touch.png"}));
}

// A site's huge icon is decoded and scaled down on the decoding queue, not the main thread, and
// only an icon of the largest size drawn is kept, in its proportions.
TEST_F(FaviconNetworkTest, AHugeIconIsMadeIconSizedOffTheMainThread)
{
    QImage huge(4096, 2048, QImage::Format_ARGB32);
    huge.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    serve({{"/favicon.ico", body(bytes)}});

    // The queue is kept busy: the fetch can't end before it is free.
    auto hold = std::make_shared<QSemaphore>();
    NetworkFaviconFetcher::decodingQueue().post([hold] { hold->acquire(); });
    NetworkFaviconFetcher fetcher(QStringLiteral("http"), server.port());
    std::optional<std::optional<QImage>> result;
    auto task = [&]() -> QCoro::Task<void> { result = co_await fetcher.fetchIcon(QStringLiteral("127.0.0.1")); };
    task();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }, 5000));
    EXPECT_FALSE(waitUntil([&] { return result.has_value(); }, 500));
    hold->release();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
    ASSERT_TRUE(*result);
    EXPECT_EQ((*result)->size(), QSize(64, 32));
}

TEST_F(FaviconNetworkTest, FallsBackToTheSmallFaviconWhenTheBetterOneFails)
{
    struct Case {
        const char* what;
        QHash<QByteArray, LoopbackHttpServer::Response> routes;
    };
    const QByteArray page = "<link rel=apple-touch-icon href=/touch.png>";
    LoopbackHttpServer::Response endless = body({});
    endless.endless = true;
    LoopbackHttpServer::Response hugeLength {200, {{"Content-Type", "image/png"}}, QByteArray(1000001, 'x')};
    const std::vector<Case> cases {
        {"touch icon missing", {{"/favicon.ico", body(png(16))}, {"/", body(page, "text/html")}}},
        {"touch icon malformed", {{"/favicon.ico", body(png(16))}, {"/", body(page, "text/html")}, {"/touch.png", body("GIF89a garbage")}}},
        {"touch icon endless", {{"/favicon.ico", body(png(16))}, {"/", body(page, "text/html")}, {"/touch.png", endless}}},
        {"touch icon over the size cap", {{"/favicon.ico", body(png(16))}, {"/", body(page, "text/html")}, {"/touch.png", hugeLength}}},
        {"page over the size cap", {{"/favicon.ico", body(png(16))}, {"/", body(page + QByteArray(400001, ' '), "text/html")}}},
        {"page is an error", {{"/favicon.ico", body(png(16))}, {"/", LoopbackHttpServer::Response {500, {}, page}}}},
        {"page offers only svg", {{"/favicon.ico", body(png(16))}, {"/", body("<link rel=icon href=/i.svg>", "text/html")}}},
    };
    for (const Case& c : cases) {
        serve(c.routes);
        const auto icon = fetch();
        ASSERT_TRUE(icon) << c.what;
        EXPECT_EQ(icon->width(), 16) << c.what;
    }
}

TEST_F(FaviconNetworkTest, MalformedOrOversizedIconsGiveNone)
{
    // A picture that declares a huge size is refused before it is decoded.
    QImage big(5000, 10, QImage::Format_RGB32);
    big.fill(Qt::green);
    QByteArray bigBytes;
    QBuffer buffer(&bigBytes);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");

    const std::vector<std::pair<const char*, LoopbackHttpServer::Response>> cases {
        {"malformed", body("\x89PNG\r\n\x1a\n not really")},
        {"too many pixels", body(bigBytes)},
        {"empty", body({})},
    };
    for (const auto& [what, favicon] : cases) {
        serve({{"/favicon.ico", favicon}, {"/", body("<html></html>", "text/html")}});
        EXPECT_FALSE(fetch()) << what;
    }
    EXPECT_FALSE(NetworkFaviconFetcher::decodeIcon(QByteArray(2000, '\0')));
    EXPECT_EQ(NetworkFaviconFetcher::decodeIcon(png(48))->width(), 48);
}

TEST(FaviconDecoding, OnlyRasterPicturesAreRead)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int width; // 0: none
    };
    const Case cases[] {
        {"png", encoded(24, "PNG"), 24},
        {"ico", encoded(32, "ICO"), 32},
        {"jpeg", encoded(20, "JPEG"), 20},
        {"bmp", encoded(18, "BMP"), 18},
        {"svg", svg(64), 0},
        {"svg after a byte-order mark and blank lines", "\xef\xbb\xbf\n\n" + svg(64), 0},
        {"compressed svg", gzipped(svg(64)), 0},
        {"text", "hello", 0},
    };
    for (const Case& c : cases) {
        const std::optional<QImage> icon = NetworkFaviconFetcher::decodeIcon(c.bytes);
        EXPECT_EQ(icon ? icon->width() : 0, c.width) << c.what;
    }
}

TEST_F(FaviconNetworkTest, AVectorPictureServedAsAnIconIsNotRead)
{
    // Each vector picture claims a raster name and type; the site has nothing else.
    serve({{"/favicon.ico", body(svg(64), "image/x-icon")},
           {"/", body("<link rel=icon sizes=128x128 href=/big.png>", "text/html")},
           {"/big.png", body(gzipped(svg(128)))}});
    EXPECT_FALSE(fetch());
    EXPECT_EQ(paths(), (QStringList {"/favicon.ico", "/", "/big.png"}));
}

TEST_F(FaviconNetworkTest, RedirectsStayOnTheSameOrigin)
{
    LoopbackHttpServer other;
    other.setHandler([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response {200, {{"Content-Type", "image/png"}}, png(64)};
    });
    serve({{"/favicon.ico", LoopbackHttpServer::Response::redirect(other.url("/favicon.ico").toEncoded())},
           {"/", body("<link rel=icon sizes=64x64 href=/moved.png>", "text/html")},
           {"/moved.png", LoopbackHttpServer::Response::redirect("/real.png")},
           {"/real.png", body(png(40))}});
    const auto icon = fetch();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 40);
    EXPECT_EQ(other.requestCount(), 0);
}

} // namespace
