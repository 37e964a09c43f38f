#pragma once

#include "services/ArtworkImage.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include <deque>

namespace brenlux {

// The media card's covers and their blurred backdrops, by track key. A cover is blurred once,
// the first time its backdrop is drawn, and kept with the last few covers; the views name
// them by a number, never by the key itself. Read by the image provider on the image loading
// threads, hence the lock (not held while a picture is made).
class MediaCoverCache {
public:
    static constexpr const char* kProviderName = "rightpanelcover";
    static constexpr int kKept = 8;
    // The card's size and the backdrop's blur radius in points.
    static constexpr QSize kCardSize {285, 86};
    static constexpr double kBlurRadius = 15.05;
    static constexpr double kCardRadius = 24;
    // The artwork tile beside the title.
    static constexpr QSize kTileSize {43, 43};
    static constexpr double kTileRadius = 16;

    static MediaCoverCache& shared();

    QString blurredUrl(const ArtworkImage& artwork);
    // The cover cut to the tile's rounded square.
    QString tileUrl(const ArtworkImage& artwork);

    // The image for a provider id ("3", "3/tile" or "3/blurred"); null when unknown.
    QImage image(const QString& id);
    // How many backdrops have been blurred (tests and benchmarks).
    int blurCount() const;

    // The cover scaled to fill `size`, cropped to it, blurred with a Gaussian of deviation
    // `radius` (three box passes).
    static QImage blurredBackdrop(const QImage& cover, QSize size, double radius);
    // The image with its corners cut to a rounded rectangle of that radius.
    static QImage rounded(QImage image, double radius);

private:
    struct Entry {
        int number = 0;
        QString key;
        QImage cover;
        QImage blurred;
        QImage tile;
    };
    int numberFor(const ArtworkImage& artwork);

    mutable QMutex m_mutex;
    std::deque<Entry> m_entries;
    int m_next = 1;
    int m_blurs = 0;
};

// The QML face of the cache: "image://rightpanelcover/<n>", ".../<n>/tile" and ".../<n>/blurred".
class MediaCoverImageProvider final : public QQuickImageProvider {
public:
    MediaCoverImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace brenlux
