#pragma once

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>

class QFileInfo;
class QNetworkAccessManager;

namespace brenlux {

class SerialQueue;

// Fetches the icon of a site host.
class FaviconFetching {
public:
    virtual ~FaviconFetching() = default;
    virtual QCoro::Task<std::optional<QImage>> fetchIcon(QString host) = 0;
};

// The favicon cache: one icon per site host, fetched once, at most `limit` fetches at a time
// and `capacity` icons kept (the oldest stored goes first). A host whose fetch failed is not
// tried again while the app runs. Icons are also kept as PNG files in a cache folder, so that
// the next run finds them without the network; a file older than 30 days is removed when the
// store is made, and a fetched icon always rewrites its file. The folder and its files are the
// user's alone (their names list the sites visited). Main thread only.
class FaviconStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iconCount READ iconCount NOTIFY iconsChanged)
public:
    // `cacheFolder` empty: no files.
    FaviconStore(std::shared_ptr<FaviconFetching> fetcher, int limit, int capacity, QString cacheFolder,
                 QObject* parent = nullptr);
    ~FaviconStore() override;

    // The app's one store: a network fetcher, 4 fetches at once, 600 icons, files under the
    // cache folder's "favicons".
    static FaviconStore& shared();

    std::optional<QImage> icon(const QString& host) const;
    // Starts a fetch unless the host has an icon, failed before or is being fetched.
    void request(const QString& host);
    void load(const QString& host) { request(host); }

    int iconCount() const { return static_cast<int>(m_icons.size()); }
    int running() const { return m_running; }
    int peakRunning() const { return m_peakRunning; }
    bool hasFailed(const QString& host) const { return m_failed.contains(host); }
    bool isInFlight(const QString& host) const { return m_inFlight.contains(host); }
    const QStringList& finished() const { return m_finished; }

signals:
    void iconsChanged();

private:
    QCoro::Task<void> fetch(QString host);
    QCoro::Task<void> acquire();
    void release();
    // `fetched`: the icon came from the network, not from its file.
    void finish(const QString& host, const std::optional<QImage>& image, bool fetched);
    QString cacheFile(const QString& host) const;
    void removeOldCacheFiles();
    // The folder and its files readable by the user alone.
    void keepCachePrivate();
    // Makes the folder, for the user alone, unless it exists.
    bool makeCacheFolder() const;
    static bool isFresh(const QFileInfo& file);

    std::shared_ptr<FaviconFetching> m_fetcher;
    int m_limit;
    int m_capacity;
    QString m_cacheFolder;
    QHash<QString, QImage> m_icons;
    QStringList m_finished;
    QSet<QString> m_failed;
    QSet<QString> m_inFlight;
    int m_running = 0;
    std::deque<std::shared_ptr<QPromise<void>>> m_waiting;
    int m_peakRunning = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The live fetcher: "favicon.ico" at the site's root, then, when that gives nothing of at
// least 32 pixels, the best icon that the home page's link tags declare. Requests carry no
// cookies and use no cache, follow same-origin redirects only, give up after 6 s, and stop
// reading past 400,000 bytes for a page and 1,000,000 bytes for an image.
class NetworkFaviconFetcher : public QObject, public FaviconFetching {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPageBytes = 400000;
    static constexpr qint64 kMaxImageBytes = 1000000;
    static constexpr int kTimeoutMs = 6000;

    // `scheme` and `port` say how a host is reached ("https" and the default port in the app;
    // tests point them at a local server).
    explicit NetworkFaviconFetcher(QString scheme = QStringLiteral("https"), int port = -1, QObject* parent = nullptr);
    ~NetworkFaviconFetcher() override;

    QCoro::Task<std::optional<QImage>> fetchIcon(QString host) override;

    // Decodes an icon, taking the largest image of a multi-image file; none when the data is
    // not an ICO, PNG, JPEG, GIF, BMP or WebP picture (vector pictures are not read), is empty,
    // or declares more than 4096 pixels on a side.
    static std::optional<QImage> decodeIcon(const QByteArray& data);

    // The most pixels an icon keeps on its longer side: site icons are drawn at 16 points, at up
    // to four pixels a point. A larger icon is scaled down to it, its proportions kept.
    static constexpr int kKeptIconSide = 64;
    static QImage keptIcon(QImage image);
    // Where fetched icons are decoded and scaled, away from the main thread.
    static SerialQueue& decodingQueue();

private:
    struct Body {
        bool ok = false;
        QByteArray data;
        QUrl finalURL;
    };
    QCoro::Task<Body> get(QUrl url, qint64 maxBytes);
    QCoro::Task<std::optional<QImage>> loadImage(QUrl url);
    // Made with the first fetch: until a favicon is asked for, no network stack is kept.
    QNetworkAccessManager& network();

    QString m_scheme;
    int m_port;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace brenlux
