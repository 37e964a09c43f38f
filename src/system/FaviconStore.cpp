#include "system/FaviconStore.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "core/SerialQueue.h"
#include "core/SignalEmission.h"
#include "io/net/PrivateNetwork.h"
#include "system/FaviconLinks.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QScopeGuard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStringDecoder>

BRENLUX_LOG(lcFavicons, "favicons")

namespace brenlux {

namespace {

constexpr int kMaxIconSide = 4096;
constexpr int kMaxIconFrames = 16;
constexpr qint64 kCacheFileMaxAgeDays = 30;

int longerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

// The raster format an icon's bytes begin with: "ico", "png", "jpeg", "gif", "bmp" or "webp";
// empty for anything else (a vector picture among them, plain or compressed), which is not read.
QByteArray rasterIconFormat(const QByteArray& data)
{
    if (data.startsWith(QByteArrayLiteral("\x00\x00\x01\x00"))) {
        return QByteArrayLiteral("ico");
    }
    if (data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"))) {
        return QByteArrayLiteral("png");
    }
    if (data.startsWith(QByteArrayLiteral("\xff\xd8\xff"))) {
        return QByteArrayLiteral("jpeg");
    }
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) {
        return QByteArrayLiteral("gif");
    }
    if (data.startsWith("BM")) {
        return QByteArrayLiteral("bmp");
    }
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") {
        return QByteArrayLiteral("webp");
    }
    return {};
}

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

} // namespace

FaviconStore::FaviconStore(std::shared_ptr<FaviconFetching> fetcher, int limit, int capacity, QString cacheFolder,
                           QObject* parent)
    : QObject(parent)
    , m_fetcher(std::move(fetcher))
    , m_limit(std::max(1, limit))
    , m_capacity(std::max(1, capacity))
    , m_cacheFolder(std::move(cacheFolder))
{
    keepCachePrivate();
    removeOldCacheFiles();
}

FaviconStore::~FaviconStore()
{
    *m_alive = false;
    // Waiting fetches wake up to a cancelled future and find the store gone.
    m_waiting.clear();
}

FaviconStore& FaviconStore::shared()
{
    static FaviconStore* store = new FaviconStore(std::make_shared<NetworkFaviconFetcher>(), 4, 600,
                                                  AppPaths::cacheDir() + QStringLiteral("/favicons"));
    return *store;
}

std::optional<QImage> FaviconStore::icon(const QString& host) const
{
    const auto found = m_icons.constFind(host);
    if (found == m_icons.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

QString FaviconStore::cacheFile(const QString& host) const
{
    if (m_cacheFolder.isEmpty() || !isCacheableFaviconHost(host)) {
        return {};
    }
    return m_cacheFolder + QLatin1Char('/') + host + QStringLiteral(".png");
}

bool FaviconStore::isFresh(const QFileInfo& file)
{
    return file.lastModified().daysTo(QDateTime::currentDateTime()) <= kCacheFileMaxAgeDays;
}

void FaviconStore::keepCachePrivate()
{
    // The file names list every site the user visited: only the user reads them, also in a
    // folder an earlier version made readable to others.
    if (m_cacheFolder.isEmpty() || !QFileInfo(m_cacheFolder).isDir()) {
        return;
    }
    QFile::setPermissions(m_cacheFolder, kOwnerOnlyFolder);
    const QFileInfoList files = QDir(m_cacheFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        if (!file.isSymLink()) {
            QFile::setPermissions(file.filePath(), kOwnerOnlyFile);
        }
    }
}

bool FaviconStore::makeCacheFolder() const
{
    if (QFileInfo(m_cacheFolder).isDir()) {
        return true;
    }
    return QDir().mkpath(m_cacheFolder) && QFile::setPermissions(m_cacheFolder, kOwnerOnlyFolder);
}

void FaviconStore::removeOldCacheFiles()
{
    if (m_cacheFolder.isEmpty()) {
        return;
    }
    const QFileInfoList files = QDir(m_cacheFolder).entryInfoList({QStringLiteral("*.png")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        if (!isFresh(file)) {
            QFile::remove(file.filePath());
        }
    }
}

void FaviconStore::request(const QString& host)
{
    if (host.isEmpty() || m_icons.contains(host) || m_failed.contains(host) || m_inFlight.contains(host)) {
        return;
    }
    // An icon kept from an earlier run stands for a fetch.
    const QString file = cacheFile(host);
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        if (info.isFile() && isFresh(info)) {
            QImage image;
            if (image.load(file, "PNG") && !image.isNull()) {
                m_inFlight.insert(host);
                // Files of earlier versions may hold icons at the size they were fetched.
                finish(host, NetworkFaviconFetcher::keptIcon(std::move(image)), false);
                return;
            }
        }
    }
    m_inFlight.insert(host);
    fetch(host);
}

QCoro::Task<void> FaviconStore::fetch(QString host)
{
    std::weak_ptr<bool> alive = m_alive;
    co_await acquire();
    if (alive.expired()) {
        co_return;
    }
    std::shared_ptr<FaviconFetching> fetcher = m_fetcher;
    const std::optional<QImage> image = co_await fetcher->fetchIcon(host);
    if (alive.expired()) {
        co_return;
    }
    release();
    finish(host, image, true);
}

QCoro::Task<void> FaviconStore::acquire()
{
    if (m_running < m_limit) {
        ++m_running;
        m_peakRunning = std::max(m_peakRunning, m_running);
        co_return;
    }
    std::weak_ptr<bool> alive = m_alive;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    m_waiting.push_back(std::move(promise));
    co_await future;
    if (!alive.expired()) {
        // The releasing fetch handed its slot over; `running` stayed the same.
        m_peakRunning = std::max(m_peakRunning, m_running);
    }
}

void FaviconStore::release()
{
    if (!m_waiting.empty()) {
        std::shared_ptr<QPromise<void>> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next->finish();
        return;
    }
    m_running = std::max(0, m_running - 1);
}

void FaviconStore::finish(const QString& host, const std::optional<QImage>& image, bool fetched)
{
    m_inFlight.remove(host);
    if (!image || image->isNull()) {
        m_failed.insert(host);
        return;
    }
    m_icons.insert(host, *image);
    m_finished.append(host);
    const QString file = cacheFile(host);
    // A fetched icon replaces the file, which may be one too old to use.
    if (fetched && !file.isEmpty() && makeCacheFolder()) {
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && out.setPermissions(kOwnerOnlyFile) && image->save(&out, "PNG")) {
            out.commit();
        }
    }
    if (m_finished.size() > m_capacity) {
        const QString evicted = m_finished.takeFirst();
        m_icons.remove(evicted);
        if (const QString evictedFile = cacheFile(evicted); !evictedFile.isEmpty()) {
            QFile::remove(evictedFile);
        }
    }
    emit iconsChanged();
}

NetworkFaviconFetcher::NetworkFaviconFetcher(QString scheme, int port, QObject* parent)
    : QObject(parent)
    , m_scheme(std::move(scheme))
    , m_port(port)
{
}

NetworkFaviconFetcher::~NetworkFaviconFetcher() = default;

QNetworkAccessManager& NetworkFaviconFetcher::network()
{
    if (!m_network) {
        m_network = makePrivateNetworkManager();
        m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        m_network->setTransferTimeout(kTimeoutMs);
    }
    return *m_network;
}

std::optional<QImage> NetworkFaviconFetcher::decodeIcon(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = rasterIconFormat(data);
    if (format.isEmpty()) {
        return std::nullopt;
    }
    // The format is the one the bytes begin with; the reader tries no other.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    std::optional<QImage> best;
    for (int frame = 0; frame < kMaxIconFrames; ++frame) {
        const QSize declared = reader.size();
        if (declared.width() > kMaxIconSide || declared.height() > kMaxIconSide) {
            return std::nullopt; // a picture this large is no icon (and may be a decompression bomb)
        }
        QImage image = reader.read();
        if (!image.isNull() && image.width() > 0 && image.height() > 0
            && longerSide(image) <= kMaxIconSide && (!best || longerSide(image) > longerSide(*best))) {
            best = std::move(image);
        }
        if (!reader.jumpToNextImage()) {
            break;
        }
    }
    return best;
}

QCoro::Task<NetworkFaviconFetcher::Body> NetworkFaviconFetcher::get(QUrl url, qint64 maxBytes)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network().get(request);
    const QPointer<QNetworkReply> guard(reply);
    const auto release = qScopeGuard([guard] {
        if (guard) {
            guard->deleteLater();
        }
    });
    bool tooLarge = false;
    // The cap holds while the body streams in: a large body is cut off, not read whole.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes, &tooLarge](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The reply goes with its network manager: a fetcher destroyed mid-download ends the wait
    // with nothing fetched instead of leaving it suspended.
    auto finished = nextEmission(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !co_await finished) {
        co_return Body {};
    }
    Body body;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge || reply->error() != QNetworkReply::NoError || status != 200) {
        co_return body;
    }
    body.data = reply->readAll();
    if (body.data.size() > maxBytes) {
        co_return Body {};
    }
    body.ok = true;
    body.finalURL = reply->url();
    co_return body;
}

QImage NetworkFaviconFetcher::keptIcon(QImage image)
{
    if (longerSide(image) <= kKeptIconSide) {
        return image;
    }
    return image.scaled(kKeptIconSide, kKeptIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

SerialQueue& NetworkFaviconFetcher::decodingQueue()
{
    return SerialQueue::named(SerialQueue::labelFor(QStringLiteral("favicons")));
}

QCoro::Task<std::optional<QImage>> NetworkFaviconFetcher::loadImage(QUrl url)
{
    const Body body = co_await get(url, kMaxImageBytes);
    if (!body.ok) {
        co_return std::nullopt;
    }
    // A site's icon may be thousands of pixels on a side: it is decoded and made icon-sized
    // off the main thread, and only that is kept.
    auto work = [data = body.data]() -> std::optional<QImage> {
        std::optional<QImage> icon = decodeIcon(data);
        if (icon) {
            icon = keptIcon(std::move(*icon));
        }
        return icon;
    };
    auto task = decodingQueue().run(std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QImage>> NetworkFaviconFetcher::fetchIcon(QString host)
{
    QUrl page;
    page.setScheme(m_scheme);
    page.setHost(host, QUrl::StrictMode);
    if (m_port > 0) {
        page.setPort(m_port);
    }
    page.setPath(QStringLiteral("/"));
    if (!page.isValid() || page.host().isEmpty()) {
        co_return std::nullopt;
    }
    QUrl iconURL = page;
    iconURL.setPath(QStringLiteral("/favicon.ico"));
    // A fetcher destroyed while a download waits ends the fetch there.
    const QPointer<NetworkFaviconFetcher> self(this);
    const std::optional<QImage> first = co_await loadImage(iconURL);
    if (!self || (first && longerSide(*first) >= 32)) {
        co_return first;
    }

    const Body body = co_await get(page, kMaxPageBytes);
    if (!self || !body.ok) {
        co_return first;
    }
    const QUrl base = body.finalURL.isValid() ? body.finalURL : page;
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(body.data);
        if (utf8.hasError()) {
            QStringDecoder latin1(QStringDecoder::Latin1);
            text = latin1(body.data);
        }
    }
    const std::optional<QUrl> link = bestIconLink(text, base);
    if (!link) {
        co_return first;
    }
    const std::optional<QImage> better = co_await loadImage(*link);
    co_return better ? better : first;
}

} // namespace brenlux
