#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace brenlux {

// A clear picture `logicalSize` points large at `dpr` device pixels per point, with `dpr` set, in
// the premultiplied format painting is fastest into; at least one pixel each way, so that a
// painter can always be opened on it.
inline QImage clearedPicture(QSizeF logicalSize, qreal dpr)
{
    QImage image(std::max(1, static_cast<int>(std::ceil(logicalSize.width() * dpr))),
                 std::max(1, static_cast<int>(std::ceil(logicalSize.height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

// Pictures drawn once per look and shared by every item that shows that look: many items of a
// list (or every ring of a row) paint the same few pictures. Holds at most `capacity` pictures,
// letting the least recently used go first. Safe to ask from several render threads at once.
// `Key` is a value with `operator==` and a `qHash` overload.
template<typename Key>
class DrawnPictures {
public:
    explicit DrawnPictures(int capacity)
        : m_pictures(capacity)
    {
    }

    // The picture for `key`, drawn by `draw()` (returning a QImage) the first time it is asked.
    template<typename Draw>
    QImage picture(const Key& key, Draw draw)
    {
        const QMutexLocker lock(&m_mutex);
        if (const QImage* picture = m_pictures.object(key)) {
            return *picture;
        }
        QImage picture = draw();
        m_pictures.insert(key, new QImage(picture));
        return picture;
    }

private:
    QMutex m_mutex;
    QCache<Key, QImage> m_pictures;
};

} // namespace brenlux
