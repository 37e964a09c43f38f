#include "ui/IconImageProvider.h"

#include "ui/DesignTokens.h"

#include <algorithm>

namespace brenlux {

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QString name = id;
    std::optional<QColor> tint;
    const qsizetype query = id.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        name = id.left(query);
        const QString options = id.mid(query + 1);
        if (options.startsWith(QLatin1String("tint="))) {
            bool ok = false;
            const uint argb = options.mid(5).toUInt(&ok, 16);
            if (ok) {
                tint = QColor::fromRgba(argb);
            }
        }
    }
    QSize target = requestedSize;
    if (target.width() <= 0 && target.height() <= 0) {
        target = QSize(24, 24);
    } else if (target.width() <= 0) {
        target.setWidth(target.height());
    } else if (target.height() <= 0) {
        target.setHeight(target.width());
    }
    const QString key = id + QLatin1Char('@') + QString::number(target.width()) + QLatin1Char('x')
        + QString::number(target.height());
    QImage image;
    {
        QMutexLocker lock(&m_mutex);
        if (const QImage* drawn = m_drawn.object(key)) {
            image = *drawn;
        }
    }
    if (image.isNull()) {
        image = tokens::renderImage(name, target, tint);
        if (!image.isNull()) {
            QMutexLocker lock(&m_mutex);
            m_drawn.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
        }
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

} // namespace brenlux
