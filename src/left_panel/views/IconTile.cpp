#include "left_panel/views/IconTile.h"

#include "ui/DrawnPictures.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace brenlux {

namespace {

// What a tile's picture depends on.
struct PictureKey {
    QString letter;
    QRgb color;
    QRgb letterColor;
    qreal radius;
    QFont font;
    QSizeF size;
    qreal dpr;

    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.letter, key.color, key.letterColor, key.radius, key.font, key.size.width(),
                      key.size.height(), key.dpr);
}

// The centre of an extent as Qt Quick's centring anchors take it: an extent whose whole part is
// odd is centred half a point further on.
qreal centreOf(qreal extent)
{
    return int(extent) % 2 != 0 ? (extent + 1) / 2 : extent / 2;
}

QImage drawnPicture(const PictureKey& key)
{
    QImage image = clearedPicture(key.size, key.dpr);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(key.color));
    const QRectF tile(QPointF(0, 0), key.size);
    const qreal radius = std::clamp(key.radius, 0.0, std::min(tile.width(), tile.height()) / 2);
    painter.drawRoundedRect(tile, radius, radius);
    if (!key.letter.isEmpty()) {
        // Where a text item anchored to the tile's centre stands.
        const QFontMetricsF metrics(key.font);
        const qreal width = metrics.horizontalAdvance(key.letter);
        const qreal height = metrics.ascent() + metrics.descent();
        const QPointF origin(centreOf(tile.width()) - centreOf(width), centreOf(tile.height()) - centreOf(height));
        painter.setFont(key.font);
        painter.setPen(QColor::fromRgba(key.letterColor));
        painter.drawText(origin + QPointF(0, metrics.ascent()), key.letter);
    }
    return image;
}

// The pictures drawn so far, shared by every tile (the render threads of several windows may
// ask at once). Kept to a few hundred looks: a list shows a few dozen letters at one or two sizes.
QImage sharedPicture(const PictureKey& key)
{
    static DrawnPictures<PictureKey> pictures(256);
    return pictures.picture(key, [&key] { return drawnPicture(key); });
}

} // namespace

IconTile::IconTile(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

template<typename T>
void IconTile::change(T& field, const T& value)
{
    if (field == value) {
        return;
    }
    field = value;
    m_newPicture = true;
    emit lookChanged();
    update();
}

void IconTile::setColor(const QColor& color)
{
    change(m_color, color);
}

void IconTile::setRadius(qreal radius)
{
    change(m_radius, radius);
}

void IconTile::setLetter(const QString& letter)
{
    change(m_letter, letter);
}

void IconTile::setLetterColor(const QColor& color)
{
    change(m_letterColor, color);
}

void IconTile::setFont(const QFont& font)
{
    change(m_font, font);
}

QImage IconTile::picture(QSizeF size, qreal dpr) const
{
    return sharedPicture({m_letter, m_color.rgba(), m_letterColor.rgba(), m_radius, m_font, size, dpr});
}

void IconTile::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_newPicture = true;
        update();
    }
}

void IconTile::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged) {
        m_newPicture = true;
        update();
    }
}

QSGNode* IconTile::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    auto* image = static_cast<QSGImageNode*>(node);
    if (image && m_newPicture) {
        delete image;
        image = nullptr;
    }
    if (width() <= 0 || height() <= 0) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        image->setTexture(window()->createTextureFromImage(picture(size(), window()->effectiveDevicePixelRatio())));
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
        m_newPicture = false;
    }
    image->setRect(boundingRect());
    return image;
}

} // namespace brenlux
